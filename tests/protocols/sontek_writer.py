#!/usr/bin/env python3
"""Writes SonTek files for the tests, read from the record and header
layouts on its own (struct, not the program's code), and prints what a
reader must make of them.

    sontek_writer.py argonaut PATH [--size 38|39] [--count N] [--start S]
                     [--step S] [--trailing K] [--damage I:FIELD=VALUE ...]
    sontek_writer.py adcm PATH [--count N] [--beams B] [--sensors X]
                     [--flow-code V] [--flow-block V] [--diag N] ...
    sontek_writer.py times S ...

Record i of a series is filled from i alone (see series_fields). Printed:
"headers <bytes>" for an ADCM file, then one line per record that a reader
delivers: "record" and the local time as seconds since 1970, velocity X, Y,
Z, speed, values H, P, R, G, V, T, CTD values 2-4, flow values 1-2. "times"
prints, per argument, the local time of that many seconds after
1980-01-01 00:00 as seconds since 1970. Local time is the zone named by TZ
(a zone-database name), through zoneinfo."""

import argparse
import math
import os
import struct
import sys
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

SYNC = 0xB0
# Bytes 0-36 of a sample record; its checksum follows at its last byte.
RECORD_HEAD = struct.Struct("<BBihhh3B3BBHbbhi2xB5B")
assert RECORD_HEAD.size == 37


def local_seconds(sontek_seconds):
    wall = datetime(1980, 1, 1) + timedelta(seconds=sontek_seconds)
    zone = ZoneInfo(os.environ.get("TZ", "UTC"))
    return int(wall.replace(tzinfo=zone).timestamp())


def series_fields(i):
    return dict(
        vx=(i * 37) % 2000 - 1000, vy=(i * 53) % 2000 - 1000, vz=(i * 71) % 600 - 300,
        b12=(i + 12) & 0xFF, b13=(i + 13) & 0xFF, b14=(i + 14) & 0xFF,
        c15=(i + 15) & 0xFF, c16=(i + 16) & 0xFF, c17=(i + 17) & 0xFF,
        g=i & 0xFF, h=(i * 101) & 0xFFFF, p=(i * 3) % 256 - 128, r=127 - i % 256,
        t=(i * 29) % 4000 - 500, raw=(i * 100003) % 4294967296 - 2147483648, v=(i * 7) & 0xFF,
        b32=(i + 32) & 0xFF, b33=(i + 33) & 0xFF, b34=(i + 34) & 0xFF, b35=(i + 35) & 0xFF,
        b36=(i + 36) & 0xFF,
        ctd=(150000 + i * 13, 4000000 - i * 7, i * 9 - 200, 10000 + i),
        flow=(i * 1001 - 20000, 300 + i))


def sample_record(size, seconds, f, damage):
    head = RECORD_HEAD.pack(
        damage.get("sync", SYNC), damage.get("size", 38 if size == 38 else 39), seconds,
        f["vx"], f["vy"], f["vz"], f["b12"], f["b13"], f["b14"], f["c15"], f["c16"], f["c17"],
        f["g"], f["h"], f["p"], f["r"], f["t"], f["raw"], f["v"],
        f["b32"], f["b33"], f["b34"], f["b35"], f["b36"])
    body = head + (b"\x5a" if size == 39 else b"")
    checksum = (0xA5 + sum(body)) & 0xFF
    return body + bytes([(checksum + damage.get("sum", 0)) & 0xFF])


def expected_line(seconds, f, beams, ctd, flow):
    vx, vy, vz = f["vx"] * 0.1, f["vy"] * 0.1, f["vz"] * 0.1
    speed = math.sqrt(vx * vx + vy * vy + (0 if beams == 2 else vz * vz))
    t = f["t"] * 0.01
    ctd2 = ctd3 = ctd4 = flow1 = flow2 = 0.0
    if ctd:
        t = f["ctd"][0] * 0.0001
        ctd2, ctd3, ctd4 = f["ctd"][1] * 0.00001, f["ctd"][2] * 0.001, f["ctd"][3] * 0.0001
    if flow:
        flow1, flow2 = f["flow"][0] * 0.001, f["flow"][1] * 0.01
    values = [vx, vy, vz, speed, f["h"] * 0.1, f["p"] * 0.4, f["r"] * 0.4, float(f["g"]),
              f["v"] * 0.2, t, ctd2, ctd3, ctd4, flow1, flow2]
    return "record %d %s" % (local_seconds(seconds), " ".join(repr(v) for v in values))


def parse_damage(items):
    """I:FIELD=VALUE: record I gets FIELD (sync, size or sum offset)."""
    damage = {}
    for item in items or []:
        index, _, assignment = item.partition(":")
        field, _, value = assignment.partition("=")
        damage.setdefault(int(index), {})[field] = int(value, 0)
    return damage


