#!/usr/bin/env bash
# `vufelor-cli report --json` over many parameter files against `cat` over the same files, side
# by side in each round, the order alternating. Prints each round and the medians; the target
# is a ratio of at most 2.
#   bench/report.sh [build/dir/cli/vufelor-cli] [files, default 10000] [rounds, default 7]
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/vufelor-cli}")
count=${2:-10000}
rounds=${3:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Drivers that differ a little from file to file, as a batch of real measurements would; every
# tenth one has a reading that breaks a check or a step.
python3 - "$work" "$count" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
random.seed(12)
def number(v):  # as the program writes it: " 6.20000000000000E+0000"
    mantissa, exponent = f"{v:.14E}".split("E")
    return f"{'-' if v < 0 else ' '}{mantissa.lstrip('-')}E{exponent[0]}{int(exponent[1:]):04d}"
for i in range(count):
    re_ = random.uniform(3, 8); fs = random.uniform(25, 90); rmax = re_ * random.uniform(3, 12)
    f1 = fs * random.uniform(0.6, 0.8); f2 = fs * fs / f1; mass = random.uniform(5, 30)
    loaded = fs * random.uniform(0.55, 0.85)
    if i % 10 == 9:
        f1, f2 = f2, f1
    values = [re_, fs, rmax, random.uniform(0.08, 0.3), re_ * 1.3, f1, f2, mass, loaded]
    with open(os.path.join(folder, f"driver{i:05}.txt"), "wb") as f:
        f.write(f"Driver {i}\r\n".encode())
        for v in values + [0.0] * 9:
            f.write((number(v) + "\r\n").encode())
PY

cd "$work"
files=(driver*.txt)
time_of() { # seconds, to the millisecond, of the command with its output thrown away
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
# Warm the page cache and the program's libraries, and see that every file is reported.
reported=$("$cli" report --json "${files[@]}" 2>/dev/null |
    python3 -c 'import json, sys; print(len(json.load(sys.stdin)["drivers"]))')
[ "$reported" = "$count" ] || { echo "report.sh: $reported of $count files reported" >&2; exit 1; }
cat "${files[@]}" >/dev/null

printf "%-6s %-10s %-10s %s\n" round "cat ms" "cli ms" ratio
ratios=()
for ((r = 1; r <= rounds; ++r)); do
    if ((r % 2)); then
        c=$(time_of cat "${files[@]}")
        v=$(time_of "$cli" report --json "${files[@]}")
    else
        v=$(time_of "$cli" report --json "${files[@]}")
        c=$(time_of cat "${files[@]}")
    fi
    ratio=$(awk -v v="$v" -v c="$c" 'BEGIN { printf "%.2f", v / (c > 0 ? c : 1) }')
    ratios+=("$ratio")
    printf "%-6s %-10s %-10s %s\n" "$r" "$c" "$v" "$ratio"
done
median=$(printf "%s\n" "${ratios[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "median ratio over $count files: $median (target: at most 2)"
