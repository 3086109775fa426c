"""Per-level statistics of a balance run, computed from the rows of races.csv alone, so a stored
CSV (a base line, a test fixture) gives the same summary as the run that wrote it."""
import math

Z95 = 1.959963984540054  # two-sided 95 % quantile of the normal distribution


def wilson(wins, n, z=Z95):
    """95 % Wilson score interval of a win rate. Unlike the plain p +- z*sqrt(p(1-p)/n), it stays
    inside [0, 1] and does not collapse to zero width when every race is won or every race lost,
    which is exactly the case a balance run must not call certain."""
    if n == 0:
        return (0.0, 1.0)
    p = wins / n
    z2 = z * z
    centre = (p + z2 / (2 * n)) / (1 + z2 / n)
    half = z * math.sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n)
    return (max(0.0, centre - half), min(1.0, centre + half))


def percentile(values, q):
    """Linear interpolation between closest ranks (what spreadsheets and numpy do by default)."""
    if not values:
        return None
    s = sorted(values)
    pos = (len(s) - 1) * q / 100.0
    lo = math.floor(pos)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (pos - lo)


def _num(row, key, cast=float):
    text = row.get(key, "")
    return cast(text) if text not in ("", None) else None


def summarize_level(rows):
    """Summary of the races of one level. Failed races (timeout, crash, no result) count towards
    `failures` but not towards the win rate: they say nothing about who would have won."""
    done = [r for r in rows if r["status"] == "ok"]
    failed = [r for r in rows if r["status"] != "ok"]
    wins = sum(1 for r in done if r["result"] == "win")
    n = len(done)
    lengths = [_num(r, "game_seconds") for r in done]
    scores = [_num(r, "score", int) for r in done if r["result"] == "win"]
    zones = {}
    for s in scores:
        zones[str(s)] = zones.get(str(s), 0) + 1
    lo, hi = wilson(wins, n)

    def total(key):
        return sum(_num(r, key, int) or 0 for r in done)

    stuck_races = sum(1 for r in done if (_num(r, "stuck", int) or 0) > 0)
    return {
        "races": len(rows),
        "finished": n,
        "failures": len(failed),
        "failed": [{"seed": int(r["seed"]), "status": r["status"], "command": r["command"]} for r in failed],
        "wins": wins,
        "win_rate": wins / n if n else None,
        "win_rate_95": [lo, hi],
        "race_seconds": {
            "median": percentile(lengths, 50),
            "p90": percentile(lengths, 90),
            "min": min(lengths) if lengths else None,
            "max": max(lengths) if lengths else None,
        },
        "score": {
            "zones": dict(sorted(zones.items(), key=lambda kv: int(kv[0]))),
            "median": percentile(scores, 50),
            "min": min(scores) if scores else None,
            "max": max(scores) if scores else None,
        },
        "knockdowns": {"player": total("hits_player"), "all": total("hits_all"),
                       "per_race": total("hits_all") / n if n else None},
        "ball_breaks": {"player": total("breaks_player"), "all": total("breaks_all"),
                        "per_race": total("breaks_all") / n if n else None},
        "stuck": {"episodes": total("stuck"), "races": stuck_races},
    }


def summarize(rows):
    """{level index: summary}, levels in order."""
    by_level = {}
    for r in rows:
        by_level.setdefault(int(r["level"]), []).append(r)
    return {level: summarize_level(by_level[level]) for level in sorted(by_level)}


def moved(current, baseline):
    """A level's win rate moved when the base line's rate lies outside the current 95 % interval
    (a move bigger than what the current run can tell apart from chance)."""
    if current.get("win_rate") is None or baseline.get("win_rate") is None:
        return False
    lo, hi = current["win_rate_95"]
    return not (lo <= baseline["win_rate"] <= hi)
