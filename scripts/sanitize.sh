#!/usr/bin/env bash
# Builds the game's libraries and tests with AddressSanitizer (leak checks included) and
# UndefinedBehaviorSanitizer (any report stops the run) into build-asan/ and runs the test
# suite. The window tests are left out: the GL driver keeps allocations of its own until exit,
# which the leak checker would report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=$root/build-asan
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel 8 --target platform_tests toystore
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$build/platform_tests"
