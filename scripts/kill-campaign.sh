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
rng = random.Random(int(os.environ.get("KILL_SEED", "1")))
db_path = os.path.join(data, "settings.db")

def stored():
    """(Level, coins) as the game stored them, or a complaint."""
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
for p in problems[:20]:
    print("  " + p)
sys.exit(1 if problems else 0)
PY
status=$?
rm -rf "$copy"
exit $status
