#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to CMake's configure).
# Installs, and so the package, go under /usr, where the hosts look.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
cmake --build build -j"$(nproc)"
