"""One race of the real game: its own data folder with the level stored, a `kelvora` process with a
time limit, and what its result line and trace say. Nothing here reads the game's internals."""
import json
import os
import shlex
import shutil
import signal
import sqlite3
import subprocess
import time

PLAYER = 0          # lane id of the person's racer; the bots take the other lanes
STUCK_SECONDS = 15.0  # game time without a stage change that counts as stuck

FIELDS = ["level", "seed", "status", "result", "winner", "score", "coins", "game_seconds", "frames",
          "hits_player", "hits_all", "breaks_player", "breaks_all", "stuck", "stuck_where",
          "hand_built", "map", "wall_seconds", "reason", "command"]


def store_level(data_dir, level):
    """Writes the level to play into the store the way the game writes it (same table, same kind
    name), so the game starts on that level as if the person had reached it."""
    os.makedirs(data_dir, exist_ok=True)
    db = sqlite3.connect(os.path.join(data_dir, "settings.db"))
    try:
        db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)")
        db.execute("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('Level', 'int', ?)", (int(level),))
        db.commit()
    finally:
        db.close()


def command(binary, level_seed, data_dir, trace, game_seconds, trace_every):
    _, seed = level_seed
    return [binary, "--headless", "--autoplay", "--levels", "1", "--seed", str(seed),
            "--seconds", str(game_seconds), "--data-dir", data_dir, "--trace", trace,
            "--trace-every", str(trace_every)]


def repro(cmd, level):
    """A shell line that plays the race again by hand: store the level, then the same command."""
    data_dir = cmd[cmd.index("--data-dir") + 1]
    store = ("python3 -c \"import sqlite3;d=sqlite3.connect('%s/settings.db');"
             "d.execute('CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)');"
             "d.execute('INSERT OR REPLACE INTO prefs VALUES(\\'Level\\',\\'int\\',%d)');d.commit()\"") % (data_dir, level)
    return "mkdir -p %s && %s && %s" % (shlex.quote(data_dir), store, " ".join(shlex.quote(c) for c in cmd))


def read_trace(path):
    records = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line:
                    continue
                try:
                    records.append(json.loads(line))
                except ValueError:
                    pass  # a cut-off last line of a killed run
    except OSError:
        pass
    return records


def crossing_kinds(records):
    """{(lane, stage): crossing} from the map record: what a racer on `stage` must take to reach the
    next island; a plan may chain two (an ice slide into an elevator), named "Ice+Elevator"."""
    kinds = {}
    for rec in records:
        if rec.get("ev") == "map":
            for b in rec.get("bridges", []):
                key = (b.get("lane"), b.get("stepNext", 0) - 1)
                kinds[key] = kinds[key] + "+" + b.get("type") if key in kinds else b.get("type")
    return kinds


def stuck_episodes(records):
    """Spans of at least STUCK_SECONDS of game time between race start and decision in which a
    racer's stage did not change, with where it was: lane, stage, the crossing out of that stage,
    and the racer state the snapshots saw most in the span."""
    start = next((r["gt"] for r in records if r.get("ev") == "race_start"), None)
    if start is None:
        return []
    end = next((r["gt"] for r in records if r.get("ev") == "end" and r["gt"] >= start), None)
    if end is None:
        end = max((r["gt"] for r in records), default=start)
    kinds = crossing_kinds(records)
    marks = {}  # lane -> [(gt, stage)], opened at race start with the stage the racer had then
    snaps = []
    for r in records:
        ev = r.get("ev")
        if ev == "stage":
            seq = marks.setdefault(r["racer"], [])
            if r["gt"] <= start:
                seq[:] = [(start, r["stage"])]
            elif r["gt"] <= end and (not seq or seq[-1][1] != r["stage"]):
                seq.append((r["gt"], r["stage"]))  # a repeated stage is no change
        elif ev == "snapshot" and start <= r["gt"] <= end:
            snaps.append(r)
            for s in r.get("racers", []):
                marks.setdefault(s.get("id"), [(start, s.get("curStage"))])
    episodes = []
    for lane in sorted(marks):
        seq = marks[lane] + [(end, None)]
        for (t0, stage), (t1, _) in zip(seq, seq[1:]):
            if t1 - t0 < STUCK_SECONDS:
                continue
            states = {}
            in_bridge = 0
            for sn in snaps:
                if t0 <= sn["gt"] <= t1:
                    for s in sn["racers"]:
                        if s.get("id") == lane:
                            states[s.get("state")] = states.get(s.get("state"), 0) + 1
                            in_bridge += 1 if s.get("inBridge") else 0
            state = max(states, key=states.get) if states else None
            episodes.append({"lane": lane, "stage": stage, "from": round(t0 - start, 2),
                             "seconds": round(t1 - t0, 2), "crossing": kinds.get((lane, stage)),
                             "state": state, "in_bridge": in_bridge > sum(states.values()) / 2})
    return episodes


