"""The Markdown report of a balance run: a table per level, the plots, and what stands out."""
import summary as stats


def _pct(v):
    return "-" if v is None else "%.0f %%" % (v * 100)


def _f(v, fmt="%.1f"):
    return "-" if v is None else fmt % v


def _interval(s):
    lo, hi = s["win_rate_95"]
    return "%s (%.0f-%.0f)" % (_pct(s["win_rate"]), lo * 100, hi * 100)


def outliers(rows):
    """Races far longer than the rest of their level: beyond the third quartile plus three
    interquartile ranges."""
    by_level = {}
    for r in rows:
        if r["status"] == "ok":
            by_level.setdefault(int(r["level"]), []).append(r)
    out = []
    for level, rs in sorted(by_level.items()):
        lengths = [float(r["game_seconds"]) for r in rs]
        q1, q3 = stats.percentile(lengths, 25), stats.percentile(lengths, 75)
        fence = q3 + 3 * (q3 - q1)
        out += [(level, r, fence) for r in rs if float(r["game_seconds"]) > fence]
    return out


def stuck_places(rows):
    """(lane/stage/crossing/state) -> [episodes, levels, seconds], most episodes first."""
    places = {}
    for r in rows:
        for where in (r.get("stuck_where") or "").split():
            key, _, seconds = where.partition(":")
            entry = places.setdefault(key.replace("/on-bridge", " (on the deck)"), [0, set(), []])
            entry[0] += 1
            entry[1].add(int(r["level"]))
            if seconds:
                entry[2].append(float(seconds))
    return sorted(places.items(), key=lambda kv: (-kv[1][0], kv[0]))


def longest_stuck(rows, count=8):
    spans = []
    for r in rows:
        for where in (r.get("stuck_where") or "").split():
            key, _, seconds = where.partition(":")
            if seconds:
                spans.append((float(seconds), int(r["level"]), int(r["seed"]), key, r["result"]))
    return sorted(spans, reverse=True)[:count]


def same_races(rows):
    """Groups of levels that played exactly the same races seed for seed (same winner, length and
    score): the level index then changes nothing about the race."""
    plays = {}
    for r in rows:
        if r["status"] == "ok":
            plays.setdefault(int(r["level"]), []).append((r["seed"], r["result"], r["winner"], r["game_seconds"], r["score"]))
    groups = {}
    for level, races in sorted(plays.items()):
        if len(races) > 1:
            groups.setdefault(tuple(sorted(races)), []).append(level)
    return [g for g in groups.values() if len(g) > 1]


def markdown(levels, rows, base_levels, command, parallel, wall):
    lines = ["# Balance report", ""]
    seeds = sorted({int(r["seed"]) for r in rows})
    lines.append("%d races: levels %s, %d seeds (%s-%s), %d at once, %.0f s of real time." % (
        len(rows), ",".join(str(l) for l in levels), len(seeds), seeds[0] if seeds else "-",
        seeds[-1] if seeds else "-", parallel, wall))
    lines += ["", "Command: `%s`" % command, ""]
    lines += ["Each race is `kelvora --headless --autoplay --levels 1 --seed S` with the level stored in its "
              "own data folder; the player is lane 0, the bots the other lanes. A racer is *stuck* when its "
              "stage does not change for %g s of game time while the race is on." % 15, ""]
    lines += ["| win rate | race length | scores |", "| --- | --- | --- |",
              "| ![win rate](win_rate.png) | ![race length](race_length.png) | ![scores](scores.png) |", ""]

    head = "| level | races | win rate (95 %) |"
    rule = "| --- | --- | --- |"
    if base_levels is not None:
        head += " base line | moved |"
        rule += " --- | --- |"
    head += " median s | p90 s | median score | knock-downs / race (player) | ball breaks / race (player) | stuck races | failures |"
    rule += " --- | --- | --- | --- | --- | --- | --- |"
    lines += [head, rule]
    for level in sorted(levels):
        s = levels[level]
        cells = [str(level), str(s["races"]), _interval(s)]
        if base_levels is not None:
            b = base_levels.get(level)
            cells += [_interval(b) if b else "-", "**yes**" if b and stats.moved(s, b) else ""]
        rs = s["race_seconds"]
        n = s["finished"] or 1
        cells += [_f(rs["median"]), _f(rs["p90"]), _f(s["score"]["median"], "%.0f"),
                  "%.2f (%d)" % (s["knockdowns"]["all"] / n, s["knockdowns"]["player"]),
                  "%.2f (%d)" % (s["ball_breaks"]["all"] / n, s["ball_breaks"]["player"]),
                  str(s["stuck"]["races"]), str(s["failures"])]
        lines.append("| " + " | ".join(cells) + " |")
    lines.append("")
    if base_levels is not None:
        lines += ["*moved*: the base line's win rate lies outside this run's 95 % interval.", ""]

    lines += ["## What stands out", ""]
    never_lost = [l for l, s in levels.items() if s["finished"] and s["wins"] == s["finished"]]
    never_won = [l for l, s in levels.items() if s["finished"] and s["wins"] == 0]
    lines.append("- Never lost: %s" % (", ".join("level %d" % l for l in never_lost) or "none"))
    lines.append("- Never won: %s" % (", ".join("level %d" % l for l in never_won) or "none"))
    failed = [r for r in rows if r["status"] != "ok"]
    lines.append("- Failed races: %d" % len(failed))
    for r in failed[:20]:
        lines.append("  - level %s seed %s, %s (%s): `%s`" % (r["level"], r["seed"], r["status"], r["reason"], r["command"]))
    for group in same_races(rows):
        lines.append("- Levels %s played the same races seed for seed" % ",".join(str(l) for l in group))
    places = stuck_places(rows)
    for title, mine in (("the player (lane 0)", lambda k: k.startswith("lane0/")),
                        ("the bots", lambda k: not k.startswith("lane0/"))):
        chosen = [p for p in places if mine(p[0])]
        lines.append("- Stuck, %s: %d episodes" % (title, sum(p[1][0] for p in chosen)))
        if chosen:
            lines += ["", "  | where (lane/stage/crossing out/state seen most) | episodes | median s | longest s | levels |",
                      "  | --- | --- | --- | --- | --- |"]
            for key, (count, lvls, secs) in chosen[:12]:
                lines.append("  | %s | %d | %s | %s | %s |" % (key, count, _f(stats.percentile(secs, 50)),
                                                              _f(max(secs) if secs else None),
                                                              ",".join(str(l) for l in sorted(lvls))))
            lines.append("")
    spans = longest_stuck(rows)
    if spans:
        lines.append("- Longest stuck spans (play one again with `--levels L --seeds S-S --keep` for its trace):")
        for seconds, level, seed, where, result in spans:
            lines.append("  - %.1f s: level %d seed %d, %s (race %s)" % (seconds, level, seed, where, result))
    outs = outliers(rows)
    lines.append("- Outliers (race length beyond Q3 + 3 IQR of its level): %d" % len(outs))
    for level, r, fence in outs[:20]:
        lines.append("  - level %d seed %s: %.1f s (fence %.1f s), %s, winner lane %s" % (
            level, r["seed"], float(r["game_seconds"]), fence, r["result"], r["winner"]))
    lines.append("")
    return "\n".join(lines)