def write_argonaut(args):
    damage = parse_damage(args.damage)
    out, lines, stopped = bytearray(), [], False
    for i in range(args.count):
        seconds = args.start + i * args.step
        f = series_fields(i)
        record_damage = damage.get(i, {})
        out += sample_record(args.size, seconds, f, record_damage)
        # A reader stops at the first record whose sync or size is wrong; the
        # checksum is the link's, not the reader's.
        if "sync" in record_damage or "size" in record_damage:
            stopped = True
        if not stopped:
            lines.append(expected_line(seconds, f, 3, False, False))
    out += bytes((0xB0 + k) & 0xFF for k in range(args.trailing))
    with open(args.path, "wb") as fp:
        fp.write(out)
    print("\n".join(lines))


def config_header(config_type, version, size, length, fields):
    header = bytearray(length)
    struct.pack_into("<bbH", header, 0, config_type, version, size)
    for offset, value in fields.items():
        struct.pack_into("<B", header, offset, value & 0xFF)
    return header


def write_adcm(args):
    conf = config_header(args.conf_type, 2, 96, 96, {25: args.system << 4, 26: args.beams,
                                                      35: args.sensors, 89: args.ysi})
    oper = config_header(65, args.oper_ver, 64, 64, {52: args.profiling, 53: 10, 57: args.flow_code,
                                                     59: args.diag})
    setup = config_header(66, 2, args.setup_size, 258, {255: args.mode})
    out = conf + oper + setup
    flow_data = int(struct.unpack("b", bytes([args.flow_code & 0xFF]))[0] / 16) == 1
    if flow_data:
        flow_header = bytearray(194)
        flow_header[12] = args.flow_block & 0xFF
        out += flow_header
    if args.diag > 0:
        out += bytes(range(165))
    headers = len(out)
    ctd = args.sensors == 1
    aband = args.sensors & 1
    flow = flow_data and args.flow_block > 0
    # A diagnostic block looks like a sample record with other values, so
    # that one read as a record is seen.
    diag_block = bytearray(max(0, args.beams * 768 + 131))
    diag_block[0:2] = bytes([SYNC, 38])
    for k in range(2, len(diag_block)):
        diag_block[k] = 0x11
    damage = parse_damage(args.damage)
    lines = []
    stopped = False
    for i in range(args.count):
        seconds = args.start + i * args.step
        f = series_fields(i)
        record_damage = damage.get(i, {})
        record = sample_record(38, seconds, f, record_damage)[:37] + b"\x01\x02\x03"
        if ctd:
            record += struct.pack("<4i", *f["ctd"])
        if aband:
            record += bytes(range(100, 124))
        if flow:
            record += struct.pack("<2i", *f["flow"])
        record += b"\x77"
        if args.diag > 0 and i % args.diag == 0:
            record += diag_block
        out += record
        if "sync" in record_damage or "size" in record_damage:
            stopped = True
        if not stopped:
            lines.append(expected_line(seconds, f, args.beams, ctd, flow))
    if args.cut is not None:
        out = out[:args.cut]
    with open(args.path, "wb") as fp:
        fp.write(out)
    print("headers %d" % headers)
    print("\n".join(lines))


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="kind", required=True)
    a = sub.add_parser("argonaut")
    a.add_argument("path")
    a.add_argument("--size", type=int, choices=(38, 39), default=38)
    a.add_argument("--count", type=int, default=10)
    a.add_argument("--start", type=int, default=900000000)
    a.add_argument("--step", type=int, default=600)
    a.add_argument("--trailing", type=int, default=0)
    a.add_argument("--damage", action="append")
    d = sub.add_parser("adcm")
    d.add_argument("path")
    d.add_argument("--count", type=int, default=10)
    d.add_argument("--start", type=int, default=900000000)
    d.add_argument("--step", type=int, default=600)
    d.add_argument("--beams", type=int, default=3)
    d.add_argument("--sensors", type=int, default=0)
    d.add_argument("--flow-code", type=int, default=0)
    d.add_argument("--flow-block", type=int, default=0)
    d.add_argument("--diag", type=int, default=0)
    d.add_argument("--system", type=int, default=0)
    d.add_argument("--mode", type=int, default=0)
    d.add_argument("--profiling", type=int, default=0)
    d.add_argument("--ysi", type=int, default=0)
    d.add_argument("--conf-type", type=int, default=64)
    d.add_argument("--oper-ver", type=int, default=2)
    d.add_argument("--setup-size", type=int, default=258)
    d.add_argument("--cut", type=int)
    d.add_argument("--damage", action="append")
    t = sub.add_parser("times")
    t.add_argument("seconds", type=int, nargs="+")
    args = parser.parse_args()
    if args.kind == "argonaut":
        write_argonaut(args)
    elif args.kind == "adcm":
        write_adcm(args)
    else:
        print("\n".join(str(local_seconds(s)) for s in args.seconds))


if __name__ == "__main__":
    sys.exit(main())
