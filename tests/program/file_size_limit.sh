#!/usr/bin/env bash
# The whole program under a file-size limit of 1 KiB, its sound library free to choose an output as
# on a player's machine, with a PulseAudio server of the test's own when one can start (its client
# sizes a 64 MiB shared-memory file at once, which the limit refuses). The title window must open;
# QUIT, then NO, must keep the old settings file byte for byte and say why; the program must end
# with status 0, not be killed by SIGXFSZ.
# Usage: file_size_limit.sh <ravelsby executable>
set -u
. "$(dirname "$0")/program_env.sh"
hold_display

# No null output forced (the test script sets one for everything else), and no sound server
# spawned behind the test's back.
unset ALSOFT_DRIVERS
printf 'autospawn = no\n' >"$home/pulse-client.conf"
sound=(PULSE_CLIENTCONFIG="$home/pulse-client.conf")
if command -v pulseaudio >/dev/null; then
    run=$home/pulse-run
    mkdir -m 700 "$run"
    # As root it warns and runs; -n: no default script, so nothing looks for sound cards. The
    # timeout bounds its life should the test itself be killed.
    HOME=$home XDG_RUNTIME_DIR=$run PULSE_RUNTIME_PATH=$run timeout 600 pulseaudio -n --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no --log-target=stderr \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$run/native" -L module-null-sink \
        >"$home/pulse.log" 2>&1 &
    helpers+=($!)
    for _ in $(seq 100); do [ -S "$run/native" ] && break; sleep 0.1; done
    if [ -S "$run/native" ]; then
        sound+=(PULSE_SERVER="unix:$run/native")
        echo "sound: a PulseAudio server of the test's own, with a null sink"
    else
        echo "sound: no PulseAudio server could start; OpenAL takes what it finds:"; cat "$home/pulse.log"
    fi
else
    echo "sound: no pulseaudio here; OpenAL takes what it finds"
fi

# OpenAL asks JACK first, whose client keeps a database in /dev/shm; a start under a file-size limit
# on a machine that has none yet leaves it empty, and every client after that waits for ever to
# join it. The run without a limit comes first so that it is made whole.
jackdb=/dev/shm/jack_db-$(id -u)/__db.001
[ -e "$jackdb" ] && [ ! -s "$jackdb" ] && echo "note: $jackdb is empty: JACK clients will wait on it for ever"

# Output through a pipe, which the limit does not cover, so no line of it is lost.
mkfifo "$home/out"
run_program() {  # run_program <ulimit -f value>
    cat "$home/out" >"$log" &
    reader=$!
    (ulimit -f "$1"; exec env XDG_DATA_HOME="$home" "${sound[@]}" "$exe") >"$home/out" 2>&1 &
    pid=$! status=
}
prompt_shown() { [ -n "$(window_of_size 400x200)" ]; }
# QUIT sits at (715, 476) in the title window, 115 by 30 pixels; NO at (150, 128) in the save
# prompt, 100 by 30.
quit_without_saving() {
    wait_for 30 title_shown || give_up "$1: the title window never appeared"
    local title prompt
    title=$(window_of_size 1000x576)
    click_quit() { click_at "$title" 772 491; sleep 0.3; prompt_shown; }
    wait_for 15 click_quit || give_up "$1: QUIT did not open the save prompt"
    prompt=$(window_of_size 400x200)
    click_no() { click_at "$prompt" 200 143; wait_for_end 3; }
    wait_for 15 click_no || give_up "$1: NO did not end the program"
    wait "$reader"
    [ "$status" -eq 0 ] || give_up "$1: the program $(describe_end)"
}

# The old file, as the program itself writes it without a limit.
run_program unlimited
quit_without_saving "without a limit"
[ "$(stat -c %s "$settings" 2>/dev/null)" = 3260 ] && [ "$(head -c 6 "$settings")" = "[RVSB]" ] ||
    give_up "without a limit, NO did not write a 3,260-byte settings file"
cp "$settings" "$home/old-settings"
echo "ok: without a limit: status 0 and a 3,260-byte settings file"

run_program 1
quit_without_saving "under a 1 KiB limit"
cmp "$home/old-settings" "$settings" || give_up "under a 1 KiB limit the old settings file was not kept"
expected="ravelsby: cannot write the settings file $settings; the old file is kept: File too large"
grep -qxF "$expected" "$log" || give_up "under a 1 KiB limit, standard error lacks: $expected"
echo "ok: under a 1 KiB limit: title window, status 0, the old file kept and the reason given"
cat "$log"
