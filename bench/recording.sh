#!/usr/bin/env bash
# Processing a 5 s two-channel recording at 48 kHz against numpy and scipy doing the same.
#
#   bench/recording.sh BUILD_FOLDER [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_recording" "$work" "$rounds"
# Debian's python, which has Debian's numpy and scipy, whatever python3 is first on the PATH.
/usr/bin/python3 bench/recording_scipy.py "$work" "$rounds"
