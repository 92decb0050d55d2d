#!/usr/bin/env bash
# The Debian package: built by CPack with the layout the hosts expect,
# lintian-clean, installed with dpkg and run by the real XScreenSaver daemon
# from the installed files, then removed without a trace.
# Usage: package.sh <build dir configured for /usr>
source "$(dirname "$0")/common.sh"

if dpkg-query -W -f='${Status}' trophex 2>/dev/null | grep -q "install ok installed"; then
    skip "a trophex package is installed on this machine; not replacing it"
fi
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/trophex_*.deb)
listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/libexec/xscreensaver/trophex ./usr/bin/trophex ./usr/share/xscreensaver/config/trophex.xml \
    ./usr/share/applications/screensavers/trophex.desktop ./usr/share/man/man6/trophex.6.gz \
    ./usr/share/doc/trophex/copyright; do
    grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done
dpkg-deb -f "$deb" Depends | grep -q libqt5widgets5 || fail "no shared-library dependencies were computed"
if dpkg-deb -f "$deb" Depends | grep -qi openvdb; then fail "OpenVDB is a run-time dependency"; fi

if command -v lintian >/dev/null; then
    tags=$(lintian --allow-root "$deb" 2>&1 | grep -E '^[EW]: ' || true)
    [ -z "$tags" ] || fail "lintian: $tags"
fi

dpkg -i "$deb" >/dev/null
files=$(dpkg -L trophex)
saver=/usr/libexec/xscreensaver/trophex
/usr/bin/trophex --help | grep -q -- "--award" || fail "trophex --help"
start_server 1024
run_daemon 1 1024x600+0+0
dpkg -r trophex >/dev/null
for file in $files; do
    [ -d "$file" ] && continue
    [ -e "$file" ] || [ -L "$file" ] && fail "$file is left after removal"
done
echo "PASS"
