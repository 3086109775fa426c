"""The balance lab: plays many autoplayed races of the real game, one `kelvora` process per race
fanned out over the cores, and reports per level how it plays.

    python3 tools/balance --levels 0-12 --seeds 50 [--jobs N] [--out DIR] [--baseline DIR]
"""
import argparse
import concurrent.futures
import csv
import json
import os
import shlex
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plots  # noqa: E402
import race  # noqa: E402
import report  # noqa: E402
import summary  # noqa: E402


def parse_list(text, what):
    """'0-12', '3,5,9', '2-4,8' -> sorted unique ints."""
    out = set()
    try:
        for part in text.split(","):
            part = part.strip()
            if not part:
                continue
            if "-" in part[1:]:
                a, b = part.split("-", 1)
                a, b = int(a), int(b)
                if b < a:
                    raise ValueError
                out.update(range(a, b + 1))
            else:
                out.add(int(part))
    except ValueError:
        raise argparse.ArgumentTypeError("%s: '%s' is not a list like 0-12 or 3,5,9" % (what, text))
    if not out or min(out) < 0:
        raise argparse.ArgumentTypeError("%s: '%s' names no index >= 0" % (what, text))
    return sorted(out)


def parse_seeds(text):
    """A plain number is a count (seeds 1..N); a list or a range names the seeds."""
    if text.strip().isdigit():
        n = int(text)
        if n < 1:
            raise argparse.ArgumentTypeError("--seeds: a count must be at least 1")
        return list(range(1, n + 1))
    return parse_list(text, "--seeds")


def arguments(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    p = argparse.ArgumentParser(prog="tools/balance", description=__doc__.split("\n\n")[0])
    p.add_argument("--levels", type=lambda t: parse_list(t, "--levels"), default=[0],
                   help="level indices, e.g. 0-12 or 0,4,7 (default 0)")
    p.add_argument("--seeds", type=parse_seeds, default=list(range(1, 11)),
                   help="a count N (seeds 1..N) or a list/range such as 7,9 or 100-149 (default 10)")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="races at once (default: the cores)")
    p.add_argument("--out", default=os.path.join(root, "build", "balance"), help="output folder")
    p.add_argument("--baseline", help="output folder of an earlier run to compare against")
    p.add_argument("--binary", default=os.path.join(root, "build", "app", "kelvora"), help="the game")
    p.add_argument("--time-limit", type=float, default=60.0,
                   help="real seconds a race may take before it is killed and counted a failure")
    p.add_argument("--game-seconds", type=float, default=900,
                   help="the game's own --seconds: a race undecided by then is a failure")
    p.add_argument("--trace-every", type=int, default=30, help="snapshot every N frames (for stuck racers)")
    p.add_argument("--keep", action="store_true", help="keep every race's data folder and trace")
    args = p.parse_args(argv)
    if args.jobs < 1:
        p.error("--jobs must be at least 1")
    if args.baseline and not os.path.isfile(os.path.join(args.baseline, "races.csv")):
        p.error("--baseline %s holds no races.csv of an earlier run" % args.baseline)
    if not os.access(args.binary, os.X_OK):
        p.error("no game at %s (run make build, or pass --binary)" % args.binary)
    return args


_shown = [0.0]


def progress(done, total, failures, began, last=False):
    """One line, rewritten in place; at most twice a second so a log file stays short."""
    now = time.monotonic()
    if not last and (now - _shown[0] < 0.5 or done == total):
        return
    _shown[0] = now
    elapsed = time.monotonic() - began
    left = elapsed / done * (total - done) if done else 0
    line = "\rraces %d/%d  failures %d  elapsed %ds  left ~%ds " % (done, total, failures, elapsed, left)
    sys.stderr.write(line + ("\n" if last else ""))
    sys.stderr.flush()


def fan_out(binary, races, work, parallel, game_seconds=900, trace_every=30, keep=False):
    """Plays races [(level, seed, time limit)] with up to `parallel` game processes at once; a
    failed race is named on the spot with its command and the others go on."""
    os.makedirs(work, exist_ok=True)
    rows = []
    failures = 0
    began = time.monotonic()
    progress(0, len(races), 0, began)
    # Threads only wait on the game processes; each race is its own process, so the cores fill.
    with concurrent.futures.ThreadPoolExecutor(max_workers=parallel) as pool:
        futures = [pool.submit(race.run, binary, level, seed, work, limit, game_seconds, trace_every, keep)
                   for level, seed, limit in races]
        for fut in concurrent.futures.as_completed(futures):
            row = fut.result()
            rows.append(row)
            if row["status"] != "ok":
                failures += 1
                sys.stderr.write("\rFAILED level %s seed %s: %s\n  %s\n" % (row["level"], row["seed"],
                                                                          row["reason"], row["command"]))
            progress(len(rows), len(races), failures, began)
    progress(len(rows), len(races), failures, began, last=True)
    rows.sort(key=lambda r: (int(r["level"]), int(r["seed"])))
    try:
        os.rmdir(work)  # empty when every race went well and nothing was kept
    except OSError:
        pass
    return rows, time.monotonic() - began


def write_csv(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=race.FIELDS)
        w.writeheader()
        for r in rows:
            w.writerow(r)


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def scores_of(rows):
    return [int(r["score"]) for r in rows if r["status"] == "ok" and r["result"] == "win"]


def main(argv=None):
    args = arguments(sys.argv[1:] if argv is None else argv)
    os.makedirs(args.out, exist_ok=True)
    races = [(level, seed, args.time_limit) for level in args.levels for seed in args.seeds]
    rows, wall = fan_out(args.binary, races, os.path.join(args.out, "races"), args.jobs, args.game_seconds,
                         args.trace_every, args.keep)
    write_csv(os.path.join(args.out, "races.csv"), rows)
    rows = read_csv(os.path.join(args.out, "races.csv"))  # one path for this run and a base line
    levels = summary.summarize(rows)
    with open(os.path.join(args.out, "summary.json"), "w", encoding="utf-8") as f:
        json.dump({str(k): v for k, v in levels.items()}, f, indent=2)

    base_levels = base_rows = None
    if args.baseline:
        base_rows = read_csv(os.path.join(args.baseline, "races.csv"))
        base_levels = summary.summarize(base_rows)
    plots.win_rate(args.out, levels, base_levels)
    plots.race_length(args.out, levels, base_levels)
    plots.score_histogram(args.out, scores_of(rows), scores_of(base_rows) if base_rows else None)
    argv = sys.argv[1:] if argv is None else argv
    command = 'make balance ARGS="%s"' % " ".join(shlex.quote(a) for a in argv)
    text = report.markdown(levels, rows, base_levels, command, args.jobs, wall)
    with open(os.path.join(args.out, "report.md"), "w", encoding="utf-8") as f:
        f.write(text)
    failed = sum(1 for r in rows if r["status"] != "ok")
    print("%d races, %d failed; report in %s" % (len(rows), failed, os.path.join(args.out, "report.md")))
    return 0


