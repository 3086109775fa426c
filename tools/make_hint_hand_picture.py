#!/usr/bin/env python3
"""Draws the first level's hint hand into assets/pictures/Hint_Hand.png (160 x 160).

A cartoon hand pointing up with its index finger, skin-coloured with a dark outline so it reads on
snow and sky alike. The fingertip is at (64, 14) in pixels from the top-left, that is (0.4, 0.91)
of the picture from its bottom-left: the hint's layout puts the pivot there, so the hand's
position is the point it touches. Drawn from signed distances with the standard library only:
python3 tools/make_hint_hand_picture.py
"""
import math
import os

from picture import Picture

SIZE = 160
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures")

SKIN = (1.0, 0.84, 0.70)
SHADE = (0.93, 0.70, 0.56)
INK = (0.16, 0.19, 0.32)
CUFF = (0.22, 0.71, 1.0)
OUTLINE = 5.0


def length(x, y):
    return math.sqrt(x * x + y * y)


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return length(px - ax - dx * t, py - ay - dy * t) - r


def rounded_box(px, py, cx, cy, hx, hy, r):
    qx, qy = abs(px - cx) - hx + r, abs(py - cy) - hy + r
    return length(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r





def finger(x, y):
    return capsule(x, y, 64, 27, 64, 92, 13)


def fist(x, y):
    return rounded_box(x, y, 82, 112, 32, 28, 15)


def knuckles(x, y):
    return min(capsule(x, y, 86, 88, 106, 88, 11), capsule(x, y, 88, 108, 110, 108, 11),
               capsule(x, y, 86, 128, 106, 128, 10))


def thumb(x, y):
    return capsule(x, y, 58, 116, 40, 96, 10)


def hand(x, y):
    return min(finger(x, y), fist(x, y), knuckles(x, y), thumb(x, y))


def cuff(x, y):
    return rounded_box(x, y, 82, 148, 28, 9, 4)


def draw():
    p = Picture(SIZE, INK)
    # Outline first: every part grown by the outline width.
    p.paint(lambda x, y: min(hand(x, y), cuff(x, y)) - OUTLINE, INK)
    p.paint(cuff, CUFF)
    p.paint(fist, SKIN)
    p.paint(thumb, SKIN)
    p.paint(knuckles, SHADE)
    p.paint(lambda x, y: knuckles(x, y) + 2.5, SKIN)
    p.paint(finger, SKIN)
    # Creases between the folded fingers and where the thumb meets the palm.
    for cy in (98, 118):
        p.paint(lambda x, y, cy=cy: capsule(x, y, 94, cy, 112, cy, 1.6), INK)
    p.paint(lambda x, y: capsule(x, y, 56, 108, 50, 101, 1.6), INK)
    # A nail on the pointing finger.
    p.paint(lambda x, y: rounded_box(x, y, 64, 24, 6, 7, 5), (1.0, 0.93, 0.88))
    return p


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw().save(OUT, "Hint_Hand")
    print("wrote", os.path.join("assets", "pictures", "Hint_Hand.png"))
