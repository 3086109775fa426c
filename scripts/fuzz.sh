#!/usr/bin/env bash
# Builds and runs the libFuzzer targets: fuzz.sh BUILD_DIR SECONDS JOBS [TARGET...]
# Each target starts from its committed seeds (fuzz/corpus/<name>) plus what earlier runs found
# (BUILD_DIR/corpus/<name>, not committed); a crash is written to BUILD_DIR/crashes/<name>-*.
# Copy a crash into fuzz/corpus/<name>/ once it is fixed, so `make test` replays it for good.
# One line per target goes to BUILD_DIR/fuzz-<name>.summary (targets may run in parallel), with
# libFuzzer's closing "#N DONE cov: ... exec/s: ..." line.
# FUZZ_RUNS=N: stop each target after N inputs as well (SECONDS stays the cap on time).
# FUZZ_PART=K: this is part K of a target's campaign run as several processes at once (on other
# cores); its log and summary get a "-K" suffix, the parts share the corpus folder (libFuzzer
# reloads it), and the inputs of the campaign are the sum of the parts.
set -uo pipefail
build=$1 seconds=$2 jobs=$3
shift 3
cd "$(dirname "$0")/.."
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
# FUZZ_NO_BUILD=1: run what is built (several runs of this script may then share one build).
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" || exit 1
fi
mkdir -p "$build/crashes"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  part=${FUZZ_PART:+-$FUZZ_PART}
  log="$build/fuzz-$t$part.log"
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/fuzz_$t" "$build/corpus/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t-" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=$(ls "$build/crashes" | grep -c "^$t-" || true)
  done_line=$(grep -a -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
  line="$t$part: ${runs:-?} inputs (at most ${FUZZ_RUNS:-unbounded} in ${seconds} s), exit $rc, $found finding(s); ${done_line:-no DONE line}"
  echo "$line" | tee "$build/fuzz-$t$part.summary"
  [ "$rc" -ne 0 ] && status=1
done
exit $status
