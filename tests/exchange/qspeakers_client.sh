#!/usr/bin/env bash
# The real client: QSpeakers opens the project that vufelor-cli exports, under a display of its
# own, and saves it again (Ctrl+S). What it saves is what it understood: the saved speaker must
# carry our values within QSpeakers' own rounding (it writes six significant digits).
# Nothing waits a fixed time: each wait is for a window or a file, with a bound.
#   qspeakers_client.sh VUFELOR_CLI DATA_FOLDER SHOT_FOLDER
# Leaves SHOT_FOLDER/qspeakers_main.png, the main window showing the driver, for a person.
# Exits 77 (skipped) when QSpeakers or Xvfb is not installed.
set -euo pipefail
cli=$1 data=$2 shots=$3
for tool in qspeakers Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup)"; exit 77; }
done
# shellcheck source=scripts/private_xvfb.sh
source "$(dirname "$0")/../../scripts/private_xvfb.sh"

work=$(mktemp -d)
xvfb='' qs=''
stop() {
    if [ -n "$1" ]; then
        { kill "$1" && wait "$1"; } 2>/dev/null || true
    fi
}
cleanup() {
    local status=$?
    stop "$qs"
    stop "$xvfb"
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls COMMAND every 0.1 s until it succeeds, for at most SECONDS.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The Cyrillic name with a quote, <, > and & tests the escapes and the UTF-8 too.
"$cli" export --format qspeakers "$data/driver_ru.txt" -o "$work/ours.qsp" >/dev/null
cp "$work/ours.qsp" "$work/driver.qsp"

# Its settings and its copy of the speaker database go into a home of the test's own. The
# screen is wide enough for the whole main window.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
start_private_xvfb "$work" 1400x800x24 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
qspeakers "$work/driver.qsp" >"$work/qspeakers.log" 2>&1 &
qs=$!

# Its main window takes the project file's name as its title once the project is read.
main=$(timeout 60 xdotool search --sync --onlyvisible --name '^driver\.qsp$' | head -n1) ||
    fail "QSpeakers showed no window for the project: $(cat "$work/qspeakers.log")"
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+s
saved_again() { ! cmp -s "$work/ours.qsp" "$work/driver.qsp" && grep -q '</project>' "$work/driver.qsp"; }
wait_for 60 saved_again || fail "QSpeakers did not save the project again"
/usr/bin/import -window root "$shots/qspeakers_main.png"

# One attribute of the speaker element, as the file spells it. QSpeakers leaves > unescaped in
# attributes, so the element ends only at its "/>".
attribute() { grep -o '<speaker .*/>' "$1" | grep -o " $2=\"[^\"]*\"" | cut -d'"' -f2; }
unescape() { sed 's/&quot;/"/g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g'; }

ours_model=$(attribute "$work/ours.qsp" model | unescape)
theirs_model=$(attribute "$work/driver.qsp" model | unescape)
[ "$ours_model" = 'Тест 5" <A&B>' ] || fail "our model name is '$ours_model'"
[ "$theirs_model" = "$ours_model" ] || fail "QSpeakers saved the model as '$theirs_model'"

checked=0
for name in fs vas qts re qms qes sd le bl spl; do
    ours=$(attribute "$work/ours.qsp" "$name")
    theirs=$(attribute "$work/driver.qsp" "$name")
    LC_ALL=C awk -v a="$ours" -v b="$theirs" 'BEGIN {
        d = a - b; if (d < 0) d = -d; m = a < 0 ? -a : a
        exit !(b != "" && d <= 5e-6 * m + 1e-12) }' ||
        fail "$name: we wrote $ours, QSpeakers saved '$theirs'"
    echo "$name: ours $ours, QSpeakers $theirs"
    checked=$((checked + 1))
done
[ "$checked" -eq 10 ] || fail "checked $checked values"
# The first sealed box is the one sized for the driver; QSpeakers keeps it as its sealed box.
# QSpeakers writes the attributes in no fixed order.
first_sealed() {
    grep -o '<box [^>]*>' "$1" | grep -m1 ' type="sealed"' | grep -o ' volume="[^"]*"' | cut -d'"' -f2
}
ours_box=$(first_sealed "$work/ours.qsp") theirs_box=$(first_sealed "$work/driver.qsp")
if [ "$ours_box" = 0.01 ] || [ "$theirs_box" != "$ours_box" ]; then
    fail "sealed box: we wrote '$ours_box' L, QSpeakers saved '$theirs_box' L"
fi
echo "QSpeakers read and saved again every value and the sealed box of $ours_box L"
