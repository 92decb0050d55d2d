# Shared by the real-host tests: an X server of the test's own, the saver
# installed into a folder of its own, an unprivileged user to run daemons
# that refuse root, and pixel and process checks.
# shellcheck shell=bash
set -euo pipefail

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "needs root, to run the X server and to switch to an unprivileged user"

build=$(cd "$1" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && { kill "$server_pid" 2>/dev/null || true; }
    [ -n "${daemon:-}" ] && { kill "$daemon" 2>/dev/null || true; }
    pkill -KILL -f "$work/" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The layout a package installs, so the test runs what users run.
install_saver() {
    cmake --install "$build" --prefix "$work/usr" >/dev/null
    saver="$work/usr/libexec/xscreensaver/trophex"
    [ -x "$saver" ] || fail "no saver at $saver after install"
}

home="$work/home"
mkdir -p "$home"
chown 65534:65534 "$home"

# An Xorg server on the dummy driver: unlike Xvfb, it places Xinerama
# monitors side by side, as real ones are. Arguments: monitor widths.
start_server() {
    local config="$work/xorg.conf" index=0 layout=""
    {
        echo 'Section "ServerFlags"'
        echo '    Option "AutoAddDevices" "false"'
        echo "    Option \"Xinerama\" \"$([ $# -gt 1 ] && echo on || echo off)\""
        echo 'EndSection'
    } >"$config"
    for width in "$@"; do
        cat >>"$config" <<SECTION
Section "Device"
    Identifier "d$index"
    Driver "dummy"
    VideoRam 64000
EndSection
Section "Monitor"
    Identifier "m$index"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "s$index"
    Device "d$index"
    Monitor "m$index"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual $width 600
    EndSubSection
EndSection
SECTION
        if [ "$index" -eq 0 ]; then
            layout="    Screen 0 \"s0\" 0 0"
        else
            layout="$layout"$'\n'"    Screen $index \"s$index\" RightOf \"s$((index - 1))\""
        fi
        index=$((index + 1))
    done
    printf 'Section "ServerLayout"\n    Identifier "layout"\n%s\nEndSection\n' "$layout" >>"$config"
    mkdir -p "$work/xorg.conf.d"
    Xorg -noreset -displayfd 3 -config "$config" -configdir "$work/xorg.conf.d" \
        -logfile "$work/xorg.log" 3>"$work/display" >/dev/null 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "the X server did not start: $(tail -5 "$work/xorg.log")"
    export DISPLAY=":$(cat "$work/display")"
}

# A sanitizer build's leak check is left to the other tests: the daemon's
# user could not read their suppressions.
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$@"
}

# Live processes of the installed saver (an ended one not yet reaped by its
# parent has no executable any more).
saver_processes() {
    local count=0 process
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/exe" 2>/dev/null)" = "$saver" ] && count=$((count + 1))
    done
    echo "$count"
}

wait_for_savers() {
    local count=$1
    for _ in $(seq 300); do
        [ "$(saver_processes)" -ge "$count" ] && return 0
        sleep 0.1
    done
    fail "expected $count saver processes, found $(saver_processes)"
}

wait_for_no_saver() {
    for _ in $(seq 20); do
        [ "$(saver_processes)" -eq 0 ] && return 0
        sleep 0.1
    done
    fail "saver processes left 2 s after the host stopped: $(ps -eo pid,stat,args | grep -F "$saver" | grep -v grep)"
}

# Fraction of lit pixels in a region of the screen, and whether their
# average is warm (red over blue), as bone and gold are.
check_region() {
    local shot=$1 geometry=$2 name=$3
    local lit warm
    lit=$(convert "$shot" -crop "$geometry" +repage -colorspace Gray -threshold 20% -format '%[fx:mean]' info:)
    warm=$(convert "$shot" -crop "$geometry" +repage -fuzz 8% -transparent black -scale 1x1! \
        -format '%[fx:u.r > u.b + 0.05 ? 1 : 0]' info:)
    echo "$name: lit fraction $lit, warm $warm"
    awk -v lit="$lit" 'BEGIN { exit !(lit > 0.01) }' || fail "$name shows no trophy"
    [ "$warm" = 1 ] || fail "$name is not the warm bone or gold of the award"
}

# Polls until every region shows the trophy, then keeps that picture.
check_screen() {
    local shot="$work/shot.png" tries
    for tries in $(seq 40); do
        import -window root "$shot" 2>/dev/null || true
        local ok=1 region
        for region in "$@"; do
            ( check_region "$shot" "$region" "$region" >/dev/null ) || ok=0
        done
        [ $ok = 1 ] && break
        sleep 0.5
    done
    for region in "$@"; do
        check_region "$shot" "$region" "monitor $region"
    done
    [ -n "${TROPHEX_SHOTS:-}" ] && cp "$shot" "$TROPHEX_SHOTS/$(basename "$0" .sh)-$#.png"
    return 0
}

# XScreenSaver's daemon with the saver as its only hack: activated, every
# monitor shows the skull, one process each; deactivated, none is left.
# Arguments: the number of monitors, then each monitor's geometry.
run_daemon() {
    cat >"$home/.xscreensaver" <<CONFIG
timeout:	0:30:00
lock:		False
fade:		False
unfade:		False
splash:		False
mode:		one
selected:	0
programs:	\\
  GL: $saver --root --award skull	\\n\\

CONFIG
    chown 65534:65534 "$home/.xscreensaver"
    as_user xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
    daemon=$!
    sleep 2
    as_user xscreensaver-command -activate >/dev/null
    wait_for_savers "$1"
    shift
    check_screen "$@"
    [ "$(saver_processes)" -eq "$(($# ))" ] || fail "$(saver_processes) saver processes for $# monitors"
    as_user xscreensaver-command -deactivate >/dev/null
    sleep 2
    wait_for_no_saver
    kill "$daemon"
    wait "$daemon" 2>/dev/null || true
    if grep -E "trophex.*(crashed|signal|exited)" "$work/xscreensaver.log"; then
        fail "XScreenSaver reported a fault of the saver"
    fi
}

