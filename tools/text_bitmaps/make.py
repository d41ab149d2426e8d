#!/usr/bin/env python3
"""Draws the text tools' bitmaps under res/text/: the ruler's seven markers
(white on black: they are inverted onto the ruler), its four tab buttons
and the symbol picker's blank button, each button as a pair (name: down,
name + "o": up), and the axis title bar's eight buttons.

Run from the repository root: python3 tools/text_bitmaps/make.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "shell_bitmaps"))
import make as shell_make  # noqa: E402
from make import BLACK, DARK, GREY, WHITE, Image  # noqa: E402

OUT = os.path.join("res", "text")
shell_make.OUT = OUT  # Image.save writes there

# The markers, 9 x 9, drawn at x - 4: "#" inverts the ruler.
MARKERS = {
    "indentf": ["#########", ".#######.", "..#####..", "...###...", "....#....",
                ".........", ".........", ".........", "........."],
    "indentl": [".........", ".........", ".........", ".........", "....#....",
                "...###...", "..#####..", ".#######.", "#########"],
    "indentr": [".........", ".........", ".........", ".........", "....#....",
                "...###...", "..#####..", ".#######.", "#########"],
    "tablmrk": ["....#....", "....#....", "....#....", "....#....", "....#....",
                "....#....", "....#....", "....#####", "....#####"],
    "tabrmrk": ["....#....", "....#....", "....#....", "....#....", "....#....",
                "....#....", "....#....", "#####....", "#####...."],
    "tabcmrk": ["....#....", "....#....", "....#....", "....#....", "....#....",
                "....#....", "....#....", "#########", "#########"],
    "tabdmrk": ["....#....", "....#....", "....#....", "....#.##.", "....#.##.",
                "....#....", "....#....", "#########", "#########"],
}


def marker(name, rows):
    img = Image(9, 9, BLACK)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "#":
                img.set(x, y, WHITE)
    img.save(name + ".bmp")


def button_pair(name, w, h, draw):
    for pressed, suffix in ((True, ""), (False, "o")):
        img = Image(w, h, GREY)
        img.raised(0, 0, w, h, pressed)
        if draw:
            shift = 1 if pressed else 0
            draw(img, shift)
        img.save(name + suffix + ".bmp")


def tab_glyph(kind):
    def draw(img, s):
        x = 10 + s
        img.vline(x, 5 + s, 14 + s, BLACK)
        l, r = {"l": (x, x + 6), "r": (x - 5, x + 1), "c": (x - 4, x + 5), "d": (x - 4, x + 5)}[kind]
        img.rect(l, 14 + s, r, 16 + s, BLACK)
        if kind == "d":
            img.rect(x + 2, 9 + s, x + 4, 11 + s, BLACK)
    return draw


def blank(name):
    # The picker draws its character into both bitmaps: black on the face
    # when up, white on a dark face when down.
    for pressed, suffix in ((True, ""), (False, "o")):
        img = Image(21, 21, DARK if pressed else GREY)
        img.raised(0, 0, 21, 21, pressed)
        img.save(name + suffix + ".bmp")


def title_glyph(kind):
    def draw(img, s):
        if kind in ("atbgn", "atctr", "atend"):
            img.hline(4 + s, 21 + s, 15 + s, BLACK)
            x = {"atbgn": 4, "atctr": 9, "atend": 14}[kind] + s
            img.rect(x, 7 + s, x + 7, 9 + s, BLACK)
            img.rect(x, 10 + s, x + 7, 12 + s, BLACK)
        elif kind == "tbfont":
            for i in range(10):
                img.set(7 + i // 2 + s, 16 - i + s, BLACK)
                img.set(16 - i // 2 + s, 16 - i + s, BLACK)
            img.hline(9 + s, 15 + s, 13 + s, BLACK)
        elif kind == "tbgreek":
            img.disc(12 + s, 11 + s, 5, BLACK)
            img.disc(12 + s, 11 + s, 3, GREY)
            img.vline(12 + s, 4 + s, 19 + s, BLACK)
        elif kind in ("tbsuper", "tbsub"):
            img.rect(5 + s, 8 + s, 12 + s, 17 + s, BLACK)
            img.rect(7 + s, 10 + s, 10 + s, 15 + s, GREY)
            y = 4 if kind == "tbsuper" else 14
            img.rect(14 + s, y + s, 19 + s, y + 4 + s, BLACK)
        elif kind == "tbparag":
            for y in (6, 9, 12, 15):
                img.hline(5 + s, 20 + s, y + s, BLACK)
    return draw


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, rows in MARKERS.items():
        marker(name, rows)
    for kind in "lcrd":
        button_pair("tab" + kind, 21, 21, tab_glyph(kind))
    blank("blank")
    for kind in ("atbgn", "atctr", "atend", "tbfont", "tbgreek", "tbsuper", "tbsub", "tbparag"):
        button_pair(kind, 25, 22, title_glyph(kind))


if __name__ == "__main__":
    main()
