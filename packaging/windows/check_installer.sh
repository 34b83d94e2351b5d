#!/usr/bin/env bash
# Tries the Windows installer as a user would, under Wine and a display of its own: a silent
# install for the current user, the Start-menu entries, the installed program's window (mapped at
# the size the Linux build maps it, and photographed), then the uninstaller, which must take away
# everything the installer put there.
#   check_installer.sh SETUP.EXE SCREENSHOT.png
set -euo pipefail
setup=$(realpath "$1") shot=$2
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
fail() { echo "check_installer: FAIL: $*" >&2; exit 1; }

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$here/scripts/private_xvfb.sh"
start_private_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

wineboot -i >/dev/null 2>&1 || fail "Wine did not make its prefix"
wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the silent install failed: $(cat "$work/setup.log")"
wineserver -w

# Per user, without administrator rights: the folder the installer recorded for this user.
install_dir=$(wine reg query 'HKCU\Software\Vufelor' /v InstallDir 2>/dev/null |
    awk -F'REG_SZ' '/InstallDir/ { sub(/^[ \t]+/, "", $2); sub(/\r$/, "", $2); print $2 }')
[ -n "$install_dir" ] || fail "the install left no InstallDir for the current user"
folder=$(winepath -u "$install_dir" 2>/dev/null)
[ -f "$folder/vufelor.exe" ] || fail "no vufelor.exe in $folder"
[ -f "$folder/vufelor-cli.exe" ] || fail "no vufelor-cli.exe in $folder"
[ -f "$folder/translations/qtbase_ru.qm" ] || fail "no Russian Qt translation in $folder"
app_data=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
menu=$(winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Вуфелор" 2>/dev/null)
[ -f "$menu/Вуфелор.lnk" ] || fail "no Start-menu entry in $menu"
[ -f "$folder/vufelor-measure.exe" ] || fail "no vufelor-measure.exe in $folder"
[ -f "$menu/Вуфелор — измерение импеданса.lnk" ] || fail "no Start-menu entry for the measurement window"

wine "$folder/vufelor-cli.exe" --version >"$work/version.txt" 2>&1 ||
    fail "the installed vufelor-cli.exe did not run: $(cat "$work/version.txt")"

wine "$folder/vufelor.exe" >"$work/vufelor.log" 2>&1 &
app=$!
window=$(timeout 90 xdotool search --sync --onlyvisible --name "^Вуфелор" 2>/dev/null | head -n1) ||
    fail "the installed program mapped no window: $(cat "$work/vufelor.log")"
sleep 2 # the first paint
title=$(xdotool getwindowname "$window")
geometry=$(xwininfo -id "$window" | awk '/Width:|Height:/ { printf "%s ", $2 }')
import -window root "$shot"
echo "check_installer: installed vufelor.exe mapped window \"$title\", size ${geometry% }; screenshot $shot"
[ "${geometry% }" = "713 479" ] || fail "the window is ${geometry% }, not 713 479 as on Linux"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null || true
app=
wineserver -k 2>/dev/null || true

# The uninstaller copies itself away and goes on from there; the server outlives them both.
wine "$folder/uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$work/uninstall.log")"
wineserver -w
[ ! -e "$folder" ] || fail "the uninstaller left $(find "$folder" | head -5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
echo "check_installer: installed, started and uninstalled"
