#!/usr/bin/env bash
# Builds every loader's libFuzzer program with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, writes their seeds (files the game writes or
# ships) and fuzzes each target in turn. Not part of CI.
#   bash scripts/fuzz.sh                 every target, $TOYSTORE_FUZZ_SECONDS (default 60) each
#   bash scripts/fuzz.sh shelf_file ...  only the named targets
# Findings land in build-fuzz/findings/<target>/; the grown corpus stays in build-fuzz/corpus/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# The fuzzers' own compiler and runtime, kept out of setup.sh: CI does not build them.
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get install -y -qq --no-install-recommends "$p"
  fi
done
build=$root/build-fuzz
seconds=${TOYSTORE_FUZZ_SECONDS:-60}
targets=("$@")
((${#targets[@]})) || targets=(settings shelf_file catalogue levels store_layout script notifications leaderboard memory_pressure ads_config remote_config save_journal rack_file placed_items order_file furniture checkout_customers)
# clang 14 cannot emit its function-type check into coroutine frames next to the coverage
# counters ("Cannot represent a difference across sections"); every other check is on.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
flags+=" -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOYSTORE_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel 8 --target toystore_fuzz_seeds "${targets[@]/#/fuzz_}"
"$build/toystore_fuzz_seeds" "$build/seeds"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  echo "== $t: ${seconds} s"
  (cd "$build/findings/$t" && "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 "$build/corpus/$t" "$build/seeds/$t") || status=1
done
exit $status
