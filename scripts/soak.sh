#!/usr/bin/env bash
# Plays the demo for many days on fresh data folders, one per seed, with the game built under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/, as scripts/sanitize.sh builds it),
# and prints one line per seed: days played, customers served, the units and cash at the end,
# peak memory and any sanitizer report. Every day's money and goods are checked by the player
# bot as it plays. Usage: scripts/soak.sh [DAYS (default 100)] [SEEDS (default 10: seeds 1..10)]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
days=${1:-100}
seeds=${2:-10}
bash "$root/scripts/setup.sh"
command -v /usr/bin/time >/dev/null || { echo "soak: /usr/bin/time is missing (Debian package 'time')" >&2; exit 2; }
build=$root/build-asan
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target toystore >/dev/null || exit 2
work=$(mktemp -d "${TMPDIR:-/tmp}/toystore-soak.XXXXXX")
failed=0
for seed in $(seq 1 "$seeds"); do
  data=$work/seed$seed reports=$work/reports$seed
  mkdir -p "$reports"
  common="exitcode=86:log_path=$reports/report"
  ASAN_OPTIONS="detect_leaks=1:$common" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:$common" \
    /usr/bin/time -f "%M" -o "$work/mem$seed" \
    "$build/toystore" --headless --demo --days "$days" --seed "$seed" --data-dir "$data" \
    --dump-state "$work/state$seed.json" >"$work/out$seed" 2>"$work/log$seed"
  code=$?
  played=$(grep -c '^Day ' "$work/out$seed")
  summary=$(python3 - "$work/state$seed.json" <<'PY'
import json, sys
try:
    world = json.load(open(sys.argv[1]))["world"]
except Exception:
    print("no state"); sys.exit()
days = world.get("days", [])
served = sum(d.get("served", 0) for d in days)
units = days[-1]["unitsEnd"] if days else "?"
print(f"served {served}, units {units}, cash ${world.get('cash')}")
PY
)
  sanitizer=$(cat "$reports"/report.* 2>/dev/null | grep -m1 -E 'ERROR|runtime error' || true)
  [ -z "$sanitizer" ] && sanitizer="no sanitizer report"
  [ "$code" -ne 0 ] && failed=1 && why=" exit $code: $(grep -m1 '\[error\]' "$work/log$seed")" || why=""
  echo "seed $seed: $played of $days days, $summary, peak $(( $(tail -n 1 "$work/mem$seed") / 1024 )) MB, $sanitizer$why"
done
echo "logs and states: $work"
exit $failed
