# Sourced by the scripts that run the sanitizer build: the first report halts the program that
# made it; reports from inside the system libraries listed in asan-suppressions.txt and
# leak-suppressions.txt are not made.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:suppressions=$here/asan-suppressions.txt"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$here/leak-suppressions.txt"
