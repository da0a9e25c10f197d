#!/usr/bin/env bash
# The whole program on the current X display: PLAY on the title screen, then, while the run is on the
# screen, no title window may still be mapped beneath it.
# Usage: title_window_gone.sh <ravelsby executable>
set -u
. "$(dirname "$0")/program_env.sh"

# The program's own mapped windows, as "id WxH" lines (other tests may share the display).
mapped() {
    for id in $(xdotool search --all --pid "$pid" --onlyvisible --name '' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null |
            awk -v id="$id" '/Width:/ {w = $2} /Height:/ {h = $2} /Map State: IsViewable/ {v = 1} END {if (v) print id, w "x" h}'
    done
}
wait_for() {  # wait_for <seconds> <command...>: true once the command succeeds
    local until=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -ge $until ] && return 1; sleep 0.1; done
}
title_shown() { mapped | grep -q ' 1000x576$'; }
play_shown() { mapped | grep -v ' 1000x576$' | awk '{split($2, s, "x"); if (s[1] >= 640) found = 1} END {exit !found}'; }

XDG_DATA_HOME=$home ALSOFT_DRIVERS=null "$exe" >"$log" 2>&1 &
pid=$!
wait_for 30 title_shown || { echo "FAIL: the title window never appeared"; cat "$log"; exit 1; }
title=$(mapped | awk '$2 == "1000x576" {print $1; exit}')
read -r x y < <(xwininfo -id "$title" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')

# PLAY sits at (853, 476) in the title window, 120 pixels wide.
click_play() { xdotool windowraise "$title"; xdotool mousemove $((x + 900)) $((y + 490)) click 1; sleep 0.3; play_shown; }
wait_for 15 click_play || { echo "FAIL: PLAY did not start a run"; mapped; cat "$log"; exit 1; }
echo "mapped as the run opened:"; mapped
sleep 2  # the run is drawing frames now

echo "mapped while play runs:"; mapped
if title_shown; then
    echo "FAIL: the title window is still mapped under the run"
    cat "$log"
    exit 1
fi
kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended"; cat "$log"; exit 1; }
echo "ok: only the play window is mapped"
