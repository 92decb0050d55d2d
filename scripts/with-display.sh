#!/usr/bin/env bash
# Runs a command where the GL tests can draw: on the current X display, or,
# when there is none, under a fresh Xvfb; either way with Mesa's software
# OpenGL, so that every machine renders the same.
# Usage: scripts/with-display.sh <command> [arguments...]
set -euo pipefail

export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
