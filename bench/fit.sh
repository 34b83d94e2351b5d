#!/usr/bin/env bash
# The model fit against scipy.optimize.least_squares on the same 2,000-point curve and model.
#
#   bench/fit.sh BUILD_FOLDER [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-51}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_fit" "$work" "$rounds"
# Debian's python, which has Debian's scipy, whatever python3 is first on the PATH.
/usr/bin/python3 bench/fit_scipy.py "$work" "$rounds"
