#!/usr/bin/env python3
"""Instruments that are read in real time over a serial line, one device per
process on a pseudo-terminal. --device picks the kind; each kind is a
handler class found through DEVICES ("module:Class", imported by name, so a
kind in a file of its own needs one line here).

hydrolab  A Hydrolab sonde. ESC then a blank bring up its menu prompt
          "HM?: "; 'M' at the menu is echoed as "M" CR LF and answered
          with one reading line: a numeric stamp, then one blank-separated
          token per reading (--values, tokens as given, e.g. 12.5G or ###).
          With --stream-ms it also prints such lines by itself.
insitu    An In-Situ sonde. A request frame: sixteen 00 bytes, 01,
          FF FF FF FF, 00 00 00 00, 01 0E, 00 00 00 00 00, a 16-bit length
          (N + 5), 02 25 68 00 01, N, N item codes, 03, and a CRC-16/XMODEM
          (polynomial 0x1021, start 0) of the bytes from the 01 to the 03,
          high byte first. Answered by one text line: a date and a time,
          then the eleven readings (--values). A frame whose CRC, length or
          end byte is wrong is not answered.
tide      A tide gauge printing "$" lines every --period-ms: "$GAUGE1 "
          then the reading from the ninth character on (--values, in turn).
zaps      A ZAPS station (polled_zaps.py).
cdom      The maker's CDOM sensor (polled_cdom.py).

Faults (--fault, for the first --fault-count exchanges or lines; default
all): silence (nothing is answered or printed; a Hydrolab sonde silent for
a count of exchanges still shows its menu and echoes 'M'), text-field (the second
reading is the word "abc"), wrong-count (one reading fewer; --extra one
more instead), no-dollar (tide lines without their '$').

Events: "ESC", "MENU", "MEASURE", "DATA LINE", "REQUEST codes=a,b,..", "BAD CRC",
"BAD FRAME", "REPLY <line>", "LINE <line>".
Written from the wire formats only; it shares no code with the program.
"""

import argparse
import importlib
import os
import select
import time

import crcmod.predefined

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

# Kind -> "module:Class". The class takes (args, log, send) and offers
# add_arguments(parser) (a static method), on_bytes(data) and tick(now).
DEVICES = {
    "hydrolab": "polled_sim:HydrolabSonde",
    "insitu": "polled_sim:InsituSonde",
    "tide": "polled_sim:TideGauge",
    "zaps": "polled_zaps:ZapsStation",
    "cdom": "polled_cdom:CdomSensor",
}

FAULTS = ("none", "silence", "text-field", "wrong-count", "no-dollar")


def load_handler(kind):
    module_name, class_name = DEVICES[kind].split(":")
    if module_name == "polled_sim":
        return globals()[class_name]
    return getattr(importlib.import_module(module_name), class_name)


class FaultCounter:
    """Whether the next exchange carries the chosen fault."""

    def __init__(self, args):
        self.kind = args.fault
        self.left = args.fault_count

    def take(self):
        if self.kind == "none":
            return "none"
        if self.left == 0:
            return "none"
        if self.left > 0:
            self.left -= 1
        return self.kind


def damaged(tokens, fault, extra):
    tokens = list(tokens)
    if fault == "text-field" and len(tokens) > 1:
        tokens[1] = "abc"
    elif fault == "wrong-count":
        tokens = tokens + ["1.0"] if extra else tokens[:-1]
    return tokens


class HydrolabSonde:
    @staticmethod
    def add_arguments(parser):
        parser.add_argument("--values", default="7.21 12.5 8.03 101.2")
        parser.add_argument("--stamp", default="120000")
        parser.add_argument("--stream-ms", type=int, default=0)

    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send = send
        self.faults = FaultCounter(args)
        self.escaped = False
        self.at_menu = False
        self.next_stream = time.monotonic()

    def reading_line(self):
        fault = self.faults.take()
        if fault == "silence":
            return None
        tokens = damaged(self.args.values.split(), fault, self.args.extra)
        return " ".join([self.args.stamp] + tokens)

    def on_bytes(self, data):
        for byte in data:
            if byte == 0x1B:
                self.log("ESC")
                self.escaped = True
                self.at_menu = False
            elif byte == 0x20 and self.escaped:
                self.escaped = False
                if self.args.fault == "silence" and self.args.fault_count < 0:
                    continue
                self.at_menu = True
                self.log("MENU")
                self.send(b"\r\nHM?: ")
            elif byte == ord("M") and self.at_menu:
                self.at_menu = False
                self.log("MEASURE")
                line = self.reading_line()
                self.send(b"M\r\n")
                if line is not None:
                    self.log("REPLY " + line)
                    self.send(line.encode() + b"\r\n")

    def tick(self, now):
        if self.args.stream_ms <= 0 or now < self.next_stream:
            return self.next_stream if self.args.stream_ms > 0 else None
        self.next_stream = now + self.args.stream_ms / 1000.0
        line = self.reading_line()
        if line is not None:
            self.log("DATA LINE " + line)
            self.send(line.encode() + b"\r\n")
        return self.next_stream


