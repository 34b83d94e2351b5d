#!/usr/bin/env bash
# A private PulseAudio server for the measurement tests: a null sink whose monitor is the
# default source, so what is played on both output channels comes back on both inputs.
#
#   sound_server.sh start FOLDER   starts it; FOLDER then holds its socket, pid and log, and
#                                  FOLDER/env the variables a client needs
#   sound_server.sh stop FOLDER    stops it by its pid
#
# Where no server can start (no pulseaudio installed, or it refuses to run), start still exits
# 0 but leaves the reason in FOLDER/unavailable, for the tests to skip with.
set -euo pipefail
action=$1
folder=$2

case $action in
start)
    if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
        mkdir -p "$folder"
        echo "pulseaudio and pactl are not installed (scripts/setup installs them)" >"$folder/unavailable"
        exit 0
    fi
    rm -rf "$folder"
    mkdir -p "$folder/runtime" "$folder/home"
    chmod 700 "$folder/runtime"
    cat >"$folder/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$folder/native
load-module module-null-sink sink_name=loop rate=48000 channels=2 format=float32le sink_properties=device.description=Loop
set-default-sink loop
set-default-source loop.monitor
PA
    # Everything the server and its clients would otherwise look up in the user's home or
    # session: a root user has neither, and a developer's own server must not be touched.
    cat >"$folder/env" <<ENV
export HOME=$folder/home
export XDG_RUNTIME_DIR=$folder/runtime
export PULSE_RUNTIME_PATH=$folder/runtime
export PULSE_STATE_PATH=$folder/home
export PULSE_SERVER=unix:$folder/native
export PULSE_CONFIG_PATH=$folder/home
ENV
    # shellcheck source=/dev/null
    . "$folder/env"
    # As root PulseAudio warns but runs as a per-user server; --system would need a
    # pulse user and a system bus. Without realtime and high priority it needs no
    # capabilities.
    pulseaudio --daemonize=no --disallow-exit --exit-idle-time=-1 --use-pid-file=no \
        --no-cpu-limit --realtime=no --high-priority=no --disable-shm=yes \
        -n -F "$folder/default.pa" --log-target=file:"$folder/log" --log-level=info \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$folder/pid"
    for _ in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            exit 0
        fi
        if ! kill -0 "$(cat "$folder/pid")" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    echo "sound_server: PulseAudio did not start; its log:" >&2
    cat "$folder/log" >&2 || true
    kill "$(cat "$folder/pid")" 2>/dev/null || true
    { echo "PulseAudio did not start:"; tail -n 3 "$folder/log"; } >"$folder/unavailable"
    exit 0
    ;;
stop)
    if [ -f "$folder/pid" ]; then
        pid=$(cat "$folder/pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        rm -f "$folder/pid"
    fi
    ;;
*)
    echo "usage: sound_server.sh start|stop FOLDER" >&2
    exit 2
    ;;
esac
