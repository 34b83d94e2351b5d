#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that each file is where a desktop looks for
# it and that the entries agree with each other.
#   check_install_tree.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/usr" >/dev/null

fail() {
    echo "check_install_tree: $*" >&2
    exit 1
}
for f in bin/vufelor bin/vufelor-cli share/man/man1/vufelor.1 share/man/man1/vufelor-cli.1 \
    share/man/man1/vufelor-cli-report.1 share/man/man1/vufelor-cli-fit.1 \
    share/man/man1/vufelor-cli-export.1 share/man/man1/vufelor-cli-devices.1 \
    share/man/man1/vufelor-cli-measure.1 bin/vufelor-measure share/man/man1/vufelor-measure.1 \
    share/applications/$id.measure.desktop share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
    share/metainfo/$id.metainfo.xml; do
    [ -f "$root/usr/$f" ] || fail "missing $f"
done
[ -x "$root/usr/bin/vufelor" ] || fail "bin/vufelor is not executable"

desktop=$root/usr/share/applications/$id.desktop
grep -qxE "Exec=vufelor( %f)?" "$desktop" || fail "the desktop entry does not start bin/vufelor"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the installed icon"

# The software centre's view: metainfo, desktop entry and icon found and consistent together.
report=$(appstreamcli validate-tree --no-net --strict --pedantic "$root" 2>&1) ||
    fail "appstreamcli validate-tree: $report"
if grep -qE '^[EWIP]: ' <<<"$report"; then
    fail "appstreamcli validate-tree: $report"
fi
echo "installed tree complete and valid"
