#!/usr/bin/env python3
"""Writes a sonde's PC6000 logged-data file, laid out from the format's
description (not from the program's reader):

  [HP header]  13 bytes starting "HPHP48"
  header       b"A" and 110 bytes; bytes 2..5 of them the signature
               85 9E E2 33
  channels     b"B" and 14 bytes each; bytes 2..3 the 16-bit parameter code
  logged       an id byte, a 32-bit count of seconds since 1 March 1984
               00:00 and one 32-bit float per channel

All numbers little-endian. Times are given as calendar times and turned
into counts with Python's datetime. Prints one line per section of the
file written: "NAME START END" (byte offsets, END exclusive).

Usage: pc6_writer.py OUT [options]
  --hp                      start with the HP header
  --signature HEX           the four signature bytes in file order
  --header-id CHAR          the header's id byte (default A)
  --codes 1,2,3             the channels' parameter codes (may be empty)
  --record "ID|YYYY-MM-DD HH:MM:SS|v1,v2,..."   one logged record (repeatable)
  --series COUNT            COUNT records "D" from 2020-06-01 00:00:00, one
                            every 900 s; channel c of record i holds
                            i * 0.25 + c (exact in single precision)
  --bad-id INDEX:CHAR       record INDEX of the series gets this id byte
  --trailing N              N bytes of a further record
  --cut SECTION:DELTA       cut the file DELTA bytes into SECTION
"""

import argparse
import struct
import sys
from datetime import datetime, timedelta

EPOCH = datetime(1984, 3, 1)
SERIES_START = datetime(2020, 6, 1)
SERIES_STEP = timedelta(seconds=900)


def count_of(when):
    return (when - EPOCH) // timedelta(seconds=1)


def series_value(index, channel):
    return index * 0.25 + channel


def build(args):
    sections = []
    out = bytearray()

    def add(name, data):
        sections.append((name, len(out), len(out) + len(data)))
        out.extend(data)

    if args.hp:
        add("hp", b"HPHP48" + bytes(range(7)))
    header = bytearray(110)
    header[2:6] = bytes.fromhex(args.signature)
    for i in range(6, 110):
        header[i] = i & 0xFF
    add("header", args.header_id.encode() + bytes(header))
    codes = [int(c) for c in args.codes.split(",") if c]
    for i, code in enumerate(codes):
        body = bytes([i, 0x10]) + struct.pack("<H", code) + bytes(10)
        add("channel%d" % i, b"B" + body)

    records = []
    for text in args.record:
        rid, when, values = text.split("|")
        stamp = datetime.strptime(when, "%Y-%m-%d %H:%M:%S")
        vals = [float(v) for v in values.split(",") if v]
        records.append((rid, count_of(stamp), vals))
    bad = dict((int(k), v) for k, v in (b.split(":") for b in args.bad_id))
    for i in range(args.series):
        rid = bad.get(i, "D")
        vals = [series_value(i, c) for c in range(len(codes))]
        records.append((rid, count_of(SERIES_START + i * SERIES_STEP), vals))
    for i, (rid, count, vals) in enumerate(records):
        add("record%d" % i, rid.encode() + struct.pack("<I", count) + struct.pack("<%df" % len(vals), *vals))
    if args.trailing:
        add("trailing", b"D" + bytes(range(1, args.trailing))[: args.trailing - 1])

    if args.cut:
        name, delta = args.cut.split(":")
        start = next(s for n, s, _ in sections if n == name)
        del out[start + int(delta):]
    return out, sections


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--hp", action="store_true")
    parser.add_argument("--signature", default="859EE233")
    parser.add_argument("--header-id", default="A")
    parser.add_argument("--codes", default="")
    parser.add_argument("--record", action="append", default=[])
    parser.add_argument("--series", type=int, default=0)
    parser.add_argument("--bad-id", action="append", default=[])
    parser.add_argument("--trailing", type=int, default=0)
    parser.add_argument("--cut")
    args = parser.parse_args()
    data, sections = build(args)
    with open(args.out, "wb") as f:
        f.write(data)
    for name, start, end in sections:
        print(name, start, end)
    return 0


if __name__ == "__main__":
    sys.exit(main())
