#!/usr/bin/env bash
# The real XScreenSaver daemon runs the installed saver: activated, the
# screen shows the skull on every monitor, one process each; deactivated,
# no saver process is left 2 s later. Usage: xscreensaver.sh <build dir>
source "$(dirname "$0")/common.sh"
install_saver

echo "One monitor"
start_server 1024
run_daemon 1 1024x600+0+0
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true

echo "Two Xinerama monitors"
start_server 800 640
run_daemon 2 800x600+0+0 640x600+800+0
echo "PASS"
