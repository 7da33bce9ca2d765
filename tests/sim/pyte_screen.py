#!/usr/bin/env python3
"""Prints the screen a VT100 terminal shows after the bytes of a file.

    pyte_screen.py BYTES_FILE

Each chunk of the file goes to pyte's byte stream; line feeds also return
the carriage (new-line mode), as the program's terminal window adds a
carriage return before a lone line feed. The screen is wide and tall
enough that nothing wraps or scrolls off. One line of output per screen
line up to the last that holds text, blanks at the ends of lines dropped.
"""

import sys

import pyte


def main():
    with open(sys.argv[1], "rb") as source:
        data = source.read()
    screen = pyte.Screen(400, 400)
    screen.set_mode(pyte.modes.LNM)
    stream = pyte.ByteStream(screen)
    stream.feed(data)
    lines = [line.rstrip() for line in screen.display]
    while lines and not lines[-1]:
        lines.pop()
    sys.stdout.write("\n".join(lines))


if __name__ == "__main__":
    main()
