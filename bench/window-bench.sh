#!/usr/bin/env bash
# The game in a window, measured as a player meets it: one level recorded headless by the pilot
# (seed 7), then replayed RUNS times in a window under Xvfb on Mesa's software rasterizer, each
# run writing its frame log (--frame-log) and trace. Per run it prints the race frames' median,
# 99th percentile and worst (race start to the decision), the worst frame from the level's scene
# load to a second into the race, the time from exec to the first frame shown (the first swap's
# return in the frame log against the clock read just before exec), and the peak resident memory
# (/usr/bin/time -v) with the game's own part of it (resident memory less the GL driver's mappings,
# sampled from /proc/PID/smaps), and the CPU time of the whole run per frame shown (all threads: the
# rasterizer's too; it depends far less on the machine's load than the frame times do); then
# the median of each over the runs, and the load average.
# Usage: bench/window-bench.sh [more options of kelvora, e.g. --render-scale 1]
# Environment: BUILD (default build), RUNS (default 5), CPUS (taskset list, default 0-3),
#              LP_NUM_THREADS (default 2), WIDTH x HEIGHT (default 540 x 960), KEEP (a folder
#              to keep the logs in).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${BUILD:-build}"
RUNS="${RUNS:-5}"
CPUS="${CPUS:-0-3}"
WIDTH="${WIDTH:-540}"
HEIGHT="${HEIGHT:-960}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export SDL_AUDIODRIVER=dummy
GAME="$BUILD/app/kelvora"
[[ -x "$GAME" ]] || { echo "window-bench: $GAME not found; build first (make build)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="${KEEP:-$work}"
mkdir -p "$out"

mkdir -p "$work/record"
"$GAME" --headless --autoplay --levels 1 --seed 7 --width "$WIDTH" --height "$HEIGHT" --data-dir "$work/record" \
  --record "$work/race.jsonl" >/dev/null 2>&1 || { echo "window-bench: recording the race failed" >&2; exit 1; }

# Samples the game's resident memory every 0.2 s from /proc/PID/smaps: the whole, and the part
# in mappings of the GL driver (Mesa's libraries and LLVM, which its software rasterizer
# compiles shaders with, and the anonymous executable pages its compiled shaders live in); each
# line is "whole_kib driver_kib". The driver's heap allocations (texture and buffer storage)
# share the heap with the game's and are counted as the game's.
cat >"$work/sample-memory" <<'SAMPLER'
#!/usr/bin/env bash
timer=$1 log=$2
: >"$log"
while kill -0 "$timer" 2>/dev/null; do
  game=$(pgrep -P "$timer" | head -1)
  if [[ -n "$game" && -r /proc/$game/smaps ]]; then
    awk '/^[0-9a-f]+-[0-9a-f]+ / { path = $6; jit = (path == "" && $2 ~ /x/) }
         /^Rss:/ { whole += $2; if (jit || path ~ /(libLLVM|libgallium|_dri\.so|libGLX_mesa|libglapi|libEGL_mesa|libgbm|libdrm|libvulkan|libxshmfence|libsensors|libelf|libedit|libz3)/) driver += $2 }
         END { if (whole) print whole, driver + 0 }' "/proc/$game/smaps" >>"$log" 2>/dev/null
  fi
  sleep 0.2
done
SAMPLER
chmod +x "$work/sample-memory"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 1; i <= RUNS; ++i)); do
  rm -rf "$work/run" && mkdir -p "$work/run"
  # shellcheck disable=SC2016  # expanded by the inner shell, inside the virtual display
  xvfb-run -a -s "-screen 0 ${WIDTH}x${HEIGHT}x24" bash -c '
    date +%s%N >"$1/launch.$2"
    taskset -c "$3" /usr/bin/time -v -o "$1/time.$2" "${@:5}" &
    timer=$!
    # The game is the timer'"'"'s child; its resident memory is read from smaps while it runs.
    "$4" "$timer" "$1/memory.$2" &
    wait "$timer"' _ "$out" "$i" "$CPUS" "$work/sample-memory" \
    "$GAME" --replay "$work/race.jsonl" --data-dir "$work/run" --trace "$out/trace.$i" \
    --frame-log "$out/frames.$i" "$@" >/dev/null 2>"$out/stderr.$i" ||
    { echo "window-bench: run $i failed (see $out/stderr.$i)" >&2; exit 1; }
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$out" "$RUNS" <<'PY'
import json, re, statistics, sys
out, runs = sys.argv[1], int(sys.argv[2])
def pct(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))]
rows = []
for i in range(1, runs + 1):
    frames = [json.loads(l) for l in open(f"{out}/frames.{i}")]
    trace = [json.loads(l) for l in open(f"{out}/trace.{i}")]
    main = next(r["f"] for r in trace if r["ev"] == "scene" and r["name"] == "Main")
    start = next(r["f"] for r in trace if r["ev"] == "race_start")
    end = next(r["f"] for r in trace if r["ev"] == "end")
    ms = {r["f"]: r["frame_ms"] for r in frames}
    race = [ms[f] for f in range(start + 1, end + 1) if f in ms]
    level = [ms[f] for f in range(main, start + 61) if f in ms]
    scales = [r["scale"] for r in frames if start < r["f"] <= end]
    launch_ms = int(open(f"{out}/launch.{i}").read()) / 1e6
    first = frames[0]["wall_ms"] - launch_ms
    timing = open(f"{out}/time.{i}").read()
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", timing).group(1))
    cpu = sum(float(re.search(rf"{k} time \(seconds\): ([\d.]+)", timing).group(1)) for k in ("User", "System"))
    # The game's own memory: resident memory less the GL driver's mappings, at the sample where
    # it was highest, beside the whole resident memory of that sample.
    samples = [tuple(int(x) for x in l.split()) for l in open(f"{out}/memory.{i}") if l.strip()]
    own_kib, whole_kib = max(((w - d, w) for w, d in samples), default=(0, 0))
    row = dict(p50=pct(race, 50), p99=pct(race, 99), worst=max(race), over=sum(v > 1000 / 60 for v in race),
               level=max(level), level_over33=sum(v > 33 for v in level), first=first, rss=rss / 1024,
               scale=statistics.median(scales), scale_min=min(scales), frames=len(race),
               cpu=cpu * 1000 / len(frames), own=own_kib / 1024, whole=whole_kib / 1024)
    rows.append(row)
    print(f"run {i}: race frames {row['frames']}: median {row['p50']:.1f} ms, p99 {row['p99']:.1f} ms, "
          f"worst {row['worst']:.1f} ms, over 16.7 ms {row['over']}; level start worst {row['level']:.1f} ms "
          f"({row['level_over33']} over 33 ms); first frame {row['first']:.0f} ms; peak RSS {row['rss']:.1f} MiB; "
          f"race scale median {row['scale']:g} (least {row['scale_min']:g}); CPU {row['cpu']:.1f} ms a frame, all threads; "
          f"own memory {row['own']:.1f} MiB of {row['whole']:.1f} MiB resident (smaps, less the GL driver)")
med = lambda k: statistics.median(r[k] for r in rows)
rng = lambda k: f"{min(r[k] for r in rows):.1f} to {max(r[k] for r in rows):.1f}"
print(f"median of {runs}: race p50 {med('p50'):.1f} ms, p99 {med('p99'):.1f} ms ({rng('p99')}), "
      f"level start worst {med('level'):.1f} ms ({rng('level')}), first frame {med('first'):.0f} ms ({rng('first')}), "
      f"peak RSS {med('rss'):.1f} MiB ({rng('rss')}), own memory {med('own'):.1f} MiB ({rng('own')}) of "
      f"{med('whole'):.1f} MiB resident, CPU a frame {med('cpu'):.1f} ms ({rng('cpu')})")
PY
