#!/usr/bin/env bash
# Installs what is missing, builds, and starts Trophex with the given
# arguments: none for the settings dialog, /s for the saver, /p <id> for a
# preview. Without a display it runs the saver under Xvfb for a few seconds
# and saves a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

if [ -n "${DISPLAY:-}" ]; then
    exec build/app/Trophex "$@"
fi

shot="$PWD/build/trophex-screenshot.png"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    build/app/Trophex /s &
    saver=$!
    sleep 6
    import -window root "$1"
    kill "$saver"
    wait "$saver" 2>/dev/null || true
' _ "$shot"
echo "No display here: ran the saver under Xvfb; screenshot saved to $shot"
