#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, installs it into this machine,
# starts the installed /usr/bin/vufelor under a private Xvfb until its window is mapped, stops
# it, and removes the package again unless it was installed before. Needs root (or sudo).
#   packaging/check_deb.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi

work=$(mktemp -d)
chmod 755 "$work" # apt reads the package as its own unprivileged user
xvfb=""
app=""
installed_here=""
cleanup() {
    local status=$?
    set +e
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null
        wait "$app" 2>/dev/null
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    if [ -n "$installed_here" ]; then
        "${sudo[@]}" dpkg --purge vufelor >/dev/null || status=1
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() {
    echo "check_deb: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/vufelor_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack made no package"
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Depends

contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/vufelor ./usr/bin/vufelor-cli ./usr/share/man/man1/vufelor.1 \
    ./usr/share/man/man1/vufelor-cli.1 ./usr/share/man/man1/vufelor-cli-report.1 \
    ./usr/share/man/man1/vufelor-cli-fit.1 ./usr/share/man/man1/vufelor-cli-export.1 \
    ./usr/share/man/man1/vufelor-cli-devices.1 ./usr/share/man/man1/vufelor-cli-measure.1 \
    ./usr/bin/vufelor-measure ./usr/share/man/man1/vufelor-measure.1 \
    ./usr/share/applications/org.example.vufelor.measure.desktop \
    ./usr/share/applications/org.example.vufelor.desktop \
    ./usr/share/icons/hicolor/scalable/apps/org.example.vufelor.svg \
    ./usr/share/metainfo/org.example.vufelor.metainfo.xml; do
    grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
# Qt, the C++ runtime and the fit's solver come from dpkg-shlibdeps, the fonts and Qt's
# translations from the package's own list.
for lib in libqt6widgets6 libqt6core6 libstdc++6 libcminpack1 fonts-liberation2 \
    qt6-translations-l10n; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib"
done

if ! dpkg-query -W -f='${Status}' vufelor 2>/dev/null | grep -q '^install ok installed$'; then
    installed_here=yes
fi
# apt-get, unlike dpkg -i, also brings in any dependency that is missing.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install failed: $(cat "$work/apt.log")"
[ -x /usr/bin/vufelor ] || fail "/usr/bin/vufelor is not there after installing"
# The command line runs without a display.
env -u DISPLAY /usr/bin/vufelor-cli report --help >"$work/cli.log" 2>&1 ||
    fail "vufelor-cli report --help failed: $(cat "$work/cli.log")"
grep -q -- --json "$work/cli.log" || fail "vufelor-cli report --help lists no --json"
dpkg -L vufelor | grep -qx /usr/share/applications/org.example.vufelor.desktop ||
    fail "dpkg does not list the desktop entry"

# shellcheck source=scripts/private_xvfb.sh
source "$(dirname "$0")/../scripts/private_xvfb.sh"
start_private_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

cd "$work"
/usr/bin/vufelor 2>"$work/vufelor.log" &
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n1) ||
    fail "the installed program mapped no window: $(cat "$work/vufelor.log")"
title=$(xdotool getwindowname "$window")
geometry=$(xwininfo -id "$window" | awk '/Width:|Height:/ { printf "%s ", $2 }')
echo "installed /usr/bin/vufelor mapped window $window \"$title\", size ${geometry% }"
kill -0 "$app" || fail "the installed program ended by itself"
