#!/usr/bin/env bash
# Builds the whole test suite with clang's address, undefined-behaviour and
# leak sanitizers and runs it; library noise is suppressed by the files in
# tests/sanitizers/. The robustness soak runs its full length here.
# Usage: scripts/sanitize.sh [build dir]   (default build/asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/asan}
supp=$root/tests/sanitizers
# Undefined behaviour halts through UBSAN_OPTIONS rather than at compile
# time, so that the suppressions apply.
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="suppressions=$supp/ubsan.supp:print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

# clang's sanitizer runtimes live in their own package on Debian 12.
"$root/scripts/install-deps.sh" clang libclang-rt-14-dev
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTROPHEX_TESTS=ON -DTROPHEX_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# libglvnd unloads Mesa's GLX vendor library and driver at exit, before the
# leak check: their still-referenced globals then show as leaks from an
# unknown module. Preloading keeps both mapped, so no suppression is needed.
preload=${LD_PRELOAD:-}
glx=$(ldconfig -p | awk '/libGLX_mesa\.so\.0 \(libc6,x86-64\)/ {print $NF; exit}')
for lib in "$glx" "$(dirname "${glx:-/}")/dri/swrast_dri.so"; do
    if [ -f "$lib" ]; then preload="${preload:+$preload:}$lib"; fi
done
# The instrumented program answers more slowly; the black-box tests' bounds
# on its answers (to a host's resize or end) stretch by this factor.
export TROPHEX_TIME_SCALE=${TROPHEX_TIME_SCALE:-3}
export TROPHEX_SOAK_CHANGES=${TROPHEX_SOAK_CHANGES:-500}
export TROPHEX_PREVIEW_ROUNDS=${TROPHEX_PREVIEW_ROUNDS:-12}
# QtTest ends a test function after five minutes by default.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-1500000}
# tst_perframe counts allocations with its own malloc, which cannot sit
# beside the address sanitizer's.
"$root/scripts/with-display.sh" env LD_PRELOAD="$preload" \
    ctest --test-dir "$build" --output-on-failure -j2 --timeout 1800 -E '^tst_perframe$'
