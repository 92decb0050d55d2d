#!/usr/bin/env bash
# Installs what is missing, builds for /usr and makes the Debian package
# build/package/trophex_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev file
scripts/build.sh
(cd build && cpack -G DEB -B "$PWD/package")
