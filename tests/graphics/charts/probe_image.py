#!/usr/bin/env python3
"""Reads a graph image back with PIL and answers questions about it.

Usage: probe_image.py IMAGE QUERY...
First line: width height format.
  px:X,Y                 -> "R G B" of the pixel
  count:X0,Y0,X1,Y1,RRGGBB -> pixels of that colour in the rectangle (inclusive)
  ys:X,RRGGBB            -> "TOP BOTTOM" rows of that colour in column X, "-1 -1" for none
"""
import sys

from PIL import Image


def main():
    image = Image.open(sys.argv[1])
    image.load()
    print(image.width, image.height, image.format)
    rgb = image.convert("RGB")
    for query in sys.argv[2:]:
        kind, _, args = query.partition(":")
        fields = args.split(",")
        if kind == "px":
            r, g, b = rgb.getpixel((int(fields[0]), int(fields[1])))
            print(r, g, b)
        elif kind == "count":
            x0, y0, x1, y1 = (int(v) for v in fields[:4])
            want = int(fields[4], 16)
            wanted = ((want >> 16) & 0xFF, (want >> 8) & 0xFF, want & 0xFF)
            total = 0
            for y in range(max(y0, 0), min(y1, rgb.height - 1) + 1):
                for x in range(max(x0, 0), min(x1, rgb.width - 1) + 1):
                    if rgb.getpixel((x, y)) == wanted:
                        total += 1
            print(total)
        elif kind == "ys":
            x = int(fields[0])
            want = int(fields[1], 16)
            wanted = ((want >> 16) & 0xFF, (want >> 8) & 0xFF, want & 0xFF)
            rows = [y for y in range(rgb.height) if rgb.getpixel((x, y)) == wanted]
            print(min(rows), max(rows)) if rows else print(-1, -1)
        else:
            raise SystemExit("unknown query " + query)


main()
