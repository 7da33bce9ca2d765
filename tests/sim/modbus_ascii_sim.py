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

A YSI 6500 (--ysi6500) keeps the register map of the sonde:
  128-142  the parameter list, one code per position, ended by code 0;
           written with function 16, read with 03
  256-270  one status word per position: 0 when the position holds a code
           the sonde takes, 1 when it holds none (past the list's end), 3
           for a code given with --reject
  384-413  two registers per position: the position's current value as an
           IEEE single, low word first; a code's value is the one given
           with --value, else code / 4 + the number of data reads so far
  --reject CODE      the sonde does not take this code (repeatable)
  --value CODE=F     the value of a code (repeatable)
  --reset-after N    the sonde loses its list once, after N data reads
  --fault-file PATH  read before every answer to a data read (384 on): its
                     first word damages that answer:
                       none         answered as it should be
                       silent       no answer
                       bad-lrc      the check byte plus one
                       exception    exception 04 in place of the registers
                       extra-regs   two registers more than asked for
                       no-colon     the line without its ":"
                       no-line-end  the line without CR LF
                       cr-x         CR followed by "X" in place of LF
                       odd-hex      one hex digit dropped from the data
                     and "silent-all" answers no request at all.

Events: "REQ <line>" per request line (without CR LF), "IGNORED <line>" for
one not answered, "ANSWER <line>" per answer sent (without CR LF),
"WRITE <reg>=<value>" per register written, "RESET" when the 6500 lost its
list; a babble ends with "BABBLE STOPPED" when the program sent again or "BABBLE LIMIT"
when the slave gave up by itself.
Written from the frame tables only; it shares no code with the program.
"""

import argparse
import os
import select
import struct
import time

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty


# The YSI 6500's register map: 15 positions of list, status and data.
LIST_REGS = 128
STATUS_REGS = 256
DATA_REGS = 384
POSITIONS = 15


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
        self.rejected = {int(code, 0) for code in args.reject}
        self.values = {}
        for item in args.value:
            code, value = item.split("=")
            self.values[int(code, 0)] = float(value)
        self.data_reads = 0

    def answer(self, text):
        """The answer bytes to one request line (without CR LF), or None."""
        self.log("REQ %s" % text)
        fault = self.fault()
        if self.args.silent or fault == "silent-all":
            return None
        try:
            frame = bytes.fromhex(text[1:])
        except ValueError:
            return None
        if len(frame) < 3 or sum(frame) & 0xFF != 0 or frame[0] != self.args.address:
            return None
        if self.args.reply is not None:
            return self.args.reply.encode("latin-1").decode("unicode_escape").encode("latin-1")
        function, data = frame[1], frame[2:-1]
        data_read = self.args.ysi6500 and function == 3 and len(data) == 4 and \
            struct.unpack(">H", data[:2])[0] >= DATA_REGS
        if not data_read:
            fault = "none"
        if fault == "silent":
            self.count_data_read()
            return None
        if fault == "extra-regs":
            first, count = struct.unpack(">HH", data)
            data = struct.pack(">HH", first, count + 2)
        reply = self.reply(function, data)
        if data_read:
            self.count_data_read()
        if fault == "exception":
            reply = [self.args.address, 0x83, 4]
        line = line_of(reply, self.args.bad_lrc or fault == "bad-lrc",
                       self.args.bad_line_end or fault == "cr-x")
        if fault == "no-colon":
            line = line[1:]
        elif fault == "no-line-end":
            line = line[:-2]
        elif fault == "odd-hex":
            line = line[:-5] + line[-4:]
        self.log("ANSWER %s" % line.decode("latin-1").rstrip("\r\n"))
        return self.args.prefix.encode() + line

    def fault(self):
        """The first word of the fault file, or "none"."""
        if not self.args.fault_file:
            return "none"
        try:
            with open(self.args.fault_file) as f:
                words = f.read().split()
        except OSError:
            return "none"
        return words[0] if words else "none"

    def count_data_read(self):
        self.data_reads += 1
        if self.args.reset_after is not None and self.data_reads == self.args.reset_after:
            for reg in range(LIST_REGS, LIST_REGS + POSITIONS):
                self.regs[reg] = 0
            self.log("RESET")

    # ---- the YSI 6500's register map

    def codes(self):
        """The parameter list: the codes before the first 0."""
        codes = []
        for reg in range(LIST_REGS, LIST_REGS + POSITIONS):
            code = self.regs.get(reg, 0)
            if code == 0:
                break
            codes.append(code)
        return codes

    def register(self, reg):
        """A register's value, or None for one the device does not have."""
        if not self.args.ysi6500 or reg < LIST_REGS:
            return self.regs.get(reg)
        if reg < LIST_REGS + POSITIONS:
            return self.regs.get(reg, 0)
        codes = self.codes()
        if STATUS_REGS <= reg < STATUS_REGS + POSITIONS:
            position = reg - STATUS_REGS
            if position >= len(codes):
                return 1
            return 3 if codes[position] in self.rejected else 0
        if reg >= DATA_REGS:
            position = (reg - DATA_REGS) // 2
            value = 0.0
            if position < len(codes):
                value = self.values.get(codes[position], codes[position] / 4 + self.data_reads)
            low, high = struct.unpack("<HH", struct.pack("<f", value))
            return low if (reg - DATA_REGS) % 2 == 0 else high
        return self.regs.get(reg)

    def reply(self, function, data):
        address = self.args.address
        if function == 3 and len(data) == 4:
            first, count = struct.unpack(">HH", data)
            values = [self.register(reg) for reg in range(first, first + count)]
            if count == 0 or None in values:
                return [address, 0x83, 2]
            body = b"".join(struct.pack(">H", value) for value in values)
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
    parser.add_argument("--ysi6500", action="store_true")
    parser.add_argument("--reject", action="append", default=[])
    parser.add_argument("--value", action="append", default=[])
    parser.add_argument("--reset-after", type=int)
    parser.add_argument("--fault-file")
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
