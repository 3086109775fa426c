#!/usr/bin/env bash
# The kill -9 campaign: autoplayed levels on one data folder, killed at random moments, with
# the stored state checked after every kill. Usage:
#   scripts/kill-campaign.sh [KILLS (1000)] [DATA_DIR (a fresh temporary folder)]
# After each kill: settings.db passes PRAGMA integrity_check, the stored Level and coin balance
# never go back, and every line of analytics.jsonl and attribution.jsonl is JSON. Each run is
# killed after a random 0.2-4 s (0.05-0.4 s every fifth run, which lands in the write bursts at
# the start and the end of a level). Prints one summary line; non-zero on any loss.
set -uo pipefail
kills=${1:-1000}
data=${2:-$(mktemp -d /tmp/kelvora-kills-XXXXXX)}
bin="$(cd "$(dirname "$0")/.." && pwd)/build/app/kelvora"
[ -x "$bin" ] || { echo "kill-campaign: build first (make build)"; exit 1; }
mkdir -p "$data"
# A copy of the executable, so a rebuild during a long campaign does not pull it away.
copy=$(mktemp -d /tmp/kelvora-kills-bin-XXXXXX)
cp "$bin" "$copy/kelvora"
bin="$copy/kelvora"

python3 - "$bin" "$data" "$kills" <<'PY'
import json, os, random, shutil, signal, sqlite3, subprocess, sys, tempfile, time

binary, data, kills = sys.argv[1], sys.argv[2], int(sys.argv[3])
pairs = int(os.environ.get("PAIRS", "20"))
full_disk_runs = int(os.environ.get("FULL_DISK_RUNS", "20"))
rng = random.Random(int(os.environ.get("KILL_SEED", "1")))

def stored(folder=data):
    """(Level, coins) as the game stored them, or a complaint."""
    db_path = os.path.join(folder, "settings.db")
    if not os.path.exists(db_path):
        return (0, 0), None
    # A kill can leave a hot journal; opening rolls it back, as the next start of the game would.
    # Check a copy, so the campaign folder is left exactly as the kill left it.
    check_dir = tempfile.mkdtemp()
    for suffix in ("", "-journal"):
        if os.path.exists(db_path + suffix):
            shutil.copyfile(db_path + suffix, os.path.join(check_dir, "settings.db" + suffix))
    db = sqlite3.connect(os.path.join(check_dir, "settings.db"))
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            return None, "integrity_check: " + check
        rows = dict((k, v) for k, v in db.execute("SELECT key, value FROM prefs WHERE key IN ('Level','PlayerData')"))
    finally:
        db.close()
        shutil.rmtree(check_dir, ignore_errors=True)
    level = int(rows.get("Level", 0) or 0)
    coins = json.loads(rows["PlayerData"])["coinCollected"] if "PlayerData" in rows else 0
    return (level, coins), None

def lines_parse():
    for name in ("analytics.jsonl", "attribution.jsonl"):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            for n, line in enumerate(f, 1):
                try:
                    json.loads(line)
                except ValueError:
                    return "%s line %d does not parse: %r" % (name, n, line[:80])
    return None

