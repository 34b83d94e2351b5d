#!/usr/bin/env bash
# Start-up time and peak memory of the program against an empty Qt window of the same size (the
# floor of any Qt program), measured side by side under a private Xvfb. A second reference, the
# same window with one label, shows what text alone costs. The three are launched in turn, the
# order rotating every round; each run is timed from launch until its window is mapped, and
# VmHWM is read at that moment.
#   bench/startup.sh [build dir] [runs]        (defaults: build/h-bench, 21)
# Prints every run, the medians and the median ratio of each round's pair.
set -euo pipefail
build=${1:-build/h-bench}
runs=${2:-21}
probe=$build/bench/bench_map_probe
programs=("$build/app/vufelor" "$build/bench/bench_empty_window" "$build/bench/bench_text_window")
for f in "$probe" "${programs[@]}"; do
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

# One run of each first, so that all start with the same warm caches.
for p in "${programs[@]}"; do
    "$probe" "$p" >/dev/null
done

printf '%-4s %9s %9s %9s %10s %10s %10s\n' run "prog ms" "empty ms" "text ms" \
    "prog kB" "empty kB" "text kB"
for ((i = 0; i < runs; ++i)); do
    ms=() kb=()
    for ((k = 0; k < 3; ++k)); do
        j=$(((i + k) % 3)) # rotate, so that none always follows another
        read -r "ms[j]" "kb[j]" < <("$probe" "${programs[j]}")
    done
    printf '%-4s %9s %9s %9s %10s %10s %10s\n' $((i + 1)) "${ms[@]}" "${kb[@]}"
    echo "${ms[*]} ${kb[*]}" >>"$work/runs"
done

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
column() { awk -v c="$1" '{ print $c }' "$work/runs" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/runs" | median; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'start-up, median ms: program %s, empty window %s, one label %s\n' \
    "$(column 1)" "$(column 2)" "$(column 3)"
printf 'peak RSS, median kB: program %s, empty window %s, one label %s\n' \
    "$(column 4)" "$(column 5)" "$(column 6)"
printf 'median ratio, program / empty window: start-up %.3f, memory %.3f  (target <= 1.10)\n' \
    "$(ratio 1 2)" "$(ratio 4 5)"
printf 'median ratio, program / one label:    start-up %.3f, memory %.3f\n' \
    "$(ratio 1 3)" "$(ratio 4 6)"
