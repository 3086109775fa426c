"""A small RGBA canvas for the picture generators: shapes given as signed distance functions,
painted with smoothed edges and saved as PNG with nothing but the standard library."""
import os
import struct
import zlib


def cover(d):
    """How much of a pixel a shape covers, from the signed distance at its centre."""
    return max(0.0, min(1.0, 0.5 - d))


class Picture:
    def __init__(self, size, background=(0.0, 0.0, 0.0)):
        self.size = size
        self.px = [[(background, 0.0) for _ in range(size)] for _ in range(size)]

    def paint(self, sdf, color, box=None):
        """Paints colour (rgb or a function of x, y) where sdf(x, y) < 0, edges smoothed; `box`
        (x0, y0, x1, y1) limits the pixels looked at."""
        x0, y0, x1, y1 = box or (0, 0, self.size, self.size)
        for y in range(max(0, int(y0)), min(self.size, int(y1) + 1)):
            row = self.px[y]
            for x in range(max(0, int(x0)), min(self.size, int(x1) + 1)):
                a = cover(sdf(x + 0.5, y + 0.5))
                if a <= 0:
                    continue
                c = color(x + 0.5, y + 0.5) if callable(color) else color
                base, ba = row[x]
                out_a = a + ba * (1 - a)
                rgb = tuple((ci * a + bi * ba * (1 - a)) / out_a for ci, bi in zip(c, base))
                row[x] = (rgb, out_a)

    def save(self, folder, name):
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for (r, g, b), a in row:
                raw += bytes(int(max(0, min(1, v)) * 255 + 0.5) for v in (r, g, b, a))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png)
