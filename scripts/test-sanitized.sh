#!/usr/bin/env bash
# The second build: clang with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/,
# running the whole suite there. The first report halts the program that made it, which fails its
# test and so the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
echo "== clang build with AddressSanitizer and UndefinedBehaviorSanitizer ($build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORDERS_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$root/scripts/leak-suppressions.txt"

echo "== the whole suite under the sanitizers"
cd "$build"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ctest --output-on-failure -j "$(nproc)" -LE stress
