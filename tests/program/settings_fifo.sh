#!/usr/bin/env bash
# The whole program on the current X display with a FIFO where its settings file belongs: the title
# window must open (no reader may wait for a writer that never comes), standard error must name the
# path and what is there, and TERM must end the program with status 0.
# Usage: settings_fifo.sh <ravelsby executable>
set -u
. "$(dirname "$0")/program_env.sh"

name=$(basename "$exe")
name=${name%.*}
settings=$home/Kelderon/$name/Data/RV4prefsD
mkdir -p "$(dirname "$settings")"
mkfifo "$settings"

title_shown() {
    for id in $(xdotool search --all --pid "$pid" --onlyvisible --name '' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
            xwininfo -id "$id" | grep -q 'Width: 1000' && return 0
    done
    return 1
}

XDG_DATA_HOME=$home ALSOFT_DRIVERS=null "$exe" >"$log" 2>&1 &
pid=$!
until title_shown; do
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended before its title window"; cat "$log"; exit 1; }
    [ $SECONDS -ge 30 ] && { echo "FAIL: no title window within 30 s (a blocked read?)"; cat "$log"; exit 1; }
    sleep 0.1
done

kill -TERM "$pid"
status=0
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "FAIL: TERM did not end the program"; cat "$log"; exit 1; }
wait "$pid"; status=$?
pid=
[ "$status" -eq 0 ] || { echo "FAIL: ended with status $status"; cat "$log"; exit 1; }

expected="ravelsby: the settings file $settings is a FIFO, not a regular file: starting with the built-in settings"
grep -qxF "$expected" "$log" || { echo "FAIL: standard error lacks: $expected"; cat "$log"; exit 1; }
echo "ok: title window with a FIFO in place of the settings file, TERM gave 0"
cat "$log"
