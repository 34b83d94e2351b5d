#!/usr/bin/env bash
# Runs the conversion benchmarks and prints, for each pair, the median throughput of ours over
# the C library's: 1.00 or more means ours is not slower.
#   bench/conversions.sh [build/dir/bench/bench_conversions] [repetitions]
set -euo pipefail
binary=${1:-build/bench/bench/bench_conversions}
repetitions=${2:-9}

"$binary" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '
        # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,...
        $1 ~ /_median"$/ {
            name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
            split(name, part, "/")
            rate[part[1] "/" part[2]] = $7
            if (!(part[2] in seen)) { seen[part[2]] = 1; order[++n] = part[2] }
        }
        END {
            printf "%-10s %-14s %-14s %s\n", "inputs", "ours/s", "libc/s", "ratio"
            for (i = 1; i <= n; ++i) {
                set = order[i]
                if (("OurRead/" set) in rate)
                    printf "%-10s %-14.4g %-14.4g %.2f  TextToNumber vs strtold\n", set,
                        rate["OurRead/" set], rate["LibcRead/" set],
                        rate["OurRead/" set] / rate["LibcRead/" set]
                if (("OurShow/" set) in rate)
                    printf "%-10s %-14.4g %-14.4g %.2f  NumberToText vs snprintf %%.15Lg\n", set,
                        rate["OurShow/" set], rate["LibcShow/" set],
                        rate["OurShow/" set] / rate["LibcShow/" set]
            }
        }'
