#!/usr/bin/env python3
"""Writes the program icon for the desktop: the two computers of icon 1 as a scalable SVG and as
PNGs at the sizes of the hicolor icon theme, into data/icons/.

Both come from the 32 x 32 drawing of make_art.py, so the desktop shows the very picture the
program's own windows show: the SVG draws every pixel as a square (merged into runs), and each
PNG is that drawing resampled by area, exact at 16, 32, 64, 128 and 256, softened only at the
in-between sizes. Run it after changing the computers drawing:

    python3 tools/art/make_desktop_icons.py

Needs only Python 3; the output is deterministic.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import CLEAR, draw_computers, png_bytes  # noqa: E402

ICON_NAME = "org.tarvikrm.Monitor"
ICON_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons"))
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def svg(canvas):
    shapes = []
    for y, row in enumerate(canvas.px):
        x = 0
        while x < canvas.w:
            colour = row[x]
            run = 1
            while x + run < canvas.w and row[x + run] == colour:
                run += 1
            if colour is not CLEAR:
                shapes.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" fill="#%02x%02x%02x"/>' % colour)
            x += run
    body = "\n  ".join(shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{canvas.w}" height="{canvas.h}" '
            f'viewBox="0 0 {canvas.w} {canvas.h}" shape-rendering="crispEdges">\n'
            f'  <title>Tarvik Remote Monitor</title>\n  {body}\n</svg>\n')


def resampled(canvas, size):
    """RGBA rows at size x size: each target pixel averages the source area it covers, colours
    weighted by their coverage so that clear pixels do not darken the edges."""
    scale = canvas.w / size
    rows = []
    for ty in range(size):
        row = []
        y0, y1 = ty * scale, (ty + 1) * scale
        for tx in range(size):
            x0, x1 = tx * scale, (tx + 1) * scale
            r = g = b = a = 0.0
            for sy in range(int(y0), min(canvas.h, int(-(-y1 // 1)))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(canvas.w, int(-(-x1 // 1)))):
                    w = (min(x1, sx + 1) - max(x0, sx)) * wy
                    colour = canvas.px[sy][sx]
                    if w <= 0 or colour is CLEAR:
                        continue
                    r += colour[0] * w
                    g += colour[1] * w
                    b += colour[2] * w
                    a += w
            area = scale * scale
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / area)))
        rows.append(row)
    return rows


def png(rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)
    return png_bytes(len(rows[0]), len(rows), raw, 6)


def main():
    drawing = draw_computers(32, CLEAR)
    os.makedirs(os.path.join(ICON_DIR, "scalable"), exist_ok=True)
    with open(os.path.join(ICON_DIR, "scalable", ICON_NAME + ".svg"), "w") as f:
        f.write(svg(drawing))
    for size in SIZES:
        folder = os.path.join(ICON_DIR, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, ICON_NAME + ".png"), "wb") as f:
            f.write(png(resampled(drawing, size)))
        print(f"{ICON_NAME}: {size}x{size}")


if __name__ == "__main__":
    main()
