#!/usr/bin/env python3
"""An NMEA 0183 depth sounder (a Raymarine L760) on a pseudo-terminal. It
never listens: it broadcasts cycles of sentences, "$" address "," fields
"*" two upper-case hex digits of the XOR of every character between "$"
and "*", then CR LF. The first line on stdout is "PTY <path>".

A cycle is the sentences of --cycle in order (default DBT,GLL,VHW), written
in one burst; --cycle-gap-ms of quiet follows each cycle (default 50) and
--gap-ms each sentence inside one (default 0). --cycles N stops after N
cycles (then silence; default 0: forever). The sentences:

GLL  $GPGLL,<--lat>,<N|S>,<--lon>,<E|W>,hhmmss,A   (ddmm.mm, dddmm.mm)
DBT  $SDDBT,<feet>,f,<metres>,M,<fathoms>,F       (--depth-ft)
DPT  $SDDPT,<metres>,<offset>                     (--depth-ft)
VHW  $VWVHW,<true>,T,<magnetic>,M,<knots>,N,<km/h>,K
                            (--heading-true, --heading-mag, --speed-kn)

--raw BODY adds a sentence body as given (e.g. "SDDBT,12.5,M,,f"), with
its checksum, as one more sentence at the end of each cycle. --depth-step
adds to the depth after every cycle.

Faults (--fault, for the first --fault-count sentences, default all; with
--fault-position P only the sentence at P (from 0) of each cycle):
bad-checksum (the checksum digits one off), no-checksum (no "*hh"),
lower-hex (the checksum in lower case: not a fault, NMEA allows either),
split (the first half of each sentence, --split-ms of quiet, then the
rest), overlong (the sentence padded with 3000 digits in one more field,
its checksum right), silence (nothing at all).

Events (--events FILE): "SENT <sentence without $ and line end>",
"CYCLE <n>", "SILENT", "DROPPED" (a burst the full line could not take:
nobody was reading).
Written from the sentence formats only; it shares no code with the program.
"""

import argparse
import os
import time
from functools import reduce

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

FAULTS = ("none", "bad-checksum", "no-checksum", "lower-hex", "split", "overlong", "silence")
OVERLONG_LENGTH = 3000


def checksum(body):
    return reduce(lambda acc, ch: acc ^ ord(ch), body, 0)


def degrees_minutes(value, width):
    """Decimal degrees as (d)ddmm.mmmm and the magnitude's sign."""
    magnitude = abs(value)
    degrees = int(magnitude)
    minutes = (magnitude - degrees) * 60.0
    return "%0*d%07.4f" % (width, degrees, minutes), value >= 0


class Sounder:
    def __init__(self, args):
        self.args = args
        self.depth = args.depth_ft

    def body(self, kind):
        a = self.args
        if kind == "GLL":
            if a.lat_text:
                lat, lon = a.lat_text, a.lon_text
            else:
                lat_text, north = degrees_minutes(a.lat, 2)
                lon_text, east = degrees_minutes(a.lon, 3)
                lat = "%s,%s" % (lat_text, "N" if north else "S")
                lon = "%s,%s" % (lon_text, "E" if east else "W")
            return "GPGLL,%s,%s,%s,A" % (lat, lon, time.strftime("%H%M%S", time.gmtime()))
        if kind == "DBT":
            feet = self.depth
            return "SDDBT,%.1f,f,%.1f,M,%.1f,F" % (feet, feet * 0.3048, feet / 6.0)
        if kind == "DPT":
            return "SDDPT,%.1f,0.5" % (self.depth * 0.3048)
        if kind == "VHW":
            knots = a.speed_kn
            return "VWVHW,%.1f,T,%.1f,M,%.1f,N,%.1f,K" % (a.heading_true, a.heading_mag, knots, knots * 1.852)
        raise ValueError("unknown sentence " + kind)


class Broadcaster:
    def __init__(self, master, args, log):
        self.master = master
        self.args = args
        self.log = log
        self.faults = 0

    def faulty(self, position):
        a = self.args
        if a.fault == "none" or (a.fault_position >= 0 and position != a.fault_position):
            return False
        return a.fault_count < 0 or self.faults < a.fault_count

    def frame(self, body, fault):
        digits = "%02X" % checksum(body)
        if fault == "bad-checksum":
            digits = "%02X" % ((checksum(body) + 1) & 0xFF)
        elif fault == "lower-hex":
            digits = digits.lower()
        if fault == "no-checksum":
            return "$" + body + "\r\n"
        return "$%s*%s\r\n" % (body, digits)

    def write(self, text):
        # A sounder's port does not wait for a listener: what the line
        # cannot take while nobody reads is lost.
        try:
            os.write(self.master, text.encode("ascii"))
        except BlockingIOError:
            self.log("DROPPED")

    def send(self, body, position):
        fault = "none"
        if self.faulty(position):
            fault = self.args.fault
            self.faults += 1
        if fault == "overlong":
            body += "," + "9" * OVERLONG_LENGTH
        if fault == "silence":
            self.log("SILENT")
            return ""
        line = self.frame(body, fault)
        self.log("SENT " + line.rstrip("\r\n").lstrip("$"))
        if fault == "split":
            half = len(line) // 2
            self.write(line[:half])
            time.sleep(self.args.split_ms / 1000.0)
            return line[half:]
        return line


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--events")
    parser.add_argument("--baud", type=int, default=4800)
    parser.add_argument("--cycle", default="DBT,GLL,VHW")
    parser.add_argument("--cycles", type=int, default=0)
    parser.add_argument("--gap-ms", type=int, default=0)
    parser.add_argument("--cycle-gap-ms", type=int, default=50)
    parser.add_argument("--depth-ft", type=float, default=12.5)
    parser.add_argument("--depth-step", type=float, default=0.0)
    parser.add_argument("--lat", type=float, default=49.274167)
    parser.add_argument("--lon", type=float, default=-123.185333)
    parser.add_argument("--lat-text", help='latitude fields as sent, e.g. "4916.45,N"')
    parser.add_argument("--lon-text", help='longitude fields as sent, e.g. "12311.12,W"')
    parser.add_argument("--heading-true", type=float, default=271.0)
    parser.add_argument("--heading-mag", type=float, default=256.5)
    parser.add_argument("--speed-kn", type=float, default=4.2)
    parser.add_argument("--raw", action="append", default=[])
    parser.add_argument("--fault", choices=FAULTS, default="none")
    parser.add_argument("--fault-count", type=int, default=-1)
    parser.add_argument("--fault-position", type=int, default=-1)
    parser.add_argument("--split-ms", type=int, default=600)
    args = parser.parse_args()
    if bool(args.lat_text) != bool(args.lon_text):
        parser.error("--lat-text and --lon-text go together")

    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master = open_raw_pty(args.baud)
    os.set_blocking(master, False)
    sounder = Sounder(args)
    out = Broadcaster(master, args, log)
    kinds = [k.strip().upper() for k in args.cycle.split(",") if k.strip()]
    cycle = 0
    while args.cycles <= 0 or cycle < args.cycles:
        cycle += 1
        log("CYCLE %d" % cycle)
        bodies = [sounder.body(kind) for kind in kinds] + list(args.raw)
        burst = ""
        for position, body in enumerate(bodies):
            burst += out.send(body, position)
            if args.gap_ms > 0:
                out.write(burst)
                burst = ""
                time.sleep(args.gap_ms / 1000.0)
        if burst:
            out.write(burst)
        sounder.depth += args.depth_step
        time.sleep(args.cycle_gap_ms / 1000.0)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
