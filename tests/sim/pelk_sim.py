#!/usr/bin/env python3
"""Far side of a link to the maker's loggers, for tests and benchmarks.

Plays, over a pseudo-terminal or a loopback TCP port:
  - Pelk loggers, Orra sensors and QualSense sensors answering the binary
    packet protocol
    (identification, clocks, address and speed changes, power switches,
    EEPROM, flash and boot-loader commands, and the channel program of
    pelk_program.py), relaying to loggers or sensors behind their switched
    ports;
  - an OTT instrument (ott_sim.py), an ISCO sampler (isco_sim.py), a
    DF868 flow meter (df868_sim.py) or a SonTek current meter
    (sontek_sim.py) behind a logger's switched port, reached by the
    pass-through commands 8, 10 and 12; the logger makes the sampler take a
    sample itself (command 46, logged "GRAB bottle=B volume=V") and passes
    its remote break (command 9) to the current meter;
  - optionally a Hayes modem in front of them (AT commands, dialling with
    result words, the "+++" escape with guard times, hang-up), or the menu
    terminal of an analog cellular modem;
  - optionally the logger's power-up: its boot banner until the computer
    asks for the direct-connect protocol (--power-up).

A Pelk logger may hold a log memory that the upload pages through (command
38 with or without a start time, command 141 moving the upload pointer past
the block just read), with the wave bursts of its wave-gauge channels
(command 171). The memory is either a raw file of whole records or records
the simulator makes itself for a list of channels; then every value it
logged goes, one record a line, to a values file:
    <logger seconds> <value> <value> ...
(the values as the 32-bit floats the logger sent, printed with repr of the
float32), and every burst's samples to "<values file>.burst<seconds>".

Written from the protocol's tables only; it shares no code with the program.

The first line on stdout is "PTY <path>" or "TCP <port>". Events go, one per
line, to the --events file, which tests read to see what the far side saw;
a log memory that follows the program (logprogram=1) adds
"LOGPROGRAM <address> <type>:<parameters>/..." for every program it takes and
"LOGGED <address> <logger seconds>" for every record it logs.

Frame: '!' dst src seq code n arg*n checksum; the checksum makes the bytes
after the sync sum to 0 mod 256. A reply goes to the request's source, comes
from the answering device, and carries the request's sequence plus one.
"""

import argparse
import bisect
import calendar
import datetime
import heapq
import os
import random
import select
import signal
import socket
import struct
import sys
import termios
import time
import tty
from zoneinfo import ZoneInfo

from pelk_boot import BootLoader
from pelk_program import ChannelProgram

SYNC = 0x21
ACK = 0x06
NAK = 0x15
ERR_BADCMD = 46  # the logger's "unknown command" error code

BAUDS = [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200]
TERMIOS_BAUD = {getattr(termios, "B%d" % b): b for b in BAUDS}


def checksum(body):
    return (-sum(body)) & 0xFF


def crc16_modbus(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def make_frame(dst, src, seq, code, args):
    body = bytes([dst & 0xFF, src & 0xFF, seq & 0xFF, code & 0xFF, len(args)]) + bytes(args)
    return bytes([SYNC]) + body + bytes([checksum(body)])


# Instruments that speak their own dialogue behind a logger's port: the
# simulator module and its routed class for each --device kind.
ROUTED_KINDS = {
    "ott": ("ott_sim", "RoutedOtt"),
    "isco": ("isco_sim", "RoutedIsco"),
    "df868": ("df868_sim", "RoutedDF868"),
    "sontek": ("sontek_sim", "RoutedSontek"),
}


class Scheduler:
    """Timed callbacks on one thread."""

    def __init__(self):
        self.queue = []
        self.counter = 0

    def at(self, when, callback):
        self.counter += 1
        heapq.heappush(self.queue, (when, self.counter, callback))

    def after(self, seconds, callback):
        self.at(time.monotonic() + seconds, callback)

    def timeout(self):
        if not self.queue:
            return 0.5
        return max(0.0, self.queue[0][0] - time.monotonic())

    def run_due(self):
        now = time.monotonic()
        while self.queue and self.queue[0][0] <= now:
            _, _, callback = heapq.heappop(self.queue)
            callback()


class Events:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1) if path else None

    def log(self, text):
        if self.file:
            self.file.write(text + "\n")


class FrameReader:
    """Cuts frames out of a byte stream; bytes outside frames are dropped."""

    def __init__(self):
        self.buffer = bytearray()

    def feed(self, data):
        self.buffer += data
        frames = []
        while True:
            start = self.buffer.find(bytes([SYNC]))
            if start < 0:
                self.buffer.clear()
                return frames
            del self.buffer[:start]
            if len(self.buffer) < 6:
                return frames
            total = 7 + self.buffer[5]
            if len(self.buffer) < total:
                return frames
            frame = bytes(self.buffer[:total])
            if sum(frame[1:]) & 0xFF != 0:
                # Not a frame after all: hunt from the next byte.
                del self.buffer[:1]
                continue
            del self.buffer[:total]
            frames.append(frame)


class Fault:
    """A change made to the replies of a device: KIND[:ARG][@CMD[/ARG0]][#ADDR][xCOUNT].

    The device has carried the command out before its reply is changed, so
    "silence@5/2" is a logger that switches its port 2 through and loses the
    acknowledgement on the way back."""

    def __init__(self, option):
        self.count = 0
        self.cmd = None
        self.addr = None
        if "x" in option:
            option, count = option.rsplit("x", 1)
            self.count = int(count)
        if "#" in option:
            option, addr = option.split("#", 1)
            self.addr = int(addr)
        self.arg0 = None
        if "@" in option:
            option, cmd = option.split("@", 1)
            cmd, _, arg0 = cmd.partition("/")
            self.cmd = int(cmd)
            self.arg0 = int(arg0) if arg0 else None
        self.kind, _, arg = option.partition(":")
        self.arg = arg
        self.used = 0

    def applies(self, addr, cmd, arg0):
        if self.cmd is not None and self.cmd != cmd:
            return False
        if self.arg0 is not None and self.arg0 != arg0:
            return False
        if self.addr is not None and self.addr != addr:
            return False
        return self.count == 0 or self.used < self.count


class MadeChannel:
    """One channel of made records (see LogMemory's logch)."""

    def __init__(self, item):
        parts = item.split(":")
        self.type = int(parts[0])
        self.count = int(parts[1])
        self.subtype = int(parts[2]) if len(parts) > 2 and parts[2] else 0
        if len(parts) > 3 and parts[3]:
            self.nids = [int(v, 16) for v in parts[3].split("+")]
        else:
            self.nids = [0x7F0000] * self.count
        self.first = float(parts[4]) if len(parts) > 4 else 0.0
        self.second = float(parts[5]) if len(parts) > 5 else 0.0


