#!/usr/bin/env python3
"""Self-check of onewire_sim.py: runs it on a pseudo-terminal and drives it
as a bus master does, byte for byte, with the CRCs computed by crcmod.
Exits non-zero on the first failed check."""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import tty

import crcmod.predefined

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE_S = 10.0

# CRC-16/ARC is the 1-Wire page CRC; "crc-8-maxim" the ROM id CRC.
page_crc = crcmod.predefined.mkCrcFun("crc-16")
rom_crc = crcmod.predefined.mkCrcFun("crc-8-maxim")


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def rom_with_crc(family, serial):
    body = bytes([family]) + serial
    return body + bytes([rom_crc(body)])


ROM_21 = rom_with_crc(0x21, bytes.fromhex("0A0B0C0D0E0F"))
ROM_41 = rom_with_crc(0x41, bytes.fromhex("112233445566"))
LOG_21 = bytes(range(64)) * 4
STATUS_41 = bytes.fromhex("00 30 10 17 06 A6 0A 00") + bytes(range(8, 32))


class Sim:
    def __init__(self, loggers, extra=()):
        self.folder = tempfile.mkdtemp(prefix="onewire_sim_check")
        self.events_path = os.path.join(self.folder, "events")
        args = [sys.executable, os.path.join(HERE, "onewire_sim.py"), "--events", self.events_path]
        for index, logger in enumerate(loggers):
            path = os.path.join(self.folder, "logger%d.json" % index)
            with open(path, "w") as f:
                json.dump(logger, f)
            args += ["--logger", path]
        args += list(extra)
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        first = self.process.stdout.readline().split()
        check(len(first) == 2 and first[0] == "PTY", "first line names the pty: %r" % first)
        self.fd = os.open(first[1], os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)
        termios.tcflush(self.fd, termios.TCIOFLUSH)

    def close(self):
        os.close(self.fd)
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def events(self):
        with open(self.events_path) as f:
            return [line.rstrip("\n") for line in f]

    def exchange(self, data, count):
        os.write(self.fd, bytes(data))
        got = b""
        end = time.monotonic() + DEADLINE_S
        while len(got) < count:
            left = end - time.monotonic()
            check(left > 0, "%d bytes within the deadline (got %r)" % (count, got))
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                got += os.read(self.fd, count - len(got))
        return got

    def silent(self, seconds=0.3):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        return not ready

    # -- a master's steps
    def detect(self):
        os.write(self.fd, b"\xC1")  # timing byte: no answer
        answer = self.exchange([0x17, 0x45, 0x5B, 0x0F, 0x91], 5)
        check(answer[:3] == b"\x16\x44\x5A", "configuration echoed: %s" % answer.hex())
        check(answer[3] == 0x00, "baud rate 9600 read back: %02X" % answer[3])
        check(answer[4] & 0xFC == 0x90, "single bit answered: %02X" % answer[4])

    def reset(self):
        return self.exchange([0xC1], 1)[0]

    def data(self, payload):
        """Bytes through data mode (0xE3 doubled), back in command mode."""
        out = bytearray([0xE1])
        for byte in payload:
            out += bytes([byte, byte]) if byte == 0xE3 else bytes([byte])
        out.append(0xE3)
        return self.exchange(out, len(payload))

    def search(self, family=None):
        """Every ROM id on the net with the search accelerator, the family's
        first when one is given."""
        found = []
        last = -1
        rom_bits = [0] * 64
        if family is not None:
            rom_bits[:8] = [(family >> i) & 1 for i in range(8)]
            last = 64
        while True:
            check(self.reset() == 0xCD, "presence before a search")
            self.data([0xF0])
            directions = [rom_bits[i] if i < last else (1 if i == last else 0) for i in range(64)]
            request = bytearray(16)
            for i, bit in enumerate(directions):
                request[i // 4] |= bit << (2 * (i % 4) + 1)
            self.exchange([0xB1], 0)
            answer = self.data(request)
            self.exchange([0xA1], 0)
            rom = bytearray(8)
            next_last = -1
            for i in range(64):
                discrepancy = (answer[i // 4] >> (2 * (i % 4))) & 1
                taken = (answer[i // 4] >> (2 * (i % 4) + 1)) & 1
                rom[i // 8] |= taken << (i % 8)
                rom_bits[i] = taken
                if discrepancy and not taken:
                    next_last = i
            check(rom_crc(bytes(rom)) == 0, "found ROM id passes its CRC: %s" % rom.hex())
            found.append(bytes(rom))
            if next_last < 0 or len(found) > 4:
                return found
            last = next_last

    def read_page(self, rom, page):
        command = 0xA5 if rom[0] == 0x21 else 0x69
        check(self.reset() == 0xCD, "presence before a read")
        address = page * 32
        head = [0x55] + list(rom) + [command, address & 0xFF, address >> 8]
        if command == 0x69:
            head += [0xFF] * 8
        answer = self.data(head + [0xFF] * 34)
        check(answer[:12] == bytes(head[:12]), "match ROM, command and address echoed")
        body = answer[len(head):]
        return bytes([command, address & 0xFF, address >> 8]), body


def check_detection_and_read_rom():
    sim = Sim([{"rom": ROM_21.hex()}])
    try:
        sim.detect()
        check(sim.reset() == 0xCD, "a logger answers the reset")
        answer = sim.data([0x33] + [0xFF] * 8)
        check(answer[1:] == ROM_21, "read ROM gives the ROM id: %s" % answer[1:].hex())
        check(rom_crc(answer[1:]) == 0, "ROM id CRC-8 residue 0")
        check("RESET" in sim.events(), "the reset is an event")
    finally:
        sim.close()


def check_search_two_loggers():
    sim = Sim([{"rom": ROM_21.hex()}, {"rom": ROM_41.hex()}])
    try:
        sim.detect()
        found = sim.search()
        check(sorted(found) == sorted([ROM_21, ROM_41]), "both loggers found: %r" % found)
        check(sim.search(family=0x41)[0] == ROM_41, "family search finds 0x41 first")
        events = sim.events()
        check("SEARCH %s" % ROM_41.hex().upper() in events, "search events name the ROM ids")
    finally:
        sim.close()


def check_page_crc():
    memory = {"0x1000": LOG_21.hex(), "0x0200": STATUS_41.hex()}
    sim = Sim([{"rom": ROM_21.hex(), "memory": memory, "clock": "stopped"},
               {"rom": ROM_41.hex(), "memory": memory, "clock": "stopped"}],
              ["--bad-crc", "129"])
    try:
        sim.detect()
        for rom in (ROM_21, ROM_41):
            head, body = sim.read_page(rom, 128)
            check(body[:32] == LOG_21[:32], "page 128 holds the logger file's bytes")
            check(page_crc(head + body) == 0xB001, "page CRC residue 0xB001")
            # The read goes on into the next page with a CRC of its data only.
            more = sim.data([0xFF] * 34)
            check(more[:32] == LOG_21[32:64], "the read runs on into page 129")
            residue = page_crc(more)
            if rom == ROM_21:
                check(residue != 0xB001, "the first read of page 129 has a bad CRC")
            else:
                check(residue == 0xB001, "later reads of page 129 are good")
        head, body = sim.read_page(ROM_41, 16)
        check(body[:32] == STATUS_41, "the registers read back as loaded (stopped clock)")
        events = sim.events()
        check("BADCRC 129" in events, "the spoiled page is an event")
        check("READ %s 128" % ROM_41.hex().upper() in events, "page reads are events")
        check("SELECT %s" % ROM_21.hex().upper() in events, "match ROM is an event")
    finally:
        sim.close()


def check_write_and_mission():
    sim = Sim([{"rom": ROM_21.hex(), "clock": "stopped"}])
    try:
        sim.detect()
        data = [0x05]
        sim.reset()
        sim.data([0x55] + list(ROM_21) + [0x0F, 0x0D, 0x02] + data)
        sim.reset()
        answer = sim.data([0x55] + list(ROM_21) + [0xAA] + [0xFF] * 4)
        check(answer[-4:] == bytes([0x0D, 0x02, 0x0D, 0x05]), "scratchpad read back: %s" % answer.hex())
        sim.reset()
        answer = sim.data([0x55] + list(ROM_21) + [0x55, 0x0D, 0x02, 0x0D] + [0xFF] * 10)
        check(answer[-1] in (0xAA, 0x55), "copy answers alternating bits")
        events = sim.events()
        check("WRITE %s 020D 05" % ROM_21.hex().upper() in events, "the copy is an event: %r" % events)
        check("START %s" % ROM_21.hex().upper() in events, "a sample rate starts the mission")
        head, body = sim.read_page(ROM_21, 16)
        check(body[0x14] & 0x20, "mission bit set")
        sim.reset()
        sim.data([0x55] + list(ROM_21) + [0x3C])
        check("CLEAR %s" % ROM_21.hex().upper() in sim.events(), "clear memory is an event")
        for _ in range(2):
            write(sim, ROM_21, 0x211, [0x00])
        head, body = sim.read_page(ROM_21, 16)
        check(not body[0x14] & 0x20, "a write to 0x211 stops the mission")
        check(sim.events().count("STOP %s" % ROM_21.hex().upper()) == 1,
              "only the write that ended a mission is a stop")
    finally:
        sim.close()


def write(sim, rom, address, data):
    """Write scratchpad, read it back, copy: the memory write of a master."""
    password = [0xFF] * 8 if rom[0] == 0x41 else []
    sim.reset()
    sim.data([0x55] + list(rom) + [0x0F, address & 0xFF, address >> 8] + data)
    sim.reset()
    answer = sim.data([0x55] + list(rom) + [0xAA] + [0xFF] * (3 + len(data)))
    status = answer[12]
    check(status == (address + len(data) - 1) & 0x1F, "E/S of the scratchpad: %02X" % status)
    sim.reset()
    copy = 0x99 if rom[0] == 0x41 else 0x55
    answer = sim.data([0x55] + list(rom) + [copy, address & 0xFF, address >> 8, status] + password + [0xFF] * 10)
    check(answer[-1] in (0xAA, 0x55), "the copy is confirmed")


def check_family_41_commands_and_clock():
    sim = Sim([{"rom": ROM_41.hex(), "memory": {"0x0200": STATUS_41.hex()}}])
    try:
        sim.detect()
        rom_text = ROM_41.hex().upper()
        for command, event in ((0xCC, "START"), (0x33, "STOP"), (0x96, "CLEAR")):
            sim.reset()
            sim.data([0x55] + list(ROM_41) + [command] + [0xFF] * 9)
            check("%s %s" % (event, rom_text) in sim.events(), "%02X gives %s" % (command, event))
        head, body = sim.read_page(ROM_41, 16)
        check(body[0x15] & 0x08 and not body[0x15] & 0x02, "memory cleared, mission stopped")
        # The clock runs on from what is written.
        write(sim, ROM_41, 0x200, list(bytes.fromhex("595923018105")))
        end = time.monotonic() + DEADLINE_S
        while True:
            head, body = sim.read_page(ROM_41, 16)
            if body[:6] != bytes.fromhex("595923018105"):
                break
            check(time.monotonic() < end, "the clock advances")
            time.sleep(0.1)
        check(body[:6] in (bytes.fromhex("000000028105"), bytes.fromhex("010000028105")),
              "23:59:59 on 1 January 2005 runs into 2 January: %s" % body[:6].hex())
        check("WRITE %s 0200 595923018105" % rom_text in sim.events(), "the clock write is an event")
    finally:
        sim.close()


def check_removal():
    sim = Sim([{"rom": ROM_41.hex()}], ["--remove-after-pages", "1"])
    try:
        sim.detect()
        sim.read_page(ROM_41, 128)
        check(sim.reset() == 0xCF, "no presence after the pages")
        check("REMOVED %s" % ROM_41.hex().upper() in sim.events(), "the removal is an event")
    finally:
        sim.close()
    sim = Sim([{"rom": ROM_41.hex()}], ["--remove-after-pages", "0"])
    try:
        sim.detect()
        check(sim.reset() == 0xCF, "no logger from the start")
    finally:
        sim.close()


def main():
    try:
        check_detection_and_read_rom()
        check_search_two_loggers()
        check_page_crc()
        check_write_and_mission()
        check_family_41_commands_and_clock()
        check_removal()
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    print("onewire_sim: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
