#!/usr/bin/env bash
# Start-up time and peak memory of the program against an empty Qt window of the same size (the
# floor of any Qt program), measured side by side under a private Xvfb. A second reference, the
# same window with one label, shows what text alone costs. The three are launched in turn, the
# order rotating every round; each run is timed from launch until its window is mapped, and the
# CPU time of the whole process and its VmHWM are read at that moment.
#   bench/startup.sh [build dir] [runs]        (defaults: build/bench, 21)
#   bench/startup.sh BUILD RUNS PROGRAM FIRST SECOND
# The second form compares any three programs, for example the program before and after a
# change; the ratios are then PROGRAM's to FIRST's and to SECOND's.
# Prints every run, the medians and the median ratio of each round's pair.
set -euo pipefail

# A desktop session has a message bus, and Qt looks for it at start. Without one, libdbus forks
# to launch a bus, which no desktop user pays for: run under a private session bus instead.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi

build=${1:-build/bench}
runs=${2:-21}
probe=$build/bench/bench_map_probe
programs=("$build/app/vufelor" "$build/bench/bench_empty_window" "$build/bench/bench_text_window")
if (($# == 5)); then
    programs=("$3" "$4" "$5")
elif (($# > 2)); then
    echo "usage: $0 [build dir] [runs] [PROGRAM FIRST SECOND]" >&2
    exit 2
fi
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

# shellcheck source=scripts/private_xvfb.sh
source "$(dirname "$0")/../scripts/private_xvfb.sh"
start_private_xvfb "$work" || { cat "$work/xvfb.log" >&2; exit 1; }

# One run of each first, so that all start with the same warm caches.
for p in "${programs[@]}"; do
    "$probe" "$p" >/dev/null
done

printf '%-4s %8s %8s %8s  %8s %8s %8s  %8s %8s %8s\n' run "prog ms" "empty" "label" \
    "prog CPU" "empty" "label" "prog kB" "empty" "label"
for ((i = 0; i < runs; ++i)); do
    wall=() cpu=() kb=()
    for ((k = 0; k < 3; ++k)); do
        j=$(((i + k) % 3)) # rotate, so that none always follows another
        if ! line=$("$probe" "${programs[j]}"); then
            kill -0 "$xvfb" 2>/dev/null || echo "startup.sh: Xvfb has ended: $(cat "$work/xvfb.log")" >&2
            exit 1
        fi
        read -r "wall[j]" "cpu[j]" "kb[j]" <<<"$line"
    done
    printf '%-4s %8s %8s %8s  %8s %8s %8s  %8s %8s %8s\n' $((i + 1)) "${wall[@]}" "${cpu[@]}" \
        "${kb[@]}"
    echo "${wall[*]} ${cpu[*]} ${kb[*]}" >>"$work/runs"
done

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
column() { awk -v c="$1" '{ print $c }' "$work/runs" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/runs" | median; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'medians         program  empty window  one label\n'
printf 'start-up ms   %9s %13s %10s\n' "$(column 1)" "$(column 2)" "$(column 3)"
printf 'CPU ms        %9s %13s %10s\n' "$(column 4)" "$(column 5)" "$(column 6)"
printf 'peak RSS kB   %9s %13s %10s\n' "$(column 7)" "$(column 8)" "$(column 9)"
printf 'median ratio of each round   to empty window (target <= 1.10)   to one label\n'
printf 'start-up                     %.3f                              %.3f\n' \
    "$(ratio 1 2)" "$(ratio 1 3)"
printf 'CPU time                     %.3f                              %.3f\n' \
    "$(ratio 4 5)" "$(ratio 4 6)"
printf 'peak RSS                     %.3f                              %.3f\n' \
    "$(ratio 7 8)" "$(ratio 7 9)"
