#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; without a display
# the tests run under Xvfb with Mesa's software OpenGL. Then the same suite
# runs again built with clang's sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh lintian dpkg-dev file
scripts/build.sh -DTROPHEX_TESTS=ON -DTROPHEX_WERROR=ON -DTROPHEX_PACKAGE_TEST=ON
scripts/with-display.sh ctest --test-dir build --output-on-failure -j2

scripts/sanitize.sh
