#!/usr/bin/env python3
"""Builds the three stroke-font files of 3-D text from the Hershey fonts
(Debian package hershey-fonts-data): codes 32-127 from a Latin font, codes
160-255 (the symbol set: code + 128) from a Greek one of the same style.

Usage: make_stroke_fonts.py [HERSHEY_DIR [OUT_DIR]]

File layout (little-endian): u16 glyph count, u16 em size, u16 second word,
then per glyph: u16 code, i8 x offset, u8 advance, u16 point count n, n x
bytes, n y bytes (downward from the top of the em box), n command bytes
(1 move, 2 line, 3 stroke; bit 7 negates y).
"""
import os
import struct
import sys

EM = 32          # the Hershey body runs from y = -16 to 16
TOP = -16        # Hershey y of the top of the em box
SECOND_WORD = 0

FONTS = {
    "SIMPL22.FNT": ("rowmans.jhf", "greek.jhf"),
    "MODRN22.FNT": ("futuram.jhf", "greek.jhf"),
    "TIMES22.FNT": ("timesr.jhf", "greekc.jhf"),
}


def read_jhf(path):
    """The glyphs of a Hershey file in file order: (left, right, strokes)."""
    glyphs = []
    with open(path, encoding="ascii") as f:
        data = f.read().replace("\r", "")
    lines = data.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        body = line[8:]
        while len(body) < 2 * count and i < len(lines):  # long glyphs wrap
            body += lines[i]
            i += 1
        left = ord(body[0]) - ord("R")
        right = ord(body[1]) - ord("R")
        strokes, current = [], []
        for k in range(1, count):
            pair = body[2 * k:2 * k + 2]
            if pair == " R":
                if current:
                    strokes.append(current)
                current = []
                continue
            current.append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
        if current:
            strokes.append(current)
        glyphs.append((left, right, strokes))
    return glyphs


def glyph_record(code, left, right, strokes):
    xs, ys, cmds = [], [], []
    for stroke in strokes:
        for n, (x, y) in enumerate(stroke):
            yy = y - TOP
            xs.append(x - left)
            ys.append(abs(yy))
            cmds.append((1 if n == 0 else 2) | (0x80 if yy < 0 else 0))
        xs.append(0)
        ys.append(0)
        cmds.append(3)
    assert len(xs) <= 209 and all(0 <= v < 256 for v in xs + ys), code
    head = struct.pack("<HbBH", code, 0, right - left, len(xs))
    return head + bytes(xs) + bytes(ys) + bytes(cmds)


def build(latin, greek):
    records = []
    for base, glyphs in ((32, latin), (160, greek)):
        for n, (left, right, strokes) in enumerate(glyphs[:96]):
            records.append(glyph_record(base + n, left, right, strokes))
    return struct.pack("<HHH", len(records), EM, SECOND_WORD) + b"".join(records)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "res", "fonts3d")
    for name, (latin, greek) in FONTS.items():
        data = build(read_jhf(os.path.join(src, latin)), read_jhf(os.path.join(src, greek)))
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
