#!/usr/bin/env python3
"""Draws the gauge bitmaps of the live display components into resources/System.

Every gauge window paints its bitmap first (the LED bar and level indicator
paint their column first and the bitmap over it) and then its needle, column,
texts and boxes at fixed pixel positions; the artwork here is drawn to those
positions. RGB(215, 215, 215) is the transparent colour: the page shows
through it, around each panel and in the LED bar's and level indicator's
column windows. No other pixel uses that colour.

Usage: scripts/make-gauge-bitmaps.py [output folder]
"""

import math
import os
import struct
import sys

TRANSPARENT = (215, 215, 215)
PANEL = (236, 236, 232)
PANEL_EDGE = (90, 90, 90)
FACE = (250, 250, 245)
RIM = (60, 60, 70)
INK = (40, 40, 40)
PLATE = (40, 50, 70)
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[TRANSPARENT] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        """Fills x in [left, right), y in [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def round_rect(self, left, top, right, bottom, radius, fill, edge=None):
        for y in range(top, bottom):
            for x in range(left, right):
                dx = max(left + radius - x, 0, x - (right - 1 - radius))
                dy = max(top + radius - y, 0, y - (bottom - 1 - radius))
                dist = math.hypot(dx, dy)
                if dist > radius + 0.5:
                    continue
                on_edge = (x in (left, right - 1) or y in (top, bottom - 1) or dist > radius - 0.5)
                self.put(x, y, edge if edge is not None and on_edge else fill)

    def disc(self, cx, cy, radius, colour, keep=lambda x, y: True):
        r = int(radius) + 1
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if math.hypot(x - cx, y - cy) <= radius and keep(x, y):
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A stroke of the given width from (x0, y0) to (x1, y1)."""
        half = width / 2.0
        left, right = int(min(x0, x1) - half - 1), int(max(x0, x1) + half + 2)
        top, bottom = int(min(y0, y1) - half - 1), int(max(y0, y1) + half + 2)
        length2 = (x1 - x0) ** 2 + (y1 - y0) ** 2
        for y in range(top, bottom):
            for x in range(left, right):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / length2))
                if math.hypot(px - (x0 + t * (x1 - x0)), py - (y0 + t * (y1 - y0))) <= half:
                    self.put(x, y, colour)

    def tick(self, cx, cy, degrees, r0, r1, width, colour):
        """A radial stroke at an angle counter-clockwise from the x axis, y up."""
        a = math.radians(degrees)
        self.line(cx + r0 * math.cos(a), cy - r0 * math.sin(a), cx + r1 * math.cos(a), cy - r1 * math.sin(a),
                  width, colour)

    def glyph(self, left, top, strokes, colour):
        """Stroke letters drawn on a 10 by 12 grid."""
        for (x0, y0, x1, y1) in strokes:
            self.line(left + x0, top + y0, left + x1, top + y1, 2, colour)

    def save(self, path):
        """Writes an 8-bit BMP with a colour table of the colours used."""
        colours = sorted({colour for row in self.pixels for colour in row})
        assert len(colours) <= 256, "too many colours for an 8-bit bitmap"
        index = {colour: i for i, colour in enumerate(colours)}
        row_bytes = (self.width + 3) & ~3
        image_size = row_bytes * self.height
        offset = 14 + 40 + 4 * len(colours)
        with open(path, "wb") as out:
            out.write(b"BM" + struct.pack("<IHHI", offset + image_size, 0, 0, offset))
            out.write(struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 8, 0, image_size, 2835, 2835,
                                  len(colours), 0))
            for (r, g, b) in colours:
                out.write(bytes((b, g, r, 0)))
            for y in range(self.height - 1, -1, -1):
                row = bytes(index[colour] for colour in self.pixels[y])
                out.write(row + b"\0" * (row_bytes - len(row)))


LETTERS = {
    "N": [(1, 12, 1, 0), (1, 0, 9, 12), (9, 12, 9, 0)],
    "E": [(9, 0, 1, 0), (1, 0, 1, 12), (1, 12, 9, 12), (1, 6, 7, 6)],
    "S": [(9, 1, 1, 1), (1, 1, 1, 6), (1, 6, 9, 6), (9, 6, 9, 11), (9, 11, 1, 11)],
    "W": [(0, 0, 2, 12), (2, 12, 5, 5), (5, 5, 8, 12), (8, 12, 10, 0)],
}


