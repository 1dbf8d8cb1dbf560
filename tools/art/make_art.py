#!/usr/bin/env python3
"""Draws the program's bitmaps and icons and writes them as XPM text into src/resources/qt/art/.

The XPM files are what the program compiles in; this script is only the easiest way to change
them. Run it from anywhere:  python3 tools/art/make_art.py [--scale 1|2] [--preview DIR]
It writes every picture twice: as the resources name it and, named with "_2x", with twice the
pixels each way for screens of twice the density; --scale writes only the one.
With --preview it also writes each picture as a PNG, scaled up, for looking at.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ART_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "src", "resources", "qt", "art"))

CLEAR = None  # transparent pixel (XPM colour "None")


# ---- canvas ------------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def hline(self, x0, x1, y, c):
        self.rect(x0, y, x1, y, c)

    def vline(self, x, y0, y1, c):
        self.rect(x, y0, x, y1, c)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def bevel_box(self, x0, y0, x1, y1, outline, face, light, shade):
        """A raised box: outline, light top/left edge, shaded bottom/right edge."""
        self.rect(x0, y0, x1, y1, face)
        self.frame(x0, y0, x1, y1, outline)
        self.hline(x0 + 1, x1 - 1, y0 + 1, light)
        self.vline(x0 + 1, y0 + 1, y1 - 1, light)
        self.hline(x0 + 1, x1 - 1, y1 - 1, shade)
        self.vline(x1 - 1, y0 + 2, y1 - 1, shade)

    def sunken_box(self, x0, y0, x1, y1, dark, light):
        """A recess: dark top/left edge, light bottom/right edge (fill left to the caller)."""
        self.hline(x0, x1, y0, dark)
        self.vline(x0, y0, y1, dark)
        self.hline(x0 + 1, x1, y1, light)
        self.vline(x1, y0 + 1, y1, light)

    def grid(self, x0, y0, rows, palette):
        """Paints an ASCII drawing; characters missing from palette leave the pixel as it is."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in palette:
                    self.set(x0 + dx, y0 + dy, palette[ch])

    def colours(self):
        return {c for row in self.px for c in row}


def hexrgb(s):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16))


def mix(a, b, t):
    return tuple(max(0, min(255, round(a[i] + (b[i] - a[i]) * t))) for i in range(3))


