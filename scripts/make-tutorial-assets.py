#!/usr/bin/env python3
"""Makes the tutorial's pictures and music in games/bundled:

- the nine flags of the language chooser (gb, ru, uk, es, br, it, fr, de, nl .png),
- the logo narvel.png, shown on every screen of the tutorial,
- the music narvel.ogg, a short loop synthesised with sox.

The pictures are drawn here and written with zlib alone; the music needs sox,
which scripts/setup.sh installs (the script runs it when sox is missing). The
files are committed, so a player needs none of this: run it again only to
change them.

    scripts/make-tutorial-assets.py [--no-music]
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "games", "bundled")


class Picture:
    """An RGBA picture with a few drawing operations."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[tuple(colour) for _ in range(width)] for _ in range(height)]

    def put(self, x, y, colour, alpha=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or alpha <= 0:
            return
        if alpha >= 1 and len(colour) == 3:
            self.pixels[y][x] = tuple(colour) + (255,)
            return
        r, g, b = colour[:3]
        a = (colour[3] / 255.0 if len(colour) > 3 else 1.0) * min(alpha, 1.0)
        old = self.pixels[y][x]
        oa = old[3] / 255.0
        na = a + oa * (1 - a)
        if na == 0:
            return
        mix = [(c * a + o * oa * (1 - a)) / na for c, o in zip((r, g, b), old[:3])]
        self.pixels[y][x] = tuple(int(round(v)) for v in mix) + (int(round(na * 255)),)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.put(x, y, colour)

    def shape(self, inside, colour, samples=4):
        """Fills the points where inside(x, y) holds, smoothing the edges by
        sampling each pixel on a grid."""
        step = 1.0 / samples
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for j in range(samples):
                    for i in range(samples):
                        if inside(x + (i + 0.5) * step, y + (j + 0.5) * step):
                            hits += 1
                if hits:
                    self.put(x, y, colour, hits / float(samples * samples))

    def png(self):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in self.pixels)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))

    def save(self, name):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(self.png())


# The flags share one size: 3:2, small enough to stand in a line of text.
FW, FH = 30, 20


def stripes(colours, vertical=False, weights=None):
    pic = Picture(FW, FH)
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    size = FW if vertical else FH
    edge = 0
    start = 0
    for colour, weight in zip(colours, weights):
        edge += weight
        end = int(round(size * edge / total))
        if vertical:
            pic.rect(start, 0, end, FH, colour)
        else:
            pic.rect(0, start, FW, end, colour)
        start = end
    return pic


def near_line(x, y, x0, y0, x1, y1, half):
    dx, dy = x1 - x0, y1 - y0
    t = ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half