best = (0, 0)
problems = []
levels_seen = 0
for k in range(kills):
    delay = rng.uniform(0.05, 0.4) if k % 5 == 4 else rng.uniform(0.2, 4.0)
    proc = subprocess.Popen([binary, "--headless", "--autoplay", "--levels", "1000", "--seed", str(k + 1),
                             "--data-dir", data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    proc.send_signal(signal.SIGKILL)
    out, _ = proc.communicate()
    levels_seen += out.count(b"\n")
    state, complaint = stored()
    complaint = complaint or lines_parse()
    if not complaint and (state[0] < best[0] or state[1] < best[1]):
        complaint = "went back from level %d / %d coins to %d / %d" % (best + state)
    if complaint:
        problems.append("kill %d (after %.2f s): %s" % (k + 1, delay, complaint))
    else:
        best = (max(best[0], state[0]), max(best[1], state[1]))
print("kill-campaign: %d kills, %d levels ended in between, final level %d, %d coins, %d problem(s)"
      % (kills, levels_seen, best[0], best[1], len(problems)))

def start(folder, seed):
    # Standard error to a file: a pipe nobody reads while the game plays could fill and stall it.
    err = tempfile.TemporaryFile()
    p = subprocess.Popen([binary, "--headless", "--autoplay", "--levels", "1000", "--seed", str(seed),
                          "--data-dir", folder], stdout=subprocess.DEVNULL, stderr=err)
    p.err_file = err
    return p

def said(p):
    p.err_file.seek(0)
    return p.err_file.read().decode(errors="replace")

def check(folder, what, best):
    state, complaint = stored(folder)
    if not complaint and (state[0] < best[0] or state[1] < best[1]):
        complaint = "went back from level %d / %d coins to %d / %d" % (best + state)
    if complaint:
        problems.append("%s: %s" % (what, complaint))
        return best
    return (max(best[0], state[0]), max(best[1], state[1]))

# Two games started at once on one folder: exactly one plays; the other leaves at once.
pair_problems = len(problems)
for k in range(pairs):
    a = start(data, 10000 + 2 * k)
    time.sleep(rng.uniform(0, 0.05))
    b = start(data, 10001 + 2 * k)
    deadline = time.time() + 5
    while time.time() < deadline and a.poll() is None and b.poll() is None:
        time.sleep(0.02)
    ended = [p for p in (a, b) if p.poll() is not None]
    if len(ended) != 1:
        problems.append("pair %d: %d of the two games ended within 5 s (one must)" % (k + 1, len(ended)))
    for p in ended:
        err = said(p).strip()
        other = b if p is a else a
        expected = "kelvora: data folder %s is in use by another kelvora (pid %d)" % (os.path.abspath(data), other.pid)
        if p.returncode == 0 or not err.startswith(expected) or "\n" in err:
            problems.append("pair %d: the second game said %r with status %d" % (k + 1, err[:200], p.returncode))
    time.sleep(rng.uniform(0.2, 3.0))
    for p in (a, b):
        if p.poll() is None:
            p.send_signal(signal.SIGKILL)
        p.wait()
    best = check(data, "pair %d" % (k + 1), best)
print("kill-campaign: %d pairs on one folder, %d problem(s); level %d, %d coins"
      % (pairs, len(problems) - pair_problems, best[0], best[1]))

# A disk that fills during play: a copy of the folder on a small tmpfs, filled at a random moment,
# freed again in every other run before the kill.
disk_problems = len(problems)
mount_point = tempfile.mkdtemp(prefix="kelvora-kills-disk-")
if full_disk_runs and subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m,mode=0700", "tmpfs", mount_point],
                                     stderr=subprocess.DEVNULL).returncode != 0:
    print("kill-campaign: full disk runs skipped: cannot mount a tmpfs on %s (needs root)" % mount_point)
    full_disk_runs = 0
held_and_saved = 0
def full_disk_campaign():
    global held_and_saved
    small = os.path.join(mount_point, "data")
    os.mkdir(small, 0o700)
    for suffix in ("", "-journal"):
        if os.path.exists(os.path.join(data, "settings.db" + suffix)):
            shutil.copyfile(os.path.join(data, "settings.db" + suffix), os.path.join(small, "settings.db" + suffix))
    disk_best, _ = stored(small)
    filler = os.path.join(mount_point, "filler")
    for k in range(full_disk_runs):
        p = start(small, 20000 + k)
        time.sleep(rng.uniform(0.5, 3.0))
        try:
            with open(filler, "wb", buffering=0) as f:
                while True:
                    f.write(b"f" * 65536)
        except OSError:
            pass  # the disk is full
        time.sleep(rng.uniform(1.0, 4.0))
        freed = k % 2 == 1
        if freed:
            os.remove(filler)
            time.sleep(4.0)  # the game tries the store again every few seconds
        p.send_signal(signal.SIGKILL)
        p.wait()
        err = said(p)
        if os.path.exists(filler):
            os.remove(filler)
        if freed and "saved the settings held in memory" in err:
            held_and_saved += 1
        disk_best = check(small, "full disk run %d%s" % (k + 1, " (freed before the kill)" if freed else ""), disk_best)
    print("kill-campaign: %d runs on a disk filled during play, %d problem(s), %d runs saved what they held once "
          "freed; level %d, %d coins" % (full_disk_runs, len(problems) - disk_problems, held_and_saved,
                                         disk_best[0], disk_best[1]))

if full_disk_runs:
    try:
        full_disk_campaign()
    finally:
        subprocess.run(["umount", "-l", mount_point])
os.rmdir(mount_point)

for p in problems[:20]:
    print("  " + p)
sys.exit(1 if problems else 0)
PY
status=$?
rm -rf "$copy"
exit $status
