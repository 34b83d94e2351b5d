#!/usr/bin/env bash
# vufelor-cli export end to end: the known driver gives the golden files byte for byte, and a
# file that cannot be exported is named while the others are still written.
#   cli_export.sh VUFELOR_CLI DATA_FOLDER
set -euo pipefail
cli=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for format in qspeakers:qsp wdr:wdr; do
    name=${format%%:*} extension=${format##*:}
    "$cli" export --format "$name" "$data/driver.txt" -o "$work/one.$extension" >/dev/null
    cmp "$work/one.$extension" "$data/driver.$extension" || fail "$name differs from the golden file"
done

# JSON and CSV are the report's own document for the one file: the same bytes as the report
# command prints for it, so the values read back equal the report's.
for format in json csv; do
    "$cli" export --format "$format" "$data/driver.txt" -o "$work/one.$format" >/dev/null
    "$cli" report --"$format" "$data/driver.txt" >"$work/report.$format"
    cmp "$work/one.$format" "$work/report.$format" || fail "$format export differs from the report"
done
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert len(d["drivers"]) == 1' \
    "$work/one.json" || fail "the JSON export does not hold one driver"

# Several files into a folder: the one whose mechanical step fails and the missing one are
# reported by name, the good one is written, and the exit status says that some failed.
printf 'Bad\r\n6.2\r\n48\r\n6.2\r\n0.13\r\n9.1\r\n38\r\n61\r\n10\r\n36\r\n' >"$work/same_r.txt"
mkdir "$work/out"
status=0
"$cli" export --format wdr "$work/same_r.txt" "$work/missing.txt" "$data/driver.txt" \
    -o "$work/out" >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
cmp "$work/out/driver.wdr" "$data/driver.wdr" || fail "the good file was not exported"
grep -q "same_r.txt: the mechanical step" "$work/stderr" || fail "no message for same_r.txt: $(cat "$work/stderr")"
grep -q "missing.txt: File not found" "$work/stderr" || fail "no message for missing.txt: $(cat "$work/stderr")"
if [ -e "$work/out/same_r.wdr" ] || [ -e "$work/out/missing.wdr" ]; then
    fail "a failed file was written"
fi

# A Cyrillic name goes into the WinISD file in Latin letters, and standard error says how.
"$cli" export --format wdr "$data/driver_ru.txt" -o "$work/ru.wdr" 2>"$work/stderr" ||
    fail "Cyrillic name in a WinISD file: $(cat "$work/stderr")"
grep -q $'^Model=Test 5" <A&B>\r$' "$work/ru.wdr" || fail "model line: $(grep Model "$work/ru.wdr")"
grep -q 'driver_ru.txt: the model name is written as "Test 5" <A&B>" (GOST 7.79-2000 system B)' \
    "$work/stderr" || fail "no note of the transliteration: $(cat "$work/stderr")"

# Several files into one CSV file: the one table that "report --csv" prints for them.
"$cli" export --format csv "$data/driver.txt" "$data/driver_ru.txt" -o "$work/table.csv" >/dev/null
"$cli" report --csv "$data/driver.txt" "$data/driver_ru.txt" >"$work/report_table.csv"
cmp "$work/table.csv" "$work/report_table.csv" || fail "the CSV table differs from report --csv"
[ "$(wc -l <"$work/table.csv")" -eq 3 ] || fail "the CSV table is not a header and two lines"

status=0
"$cli" export --format pdf "$data/driver.txt" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "unknown format: exit status $status, expected 2"
echo "cli export: all checks passed"
