#!/usr/bin/env python3
"""Writes the graphics engine's monochrome bitmaps under res/gfx/: the twenty
8 x 8 fill patterns fill0.bmp ... fill19.bmp and the 112 x 8 strip of the
fourteen cell shades, shades.bmp. Rows top to bottom, bit 7 leftmost, a 0 bit
black."""
import os
import struct
import sys

FILLS = [
    "AA AA AA AA AA AA AA AA", "FF 00 FF 00 FF 00 FF 00", "BB 77 EE DD BB 77 EE DD",
    "DD EE 77 BB DD EE 77 BB", "DD AA 77 AA DD AA 77 AA", "AA 00 AA 00 AA 00 AA 00",
    "FF AA FF AA FF AA FF AA", "FF AA FF 55 FF AA FF 55", "D7 D7 00 D7 00 D7 D7 D7",
    "BD 3C C3 DB DB C3 3C BD", "EE 00 BB 00 EE 00 BB 00", "3C 3C C3 C3 C3 C3 3C 3C",
    "66 81 99 24 24 99 81 66", "3F 39 C9 CF FC 9C 93 F3", "DD 88 11 BB DD 88 11 BB",
    "FD D8 8D DF FB B1 1B BF", "FE FE FE 00 EF EF EF 00", "3F 1E CC E1 F3 E7 CF 9F",
    "FF EF EF C7 11 C7 EF EF", "7F BE C9 F7 F7 EB 9C 7F",
]

SHADES = [
    "FF FF FF FF FF FF FF FF", "00 00 00 00 00 00 00 00", "FF FF FF F7 FF 7F FF F7",
    "FF FD FF 77 FF DF FF 77", "FF AB FF EE FF AA FF EE", "EE BB EE BB EE BB EE BB",
    "DD AA 7F AA DD AA FF AA", "77 AA DD AA 77 AA DD AA", "55 AA 55 AA 55 AA 55 AA",
    "AA 44 AA 11 AA 44 AA 01", "AA 44 AA 00 AA 44 AA 00", "22 88 22 88 22 88 22 88",
    "AA 00 22 00 8A 00 22 00", "88 00 22 00 88 00 02 00",
]


def mono_bmp(width, rows):
    """rows: top to bottom, each a bytes object of width / 8 bytes."""
    stride = (width + 31) // 32 * 4
    bits = b"".join(r.ljust(stride, b"\0") for r in reversed(rows))
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    info = struct.pack("<IiiHHIIiiII", 40, width, len(rows), 1, 1, 0, len(bits), 0, 0, 2, 2)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return header + info + palette + bits


def parse(text):
    return [bytes([int(v, 16)]) for v in text.split()]


def main(out):
    os.makedirs(out, exist_ok=True)
    for i, text in enumerate(FILLS):
        with open(os.path.join(out, "fill%d.bmp" % i), "wb") as f:
            f.write(mono_bmp(8, parse(text)))
    strip = [b"".join(parse(s)[r] for s in SHADES) for r in range(8)]
    with open(os.path.join(out, "shades.bmp"), "wb") as f:
        f.write(mono_bmp(8 * len(SHADES), strip))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res", "gfx"))
