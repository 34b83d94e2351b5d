#!/usr/bin/env bash
# The manual pages: one for the window, one for vufelor-cli and one for each of its commands;
# each renders without a warning, names only pages that exist, and draws no micro sign where a
# product is meant.
#   check_man_pages.sh VUFELOR_CLI PAGES_DIR
set -euo pipefail
cli=$1
pages=$2

fail() {
    echo "check_man_pages: $*" >&2
    exit 1
}
command -v man >/dev/null || fail "man (man-db) is not installed"

# The commands as the program lists them in its help.
commands=$(QT_QPA_PLATFORM=offscreen "$cli" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "vufelor-cli --help lists no commands"
expected="vufelor vufelor-cli"
for c in $commands; do
    expected+=" vufelor-cli-$c"
done

for name in $expected; do
    page=$pages/$name.1
    [ -f "$page" ] || fail "no manual page $name.1"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
        fail "$name.1 does not render"
    [ -z "$warnings" ] || fail "$name.1: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l "$page" 2>/dev/null)
    grep -q 'µ' <<<"$text" && fail "$name.1 draws a micro sign: $(grep 'µ' <<<"$text")"
    # SEE ALSO names pages of this package, or of another one that is there.
    while read -r seen; do
        [ -f "$pages/$seen.1" ] || man -w "$seen" >/dev/null 2>&1 ||
            fail "$name.1 refers to $seen, which has no page"
    done < <(sed -n '/^SEE ALSO/,$p' <<<"$text" | grep -o '[a-z][a-z-]*([0-9])' | sed 's/(.*//')
done
echo "manual pages: $expected"