crc16_xmodem = crcmod.predefined.mkCrcFun("xmodem")


class InsituSonde:
    LEAD = bytes(16)
    HEAD = bytes([0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x01, 0x0E, 0, 0, 0, 0, 0])
    COMMAND = bytes([0x02, 0x25, 0x68, 0x00, 0x01])

    @staticmethod
    def add_arguments(parser):
        parser.add_argument("--values", default="21.5 10.25 1013.2 4.5 512.0 8.4 7.1 220.0 0.5 1.2 15.0")

    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send = send
        self.faults = FaultCounter(args)
        self.pending = b""

    def on_bytes(self, data):
        self.pending += data
        while True:
            start = self.pending.find(self.LEAD + self.HEAD)
            if start < 0:
                self.pending = self.pending[-(len(self.LEAD) + len(self.HEAD)):]
                return
            frame = self.pending[start:]
            if len(frame) < 34:
                return
            length = (frame[32] << 8) | frame[33]
            total = length + 38
            if len(frame) < total:
                return
            self.pending = frame[total:]
            self.answer(frame[:total])

    def answer(self, frame):
        count = frame[39]
        body = frame[16:-2]
        crc = (frame[-2] << 8) | frame[-1]
        if frame[34:39] != self.COMMAND or (frame[32] << 8 | frame[33]) != count + 5 or frame[40 + count] != 0x03:
            self.log("BAD FRAME")
            return
        if crc16_xmodem(body) != crc:
            self.log("BAD CRC")
            return
        self.log("REQUEST codes=" + ",".join(str(c) for c in frame[40:40 + count]))
        fault = self.faults.take()
        if fault == "silence":
            return
        tokens = damaged(self.args.values.split(), fault, self.args.extra)
        line = " ".join(["12/16/2026", "23:00:00"] + tokens)
        self.log("REPLY " + line)
        self.send(line.encode() + b"\r\n")

    def tick(self, now):
        return None


class TideGauge:
    @staticmethod
    def add_arguments(parser):
        parser.add_argument("--values", default="1.250")
        parser.add_argument("--period-ms", type=int, default=40)

    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send = send
        self.faults = FaultCounter(args)
        self.values = args.values.split()
        self.turn = 0
        self.next_line = time.monotonic()

    def on_bytes(self, data):
        pass

    def tick(self, now):
        if now < self.next_line:
            return self.next_line
        self.next_line = now + self.args.period_ms / 1000.0
        fault = self.faults.take()
        if fault == "silence":
            return self.next_line
        value = self.values[self.turn % len(self.values)]
        self.turn += 1
        if fault == "text-field":
            value = "abc"
        line = ("GAUGE1  " if fault == "no-dollar" else "$GAUGE1 ") + value
        self.log("LINE " + line)
        self.send(line.encode() + b"\r\n")
        return self.next_line


def main():
    first = argparse.ArgumentParser(add_help=False)
    first.add_argument("--device", choices=sorted(DEVICES), required=True)
    known, _ = first.parse_known_args()
    handler_class = load_handler(known.device)

    parser = argparse.ArgumentParser()
    parser.add_argument("--device", choices=sorted(DEVICES), required=True)
    parser.add_argument("--events")
    parser.add_argument("--baud", type=int, default=9600)
    parser.add_argument("--fault", choices=FAULTS, default="none")
    parser.add_argument("--fault-count", type=int, default=-1)
    parser.add_argument("--extra", action="store_true")
    handler_class.add_arguments(parser)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master = open_raw_pty(args.baud)
    os.set_blocking(master, False)

    def send(data):
        # A line nobody reads is lost, as on a real serial line.
        try:
            os.write(master, data)
        except (BlockingIOError, OSError):
            pass

    handler = handler_class(args, log, send)
    while True:
        wake = handler.tick(time.monotonic())
        timeout = 1.0 if wake is None else max(0.0, wake - time.monotonic())
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            continue
        try:
            data = os.read(master, 512)
        except (BlockingIOError, OSError):
            # No program has the terminal open: wait instead of spinning.
            time.sleep(0.05)
            continue
        handler.on_bytes(data)


if __name__ == "__main__":
    main()
