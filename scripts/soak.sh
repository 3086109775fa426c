#!/usr/bin/env bash
# The soak: many autoplayed levels in one process under ASan and LSan, resident memory sampled.
# Usage: scripts/soak.sh [LEVELS (1000)] [SAMPLE_SECONDS (10)]
# Builds build-asan (gcc, -fsanitize=address,undefined) once, runs
#   kelvora --headless --autoplay --levels LEVELS --seed 7
# and writes build-asan/soak-rss.csv (seconds, levels ended, RSS kB) and build-asan/soak.log.
# LSan reports leaks at exit; the last line says how many levels ended and how RSS moved from
# the end of the first level to the end.
set -uo pipefail
levels=${1:-1000}
every=${2:-10}
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" >/dev/null || exit 1
cmake --build "$build" -j "${JOBS:-4}" --target kelvora >"$build/soak-build.log" 2>&1 || { echo "soak: build failed, see $build/soak-build.log"; exit 1; }
data=$(mktemp -d /tmp/kelvora-soak-XXXXXX)
csv="$build/soak-rss.csv"
echo "seconds,levels,rss_kb" >"$csv"
ASAN_OPTIONS=detect_leaks=1 "$build/app/kelvora" --headless --autoplay --levels "$levels" --seed 7 --data-dir "$data" \
  >"$build/soak-levels.jsonl" 2>"$build/soak.log" &
pid=$!
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$rss" ] && echo "$(( $(date +%s) - start )),$(wc -l <"$build/soak-levels.jsonl"),$rss" >>"$csv"
  sleep "$every"
done
wait "$pid"
rc=$?
ended=$(wc -l <"$build/soak-levels.jsonl")
first=$(awk -F, 'NR>1 && $2>=1 {print $3; exit}' "$csv")
last=$(tail -1 "$csv" | cut -d, -f3)
leaks=$(grep -c "ERROR: LeakSanitizer" "$build/soak.log" || true)
echo "soak: exit $rc, $ended levels ended, RSS after the first level ${first:-?} kB, last sample ${last:-?} kB, $leaks leak report(s)"
