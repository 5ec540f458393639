#!/usr/bin/env bash
# Builds the game's libraries and tests with AddressSanitizer (leak checks included),
# UndefinedBehaviorSanitizer (any report stops the run; GCC leaves its float-to-integer check
# out of "undefined", so it is asked for by name) and libstdc++'s bounds checks into
# build-asan/, and runs the whole test suite. The window tests run without the leak checker:
# the GL driver keeps allocations of its own until exit, which it would report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=$root/build-asan
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel 8 --target platform_tests window_tests toystore
# Tests start the game executable and expect exit codes 1 and 2 with its log thrown away; a
# report there would hide behind the expected code. So a report exits with a code no test
# expects, and every report, the game's included, is also written to a file checked below.
reports=$build/sanitizer-reports
rm -rf "$reports" && mkdir -p "$reports"
common="exitcode=86:log_path=$reports/report"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:$common"
status=0
ASAN_OPTIONS="detect_leaks=1:$common" "$build/platform_tests" || status=1
ASAN_OPTIONS="detect_leaks=0:$common" "$build/window_tests" || status=1
if compgen -G "$reports/report.*" >/dev/null; then
  cat "$reports"/report.*
  echo "Sanitizer reports: $reports" >&2
  status=1
fi
exit $status
