#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; without a display
# the tests run under Xvfb with Mesa's software OpenGL. Then the same suite
# runs again built with clang's sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh lintian dpkg-dev file
scripts/build.sh -DTROPHEX_TESTS=ON -DTROPHEX_PACKAGE_TEST=ON

export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
run_tests=(ctest --test-dir build --output-on-failure -j2)
if [ -n "${DISPLAY:-}" ]; then
    "${run_tests[@]}"
else
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run_tests[@]}"
fi

scripts/sanitize.sh
