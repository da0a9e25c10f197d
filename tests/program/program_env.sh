# Sourced by the whole-program tests: the program under test, a display, a home of its own and a
# cleanup that ends the program whatever happens. Sets exe, home, log and pid (the tests start it).
exe=$1
[ -n "${DISPLAY:-}" ] || { echo "no display"; exit 77; }
command -v xdotool >/dev/null && command -v xwininfo >/dev/null || { echo "xdotool or xwininfo missing"; exit 77; }

home=$(mktemp -d)
log=$home/ravelsby.log
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
