#!/usr/bin/env python3
"""Draws the shell's bitmaps (splash, QuickStart pictures, check and radio
pictures, tab pieces, the tool groups) as 24-bit BMP files under res/shell/, and its icons
and cursors as .ico and .cur files.

Run from the repository root: python3 tools/shell_bitmaps/make.py
"""
import os
import struct

OUT = os.path.join("res", "shell")

GREY = (192, 192, 192)
DARK = (127, 127, 127)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0, 0, 160)
NAVY = (0, 0, 96)
RED = (200, 32, 32)
GREEN = (0, 140, 60)
YELLOW = (240, 200, 0)
TEAL = (0, 128, 128)


class Image:
    def __init__(self, w, h, fill=GREY):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, l, t, r, b, c):  # r, b exclusive
        for y in range(t, b):
            for x in range(l, r):
                self.set(x, y, c)

    def hline(self, l, r, y, c):
        self.rect(l, y, r, y + 1, c)

    def vline(self, x, t, b, c):
        self.rect(x, t, x + 1, b, c)

    def frame(self, l, t, r, b, c):
        self.hline(l, r, t, c)
        self.hline(l, r, b - 1, c)
        self.vline(l, t, b, c)
        self.vline(r - 1, t, b, c)

    def raised(self, l, t, r, b, pressed=False):
        hi, lo = (DARK, WHITE) if pressed else (WHITE, DARK)
        self.frame(l, t, r, b, BLACK)
        self.hline(l + 1, r - 1, t + 1, hi)
        self.vline(l + 1, t + 1, b - 1, hi)
        self.hline(l + 1, r - 1, b - 2, lo)
        self.vline(r - 2, t + 1, b - 1, lo)

    def disc(self, cx, cy, rad, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad:
                    self.set(x, y, c)

    def blit(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.set(x0 + x, y0 + y, other.px[y][x])

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.px[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row - self.w * 3)
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 3780, 3780, 0, 0)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(header + info + data)


def bars(img, l, t, r, b, colours, heights):
    n = len(heights)
    step = (r - l) // n
    for i, hgt in enumerate(heights):
        x = l + i * step + 2
        top = b - int((b - t) * hgt)
        img.rect(x, top, x + step - 3, b, colours[i % len(colours)])
        img.frame(x, top, x + step - 3, b, BLACK)
    img.hline(l, r, b, BLACK)
    img.vline(l, t, b + 1, BLACK)


def splash():
    img = Image(360, 150, WHITE)
    for y in range(150):  # a blue band fading to white
        shade = min(255, 40 + y * 2)
        img.hline(0, 360, y, (shade // 3, shade // 3, min(255, 120 + y)))
    img.rect(20, 20, 340, 130, WHITE)
    img.frame(20, 20, 340, 130, BLACK)
    bars(img, 40, 36, 200, 116, [BLUE, RED, GREEN, YELLOW], [0.3, 0.6, 0.8, 0.95])
    # a line curve over a grid
    for gx in range(220, 321, 20):
        img.vline(gx, 36, 117, GREY)
    for gy in range(36, 117, 16):
        img.hline(220, 321, gy, GREY)
    pts = [(220, 110), (240, 96), (260, 100), (280, 70), (300, 60), (320, 40)]
    for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
        for i in range(41):
            x = x1 + (x2 - x1) * i // 40
            y = y1 + (y2 - y1) * i // 40
            img.rect(x - 1, y - 1, x + 2, y + 2, RED)
    img.save("splash.bmp")
    mark = Image(64, 12, WHITE)
    for x in range(64):
        mark.vline(x, 4, 8, (0, 0, 255 - x * 2))
    mark.save("splash_line.bmp")


def quick(name, draw):
    for pressed in (False, True):
        img = Image(64, 64, GREY)
        img.raised(0, 0, 64, 64, pressed)
        off = 1 if pressed else 0
        inner = Image(52, 52, GREY)
        draw(inner)
        img.blit(inner, 6 + off, 6 + off)
        img.save(name + (".bmp" if pressed else "o.bmp"))


def new_graph(img):
    img.rect(2, 2, 50, 50, WHITE)
    img.frame(2, 2, 50, 50, BLACK)
    bars(img, 8, 10, 44, 42, [BLUE, RED, GREEN], [0.4, 0.9, 0.65])
    img.rect(36, 4, 48, 16, YELLOW)  # a star of newness
    img.frame(36, 4, 48, 16, BLACK)


def open_graph(img):
    img.rect(4, 14, 48, 46, YELLOW)
    img.frame(4, 14, 48, 46, BLACK)
    img.rect(4, 10, 22, 15, YELLOW)
    img.frame(4, 10, 22, 15, BLACK)
    img.rect(12, 4, 40, 30, WHITE)
    img.frame(12, 4, 40, 30, BLACK)
    bars(img, 16, 8, 36, 26, [BLUE, RED], [0.5, 0.9, 0.7])
    img.rect(5, 24, 47, 45, (255, 220, 60))
    img.frame(4, 23, 48, 46, BLACK)


def gallery(img):
    cols = [BLUE, RED, GREEN, TEAL]
    for i in range(4):
        x, y = 3 + (i % 2) * 24, 3 + (i // 2) * 24
        img.rect(x, y, x + 22, y + 22, WHITE)
        img.frame(x, y, x + 22, y + 22, BLACK)
        if i == 0:
            bars(img, x + 3, y + 4, x + 19, y + 18, [cols[0]], [0.5, 0.8, 0.3])
        elif i == 1:
            img.disc(x + 11, y + 11, 7, cols[1])
        elif i == 2:
            for k in range(14):
                img.rect(x + 4 + k, y + 18 - k, x + 6 + k, y + 20 - k, cols[2])
        else:
            for k in range(5):
                img.rect(x + 4 + 3 * k, y + 16 - 2 * k, x + 6 + 3 * k, y + 18 - 2 * k, cols[3])


def check_and_radio():
    check = Image(90, 15, GREY)
    for state in range(3):
        for pressed in range(2):
            x0 = state * 30 + pressed * 15
            face = GREY if pressed else WHITE
            check.rect(x0 + 1, 1, x0 + 14, 14, face)
            check.hline(x0 + 0, x0 + 14, 0, DARK)
            check.vline(x0 + 0, 0, 14, DARK)
            check.hline(x0 + 1, x0 + 13, 1, BLACK)
            check.vline(x0 + 1, 1, 13, BLACK)
            check.hline(x0 + 0, x0 + 15, 14, WHITE)
            check.vline(x0 + 14, 0, 15, WHITE)
            if state == 1:
                for k in range(7):
                    y = 7 + min(k, 3) - max(0, k - 3) * 2 + (1 if k < 3 else 0)
                    check.rect(x0 + 3 + k, y - 1, x0 + 5 + k, y + 1, BLACK)
            elif state == 2:
                check.rect(x0 + 4, 4, x0 + 11, 11, DARK)
    check.save("check.bmp")
    radio = Image(60, 15, GREY)
    for state in range(2):
        for pressed in range(2):
            x0 = state * 30 + pressed * 15
            radio.disc(x0 + 7, 7, 6, DARK)
            radio.disc(x0 + 7.5, 7.5, 6, WHITE)
            radio.disc(x0 + 7, 7, 5, BLACK)
            radio.disc(x0 + 7, 7, 4, GREY if pressed else WHITE)
            if state == 1:
                radio.disc(x0 + 7, 7, 2, BLACK)
    radio.save("radio.bmp")


def tabs():
    img = Image(48, 23, GREY)

    def left(x0, first, current):
        h = 23 if current else 20
        t = 23 - h
        img.rect(x0, 0, x0 + 6, 23, GREY)
        if not first and not current:
            pass
        # a rounded left edge: black outline, white inside
        for y in range(t + 2, 23):
            img.set(x0 + 0, y, BLACK)
            img.set(x0 + 1, y, WHITE)
        img.set(x0 + 1, t + 1, BLACK)
        img.hline(x0 + 2, x0 + 6, t, BLACK)
        img.hline(x0 + 2, x0 + 6, t + 1, WHITE)

    def right(x0, last, current):
        h = 23 if current else 20
        t = 23 - h
        img.rect(x0, 0, x0 + 6, 23, GREY)
        for y in range(t + 2, 23):
            img.set(x0 + 5, y, BLACK)
            img.set(x0 + 4, y, DARK)
        img.set(x0 + 4, t + 1, BLACK)
        img.hline(x0, x0 + 4, t, BLACK)
        img.hline(x0, x0 + 4, t + 1, WHITE)

    left(0, True, True)
    right(6, False, True)
    left(12, False, True)
    right(18, True, True)
    left(24, True, False)
    right(30, False, False)
    left(36, False, False)
    right(42, True, False)
    img.save("tabs.bmp")


def triangle(img, cx, cy, size, pointing_right, c):
    for i in range(size):
        x = cx - size // 2 + i if pointing_right else cx + size // 2 - i
        img.vline(x, cy - (size - 1 - i), cy + (size - i), c)


def sheet_buttons():
    """The spreadsheet window's tab-strip buttons and the entry bar's check
    and cancel buttons, each drawn up (name + "o") and pressed (name)."""
    for pressed in (False, True):
        suffix = "" if pressed else "o"
        off = 1 if pressed else 0
        for name, right in (("ssprev", False), ("ssnext", True)):
            img = Image(17, 11, GREY)
            img.raised(0, 0, 17, 11, pressed)
            triangle(img, 8 + off, 5 + off, 5, right, BLACK)
            img.save(name + suffix + ".bmp")
        img = Image(17, 11, GREY)
        img.raised(0, 0, 17, 11, pressed)
        img.rect(4 + off, 3 + off, 13 + off, 9 + off, WHITE)  # a small sheet with a new row
        img.frame(4 + off, 3 + off, 13 + off, 9 + off, BLACK)
        img.hline(4 + off, 13 + off, 5 + off, DARK)
        img.vline(8 + off, 3 + off, 9 + off, DARK)
        img.save("ssnewtbl" + suffix + ".bmp")
        check = Image(22, 22, GREY)
        check.raised(0, 0, 22, 22, pressed)
        for i in range(5):  # the short stroke, then the long one
            check.rect(5 + i + off, 10 + i + off, 7 + i + off, 12 + i + off, GREEN)
        for i in range(9):
            check.rect(9 + i + off, 14 - i + off, 11 + i + off, 16 - i + off, GREEN)
        check.save("entrycheck" + suffix + ".bmp")
        cancel = Image(22, 22, GREY)
        cancel.raised(0, 0, 22, 22, pressed)
        for i in range(11):
            cancel.rect(5 + i + off, 5 + i + off, 7 + i + off, 7 + i + off, RED)
            cancel.rect(15 - i + off, 5 + i + off, 17 - i + off, 7 + i + off, RED)
        cancel.save("entrycancl" + suffix + ".bmp")


def sheet_tab():
    """Table tabs: the current tab's ends in the left half, the others' in the
    right half; each half a left end, a right end and the middle column
    between them, which the painting stretches under the name."""
    img = Image(36, 19, WHITE)
    for half, face in ((0, GREY), (1, DARK)):
        x0 = half * 18
        img.rect(x0, 0, x0 + 18, 19, face)
        for y in range(19):  # slanted ends down to the tab's bottom
            slant = y // 3
            img.rect(x0, y, x0 + slant, y + 1, WHITE)
            img.set(x0 + slant, y, BLACK)
            img.rect(x0 + 18 - slant, y, x0 + 18, y + 1, WHITE)
            img.set(x0 + 17 - slant, y, BLACK)
        img.hline(x0, x0 + 18, 18, BLACK) if half else None
    img.save("sheettab.bmp")


def drawing_tools():
    """The drawing-tools palette twice, side by side: every tool up in
    columns 0-54, every tool down in 55-109; a tool's cell sits at the
    palette's place less (3, 3)."""
    img = Image(110, 217, GREY)
    cells = [(0, 0, True), (0, 27, False), (27, 27, False), (0, 54, False), (27, 54, False),
             (0, 81, False), (27, 81, False), (0, 108, False), (27, 108, False),
             (0, 135, False), (27, 135, False), (0, 162, True)]

    def picture(k, x, y, c):
        if k == 0:  # the selection arrow
            for i in range(10):
                img.hline(x + 24, x + 25 + i // 2, y + 8 + i, c)
            img.vline(x + 26, y + 16, y + 21, c)
        elif k == 1:  # caption: a letter A
            for i in range(12):
                img.set(x + 13 - i // 2, y + 7 + i, c)
                img.set(x + 14 + i // 2, y + 7 + i, c)
            img.hline(x + 11, x + 17, y + 14, c)
        elif k == 2:  # line
            for i in range(14):
                img.set(x + 7 + i, y + 20 - i, c)
        elif k == 3:  # rectangle
            img.frame(x + 6, y + 8, x + 22, y + 20, c)
        elif k == 4:  # arrow
            for i in range(14):
                img.set(x + 7 + i, y + 20 - i, c)
            img.hline(x + 16, x + 22, y + 6, c)
            img.vline(x + 21, y + 6, y + 12, c)
        elif k == 5:  # arc
            for i in range(13):
                img.set(x + 7 + i, y + 7 + (i * i) // 13, c)
        elif k == 6:  # wedge
            for i in range(11):
                img.set(x + 8 + i, y + 20, c)
                img.set(x + 8, y + 9 + i, c)
                img.set(x + 8 + i, y + 9 + (i * i) // 11, c)
        elif k == 7:  # poly-line
            for (x1, y1), (x2, y2) in (((6, 20), (11, 9)), ((11, 9), (16, 17)), ((16, 17), (22, 7))):
                for i in range(11):
                    img.set(x + x1 + (x2 - x1) * i // 10, y + y1 + (y2 - y1) * i // 10, c)
        elif k == 8:  # polygon
            for (x1, y1), (x2, y2) in (((6, 20), (12, 7)), ((12, 7), (22, 13)), ((22, 13), (17, 21)), ((17, 21), (6, 20))):
                for i in range(11):
                    img.set(x + x1 + (x2 - x1) * i // 10, y + y1 + (y2 - y1) * i // 10, c)
        elif k == 9:  # circle
            for y2 in range(27):
                for x2 in range(28):
                    d = (x2 - 14) ** 2 + (y2 - 13) ** 2
                    if 30 <= d <= 42:
                        img.set(x + x2, y + y2, c)
        elif k == 10:  # bezier
            for i in range(21):
                t = i / 20
                bx = (1 - t) ** 3 * 6 + 3 * (1 - t) ** 2 * t * 9 + 3 * (1 - t) * t * t * 19 + t ** 3 * 22
                by = (1 - t) ** 3 * 20 + 3 * (1 - t) ** 2 * t * 4 + 3 * (1 - t) * t * t * 22 + t ** 3 * 7
                img.set(x + int(bx), y + int(by), c)
        else:  # add graph: three bars
            bars(img, x + 16, y + 6, x + 40, y + 21, [BLUE, RED, GREEN], [0.5, 0.9, 0.7])

    for half in (0, 1):
        for k, (x, y, wide) in enumerate(cells):
            x0 = half * 55 + x
            w = 55 if wide else 28
            img.raised(x0, y, x0 + w, y + 27, pressed=bool(half))
            picture(k, x0 + half, y + half, BLACK)
    img.save("drawtools.bmp")


def icon_file(path, pixels, hotspot=None):
    """pixels: 32 rows of 32 colours or None (transparent)."""
    w = h = 32
    xor = bytearray()
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = 0
        row_mask = bytearray()
        for x in range(w):
            c = pixels[y][x]
            if c is None:
                xor += bytes((0, 0, 0))
                bits = (bits << 1) | 1
            else:
                xor += bytes((c[2], c[1], c[0]))
                bits = bits << 1
            if x % 8 == 7:
                row_mask.append(bits & 0xFF)
                bits = 0
        mask += row_mask
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    cursor = hotspot is not None
    a, b = hotspot if cursor else (1, 24)
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, a, b, len(image), 22)
    with open(os.path.join(OUT, path), "wb") as f:
        f.write(struct.pack("<HHH", 0, 2 if cursor else 1, 1) + entry + image)


def canvas():
    return [[None] * 32 for _ in range(32)]


def put(px, x, y, c):
    if 0 <= x < 32 and 0 <= y < 32:
        px[y][x] = c


def box(px, l, t, r, b, c):
    for y in range(t, b):
        for x in range(l, r):
            put(px, x, y, c)


def outlined(px, cells):
    """Cells (x, y) drawn white with a black outline around them."""
    cells = set(cells)
    for (x, y) in cells:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in cells:
                    put(px, x + dx, y + dy, BLACK)
    for (x, y) in cells:
        put(px, x, y, WHITE)


def icons():
    chart = canvas()
    box(chart, 2, 2, 30, 30, WHITE)
    for i in range(2, 30):
        put(chart, i, 2, BLACK); put(chart, i, 29, BLACK); put(chart, 2, i, BLACK); put(chart, 29, i, BLACK)
    for i, (hgt, col) in enumerate([(10, BLUE), (18, RED), (14, GREEN), (22, YELLOW)]):
        box(chart, 6 + i * 6, 26 - hgt, 10 + i * 6, 26, col)
    icon_file("chart.ico", chart)
    sheet = canvas()
    box(sheet, 2, 2, 30, 30, WHITE)
    for i in range(2, 30):
        for k in (2, 9, 16, 23, 29):
            put(sheet, i, k, DARK); put(sheet, k, i, DARK)
    box(sheet, 3, 3, 29, 9, GREY)
    icon_file("sheet.ico", sheet)
    gallery = canvas()
    for i in range(4):
        x, y = 2 + (i % 2) * 15, 2 + (i // 2) * 15
        box(gallery, x, y, x + 13, y + 13, WHITE)
        box(gallery, x + 3, y + 5, x + 10, y + 11, [BLUE, RED, GREEN, TEAL][i])
    icon_file("gallery.ico", gallery)


def cursors():
    plus = [(x, y) for x in range(14, 18) for y in range(6, 26)] + [(x, y) for x in range(6, 26) for y in range(14, 18)]
    px = canvas(); outlined(px, plus); icon_file("cells.cur", px, (15, 15))
    ibeam = [(15, y) for y in range(6, 26)] + [(x, 6) for x in range(12, 19)] + [(x, 25) for x in range(12, 19)]
    px = canvas()
    for (x, y) in ibeam: put(px, x, y, BLACK)
    icon_file("text.cur", px, (15, 15))
    def split(vertical):
        cells = []
        for k in range(4, 28):
            for t in (14, 17):
                cells.append((t, k) if vertical else (k, t))
        for d in range(5):
            for k in range(15 - d, 17 + d):
                a, b = 4 + d, 27 - d
                cells += [(a, k), (b, k)] if vertical else [(k, a), (k, b)]
        return cells
    px = canvas(); outlined(px, split(False)); icon_file("hsplit.cur", px, (15, 15))
    px = canvas(); outlined(px, split(True)); icon_file("vsplit.cur", px, (15, 15))
    cross = [(15, y) for y in range(2, 30)] + [(x, 15) for x in range(2, 30)]
    px = canvas()
    for (x, y) in cross: put(px, x, y, BLACK)
    box(px, 19, 19, 24, 24, BLACK); box(px, 20, 20, 23, 23, WHITE)
    icon_file("explore.cur", px, (15, 15))
    px = canvas()
    for (x, y) in cross: put(px, x, y, BLACK)
    for x in range(19, 27): put(px, x, 19, BLACK)
    for y in range(19, 28): put(px, 22, y, BLACK)
    icon_file("caption.cur", px, (15, 15))
    lens = [(x, y) for x in range(32) for y in range(32) if 16 <= (x - 12) ** 2 + (y - 12) ** 2 <= 64]
    handle = [(x, x + d) for x in range(17, 27) for d in (-1, 0, 1)]
    px = canvas(); outlined(px, lens + handle); icon_file("zoom.cur", px, (12, 12))
    hand = [(x, y) for x in range(10, 22) for y in range(14, 26)] + [(x, y) for x in range(11, 21, 3) for y in range(6, 14)]
    hand += [(x + 1, y) for x in range(11, 21, 3) for y in range(6, 14)]
    px = canvas(); outlined(px, hand); icon_file("move.cur", px, (15, 15))
    ring = [(x, y) for x in range(32) for y in range(32) if 64 <= (x - 15) ** 2 + (y - 15) ** 2 <= 100 and not (x > 15 and y < 15)]
    arrow = [(x, y) for x in range(16, 24) for y in range(3, 11) if y - 3 >= abs(x - 20) - 1]
    px = canvas(); outlined(px, ring + arrow); icon_file("rotate.cur", px, (15, 15))


def line(img, x1, y1, x2, y2, c):
    n = max(abs(x2 - x1), abs(y2 - y1), 1)
    for i in range(n + 1):
        img.set(x1 + (x2 - x1) * i // n, y1 + (y2 - y1) * i // n, c)


def hint_logo():
    # A lit bulb between two rays on the grey band.
    img = Image(48, 32, DARK)
    img.disc(24, 12, 9, YELLOW)
    img.disc(21, 9, 3, WHITE)
    img.rect(20, 21, 29, 28, GREY)
    for y in (22, 24, 26):
        img.hline(20, 29, y, BLACK)
    img.hline(22, 27, 28, BLACK)
    for (x1, y1, x2, y2) in ((4, 12, 10, 12), (38, 12, 44, 12), (8, 2, 12, 5), (40, 2, 36, 5)):
        line(img, x1, y1, x2, y2, YELLOW)
    img.save("hintlogo.bmp")


def hint_labels():
    # Over the picture: a graph's axes; over the sample: a sheet's cells.
    graph = Image(32, 20, GREY)
    graph.vline(3, 2, 18, BLACK)
    graph.hline(3, 30, 17, BLACK)
    line(graph, 4, 15, 12, 8, RED)
    line(graph, 12, 8, 20, 11, RED)
    line(graph, 20, 11, 29, 3, RED)
    graph.save("hintgraph.bmp")
    sheet = Image(32, 20, GREY)
    sheet.rect(1, 1, 31, 19, WHITE)
    for x in (1, 11, 21, 30):
        sheet.vline(x, 1, 19, DARK)
    for y in (1, 7, 13, 18):
        sheet.hline(1, 31, y, DARK)
    sheet.rect(2, 2, 11, 7, BLUE)
    sheet.save("hintdata.bmp")


def hint_picture(name, draw):
    img = Image(64, 48, WHITE)
    img.frame(0, 0, 64, 48, BLACK)
    draw(img)
    img.save(name)


def iso_bars(img):
    for i, h in enumerate((14, 24, 18, 30)):
        x, base = 8 + i * 12, 40 - i * 3
        img.rect(x, base - h, x + 8, base, BLUE)
        img.frame(x, base - h, x + 8, base, BLACK)
        for d in range(1, 4):
            img.hline(x + d, x + 8 + d, base - h - d, TEAL)
            img.vline(x + 8 + d - 1, base - h - d, base - d, NAVY)


def box_whiskers(img):
    for i, (lo, q1, med, q3, hi) in enumerate(((36, 30, 26, 20, 10), (40, 32, 24, 18, 8), (34, 28, 22, 16, 6))):
        x = 10 + i * 18
        img.vline(x + 5, hi, lo, BLACK)
        img.rect(x, q3, x + 11, q1, YELLOW)
        img.frame(x, q3, x + 11, q1, BLACK)
        img.hline(x, x + 11, med, RED)
        img.hline(x + 2, x + 9, hi, BLACK)
        img.hline(x + 2, x + 9, lo, BLACK)
    img.hline(4, 60, 42, BLACK)


def contours(img):
    for rad, c in ((18, BLUE), (13, GREEN), (8, YELLOW), (3, RED)):
        for a in range(0, 360, 3):
            import math
            img.set(32 + int(rad * 1.4 * math.cos(math.radians(a))), 24 + int(rad * math.sin(math.radians(a))), c)


def error_bars(img):
    for i, (y, e) in enumerate(((30, 6), (22, 8), (26, 5), (14, 7))):
        x = 10 + i * 14
        img.vline(x, y - e, y + e + 1, BLACK)
        img.hline(x - 3, x + 4, y - e, BLACK)
        img.hline(x - 3, x + 4, y + e, BLACK)
        img.rect(x - 2, y - 2, x + 3, y + 3, RED)
    img.hline(4, 60, 42, BLACK)


def histogram(img):
    bars(img, 6, 6, 58, 42, [BLUE], [0.2, 0.5, 0.9, 0.7, 0.3, 0.1])


def pareto(img):
    bars(img, 6, 6, 58, 42, [GREEN], [0.9, 0.6, 0.4, 0.25, 0.15, 0.08])
    pts = [(12, 30), (20, 20), (29, 14), (37, 11), (46, 9), (54, 8)]
    for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
        line(img, x1, y1, x2, y2, RED)


def surface(img, shadow=False):
    import math
    for j in range(0, 9):
        for i in range(0, 41):
            x = 8 + i + j * 2
            y = 30 - j * 2 - int(8 * math.sin(i / 6.0) * math.cos(j / 3.0))
            img.set(x, y, BLUE if j % 2 else TEAL)
    if shadow:
        for rad in (4, 8, 12):
            for a in range(0, 360, 6):
                img.set(32 + int(rad * 1.8 * math.cos(math.radians(a))), 41 + int(rad * 0.4 * math.sin(math.radians(a))), DARK)


def helpful_hints():
    hint_logo()
    hint_labels()
    hint_picture("hint62.bmp", iso_bars)
    hint_picture("hint63.bmp", box_whiskers)
    hint_picture("hint64.bmp", contours)
    hint_picture("hint65.bmp", error_bars)
    hint_picture("hint66.bmp", histogram)
    hint_picture("hint67.bmp", pareto)
    hint_picture("hint68.bmp", lambda img: surface(img, True))
    hint_picture("hint69.bmp", surface)


# The tool groups' pictures: ten 24-pixel cells and a shared border column,
# every button up in the row at y 0 and down in the row at y 21; a cell is
# blitted 25 x 22 pixels, so neighbours share their outline.
GLYPHS = {
    "B": ["1110", "1001", "1001", "1110", "1001", "1001", "1110"],
    "I": ["0111", "0010", "0010", "0100", "0100", "0100", "1110"],
    "U": ["1001", "1001", "1001", "1001", "1001", "1001", "0110"],
    "?": ["0110", "1001", "0001", "0010", "0100", "0000", "0100"],
    "f": ["0011", "0100", "1110", "0100", "0100", "0100", "0100"],
}


def glyph(img, ch, x, y, c, scale=2):
    for row, bits in enumerate(GLYPHS[ch]):
        for col, bit in enumerate(bits):
            if bit == "1":
                img.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c)


def page(img, x, y, c=WHITE):
    img.rect(x, y, x + 10, y + 13, c)
    img.frame(x, y, x + 10, y + 13, BLACK)


def grid(img, x, y):
    img.rect(x, y, x + 13, y + 11, WHITE)
    img.frame(x, y, x + 13, y + 11, BLACK)
    for gx in (x + 4, x + 8):
        img.vline(gx, y, y + 11, DARK)
    for gy in (y + 4, y + 7):
        img.hline(x, x + 13, gy, DARK)


def lines_of_text(img, x, y, lefts, rights):
    for i, (l, r) in enumerate(zip(lefts, rights)):
        img.hline(x + l, x + r, y + 2 * i, BLACK)


def picture_21(img, cell, x, y):
    if cell == 0:  # a new chart page with bars
        page(img, x + 7, y + 4)
        bars(img, x + 8, y + 8, x + 16, y + 15, [BLUE, RED], [0.6, 0.9])
    elif cell == 1:  # a new spreadsheet
        grid(img, x + 5, y + 5)
    elif cell == 2:  # an open folder
        img.rect(x + 5, y + 8, x + 19, y + 16, YELLOW)
        img.frame(x + 5, y + 8, x + 19, y + 16, BLACK)
        img.hline(x + 5, x + 10, y + 7, BLACK)
    elif cell == 3:  # a disk
        img.rect(x + 6, y + 5, x + 18, y + 17, NAVY)
        img.rect(x + 9, y + 5, x + 15, y + 9, WHITE)
        img.rect(x + 8, y + 12, x + 16, y + 17, GREY)
    elif cell == 4:  # a printer
        page(img, x + 8, y + 3)
        img.rect(x + 5, y + 10, x + 19, y + 17, DARK)
        img.frame(x + 5, y + 10, x + 19, y + 17, BLACK)
    elif cell == 5:  # scissors
        img.disc(x + 8, y + 14, 2, BLACK)
        img.disc(x + 16, y + 14, 2, BLACK)
        line(img, x + 9, y + 12, x + 15, y + 4, BLACK)
        line(img, x + 15, y + 12, x + 9, y + 4, BLACK)
    elif cell == 6:  # two pages
        page(img, x + 5, y + 3)
        page(img, x + 9, y + 6)
    elif cell == 7:  # a clipboard with a page
        img.rect(x + 5, y + 4, x + 16, y + 17, TEAL)
        page(img, x + 10, y + 7)
    elif cell == 8:  # a turning arrow
        for i in range(9):
            img.set(x + 8 + i, y + 7 + (i - 4) ** 2 // 3, BLACK)
        img.rect(x + 6, y + 10, x + 10, y + 12, BLACK)
    else:  # a spreadsheet on a chart page
        page(img, x + 4, y + 3)
        grid(img, x + 9, y + 8)


def frame_picture(img, x, y, style):
    if style == 2:
        img.rect(x + 9, y + 8, x + 19, y + 16, DARK)
    if style == 3:
        img.raised(x + 5, y + 5, x + 18, y + 16)
    else:
        img.rect(x + 6, y + 5, x + 17, y + 14, WHITE)
        img.frame(x + 6, y + 5, x + 17, y + 14, BLACK)


def picture_22(img, cell, x, y):
    if cell == 0:  # redraw: a brush over a page
        page(img, x + 6, y + 4)
        line(img, x + 9, y + 14, x + 17, y + 6, RED)
    elif cell == 1:  # stop: a red octagon
        img.disc(x + 12, y + 10, 6, RED)
        img.hline(x + 9, x + 16, y + 10, WHITE)
    elif cell == 2:  # fill: a filled box
        img.rect(x + 6, y + 5, x + 18, y + 16, BLUE)
        img.frame(x + 6, y + 5, x + 18, y + 16, BLACK)
    elif cell == 3:  # colours: four swatches
        for i, c in enumerate((RED, GREEN, BLUE, YELLOW)):
            cx, cy = x + 6 + (i % 2) * 6, y + 5 + (i // 2) * 6
            img.rect(cx, cy, cx + 6, cy + 6, c)
    elif cell in (4, 5, 6):
        frame_picture(img, x, y, cell - 3)
    elif cell == 7:  # zoom: a lens
        for yy in range(22):
            for xx in range(24):
                if 12 <= (xx - 10) ** 2 + (yy - 9) ** 2 <= 25:
                    img.set(x + xx, y + yy, BLACK)
        line(img, x + 14, y + 13, x + 18, y + 17, BLACK)
        line(img, x + 15, y + 13, x + 19, y + 17, BLACK)
    elif cell == 8:  # the whole page
        page(img, x + 7, y + 4)
        img.frame(x + 4, y + 2, x + 20, y + 19, DARK)
    else:  # rotate: a graph turning
        bars(img, x + 6, y + 7, x + 15, y + 16, [GREEN], [0.8])
        for i in range(7):
            img.set(x + 12 + i, y + 3 + (i - 3) ** 2 // 2, BLACK)


def picture_23(img, cell, x, y):
    if cell < 3:
        glyph(img, "BIU"[cell], x + 8, y + 3, BLACK)
        if cell == 0:
            glyph(img, "B", x + 9, y + 3, BLACK)
        return
    rows = [(2, 15), (2, 11), (2, 15), (2, 9), (2, 15)]
    if cell == 4:
        rows = [(2, 15), (4, 13), (2, 15), (5, 12), (2, 15)]
    elif cell == 5:
        rows = [(2, 15), (6, 15), (2, 15), (8, 15), (2, 15)]
    elif cell == 6:
        rows = [(2, 15)] * 5
    for i, (l, r) in enumerate(rows):
        img.hline(x + 3 + l, x + 3 + r, y + 5 + 2 * i, BLACK)


def picture_26(img, cell, x, y):
    if cell == 0:  # the data cursor: cross hairs over a curve
        for i in range(14):
            img.set(x + 5 + i, y + 15 - (i * i) // 16, BLUE)
        img.hline(x + 4, x + 20, y + 10, BLACK)
        img.vline(x + 12, y + 3, y + 18, BLACK)
    elif cell == 1:
        glyph(img, "?", x + 8, y + 3, BLACK)
    else:  # the formula solver: f(x)
        glyph(img, "f", x + 5, y + 3, BLACK)
        img.vline(x + 14, y + 6, y + 16, BLACK)
        img.hline(x + 15, x + 19, y + 11, BLACK)
        img.vline(x + 20, y + 6, y + 16, BLACK)


def tool_group(name, draw, cells):
    img = Image(241, 43, GREY)
    for cell in range(10):
        x = cell * 24
        for down, top in ((False, 0), (True, 21)):
            img.raised(x, top, x + 25, top + 22, pressed=down)
            if cell < cells:
                draw(img, cell, x + (1 if down else 0), top + (1 if down else 0))
    img.save(name)


def tool_groups():
    tool_group("tools21.bmp", picture_21, 10)
    tool_group("tools22.bmp", picture_22, 10)
    tool_group("tools23.bmp", picture_23, 7)
    tool_group("tools26.bmp", picture_26, 3)


def border_marks():
    """The Cell Borders dialog's pictures: the line-style buttons' radio mark
    (normal and checked, 7 x 7 each) and the sample cell's four corner marks
    (top left, top right, bottom right, bottom left, 8 x 8 each), the lines
    of the cell's edges drawn on past its corners."""
    marks = Image(14, 7, GREY)
    for checked in range(2):
        x0 = checked * 7
        marks.disc(x0 + 3, 3, 3, DARK)
        marks.disc(x0 + 3, 3, 2, WHITE)
        if checked:
            marks.disc(x0 + 3, 3, 1, BLACK)
    marks.save("stylemarks.bmp")
    corners = Image(32, 8, WHITE)
    ends = [(7, 7), (0, 7), (0, 0), (7, 0)]  # where the cell's corner lies
    for k, (cx, cy) in enumerate(ends):
        x0 = k * 8
        ys = range(0, 5) if cy == 7 else range(3, 8)
        xs = range(0, 5) if cx == 7 else range(3, 8)
        for y in ys:
            corners.set(x0 + cx, y, DARK)
        for x in xs:
            corners.set(x0 + x, cy, DARK)
    corners.save("corners.bmp")


def main():
    os.makedirs(OUT, exist_ok=True)
    splash()
    quick("quick1", new_graph)
    quick("quick2", open_graph)
    quick("quick3", gallery)
    check_and_radio()
    tabs()
    tool_groups()
    sheet_buttons()
    sheet_tab()
    border_marks()
    drawing_tools()
    helpful_hints()
    icons()
    cursors()


if __name__ == "__main__":
    main()
