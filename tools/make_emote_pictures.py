#!/usr/bin/env python3
"""Draws the racers' emote pictures into assets/pictures/ (Emote_*.png, 128 x 128).

Each picture is a white speech bubble holding a round cartoon face, drawn from signed distances
so every edge is smooth. Only the standard library is used, so the pictures can be redrawn on any
machine: python3 tools/make_emote_pictures.py
"""
import math
import os

from picture import Picture

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures")

BUBBLE_EDGE = (0.55, 0.66, 0.86)
INK = (0.24, 0.14, 0.10)


def length(x, y):
    return math.sqrt(x * x + y * y)


def circle(px, py, cx, cy, r):
    return length(px - cx, py - cy) - r


def segment(px, py, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return length(px - ax - dx * t, py - ay - dy * t) - w


def taper(px, py, ax, ay, ra, bx, by, rb):
    """A stroke from (ax, ay) with radius ra narrowing to radius rb at (bx, by)."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return length(px - ax - dx * t, py - ay - dy * t) - (ra + (rb - ra) * t)


def arc(px, py, cx, cy, r, a0, a1, w):
    """A stroke along the circle (cx, cy, r) between angles a0 and a1 (radians, y down)."""
    a = math.atan2(py - cy, px - cx)
    if a0 <= a <= a1:
        return abs(length(px - cx, py - cy) - r) - w
    ends = [(cx + r * math.cos(b), cy + r * math.sin(b)) for b in (a0, a1)]
    return min(length(px - ex, py - ey) for ex, ey in ends) - w


def heart(px, py, cx, cy, s):
    # A heart of height about 2 s, point down (y down in pixel space).
    x = abs(px - cx) / s
    y = (cy - py) / s + 0.55
    if x + y > 1.0:
        d = length(x - 0.25, y - 0.75) - math.sqrt(2.0) / 4.0
    else:
        d1 = length(x, y - 1.0)
        t = max(x + y, 0.0) * 0.5
        d2 = length(x - t, y - t)
        d = min(d1, d2) * (1 if x - y > 0 else -1)
    return d * s


def star(px, py, cx, cy, r, inner=0.45):
    # Five points, one pointing up.
    a = math.atan2(px - cx, -(py - cy))
    d = length(px - cx, py - cy)
    sector = 2 * math.pi / 5
    a = (a % sector) - sector / 2
    x, y = d * math.cos(a), d * abs(math.sin(a))
    # Edge from the tip (r, 0) to the inner corner.
    ix, iy = r * inner * math.cos(sector / 2), r * inner * math.sin(sector / 2)
    ex, ey = ix - r, iy
    t = max(0.0, min(1.0, ((x - r) * ex + y * ey) / (ex * ex + ey * ey)))
    dist = length(x - r - ex * t, y - ey * t)
    inside = (x - r) * ey - y * ex < 0
    return -dist if inside else dist


def tear(px, py, cx, cy, r):
    # A drop: a round bottom at (cx, cy) with a point above it.
    return min(circle(px, py, cx, cy, r), segment(px, py, cx, cy - r * 1.9, cx, cy, r * 0.35) + r * 0.15)




def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))




CX, CY, FACE = 64.0, 58.0, 40.0

def bubble(face_top, face_bottom, rim):
    p = Picture(SIZE, BUBBLE_EDGE)
    outline = lambda x, y: min(circle(x, y, CX, CY, 56), taper(x, y, 46, 98, 15, 26, 123, 3.5))
    p.paint(outline, BUBBLE_EDGE)
    p.paint(lambda x, y: min(circle(x, y, CX, CY, 52.5), taper(x, y, 46, 97, 12, 28.5, 119, 1.2)), (1, 1, 1))
    p.paint(lambda x, y: circle(x, y, CX, CY, FACE + 3), rim)
    p.paint(lambda x, y: circle(x, y, CX, CY, FACE),
            lambda x, y: mix(face_top, face_bottom, max(0.0, min(1.0, (y - (CY - FACE)) / (2 * FACE)))))
    # A soft shine on the upper left.
    p.paint(lambda x, y: circle(x, y, CX - 16, CY - 20, 9), (1, 1, 0.88))
    return p


YELLOW = ((1.0, 0.9, 0.35), (1.0, 0.68, 0.15), (0.9, 0.5, 0.1))


def cheeks(p):
    for sx in (-1, 1):
        p.paint(lambda x, y, sx=sx: circle(x, y, CX + sx * 25, CY + 10, 6.5), (1.0, 0.55, 0.45))


def happy():
    p = bubble(*YELLOW)
    for sx in (-1, 1):  # closed, smiling eyes
        p.paint(lambda x, y, sx=sx: arc(x, y, CX + sx * 14, CY - 4, 7, -math.pi * 0.9, -math.pi * 0.1, 2.6), INK)
    p.paint(lambda x, y: arc(x, y, CX, CY + 4, 20, math.pi * 0.15, math.pi * 0.85, 3.2), INK)
    cheeks(p)
    return p


def laugh():
    p = bubble(*YELLOW)
    for sx in (-1, 1):
        p.paint(lambda x, y, sx=sx: arc(x, y, CX + sx * 14, CY - 6, 7, -math.pi * 0.9, -math.pi * 0.1, 2.6), INK)
    mouth = lambda x, y: max(circle(x, y, CX, CY + 6, 20), CY + 6 - y)
    p.paint(mouth, (0.55, 0.12, 0.12))
    p.paint(lambda x, y: max(circle(x, y, CX, CY + 22, 10), mouth(x, y)), (1.0, 0.45, 0.45))
    p.paint(lambda x, y: max(mouth(x, y), y - (CY + 11)), (1, 1, 1))
    cheeks(p)
    return p


def love():
    p = bubble(*YELLOW)
    for sx in (-1, 1):
        p.paint(lambda x, y, sx=sx: heart(x, y, CX + sx * 15, CY - 5, 11), (0.95, 0.15, 0.3))
    p.paint(lambda x, y: arc(x, y, CX, CY + 8, 14, math.pi * 0.2, math.pi * 0.8, 3), INK)
    return p


def cool():
    p = bubble(*YELLOW)
    glasses = lambda x, y: min(circle(x, y, CX - 15, CY - 4, 11), circle(x, y, CX + 15, CY - 4, 11),
                               segment(x, y, CX - 36, CY - 8, CX + 36, CY - 8, 2.5))
    p.paint(glasses, (0.1, 0.12, 0.2))
    p.paint(lambda x, y: segment(x, y, CX - 20, CY - 9, CX - 13, CY - 9, 1.8), (0.55, 0.65, 0.9))
    p.paint(lambda x, y: segment(x, y, CX + 10, CY - 9, CX + 17, CY - 9, 1.8), (0.55, 0.65, 0.9))
    p.paint(lambda x, y: arc(x, y, CX + 4, CY + 6, 16, math.pi * 0.15, math.pi * 0.6, 3), INK)
    return p


def wow():
    p = bubble(*YELLOW)
    for sx in (-1, 1):
        p.paint(lambda x, y, sx=sx: star(x, y, CX + sx * 15, CY - 5, 12), (1.0, 0.55, 0.1))
        p.paint(lambda x, y, sx=sx: star(x, y, CX + sx * 15, CY - 5, 8), (1.0, 0.97, 0.6))
    p.paint(lambda x, y: circle(x, y, CX, CY + 18, 8), (0.55, 0.12, 0.12))
    return p


BLUE = ((0.72, 0.86, 1.0), (0.45, 0.62, 0.95), (0.3, 0.42, 0.8))


def sad():
    p = bubble(*YELLOW)
    for sx in (-1, 1):
        p.paint(lambda x, y, sx=sx: circle(x, y, CX + sx * 14, CY - 3, 5), INK)
        p.paint(lambda x, y, sx=sx: segment(x, y, CX + sx * 8, CY - 16, CX + sx * 20, CY - 12, 2.2), INK)
    p.paint(lambda x, y: arc(x, y, CX, CY + 30, 16, -math.pi * 0.8, -math.pi * 0.2, 3), INK)
    p.paint(lambda x, y: tear(x, y, CX + 22, CY + 12, 5.5), (0.35, 0.7, 1.0))
    return p


def cry():
    p = bubble(*BLUE)
    for sx in (-1, 1):
        p.paint(lambda x, y, sx=sx: arc(x, y, CX + sx * 14, CY - 2, 7, -math.pi * 0.9, -math.pi * 0.1, 2.6), INK)
        p.paint(lambda x, y, sx=sx: segment(x, y, CX + sx * 14, CY + 2, CX + sx * 15, CY + 34, 3.5), (0.3, 0.65, 1.0))
    mouth = lambda x, y: max(circle(x, y, CX, CY + 26, 11), y - (CY + 26))
    p.paint(mouth, (0.45, 0.1, 0.15))
    return p


def dizzy():
    p = bubble(*YELLOW)
    for sx in (-1, 1):
        ex = CX + sx * 15
        p.paint(lambda x, y, ex=ex: min(segment(x, y, ex - 6, CY - 10, ex + 6, CY + 2, 2.6),
                                        segment(x, y, ex - 6, CY + 2, ex + 6, CY - 10, 2.6)), INK)
    wave = lambda x, y: (abs(y - (CY + 18 + 3.5 * math.sin((x - CX) * 0.35))) - 2.6
                         if abs(x - CX) < 16 else 99)
    p.paint(wave, INK)
    # Little stars circling the head.
    for k in range(3):
        a = -math.pi / 2 + (k - 1) * 0.9
        p.paint(lambda x, y, a=a: star(x, y, CX + 47.5 * math.cos(a), CY + 47.5 * math.sin(a), 5.5), (1.0, 0.7, 0.1))
    return p


def angry():
    p = bubble((1.0, 0.55, 0.4), (0.92, 0.2, 0.15), (0.7, 0.12, 0.08))
    for sx in (-1, 1):
        p.paint(lambda x, y, sx=sx: circle(x, y, CX + sx * 14, CY - 1, 5), INK)
        p.paint(lambda x, y, sx=sx: segment(x, y, CX + sx * 6, CY - 9, CX + sx * 22, CY - 16, 3), INK)
    p.paint(lambda x, y: arc(x, y, CX, CY + 30, 14, -math.pi * 0.8, -math.pi * 0.2, 3.2), INK)
    return p


PICTURES = {
    "Emote_Happy": happy, "Emote_Laugh": laugh, "Emote_Love": love, "Emote_Cool": cool, "Emote_Wow": wow,
    "Emote_Sad": sad, "Emote_Cry": cry, "Emote_Dizzy": dizzy, "Emote_Angry": angry,
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PICTURES.items():
        draw().save(OUT, name)
        print("wrote", os.path.join("assets", "pictures", name + ".png"))
