#!/usr/bin/env bash
# Start-up time and peak memory of the program against an empty Qt window of the same size,
# measured side by side under a private Xvfb: the two are launched alternately, each run timed
# from launch until its window is mapped, and VmHWM read at that moment.
#   bench/startup.sh [build dir] [runs]        (defaults: build/h-bench, 21)
# Prints every run and the medians; the ratios are program over empty window (target <= 1.10).
set -euo pipefail
build=${1:-build/h-bench}
runs=${2:-21}
program=$build/app/vufelor
floor=$build/bench/bench_empty_window
probe=$build/bench/bench_map_probe
for f in "$program" "$floor" "$probe"; do
    [ -x "$f" ] || { echo "startup.sh: $f is missing: build it first" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
    local status=$?
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
until [ -s "$work/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM # the real X platform, as a user gets it
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

measure() { # program -> "ms kB"
    "$probe" "$1"
}

# One run of each first, so that both start with the same warm caches.
measure "$program" >/dev/null
measure "$floor" >/dev/null

printf '%-4s %12s %12s %12s %12s\n' run "program ms" "empty ms" "program kB" "empty kB"
for ((i = 1; i <= runs; ++i)); do
    # Alternate which of the two goes first, so that neither always follows the other.
    if ((i % 2)); then
        read -r pm pk < <(measure "$program")
        read -r fm fk < <(measure "$floor")
    else
        read -r fm fk < <(measure "$floor")
        read -r pm pk < <(measure "$program")
    fi
    printf '%-4s %12s %12s %12s %12s\n' "$i" "$pm" "$fm" "$pk" "$fk"
    echo "$pm $fm $pk $fk" >>"$work/runs"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pm=$(cut -d' ' -f1 "$work/runs" | median)
fm=$(cut -d' ' -f2 "$work/runs" | median)
pk=$(cut -d' ' -f3 "$work/runs" | median)
fk=$(cut -d' ' -f4 "$work/runs" | median)
tr=$(awk '{ print $1 / $2 }' "$work/runs" | median)
kr=$(awk '{ print $3 / $4 }' "$work/runs" | median)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'median start-up: program %s ms, empty window %s ms; median ratio of pairs %.3f\n' \
    "$pm" "$fm" "$tr"
printf 'median peak RSS: program %s kB, empty window %s kB; median ratio of pairs %.3f\n' \
    "$pk" "$fk" "$kr"
