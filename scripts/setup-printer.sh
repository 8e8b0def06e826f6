#!/usr/bin/env bash
# Makes a CUPS-PDF queue named PDF the default printer, so printing can be tried
# and tested on a machine without a real printer. Installs CUPS when missing and
# starts the scheduler when it is not running (no systemd needed). Quick when
# everything is already in place; safe to run again.
set -euo pipefail

queue=PDF
out=/var/spool/cups-pdf/out
conf=/etc/cups/cups-pdf.conf

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

packages=(cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils)
# Installing cups may try to start the daemon through a service manager that is
# not there; that is harmless, it is started below.
"$(dirname "$0")/install-packages.sh" "${packages[@]}"

# One fixed folder for every user's PDFs instead of each user's ~/PDF. Sticky and
# world-writable like /tmp, so a user can remove the files of their own jobs.
if [[ ! -d "$out" ]]; then
    "${sudo[@]}" mkdir -p "$out"
fi
if [[ $(stat -c %a "$out") != 1777 ]]; then
    "${sudo[@]}" chmod 1777 "$out"
fi
if ! grep -qx "Out $out" "$conf"; then
    "${sudo[@]}" sed -i "s|^#\?Out .*|Out $out|" "$conf"
fi

scheduler_running() {
    lpstat -r 2>/dev/null | grep -q 'is running'
}

if ! scheduler_running; then
    "${sudo[@]}" mkdir -p /run/cups
    "${sudo[@]}" /usr/sbin/cupsd   # forks into the background; PID in /run/cups/cupsd.pid
    for _ in $(seq 1 100); do
        scheduler_running && break
        sleep 0.1
    done
    if ! scheduler_running; then
        echo "The CUPS scheduler did not start; see /var/log/cups/error_log." >&2
        exit 1
    fi
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    # Other renderers turn the text into outlines that pdftotext cannot read back.
    "${sudo[@]}" lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
        -o pdftops-renderer-default=pdftocairo
fi
# A queue left stopped or refusing jobs by an earlier run is put back in service.
state=$(lpstat -p "$queue" 2>/dev/null || true)
if [[ "$state" == *disabled* ]]; then
    "${sudo[@]}" cupsenable "$queue"
fi
if ! lpstat -a "$queue" 2>/dev/null | grep -q 'accepting requests'; then
    "${sudo[@]}" cupsaccept "$queue"
fi
if [[ $(lpstat -d 2>/dev/null) != *": $queue" ]]; then
    "${sudo[@]}" lpadmin -d "$queue"
fi

echo "Default printer: $queue (CUPS-PDF); printed PDFs land in $out"
