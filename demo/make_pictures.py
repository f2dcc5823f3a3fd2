#!/usr/bin/env python3
"""Draws the demo title's pictures into demo/qd_gra as PNG files (cvdtool build encodes them).

The committed PNGs were made with this script; run it again after changing a drawing:
    python3 demo/make_pictures.py
Only the standard library is used. Shapes are sampled 4 times a pixel so edges and masks are
smooth; masks are grey pictures (0 keeps the background, 255 takes the picture).
"""

import math
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qd_gra")


def write_png(path, width, height, rows, grey=False):
    """rows: a list of bytes per row (RGB, or one byte a pixel when grey)."""
    raw = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        # The "Up" filter: most rows of these drawings repeat the row above.
        raw.append(2)
        raw.extend((a - b) & 0xFF for a, b in zip(row, previous))
        previous = row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 0 if grey else 2
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


SAMPLES = [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)]


def render(width, height, shapes, background=None):
    """shapes: (inside(x, y) -> bool, colour) drawn in order. Returns colour rows, mask rows."""
    colour_rows, mask_rows = [], []
    for y in range(height):
        crow, mrow = bytearray(), bytearray()
        for x in range(width):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for dx, dy in SAMPLES:
                px, py = x + dx, y + dy
                hit = None
                for inside, colour in shapes:
                    if inside(px, py):
                        hit = colour(px, py) if callable(colour) else colour
                if hit is None and background is not None:
                    hit = background(px, py)
                if hit is not None:
                    cover += 1
                    for i in range(3):
                        acc[i] += hit[i]
            if cover:
                crow.extend(int(round(a / cover)) for a in acc)
            else:
                crow.extend((0, 0, 0))
            mrow.append(cover * 255 // len(SAMPLES))
        colour_rows.append(bytes(crow))
        mask_rows.append(bytes(mrow))
    return colour_rows, mask_rows


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def trapezoid(top, bottom, top_half, bottom_half, cx):
    def inside(x, y):
        if y < top or y > bottom:
            return False
        half = top_half + (bottom_half - top_half) * (y - top) / (bottom - top)
        return abs(x - cx) <= half
    return inside


def garden():
    """The garden by day: a sky, far hills, a lawn with a path, flower beds."""
    sky_top, sky_low = (70, 120, 200), (180, 215, 240)
    hill, lawn, lawn_near, path = (90, 150, 90), (110, 175, 80), (80, 150, 60), (200, 180, 140)
    flowers = [(60 + 52 * i, 470 + (i * 37) % 60, ((230, 120, 160), (250, 220, 90), (240, 240, 250))[i % 3])
               for i in range(15)]
    rows = []
    for y in range(600):
        row = bytearray()
        for x in range(800):
            if y < 330 - 40 * math.sin(x / 130.0) - 20 * math.sin(x / 47.0 + 1):
                c = mix(sky_top, sky_low, y / 330.0)
                if (x - 640) ** 2 + (y - 90) ** 2 < 45 ** 2:
                    c = (255, 245, 200)  # the sun
            elif y < 360:
                c = hill
            else:
                c = mix(lawn, lawn_near, (y - 360) / 240.0)
                for fx, fy, fc in flowers:
                    if (x - fx) ** 2 + (y - fy) ** 2 < 49:
                        c = fc
                if abs(x - 400) < 30 + (y - 360) * 0.8:
                    c = path
            row.extend(c)
        rows.append(bytes(row))
    write_png(os.path.join(HERE, "Agarden.png"), 800, 600, rows)


def lantern():
    """A stone lantern, side by side: the colour on the left, its mask on the right."""
    stone, dark, light = (150, 150, 145), (95, 95, 92), (255, 220, 120)
    shapes = [
        (trapezoid(150, 190, 18, 28, 50), stone),        # the foot
        (trapezoid(60, 150, 8, 8, 50), dark),            # the post
        (trapezoid(40, 70, 30, 30, 50), stone),          # the fire box
        (trapezoid(45, 65, 12, 12, 50), light),          # its light
        (trapezoid(18, 40, 8, 45, 50), dark),            # the roof
        (circle(50, 14, 7), stone),                      # the top
    ]
    colour, mask = render(100, 190, shapes)
    side = [c + bytes(m for m in mrow for _ in range(3)) for c, mrow in zip(colour, mask)]
    write_png(os.path.join(HERE, "Plantern.png"), 200, 190, side)


def person(name, hair, dress, ribbon):
    """A standing picture of 200x460 and its mask picture ("M" in place of the first letter)."""
    skin = (250, 220, 195)
    shapes = [
        (ellipse(100, 95, 62, 72), hair),                       # hair behind
        (trapezoid(150, 455, 38, 92, 100), dress),             # the dress
        (trapezoid(150, 200, 30, 40, 100), mix(dress, (255, 255, 255), 0.35)),  # the collar
        (ellipse(100, 100, 46, 54), skin),                     # the face
        (trapezoid(40, 75, 46, 52, 100), hair),                # the fringe
        (circle(82, 108, 5), (60, 50, 70)),                    # eyes
        (circle(118, 108, 5), (60, 50, 70)),
        (ellipse(100, 135, 9, 3), (210, 120, 120)),            # mouth
        (circle(150, 55, 14), ribbon),                          # a ribbon
    ]
    colour, mask = render(200, 460, shapes)
    write_png(os.path.join(HERE, "B" + name + ".png"), 200, 460, colour)
    write_png(os.path.join(HERE, "M" + name + ".png"), 200, 460, mask, grey=True)


def petals():
    """The overlay: petals drifting over the scene, colour and mask side by side (1600x600)."""
    shapes = []
    for i in range(28):
        cx = (i * 263) % 780 + 10
        cy = (i * 149) % 560 + 20
        shade = (250, 190 + (i * 7) % 40, 210)
        angle = i * 0.7
        ca, sa = math.cos(angle), math.sin(angle)

        def inside(x, y, cx=cx, cy=cy, ca=ca, sa=sa):
            u = (x - cx) * ca + (y - cy) * sa
            v = -(x - cx) * sa + (y - cy) * ca
            return (u / 9.0) ** 2 + (v / 5.0) ** 2 <= 1
        shapes.append((inside, shade))
    colour, mask = render(800, 600, shapes)
    # The petals are a little see-through.
    side = [c + bytes(m * 200 // 255 for m in mrow for _ in range(3)) for c, mrow in zip(colour, mask)]
    write_png(os.path.join(HERE, "Opetals.png"), 1600, 600, side)


def rounded_box(width, height, radius):
    """Distance-based coverage of a rounded rectangle: 1 inside, 0 outside, soft at the edge."""
    def cover(x, y):
        dx = max(radius - x - 0.5, 0, x + 0.5 - (width - radius))
        dy = max(radius - y - 0.5, 0, y + 0.5 - (height - radius))
        d = math.hypot(dx, dy) - radius
        return min(1.0, max(0.0, 0.5 - d))
    return cover


def stacked(path, width, height, colour, coverage):
    """A picture of colour rows over coverage rows (grey), as the text window's pictures are."""
    rows = []
    for y in range(height):
        rows.append(bytes(c for x in range(width) for c in colour(x, y)))
    for y in range(height):
        rows.append(bytes(int(round(255 * coverage(x, y))) for x in range(width) for _ in range(3)))
    write_png(path, width, 2 * height, rows)


def text_window():
    """The text window's pictures: the window (sys_tw) with its tint mask (sys_tw1), the name
    plate (sys_np) and the four frames of the click-wait mark (sys_clickw)."""
    w, h, border = 760, 160, 3
    body, edge = (20, 30, 70), (200, 210, 240)  # TXW_COLOR_R/G/B: the body as drawn
    box = rounded_box(w, h, 14)
    inner = rounded_box(w - 2 * border, h - 2 * border, 12)

    def in_body(x, y):
        return inner(x - border, y - border)

    def colour(x, y):
        t = in_body(x, y)
        return mix(edge, body, t)

    def coverage(x, y):
        # TXW_ALPHA 160 in the body, a nearly opaque edge.
        t = in_body(x, y)
        return box(x, y) * (0.86 * (1 - t) + (160 / 255) * t)

    stacked(os.path.join(HERE, "sys_tw.png"), w, h, colour, coverage)
    write_png(os.path.join(HERE, "sys_tw1.png"), w, h,
              [bytes(int(round(255 * in_body(x, y))) for x in range(w) for _ in range(3))
               for y in range(h)])

    pw, ph = 200, 36
    plate = rounded_box(pw, ph, 10)
    stacked(os.path.join(HERE, "sys_np.png"), pw, ph,
            lambda x, y: mix((60, 80, 150), (30, 40, 90), y / ph),
            lambda x, y: plate(x, y) * 0.9)

    size, frames = 24, 4
    def mark(frame):
        drop = (0, 2, 4, 2)[frame]
        return lambda x, y: 1.0 if (6 + drop <= y <= 16 + drop and
                                    abs(x + 0.5 - 12) <= (16 + drop - y) * 0.6) else 0.0
    shapes = [mark(f) for f in range(frames)]
    stacked(os.path.join(HERE, "sys_clickw.png"), size * frames, size,
            lambda x, y: (250, 230, 150),
            lambda x, y: shapes[x // size](x % size, y))


def rounded_inside(x0, y0, x1, y1, r):
    """Inside test of a rectangle with rounded corners of radius r."""
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def choice_bars():
    """The choice bars "sys_sw" and "sys_sw2" (highlighted): 440x40 each, the coverage rows
    below the colour rows; the inside a little see-through."""
    width, height = 440, 40
    looks = {"sys_sw": ((40, 50, 90), (150, 160, 210)), "sys_sw2": ((200, 120, 60), (255, 230, 170))}
    for name, (fill, edge) in looks.items():
        shapes = [(rounded_inside(0.5, 0.5, width - 0.5, height - 0.5, 12), edge),
                  (rounded_inside(3, 3, width - 3, height - 3, 10),
                   lambda x, y, fill=fill: mix(fill, (255, 255, 255), 0.25 * (1 - y / height)))]
        colour, mask = render(width, height, shapes)
        mask = [bytes(m * 225 // 255 for m in row) for row in mask]
        stacked = colour + [bytes(m for m in row for _ in range(3)) for row in mask]
        write_png(os.path.join(HERE, name + ".png"), width, 2 * height, stacked)


def garden_map():
    """The click map of the garden ("Amap") and its parts sheet ("Pmap"), where the pond, the
    lantern and the gate are drawn lit: a region's rectangle of the sheet is its highlight."""
    paper, ink, lawn = (235, 225, 200), (90, 70, 50), (170, 200, 140)
    places = [  # (inside, colour, lit colour)
        (ellipse(205, 410, 115, 80), (90, 140, 200), (140, 200, 255)),                # the pond
        (trapezoid(230, 420, 25, 45, 585), (150, 150, 145), (255, 220, 120)),        # the lantern
        (trapezoid(60, 150, 55, 55, 400), (140, 90, 60), (230, 160, 90)),            # the gate
    ]
    for name, lit in (("Amap", False), ("Pmap", True)):
        rows = []
        for y in range(600):
            row = bytearray()
            for x in range(800):
                c = paper
                if 30 < x < 770 and 30 < y < 570:
                    c = lawn
                if abs(x - 400) < 18 + (y - 150) * 0.1 and y > 150:
                    c = (210, 190, 150)  # the path
                for inside, colour, bright in places:
                    if inside(x + 0.5, y + 0.5):
                        c = bright if lit else colour
                if x in (30, 770) or y in (30, 570):
                    c = ink
                row.extend(c)
            rows.append(bytes(row))
        write_png(os.path.join(HERE, name + ".png"), 800, 600, rows)
def night_sky():
    """A tall night sky (800x1200) for the scroll: deep blue at the top, the last of the dusk at
    the bottom, stars and a moon."""
    top, low = (10, 15, 45), (230, 140, 90)
    stars = [((i * 193) % 800, (i * 421) % 1000) for i in range(90)]
    rows = []
    for y in range(1200):
        row = bytearray()
        for x in range(800):
            c = mix(top, low, (y / 1200.0) ** 2)
            if (x - 600) ** 2 + (y - 160) ** 2 < 40 ** 2:
                c = (245, 240, 210)  # the moon
            row.extend(c)
        for sx, sy in stars:
            if sy == y:
                row[3 * sx:3 * sx + 3] = bytes((255, 255, 230))
        rows.append(bytes(row))
    write_png(os.path.join(HERE, "Anight.png"), 800, 1200, rows)


def wipe_pattern():
    """The wipe pattern: grey levels rising towards the centre, so a wipe opens from the middle."""
    rows = []
    for y in range(600):
        row = bytearray()
        for x in range(800):
            d = math.hypot((x - 400) / 400.0, (y - 300) / 300.0) / math.sqrt(2)
            g = max(0, min(255, int(255 * (1 - d))))
            row.extend((g, g, g))
        rows.append(bytes(row))
    write_png(os.path.join(HERE, "Gwipe.png"), 800, 600, rows)


def selection_tree():
    """The selection tree's pictures: the panel under the columns ("tree_base", at (0, 304)),
    the plate of tree 0 ("treelv1", at (34, 248)), and the item bars, normal and lit: column 1
    ("tree1a", "tree1b", 280x46), the first row of column 2 ("tree2a", "tree2b", 330x46, with a
    notch where the line from column 1 comes in) and its other rows ("tree3a", "tree3b")."""
    panel = rounded_box(760, 280, 18)
    stacked(os.path.join(HERE, "tree_base.png"), 800, 280,
            lambda x, y: mix((25, 45, 35), (10, 25, 20), y / 280),
            lambda x, y: panel(x - 20, y) * 0.8 if 20 <= x < 780 else 0.0)
    plate = rounded_box(240, 48, 16)
    leaf = ellipse(32, 24, 16, 9)
    stacked(os.path.join(HERE, "treelv1.png"), 240, 48,
            lambda x, y: (120, 190, 110) if leaf(x + 0.5, y + 0.5) else mix((70, 110, 70), (40, 70, 45), y / 48),
            plate)
    looks = {"a": ((40, 70, 55), (120, 160, 130), 0.85), "b": ((200, 150, 70), (255, 230, 160), 0.95)}
    for column, width in (("1", 280), ("2", 330), ("3", 330)):
        bar = rounded_box(width - 8, 40, 12)
        notch = trapezoid(14, 32, 0, 9, 4) if column == "2" else (lambda x, y: False)
        for look, (fill, edge, alpha) in looks.items():
            def colour(x, y, fill=fill, edge=edge):
                inner = bar(x - 5, y - 4) if 5 <= x < width - 3 else 0.0
                return mix(edge, mix(fill, (255, 255, 255), 0.2 * (1 - y / 46)), inner)

            def coverage(x, y, alpha=alpha):
                inside = bar(x - 4, y - 3) if 4 <= x < width - 4 else 0.0
                return max(inside * alpha, 1.0 if notch(x + 0.5, y + 0.5) else 0.0)
            stacked(os.path.join(HERE, "tree%s%s.png" % (column, look)), width, 46, colour, coverage)


def backlog_pictures():
    """The backlog screen's pictures: the scroll bar, its thumb and the arrows side by side
    (colour left, mask right; the arrows plain and lit), the voice marks stacked (colour over
    coverage, plain and lit). Sizes match LOG_BAR, LOG_BAR_INSIDE and LOG_BAR_UP/DOWN."""
    def side_by_side(name, width, height, shapes):
        colour, mask = render(width, height, shapes)
        rows = [c + bytes(m for m in mrow for _ in range(3)) for c, mrow in zip(colour, mask)]
        write_png(os.path.join(HERE, name + ".png"), 2 * width, height, rows)

    side_by_side("sys_bl_bar", 24, 440,
                 [(rounded_inside(8, 0.5, 16, 439.5, 4), (90, 100, 140))])
    side_by_side("sys_bl_cur", 24, 48,
                 [(rounded_inside(2, 1, 22, 47, 6), (210, 220, 250)),
                  (rounded_inside(5, 4, 19, 44, 4), (150, 170, 230))])

    def arrow(up):
        def inside(x, y):
            t = (y - 5) / 14 if up else (19 - y) / 14
            return 0 <= t <= 1 and abs(x - 12) <= 9 * t
        return inside
    for name, up in (("up", True), ("down", False)):
        side_by_side("sys_bl_%s1" % name, 24, 24, [(arrow(up), (170, 180, 220))])
        side_by_side("sys_bl_%s2" % name, 24, 24, [(arrow(up), (255, 230, 150))])

    note = [circle(6, 12, 4), trapezoid(2, 12, 1.2, 1.2, 9.3), trapezoid(2, 5, 4, 4, 12)]
    def coverage(x, y):
        return 1.0 if any(s(x + 0.5, y + 0.5) for s in note) else 0.0
    for name, colour in (("sys_bl_VR1", (170, 200, 250)), ("sys_bl_VR2", (255, 230, 150))):
        stacked(os.path.join(HERE, name + ".png"), 20, 16, lambda x, y, c=colour: c, coverage)


def flat(width, height, background, boxes):
    """Rows of a flat picture: the background colour with boxes (x0, y0, x1, y1, colour)."""
    rows = []
    for y in range(height):
        row = bytearray(bytes(background) * width)
        for x0, y0, x1, y1, colour in boxes:
            if y0 <= y < y1:
                row[3 * x0:3 * x1] = bytes(colour) * (x1 - x0)
        rows.append(bytes(row))
    return rows


SEGMENTS = {  # seven-segment digits: a b c d e f g
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
    5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg"}


def extras_pictures():
    """The gallery pages, their plates and digits, and the recollection screen's pictures."""
    # Gallery: three thumbnails of 160 x 120 at y 140, NEXT, PREV and EXIT below, page buttons
    # at the top right; the highlight picture is the same, brighter.
    for name, back, frame, button in (("vw_n", (30, 40, 70), (70, 90, 140), (60, 60, 90)),
                                      ("vw_h", (30, 40, 70), (150, 180, 240), (140, 140, 200))):
        boxes = [(x, 140, x + 160, 260, frame) for x in (80, 320, 560)]
        boxes += [(x, 520, x + 100, 560, button) for x in (80, 200, 620)]
        boxes += [(600, 20, 680, 50, button), (700, 20, 780, 50, button)]
        write_png(os.path.join(HERE, name + ".png"), 800, 600, flat(800, 600, back, boxes))
    for name, colour, cover in (("vw_plate", (40, 40, 60), 255), ("vw_plate2", (200, 200, 230), 110)):
        rows = flat(320, 120, colour, [(160, 0, 320, 120, (cover, cover, cover))])
        write_png(os.path.join(HERE, name + ".png"), 320, 120, rows)
    w, h = 16, 24
    segment_boxes = {"a": (3, 1, 13, 4), "b": (12, 2, 15, 12), "c": (12, 12, 15, 22),
                     "d": (3, 20, 13, 23), "e": (1, 12, 4, 22), "f": (1, 2, 4, 12), "g": (3, 10, 13, 14)}
    boxes = []
    for d in range(10):
        for seg in SEGMENTS[d]:
            x0, y0, x1, y1 = segment_boxes[seg]
            boxes.append((x0, d * h + y0, x1, d * h + y1, (255, 230, 160)))
            boxes.append((w + x0, d * h + y0, w + x1, d * h + y1, (255, 255, 255)))
    write_png(os.path.join(HERE, "vw_num.png"), 2 * w, 10 * h, flat(2 * w, 10 * h, (0, 0, 0), boxes))
    # Recollection: tabs, the grid, the playlist, the slot buttons and buttons 1, 2, 3 and 7.
    for name, back, part in (("ss_kaiso", (25, 30, 50), (50, 60, 95)),
                             ("ss_kaiso2", (25, 30, 50), (120, 140, 210))):
        boxes = [(x1, 83, x2 + 1, 143, part) for x1, x2 in
                 ((18, 155), (166, 303), (314, 451), (462, 599), (610, 747))]
        boxes += [(568, 155, 776, 503, (35, 40, 65))]
        boxes += [(72 + 44 * s + 2, 514, 72 + 44 * s + 42, 557, part) for s in range(10)]
        boxes += [(561, 547, 671, 589, part), (674, 547, 784, 589, part), (674, 504, 777, 534, part),
                  (418, 559, 520, 587, part), (84, 562, 400, 583, (15, 15, 30))]
        write_png(os.path.join(HERE, name + ".png"), 800, 600, flat(800, 600, back, boxes))
    strip = []
    for k in range(8):
        strip += [(2, 58 * k + 2, 26, 58 * k + 56, (60, 70, 110)),
                  (30, 58 * k + 2, 54, 58 * k + 56, (150, 170, 240))]
    write_png(os.path.join(HERE, "ss_kaiso_p.png"), 56, 58 * 8, flat(56, 58 * 8, (25, 30, 50), strip))
def calendar_and_partner_pictures():
    """The day panel (the panel, its two special panels and the digits) and the partner choice's
    cards, button and large pictures, all with the colour beside the mask."""
    def side_by_side(name, width, height, shapes):
        colour, mask = render(width, height, shapes)
        rows = [c + bytes(m for m in mrow for _ in range(3)) for c, mrow in zip(colour, mask)]
        write_png(os.path.join(HERE, name + ".png"), 2 * width, height, rows)

    paper, red = (250, 244, 228), (200, 60, 60)
    page = [(rounded_inside(0.5, 0.5, 119.5, 99.5, 10), red),
            (rounded_inside(4, 18, 116, 96, 6), paper)]
    side_by_side("daybase", 120, 100, page)
    side_by_side("day_ep", 120, 100, page + [(circle(60, 58, 22), (240, 190, 60))])
    side_by_side("day_ed", 120, 100, page + [(circle(60, 58, 24), (60, 70, 130)),
                                            (circle(70, 50, 20), paper)])
    # Seven-segment digits, 40 x 64: segments a (top) .. g (middle).
    segments = {"a": (8, 2, 32, 8), "b": (30, 6, 36, 32), "c": (30, 32, 36, 58),
                "d": (8, 56, 32, 62), "e": (4, 32, 10, 58), "f": (4, 6, 10, 32),
                "g": (8, 29, 32, 35)}
    lit = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]
    for d, on in enumerate(lit):
        shapes = [(rounded_inside(*segments[k], 2), (40, 40, 60)) for k in on]
        side_by_side("dn%d" % d, 40, 64, shapes)

    # Set 1 is the third button, sets 2 and 3 the characters "M" and "T".
    looks = {1: ((120, 160, 120), (230, 240, 230)), 2: ((220, 130, 160), (150, 80, 60)),
             3: ((70, 90, 150), (60, 45, 40))}
    frames = {"n1": (150, 150, 160), "n2": (120, 120, 130), "o1": (255, 230, 150),
              "o2": (240, 200, 110), "ok": (255, 210, 60)}
    for s, (dress, hair) in looks.items():
        for kind, edge in frames.items():
            if s == 1:
                shapes = [(rounded_inside(0.5, 0.5, 269.5, 99.5, 20), edge),
                          (rounded_inside(6, 6, 264, 94, 16), dress),
                          (circle(135, 50, 18), hair)]
                side_by_side("01_" + kind, 270, 100, shapes)
                continue
            shapes = [(rounded_inside(0.5, 0.5, 269.5, 319.5, 18), edge),
                      (rounded_inside(8, 8, 262, 312, 12), (245, 240, 235)),
                      (trapezoid(150, 312, 40, 90, 135), dress),
                      (circle(135, 100, 52), (250, 220, 200)),
                      (ellipse(135, 70, 58, 34), hair)]
            side_by_side("0%d_%s" % (s, kind), 270, 320, shapes)
        for kind, lift in (("c1", 0), ("c2", 30)):
            shapes = [(trapezoid(260 - lift, 560, 80, 150, 150), dress),
                      (circle(150, 170 - lift, 90), (250, 220, 200)),
                      (ellipse(150, 120 - lift, 100, 60), hair)]
            side_by_side("0%d_%s" % (s, kind), 300, 560, shapes)


# The in-game settings screen's layout; _config.txt gives the same rectangles as CFG_ keys.
SETTINGS_RECTS = [
    (100, 80, 240, 120), (260, 80, 400, 120),      # screen mode: window, full screen
    (100, 140, 240, 180), (260, 140, 400, 180),    # graphics: normal, fast
    (100, 200, 240, 240), (260, 200, 400, 240),    # text speed: normal, fast
    (100, 260, 240, 300), (260, 260, 400, 300),    # skipping: stop at unread, do not
    (100, 320, 240, 360), (260, 320, 400, 360),    # wheel: page history, backlog
    (600, 520, 720, 560), (460, 520, 580, 560),    # close, detail
    (460, 80, 520, 120), (460, 400, 580, 440), (320, 520, 440, 560),  # voice test, volume defaults, defaults
]
SETTINGS_BARS = [(540, 90), (540, 150), (540, 210), (540, 270)]  # 200 x 20 each
SETTINGS_SOUND = [(100, 400), (170, 400), (240, 400), (310, 400)]  # 50 x 30 each


def settings_screen():
    """The settings screen's two pictures (normal and highlighted) and its knob."""
    for name, face in (("Ccfgn", (40, 50, 80)), ("Ccfgh", (230, 190, 90))):
        rows = []
        for y in range(600):
            row = bytearray()
            for x in range(800):
                colour = (20, 24, 40)
                for x1, y1, x2, y2 in SETTINGS_RECTS:
                    if x1 <= x < x2 and y1 <= y < y2:
                        colour = face
                for bx, by in SETTINGS_BARS:
                    if bx <= x < bx + 200 and by + 8 <= y < by + 12:
                        colour = (120, 120, 140)
                for bx, by in SETTINGS_SOUND:
                    if bx <= x < bx + 50 and by <= y < by + 30:
                        colour = face
                row.extend(colour)
            rows.append(bytes(row))
        write_png(os.path.join(HERE, name + ".png"), 800, 600, rows)
    knob = []
    for y in range(20):
        knob.append(bytes([250, 250, 250] * 16 + [255, 255, 255] * 16))
    write_png(os.path.join(HERE, "Ccfgknob.png"), 32, 20, knob)

# A pixel font of 3 x 5 cells for the quick buttons' labels, drawn two pixels a cell.
TINY_FONT = {
    "A": ["010", "101", "111", "101", "101"], "C": ["011", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "110"], "E": ["111", "100", "110", "100", "111"],
    "F": ["111", "100", "110", "100", "100"], "G": ["011", "100", "101", "101", "011"],
    "H": ["101", "101", "111", "101", "101"], "I": ["111", "010", "010", "010", "111"],
    "K": ["101", "101", "110", "101", "101"], "L": ["100", "100", "100", "100", "111"],
    "N": ["101", "111", "111", "111", "101"], "O": ["010", "101", "101", "101", "010"],
    "P": ["110", "101", "110", "100", "100"], "Q": ["010", "101", "101", "110", "011"],
    "S": ["011", "100", "010", "001", "110"], "T": ["111", "010", "010", "010", "010"],
    "U": ["101", "101", "101", "101", "111"], "V": ["101", "101", "101", "101", "010"],
    ".": ["000", "000", "000", "000", "010"],
}


def tiny_text_inside(text, cx, cy, scale=2):
    """Whether a point lies on the label, centred on (cx, cy)."""
    width = len(text) * 4 * scale - scale
    x0, y0 = cx - width / 2, cy - 5 * scale / 2

    def inside(x, y):
        col, row = int((x - x0) // scale), int((y - y0) // scale)
        if row < 0 or row >= 5 or col < 0:
            return False
        ch, cell = divmod(col, 4)
        if ch >= len(text) or cell == 3:
            return False
        return TINY_FONT[text[ch]][row][cell] == "1"
    return inside


QUICK_LABELS = ["SKIP", "AUTO", "HIDE", "Q.SAVE", "Q.LOAD", "LOG", "VOICE", "CONF"]


def quick_buttons():
    """The quick buttons' three sheets (normal, under the pointer, on): eight 56 x 18 buttons
    side by side, colour rows over coverage rows."""
    w, h = 56, 18
    looks = {"sys_qbtn1": ((40, 50, 90), (200, 210, 235)),
             "sys_qbtn1_om": ((80, 100, 170), (255, 255, 255)),
             "sys_qbtn1_on": ((210, 120, 50), (255, 245, 220))}
    box = rounded_box(w, h, 6)
    for name, (fill, ink) in looks.items():
        labels = [tiny_text_inside(t, i * w + w / 2, h / 2) for i, t in enumerate(QUICK_LABELS)]

        def colour(x, y, fill=fill, ink=ink, labels=labels):
            label = labels[x // w]
            hits = sum(label(x + dx, y + dy) for dx, dy in SAMPLES)
            return mix(fill, ink, hits / len(SAMPLES))

        stacked(os.path.join(HERE, name + ".png"), w * len(QUICK_LABELS), h, colour,
                lambda x, y: box(x % w, y) * 0.9)


def speed_indicator():
    """The auto-advance speed indicator: a bar of 20 x 110 and its dot of 14 x 10, each colour
    and mask side by side."""
    bar = rounded_box(20, 110, 6)
    rows = []
    for y in range(110):
        colour = bytes(c for x in range(20) for c in mix((30, 40, 70), (60, 70, 110), y / 110))
        mask = bytes(int(round(200 * bar(x, y))) for x in range(20) for _ in range(3))
        rows.append(colour + mask)
    write_png(os.path.join(HERE, "sys_autobar.png"), 40, 110, rows)
    dot = rounded_box(14, 10, 3)
    rows = []
    for y in range(10):
        colour = bytes(c for x in range(14) for c in (250, 200, 90))
        mask = bytes(int(round(255 * dot(x, y))) for x in range(14) for _ in range(3))
        rows.append(colour + mask)
    write_png(os.path.join(HERE, "sys_auto.png"), 28, 10, rows)


if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    garden()
    lantern()
    person("yuto", (60, 45, 40), (70, 90, 150), (200, 60, 60))
    person("sakura", (150, 80, 60), (220, 130, 160), (250, 250, 250))
    petals()
    choice_bars()
    garden_map()
    text_window()
    night_sky()
    wipe_pattern()
    selection_tree()
    backlog_pictures()
    extras_pictures()
    calendar_and_partner_pictures()
    settings_screen()
    quick_buttons()
    speed_indicator()