class OldLayout:
    """Records of loggers before firmware 8.00, from the tables of logged
    value sizes and scaling. Each value is logged as a small integer whose
    width, offset and divisor the NID gives (engineering value = (raw -
    offset) / divisor); a NID outside the table is logged as a 32-bit
    float, and so is every value of the sensor channels that deliver floats
    (SDI-12, serial sensors, and the direct types below firmware 7.18).

    What a channel logs:
      - analog, rain, battery, sonar, pulse, thermistor and similar types:
        their first parameter only (the others have no value);
      - strings, dissolved oxygen and two-input types: every parameter;
      - packed node strings (27): G five-byte groups (G the first real
        setting), each a little-endian word W and a byte B holding three
        13-bit codes: W >> 18, W >> 5 and (W & 0x1F) << 8 | B; the values
        are c0 / 100 - 10, c1 / 100 - 10 and c2 / 10 - 100, and the codes
        8190, 8189, 8188 and 8191 stand for -9999999, -9999989, -9999979 and
        -9999969;
      - sensor types of subtype 12 (a current profiler of m cells, m the
        second real setting): 36 + 9 m + (m & 1) bytes, a float N then a
        profile block of N bytes; subtype 21 (a profiling winch): 42 bytes
        alike; the rest of such a channel's parameters have no value;
      - other sensor types: four bytes per parameter (subtype 26, and type
        12 of subtype 9 from firmware 7.18, take each NID's width).
    Rain channels log their total in item 2 of the rain group. Profile
    blocks go, one "<seconds> <channel> <hex>" line each, to
    "<values file>.profile".
    """

    # NID: (divisor, offset, width)
    SCALING = {
        0x30000: (100, 1000, 2), 0xA0000: (100, 0, 2), 0x90000: (100, 0, 2), 0x230000: (10, 0, 1),
        0x790000: (1, 0, 4), 0x2E0002: (1000, 0, 2), 0x2D0002: (1000, 0, 2), 0x470000: (1, 0, 1),
        0x80000000: (1, 0, 6), 0x80040000: (1, 0, 4),
    }
    FIRST_ONLY = {0, 1, 2, 5, 6, 7, 9, 13, 15, 16, 18, 19}
    EVERY = {3, 14, 20, 25, 26}
    SENSOR = {8, 10, 11, 12, 17, 21, 22, 23, 24}
    FLOAT_SENSORS = {8, 11}
    DIRECT = {12, 17, 21, 22, 25, 26}
    WAVE = {23, 24}  # their values are logged as the direct types' are
    SPECIAL_CODES = {8190: -9999999.0, 8189: -9999989.0, 8188: -9999979.0, 8191: -9999969.0}

    def __init__(self, firmware):
        self.firmware = firmware

    @staticmethod
    def scaled_nid(nid, channel_type):
        return 0x30000 if channel_type in (5, 19) else nid

    @staticmethod
    def in_group_range(nid):
        return 200 <= (nid >> 16) <= 263

    def width(self, nid, channel_type):
        if self.in_group_range(nid):
            return 2
        entry = self.SCALING.get(self.scaled_nid(nid, channel_type))
        return entry[2] if entry else 4

    def each_width(self, ch):
        return ch.type in self.EVERY or ch.subtype == 26 or (
            ch.type == 12 and ch.subtype == 9 and 718 <= self.firmware <= 799)

    def block_size(self, ch):
        if ch.subtype == 12:
            m = int(ch.second) & 0xFF
            return 36 + 9 * m + (m & 1)
        if ch.subtype == 21:
            return 42
        return None

    def channel_size(self, ch):
        if ch.type in self.FIRST_ONLY:
            return self.width(ch.nids[0], ch.type)
        if ch.type == 27:
            return 5 * (int(ch.first) & 0xFF)
        if ch.type in self.SENSOR and self.block_size(ch) is not None:
            return self.block_size(ch)
        if ch.type in self.EVERY or (ch.type in self.SENSOR and self.each_width(ch)):
            return sum(self.width(nid, ch.type) for nid in ch.nids)
        return 4 * ch.count

    def logs_float(self, ch, nid):
        if ch.type in self.FLOAT_SENSORS or (ch.type in self.DIRECT | self.WAVE and self.firmware < 718):
            return True
        return not self.in_group_range(nid) and self.scaled_nid(nid, ch.type) not in self.SCALING

    def encode(self, ch, nid, width, seed):
        """The bytes of one value and the engineering value they stand for."""
        if width == 4 and self.logs_float(ch, nid):
            value = struct.unpack("<f", struct.pack("<f", seed / 8.0 - 3.0))[0]
            return struct.pack("<f", value), value
        if self.in_group_range(nid):
            raw = (seed * 37) % 20000 - 10000
            return struct.pack("<h", raw) + bytes(width - 2), raw / 100.0
        divisor, offset, size = self.SCALING[self.scaled_nid(nid, ch.type)]
        raw = (seed * 37) % (256 if size == 1 else 65536)
        return raw.to_bytes(size, "little") + bytes(width - size), (raw - offset) / divisor

    def packed(self, ch, record, c):
        body = b""
        values = []
        for g in range(int(ch.first) & 0xFF):
            seed = record * 7 + c * 3 + g
            codes = [(seed * 131 + 17 * k) % 8188 for k in range(3)]
            if g == 0:
                codes[record % 3] = 8188 + record % 4
            word = (codes[0] << 18) | (codes[1] << 5) | (codes[2] >> 8)
            body += struct.pack("<IB", word, codes[2] & 0xFF)
            for k, code in enumerate(codes):
                if code in self.SPECIAL_CODES:
                    values.append(self.SPECIAL_CODES[code])
                else:
                    values.append(code / 100.0 - 10.0 if k < 2 else code / 10.0 - 100.0)
        return body, (values + [None] * ch.count)[:ch.count]

    def profile(self, ch, record, c):
        size = self.block_size(ch)
        length = size - 4 - record % 5
        block = bytes((record * 11 + c + i) & 0xFF for i in range(length))
        body = struct.pack("<f", float(length)) + block + bytes(size - 4 - length)
        return body, [float(length)] + [None] * (ch.count - 1), block

    def record(self, record, channels):
        """The body of made record number record, the value of every
        parameter in flat order (None for one without a value), and the
        profile blocks as (channel, bytes)."""
        body = b""
        values = []
        blocks = []
        for c, ch in enumerate(channels):
            seed = record * 13 + c * 5
            if ch.type == 27:
                data, channel_values = self.packed(ch, record, c)
            elif ch.type in self.SENSOR and self.block_size(ch) is not None:
                data, channel_values, block = self.profile(ch, record, c)
                blocks.append((c, block))
            elif ch.type in self.FIRST_ONLY:
                width = self.width(ch.nids[0], ch.type)
                data, value = self.encode(ch, ch.nids[0], width, seed)
                channel_values = [value] + [None] * (ch.count - 1)
            else:
                data = b""
                channel_values = []
                for p, nid in enumerate(ch.nids):
                    width = self.width(nid, ch.type) if self.each_width(ch) or ch.type in self.EVERY else 4
                    part, value = self.encode(ch, nid, width, seed + p)
                    data += part
                    channel_values.append(value)
            body += data
            values += channel_values
        return body, values, blocks


