#!/usr/bin/env bash
# Builds the mesh parsers' libFuzzer target with clang, address and
# undefined-behaviour sanitizers, and runs it for the given number of seconds.
# Usage: scripts/fuzz.sh [seconds] [build dir]
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build/fuzz}

"$root/scripts/install-deps.sh" clang libclang-rt-14-dev
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DTROPHEX_FUZZ=ON -DTROPHEX_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_mesh -j"$(nproc)"

corpus=$build/fuzz-corpus/mesh
mkdir -p "$corpus"
# Seeds: an empty file, a bare header, and one triangle.
if [ -z "$(ls -A "$corpus")" ]; then
    : >"$corpus/empty"
    head -c 84 /dev/zero >"$corpus/header"
    { head -c 80 /dev/zero; printf '\001\000\000\000'; head -c 50 /dev/zero; } >"$corpus/triangle"
fi

cd "$build"
"$build/tests/fuzz/fuzz_mesh" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus"