def thermometer():
    c = Canvas(150, 324)
    c.round_rect(1, 1, 149, 323, 10, PANEL, PANEL_EDGE)
    # The tube the column rises in (x 30 to 37, y 31 to 232) and its bulb.
    c.round_rect(25, 22, 43, 242, 6, WHITE, (120, 120, 120))
    c.disc(33, 254, 15, (120, 10, 14))
    c.disc(33, 254, 13, (167, 12, 18))
    c.rect(30, 232, 37, 244, (167, 12, 18))
    # A mark every 8 pixels, a long one at each label (40 pixels apart).
    for y in range(32, 233, 8):
        major = (232 - y) % 40 == 0
        c.rect(44, y, 53 if major else 49, y + 1, INK)
    return c


def led_bar():
    c = Canvas(238, 102)
    c.round_rect(1, 1, 237, 101, 8, PANEL, PANEL_EDGE)
    # The housing with its window of eleven LEDs: the column shows through
    # x 8 to 205, y 25 to 42.
    c.rect(4, 21, 210, 47, INK)
    c.rect(8, 25, 206, 43, TRANSPARENT)
    for x in range(25, 200, 18):
        c.rect(x, 25, x + 1, 43, INK)
    for k in (1, 2, 3):
        x = 8 + round(49.5 * k)
        c.rect(x, 47, x + 1, 52, INK)
    return c


def level_indicator():
    c = Canvas(115, 285)
    c.round_rect(1, 1, 114, 284, 8, PANEL, PANEL_EDGE)
    # The tank; the column shows through x 10 to 27, y 28 to 225.
    c.rect(6, 24, 32, 230, (60, 60, 60))
    c.rect(10, 28, 28, 226, TRANSPARENT)
    for i in range(6):
        y = 225 - 40 * i
        c.rect(28, y, 33, y + 1, WHITE)
    return c


def dial_face(c, cx, cy, radius, keep=lambda x, y: True):
    c.disc(cx, cy, radius, RIM, keep)
    c.disc(cx, cy, radius - 5, FACE, keep)


def fuel_gauge():
    c = Canvas(480, 340)
    c.round_rect(4, 1, 236, 283, 14, PANEL, PANEL_EDGE)
    dial_face(c, 120, 124, 106)
    # The sweep runs clockwise from 240 degrees to -60 degrees; the last
    # fifth is marked red.
    for step in range(0, 301, 2):
        if step >= 240:
            c.tick(120, 124, 240 - step, 97, 100, 2, (200, 40, 40))
    for step in range(0, 301, 12):
        major = step % 60 == 0
        c.tick(120, 124, 240 - step, 85 if major else 93, 100, 3 if major else 1, INK)
    c.disc(120, 124, 12, RIM)
    # The plate the value is written on in white.
    c.round_rect(80, 236, 162, 257, 4, PLATE)
    return c


def half_dial():
    c = Canvas(480, 340)
    c.round_rect(4, 1, 236, 185, 14, PANEL, PANEL_EDGE)
    dial_face(c, 120, 124, 106, lambda x, y: y <= 132)
    for step in range(0, 181, 12):
        major = step % 60 == 0
        c.tick(120, 124, 180 - step, 85 if major else 93, 100, 3 if major else 1, INK)
    c.disc(120, 124, 12, RIM)
    c.round_rect(80, 138, 162, 159, 4, PLATE)
    return c


def wind_dial():
    c = Canvas(480, 340)
    c.round_rect(4, 1, 246, 257, 14, PANEL, PANEL_EDGE)
    c.disc(125, 130, 114, RIM)
    # The track the direction marker runs in (radius 80 to 110).
    c.disc(125, 130, 111, (200, 225, 240))
    c.disc(125, 130, 78, FACE)
    for bearing in range(0, 360, 10):
        major = bearing % 90 == 0
        c.tick(125, 130, 90 - bearing, 103 if major else 107, 111, 3 if major else 1, INK)
    for letter, (x, y) in {"N": (120, 56), "E": (188, 124), "S": (120, 192), "W": (52, 124)}.items():
        c.glyph(x, y, LETTERS[letter], INK)
    return c


def readout():
    c = Canvas(152, 66)
    c.round_rect(1, 1, 151, 65, 8, PANEL, PANEL_EDGE)
    # The bezel round the coloured value box (14, 22, 86, 40).
    c.rect(10, 18, 90, 44, (50, 50, 50))
    for x in range(100, 140, 6):
        c.rect(x, 22, x + 3, 40, (180, 180, 176))
    return c


BITMAPS = {
    "thermometer.bmp": thermometer,
    "ledbar.bmp": led_bar,
    "levelindicator.bmp": level_indicator,
    "new_full_dial.bmp": fuel_gauge,
    "new_half_dial.bmp": half_dial,
    "wind_dial.bmp": wind_dial,
    "readout.bmp": readout,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "System")
    for name, draw in BITMAPS.items():
        draw().save(os.path.join(folder, name))


if __name__ == "__main__":
    main()
