#!/usr/bin/env bash
# The run command's machine has only the packages the program needs: without GoogleTest and
# Google Benchmark the project still configures, with the program and the sample tool to build
# and install, and leaves the tests and the benchmarks out.
source "$(dirname "${BASH_SOURCE[0]}")/installation.sh"
trap 'rm -rf "$installation_work"' EXIT
source_folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
run_build="$installation_work/build"

cmake -S "$source_folder" -B "$run_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$installation_work/configure-output.txt" 2>&1 ||
  fail "the project does not configure without the test packages: $(cat "$installation_work/configure-output.txt")"
targets="$(cmake --build "$run_build" --target help)"
for target in orders make-sample-database install; do
  grep -q "^$target:" <<<"$targets" || fail "no target $target without the test packages"
done
for target in db_tests orders-bench; do
  ! grep -q "^$target:" <<<"$targets" || fail "target $target is there without the test packages"
done
(cd "$run_build" && ctest -N) | grep -qx "Total Tests: 0" || fail "tests are registered without GoogleTest"
echo "passed"
