#!/usr/bin/env bash
# xsecurelock runs the installed saver as its XSECURELOCK_SAVER: the lock
# shows the trophy; ending the locker leaves no saver process.
# Usage: xsecurelock.sh <build dir>
source "$(dirname "$0")/common.sh"
install_saver

# The locker passes no options: the saver shows what its settings say.
printf '[General]\nModel=6\nFilter=0\n' >"$(dirname "$saver")/Trophex.ini"
start_server 1024
XSECURELOCK_SAVER="$saver" XSECURELOCK_NO_COMPOSITE=1 HOME="$home" xsecurelock >"$work/xsecurelock.log" 2>&1 &
locker=$!
wait_for_savers 1
check_screen 1024x600+0+0
# Unlocking needs a password typed into PAM; its signal ends it the same way.
kill -TERM "$locker"
wait "$locker" 2>/dev/null || true
sleep 2
wait_for_no_saver
echo "PASS"
