# Sourced by the scripts that run the sanitizer build: the first report halts the program that
# made it; leaks inside system libraries listed in leak-suppressions.txt are not reported.
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/leak-suppressions.txt"
