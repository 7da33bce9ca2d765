#!/usr/bin/env python3
"""owserver (owfs) on onewire_sim.py's pseudo-terminal: a bus master that
shares nothing with ours finds the simulated loggers and reads their memory
pages through the simulated line driver. Exits non-zero on the first failed
check, 77 when owserver or the ow-shell tools are not installed."""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE_S = 20.0
# owserver gives up on a reply after 5 s by default; a simulator held up that
# long on a busy machine is no fault of the line driver model.
SERIAL_TIMEOUT_S = 10
# On a busy machine owserver can lose step with the line driver: after a
# search it goes on as if the driver had left data mode, while the driver
# still takes every byte as search data. A real driver is brought back by a
# line break, which a pseudo-terminal cannot carry, so such a rig stays out
# of step: the listing is tried on a fresh rig, a few times.
RIGS = 3
SKIPPED = 77

ROM_21 = "210A0B0C0D0E0FF2"
ROM_41 = "41112233445566B2"
# General-purpose memory pages 0 and 1 of each logger.
PAGES_21 = bytes((i * 7 + 3) & 0xFF for i in range(64))
PAGES_41 = bytes((0xE3 + i * 11) & 0xFF for i in range(64))


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def owfs_name(rom):
    """owfs names a device "FF.SSSSSSSSSSSS": the family, then ROM bytes 1
    to 6 (the CRC left off)."""
    return "%s.%s" % (rom[:2], rom[2:14])


class Rig:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="onewire_owserver_check")
        self.events = os.path.join(self.folder, "events")
        args = [sys.executable, os.path.join(HERE, "onewire_sim.py"), "--events", self.events]
        for name, rom, pages in (("a", ROM_21, PAGES_21), ("b", ROM_41, PAGES_41)):
            path = os.path.join(self.folder, name + ".json")
            with open(path, "w") as f:
                json.dump({"rom": rom, "clock": "stopped", "memory": {"0x0000": pages.hex()}}, f)
            args += ["--logger", path]
        self.sim = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        first = self.sim.stdout.readline().split()
        check(len(first) == 2 and first[0] == "PTY", "the simulator names its pty: %r" % first)
        self.server = None
        self.address = None
        self.pty = first[1]
        self.log = open(os.path.join(self.folder, "owserver.log"), "w")
        self.start_server(first[1])

    def start_server(self, pty):
        self.address = "127.0.0.1:%d" % free_port()
        self.server = subprocess.Popen(
            ["owserver", "--foreground", "-d", pty, "-p", self.address, "--error_level=3",
             "--timeout_serial=%d" % SERIAL_TIMEOUT_S],
            stdout=self.log, stderr=subprocess.STDOUT)

    def tool(self, *args):
        """An ow-shell tool against our server: its output, or None."""
        try:
            done = subprocess.run([args[0], "-s", self.address] + list(args[1:]),
                                  capture_output=True, timeout=10)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout if done.returncode == 0 else None

    def wait_for_listing(self, names):
        """The bus listing once owserver has found the line driver and the
        devices named."""
        end = time.monotonic() + DEADLINE_S
        listing = ""
        starts = 1
        while time.monotonic() < end:
            if self.server.poll() is not None:
                # Another program may have taken the free port first.
                check(starts < 3, "owserver keeps running")
                starts += 1
                self.start_server(self.pty)
            listing = (self.tool("owdir", "/") or b"").decode()
            found = [entry.rsplit("/", 1)[-1] for entry in listing.split()]
            if all(name in found for name in names):
                return listing
            time.sleep(0.2)  # owserver is still starting: ask again
        raise Failure("owdir lists %s within %d s: %r" % (names, DEADLINE_S, listing))

    def diagnostics(self):
        self.log.flush()
        with open(self.log.name) as f:
            server = f.read()[-3000:]
        with open(self.events) as f:
            events = f.read()[-3000:]
        return "owserver said:\n%s\nsimulator events:\n%s" % (server, events)

    def close(self):
        for process in (self.server, self.sim):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def main():
    for program in ("owserver", "owdir", "owread"):
        if not shutil.which(program):
            print("SKIP: %s is not installed (Debian packages owserver, ow-shell)" % program)
            return SKIPPED
    names = [owfs_name(rom) for rom in (ROM_21, ROM_41)]
    for attempt in range(1, RIGS + 1):
        rig = Rig()
        try:
            rig.wait_for_listing(names)
            break
        except Failure as failure:
            if attempt == RIGS:
                print("FAIL: %s (on each of %d fresh rigs)" % (failure, RIGS))
                print(rig.diagnostics())
                rig.close()
                return 1
            print("owserver lost step with the line driver; a fresh rig: %s" % failure)
            rig.close()
    try:
        for rom, pages in ((ROM_21, PAGES_21), (ROM_41, PAGES_41)):
            for page in (0, 1):
                data = rig.tool("owread", "/%s/pages/page.%d" % (owfs_name(rom), page))
                check(data == pages[page * 32:(page + 1) * 32],
                      "owread of page %d of %s gives the logger file's bytes: %r" % (page, rom, data))
        with open(rig.events) as f:
            events = f.read().split("\n")
        check("READ %s 1" % ROM_41 in events, "the simulator saw the page read: %r" % events[-5:])
    except Failure as failure:
        print("FAIL: %s" % failure)
        print(rig.diagnostics())
        return 1
    finally:
        rig.close()
    print("onewire_sim under owserver: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
