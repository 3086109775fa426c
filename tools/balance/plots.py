"""The balance plots, drawn on the repository's own PNG canvas (tools/picture.py) with a built-in
5x7 pixel font, so the lab needs nothing beyond Python's standard library."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from picture import Picture  # noqa: E402

SIZE = 640
INK = (0.15, 0.15, 0.2)
GRID = (0.85, 0.86, 0.9)
NOW = (0.2, 0.45, 0.85)
BASE = (0.65, 0.67, 0.72)
MARK = (0.85, 0.3, 0.2)

_GLYPHS = {
    "0": ".###.#...##..###.#.###..##...#.###.", "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####", "3": "#####...#...#.....#.....##...#.###.",
    "4": "...#...##..#.#.#..#.#####...#....#.", "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.", "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.", "9": ".###.#...##...#.####....#...#..##..",
    "A": ".###.#...##...#######...##...##...#", "B": "####.#...##...#####.#...##...#####.",
    "C": ".###.#...##....#....#....#...#.###.", "D": "###..#..#.#...##...##...##..#.###..",
    "E": "######....#....####.#....#....#####", "F": "######....#....####.#....#....#....",
    "G": ".###.#...##....#.####...##...#.####", "H": "#...##...##...#######...##...##...#",
    "I": ".###...#....#....#....#....#...###.", "J": "..###...#....#....#....##..#..##...",
    "K": "#...##..#.#.#..##...#.#..#..#.#...#", "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##.#.##...##...##...#", "N": "#...##...###..##.#.##..###...##...#",
    "O": ".###.#...##...##...##...##...#.###.", "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#", "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".#####....#.....###.....#....#####.", "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.", "V": "#...##...##...##...##...#.#.#...#..",
    "W": "#...##...##...##.#.##.#.##.#.#.#.#.", "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..", "Z": "#####....#...#...#...#...#....#####",
    " ": "." * 35, ".": "." * 25 + ".##...##..", "-": "." * 15 + "#####" + "." * 15,
    "%": "##...##..#...#...#...#...#..##...##", "(": "...#...#...#....#....#.....#.....#.",
    ")": ".#.....#.....#....#....#...#...#...", "/": ".........#...#...#...#...#.........",
    ":": "......##...##........##...##.......", "=": "..........#####.....#####..........",
    "+": ".......#....#..#####..#....#.......", ",": "." * 20 + "..##....#...#..",
}


def _box(x0, y0, x1, y1):
    return lambda x, y: max(x0 - x, x - x1, y0 - y, y - y1)


class Chart:
    """A square plot: title, a y axis with grid lines, and groups of bars along x."""

    def __init__(self, title, ymax, yfmt, xlabel, ylabel):
        self.pic = Picture(SIZE, (1.0, 1.0, 1.0))
        self.pic.px = [[((1.0, 1.0, 1.0), 1.0)] * SIZE for _ in range(SIZE)]  # opaque white, set at once
        self.left, self.right, self.top, self.bottom = 70, SIZE - 20, 80, SIZE - 70
        self.ymax = ymax if ymax > 0 else 1
        self.text(title, SIZE / 2, 12, scale=3, centre=True)
        self.text(xlabel, (self.left + self.right) / 2, SIZE - 30, centre=True)
        self.text(ylabel, 8, 46)
        for i in range(5):
            v = self.ymax * i / 4
            y = self.y(v)
            self.rect(self.left, y, self.right, y + 1, GRID)
            label = yfmt(v)
            self.text(label, self.left - 8 - len(label) * 12, y - 7)
        self.rect(self.left, self.top, self.left + 1, self.bottom, INK)
        self.rect(self.left, self.bottom, self.right, self.bottom + 1, INK)

    def y(self, v):
        v = max(0.0, min(self.ymax, v))
        return self.bottom - (self.bottom - self.top) * v / self.ymax

    def rect(self, x0, y0, x1, y1, color):
        x0, x1 = sorted((x0, x1))
        y0, y1 = sorted((y0, y1))
        self.pic.paint(_box(x0, y0, x1, y1), color, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def text(self, s, x, y, scale=2, centre=False, color=INK):
        s = s.upper()
        if centre:
            x -= len(s) * 6 * scale / 2
        for ch in s:
            glyph = _GLYPHS.get(ch, _GLYPHS[" "])
            for i, bit in enumerate(glyph):
                if bit == "#":
                    gx, gy = x + (i % 5) * scale, y + (i // 5) * scale
                    self.rect(gx, gy, gx + scale, gy + scale, color)
            x += 6 * scale

    def groups(self, labels, series):
        """series: [(colour, [value or None], [(lo, hi) or None] or None)], drawn side by side
        within each label's slot; a (lo, hi) draws a whisker."""
        n = max(1, len(labels))
        slot = (self.right - self.left) / n
        width = slot * 0.8 / max(1, len(series))
        step = max(1, math.ceil(n / 16))  # keep x labels apart
        for i, label in enumerate(labels):
            x = self.left + slot * i + slot * 0.1
            for color, values, ranges in series:
                v = values[i]
                if v is not None:
                    self.rect(x + 1, self.y(v), x + width - 1, self.bottom, color)
                    if ranges and ranges[i]:
                        lo, hi = ranges[i]
                        mid = x + width / 2
                        self.rect(mid - 1, self.y(hi), mid + 1, self.y(lo), INK)
                        self.rect(mid - 4, self.y(hi) - 1, mid + 4, self.y(hi) + 1, INK)
                        self.rect(mid - 4, self.y(lo) - 1, mid + 4, self.y(lo) + 1, INK)
                x += width
            if i % step == 0:
                self.text(str(label), self.left + slot * (i + 0.5), self.bottom + 10, centre=True)

    def legend(self, entries):
        x = SIZE / 2 + 30
        for color, name in entries:
            self.rect(x, self.top - 24, x + 14, self.top - 10, color)
            self.text(name, x + 20, self.top - 24)
            x += 20 + len(name) * 12 + 16

    def save(self, folder, name):
        self.pic.save(folder, name)


