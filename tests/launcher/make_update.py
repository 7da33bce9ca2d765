#!/usr/bin/env python3
"""Writes software-update archives for the launcher tests with Python's
tarfile, a second reading of the format that shares nothing with the
program's libarchive reader.

    make_update.py KIND ARCHIVE [--expected FOLDER]

KIND is one of:
  good        bin/quorix (executable script), bin/_quorix, a changed
              share/quorix/DEVLIB/lib.xml and a new share/quorix/System/new.txt
  clash       bin/quorix first, then share/quorix/DEVLIB (a file where the
              installation has a folder)
  absolute    /bin/quorix
  dotdot      bin/../../escape.txt
  outside     etc/quorix.conf
  symlink     bin/quorix as a symbolic link
  hardlink    bin/quorix and bin/copy as a hard link to it
  device      share/quorix/dev as a character device
  fifo        share/quorix/pipe as a named pipe
  duplicate   bin/quorix twice
  empty       no member at all
  big         share/quorix/big.bin of 300000 bytes
  cut-N       the good archive cut to N percent of its length
  many        a large update: bin/quorix, 2400 changed files of the
              many-before tree and 600 new ones in 12 new folders
  many-before the installation that many updates, 3000 small files under
              share/quorix/ and bin/quorix (written as an archive too)

With --expected, the good archive's files are also unpacked into FOLDER, for
comparison with what the launcher installs.
"""

import argparse
import gzip
import io
import os
import sys
import tarfile

NEW_PROGRAM = b"#!/bin/sh\necho new \"$@\" > \"$QUORIX_TEST_STARTED\"\n"


def add_file(tar, name, data, mode=0o644):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mode = mode
    info.mtime = 1700000000
    tar.addfile(info, io.BytesIO(data))


def add_special(tar, name, kind, link=""):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.linkname = link
    info.mode = 0o644
    if kind == tarfile.CHRTYPE:
        info.devmajor, info.devminor = 1, 3
    tar.addfile(info)


def good_members(tar):
    add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
    add_file(tar, "./bin/_quorix", b"launcher of the update\n", 0o755)
    dev = tarfile.TarInfo("share/quorix/DEVLIB/")
    dev.type = tarfile.DIRTYPE
    dev.mode = 0o755
    tar.addfile(dev)
    add_file(tar, "share/quorix/DEVLIB/lib.xml", b"<lib version='2'/>\n")
    add_file(tar, "share/quorix/System/new.txt", bytes(range(256)) * 40)


MANY_OLD_FILES = 3000
MANY_CHANGED = 2400
MANY_NEW_FOLDERS = 12
MANY_NEW_PER_FOLDER = 50


def many_old_name(i):
    return "share/quorix/D%02d/f%04d.txt" % (i % 30, i)


def many_members(tar, before):
    if before:
        add_file(tar, "bin/quorix", b"#!/bin/sh\necho old \"$@\" > \"$QUORIX_TEST_STARTED\"\n", 0o755)
        for i in range(MANY_OLD_FILES):
            add_file(tar, many_old_name(i), b"old %d\n" % i * (1 + i % 7))
        return
    add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
    for i in range(MANY_CHANGED):
        add_file(tar, many_old_name(i), b"new %d\n" % i * (1 + i % 5))
    for folder in range(MANY_NEW_FOLDERS):
        for j in range(MANY_NEW_PER_FOLDER):
            add_file(tar, "share/quorix/Added%02d/Sub/g%03d.txt" % (folder, j), b"added %d %d\n" % (folder, j))


def write(kind, path):
    if kind.startswith("cut-"):
        percent = int(kind[4:])
        whole = io.BytesIO()
        with tarfile.open(fileobj=whole, mode="w:gz") as tar:
            good_members(tar)
            # Enough bytes that a cut lands inside a member.
            add_file(tar, "share/quorix/System/noise.bin", os.urandom(200000))
        data = whole.getvalue()
        with open(path, "wb") as out:
            out.write(data[: len(data) * percent // 100])
        return
    with tarfile.open(path, "w:gz", format=tarfile.GNU_FORMAT) as tar:
        if kind == "good":
            good_members(tar)
        elif kind in ("many", "many-before"):
            many_members(tar, kind == "many-before")
        elif kind == "clash":
            add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
            add_file(tar, "share/quorix/DEVLIB", b"not a folder\n")
        elif kind == "absolute":
            add_file(tar, "/bin/quorix", NEW_PROGRAM, 0o755)
        elif kind == "dotdot":
            add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
            add_file(tar, "bin/../../escape.txt", b"out\n")
        elif kind == "outside":
            add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
            add_file(tar, "etc/quorix.conf", b"x=1\n")
        elif kind == "symlink":
            add_special(tar, "bin/quorix", tarfile.SYMTYPE, "/bin/sh")
        elif kind == "hardlink":
            add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
            add_special(tar, "bin/copy", tarfile.LNKTYPE, "bin/quorix")
        elif kind == "device":
            add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
            add_special(tar, "share/quorix/dev", tarfile.CHRTYPE)
        elif kind == "fifo":
            add_special(tar, "share/quorix/pipe", tarfile.FIFOTYPE)
        elif kind == "duplicate":
            add_file(tar, "bin/quorix", NEW_PROGRAM, 0o755)
            add_file(tar, "bin/quorix", b"second\n", 0o755)
        elif kind == "empty":
            pass
        elif kind == "big":
            add_file(tar, "share/quorix/big.bin", b"\0" * 300000)
        else:
            sys.exit("make_update.py: unknown kind " + kind)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind")
    parser.add_argument("archive")
    parser.add_argument("--expected")
    args = parser.parse_args()
    write(args.kind, args.archive)
    if args.expected:
        with tarfile.open(args.archive, "r:gz") as tar:
            # Only the good archive is unpacked here; it names plain files
            # inside the folder.
            tar.extractall(args.expected)


if __name__ == "__main__":
    main()
