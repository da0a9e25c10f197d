#!/usr/bin/env bash
# The whole program where its display fails it. Each way must end in the program's own line on
# standard error, never in a silent wait: SDL failing to connect where GTK succeeds, no X server at
# all, and a server that accepts connections and never answers (a stopped Xvfb), where the start-up
# is still waiting after seconds and must say on what.
# Usage: display_trouble.sh <ravelsby executable>
set -u
. "$(dirname "$0")/program_env.sh"
hold_display

# expect_end <case> <status> <line> [NAME=value...]: the program must end with that status and line.
expect_end() {
    local what=$1 want=$2 line=$3; shift 3
    start_program "$@"
    wait_for_end 30 || give_up "$what: the program did not end"
    [ "$status" -eq "$want" ] || give_up "$what: $(describe_end), not status $want"
    grep -qxF "$line" "$log" || give_up "$what: standard error lacks: $line"
    echo "ok: $what: status $status, \"$line\""
}

# SDL moves to its display-less driver by itself when its connection fails; forced here, while
# GTK's connection to the same display succeeds.
expect_end "SDL cannot reach the display, GTK can" 1 \
    "ravelsby: cannot open the display for the play window: SDL could not connect to it" \
    SDL_VIDEODRIVER=offscreen

unused=
for n in $(seq 4000 4100); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { unused=:$n; break; }
done
program_display=$unused
expect_end "no X server at $unused" 1 "ravelsby: cannot open the display for the title screen" DISPLAY="$unused"

command -v Xvfb >/dev/null || { echo "no Xvfb here for a server that never answers"; exit 0; }
# The timeout bounds the server's life should the test itself be killed.
timeout 600 Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$home/xvfb-display" >"$home/xvfb.log" 2>&1 &
job=$!
helpers+=("$job")
for _ in $(seq 100); do [ -s "$home/xvfb-display" ] && break; sleep 0.1; done
[ -s "$home/xvfb-display" ] || { cat "$home/xvfb.log"; give_up "a second Xvfb did not start"; }
stopped=:$(head -1 "$home/xvfb-display")
xvfb=$(cat "/proc/$job/task/$job/children")
helpers+=($xvfb)
kill -STOP $xvfb
program_display=$stopped
start_program DISPLAY="$stopped"
said() { grep -q '^ravelsby: still starting after' "$log"; }
wait_for 60 said || give_up "a display that never answers: nothing said about the wait"
expected="waiting on SDL's video and the sound output (SDL connects to the display and to the D-Bus session bus, OpenAL to a sound server) (display $stopped,"
grep -qF "$expected" "$log" || give_up "a display that never answers: the line does not name SDL's video and the display $stopped"
echo "ok: a display that never answers: $(grep '^ravelsby: still starting' "$log")"
