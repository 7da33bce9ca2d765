#!/usr/bin/env python3
"""Decodes the logger's alarm-set commands (154) as the simulated logger
logged them: each argument is the hex of one command's arguments. Written
from the logger protocol's record layouts only; it shares no code with the
program.

Prints one line a record:
  INIT | START                               sub-codes 2 and 3
  OUTPUT <conditions> <actions>              sub-code 1, then its records:
  COND <combiner> <operator> <count> <third> <parameter> <threshold>
  RESET <combiner> <operator> <count> <value>
  ACT <type> <target> <pulse width ms>
  BAD <why>                                  anything that does not fit
Floats are printed with three decimals.
"""

import struct
import sys


def decode(args):
    if args[:2] == b"\x02\x00":
        return ["INIT"]
    if args[:2] == b"\x03\x00":
        return ["START"]
    if len(args) < 4 or args[0] != 1 or args[1] != 255:
        return ["BAD header %s" % args.hex()]
    conds, acts = args[2], args[3]
    if len(args) != 4 + 16 * conds + 4 * acts:
        return ["BAD length %d for %d conditions and %d actions" % (len(args), conds, acts)]
    lines = ["OUTPUT %d %d" % (conds, acts)]
    pos = 4
    for _ in range(conds):
        link, count, third, parm, threshold = struct.unpack_from("<BBBBf", args, pos)
        lines.append("COND %d %d %d %d %d %.3f" % (link >> 6, link & 0x3F, count & 0x0F, third, parm, threshold))
        link, count, _zero1, _zero2, value = struct.unpack_from("<BBBBf", args, pos + 8)
        lines.append("RESET %d %d %d %.3f" % (link >> 6, link & 0x3F, count & 0x0F, value))
        pos += 16
    for _ in range(acts):
        kind, target, width = struct.unpack_from("<BBH", args, pos)
        lines.append("ACT %d %d %d" % (kind, target, width * 10))
        pos += 4
    return lines


def main():
    for text in sys.argv[1:]:
        for line in decode(bytes.fromhex(text)):
            print(line)


if __name__ == "__main__":
    main()
