#!/usr/bin/env python3
"""The lamps' states under the common colour-vision deficiencies.

Each lit state (idle red, dialling yellow, connected green) of the LED bitmaps and of the list's
lamp icons is simulated for protanopia, deuteranopia and tritanopia (Machado, Oliveira and
Fernandes 2009, severity 1, applied in linear RGB) and for normal vision. Under every one the
states must stay apart by their body's brightness and colour, and their marks must keep their
shapes.

    lamp_colour_vision_test.py ART_DIR [--picture PNG]

--picture also writes the lamps under the four visions as one picture, a row each.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))
import make_art  # noqa: E402  (its PNG encoder)

VISIONS = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}
STATES = ("red", "yellow", "green")
# (file name pattern, lamp centre, lamp radius)
KINDS = (("led_%s", 7, 5.2), ("lamp_%s_16", 8, 4.4))
MIN_CONTRAST = 1.6   # luminance contrast ratio of the bodies, each pair of states
MIN_DELTA_E = 20.0   # CIE 1976 colour difference of the bodies, each pair of states
MIN_MARK_PIXELS = 6  # pixels one mark covers and the other does not
MARK_DARKNESS = 0.2  # a mark pixel has less than this share of the body's luminance


def read_xpm(path):
    with open(path, encoding="ascii") as f:
        lines = [line.strip().rstrip(",").strip('"') for line in f if line.strip().startswith('"')]
    w, h, ncolours, cpp = (int(v) for v in lines[0].split())
    colours = {}
    for line in lines[1:1 + ncolours]:
        key, value = line[:cpp], line[cpp:].split()[-1]
        colours[key] = None if value == "None" else make_art.hexrgb(value)
    rows = lines[1 + ncolours:1 + ncolours + h]
    return [[colours[row[x * cpp:(x + 1) * cpp]] for x in range(w)] for row in rows]


def to_linear(rgb):
    return tuple(make_art.srgb_to_linear(v) for v in rgb)


def to_srgb(linear):
    def encode(v):
        v = max(0.0, min(1.0, v))
        return round(255 * (v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055))
    return tuple(encode(v) for v in linear)


def simulate(linear, matrix):
    return tuple(max(0.0, min(1.0, sum(matrix[i][j] * linear[j] for j in range(3)))) for i in range(3))


def luminance(linear):
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def lab(linear):
    x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047
    y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116  # noqa: E731
    return (116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)))


def contrast(a, b):
    low, high = sorted((luminance(a), luminance(b)))
    return (high + 0.05) / (low + 0.05)


class Lamp:
    """One picture of one state as a person with that vision sees it."""

    def __init__(self, pixels, centre, radius, matrix):
        self.pixels = [[None if c is None else simulate(to_linear(c), matrix) for c in row] for row in pixels]
        # The plain body: up right of the middle, beside the mark, off the highlight and the shade.
        sample = [self.pixels[y][x] for y in (centre - 3, centre - 2) for x in (centre + 1, centre + 2)]
        self.body = tuple(sum(c[i] for c in sample) / len(sample) for i in range(3))
        dark = MARK_DARKNESS * luminance(self.body)
        self.mark = {(x, y) for y, row in enumerate(self.pixels) for x, c in enumerate(row)
                     if c is not None and math.hypot(x + 0.5 - centre, y + 0.5 - centre) < radius - 0.5
                     and luminance(c) < dark}


def lamps(art_dir):
    """{(kind, vision): {state: Lamp}}"""
    result = {}
    for pattern, centre, radius in KINDS:
        pictures = {state: read_xpm(os.path.join(art_dir, pattern % state + ".xpm")) for state in STATES}
        for vision, matrix in VISIONS.items():
            result[(pattern, vision)] = {state: Lamp(pictures[state], centre, radius, matrix) for state in STATES}
    return result


def check(art_dir):
    failures = []
    for (kind, vision), seen in lamps(art_dir).items():
        for i, a in enumerate(STATES):
            if not seen[a].mark:
                failures.append(f"{kind % a} under {vision}: no mark")
            for b in STATES[i + 1:]:
                ratio = contrast(seen[a].body, seen[b].body)
                delta = math.dist(lab(seen[a].body), lab(seen[b].body))
                shapes = len(seen[a].mark ^ seen[b].mark)
                print(f"{kind % '*':12} {vision:13} {a:>6}/{b:<6} contrast {ratio:4.2f}  dE {delta:5.1f}  "
                      f"marks differ in {shapes:2} pixels")
                if ratio < MIN_CONTRAST:
                    failures.append(f"{kind % '*'} {a}/{b} under {vision}: contrast {ratio:.2f} < {MIN_CONTRAST}")
                if delta < MIN_DELTA_E:
                    failures.append(f"{kind % '*'} {a}/{b} under {vision}: dE {delta:.1f} < {MIN_DELTA_E}")
                if shapes < MIN_MARK_PIXELS:
                    failures.append(f"{kind % '*'} {a}/{b} under {vision}: marks differ in {shapes} pixels")
    return failures


def write_picture(art_dir, path, scale=6, gap=4):
    """A row per vision: the LEDs (idle, dialling, connected, unlit), then the list's icons."""
    names = [f"led_{s}" for s in ("red", "yellow", "green", "unlit")] + [f"lamp_{s}_16" for s in STATES]
    pictures = [read_xpm(os.path.join(art_dir, name + ".xpm")) for name in names]
    cell = 16 * scale + gap
    width, height = len(pictures) * cell + gap, len(VISIONS) * cell + gap
    canvas = [[(255, 255, 255)] * width for _ in range(height)]
    for row, matrix in enumerate(VISIONS.values()):
        for column, pixels in enumerate(pictures):
            left, top = gap + column * cell, gap + row * cell
            for y, line in enumerate(pixels):
                for x, c in enumerate(line):
                    shown = (235, 235, 235) if c is None else to_srgb(simulate(to_linear(c), matrix))
                    for dy in range(scale):
                        canvas[top + y * scale + dy][left + x * scale:left + (x + 1) * scale] = [shown] * scale
    raw = bytearray()
    for line in canvas:
        raw.append(0)
        for c in line:
            raw.extend(c)
    with open(path, "wb") as f:
        f.write(make_art.png_bytes(width, height, raw, 2))


def main(argv):
    if not argv:
        raise SystemExit(__doc__)
    art_dir = argv[0]
    if len(argv) >= 3 and argv[1] == "--picture":
        write_picture(art_dir, argv[2])
    failures = check(art_dir)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
