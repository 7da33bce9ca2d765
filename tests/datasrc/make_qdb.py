#!/usr/bin/env python3
"""Writes a project archive (.qdb) on its own, with gzip and struct only, so
that the program's reader is checked against a second reading of the
format: "qPRawdb", the byte 1, then entries (int32 name length, name, int32
data length, data), then the name length -1; all little-endian, the whole
compressed as one gzip member.

usage: make_qdb.py OUT [--entry NAME=FILE]... [--data NAME=TEXT]...
                       [--raw HEX]... [--no-end] [--cut-data N]
                       [--form gzip|plain|truncated|flipped|trailing]

--raw HEX      bytes written as they stand after the entries (a damaged
               or hostile entry made by hand)
--cut-data N   the last entry claims N bytes more than it holds
--form plain   the uncompressed layout as it stands (no gzip member)
--form truncated / flipped / trailing: damaged gzip streams
"""
import argparse
import gzip
import struct
import sys


def entry(name, data):
    raw = name.encode("utf-8")
    return struct.pack("<i", len(raw)) + raw + struct.pack("<i", len(data)) + data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--entry", action="append", default=[])
    parser.add_argument("--data", action="append", default=[])
    parser.add_argument("--raw", action="append", default=[])
    parser.add_argument("--no-end", action="store_true")
    parser.add_argument("--cut-data", type=int, default=0)
    parser.add_argument("--form", default="gzip")
    args = parser.parse_args()

    entries = []
    for item in args.entry:
        name, path = item.split("=", 1)
        with open(path, "rb") as f:
            entries.append((name, f.read()))
    for item in args.data:
        name, text = item.split("=", 1)
        entries.append((name, text.encode("utf-8")))

    body = b"qPRawdb" + bytes([1])
    for i, (name, data) in enumerate(entries):
        if args.cut_data and i == len(entries) - 1:
            raw = name.encode("utf-8")
            body += struct.pack("<i", len(raw)) + raw + struct.pack("<i", len(data) + args.cut_data) + data
        else:
            body += entry(name, data)
    for text in args.raw:
        body += bytes.fromhex(text)
    if not args.no_end and not args.cut_data:
        body += struct.pack("<i", -1)

    packed = gzip.compress(body, mtime=0)
    if args.form == "plain":
        packed = body
    elif args.form == "truncated":
        packed = packed[: len(packed) - 12]
    elif args.form == "flipped":
        middle = len(packed) // 2
        packed = packed[:middle] + bytes([packed[middle] ^ 0x5A]) + packed[middle + 1:]
    elif args.form == "trailing":
        packed = packed + b"junkjunk"
    with open(args.out, "wb") as f:
        f.write(packed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
