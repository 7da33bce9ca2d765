#!/usr/bin/env python3
"""A Modbus ASCII slave on a pseudo-terminal.

Lines, both ways: ":", the frame bytes (address, function, data) as two hex
digits each, the LRC (the two's complement of the 8-bit sum of the frame
bytes) as two hex digits, then CR LF. Requests with a bad LRC, or for
another address, get no answer.

Functions:
  03  read holding registers: first (2 bytes), count (2 bytes); every
      register must be preset or written before, else exception 02
  06  write single register: register, value; echoed
  16  write multiple registers: first, count, byte count, values; the reply
      carries first and count
  any other function: exception 01

Options:
  --address N        the slave's address (default 1)
  --reg R=V          preset holding register R (decimal) to V (repeatable;
                     V in decimal or 0x hex)
  --float R=F        preset R and R+1 to the IEEE single F, low word in R
                     (repeatable)
  --bad-lrc          answer with the LRC plus one
  --bad-line-end     answer with CR followed by "X" instead of LF
  --prefix TEXT      send TEXT before each answer's ":"
  --reply TEXT       answer every request with TEXT as it stands (Python
                     escapes such as \\r\\n are decoded)
  --silent           never answer
  --babble TEXT      after each request (and its answer, if any) send TEXT
                     over and over until the next request comes, or at
                     most --babble-limit-s seconds
  --babble-limit-s N the longest one babble goes on (30)

Events: "REQ <line>" per request line (without CR LF), "IGNORED <line>" for
one not answered, "WRITE <reg>=<value>" per register written; a babble
ends with "BABBLE STOPPED" when the program sent again or "BABBLE LIMIT"
when the slave gave up by itself.
Written from the frame tables only; it shares no code with the program.
"""

import argparse
import os
import select
import struct
import time

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty


def lrc(data):
    return (-sum(data)) & 0xFF


def line_of(frame, bad_lrc=False, bad_line_end=False):
    check = (lrc(frame) + (1 if bad_lrc else 0)) & 0xFF
    end = b"\rX" if bad_line_end else b"\r\n"
    return b":" + (bytes(frame) + bytes([check])).hex().upper().encode() + end


class Slave:
    def __init__(self, args, log):
        self.args = args
        self.log = log
        self.regs = {}
        for item in args.reg:
            reg, value = item.split("=")
            self.regs[int(reg)] = int(value, 0) & 0xFFFF
        for item in args.float:
            reg, value = item.split("=")
            low, high = struct.unpack("<HH", struct.pack("<f", float(value)))
            self.regs[int(reg)] = low
            self.regs[int(reg) + 1] = high

    def answer(self, text):
        """The answer bytes to one request line (without CR LF), or None."""
        self.log("REQ %s" % text)
        if self.args.silent:
            return None
        try:
            frame = bytes.fromhex(text[1:])
        except ValueError:
            return None
        if len(frame) < 3 or sum(frame) & 0xFF != 0 or frame[0] != self.args.address:
            return None
        if self.args.reply is not None:
            return self.args.reply.encode("latin-1").decode("unicode_escape").encode("latin-1")
        reply = self.reply(frame[1], frame[2:-1])
        line = line_of(reply, self.args.bad_lrc, self.args.bad_line_end)
        return self.args.prefix.encode() + line

    def reply(self, function, data):
        address = self.args.address
        if function == 3 and len(data) == 4:
            first, count = struct.unpack(">HH", data)
            wanted = range(first, first + count)
            if count == 0 or any(reg not in self.regs for reg in wanted):
                return [address, 0x83, 2]
            body = b"".join(struct.pack(">H", self.regs[reg]) for reg in wanted)
            return [address, 3, len(body)] + list(body)
        if function == 6 and len(data) == 4:
            reg, value = struct.unpack(">HH", data)
            self.write(reg, value)
            return [address, 6] + list(data)
        if function == 16 and len(data) >= 5:
            first, count = struct.unpack(">HH", data[:4])
            values = data[5:]
            if data[4] != 2 * count or len(values) != 2 * count:
                return [address, 0x90, 3]
            for i in range(count):
                self.write(first + i, struct.unpack(">H", values[2 * i:2 * i + 2])[0])
            return [address, 16] + list(data[:4])
        return [address, function | 0x80, 1]

    def write(self, reg, value):
        self.regs[reg] = value
        self.log("WRITE %d=%d" % (reg, value))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--address", type=int, default=1)
    parser.add_argument("--reg", action="append", default=[])
    parser.add_argument("--float", action="append", default=[])
    parser.add_argument("--bad-lrc", action="store_true")
    parser.add_argument("--bad-line-end", action="store_true")
    parser.add_argument("--prefix", default="")
    parser.add_argument("--reply")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--babble")
    parser.add_argument("--babble-limit-s", type=float, default=30.0)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)

    slave = Slave(args, log)
    master = open_raw_pty(9600)
    pending = b""
    # The babble goes out in chunks of some 64 bytes, the text repeated.
    babble = args.babble.encode("latin-1") * (64 // len(args.babble) + 1) if args.babble else b""
    # While set, the moment the babble after a request gives up by itself.
    babble_until = None
    while True:
        ready, _, _ = select.select([master], [], [], 0.005 if babble_until else 1.0)
        if babble_until and ready:
            log("BABBLE STOPPED")
            babble_until = None
        if babble_until and time.monotonic() >= babble_until:
            log("BABBLE LIMIT")
            babble_until = None
        if babble_until:
            os.write(master, babble)
            continue
        if not ready:
            continue
        try:
            pending += os.read(master, 256)
        except OSError:
            continue
        while b"\r\n" in pending:
            raw, pending = pending.split(b"\r\n", 1)
            start = raw.find(b":")
            if start < 0:
                continue
            text = raw[start:].decode("latin-1")
            reply = slave.answer(text)
            if reply is None:
                log("IGNORED %s" % text)
            else:
                os.write(master, reply)
            if babble:
                babble_until = time.monotonic() + args.babble_limit_s


if __name__ == "__main__":
    main()
