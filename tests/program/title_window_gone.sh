#!/usr/bin/env bash
# The whole program on the current X display: PLAY on the title screen, then, while the run is on the
# screen, no title window may still be mapped beneath it.
# Usage: title_window_gone.sh <ravelsby executable>
set -u
. "$(dirname "$0")/program_env.sh"
hold_display

play_shown() { mapped | grep -v ' 1000x576$' | awk '{split($2, s, "x"); if (s[1] >= 640) found = 1} END {exit !found}'; }

start_program
wait_for 30 title_shown || give_up "the title window never appeared"
title=$(window_of_size 1000x576)

# PLAY sits at (853, 476) in the title window, 120 pixels wide.
click_play() { click_at "$title" 900 490; sleep 0.3; play_shown; }
wait_for 15 click_play || { mapped; give_up "PLAY did not start a run"; }
echo "mapped as the run opened:"; mapped
sleep 2  # the run is drawing frames now

echo "mapped while play runs:"; mapped
title_shown && give_up "the title window is still mapped under the run"
program_running || give_up "the program ended"
echo "ok: only the play window is mapped"