def srgb_to_linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (srgb_to_linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


# ---- output ------------------------------------------------------------------------------

XPM_CHARS = " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|"


def to_xpm(name, canvas, max_colours):
    colours = sorted(canvas.colours(), key=lambda c: (c is not None, c or (0, 0, 0)))
    solid = [c for c in colours if c is not None]
    if max_colours is not None and len(solid) > max_colours:
        raise SystemExit(f"{name}: {len(solid)} colours, at most {max_colours} allowed")
    cpp = 1 if len(colours) <= len(XPM_CHARS) else 2
    keys = {}
    for i, c in enumerate(colours):
        if cpp == 1:
            keys[c] = XPM_CHARS[i]
        else:
            keys[c] = XPM_CHARS[i // len(XPM_CHARS)] + XPM_CHARS[i % len(XPM_CHARS)]
    lines = [f"{canvas.w} {canvas.h} {len(colours)} {cpp}"]
    for c in colours:
        colour_text = "None" if c is None else "#%02X%02X%02X" % c
        lines.append(f"{keys[c]} c {colour_text}")
    for row in canvas.px:
        lines.append("".join(keys[c] for c in row))
    body = ",\n".join(f'"{line}"' for line in lines)
    return f"/* XPM */\nstatic const char* const {name}_xpm[] = {{\n{body}\n}};\n"


def write_png(path, canvas, scale):
    w, h = canvas.w * scale, canvas.h * scale
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            c = canvas.px[y // scale][x // scale]
            if c is None:
                # checkerboard so that transparent pixels are visible as such
                c = (200, 200, 220) if ((x // 4 + y // 4) % 2) else (235, 235, 245)
            raw.extend(c)
    with open(path, "wb") as f:
        f.write(png_bytes(w, h, raw, 2))


def png_bytes(w, h, raw, colour_type):
    """A PNG file of 8-bit samples: raw holds the rows, each led by its filter byte; colour_type
    is 2 for RGB, 6 for RGBA."""
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


# ---- palette shared by the 16-colour drawings ---------------------------------------------

BUTTON_GREY = hexrgb("#C0C0C0")   # background of the bitmaps (the button face)
BLACK = hexrgb("#000000")
WHITE = hexrgb("#FFFFFF")
DARK_GREY = hexrgb("#404040")
MID_GREY = hexrgb("#808080")

# ---- LED lamps -----------------------------------------------------------------------------
# Lit lamps differ in brightness as well as in hue, so that green, yellow, red and dark are told
# apart without seeing colour: green is the brightest, yellow clearly below it, red darker again,
# the unlit lamp a dark grey. The plain body colour (the highlight sits up left) is what is
# compared; tests/tools/art/lamp_colour_vision_test.py checks the steps under the common
# colour-vision deficiencies too.
LAMPS = {
    # name: (body, lighter upper-left tone, darker lower-right tone, highlight, glint)
    "green": (hexrgb("#7CFF7C"), hexrgb("#C4FFC4"), hexrgb("#18C018"), hexrgb("#E4FFE4"), WHITE),
    "yellow": (hexrgb("#E09C00"), hexrgb("#FFCC40"), hexrgb("#A06600"), hexrgb("#FFE8A8"), WHITE),
    "red": (hexrgb("#D81818"), hexrgb("#F06050"), hexrgb("#900000"), hexrgb("#FFC0B8"), WHITE),
    "unlit": (hexrgb("#2E2E2E"), hexrgb("#4C4C4C"), hexrgb("#1C1C1C"), hexrgb("#7C7C7C"), hexrgb("#B0B0B0")),
}

# Each lit state also carries a mark of its own in a deep shade of its colour, so that it is told
# by its shape as well, by anyone and at a glance: a plus on the connected green, a dot on the
# dialling yellow, a minus on the idle red (the pipe lamp reads the same way: green plus, the
# server answers; red minus, it does not). The unlit lamp, the dark phase of a blink, has none.
MARKS = {"green": "plus", "yellow": "dot", "red": "minus", "unlit": None}


def mark_colour(state):
    return mix(LAMPS[state][0], BLACK, 0.72)


def in_mark(mark, x, y, c, r, scale=1):
    """Whether pixel (x, y) belongs to the mark of a lamp of radius r centred at (c, c); the
    strokes' widths are given for scale 1."""
    dx, dy = x + 0.5 - c, y + 0.5 - c
    arm = r * 0.62
    bar = abs(dy) < 1 * scale and abs(dx) < arm
    if mark == "minus":
        return bar
    if mark == "plus":
        return bar or (abs(dx) < 1 * scale and abs(dy) < arm)
    if mark == "dot":
        return math.hypot(dx, dy) < 1.6 * scale
    return False


def in_disc(x, y, c, r):
    return math.hypot(x + 0.5 - c, y + 0.5 - c) <= r


def light_side(x, y, c):
    """> 0 towards the light in the upper left, < 0 away from it, in -1..1."""
    dx, dy = x + 0.5 - c, y + 0.5 - c
    d = math.hypot(dx, dy) or 1.0
    return -(dx + dy) / (math.sqrt(2) * d)


def draw_lamp(canvas, c, r, state, scale=1):
    """A round glass lamp centred at (c, c), lit from the upper left, with a glint up left and
    the state's mark in the middle; the glint's size is given for scale 1."""
    body, light, dark, highlight, glint = LAMPS[state]
    g = c - r * 0.42
    for y in range(canvas.h):
        for x in range(canvas.w):
            if not in_disc(x, y, c, r):
                continue
            dx, dy = x + 0.5 - c, y + 0.5 - c
            t = -(dx + dy) / (math.sqrt(2) * r)
            col = light if t > 0.55 else dark if t < -0.5 else body
            dg = math.hypot(x + 0.5 - g, y + 0.5 - g)
            col = glint if dg < 0.75 * scale else highlight if dg < 1.2 * scale else col
            if in_mark(MARKS[state], x, y, c, r, scale):
                col = mark_colour(state)
            canvas.set(x, y, col)


def draw_ring(canvas, c, r_out, r_in, towards_light, middle, away_from_light):
    for y in range(canvas.h):
        for x in range(canvas.w):
            if in_disc(x, y, c, r_out) and not in_disc(x, y, c, r_in):
                t = light_side(x, y, c)
                canvas.set(x, y, towards_light if t > 0.3 else away_from_light if t < -0.3 else middle)


def led_bitmap(state, scale=1):
    s = scale
    c = Canvas(14 * s, 14 * s, BUTTON_GREY)
    # a sunken socket: shaded towards the light, lit away from it, as a recess looks
    draw_ring(c, 7 * s, 7.2 * s, 6.2 * s, MID_GREY, hexrgb("#A0A0A0"), WHITE)
    draw_ring(c, 7 * s, 6.2 * s, 5.2 * s, BLACK, BLACK, BLACK)
    draw_lamp(c, 7 * s, 5.2 * s, state, s)
    return c


def lamp_icon(state, scale=1):
    s = scale
    c = Canvas(16 * s, 16 * s, CLEAR)
    # a raised grey ring with a dark edge round the lamp
    draw_ring(c, 8 * s, 8.2 * s, 7.3 * s, DARK_GREY, DARK_GREY, DARK_GREY)
    draw_ring(c, 8 * s, 7.3 * s, 5.2 * s, hexrgb("#F0F0F0"), hexrgb("#B8B8B8"), hexrgb("#787878"))
    draw_ring(c, 8 * s, 5.2 * s, 4.4 * s, DARK_GREY, DARK_GREY, DARK_GREY)
    draw_lamp(c, 8 * s, 4.4 * s, state, s)
    return c


# ---- two computers joined by a cable ------------------------------------------------------

CASE = hexrgb("#E4DEC8")
CASE_LIGHT = hexrgb("#FFFDF4")
CASE_SHADE = hexrgb("#A49C84")
SCREEN = hexrgb("#0A2A8C")
SCREEN_LIGHT = hexrgb("#3C78E8")
SCREEN_GLARE = hexrgb("#A8C8FF")
POWER_LED = hexrgb("#00D000")
SLOT = hexrgb("#505050")
CABLE = hexrgb("#202020")
CABLE_LIGHT = hexrgb("#707070")


def draw_monitor(c, x0, y0, x1, y1, bezel):
    c.bevel_box(x0, y0, x1, y1, BLACK, CASE, CASE_LIGHT, CASE_SHADE)
    sx0, sy0, sx1, sy1 = x0 + bezel, y0 + bezel, x1 - bezel, y1 - bezel - 1
    c.rect(sx0, sy0, sx1, sy1, SCREEN)
    c.sunken_box(sx0 - 1, sy0 - 1, sx1 + 1, sy1 + 1, CASE_SHADE, CASE_LIGHT)
    # text lines on the screen and a glare in its upper left corner
    for i, y in enumerate(range(sy0 + 2, sy1 - 1, 2)):
        length = (sx1 - sx0 - 3) * (3 + (i * 5) % 4) // 6
        c.hline(sx0 + 2, sx0 + 2 + length, y, SCREEN_LIGHT)
    c.hline(sx0, sx0 + 2, sy0, SCREEN_GLARE)
    c.vline(sx0, sy0, sy0 + 2, SCREEN_GLARE)


def draw_case(c, x0, y0, x1, y1, slot_from, led_at):
    c.bevel_box(x0, y0, x1, y1, BLACK, CASE, CASE_LIGHT, CASE_SHADE)
    mid = (y0 + y1) // 2
    c.hline(slot_from, x1 - 3, mid, SLOT)
    c.hline(slot_from, x1 - 3, mid + 1, CASE_LIGHT)
    c.set(led_at, y1 - 2, POWER_LED)
    c.set(led_at + 1, y1 - 2, POWER_LED)


def draw_stand(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, CASE_SHADE)
    c.vline(x0, y0, y1, BLACK)
    c.vline(x1, y0, y1, BLACK)


def draw_cable(c, x, top, turn, end):
    """Down column x from the back of the large case to row turn, round the corner, and along to
    column end, where the small case is."""
    cable = [(x, y) for y in range(top, turn)] + [(x + 1, turn), (x + 2, turn + 1)] + \
        [(i, turn + 2) for i in range(x + 3, end)]
    for px, py in cable:
        c.set(px, py, CABLE)
        c.set(px + 1, py, CABLE_LIGHT) if py < turn else c.set(px, py - 1, CABLE_LIGHT)
    c.set(x + 1, turn - 1, CABLE_LIGHT)
    c.set(x + 2, turn, CABLE_LIGHT)
    c.set(x + 3, turn + 1, CABLE_LIGHT)


def draw_computers(size, background):
    c = Canvas(size, size, background)
    if size == 40:
        draw_monitor(c, 3, 0, 21, 15, 3)
        draw_stand(c, 9, 16, 15, 17)
        draw_case(c, 0, 18, 24, 25, 13, 3)
        draw_monitor(c, 26, 21, 38, 31, 2)
        draw_stand(c, 30, 32, 34, 32)
        draw_case(c, 24, 33, 39, 38, 31, 26)
        draw_cable(c, 6, 26, 34, 24)
    elif size == 32:
        draw_monitor(c, 2, 0, 17, 12, 2)
        draw_stand(c, 7, 13, 12, 13)
        draw_case(c, 0, 14, 19, 20, 10, 2)
        draw_monitor(c, 21, 17, 31, 25, 2)
        draw_stand(c, 24, 26, 28, 26)
        draw_case(c, 19, 27, 31, 31, 25, 21)
        draw_cable(c, 5, 21, 27, 19)
    else:
        raise ValueError(size)
    return c


# ---- telephones --------------------------------------------------------------------------

PHONE_PALETTE = {
    "K": BLACK,
    "D": hexrgb("#383838"),
    "G": hexrgb("#707070"),
    "L": hexrgb("#A8A8A8"),
    "W": WHITE,
    "R": hexrgb("#E00000"),
    "r": hexrgb("#800000"),
    "P": hexrgb("#FF7070"),
    ".": BUTTON_GREY,
}

PHONE_ON_CRADLE = [
    # the handset lies across the top, its ear and mouth pieces in the cradle
    "................",
    "................",
    "................",
    "..KKKKKKKKKKKK..",
    ".KLLLLLLLLLLLLK.",
    "KLLGGGGGGGGGGGDK",
    "KGGDKKKKKKKKDDDK",
    "KGDDK......KDDDK",
    ".KKKGKKKKKKGKKK.",
    ".KGGGGGGGGGGGGK.",
    ".KGDDDDDDDDDDDK.",
    "KGDDWWDWWDWWDDDK",
    "KGDDDDDDDDDDDDDK",
    "KGDDWWDWWDWWDDDK",
    "KGDDDDDDDDDDDDDK",
    "KGDDWWDWWDWWDDDK",
    "KDDDDDDDDDDDDDDK",
    ".KKKKKKKKKKKKKK.",
    "................",
]

PHONE_LIFTED = [
    # the handset raised and tilted above the empty cradle, its cord down the left side
    "........KKKKKK..",
    "....KKKKLLLLLLK.",
    "..KKLLLLGGGGGGDK",
    ".KLLGGGGKKKKDDDK",
    "KLGGKKKK....KDDK",
    "KGDDK........KK.",
    "KGDDK...........",
    ".KKK............",
    "..K..KK....KK...",
    ".K..KGDK..KGDK..",
    "K.KKKKKKKKKKKKK.",
    ".KGGGGGGGGGGGGK.",
    "KGDDWWDWWDWWDDDK",
    "KGDDDDDDDDDDDDDK",
    "KGDDWWDWWDWWDDDK",
    "KGDDDDDDDDDDDDDK",
    "KGDDWWDWWDWWDDDK",
    "KDDDDDDDDDDDDDDK",
    ".KKKKKKKKKKKKKK.",
]

ARROW_HEAD = [
    "..Rr..",
    ".RRrr.",
    "RRRrrr",
]
ARROW_SHAFT = "..Rr.."


def arrow(up, length):
    rows = [ARROW_SHAFT] * (length - len(ARROW_HEAD))
    return ARROW_HEAD + rows if up else rows + ARROW_HEAD[::-1]


def phone_lifted():
    c = Canvas(22, 19, BUTTON_GREY)
    c.grid(0, 0, PHONE_LIFTED, PHONE_PALETTE)
    c.grid(16, 2, arrow(True, 11), PHONE_PALETTE)
    return c


def phone_on_cradle():
    c = Canvas(22, 19, BUTTON_GREY)
    c.grid(0, 0, PHONE_ON_CRADLE, PHONE_PALETTE)
    c.grid(16, 5, arrow(False, 11), PHONE_PALETTE)
    return c


# ---- information sign ---------------------------------------------------------------------

PAGE = hexrgb("#D8D8D8")
PAGE_LIGHT = hexrgb("#F4F4F4")
PAGE_EDGE = hexrgb("#707070")
PAGE_TEXT = hexrgb("#9C9C9C")
BLUE = hexrgb("#1848C8")
BLUE_LIGHT = hexrgb("#5C8CF0")
BLUE_LIGHTER = hexrgb("#88AEFA")
BLUE_DARK = hexrgb("#1034A0")
BLUE_DARKER = hexrgb("#0C2478")
BLUE_EDGE = hexrgb("#061450")


def information(size):
    c = Canvas(size, size, CLEAR)
    s = size / 32.0
    # the page, its top right corner folded over
    px0, py0, px1, py1 = round(12 * s), round(1 * s), round(30 * s), round(29 * s)
    fold = round(6 * s)
    for y in range(py0, py1 + 1):
        for x in range(px0, px1 + 1):
            if (x - (px1 - fold)) > (y - py0):
                continue  # cut-off corner
            edge = x in (px0, px1) or y in (py0, py1) or (x - (px1 - fold)) == (y - py0)
            c.set(x, y, PAGE_EDGE if edge else PAGE)
    # the fold: a small triangle of lighter paper
    for k in range(fold):
        for j in range(k + 1):
            c.set(px1 - fold + j, py0 + k, PAGE_LIGHT)
        c.set(px1 - fold, py0 + k, PAGE_EDGE)
        c.set(px1 - fold + k, py0 + fold, PAGE_EDGE)
        c.set(px1 - fold + k, py0 + k, PAGE_EDGE)
    c.set(px1 - fold, py0 + fold, PAGE_EDGE)
    # lines of text
    for y in range(py0 + round(4 * s), py1 - 1, max(2, round(2.5 * s))):
        x_end = px1 - 2 if y > py0 + fold + 1 else px1 - fold - 2
        c.hline(px0 + 2, x_end, y, PAGE_TEXT)
    # the blue disc in front, lower left
    cx, cy, r = 12.5 * s, 18.5 * s, 11.6 * s
    for y in range(size):
        for x in range(size):
            X, Y = x + 0.5, y + 0.5
            d = math.hypot(X - cx, Y - cy)
            if d > r:
                continue
            t = ((cx - X) + (cy - Y)) / (math.sqrt(2) * r)
            tones = ((0.65, BLUE_LIGHTER), (0.3, BLUE_LIGHT), (-0.3, BLUE), (-0.65, BLUE_DARK))
            col = next((tone for limit, tone in tones if t > limit), BLUE_DARKER)
            if d > r - 1.0:
                col = BLUE_EDGE
            c.set(x, y, col)
    # the white "i": a dot above a stem with a foot
    w = max(2, round(3 * s))
    x0 = round(cx) - w // 2
    dot_y = round(cy - 7.5 * s)
    c.rect(x0, dot_y, x0 + w - 1, dot_y + w - 1, WHITE)
    stem_top = dot_y + w + max(1, round(1.5 * s))
    stem_bottom = round(cy + 6.5 * s)
    c.rect(x0, stem_top, x0 + w - 1, stem_bottom, WHITE)
    c.hline(x0 - max(1, round(1.3 * s)), x0 + w - 1, stem_top, WHITE)  # serif at the top left
    foot = max(1, round(1.5 * s))
    c.hline(x0 - foot, x0 + w - 1 + foot, stem_bottom, WHITE)
    return c


# ---- question mark (full colour) -----------------------------------------------------------

def _seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy))


def _question_path(s):
    """The centre line of the glyph in a 40-unit box: a hook then a stem, plus the dot."""
    cx, cy, r = 19.5, 12.6, 7.9
    pts = []
    for i in range(0, 25):
        a = math.radians(195 - i * 10)  # from the left, over the top, down the right side
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    # then back in towards the middle and straight down
    (x0, y0), (qx, qy), (x1, y1) = pts[-1], (20.0, 19.8), (20.0, 23.0)
    for i in range(1, 9):
        t = i / 8
        pts.append(((1 - t) ** 2 * x0 + 2 * t * (1 - t) * qx + t * t * x1,
                    (1 - t) ** 2 * y0 + 2 * t * (1 - t) * qy + t * t * y1))
    pts.append((20.0, 24.0))
    return [(x * s, y * s) for x, y in pts], (20.0 * s, 33.9 * s)


def question(size):
    s = size / 40.0
    path, dot = _question_path(s)
    half = 3.3 * s      # half the stroke width
    dot_r = 3.4 * s
    depth = 1.8 * s     # extrusion to the lower right

    def field(x, y):
        """(distance to the centre line, stroke radius) of the nearer part."""
        d = min(_seg_dist(x, y, *path[i], *path[i + 1]) for i in range(len(path) - 1))
        dd = math.hypot(x - dot[0], y - dot[1])
        return (d, half) if d - half < dd - dot_r else (dd, dot_r)

    light = (-0.55, -0.65, 0.52)
    ln = math.sqrt(sum(v * v for v in light))
    light = tuple(v / ln for v in light)
    c = Canvas(size, size, CLEAR)
    n = 4  # samples per pixel side
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(n):
                for sx in range(n):
                    X, Y = x + (sx + 0.5) / n, y + (sy + 0.5) / n
                    d, rad = field(X, Y)
                    if d < rad:
                        # the face is a rounded tube: its normal tilts outwards towards the edge
                        k = min(d / rad, 1.0)
                        # direction from centre line to this point, from a numeric gradient
                        e = 0.05
                        gx = field(X + e, Y)[0] - field(X - e, Y)[0]
                        gy = field(X, Y + e)[0] - field(X, Y - e)[0]
                        gl = math.hypot(gx, gy) or 1.0
                        nz = math.sqrt(max(0.0, 1 - (k * 0.92) ** 2))
                        nx, ny = gx / gl * k * 0.92, gy / gl * k * 0.92
                        diff = max(0.0, nx * light[0] + ny * light[1] + nz * light[2])
                        hx, hy, hz = light[0], light[1], light[2] + 1.0
                        hl = math.sqrt(hx * hx + hy * hy + hz * hz)
                        shine = max(0.0, (nx * hx + ny * hy + nz * hz) / hl) ** 28
                        base = (0.30 + 0.78 * diff)
                        col = (250 * base + 255 * shine, 34 * base + 240 * shine, 26 * base + 230 * shine)
                        cover += 1
                    else:
                        # the extruded side, seen below and right of the face
                        side = False
                        for step in (0.25, 0.5, 0.75, 1.0):
                            d2, rad2 = field(X - depth * step, Y - depth * step)
                            if d2 < rad2:
                                side = True
                                shade = 0.35 + 0.25 * step
                                break
                        if not side:
                            continue
                        col = (150 * (1.1 - shade), 8, 8)
                        cover += 1
                    for i in range(3):
                        acc[i] += col[i]
            if cover * 2 >= n * n:  # a one-bit mask: the pixel is there when half of it is
                c.set(x, y, tuple(max(0, min(255, round(v / cover))) for v in acc))
    return c


# ---- twice the pixels ----------------------------------------------------------------------

def doubled(canvas):
    """A pixel drawing at twice its size for screens of twice the density: each pixel becomes four
    (Scale2x), and where two edges meet at a corner the corner is rounded off, so that slopes
    and curves come out smoother than plain doubling; straight edges stay sharp."""
    out = Canvas(canvas.w * 2, canvas.h * 2, CLEAR)
    def at(x, y):
        return canvas.px[min(max(y, 0), canvas.h - 1)][min(max(x, 0), canvas.w - 1)]
    for y in range(canvas.h):
        for x in range(canvas.w):
            p, a, b, c, d = at(x, y), at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            e = [p, p, p, p]
            if c == a and c != d and a != b:
                e[0] = a
            if a == b and a != c and b != d:
                e[1] = b
            if d == c and d != b and c != a:
                e[2] = c
            if b == d and b != a and d != c:
                e[3] = d
            out.set(2 * x, 2 * y, e[0])
            out.set(2 * x + 1, 2 * y, e[1])
            out.set(2 * x, 2 * y + 1, e[2])
            out.set(2 * x + 1, 2 * y + 1, e[3])
    return out


# ---- the catalogue ------------------------------------------------------------------------

def pictures(scale=1):
    """Every picture at scale 1 (the sizes the resources name) or 2 (for screens of twice the
    density: the same picture with twice the pixels each way, named with "_2x")."""
    s = scale
    suffix = "" if s == 1 else f"_{s}x"
    # Shapes (lamps, sign, question mark) are drawn anew at the size; the drawings laid out in
    # fixed pixels (computers, telephones) are doubled.
    yield "computers_on_grey_40" + suffix, maybe_doubled(draw_computers(40, BUTTON_GREY), s), 16
    for state in ("green", "yellow", "red", "unlit"):
        yield f"led_{state}" + suffix, led_bitmap(state, s), 16
    yield "phone_lifted" + suffix, maybe_doubled(phone_lifted(), s), 16
    yield "phone_on_cradle" + suffix, maybe_doubled(phone_on_cradle(), s), 16
    yield "computers_32" + suffix, maybe_doubled(draw_computers(32, CLEAR), s), 16
    yield "computers_40" + suffix, maybe_doubled(draw_computers(40, CLEAR), s), 16
    yield "information_32" + suffix, information(32 * s), 16
    yield "information_40" + suffix, information(40 * s), 16
    yield "question_32" + suffix, question(32 * s), None
    yield "question_40" + suffix, question(40 * s), None
    for state in ("red", "yellow", "green"):
        yield f"lamp_{state}_16" + suffix, lamp_icon(state, s), 16


def maybe_doubled(canvas, scale):
    if scale == 1:
        return canvas
    if scale != 2:
        raise ValueError(scale)
    return doubled(canvas)


def main(argv):
    preview = None
    scales = (1, 2)
    while argv:
        if len(argv) >= 2 and argv[0] == "--preview":
            preview = argv[1]
            os.makedirs(preview, exist_ok=True)
            argv = argv[2:]
        elif len(argv) >= 2 and argv[0] == "--scale" and argv[1] in ("1", "2"):
            scales = (int(argv[1]),)
            argv = argv[2:]
        else:
            sys.exit("usage: make_art.py [--scale 1|2] [--preview DIR]")
    os.makedirs(ART_DIR, exist_ok=True)
    for name, canvas, max_colours in (p for s in scales for p in pictures(s)):
        with open(os.path.join(ART_DIR, name + ".xpm"), "w") as f:
            f.write(to_xpm(name, canvas, max_colours))
        if preview:
            write_png(os.path.join(preview, name + ".png"), canvas, 12)
        solid = len([c for c in canvas.colours() if c is not None])
        print(f"{name}: {canvas.w}x{canvas.h}, {solid} colours")
    for state, lamp in LAMPS.items():
        print(f"lamp {state}: body luminance {luminance(lamp[0]):.3f}")


if __name__ == "__main__":
    main(sys.argv[1:])
