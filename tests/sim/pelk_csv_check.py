#!/usr/bin/env python3
"""Checks a Pelk quick-upload CSV file against the log memory the simulated
logger held (a logfile= of pelk_sim.py): a second reading of the record
layout, written from the protocol's tables only.

    pelk_csv_check.py CSV LOG RECSIZE SIZES [ROWS]

SIZES lists the value sizes of a record after its 4-byte time stamp,
comma-separated: 1 is an unsigned byte, 2 an unsigned 16-bit little-endian
number, 4 a 32-bit IEEE float. The expected lines are the records in log
order whose time stamp is later than every one before it that was kept
(negative stamps never are); each line is the stamp's fields as UTC in the
locale's "%x %X", then ",%1.3f" for each value. Read with Python's csv
module, the file must hold exactly those rows.

With ROWS only the first ROWS expected lines are wanted (an upload that
ended early). Prints "OK <rows>" and exits 0 when it does; otherwise prints the first
difference and exits 1.
"""

import csv
import datetime
import locale
import struct
import sys


def value_of(record, offset, size):
    if size == 1:
        return record[offset], 1
    if size == 2:
        return struct.unpack_from("<H", record, offset)[0], 2
    return struct.unpack_from("<f", record, offset)[0], 4


def expected_rows(log, recsize, sizes):
    rows = []
    last = 0
    for start in range(0, len(log) - recsize + 1, recsize):
        record = log[start:start + recsize]
        stamp = struct.unpack_from("<i", record, 0)[0]
        if stamp < 0 or stamp <= last:
            continue
        last = stamp
        when = datetime.datetime.fromtimestamp(stamp, datetime.timezone.utc)
        row = [when.strftime("%x %X")]
        offset = 4
        for size in sizes:
            value, width = value_of(record, offset, size)
            row.append("%1.3f" % value)
            offset += width
        rows.append(row)
    return rows


def main():
    # The program formats times in the environment's locale; so does this.
    locale.setlocale(locale.LC_ALL, "")
    csv_path, log_path, recsize, sizes = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    sizes = [int(v) for v in sizes.split(",") if v]
    with open(log_path, "rb") as f:
        log = f.read()
    with open(csv_path, newline="") as f:
        # Time and values are the fields; the csv module splits them.
        got = [row for row in csv.reader(f)]
    want = expected_rows(log, recsize, sizes)
    if len(sys.argv) > 5:
        want = want[:int(sys.argv[5])]
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            print("row %d: got %r, want %r" % (i, g, w))
            return 1
    if len(got) != len(want):
        print("got %d rows, want %d" % (len(got), len(want)))
        return 1
    print("OK %d" % len(got))
    return 0


if __name__ == "__main__":
    sys.exit(main())
