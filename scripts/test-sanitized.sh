#!/usr/bin/env bash
# The whole suite in the sanitizer build (scripts/build-sanitized.sh, built here if need be). The
# first report halts the program that made it, which fails its test and so the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build-sanitized.sh" >/dev/null
source "$root/scripts/sanitizer-options.sh"
echo "== the whole suite under the sanitizers"
cd "$root/build-sanitize"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ctest --output-on-failure -j "$(nproc)" -LE stress