def _legend(chart, baseline):
    if baseline:
        chart.legend([(BASE, "base line"), (NOW, "this run")])


def win_rate(folder, summary, baseline=None):
    levels = sorted(summary)  # the levels of this run; a base line may hold more
    chart = Chart("WIN RATE PER LEVEL", 1.0, lambda v: "%d%%" % round(v * 100), "level index", "")
    series = []
    if baseline:
        series.append((BASE, [baseline.get(l, {}).get("win_rate") for l in levels],
                       [baseline.get(l, {}).get("win_rate_95") for l in levels]))
    series.append((NOW, [summary.get(l, {}).get("win_rate") for l in levels],
                   [summary.get(l, {}).get("win_rate_95") for l in levels]))
    chart.groups(levels, series)
    _legend(chart, baseline)
    chart.save(folder, "win_rate")


def race_length(folder, summary, baseline=None):
    levels = sorted(summary)  # the levels of this run; a base line may hold more
    every = [s["race_seconds"]["p90"] for s in list(summary.values()) + list((baseline or {}).values())
             if s["race_seconds"]["p90"] is not None]
    top = _nice(max(every, default=1))
    chart = Chart("RACE LENGTH PER LEVEL", top, lambda v: "%g" % round(v, 1), "level index",
                  "game s: median, p90")
    series = []
    for color, s in ([(BASE, baseline)] if baseline else []) + [(NOW, summary)]:
        med = [s.get(l, {}).get("race_seconds", {}).get("median") for l in levels]
        p90 = [s.get(l, {}).get("race_seconds", {}).get("p90") for l in levels]
        series.append((color, med, [(m, p) if m is not None else None for m, p in zip(med, p90)]))
    chart.groups(levels, series)
    _legend(chart, baseline)
    chart.save(folder, "race_length")


def score_histogram(folder, scores, base_scores=None):
    """Scores of won races; the kick lands in discrete zones, so each distinct value is a bar
    when there are few, else ten equal bins."""
    values = sorted(set(scores) | set(base_scores or []))
    if len(values) <= 16:
        labels = values
        count = lambda ss: [ss.count(v) for v in values]  # noqa: E731
    else:
        lo, hi = values[0], values[-1]
        width = max(1, math.ceil((hi - lo + 1) / 10))
        labels = [lo + i * width for i in range(10)]
        count = lambda ss: [sum(1 for s in ss if lo + i * width <= s < lo + (i + 1) * width) for i in range(10)]  # noqa: E731
    # shares, not counts, so a base line of another size compares bar for bar
    share = lambda ss: [c / max(1, len(ss)) for c in count(list(ss))]  # noqa: E731
    now = share(scores)
    base = share(base_scores) if base_scores is not None else None
    top = min(1.0, _nice(max(now + (base or []) + [0.01])))
    chart = Chart("SCORE OF WON RACES", top, lambda v: "%g%%" % round(v * 100, 1), "score (kick zone)",
                  "share of won races")
    series = ([(BASE, base, None)] if base is not None else []) + [(NOW, now, None)]
    chart.groups(labels, series)
    _legend(chart, base_scores is not None)
    chart.save(folder, "scores")


def _nice(v):
    """The next round number above v, for an axis top."""
    if v <= 0:
        return 1
    mag = 10 ** math.floor(math.log10(v))
    for m in (1, 2, 2.5, 5, 10):
        if v <= m * mag:
            return m * mag
    return 10 * mag
