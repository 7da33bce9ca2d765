#!/usr/bin/env python3
"""Self-check of maws_sim.py: runs it on a pseudo-terminal and talks to it as
the program's link does, checking the poll checksums, the log batches and the
daily log files (their names, days and binary records) with readers written
here from the formats' rules. Exits non-zero on the first failed check."""

import calendar
import datetime
import os
import shutil
import struct
import sys
import tempfile

from ott_sim_check import Failure, Sim, check

HERE = os.path.dirname(os.path.abspath(__file__))
MAWS = os.path.join(HERE, "maws_sim.py")


def until_prompt(sim):
    data = b""
    while not data.endswith(b"> "):
        data += sim.read_exact(1)
    return data


def shell(sim, command):
    sim.send(command + b"\r")
    return until_prompt(sim).split(b"\r\n")


def read_log_file(path):
    """(names, [(time, [(status, index, value)])]) of a MAWS log file."""
    with open(path, "rb") as f:
        data = f.read()
    at = 0

    def take(fmt):
        nonlocal at
        values = struct.unpack_from(fmt, data, at)
        at += struct.calcsize(fmt)
        return values

    def text():
        (length,) = take(">i")
        raw = data[at:at + length]
        take("%ds" % length)
        return raw.decode("latin-1")

    (count,) = take(">i")
    names = []
    for _ in range(count):
        names.append(text())
        text()
        check(take(">B") == (2,), "descriptor byte 2")
    records = []
    while at < len(data):
        (tag,) = take(">B")
        if tag == 253:
            take(">13i")
            continue
        check(tag == 251, "record tag %d" % tag)
        stamp, _, _, n = take(">iiiB")
        check(n == count, "record count %d" % n)
        records.append((stamp, [take(">HBf") for _ in range(n)]))
    return names, records


def main():
    root = tempfile.mkdtemp(prefix="maws_sim_check")
    sim = Sim({}, program=[MAWS, "--root", root, "--first", "1999-12-31 23:30:00", "--count", "6",
                           "--invalid-every", "3", "--parms", "TA:Air temperature,PA:Pressure"])
    try:
        # Report mode: the line, CR LF, four hex digits of the signed sum.
        sim.send(b"999")
        line = sim.read_line()[:-1]
        check(line == b":00KVID01 0x00010001 0x00010002", "id line %r" % line)
        sim.read_exact(1)
        digits = sim.read_exact(4)
        check(int(digits, 16) == (sum(line) + 23) & 0xFFFF, "checksum %r" % digits)
        sim.read_exact(2)
        sim.send(b"open\r")
        check(until_prompt(sim) == b"opened\r\n> ", "open")
        listing = shell(sim, b"dir /Log")
        check(listing[1].startswith(b"L1000101.dat") and listing[2].startswith(b"L1991231.dat"),
              "one file a day: %r" % listing)
        check(b"bytes used:" in listing[3], "listing ends with its summary")
        batch = shell(sim, b"logshow L1 d9912312340 4 1 2")
        check(batch[2] == b"1999-12-31 23:40:00 V 10.1 V 20.1", "first record %r" % batch[2])
        check(batch[3] == b"1999-12-31 23:50:00 V 10.2 N ///", "invalid value %r" % batch[3])
        check(batch[6] == b"", "a batch ends with an empty line")
        batch = shell(sim, b"logshownext L1 4")
        check(len(batch) == 5 and batch[2].startswith(b"2000-01-01 00:20:00"), "last batch %r" % batch)
        names, records = read_log_file(os.path.join(root, "Log", "L1000101.dat"))
        check(names == ["TA", "PA"], "names %r" % names)
        check([r[0] for r in records] == [calendar.timegm(datetime.datetime(2000, 1, 1, 0, m).timetuple())
                                          for m in (0, 10, 20)], "record times")
        check(records[2][1][1][0] == 2 and records[0][1][1][0] == 1, "status words")
        check(abs(records[1][1][0][2] - 10.4) < 1e-5, "value %r" % (records[1][1][0],))
        check(shell(sim, b"del /Log/L1000101.dat")[1] == b"Error: File is read-only", "read-only files stay")
    finally:
        sim.close()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("FAILED: %s" % failure)
        sys.exit(1)
    print("1 passed, 0 failed")
