#!/usr/bin/env bash
# The whole program on the current X display with a FIFO where its settings file belongs: the title
# window must open (no reader may wait for a writer that never comes), standard error must name the
# path and what is there, and TERM must end the program with status 0.
# Usage: settings_fifo.sh <ravelsby executable>
set -u
. "$(dirname "$0")/program_env.sh"
hold_display
mkdir -p "$(dirname "$settings")"
mkfifo "$settings"

start_program
wait_for 30 title_shown || give_up "the title window never appeared (a blocked read?)"

kill -TERM "$pid"
wait_for_end 10 || give_up "TERM did not end the program"
[ "$status" -eq 0 ] || give_up "TERM ended it with status $status"

expected="ravelsby: the settings file $settings is a FIFO, not a regular file: starting with the built-in settings"
grep -qxF "$expected" "$log" || give_up "standard error lacks: $expected"
echo "ok: title window with a FIFO in place of the settings file, TERM gave 0"
cat "$log"
