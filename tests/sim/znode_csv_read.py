#!/usr/bin/env python3
"""Reads a Z-Node FR verification or raw CSV file with Python's csv module
and prints what a test compares:

    znode_csv_read.py CSV

"CRLF <yes|no>" (every line ends with a carriage return and line feed),
"HEADERS <n>" (blocks of the nine header lines, each beginning
"; Z-Node FR verification"), "COMMENTS <n>" (lines beginning ";"), then
"ROW <fields joined by |>" for every other row, a first field in the form
mm/dd/yyyy hh:mm:ss replaced by "T" once it parses as such a time, and
"BADTIME <field>" when a first field that looks like a time does not parse.
"""

import csv
import datetime
import sys


def main():
    path = sys.argv[1]
    with open(path, "rb") as raw:
        data = raw.read()
    lines = data.split(b"\n")
    crlf = all(line.endswith(b"\r") for line in lines[:-1]) and lines[-1] == b""
    print("CRLF %s" % ("yes" if crlf else "no"))
    with open(path, newline="") as handle:
        rows = list(csv.reader(handle))
    headers = sum(1 for row in rows if row and row[0] == "; Z-Node FR verification")
    comments = sum(1 for row in rows if row and row[0].startswith(";"))
    print("HEADERS %d" % headers)
    print("COMMENTS %d" % comments)
    for row in rows:
        if not row or row[0].startswith(";"):
            continue
        fields = list(row)
        if "/" in fields[0] and ":" in fields[0]:
            try:
                datetime.datetime.strptime(fields[0], "%m/%d/%Y %H:%M:%S")
                fields[0] = "T"
            except ValueError:
                print("BADTIME %s" % fields[0])
        print("ROW %s" % "|".join(fields))


if __name__ == "__main__":
    main()
