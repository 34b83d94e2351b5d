#!/usr/bin/env bash
# Runs a printing test program against a print server of its own.
#   print_server.sh pdf  PROGRAM [ARGS]  cupsd with a PDF queue as the default printer
#   print_server.sh none PROGRAM [ARGS]  no print server at all, so no default printer
# The server has its own configuration, spool, state and socket: the machine's CUPS setup is
# neither used nor changed. It is stopped by its PID however the run ends. Exits 77 (skipped)
# where the machine cannot run it.
set -euo pipefail

mode=$1
shift

skip() {
    echo "SKIP: $*"
    exit 77
}

dir=$(mktemp -d "${TMPDIR:-/tmp}/vufelor-cups.XXXXXX")
cupsd_pid=
pdf_dir=
job=
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
    fi
    if [ -n "$pdf_dir" ]; then
        rm -f "$pdf_dir"/*job_"$job"*.pdf
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
# The filters run as lp and read the spool below this folder.
chmod 755 "$dir"
mkdir -p "$dir/etc" "$dir/spool/tmp" "$dir/cache" "$dir/run" "$dir/log" "$dir/home"

# Clients find the server through CUPS_SERVER alone: no user or system default applies.
export CUPS_SERVER=$dir/run/cups.sock HOME=$dir/home
unset PRINTER LPDEST

if [ "$mode" = none ]; then
    VUFELOR_PRINT_SERVER=none "$@"
    exit
fi
[ "$mode" = pdf ] || {
    echo "usage: $0 pdf|none PROGRAM [ARGS]" >&2
    exit 2
}

[ "$(id -u)" -eq 0 ] || skip "cupsd and the cups-pdf backend need root"
for f in /usr/sbin/cupsd /usr/lib/cups/backend/cups-pdf /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    /etc/cups/cups-pdf.conf; do
    [ -e "$f" ] || skip "$f is missing (scripts/setup installs it)"
done
for c in lpadmin lpstat pdftoppm getent; do
    command -v "$c" >/dev/null || skip "$c is missing (scripts/setup installs it)"
done

# cups-pdf names its spool and output files after the job number: one that no other run of
# this script uses at the same time.
job=$(($$ + 1000))
# Where cups-pdf puts the PDF: its configured Out folder for the user who prints.
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -n 1)
# ${HOME} and ${USER} are cups-pdf's own words in that setting, replaced here.
# shellcheck disable=SC2016
{
    out=${out:-'${HOME}/PDF'}
    out=${out//'${HOME}'/$home}
    pdf_dir=${out//'${USER}'/$user}
}
rm -f "$pdf_dir"/*job_"$job"*.pdf

cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/run/printcap
SystemGroup root
CONF
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/run/cups.sock
LogLevel info
Browsing Off
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
printf 'NextJobId %d\n' "$job" >"$dir/cache/job.cache"

# The PDF queue's A4 page with margins, so that the printable corner is not the page's:
# 27 pt left and 18 pt top, that is 36 and 24 pixels at 96 to the inch.
sed 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "27 36 568 824"|' \
    /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$dir/queue.ppd"
grep -q '^\*ImageableArea A4/A4: "27 36 568 824"' "$dir/queue.ppd"
grep -q '^\*DefaultPageSize: A4' "$dir/queue.ppd"
export VUFELOR_PRINTABLE_CORNER=36,24

/usr/sbin/cupsd -t -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >/dev/null
/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 200); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    kill -0 "$cupsd_pid" 2>/dev/null || {
        cupsd_pid=
        skip "cupsd did not start: $(tail -n 5 "$dir/log/error_log" 2>/dev/null)"
    }
    sleep 0.05
done
lpstat -r | grep -q 'is running' || skip "cupsd does not answer on $CUPS_SERVER"

lpadmin -p VufelorPDF -v cups-pdf:/ -P "$dir/queue.ppd" -E
lpadmin -d VufelorPDF

status=0
VUFELOR_PRINT_SERVER=pdf VUFELOR_PDF_DIR=$pdf_dir VUFELOR_PRINT_JOB=$job "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- the print server's log"
    cat "$dir/log/error_log"
fi
exit "$status"
