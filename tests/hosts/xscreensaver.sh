#!/usr/bin/env bash
# The real XScreenSaver daemon runs the installed saver: activated, the
# screen shows the skull on every monitor, one process each; deactivated,
# no saver process is left 2 s later. Usage: xscreensaver.sh <build dir>
source "$(dirname "$0")/common.sh"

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
    local daemon=$!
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

echo "One monitor"
start_server 1024
run_daemon 1 1024x600+0+0
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true

echo "Two Xinerama monitors"
start_server 800 640
run_daemon 2 800x600+0+0 640x600+800+0
echo "PASS"
