#!/usr/bin/env python3
"""Draws the skin shop's pictures into assets/pictures/.

Skin_0.png .. Skin_7.png (192 x 192): each skin seen from the front, drawn from the parts of its
template (assets/templates/skins/Skin_N.json: mesh, position, scale, roll, colour), so an icon
follows its skin when the skin changes. Shop_FrameNormal.png and Shop_FrameChoose.png: the cell
frames. Rate_Star.png: a white star that the rating panel tints.

Only the standard library is used: python3 tools/make_shop_pictures.py
"""
import json
import math
import os

from picture import Picture

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "pictures")
SKINS = os.path.join(ROOT, "assets", "templates", "skins")
LIGHT = (-0.45, 0.55, 0.70)  # towards the light, viewer space (x right, y up, z to the viewer)





def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def shade(rgb, nx, ny):
    nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
    lit = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
    k = 0.58 + 0.5 * lit
    return tuple(min(1.0, c * k) for c in rgb)


def skin_icon(index):
    with open(os.path.join(SKINS, "Skin_%d.json" % index)) as f:
        skin = json.load(f)
    size = 192
    pic = Picture(size)
    scale = 98.0  # pixels per metre
    foot = size - 14

    def to_px(x, y):  # front view: the skin's left appears on the right
        return size / 2 - x * scale, foot - y * scale

    # A soft shadow under the feet.
    pic.paint(lambda x, y: (math.hypot((x - size / 2) / 46, (y - foot) / 9) - 1) * 9, (0.2, 0.25, 0.4))
    for p in pic.px:
        for i, (c, a) in enumerate(p):
            p[i] = (c, a * 0.35)

    parts = []
    for child in skin.get("children", []):
        renderer = next((c for c in child.get("components", []) if c.get("type") == "MeshRenderer"), None)
        if not renderer or child.get("name", "").startswith("Flame") or child.get("active") is False:
            continue
        parts.append((child.get("position", [0, 0, 0]), child.get("scale", [1, 1, 1]), child.get("rotation", [0, 0, 0]),
                      renderer.get("mesh", "Cube"), renderer.get("color", [1, 1, 1])))
    parts.sort(key=lambda p: p[0][2])  # far parts first

    for pos, sc, rot, mesh, color in parts:
        cx, cy = to_px(pos[0], pos[1])
        roll = math.radians(rot[2] if len(rot) > 2 else 0)
        pitched = abs(rot[0]) > 45
        w, h = sc[0] * scale, sc[1] * scale
        rgb = tuple(color[:3])
        if mesh.startswith("Sphere"):
            hw, hh, kind = w / 2, h / 2, "ellipse"
        elif mesh.startswith("Capsule"):
            hw, hh, kind = w / 4, h / 2, "stadium"
        elif mesh.startswith("Cone"):
            hw, hh, kind = (w / 2, w / 2, "ellipse") if pitched else (w / 2, h / 2, "cone")
        elif mesh.startswith("Torus"):
            hw, hh, kind = w / 2, max(2.0, h * 0.12), "stadium"
        else:
            hw, hh, kind = w / 2, h / 2, "rounded" if "Rounded" in mesh else "box"
        cr, sr = math.cos(roll), math.sin(roll)

        def local(x, y, cx=cx, cy=cy, cr=cr, sr=sr):
            dx, dy = x - cx, cy - y  # y up
            # The part rolls about its centre; undo it (mirrored view: the angle flips).
            return dx * cr - dy * sr, dx * sr + dy * cr

        def sdf(x, y, hw=hw, hh=hh, kind=kind):
            u, v = local(x, y)
            if kind == "ellipse":
                k = min(hw, hh)
                return (math.hypot(u / hw, v / hh) - 1) * k
            if kind == "stadium":
                r = min(hw, hh)
                return rounded_box(u, v, 0, 0, hw, hh, r)
            if kind == "cone":
                t = (v + hh) / (2 * hh)  # 0 at the base, 1 at the tip
                return max(abs(u) - hw * (1 - t), abs(v) - hh)
            return rounded_box(u, v, 0, 0, hw, hh, min(hw, hh) * (0.35 if kind == "rounded" else 0.08))

        def paint_color(x, y, hw=hw, hh=hh, kind=kind, rgb=rgb):
            u, v = local(x, y)
            nx = max(-1.0, min(1.0, u / max(hw, 1e-3)))
            ny = 0.0 if kind in ("box", "rounded") else max(-1.0, min(1.0, v / max(hh, 1e-3))) * 0.8
            return shade(rgb, nx * 0.9, ny)

        reach = max(hw, hh) + 3
        pic.paint(sdf, paint_color, (cx - reach, cy - reach, cx + reach, cy + reach))
    pic.save(OUT, "Skin_%d" % index)


def frame(name, border, width, fill):
    size = 220
    pic = Picture(size)
    c = size / 2
    pic.paint(lambda x, y: rounded_box(x, y, c, c, c - 2, c - 2, 40), border)
    pic.paint(lambda x, y: rounded_box(x, y, c, c, c - 2 - width, c - 2 - width, 40 - width * 0.6), fill)
    pic.save(OUT, name)


def star_picture():
    size = 128
    pic = Picture(size)
    r, inner, cx, cy = 60, 0.48, 64, 67

    def star(px, py):
        a = math.atan2(px - cx, -(py - cy))
        d = math.hypot(px - cx, py - cy)
        sector = 2 * math.pi / 5
        a = (a % sector) - sector / 2
        x, y = d * math.cos(a), d * abs(math.sin(a))
        ix, iy = r * inner * math.cos(sector / 2), r * inner * math.sin(sector / 2)
        ex, ey = ix - r, iy
        t = max(0.0, min(1.0, ((x - r) * ex + y * ey) / (ex * ex + ey * ey)))
        dist = math.hypot(x - r - ex * t, y - ey * t)
        return -dist if (x - r) * ey - y * ex < 0 else dist

    pic.paint(lambda x, y: star(x, y) - 3, (1, 1, 1))
    pic.save(OUT, "Rate_Star")


def main():
    for i in range(8):
        skin_icon(i)
    frame("Shop_FrameNormal", (0.80, 0.85, 0.93), 8, (0.95, 0.97, 1.0))
    frame("Shop_FrameChoose", (1.0, 0.74, 0.13), 14, (1.0, 0.97, 0.86))
    star_picture()


if __name__ == "__main__":
    main()
