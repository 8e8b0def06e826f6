#!/usr/bin/env bash
# Builds the Debian package, installs it and checks it as a user meets it: the
# desktop entry, AppStream data and file type are valid and registered, the
# installed program opens a list given to it, hands a second one to the running
# copy, opens its help, and removing the package leaves nothing behind.
# Reuses build/ (or $CORV_BUILD_DIR) when it is there. Runs as root or with sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORV_BUILD_DIR:-$root/build}
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
app_id=org.corvelantine.Corvelantine
work=$(mktemp -d)
program_pid=
xvfb_pid=
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "package check FAILED: $*" >&2
    exit 1
}
step() { echo "== $*"; }

"$root/scripts/setup.sh" --package
CORV_BUILD_DIR=$build "$root/scripts/build.sh" >/dev/null

step "package"
rm -f "$build"/corvelantine_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/corvelantine_*.deb)
dpkg-deb -f "$deb" Package Version Depends

step "lintian"
lintian_status=0
lintian_out=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_out" || true
((lintian_status == 0)) || fail "lintian reports an error"

step "install"
"${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null
[[ -x /usr/bin/corvelantine ]] || fail "no /usr/bin/corvelantine"

step "desktop entry"
entry=/usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=corvelantine %f' "$entry" || fail "the entry does not pass the file on"
grep -qx 'MimeType=application/x-corvelantine-list;' "$entry" || fail "the entry does not name the file type"

step "AppStream"
# appstreamcli exits non-zero for warnings and pedantic notes too; only errors fail.
appstream_out=$(appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" 2>&1 || true)
echo "$appstream_out"
if grep -q '^E:' <<<"$appstream_out"; then fail "appstreamcli reports an error"; fi

step "file type"
# Outside a desktop session xdg-mime asks mimetype (libfile-mimeinfo-perl, which
# xdg-utils recommends), reading the shared MIME database as GNOME and KDE do.
cp "$root/tests/data/listfile/small.LST" "$work/party.LST"
cp "$root/tests/data/listfile/mixed.LST" "$work/other.lst"
for f in party.LST other.lst; do
    type=$(xdg-mime query filetype "$work/$f")
    echo "$f: $type"
    [[ "$type" == application/x-corvelantine-list ]] || fail "$f is $type"
done
handler=$(xdg-mime query default application/x-corvelantine-list)
echo "opens with: $handler"
[[ "$handler" == "$app_id.desktop" ]] || fail "the file type opens with '$handler'"
for size in scalable/apps/corvelantine.svg 48x48/apps/corvelantine.png 256x256/apps/corvelantine.png; do
    [[ -f /usr/share/icons/hicolor/$size ]] || fail "icon $size missing"
done
man -w corvelantine >/dev/null || fail "no manual page"
[[ -f /usr/share/corvelantine/corvelantine.hlp ]] || fail "no help file"
# The terminal options answer without any display.
[[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/corvelantine --version)" == "corvelantine 2.0" ]] ||
    fail "--version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/corvelantine --help | grep -q '^Usage: corvelantine' ||
    fail "--help"

step "the installed program"
# On a virtual display with the accessibility bus, read as a screen reader would.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export work
dbus-run-session -- bash -euo pipefail -c '
    read_window() { /usr/bin/python3 '"$root"'/scripts/read-window.py "$@"; }
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    trap "kill \$xvfb 2>/dev/null || true" EXIT
    until [[ -s "$work/display" ]]; do kill -0 $xvfb; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/bin/corvelantine "$work/party.LST" &
    program=$!
    read_window recent "1 party.LST"
    totals=$(read_window totals)
    echo "$totals"
    [[ "$totals" == "Guests=3 Tables=2 Meals=2 Reserve=1 NoTable=1 NoMeal=1" ]] || exit 1
    guest=$(read_window list "Guest List" | sed -n 1p)
    echo "first guest read: $guest"
    [[ "$guest" == "Adams John, Chicken, 5" ]] || exit 1
    # A second start with another file hands it over and ends quietly.
    status=0
    second_err=$(/usr/bin/corvelantine "$work/other.lst" 2>&1) || status=$?
    [[ $status -eq 0 && -z "$second_err" ]] || { echo "second start: status $status, $second_err" >&2; exit 1; }
    read_window recent "1 other.lst"
    totals=$(read_window totals)
    echo "$totals"
    [[ "$totals" == "Guests=6 Tables=3 Meals=4 Reserve=5 NoTable=1 NoMeal=2" ]] || exit 1
    read_window help
    read_window quit
    wait $program
' 2> >(grep -v -e 'dbus-daemon' -e 'SpiRegistry' >&2) || fail "the installed program"

step "removal"
mapfile -t files < <(dpkg-query -L corvelantine | while read -r p; do [[ -d "$p" ]] || echo "$p"; done)
"${sudo[@]}" apt-get remove --purge -y -qq corvelantine >/dev/null
left=()
for f in "${files[@]}"; do [[ -e "$f" || -L "$f" ]] && left+=("$f"); done
((${#left[@]} == 0)) || fail "left behind: ${left[*]}"
for d in /usr/share/corvelantine /usr/share/doc/corvelantine; do [[ ! -e "$d" ]] || fail "left behind: $d"; done
type=$(xdg-mime query filetype "$work/party.LST")
[[ "$type" != application/x-corvelantine-list ]] || fail "the file type is still registered"
echo "package check passed"
