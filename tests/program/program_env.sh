# Sourced by the whole-program tests: the program under test, a display, a home of its own, the
# waits, the report of a test that gives up, and a cleanup that ends the program and every helper
# whatever happens. Sets exe, home, log and settings; start_program sets pid.
exe=$1
[ -n "${DISPLAY:-}" ] || { echo "no display"; exit 77; }
command -v xdotool >/dev/null && command -v xwininfo >/dev/null || { echo "xdotool or xwininfo missing"; exit 77; }

home=$(mktemp -d)
log=$home/ravelsby.log
name=$(basename "$exe")
settings=$home/Kelderon/${name%.*}/Data/RV4prefsD  # where the program keeps its file in this home
pid= status=
helpers=()            # pids that the cleanup ends (a stopped one is woken first)
program_display=      # set when a test points the program at a display other than $DISPLAY
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    local h
    for h in "${helpers[@]}"; do kill -CONT "$h" 2>/dev/null; kill -TERM "$h" 2>/dev/null; done
    for h in "${helpers[@]}"; do wait "$h" 2>/dev/null; done
    rm -rf "$home"
}
trap cleanup EXIT

# Xvfb starts over when its last client leaves, and a client that connects during that reset is
# dropped without a word (xvfb-run leaves resets on). A desktop always has a client, its window
# manager; so does the test's display while this holds a connection.
hold_display() {
    local holder
    for _ in 1 2 3 4 5; do
        xdotool getmouselocation sleep 600 >"$home/holder" 2>&1 &
        holder=$!
        for _ in $(seq 50); do
            [ -s "$home/holder" ] && break
            kill -0 "$holder" 2>/dev/null || break
            sleep 0.1
        done
        if grep -q '^x:' "$home/holder"; then helpers+=("$holder"); return 0; fi
        kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
    done
    echo "note: no connection to $DISPLAY could be held: $(cat "$home/holder")"
}

# start_program [NAME=value...]: the program in the background in the test's home, its output in
# $log; sound goes to OpenAL's null output unless the caller names ALSOFT_DRIVERS itself.
start_program() {
    env XDG_DATA_HOME="$home" ALSOFT_DRIVERS=null "$@" "$exe" >"$log" 2>&1 &
    pid=$! status=
}

program_running() {
    [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || return 1
    [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)" != Z ]
}
reap_program() { [ -n "$status" ] || { wait "$pid"; status=$?; }; }
describe_end() {
    if [ "$status" -gt 128 ]; then echo "killed by SIG$(kill -l $((status - 128))) (status $status)"
    else echo "exited with status $status"; fi
}

# wait_for <seconds> <command...>: true once the command succeeds; false when the time is up, or at
# once when the program has ended (no window of it can come any more).
wait_for() {
    local until=$((SECONDS + $1)); shift
    until "$@"; do
        program_running || return 1
        [ $SECONDS -ge $until ] && return 1
        sleep 0.1
    done
}
# wait_for_end <seconds>: true once the program has ended; its status is then in $status.
wait_for_end() {
    local until=$((SECONDS + $1))
    while program_running; do
        [ $SECONDS -ge $until ] && return 1
        sleep 0.1
    done
    reap_program
}

# give_up <what went wrong>: says it, then what became of the program (where its threads wait, or
# how it ended) and whether its display answers, then its output; exits 1.
give_up() {
    echo "FAIL: $* (after $SECONDS s of the test)"
    if program_running; then
        echo "the program (pid $pid) is still running; its threads wait in:"
        local t
        for t in /proc/"$pid"/task/*; do
            echo "  thread ${t##*/} ($(cat "$t/comm" 2>/dev/null)): $(cat "$t/wchan" 2>/dev/null)"
        done
        if command -v gdb >/dev/null; then
            echo "its stacks:"
            timeout 60 gdb -batch -p "$pid" -ex 'thread apply all bt' 2>&1 |
                grep -E '^(Thread [0-9]|#[0-9])|ptrace|[Cc]ould not attach' | cut -c1-200
        else
            echo "(no gdb here for its stacks)"
        fi
    elif [ -n "$pid" ]; then
        reap_program
        echo "the program has ended: $(describe_end)"
    fi
    local d=${program_display:-$DISPLAY} info
    if ! command -v xdpyinfo >/dev/null; then
        echo "(no xdpyinfo here to ask the display $d)"
    elif info=$(timeout 10 xdpyinfo -display "$d" 2>&1); then
        echo "the display $d answers: $(echo "$info" | grep -m1 'vendor string' | tr -s ' ' | sed 's/^ //')," \
             "$(echo "$info" | grep -m1 'dimensions' | tr -s ' ' | sed 's/^ //')"
    else
        echo "the display $d does not answer xdpyinfo (status $?): $(echo "$info" | head -3)"
    fi
    echo "--- the program's output:"
    cat "$log"
    exit 1
}

# The program's own mapped windows, as "id WxH" lines (other tests may share the display).
mapped() {
    local id
    for id in $(xdotool search --all --pid "$pid" --onlyvisible --name '' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null |
            awk -v id="$id" '/Width:/ {w = $2} /Height:/ {h = $2} /Map State: IsViewable/ {v = 1} END {if (v) print id, w "x" h}'
    done
}
window_of_size() { mapped | awk -v size="$1" '$2 == size {print $1; exit}'; }
title_shown() { [ -n "$(window_of_size 1000x576)" ]; }

# click_at <window> <x> <y>: a click at (x, y) inside the window, raised first.
click_at() {
    local x y
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
    xdotool windowraise "$1" mousemove $((x + $2)) $((y + $3)) click 1
}
