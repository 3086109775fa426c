#!/usr/bin/env bash
# The headless game as whole processes: how much faster than real time three autoplayed levels
# run, the peak memory of that run, and the time from exec to the first frame. Figures only;
# docs/performance.md says what they should be.
#   bash scripts/bench-headless.sh BUILD_DIR      (RUNS=15 by default; pin it with taskset)
set -euo pipefail
build=${1:-build}
runs=${RUNS:-15}
bin="$build/app/kelvora"
[ -x "$bin" ] || { echo "bench-headless: $bin is not built" >&2; exit 1; }
command -v hyperfine >/dev/null && [ -x /usr/bin/time ] ||
	{ echo "bench-headless: needs hyperfine and /usr/bin/time (bash scripts/install-deps.sh --bench)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
game=("$bin" --headless --autoplay --levels 3 --seed 7)
fresh="rm -rf $data"  # the game makes its data folder when it is missing

# Simulated time of the run: every frame is 1/60 s; the trace's last record names the last frame.
$fresh
"${game[@]}" --data-dir "$data" --trace "$work/trace.jsonl" >/dev/null
frames=$(tail -1 "$work/trace.jsonl" | sed -n 's/.*"f":\([0-9]*\).*/\1/p')
seconds=$(awk -v f="$frames" 'BEGIN { printf "%.1f", f / 60 }')

median() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f %.1f %.1f %.1f %.1f" % (r["median"]*1e3, r["min"]*1e3, r["max"]*1e3, r["user"]*1e3, r["system"]*1e3))' "$1"; }

hyperfine -N --style none --warmup 2 --runs "$runs" --prepare "$fresh" --export-json "$work/game.json" \
	"${game[*]} --data-dir $data" >/dev/null
read -r gm gmin gmax guser gsys < <(median "$work/game.json")

# Peak memory: the largest resident set of a whole run, over a few runs.
peak=0
for _ in 1 2 3 4 5; do
	$fresh
	kb=$(/usr/bin/time -f '%M' "${game[@]}" --data-dir "$data" 2>&1 >/dev/null | tail -1)
	[ "$kb" -gt "$peak" ] && peak=$kb
done

# Exec to the first frame: a process that runs one frame (1/60 s of simulated time) and quits,
# so the figure holds the exit as well; first with a new data folder, then with the one it left.
one=("$bin" --headless --seconds 0.0166 --data-dir "$data")
hyperfine -N --style none --warmup 3 --runs $((runs * 2)) --prepare "$fresh" --export-json "$work/first.json" \
	"${one[*]}" >/dev/null
read -r fm fmin fmax _ _ < <(median "$work/first.json")
$fresh
"${one[@]}" >/dev/null
hyperfine -N --style none --warmup 3 --runs $((runs * 2)) --export-json "$work/again.json" "${one[*]}" >/dev/null
read -r am amin amax _ _ < <(median "$work/again.json")

echo "| measure ($runs runs; load average $(cut -d' ' -f1-3 /proc/loadavg)) | median | min | max |"
echo "|---|---|---|---|"
echo "| three levels, seed 7 ($frames frames, $seconds s of game) | $gm ms ($(awk -v s="$seconds" -v m="$gm" 'BEGIN { printf "%.0f", s * 1000 / m }') x real time; user $guser ms, system $gsys ms) | $gmin ms | $gmax ms |"
echo "| peak resident memory of those three levels (5 runs, largest) | $((peak / 1024)).$(( (peak % 1024) * 10 / 1024 )) MiB | | |"
echo "| exec to the first frame and exit, new data folder | $fm ms | $fmin ms | $fmax ms |"
echo "| exec to the first frame and exit, data folder kept | $am ms | $amin ms | $amax ms |"