def union_flag():
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    pic = Picture(FW, FH, blue + (255,))
    pic.shape(lambda x, y: near_line(x, y, 0, 0, FW, FH, 2.4) or near_line(x, y, 0, FH, FW, 0, 2.4), white)
    pic.shape(lambda x, y: near_line(x, y, 0, 0, FW, FH, 0.9) or near_line(x, y, 0, FH, FW, 0, 0.9), red)
    pic.rect(0, FH // 2 - 4, FW, FH // 2 + 4, white)
    pic.rect(FW // 2 - 4, 0, FW // 2 + 4, FH, white)
    pic.rect(0, FH // 2 - 2, FW, FH // 2 + 2, red)
    pic.rect(FW // 2 - 2, 0, FW // 2 + 2, FH, red)
    return pic


def brazil_flag():
    green, yellow, blue, white = (0, 151, 57), (254, 221, 0), (1, 33, 105), (255, 255, 255)
    pic = Picture(FW, FH, green + (255,))
    cx, cy = FW / 2.0, FH / 2.0
    pic.shape(lambda x, y: abs(x - cx) / (cx - 2.5) + abs(y - cy) / (cy - 2) <= 1, yellow)
    pic.shape(lambda x, y: math.hypot(x - cx, y - cy) <= 4.6, blue)
    pic.shape(lambda x, y: abs(math.hypot(x - cx + 1, y - cy + 6) - 6.5) <= 0.45
              and math.hypot(x - cx, y - cy) <= 4.6, white)
    return pic


def flags():
    return {
        "gb.png": union_flag(),
        "ru.png": stripes([(255, 255, 255), (0, 57, 166), (213, 43, 30)]),
        "uk.png": stripes([(0, 87, 183), (255, 215, 0)]),
        "es.png": stripes([(170, 21, 27), (241, 191, 0), (170, 21, 27)], weights=[1, 2, 1]),
        "br.png": brazil_flag(),
        "it.png": stripes([(0, 146, 70), (241, 242, 241), (206, 43, 55)], vertical=True),
        "fr.png": stripes([(0, 35, 149), (255, 255, 255), (237, 41, 57)], vertical=True),
        "de.png": stripes([(0, 0, 0), (221, 0, 0), (255, 206, 0)]),
        "nl.png": stripes([(174, 28, 40), (255, 255, 255), (33, 70, 139)]),
    }


def logo():
    """A narwhal swimming under a night sky, over three waves."""
    w, h = 240, 120
    pic = Picture(w, h)
    for y in range(h):
        t = y / float(h - 1)
        sky = tuple(int(a + (b - a) * t) for a, b in zip((12, 24, 58), (28, 78, 120)))
        for x in range(w):
            pic.put(x, y, sky)
    for i, (sx, sy) in enumerate([(20, 14), (52, 30), (88, 10), (150, 22), (200, 12), (224, 40), (120, 36)]):
        pic.shape(lambda x, y, sx=sx, sy=sy, r=0.9 + (i % 3) * 0.35: math.hypot(x - sx, y - sy) <= r,
                  (255, 250, 220))
    # body, tail, tusk, eye
    bx, by, rx, ry = 120.0, 72.0, 52.0, 20.0
    body = (214, 226, 236)
    pic.shape(lambda x, y: ((x - bx) / rx) ** 2 + ((y - by) / ry) ** 2 <= 1, body)
    pic.shape(lambda x, y: 52 <= x <= 78 and abs(y - (by - 4) + (78 - x) * 0.6) <= (78 - x) * 0.55 + 2, body)
    pic.shape(lambda x, y: near_line(x, y, 168, 66, 226, 44, 1.6), (250, 240, 210))
    pic.shape(lambda x, y: math.hypot(x - 152, y - 66) <= 2.6, (20, 30, 50))
    pic.shape(lambda x, y: ((x - bx) / (rx - 8)) ** 2 + ((y - by - 10) / (ry - 10)) ** 2 <= 1
              and y > by + 4, (240, 246, 250))
    # waves in front of the body
    for k, (level, colour) in enumerate([(92, (40, 110, 160)), (102, (30, 90, 140)), (112, (20, 70, 115))]):
        pic.shape(lambda x, y, level=level, k=k: y >= level + 3 * math.sin(x / 9.0 + k * 1.7), colour + (235,))
    return pic


# The loop: a slow four-chord tune over a soft drone, 8 seconds long.
TUNE = [
    ("A3", "E4", "C5"), ("F3", "C4", "A4"), ("C3", "G3", "E4"), ("G3", "D4", "B4"),
]
NOTE_SECONDS = 2.0


def music(path):
    sox = shutil.which("sox")
    if not sox:
        # setup.sh installs sox with the rest of what narvel needs
        subprocess.run([os.path.join(ROOT, "scripts", "setup.sh")], check=True)
        sox = shutil.which("sox")
    if not sox:
        sys.exit("sox is needed for the music and scripts/setup.sh did not install it")
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, chord in enumerate(TUNE):
            part = os.path.join(tmp, "chord%d.wav" % i)
            tones = []
            for note in chord:
                tones += ["pluck", note]
            subprocess.run([sox, "-R", "-n", "-r", "22050", "-c", "1", part, "synth", str(NOTE_SECONDS)] + tones
                           + ["fade", "q", "0.05", str(NOTE_SECONDS), "0.4", "gain", "-9"], check=True)
            parts.append(part)
        melody = os.path.join(tmp, "melody.wav")
        subprocess.run([sox, "-R"] + parts + [melody], check=True)
        drone = os.path.join(tmp, "drone.wav")
        total = str(NOTE_SECONDS * len(TUNE))
        subprocess.run([sox, "-R", "-n", "-r", "22050", "-c", "1", drone, "synth", total, "sine", "A2",
                        "sine", "E3", "tremolo", "0.25", "40", "gain", "-22"], check=True)
        subprocess.run([sox, "-R", "-m", melody, drone, "-C", "2", path, "reverb", "40", "norm", "-3"],
                       check=True)


def main():
    for name, pic in flags().items():
        pic.save(name)
    logo().save("narvel.png")
    if "--no-music" not in sys.argv[1:]:
        music(os.path.join(OUT, "narvel.ogg"))


if __name__ == "__main__":
    main()
