#!/usr/bin/env python3
"""Draws the game's icon for the web app manifest: a shaded snowball on a winter sky with a
strip of ice below, at the sizes given (PNG, standard library only). The picture keeps to the
central 80 % so launchers that round or cut the corners (maskable icons) leave the ball whole."""
import math
import struct
import sys
import zlib


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def pixel(x, y):
    sky_top, sky_bottom = (64, 150, 235), (170, 220, 250)
    color = lerp(sky_top, sky_bottom, y)
    if y > 0.78:  # the ice the ball rolls on
        color = lerp((200, 235, 250), (150, 200, 235), (y - 0.78) / 0.22)
    cx, cy, r = 0.5, 0.5, 0.3
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    # The ball's shadow on the ice.
    sx, sy = (x - 0.5) / 0.3, (y - 0.82) / 0.05
    if sx * sx + sy * sy < 1:
        color = lerp(color, (90, 130, 170), 0.5 * (1 - (sx * sx + sy * sy)))
    if d < r:
        # Light from the upper left.
        nz = math.sqrt(max(0.0, 1 - (d / r) ** 2))
        nx, ny = dx / r, dy / r
        light = max(0.0, (-0.5 * nx - 0.6 * ny + 0.62 * nz))
        shade = 0.55 + 0.45 * light
        base = (235, 244, 255)
        ball = tuple(min(255, c * shade) for c in base)
        shine = max(0.0, light) ** 24
        ball = lerp(ball, (255, 255, 255), shine)
        edge = min(1.0, (r - d) * 300)  # a soft rim instead of a stair-stepped one
        color = lerp(color, ball, edge)
    return tuple(int(round(c)) for c in color)


def write_png(path, size):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            row.extend(pixel((i + 0.5) / size, (j + 0.5) / size))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", raw))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1]
    for size in (192, 512):
        write_png(f"{out}/icon-{size}.png", size)