def where(episode):
    """lane/stage/crossing/state[/on-bridge]:seconds, one word for the CSV."""
    return "lane%s/stage%s/%s/%s%s:%g" % (episode["lane"], episode["stage"], episode["crossing"], episode["state"],
                                           "/on-bridge" if episode["in_bridge"] else "", episode["seconds"])


def map_of(records):
    """(hand built, the crossings of the player's lane in order, chained ones joined by '+')."""
    for rec in records:
        if rec.get("ev") == "map":
            kinds = crossing_kinds([rec])
            lane = sorted((stage, kind) for (l, stage), kind in kinds.items() if l == PLAYER)
            return rec.get("hand_built"), ">".join(kind for _, kind in lane)
    return None, ""


def run(binary, level, seed, work_dir, time_limit, game_seconds=900, trace_every=30, keep=False):
    """Plays one race and returns its CSV row. A race that is killed at the time limit, exits
    non-zero or prints no result line is a failure with the shell line that reproduces it; its data
    folder and trace are kept for the post-mortem."""
    data_dir = os.path.abspath(os.path.join(work_dir, "L%02d_s%d" % (level, seed)))
    shutil.rmtree(data_dir, ignore_errors=True)
    store_level(data_dir, level)
    # The game refuses a trace inside its data folder (the trace could overwrite the store).
    trace = data_dir + ".trace.jsonl"
    cmd = command(binary, (level, seed), data_dir, trace, game_seconds, trace_every)
    row = dict.fromkeys(FIELDS, "")
    row.update(level=level, seed=seed, command=repro(cmd, level))
    began = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            start_new_session=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    try:
        out, err = proc.communicate(timeout=time_limit)
        status = "ok" if proc.returncode == 0 else "crash"
        reason = "" if status == "ok" else "exit %d: %s" % (proc.returncode, (err.strip().splitlines() or [""])[-1])
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)  # the race's own process group, nothing else
        out, err = proc.communicate()
        status, reason = "timeout", "no decision after %.3g s of real time" % time_limit
    row["wall_seconds"] = round(time.monotonic() - began, 3)

    result = None
    for line in (out or "").splitlines():
        try:
            rec = json.loads(line)
        except ValueError:
            continue
        if isinstance(rec, dict) and "result" in rec:
            result = rec
    if status == "ok" and result is None:
        status, reason = "no_result", "ran to --seconds %s without a decision" % game_seconds
    if result is not None and status == "ok":
        row.update(result=result["result"], winner=result["winner"], score=result["score"],
                   coins=result["coins"], game_seconds=result["game_seconds"], frames=result["frames"])
        if result.get("level") != level:
            status, reason = "wrong_level", "played level %s" % result.get("level")

    records = read_trace(trace)
    hits = [r.get("racer") for r in records if r.get("ev") == "hit"]
    breaks = [r.get("racer") for r in records if r.get("ev") == "ball_break"]
    episodes = stuck_episodes(records) if status == "ok" else []
    hand_built, plan = map_of(records)
    row.update(hand_built="" if hand_built is None else int(hand_built), map=plan)
    row.update(status=status, reason=reason, hits_player=hits.count(PLAYER), hits_all=len(hits),
               breaks_player=breaks.count(PLAYER), breaks_all=len(breaks), stuck=len(episodes),
               stuck_where=" ".join(where(e) for e in episodes))
    if status == "ok" and not keep:
        shutil.rmtree(data_dir, ignore_errors=True)
        if os.path.exists(trace):
            os.remove(trace)
    return row