class LogMemory:
    """The log memory of a Pelk logger: whole records, each a signed 32-bit
    little-endian time of the logger's wall clock and the record body.

    Device fields:
      logfile=PATH     the records, read as they are (recsize=N bytes each)
      logch=T:N[:S[:NIDS[:R1[:R2]]]]/..
                       channels of made records: type, parameter count,
                       subtype, the NIDs in hex joined by "+" (default
                       7F0000 each) and the channel's first and second real
                       settings (resolution and first constant); firmware
                       800 and later logs every value as a 32-bit float,
                       channel after channel, older firmware as OldLayout
                       says
      logfw=N          firmware of the made records (default 800)
      logn=N           records made (default 0)
      logstart=SECS    logger time of the first (default 946684800, 2000-01-01)
      logstep=SECS     seconds between records (default 900)
      logvalues=PATH   where the made values are written
      logback=I        record I is stamped one step before record I-1
                       (out of time order); several as I/J/K
      logzone=ZONE     the logger's clock follows the zone's local time
                       (an IANA name): records are made every logstep real
                       seconds from logstart (UTC seconds), each stamped
                       with the zone's wall clock of that moment, so the
                       hour repeated when the clocks go back is stamped
                       twice and the skipped one never
      logblock=N       records per upload reply (default: as many as fit)
      dieafter=N       the line drops from the N+1st upload request on: no
                       answer, and a TCP connection is closed
      dieby=reset      the dropped TCP connection is reset (RST) instead of
                       closed
      ptrbeyond=1      past the last record the logger answers with the
                       cut-off bytes of a pointer beyond its memory instead of
                       an empty reply
      burst=N          samples in each wave burst (default 1024)
      progfromlog=1    the logger holds, from the start, the channel program
                       that its logch channels log (what a program read
                       returns)
      logprogram=1     the memory follows the logger's channel program: a
                       new program empties it and makes its records those
                       of the programmed channels (each logs as many values
                       as it has parameters), and so does an erase; once
                       programmed the logger logs a record at once when its
                       log interval is set (command 36 in minutes, 140 in
                       seconds) and one every interval after, stamped by
                       its clock; the values file starts again with the
                       memory and gets each new record's line
    """

    def __init__(self, fields):
        self.channels = [MadeChannel(item) for item in filter(None, fields.get("logch", "").split("/"))]
        self.firmware = int(fields.get("logfw", "800"))
        self.old = OldLayout(self.firmware) if self.firmware < 800 else None
        self.values_path = fields.get("logvalues")
        self.burst = int(fields.get("burst", "1024"))
        back = {int(v) for v in fields.get("logback", "").split("/") if v}
        self.zone = ZoneInfo(fields["logzone"]) if "logzone" in fields else None
        if "logfile" in fields:
            with open(fields["logfile"], "rb") as f:
                self.data = f.read()
            self.recsize = int(fields.get("recsize", "8"))
        else:
            if self.old:
                self.recsize = 4 + sum(self.old.channel_size(ch) for ch in self.channels)
            else:
                self.recsize = 4 + 4 * sum(ch.count for ch in self.channels)
            self.data = self.make(int(fields.get("logn", "0")), int(fields.get("logstart", "946684800")),
                                  int(fields.get("logstep", "900")), back)
        count = len(self.data) // self.recsize
        self.times = [struct.unpack_from("<i", self.data, i * self.recsize)[0] for i in range(count)]
        self.sorted = all(a <= b for a, b in zip(self.times, self.times[1:]))
        self.fixed_block = int(fields["logblock"]) if "logblock" in fields else None
        self.block = self.fixed_block or max(1, 255 // self.recsize)
        self.made = count
        self.programmed = False
        self.die_after = int(fields.get("dieafter", "-1"))
        self.die_by_reset = fields.get("dieby") == "reset"
        self.ptr_beyond = fields.get("ptrbeyond") == "1"
        self.uploads = 0
        self.cursor = 0
        self.pending = 0

    @staticmethod
    def value(record, channel, parm):
        """The value a made record logs: a float32 that differs per record,
        channel and parameter."""
        raw = struct.pack("<f", 10.0 * channel + parm + (record % 1000) / 8.0)
        return struct.unpack("<f", raw)[0]

    def clock_reading(self, moment):
        """The logger's time stamp at a moment (UTC seconds): its wall
        clock's fields read as UTC."""
        if self.zone is None:
            return moment
        wall = datetime.datetime.fromtimestamp(moment, self.zone)
        return calendar.timegm(wall.timetuple())

    def made_record(self, i, stamp):
        """Made record number i at the time: its bytes, its values file line
        and its profile block lines."""
        blocks = []
        if self.old:
            body, values, record_blocks = self.old.record(i, self.channels)
            blocks = ["%d %d %s" % (stamp, c, block.hex()) for c, block in record_blocks]
        else:
            values = [self.value(i, c, p) for c, ch in enumerate(self.channels) for p in range(ch.count)]
            body = b"".join(struct.pack("<f", v) for v in values)
        line = "%d %s" % (stamp, " ".join("-" if v is None else repr(v) for v in values))
        return struct.pack("<i", stamp) + body, line, blocks

    def make(self, count, start, step, back):
        records = []
        lines = []
        blocks = []
        for i in range(count):
            stamp = self.clock_reading(start + step * i - (2 * step if i in back else 0))
            record, line, record_blocks = self.made_record(i, stamp)
            records.append(record)
            lines.append(line)
            blocks.extend(record_blocks)
        if self.values_path:
            with open(self.values_path, "w") as f:
                f.write("".join(line + "\n" for line in lines))
            if blocks:
                with open(self.values_path + ".profile", "w") as f:
                    f.write("".join(line + "\n" for line in blocks))
        return b"".join(records)

    def record_size(self):
        if self.old:
            return 4 + sum(self.old.channel_size(ch) for ch in self.channels)
        return 4 + 4 * sum(ch.count for ch in self.channels)

    def reprogram(self, channels):
        """A new channel program: the records from now on are those of the
        channels."""
        self.channels = channels
        self.recsize = self.record_size()
        self.block = self.fixed_block or max(1, 255 // self.recsize)
        self.programmed = True
        self.erase()

    def erase(self):
        self.data = b""
        self.times = []
        self.sorted = True
        self.cursor = 0
        self.pending = 0
        self.made = 0
        self.write_lines("w", [], [])

    def log(self, stamp):
        """The logger logs a record of its channels at the time."""
        record, line, blocks = self.made_record(self.made, stamp)
        self.made += 1
        self.sorted = self.sorted and (not self.times or self.times[-1] <= stamp)
        self.data += record
        self.times.append(stamp)
        self.write_lines("a", [line], blocks)

    def write_lines(self, mode, lines, blocks):
        if not self.values_path:
            return
        with open(self.values_path, mode) as f:
            f.write("".join(line + "\n" for line in lines))
        if blocks or mode == "w" and os.path.exists(self.values_path + ".profile"):
            with open(self.values_path + ".profile", mode) as f:
                f.write("".join(line + "\n" for line in blocks))

    def seek(self, start):
        """Index of the first record at or after the time, in log order."""
        if self.sorted:
            return bisect.bisect_left(self.times, start)
        for i, t in enumerate(self.times):
            if t >= start:
                return i
        return len(self.times)

    def block_at(self, index):
        data = self.data[index * self.recsize:(index + self.block) * self.recsize]
        if not data and self.ptr_beyond and index >= len(self.times):
            # The pointer has left the memory: what the logger sends is the
            # tail of a record, not whole records.
            return self.data[-(self.recsize // 2):] if self.data else bytes(3)
        return data

    def burst_samples(self, stamp):
        samples = [struct.unpack("<f", struct.pack("<f", (stamp % 100) + i * 0.25))[0] for i in range(self.burst)]
        if self.values_path:
            with open("%s.burst%d" % (self.values_path, stamp), "w") as f:
                f.write("".join(repr(v) + "\n" for v in samples))
        return samples


class Device(ChannelProgram):
    """A Pelk logger or an Orra sensor: answers frames addressed to it and
    relays the rest through its switched port. A logger takes the channel
    program of pelk_program.py."""

    def __init__(self, sim, option):
        self.sim = sim
        fields = dict(item.split("=", 1) for item in option.split(",") if "=" in item)
        self.addr = int(fields.get("addr", "1"))
        self.kind = fields.get("kind", "pelk")
        self.device_id = int(fields.get("id", "4660"))
        self.model = int(fields.get("model", "612" if self.kind == "pelk" else "310"))
        ver = fields.get("ver", "3/7").split("/")
        self.ver = (int(ver[0]), int(ver[1]))
        self.clock = fields.get("clock", "hard")  # hard, soft, stuck
        self.rtc_bytes = None
        if "rtc" in fields:
            self.rtc_bytes = bytes(int(v) for v in fields["rtc"].split("/"))
        self.fields = fields
        self.parent = fields.get("behind")  # "ADDR/PORT"
        self.id_len = int(fields.get("idlen", "6"))
        self.keep_addr = fields.get("keepaddr", "0") == "1"
        self.offset = 0.0
        self.stuck_time = time.time()
        self.baud_index = BAUDS.index(int(fields.get("baud", str(sim.args.baud))))
        self.ports = {}
        self.open_port = None
        self.power = bytes(20)
        self.flag54 = 1
        self.memory = LogMemory(fields) if any(k in fields for k in ("logfile", "logch")) else None
        self.init_program(fields)
        if fields.get("progfromlog") == "1" and self.memory is not None:
            self.hold_program_of(self.memory.channels)
        if "znodesn" in fields:
            self.nodes = znode_string(fields["znodesn"])
        self.log_follows_program = fields.get("logprogram") == "1"
        # The log interval in seconds (0: the logger does not log) and the
        # time of its next record once a program makes it log.
        self.log_interval = int(fields.get("logstep", "900"))
        self.log_next = None
        # With flash=PATH the logger has a boot loader that programs a flash
        # image (pelk_boot.py).
        self.boot = BootLoader(self, fields) if "flash" in fields else None

    # ---- routing

    def attach(self, port, device):
        self.ports[port] = device

    def receive(self, frame, reply):
        """A frame has reached this device; reply(bytes) sends upstream."""
        dst = frame[1]
        if dst == self.addr or dst == 0:
            self.sim.events.log("RX %d cmd=%d n=%d dst=%d" % (self.addr, frame[4], frame[5], dst))
            self.sim.sched.after(self.sim.args.latency / 1000.0, lambda: self.handle(frame, reply))
            return
        downstream = self.ports.get(self.open_port) if self.open_port is not None else None
        if downstream is not None:
            self.forward(frame, downstream, reply)

    def forward(self, frame, downstream, reply):
        hop = self.sim.args.hop / 1000.0

        def back(data):
            self.sim.sched.after(hop, lambda: reply(data))

        self.sim.sched.after(hop, lambda: downstream.receive(frame, back))

    # ---- replies

    def answer(self, request, reply, code, args, src=None):
        dst, host, seq, cmd = request[1], request[2], request[3], request[4]
        frame = make_frame(host, self.addr if src is None else src, seq + 1, code, args)
        for fault in self.sim.faults:
            if fault.applies(self.addr, cmd, request[6] if request[5] > 0 else None):
                fault.used += 1
                self.sim.events.log("FAULT %s cmd=%d" % (fault.kind, cmd))
                frame = self.apply_fault(fault, frame, request)
                break
        if frame:
            reply(frame)

    def apply_fault(self, fault, frame, request):
        kind = fault.kind
        host, seq = request[2], request[3]
        if kind == "silence":
            return b""
        if kind == "noise":
            count = int(fault.arg or "8")
            return bytes(random.choice([b for b in range(256) if b != SYNC]) for _ in range(count)) + frame
        if kind == "garbage":
            return bytes(random.choice([b for b in range(256) if b != SYNC]) for _ in range(24))
        if kind == "drop":
            # One byte of the argument part lost: the frame ends short.
            return frame[:-2] + frame[-1:] if len(frame) > 7 else frame[:-1]
        if kind == "checksum":
            return frame[:-1] + bytes([(frame[-1] + 1) & 0xFF])
        if kind == "foreign":
            other = make_frame((host + 1) & 0xFF, self.addr, seq + 1, ACK, [1, 2, 3])
            return other + frame
        if kind == "badseq":
            return make_frame(host, self.addr, seq + 2, frame[4], frame[6:-1])
        if kind == "nak":
            code = int(fault.arg or "0")
            return make_frame(host, self.addr, seq + 1, NAK, [code & 0xFF, code >> 8])
        if kind == "nak1":
            return make_frame(host, self.addr, seq + 1, NAK, [int(fault.arg or "5")])
        if kind == "code":
            return make_frame(host, self.addr, seq + 1, int(fault.arg or "0x33", 0), frame[6:-1])
        if kind == "args":
            # A well-made reply with its arguments cut or padded with zeros
            # to the given count.
            count = int(fault.arg or "0")
            return make_frame(host, self.addr, seq + 1, frame[4], (bytes(frame[6:-1]) + bytes(count))[:count])
        if kind == "slow":
            self.sim.sched.after(int(fault.arg or "500") / 1000.0, lambda: self.sim_reply_late(frame))
            return b""
        return frame

    def sim_reply_late(self, frame):
        self.sim.to_link(frame)

    def now(self):
        if self.clock == "stuck":
            return self.stuck_time + self.offset
        return time.time() + self.offset

    def nak(self, request, reply, code=ERR_BADCMD):
        self.answer(request, reply, NAK, [code & 0xFF, code >> 8])

    def ack(self, request, reply, args=()):
        self.answer(request, reply, ACK, list(args))

    def handle(self, request, reply):
        cmd = request[4]
        args = request[6:-1]
        boot = getattr(self, "boot", None)
        if boot is not None and boot.handle(request, args, reply):
            return
        handler = getattr(self, "cmd_%d" % cmd, None)
        if handler is None:
            self.nak(request, reply)
            return
        handler(request, args, reply)

    # ---- log memory

    def program_written(self, channels):
        if not self.log_follows_program:
            return
        if self.memory is None:
            self.memory = LogMemory(self.fields)
        made = []
        for kind, count, subtype, nid, first, second in channels:
            nids = "+".join("%X" % (nid if count == 1 and nid else 0x7F0000) for _ in range(count))
            made.append(MadeChannel("%d:%d:%d:%s:%r:%r" % (kind, count, subtype, nids, first, second)))
        self.memory.reprogram(made)
        self.sim.events.log("LOGPROGRAM %d %s" % (self.addr, "/".join("%d:%d" % (ch.type, ch.count) for ch in made)))
        self.log_next = int(self.now()) if self.log_interval > 0 else None

    def erase_log(self):
        if self.log_follows_program and self.memory is not None:
            self.memory.erase()

    def set_log_interval(self, seconds):
        """A new log interval; a programmed logger logs at once when it
        starts logging, and keeps its rhythm when only the interval
        changes."""
        if not self.log_follows_program:
            return
        self.catch_up_log()
        self.log_interval = seconds
        if self.memory is None or not self.memory.programmed or seconds <= 0:
            self.log_next = None
        elif self.log_next is None:
            self.log_next = int(self.now())
        elif self.memory.times:
            self.log_next = self.memory.times[-1] + seconds

    def catch_up_log(self):
        """The records the logger has logged by now."""
        if self.log_next is None or self.memory is None:
            return
        now = int(self.now())
        while self.log_next <= now:
            self.memory.log(self.log_next)
            self.sim.events.log("LOGGED %d %d" % (self.addr, self.log_next))
            self.log_next += self.log_interval

    def cmd_38(self, request, args, reply):
        self.catch_up_log()
        mem = self.memory
        if mem is None:
            self.nak(request, reply)
            return
        if 0 <= mem.die_after <= mem.uploads:
            self.sim.events.log("DEAD")
            self.sim.drop_link(mem.die_by_reset)
            return
        mem.uploads += 1
        if len(args) == 6:
            yy, mo, dd, hh, mi, ss = args
            start = calendar.timegm((2000 + yy if yy < 70 else 1900 + yy, mo, dd, hh, mi, ss, 0, 0, 0))
            mem.cursor = mem.seek(start)
            self.sim.events.log("UPLOAD time=%d index=%d" % (start, mem.cursor))
        else:
            self.sim.events.log("UPLOAD next index=%d" % mem.cursor)
        data = mem.block_at(mem.cursor)
        # The pointer moves past the block only when command 141 says so.
        mem.pending = len(data) // mem.recsize
        self.answer(request, reply, ACK, list(data))

    def cmd_141(self, request, args, reply):
        if self.memory is None:
            self.nak(request, reply)
            return
        self.memory.cursor += self.memory.pending
        self.memory.pending = 0
        self.answer(request, reply, ACK, [])

    def cmd_171(self, request, args, reply):
        if self.memory is None:
            self.nak(request, reply)
            return
        when = struct.unpack("<I", bytes(args[1:5]))[0]
        self.answer(request, reply, ACK, [])
        samples = self.memory.burst_samples(when)
        payload = b"".join(struct.pack("<f", v) for v in samples)
        block = struct.pack("<HH", 0, 16 + len(payload)) + bytes(16) + payload
        count = struct.pack("<I", len(block))
        stream = bytes([0xA5, 0x5A, 0x5A, 0xA5]) + count + block + struct.pack("<H", crc16_modbus(count + block))
        self.sim.sched.after(0.002, lambda: reply(stream))

    # ---- commands

    def cmd_1(self, request, args, reply):
        data = [self.device_id & 0xFF, self.device_id >> 8, self.model & 0xFF, self.model >> 8,
                self.ver[0], self.ver[1]]
        self.answer(request, reply, ACK, data[: self.id_len])

    def cmd_4(self, request, args, reply):
        old = self.addr
        if self.keep_addr:
            # Acknowledges but keeps its address, as an older firmware does.
            self.answer(request, reply, ACK, [])
            return
        self.addr = args[0]
        self.sim.events.log("SETADDR %d %d" % (old, self.addr))
        self.answer(request, reply, ACK, [], src=self.addr)

    def cmd_5(self, request, args, reply):
        if not args:
            # No port named: a logger refuses the request.
            self.nak(request, reply)
            return
        if args[0] == 255:
            self.open_port = None
            self.sim.events.log("ROUTE %d close" % self.addr)
        else:
            self.open_port = args[0] & 7
            self.sim.events.log("ROUTE %d open %d" % (self.addr, self.open_port))
        self.answer(request, reply, ACK, [])

    def change_baud(self, request, args, reply, permanent):
        index = args[0]
        if index >= len(BAUDS):
            self.nak(request, reply, 16)
            return
        self.answer(request, reply, ACK, [])
        if self.sim.link_device is self:
            self.sim.set_logger_baud(BAUDS[index])
        self.baud_index = index
        self.sim.events.log("BAUD %d %d %d" % (self.addr, BAUDS[index], 1 if permanent else 0))

    def cmd_6(self, request, args, reply):
        self.change_baud(request, args, reply, False)

    def cmd_7(self, request, args, reply):
        self.change_baud(request, args, reply, True)

    def passthru(self, request, args, reply, acknowledged):
        if acknowledged:
            self.answer(request, reply, ACK, [])
        inner = bytes(args)
        downstream = self.ports.get(self.open_port) if self.open_port is not None else None
        self.sim.events.log("PASSTHRU %d port=%s ack=%d len=%d" % (self.addr, self.open_port, acknowledged, len(inner)))
        if downstream is None:
            return
        # The inner frame leaves on the routed port; whatever comes back goes
        # upstream as it is.
        self.forward(inner, downstream, reply)

    def cmd_8(self, request, args, reply):
        self.passthru(request, args, reply, True)

    def cmd_10(self, request, args, reply):
        self.passthru(request, args, reply, False)

    def cmd_9(self, request, args, reply):
        self.sim.events.log("REMOTEBREAK %d %d" % (self.addr, args[0]))
        self.answer(request, reply, ACK, [])
        # An instrument that hears breaks wakes once the break (in tens of
        # milliseconds) has ended on the routed port.
        downstream = self.ports.get(self.open_port) if self.open_port is not None else None
        if hasattr(downstream, "remote_break"):
            hop = self.sim.args.hop / 1000.0

            def back(data):
                self.sim.sched.after(hop, lambda: reply(data))

            self.sim.sched.after(hop + args[0] / 100.0, lambda: downstream.remote_break(back))

    def cmd_11(self, request, args, reply):
        self.sim.events.log("WAKEUP %d" % self.addr)
        self.answer(request, reply, ACK, [])

    def cmd_12(self, request, args, reply):
        self.sim.events.log("SNDBUF %d %s" % (self.addr, bytes(args).hex()))
        # Written on the routed port, unacknowledged; only an instrument that
        # reads a byte stream (not a frame) takes it.
        downstream = self.ports.get(self.open_port) if self.open_port is not None else None
        if getattr(downstream, "takes_bytes", False):
            self.forward(bytes(args), downstream, reply)

    def cmd_46(self, request, args, reply):
        # The logger makes the sampler on its port take a sample: bottle,
        # volume (16 bits), port, 1, the program's sample counter. Without
        # those (a smart sensor's grab) it takes one as it is set up.
        if len(args) != 6:
            self.simple_ack("GRAB")(request, args, reply)
            return
        volume = args[1] | (args[2] << 8)
        self.sim.events.log("GRAB bottle=%d volume=%d" % (args[0], volume))
        self.sim.events.log("SAMPLER %d port=%d count=%d" % (self.addr, args[3], args[5]))
        self.answer(request, reply, ACK, [])

    def cmd_48(self, request, args, reply):
        if self.clock == "hard":
            self.nak(request, reply)
            return
        seconds = int(self.now()) & 0xFFFFFFFF
        self.answer(request, reply, ACK, list(seconds.to_bytes(4, "little")))

    def cmd_49(self, request, args, reply):
        if self.clock == "hard" or len(args) != 4:
            self.nak(request, reply)
            return
        target = int.from_bytes(bytes(args), "little")
        self.offset = target - (self.stuck_time if self.clock == "stuck" else time.time())
        self.sim.events.log("WRSOFTRTC %d %d" % (self.addr, target))
        self.answer(request, reply, ACK, [])

    def cmd_52(self, request, args, reply):
        if self.clock == "soft":
            self.nak(request, reply)
            return
        if self.rtc_bytes is not None:
            self.answer(request, reply, ACK, list(self.rtc_bytes))
            return
        t = time.localtime(int(self.now()))
        wday = (t.tm_wday + 1) % 7  # Sunday is 0 on the wire
        self.answer(request, reply, ACK, [t.tm_year % 100, t.tm_mon, t.tm_mday, wday, t.tm_hour, t.tm_min, t.tm_sec])

    def cmd_53(self, request, args, reply):
        if self.clock == "soft" or len(args) != 7:
            self.nak(request, reply)
            return
        self.sim.events.log("WRRTC %d %s" % (self.addr, " ".join(str(b) for b in args)))
        year = 2000 + args[0] if args[0] < 70 else 1900 + args[0]
        target = time.mktime((year, args[1], args[2], args[4], args[5], args[6], 0, 0, -1))
        self.offset = target - time.time()
        self.rtc_bytes = None
        self.answer(request, reply, ACK, [])

    def cmd_54(self, request, args, reply):
        self.answer(request, reply, ACK, [self.flag54])

    def cmd_55(self, request, args, reply):
        self.answer(request, reply, ACK, [0x5A])

    def cmd_65(self, request, args, reply):
        self.power = bytes(args)
        self.sim.events.log("PROGCOMMPWR %d %s" % (self.addr, bytes(args).hex()))
        self.answer(request, reply, ACK, [])

    def cmd_66(self, request, args, reply):
        self.answer(request, reply, ACK, list(self.power))

    def cmd_68(self, request, args, reply):
        self.sim.events.log("SWPWRSCHED %d %s" % (self.addr, bytes(args).hex()))

    def simple_ack(self, name):
        def handler(request, args, reply):
            self.sim.events.log("%s %d %s" % (name, self.addr, bytes(args).hex()))
            self.answer(request, reply, ACK, [])
        return handler

    def cmd_75(self, request, args, reply):
        self.sim.events.log("SWITCHPWR %d %s" % (self.addr, bytes(args).hex()))
        if len(args) == 1:
            self.answer(request, reply, ACK, [args[0], 1])
        else:
            self.answer(request, reply, ACK, [])

    def cmd_128(self, request, args, reply):
        self.answer(request, reply, ACK, [(args[0] + i) & 0xFF for i in range(32)])

    def cmd_132(self, request, args, reply):
        address = args[0] | (args[1] << 8) | (args[2] << 16)
        self.answer(request, reply, ACK, [(address + i) & 0xFF for i in range(args[3])])

    def cmd_138(self, request, args, reply):
        self.answer(request, reply, ACK, [0x1E, 0x97, 0x02])

    def __getattr__(self, name):
        names = {"cmd_69": "CYCLESWPWR", "cmd_71": "PAIR71", "cmd_101": "SLOT101", "cmd_104": "SLOT104",
                 "cmd_129": "ERASEFLASH", "cmd_130": "FILLFLASHBUF", "cmd_131": "PROGFLASHPAGE",
                 "cmd_133": "RUNPROG", "cmd_136": "CHECKBOOT"}
        if name in names:
            return self.simple_ack(names[name])
        raise AttributeError(name)


# ---- A logger's settings, alarms, outputs, current values and sensor
# calibrations, for the programming and polling of its channels. Each
# command logs "LOGGER <cmd> <hex args>". Device fields:
#   analog=V/V/...   the 16 analog inputs (command 85), whole numbers
#   diff=V/V/...     the 8 differential pairs, AD0-AD1 to AD14-AD15
#   extckt=F         the external-circuit temperature (command 146)
#   tempc=N          the thermistor reading in tenths (command 98); without
#                    it the logger refuses the read
#   rt=F/F/...       the values of a real-time acquisition (command 107)
#   rtwait=S         the seconds that acquisition takes (command 106)
#   batt=V           the main battery in volts (command 97; default 12.9),
#   rtcbatt=V        and the clock battery, read with argument 3
#   tips=N           the rain or pulse counter (command 32)
#   genthermc=F      the generic thermistor temperature (command 157)
#   sdi=A            an SDI-12 sensor at address A on the logger's SDI-12
#                    bus (command 240, mode 2: the text of one command);
#                    without it every SDI-12 command goes unanswered (NAK)
#   sdiident=TEXT    what follows the address in its "aI!" reply (version,
#                    vendor, model, version, option) before CR LF
#   sdicount=C       the parameter count character of its "aM!" reply
#   sdinoeol=1       the sensor's replies come without their CR LF
#   sdipara=N/N/...  the sensor is a water-quality sonde: "aZPARA!" answers
#                    "aPARA^M^J" and each page request ("aZ!", or "aZ\!")
#                    the next three parameter codes; the last page of "aZ!"
#                    ends with " #_", and "aZ\!" after the last page
#                    answers the address alone
#   sdiparaodd=KIND  a sonde page that goes wrong: "mismatch" (another
#                    address), "bad" ("?Command"), "endless" (pages never end)
#   znodesn=S/S/...  the serial numbers of the Z-Node string on each port
#                    (command 164 reads them), in string order
# Interval, log option and settings writes are kept and read back.

LOGGER_ECHOED = {59, 63, 79, 111, 143, 144, 145, 154, 155, 158, 186, 193}
LOGGER_ACKED = {18, 19, 33, 40}
ANALOG_SET_COUNTS = [1, 1, 1, 4, 4, 8, 8]


def logger_values(device, name, default=""):
    text = device.fields.get(name, default)
    return [v for v in text.split("/") if v]


def logger_command(cmd):
    def handler(self, request, args, reply):
        self.sim.events.log("LOGGER %d %s" % (cmd, bytes(args).hex()))
        state = self.__dict__.setdefault("logger_state", {})
        data = logger_reply(self, state, cmd, bytes(args))
        if data is None:
            self.nak(request, reply)
            return
        self.answer(request, reply, ACK, list(data))
        logger_effect(self, cmd, bytes(args))
    return handler


def logger_effect(device, cmd, args):
    """What a logger command does to the log memory."""
    if cmd == 40:
        device.erase_log()
    elif cmd == 36 and args:
        device.set_log_interval(60 * args[0])
    elif cmd == 140 and len(args) == 8:
        device.set_log_interval(struct.unpack("<II", args)[1])


def logger_reply(device, state, cmd, args):
    import struct
    if cmd in LOGGER_ECHOED:
        return args
    if cmd in LOGGER_ACKED:
        return b""
    # One pair of intervals behind both command sets: 43/44 the sample and
    # 36/37 the log interval in minutes, 140 both in seconds. A write
    # through either set is read back through the other.
    if cmd in (36, 43):
        state[cmd] = args[:1]
        sample, log = struct.unpack("<II", state.get(140, struct.pack("<II", 60, 900)))
        minutes = args[0] if args else 0
        if cmd == 36:
            log = 60 * minutes
        else:
            sample = 60 * minutes
        state[140] = struct.pack("<II", sample, log)
        return b""
    if cmd in (37, 44):
        return state.get(cmd - 1, b"\x0f" if cmd == 37 else b"\x05")
    if cmd == 140:
        if args:
            state[140] = args[:8] if len(args) == 8 else bytes(8)
            sample, log = struct.unpack("<II", state[140])
            state[43] = bytes([min(sample // 60, 255)])
            state[36] = bytes([min(log // 60, 255)])
            return args
        return state.get(140, struct.pack("<II", 60, 900))
    if cmd == 142:
        if args:
            state[142] = args[:1]
            return args[:1]
        return state.get(142, b"\x00")
    if cmd == 85:
        count = ANALOG_SET_COUNTS[min(args[0], 6)]
        # Set 6 is the upper bank: inputs 8 to 15, or their pairs AD8-AD9
        # to AD14-AD15 in differential mode.
        if args[1] & 0x80:
            inputs = logger_values(device, "diff")[4:] if args[0] == 6 else logger_values(device, "diff")
        else:
            inputs = logger_values(device, "analog")[8:] if args[0] == 6 else logger_values(device, "analog")
        inputs = [int(v) for v in inputs] + [0] * count
        return b"".join(struct.pack("<II", inputs[i], 0) for i in range(count))
    if cmd == 98:
        # A logger without a smart temperature sensor refuses the read.
        if "tempc" not in device.fields:
            return None
        return struct.pack("<h", int(device.fields["tempc"]))
    if cmd == 146:
        return struct.pack("<f", float(device.fields.get("extckt", "21.5")))
    if cmd == 97:
        main = int(round(float(device.fields.get("batt", "12.9")) * 10))
        if args[:1] == b"\x03":
            return bytes([main, int(round(float(device.fields.get("rtcbatt", "3.0")) * 10))])
        return bytes([main])
    if cmd == 32:
        return struct.pack("<HBB", int(device.fields.get("tips", "0")), 1, 0) + bytes(4)
    if cmd == 157:
        return struct.pack("<f", float(device.fields.get("genthermc", "22.25")))
    if cmd == 240:
        return sdi12_reply(device, args)
    if cmd == 106:
        wait = int(device.fields.get("rtwait", "0"))
        return bytes([1, wait & 0xFF, wait >> 8])
    if cmd == 107:
        values = [float(v) for v in logger_values(device, "rt")]
        head = bytes([1, 0, 0, len(values)]) + struct.pack("<I", int(device.now()))
        return head + b"".join(struct.pack("<f", v) for v in values)
    return None


def sdi12_reply(device, args):
    """The reply of the sensor on the logger's SDI-12 bus to one command,
    laid out as SDI-12 v1.3 gives it; None when no sensor answers."""
    reply = sdi12_full_reply(device, args)
    if reply is not None and device.fields.get("sdinoeol") == "1" and reply.endswith(b"\r\n"):
        return reply[:-2]
    return reply


def sdi12_full_reply(device, args):
    if "sdi" not in device.fields or len(args) < 2 or args[0] != 2:
        return None
    text = bytes(args[1:]).decode("latin-1")
    address = device.fields["sdi"]
    device.sim.events.log("SDI12 %s" % text)
    if text == "?!":
        return (address + "\r\n").encode()
    if text == address + "I!":
        ident = device.fields.get("sdiident", "13QUORIXSMLEVEL1100SN42")
        return (address + ident + "\r\n").encode()
    if text == address + "M!":
        return (address + "005" + device.fields.get("sdicount", "3") + "\r\n").encode()
    if "sdipara" in device.fields:
        return sonde_para_reply(device, address, text)
    return None


def sonde_para_reply(device, address, text):
    """The pages of a sonde's parameter list on the SDI-12 bus."""
    state = device.__dict__.setdefault("sonde_para", {"page": 0})
    if text == address + "ZPARA!":
        state["page"] = 0
        return (address + "PARA^M^J\r\n").encode()
    continuous = text == address + "Z!"
    if not continuous and text != address + "Z\\!":
        return None
    odd = device.fields.get("sdiparaodd", "")
    if odd == "mismatch":
        return b"9 1 2\r\n"
    if odd == "bad":
        return (address + "?Command\r\n").encode()
    codes = [c for c in device.fields["sdipara"].split("/") if c]
    pages = [codes[i:i + 3] for i in range(0, len(codes), 3)]
    page = state["page"]
    state["page"] += 1
    if odd == "endless":
        return (address + " 1\r\n").encode()
    if page >= len(pages):
        return (address + "\r\n").encode()
    piece = " " + " ".join(pages[page])
    if continuous and page == len(pages) - 1:
        piece += " #_"
    return (address + piece + "\r\n").encode()


for _cmd in sorted(LOGGER_ECHOED | LOGGER_ACKED | {36, 37, 43, 44, 140, 142, 85, 98, 146, 106, 107,
                                                   97, 32, 157, 240}):
    setattr(Device, "cmd_%d" % _cmd, logger_command(_cmd))


class QualSense(Device):
    """A QualSense water-quality sensor on its own port (--device
    kind=qualsense,...): it answers the device-ID command (1) and command
    248, whose first argument byte selects the operation:
        1   the 40-byte ID record
        2   the 36-byte configuration record
        3   slot, 0: the 52-byte calibration record of slot 0-17
        4   page, count (16 bits each): byte 0, page, count, 4 x count bytes
        5   page, count, 4 x count bytes: 5 bytes back
        11  n, n channel numbers: byte 0, n, the channels, n 32-bit counts
    (numbers low byte first). An EE transfer carries at most 64 argument
    bytes (14 pages) and an ADC read 1 to 10 channels; anything else the
    sensor refuses (NAK). Every record lives in its EE memory of 4-byte
    pages, so a record written is the record read:
        0-9      ID record: "QUALSENSE", the type code (byte 9), the serial
                 number from byte 20 (16 bytes)
        10-18    configuration record: the DO temperature coefficient (float
                 at byte 20) and the salinity (float at byte 24, page 16)
        30-42    calibration slot 0 (manufacturer), 43-55 slot 1 (current)
        512-513  GLP header: 'V', capacity, count, next, 4 x 0xFF
        13 s + 488  GLP slot s = 2..17, 13 pages each
    A calibration record: 'V', the DO point index, 2 bytes, then three
    points of u32 time, u32 temperature count, f32 value, s32 electrode
    count.

    Device fields (besides addr, id, model, ver of every device):
      type=T        sensor type code (default 4, DO); 1 temperature, 2 pH,
                    3 ORP, 4 DO, 5-11 ion-selective electrodes
      serial=S      serial number (default QS000123)
      tempco=F      DO temperature coefficient, % per degree C (default 0)
      salinity=F    salinity (default 0)
      adc=C:N/...   ADC channel counts (default: channel 0 at 1786478, 20
                    degrees C, and electrode counts that, with the default
                    calibration, read pH 8, 150 mV, 100 % saturation or a
                    concentration of 10)
      cal=V:N/...   the current calibration's points, value and electrode
                    count (default: the type's), stamped with channel 0's
                    count (-1 for ion-selective types); the manufacturer's
                    record is the same
      calidx=I      the DO point index of the records (default 0)
      glp=C/N/X     GLP header capacity, count and next (default 16/0/0);
                    glp=none leaves the erased 0xFF bytes; the 16 GLP slots
                    hold records of their own: 'V', the slot number, then
                    bytes (16 s + i) & 255
      eedump=PATH   the EE memory image, written at the start and after
                    every write
      lock=P/P/...  pages that refuse writes: a write that touches one is
                    refused (NAK)
    Events: "QS ID", "QS CFG", "QS CALREC slot=S", "QS READ page=P
    count=C", "QS WRITE page=P count=C <hex>", "QS ADC <channels>",
    "QS REFUSED sub=S n=N".
    Faults of its own (--fault KIND:ARG@248/SUB): short and long (a reply
    argument byte fewer or more), page:D and count:D (the page or count
    echo of an EE read off by D), chans:N (an ADC reply laid out for N
    channels) and nchan:N (byte 1 of an ADC reply says N); nak and silence
    are every device's."""

    PAGES = 1024
    ID_PAGE, CONFIG_PAGE, SALINITY_PAGE = 0, 10, 16
    GLP_HEADER_PAGE = 512
    MAX_EE_ARGS = 64
    MAX_CHANNELS = 10
    CAL_TIME = 1700000000
    TEMP_20C = 1786478
    ISE_TYPES = range(5, 12)
    DEFAULT_CAL = {2: "4:171000/7:0/10:-171000", 3: "220:220000", 4: "760:50000"}
    DEFAULT_ISE_CAL = "1:0/10:59000/100:118000"
    DEFAULT_ELECTRODE = {1: (0, 0), 2: (43000, 100000), 3: (150000, 0), 4: (50000, 0)}
    DEFAULT_ISE_ELECTRODE = (59000, 0)

    def __init__(self, sim, option):
        fields = dict(item.split("=", 1) for item in option.split(",") if "=" in item)
        fields.setdefault("model", "102")
        fields.setdefault("id", "9000")
        fields.setdefault("ver", "2/0")
        super().__init__(sim, ",".join("%s=%s" % item for item in fields.items()))
        self.type = int(fields.get("type", "4"))
        ise = self.type in self.ISE_TYPES
        c4, c8 = self.DEFAULT_ISE_ELECTRODE if ise else self.DEFAULT_ELECTRODE.get(self.type, (0, 0))
        self.adc = {0: self.TEMP_20C, 4: c4, 8: c8}
        for item in filter(None, fields.get("adc", "").split("/")):
            channel, count = item.split(":")
            self.adc[int(channel)] = int(count) & 0xFFFFFFFF
        self.ee = bytearray(b"\xff" * (4 * self.PAGES))
        self.eedump = fields.get("eedump")
        self.locked = {int(v) for v in fields.get("lock", "").split("/") if v}
        serial = fields.get("serial", "QS000123").encode()[:16]
        self.put(self.ID_PAGE, b"QUALSENSE" + bytes([self.type]) + bytes(10) + serial.ljust(16, b"\0") + bytes(4))
        config = bytes(20) + struct.pack("<ff", float(fields.get("tempco", "0")),
                                         float(fields.get("salinity", "0"))) + bytes(8)
        self.put(self.CONFIG_PAGE, config)
        default_cal = self.DEFAULT_ISE_CAL if ise else self.DEFAULT_CAL.get(self.type, "")
        record = self.cal_record(fields.get("cal", default_cal), int(fields.get("calidx", "0")),
                                 0xFFFFFFFF if ise else self.adc[0])
        self.put(self.cal_page(0), record)
        self.put(self.cal_page(1), record)
        glp = fields.get("glp", "16/0/0")
        if glp != "none":
            capacity, count, nxt = (int(v) for v in glp.split("/"))
            self.put(self.GLP_HEADER_PAGE, bytes([ord("V"), capacity, count, nxt]) + b"\xff" * 4)
            for slot in range(2, 18):
                self.put(self.cal_page(slot), bytes([ord("V"), slot]) + bytes((16 * slot + i) & 0xFF for i in range(50)))
        self.dump()

    @staticmethod
    def cal_page(slot):
        return 30 if slot == 0 else 43 if slot == 1 else 13 * slot + 488

    @staticmethod
    def cal_record(points, index, temp_count):
        body = b""
        for item in filter(None, points.split("/")):
            value, count = item.split(":")
            body += struct.pack("<IIfi", QualSense.CAL_TIME, temp_count, float(value), int(count))
        return (bytes([ord("V"), index, 0, 0]) + body + bytes(48))[:52]

    def put(self, page, data):
        self.ee[4 * page:4 * page + len(data)] = data

    def pages(self, page, count):
        return bytes(self.ee[4 * page:4 * (page + count)])

    def dump(self):
        if self.eedump:
            with open(self.eedump + ".tmp", "wb") as f:
                f.write(self.ee)
            os.replace(self.eedump + ".tmp", self.eedump)

    def cmd_248(self, request, args, reply):
        args = bytes(args)
        operations = {1: self.read_id, 2: self.read_config, 3: self.read_calrec, 4: self.read_ee,
                      5: self.write_ee, 11: self.read_adc}
        operation = operations.get(args[0]) if args else None
        data = operation(args[1:]) if operation else None
        if data is None:
            self.sim.events.log("QS REFUSED sub=%d n=%d" % (args[0] if args else -1, len(args)))
            self.nak(request, reply)
            return
        self.ack(request, reply, data)

    def read_id(self, args):
        self.sim.events.log("QS ID")
        return self.pages(self.ID_PAGE, 10) if not args else None

    def read_config(self, args):
        self.sim.events.log("QS CFG")
        return self.pages(self.CONFIG_PAGE, 9) if not args else None

    def read_calrec(self, args):
        if len(args) != 2 or args[0] > 17:
            return None
        self.sim.events.log("QS CALREC slot=%d" % args[0])
        return self.pages(self.cal_page(args[0]), 13)

    def ee_span(self, args):
        page, count = struct.unpack("<HH", args[:4])
        if 4 * count + 5 > self.MAX_EE_ARGS or page + count > self.PAGES:
            return None
        return page, count

    def read_ee(self, args):
        span = self.ee_span(args) if len(args) == 4 else None
        if span is None:
            return None
        page, count = span
        self.sim.events.log("QS READ page=%d count=%d" % (page, count))
        return bytes([4]) + struct.pack("<HH", page, count) + self.pages(page, count)

    def write_ee(self, args):
        span = self.ee_span(args) if len(args) >= 4 else None
        if span is None or len(args) != 4 + 4 * span[1]:
            return None
        page, count = span
        if self.locked.intersection(range(page, page + count)):
            return None
        self.put(page, args[4:])
        self.sim.events.log("QS WRITE page=%d count=%d %s" % (page, count, args[4:].hex()))
        self.dump()
        return bytes([5]) + args[:4]

    def read_adc(self, args):
        if not args or not 1 <= args[0] <= self.MAX_CHANNELS or len(args) != 1 + args[0]:
            return None
        channels = list(args[1:])
        self.sim.events.log("QS ADC %s" % "/".join(str(c) for c in channels))
        return self.adc_reply(channels, channels)

    def adc_reply(self, channels, counted):
        values = b"".join(struct.pack("<I", self.adc.get(c, 0)) for c in counted)
        return bytes([11, len(channels)]) + bytes(channels) + values

    def apply_fault(self, fault, frame, request):
        host, seq, code, args = request[2], request[3], frame[4], frame[6:-1]
        kind = fault.kind
        if kind == "short":
            args = args[:-1]
        elif kind == "long":
            args = args + b"\0"
        elif kind in ("page", "count"):
            at = 1 if kind == "page" else 3
            value = (struct.unpack_from("<H", args, at)[0] + int(fault.arg or "1")) & 0xFFFF
            args = args[:at] + struct.pack("<H", value) + args[at + 2:]
        elif kind == "chans":
            asked = list(args[2:2 + args[1]])
            n = int(fault.arg or "11")
            channels = (asked + [0] * n)[:n]
            args = self.adc_reply(channels, channels)
        elif kind == "nchan":
            args = args[:1] + bytes([int(fault.arg or "11")]) + args[2:]
        else:
            return super().apply_fault(fault, frame, request)
        return make_frame(host, self.addr, seq + 1, code, args)


def znode_string(text):
    """The Z-Node string on every port of a logger (field znodesn=S/S/...):
    the nodes' serial numbers, in string order, for the serial-number read
    of command 164; each node has a zero sensor id and zero coefficients."""
    return [{"serial": int(s), "id": bytes(8), "coefs": [0.0, 0.0, 0.0]}
            for s in text.split("/") if s]


class Bus:
    """The devices as seen from the link: frames from the PC go to the device
    on the link; what it answers goes back. A logger with input registers
    (modbus=R/R/...) also answers a Modbus RTU read of them (function 4,
    from register 0) on the same line; it logs "MODBUS <addr> <count>"."""

    def __init__(self, sim):
        self.sim = sim
        self.reader = FrameReader()
        self.registers = {d.addr: [int(v) for v in d.fields["modbus"].split("/") if v]
                          for d in sim.devices if "modbus" in d.fields}
        self.rtu = bytearray()

    def from_link(self, data, arrivals=None):
        if self.registers:
            data = self.modbus_requests(data)
        for frame in self.reader.feed(data):
            self.device_for(frame).receive(frame, self.sim.to_link)

    def device_for(self, frame):
        """The device on the link: the first one, or with --multidrop the one
        of the frame's destination among those not behind another (a frame
        for no such address, or for all, goes to the first)."""
        if getattr(self.sim.args, "multidrop", False):
            device = self.sim.on_line.get(frame[1])
            if device is not None:
                return device
        return self.sim.link_device

    def modbus_requests(self, data):
        """Answers the whole Modbus reads in the bytes and returns the rest;
        the start of a read cut off at the end waits for its tail."""
        buf = self.rtu + data
        self.rtu = bytearray()
        rest = bytearray()
        i = 0
        while i < len(buf):
            if buf[i] in self.registers and i + 1 < len(buf) and buf[i + 1] == 4:
                if len(buf) - i < 8:
                    self.rtu = buf[i:]
                    break
                request = bytes(buf[i:i + 8])
                if struct.unpack("<H", request[6:])[0] == crc16_modbus(request[:6]):
                    self.modbus_reply(request)
                    i += 8
                    continue
            rest.append(buf[i])
            i += 1
        return bytes(rest)

    def modbus_reply(self, request):
        addr, start, count = request[0], struct.unpack(">H", request[2:4])[0], struct.unpack(">H", request[4:6])[0]
        self.sim.events.log("MODBUS %d %d" % (addr, count))
        regs = self.registers[addr]
        if start + count > len(regs):
            reply = bytes([addr, 0x84, 2])
        else:
            body = b"".join(struct.pack(">H", v & 0xFFFF) for v in regs[start:start + count])
            reply = bytes([addr, 4, len(body)]) + body
        self.sim.to_link(reply + struct.pack("<H", crc16_modbus(reply)))


class HayesModem:
    """A Hayes modem in front of the bus (ITU-T V.250 dialogue)."""

    def __init__(self, sim, bus):
        self.sim = sim
        self.bus = bus
        self.args = sim.args
        self.state = "command"  # command, dialling, online, online-command
        self.line = bytearray()
        self.echo = not self.args.echo_off
        self.verbal = True
        self.last_rx = 0.0
        self.plus_count = 0
        self.dial_token = 0
        self.dials = {}
        for option in self.args.dial:
            number, _, result = option.partition("=")
            result, _, delay = result.partition(":")
            self.dials[number] = (result, float(delay or self.args.connect_ms) / 1000.0)

    def result(self, word):
        self.sim.to_link_raw(("\r\n%s\r\n" % word).encode())

    def from_link(self, data, arrivals):
        """Bytes from the computer with the time each arrived; guard times
        are measured between arrivals, not between the moments this loop
        gets round to the bytes."""
        if self.args.modem_dead:
            return
        for byte, arrived in zip(data, arrivals):
            self.byte_in(byte, arrived)

    def guard(self):
        return self.args.guard_ms / 1000.0

    def byte_in(self, byte, now):
        gap = now - self.last_rx
        self.last_rx = now
        guard = self.guard()
        if self.state == "online":
            self.bus.from_link(bytes([byte]))
            if byte == ord("+") and (self.plus_count > 0 and gap < guard or self.plus_count == 0 and gap >= guard):
                self.plus_count += 1
                if self.plus_count == 3:
                    self.sim.sched.at(now + guard, lambda: self.check_escape(now))
                    return
            else:
                self.plus_count = 0
            self.expect_quiet()
            return
        if self.state == "dialling":
            # Any character from the computer ends the call attempt.
            self.dial_token += 1
            self.state = "command"
            self.sim.events.log("ABORT")
            self.result("NO CARRIER")
            return
        if self.echo:
            self.sim.to_link_raw(bytes([byte]))
        if byte == 13:
            line = self.line.decode("latin-1")
            self.line.clear()
            self.command_line(line)
        elif byte != 10:
            self.line.append(byte)

    def expect_quiet(self):
        """Logs QUIET once a guard time has passed on line without a byte
        from the computer: from then on a "+++" would be an escape, and a
        "+++" sent before, inside data, has been taken for data."""
        stamp = self.last_rx

        def check():
            if self.state == "online" and self.last_rx == stamp:
                self.sim.events.log("QUIET")

        self.sim.sched.at(max(time.monotonic(), stamp + self.guard()), check)

    def check_escape(self, stamp):
        if self.state == "online" and self.plus_count == 3 and self.last_rx == stamp:
            self.plus_count = 0
            self.state = "online-command"
            self.sim.events.log("ESCAPE")
            self.result("OK")

    def command_line(self, line):
        upper = line.upper()
        start = upper.find("AT")
        if start < 0:
            return
        body = upper[start + 2 :].replace(" ", "")
        original = line[start + 2 :].strip()
        self.sim.events.log("AT %s" % original)
        i = 0
        while i < len(body):
            c = body[i]
            i += 1
            if c == "D":
                rest = original.replace(" ", "")[i:]
                if rest[:1].upper() in ("T", "P"):
                    rest = rest[1:]
                self.dial(rest)
                return
            if c == "H":
                while i < len(body) and body[i].isdigit():
                    i += 1
                if self.state in ("online", "online-command"):
                    self.sim.events.log("HANGUP")
                self.state = "command"
                continue
            if c == "O":
                if self.state == "online-command":
                    self.state = "online"
                    self.result("CONNECT")
                    return
                self.result("NO CARRIER")
                return
            if c == "E":
                self.echo = not (i < len(body) and body[i] == "0")
            if c == "V":
                self.verbal = not (i < len(body) and body[i] == "0")
            if c == "S":
                while i < len(body) and (body[i].isdigit() or body[i] in "=?"):
                    i += 1
                continue
            if c == "&":
                i += 1
            while i < len(body) and body[i].isdigit():
                i += 1
            if c not in "EVXZQ&IMLSH":
                self.result("ERROR")
                return
        self.result("OK")

    def dial(self, number):
        self.sim.events.log("DIAL %s" % number)
        result, delay = self.dials.get(number, ("CONNECT", self.args.connect_ms / 1000.0))
        self.state = "dialling"
        self.dial_token += 1
        token = self.dial_token

        def finish():
            if self.dial_token != token or self.state != "dialling":
                return
            if result == "SILENT":
                return
            if result == "CONNECT":
                self.state = "online"
                self.plus_count = 0
                self.sim.events.log("CONNECT")
                self.result("CONNECT %d" % self.sim.args.baud)
                self.expect_quiet()
                return
            self.state = "command"
            self.result(result)

        self.sim.sched.after(delay, finish)

    def to_pc(self, data):
        """Bytes from the logger side reach the computer only while online."""
        if self.state == "online":
            self.sim.to_link_raw(data)


class CellMenu:
    """The menu terminal of an analog cellular transceiver."""

    TITLE = "*** CONFIGURATION MENU  **"

    def __init__(self, sim):
        self.sim = sim
        args = sim.args
        self.mode = args.cell_start  # command, config, phone
        self.windows = []
        for option in args.cell_windows.split(","):
            start, _, stop = option.partition("-")
            self.windows.append([start, stop])
        self.entry = None  # window programming in progress
        self.digits = ""

    def send(self, text):
        self.sim.to_link_raw(text.encode("latin-1"))

    def screen(self):
        a = self.sim.args
        lines = ["", self.TITLE]
        for i, (start, stop) in enumerate(self.windows):
            lines.append("%s. Power-up Window %d  %s %s" % ("ABCD"[i], i + 1, start, stop))
        lines += ["M.  Modem settings", "   Answer Mode: %s" % a.cell_answer,
                  "TIME %s  BATT VOLT = %s" % (a.cell_time, a.cell_batt),
                  "ESN: %s  PHONE NO: %s" % (a.cell_esn, a.cell_phone),
                  "SITE I.D. : %-16s" % a.cell_site, "H. Phone programming"]
        self.send("\r\n".join(lines) + "\r\nSelect Option: ")

    def from_link(self, data, arrivals=None):
        for byte in data:
            self.key(byte)

    def key(self, byte):
        if self.entry is not None:
            self.entry_key(chr(byte))
            return
        if self.mode == "command":
            if byte == 0x17:
                self.mode = "config"
                self.sim.events.log("CELL menu")
                self.screen()
            elif byte == 13:
                self.send("\r\nOK\r\n")
            return
        if self.mode == "phone":
            if chr(byte) == "H":
                self.send("\r\nTurning off power to phone programming...\r\n")
                self.mode = "config"
                self.sim.sched.after(0.05, self.screen)
            return
        if byte == 0x1B:
            self.screen()
        elif byte == 0x18:
            self.mode = "command"
            self.sim.events.log("CELL command")
            self.send("\r\nATZ\r\n")
        elif chr(byte) in "ABCD":
            self.entry = ["ABCD".index(chr(byte)), "start", "hours", ""]
            self.send("\r\nSTART TIME\r\nENTER MILITARY TIME HOURS: ")

    def entry_key(self, ch):
        index, which, part, text = self.entry
        if ch != "\r":
            self.entry[3] = text + ch
            return
        if part == "hours":
            self.entry[2] = "minutes"
            self.entry[3] = ""
            self.hours = text
            self.send("\r\nENTER MINUTES: ")
            return
        value = "%s:%s" % (self.hours, text)
        if which == "start":
            self.windows[index][0] = value
            self.entry = [index, "stop", "hours", ""]
            self.send("\r\nSTOP TIME\r\nENTER MILITARY TIME HOURS: ")
            return
        self.windows[index][1] = value
        self.sim.events.log("CELLWIN %d %s %s" % (index + 1, self.windows[index][0], value))
        self.entry = None
        self.screen()


class PowerUp:
    """A logger just powered up, in front of the packet protocol: it prints
    its boot banner "Korvane" CR LF every --power-up-ms until the computer
    asks, with ESC "232", for the direct-connect protocol; it answers "%232"
    and from then on takes packets. The banner stops after BANNERS lines, as
    the user who cycled the power gives up long before a line nobody reads
    fills. Events: "POWERUP BANNER" (the first banner), "POWERUP RX <hex>"
    per chunk before the answer, "POWERUP ANSWER %232"."""

    BANNERS = 200

    def __init__(self, sim, then):
        self.sim = sim
        self.then = then
        self.received = b""
        self.answered = False
        self.banners = 0
        sim.sched.after(0.0, self.banner)

    def banner(self):
        if self.answered or self.banners >= self.BANNERS:
            return
        self.sim.to_link_raw(b"Korvane\r\n")
        if self.banners == 0:
            self.sim.events.log("POWERUP BANNER")
        self.banners += 1
        self.sim.sched.after(self.sim.args.power_up_ms / 1000.0, self.banner)

    def from_link(self, data, arrivals):
        if self.answered:
            self.then.from_link(data, arrivals)
            return
        self.sim.events.log("POWERUP RX %s" % data.hex())
        self.received += data
        if b"\x1b232" in self.received:
            self.answered = True
            self.sim.to_link_raw(b"%232")
            self.sim.events.log("POWERUP ANSWER %232")


class Simulator:
    def __init__(self, args):
        self.args = args
        self.sched = Scheduler()
        self.events = Events(args.events)
        self.faults = [Fault(option) for option in args.fault]
        self.devices = [self.make_device(option) for option in args.device or ["addr=1"]]
        by_addr = {d.addr: d for d in self.devices}
        self.link_device = self.devices[0]
        self.on_line = {d.addr: d for d in self.devices if not getattr(d, "parent", None)}
        for device in self.devices:
            if device.parent:
                addr, port = (int(v) for v in device.parent.split("/"))
                by_addr[addr].attach(port, device)
        self.bus = Bus(self)
        self.front = self.bus
        self.modem = None
        if args.modem:
            self.modem = HayesModem(self, self.bus)
            self.front = self.modem
        elif args.cell_menu:
            self.front = CellMenu(self)
        if args.power_up:
            self.front = PowerUp(self, self.front)
        self.link = None  # the pty master (int) or the accepted socket
        self.listener = None
        self.slave = -1
        self.logger_baud = args.baud
        self.tx_free = 0.0
        self.rx_wire = 0.0

    def make_device(self, option):
        fields = dict(item.split("=", 1) for item in option.split(",") if "=" in item)
        routed = ROUTED_KINDS.get(fields.get("kind"))
        if routed is not None:
            module, name = routed
            return getattr(__import__(module), name)(fields, self.events.log, self.sched.after)
        if fields.get("kind") == "qualsense":
            return QualSense(self, option)
        return Device(self, option)

    # ---- link

    def set_logger_baud(self, baud):
        self.logger_baud = baud

    def pc_baud(self):
        if self.args.tcp:
            return self.logger_baud
        try:
            return TERMIOS_BAUD.get(termios.tcgetattr(self.link)[4], 0)
        except termios.error:
            return 0

    def to_link(self, data):
        """Bytes from the devices."""
        if self.modem is not None:
            self.modem.to_pc(data)
        else:
            self.to_link_raw(data)

    def to_link_raw(self, data):
        if self.link is None or not data:
            return
        if self.args.wire_rate:
            # The bytes reach the computer when the line has carried them.
            start = max(time.monotonic(), self.tx_free)
            self.tx_free = start + len(data) * 10.0 / self.logger_baud
            self.sched.at(self.tx_free, lambda: self.write_now(data))
            return
        self.write_now(data)

    def drop_link(self, reset=False):
        """The line is lost: a TCP connection is closed, or reset (the
        listener takes the next one); a pseudo-terminal just stays silent."""
        if self.args.tcp and self.link is not None:
            self.events.log("RESET" if reset else "CLOSED")
            if reset:
                # A zero linger time makes the close send RST.
                self.link.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.link.close()
            self.link = None

    def write_now(self, data):
        if self.link is None:
            return
        try:
            if self.args.tcp:
                self.link.sendall(data)
            else:
                os.write(self.link, data)
        except OSError:
            pass

    def from_link(self, data, arrived):
        """Bytes read from the link at the moment arrived."""
        if self.args.check_baud and self.pc_baud() != self.logger_baud:
            # A speed mismatch garbles every byte: the logger hears nothing.
            self.events.log("GARBLED %d" % len(data))
            return
        if self.args.wire_rate:
            # Each byte is in when the line has carried it.
            byte_time = 10.0 / self.logger_baud
            start = max(self.rx_wire, arrived)
            arrivals = [start + (i + 1) * byte_time for i in range(len(data))]
            self.rx_wire = arrivals[-1]
            self.sched.at(self.rx_wire, lambda: self.front.from_link(data, arrivals))
            return
        self.front.from_link(data, [arrived] * len(data))

    def open(self):
        if self.args.tcp:
            self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self.listener.bind(("127.0.0.1", 0))
            self.listener.listen(1)
            print("TCP %d" % self.listener.getsockname()[1], flush=True)
            return
        master, slave = os.openpty()
        tty.setraw(slave)
        attrs = termios.tcgetattr(slave)
        speed = getattr(termios, "B%d" % self.args.baud)
        attrs[4] = attrs[5] = speed
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        self.link = master
        # Held open so that the computer side may close and reopen the port.
        self.slave = slave
        print("PTY %s" % os.ttyname(slave), flush=True)

    def run(self):
        self.open()
        while True:
            self.sched.run_due()
            if self.args.tcp and self.link is None:
                readers = [self.listener]
            else:
                readers = [self.link]
            ready, _, _ = select.select(readers, [], [], self.sched.timeout())
            if not ready:
                continue
            if self.args.tcp and self.link is None:
                self.link, _ = self.listener.accept()
                self.events.log("ACCEPT")
                continue
            try:
                data = self.link.recv(4096) if self.args.tcp else os.read(self.link, 4096)
            except OSError:
                data = b""
            if data:
                self.from_link(data, time.monotonic())
                continue
            if self.args.tcp:
                self.events.log("CLOSED")
                self.link.close()
                self.link = None
                if self.modem is not None:
                    self.modem.state = "command"
                continue
            time.sleep(0.01)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tcp", action="store_true", help="listen on 127.0.0.1 instead of a pseudo-terminal")
    parser.add_argument("--events", help="file that receives one line per event")
    parser.add_argument("--baud", type=int, default=9600, help="line speed of the devices and the pty")
    parser.add_argument("--check-baud", action="store_true", help="bytes sent at another speed are garbled")
    parser.add_argument("--wire-rate", action="store_true", help="bytes take their line time (10 bits a byte)")
    parser.add_argument("--latency", type=float, default=2.0, help="ms a device takes to answer")
    parser.add_argument("--hop", type=float, default=5.0, help="ms each relay hop adds each way")
    parser.add_argument("--device", action="append",
                        help="addr=A,kind=pelk|orra,id=N,model=N,ver=B4/B5,clock=hard|soft|stuck,"
                             "rtc=Y/M/D/W/h/m/s,behind=ADDR/PORT,idlen=N,baud=N,keepaddr=1; "
                             "log memory: see LogMemory; an OTT instrument behind a port: "
                             "kind=ott,behind=ADDR/PORT,fixture=FILE[,fault=FAULT+FAULT][,ottkind=K] (ott_sim.py); "
                             "a DF868 behind a port: kind=df868,behind=ADDR/PORT,fixture=FILE[,fault=FAULT+FAULT] "
                             "(df868_sim.py); a SonTek meter behind a port: kind=sontek,behind=ADDR/PORT"
                             "[,model=M][,file=NAME:N;NAME:N][,fault=FAULT+FAULT] (sontek_sim.py); "
                             "a QualSense sensor: kind=qualsense[,type=T,serial=S,adc=C:N/..,cal=V:N/..,"
                             "glp=C/N/X|none,eedump=PATH,lock=P/..] (see QualSense)")
    parser.add_argument("--multidrop", action="store_true",
                        help="every device not behind another shares the line and answers its own address")
    parser.add_argument("--fault", action="append", default=[], help="KIND[:ARG][@CMD[/ARG0]][#ADDR][xCOUNT]")
    parser.add_argument("--modem", action="store_true", help="a Hayes modem in front of the devices")
    parser.add_argument("--modem-dead", action="store_true", help="the modem never answers")
    parser.add_argument("--echo-off", action="store_true")
    parser.add_argument("--guard-ms", type=float, default=1000.0, help="escape guard time (S12)")
    parser.add_argument("--connect-ms", type=float, default=1500.0, help="time from dial to CONNECT")
    parser.add_argument("--dial", action="append", default=[],
                        help="NUMBER=RESULT[:MS]; RESULT a result word or SILENT")
    parser.add_argument("--power-up", action="store_true",
                        help="the logger starts at its power-up: banners until ESC 232 (see PowerUp)")
    parser.add_argument("--power-up-ms", type=float, default=300.0, help="time between power-up banners")
    parser.add_argument("--cell-menu", action="store_true", help="the cellular modem's menu terminal")
    parser.add_argument("--cell-start", default="command", choices=["command", "config", "phone"])
    parser.add_argument("--cell-windows", default="06:30-07:00,00:00-00:00,12:00-12:15,00:00-00:00")
    parser.add_argument("--cell-answer", default="ON")
    parser.add_argument("--cell-time", default="14:05:33")
    parser.add_argument("--cell-batt", default="12.6")
    parser.add_argument("--cell-esn", default="F3A12B07")
    parser.add_argument("--cell-phone", default="(555) 123-4567")
    parser.add_argument("--cell-site", default="NORTH INTAKE")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    Simulator(args).run()


if __name__ == "__main__":
    main()
