#!/usr/bin/env python3
"""An ISCO 67xx sampler or 42xx flow logger on a pseudo-terminal, answering
its binary packet protocol and its ASCII menu.

The first line on stdout is "PTY <path>". Usage:

  isco_sim.py --fixture FILE [--events FILE] [--fault FAULT]...

The instrument's contents come from the JSON fixture, read again whenever
the file changes (its modification time or size), so a test may log more
data or switch faults on between two interrogations. Keys (all optional):

  device_id       the id the instrument sends as the source of its packets
                  (0x1234).
  wake_ones       number of 01 bytes answering each DEL (0x7F) byte (1).
  reply_delay_ms  how long every reply waits (0).
  status          the status reply (opcode 0x101), 100 body bytes:
                    model "6712" (bytes 0-3), version [major, minor]
                    (bytes 5, 6; [1, 0]), minutes and seconds (bytes 7-10,
                    11: the clock, minutes since 1977-01-01; default the
                    local wall clock now), word (13-16), site (17-32, 16
                    characters, blank-padded), words [a, b, c] (35-46),
                    byte70, byte93, byte94, scaled (96-97, the raw
                    16-bit value), short (98-99). Byte 34 is the partition
                    count: the length of "partitions", or partition_count.
                    "hex": the whole body instead.
  partition_count the count the status reply gives (e.g. 33 to test a
                  refusal); partitions past the list are refused.
  partitions      list, in partition-number order, of:
                    type      0 periodic (default), 1 event
                    width     bytes per item (2 periodic, 4 event)
                    interval  log interval in minutes (15)
                    name      description, blank-padded to 10 characters
                    memory    the memory size field (bytes 8-9; default
                              the number of blocks)
                    created, last_interrogation, last_reading: ISCO
                              minutes (bytes 36, 18, 44; created is also
                              the base of event records; default 0)
                    start     ISCO minutes of the first sample (periodic;
                              default: created)
                    samples   periodic: raw stored numbers, each written
                              little-endian in width bytes (so 0xFF00 is a
                              missing word); blocks are made from them
                    values    instead of samples: readings, each stored as
                              round((value + offset) / scale) (scale 1,
                              offset 0); null stores the missing mark
                              (0xFFFF, or 0xFF in one byte)
                    events    event: [minutes after created, value byte]
                              pairs; records of 4 bytes, 32 a block
                    blocks    instead of samples/events: hex of each block
                              (padded with zeros to 132 bytes), with
                              fill the last block's fill count (127)
                    wrap      N: the memory is a ring of N blocks; block b
                              is kept in slot b mod N, which the newest
                              block overwrites; the last block number is
                              that of the newest slot
                    hex       the whole 56-byte status record instead
                  Made blocks: bytes 0-1 the partition number, 2-3 the
                  block number, periodic 4-7 the start time (ISCO minutes
                  of its first sample) and samples from 8 while their
                  position is below 131; event records from 4 while below
                  131. The last block's fill count (status byte 22) is
                  its end position less 4, so a reader stops at the
                  newest item. An empty partition has one empty block 0.
                  A 750 module's partitions, as the driver decodes them:
                    {"name": "Velocity", "interval": 5, "values": [1.5],
                     "scale": 0.001, "offset": 32.511}   (feet per second)
                    {"name": "Level", "interval": 5, "values": [0.25],
                     "scale": 0.0001}   (the level sensor's reading)
                    {"name": "Level2", ...}   (the second level, same form)
  device          the primary device record (opcode 0x135), 32 bytes:
                  rain_unit (byte 3), conv_type (5; default 5, Velocity),
                  conv_category (6; default 0, round pipe), floats [f16,
                  f20, diameter, f28] or diameter alone (byte 24, metres;
                  default 0.3048); "hex": the whole record instead.
  banner          {"model", "hw", "sw", "id"}: the banner line is
                  "*** Model %s HW Rev: %s SW Rev: %s ID %s"; banner_text:
                  the line as it stands instead.
  data            list of [name, value] pairs of the "DATA" line (names as
                  the program's ISCO parameter table has them, e.g. "LE",
                  "VE", "B1", or "DE", "TI"), which is the pairs joined by
                  commas, then ",CS," and the decimal
                  sum of the character codes of the line up to and
                  including "CS,".
  grab_reply      the line answering a sample command ("SAMPLE TAKEN").
  faults          list of fault descriptions, as --fault (taken again when the
                  list changes).

Packets (every field little-endian): 00 00 BB 55, destination id, source
id, opcode (16 bits), sequence, body length N in words, status word, N body
words, checksum: the sum of the words from the destination id to the end of
the body, each carry out of bit 31 added back in. A reply goes to the
request's source id, carries the request's opcode with bit 15 set and its
sequence. A request whose checksum is wrong, or whose destination id is
neither 0 nor the device id, gets no reply. Opcodes: 0x118
establish, 0x103 end (no body), 0x101 status, 0x10D partition status (one
word: partition number in its low byte; 56 bytes), 0x135 primary device (32
bytes), 0x10E data block (one word: partition in bits 0-7, block in bits
16-31; 132 bytes). A partition or block the memory does not hold is
answered with status word 1 and no body; an unknown opcode with the abort
reply (opcode 0x8100).

Menu: LF answers the prompt "\\r\\n> "; "?" answers "?\\r\\n" and the banner
line; "q" LF answers "q\\r\\n" (leaves the menu; "?" or LF wakes it again);
"DATA" CR echoes "DATA\\r\\n" and sends the data line; "BTL,n,SVO,v,CS,sum"
CR echoes the command and, when the sum is right, takes the sample and
answers grab_reply (a wrong sum: "INVALID CHECKSUM"). Lines end with CR LF.

Faults, KIND[:ARG][@WHAT][xCOUNT]: applied to what WHAT begins with (any
without it), COUNT times (always without it). WHAT is an opcode in hex
without 0x ("10E", "101"), "7F" (the wake-up), "DATA", "BTL", "?", "q" or
"LF" (the prompt). Kinds:
  silent      no answer at all
  sum:N       the reply's checksum N more than right (1 is within what
              the link accepts, 2 is not)
  sumless:N   the reply's checksum N less than right
  cut:N       the reply stops after N bytes
  status:N    the reply's status word is N (6, or another value)
  abort       the abort reply (opcode 0x8100, the request's sequence, no
              body), e.g. "abort@10Ex2" for the first two block requests
  seq         the reply carries the request's sequence plus one
  dest        the reply goes to a destination id neither the host's nor 0
  opcode      the reply carries another opcode (bit 15 set)
  long        the reply announces 62 body words and sends them
  nocs        the DATA line ends without its CS pair
  badcs       the DATA line's CS is one less than the sum
  wrap:N      every partition is a ring of N blocks (as the wrap key)

Events (--events, one line each): "WAKE" per DEL byte, "CMD 0x%X" per good
packet ("CMD 0x10D part=%d", "CMD 0x10E part=%d block=%d"), "BADSUM <hex
of the packet>" for a request with a wrong checksum, "NOTME 0x%X" (its
destination id) for a request to another instrument, "REFUSE part=%d" or
"REFUSE part=%d block=%d" for what the memory does not hold, "PROMPT",
"MENU ?", "MENU q", "MENU DATA", "MENU <the sample command>", "GRAB
bottle=%d volume=%d" for a sample taken, "BADSUM <the sample command>",
"FAULT <kind> <what>".

Behind a simulated logger: pelk_sim.py --device addr=1 --device
kind=isco,behind=1/PORT,fixture=FILE[,fault=FAULT+FAULT] puts the
instrument on the logger's port PORT; what the logger passes through
reaches it, and its answers go back as they stand. The logger answers
command 46 (take a sample) itself. Events go to pelk_sim's events file.

Written from the protocol's description only; it shares no code with the
program.
"""

import argparse
import calendar
import os
import select
import struct
import time

from ott_sim import Fault, Fixture, write_all
from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

PREAMBLE = b"\x00\x00\xbb\x55"
HEADER_BYTES = 20
WAKE_BYTE = 0x7F
REPLY_BIT = 0x8000
ABORT_OPCODE = 0x8100
BLOCK_BYTES = 132
PARTITION_BYTES = 56
DEVICE_BYTES = 32
STATUS_BYTES = 100
# Items are read while their position is below this in a full block.
BLOCK_READ_END = 131
PERIODIC_FIRST = 8
EVENT_FIRST = 4
FILL_BASE = 4
ISCO_EPOCH = 220924800  # 1977-01-01 in seconds from 1970
REFUSED_STATUS = 1
LONG_WORDS = 62
MAX_BODY_WORDS = 255
LINE_FAULTS = ("silent", "cut")
DATA_FAULTS = LINE_FAULTS + ("nocs", "badcs")
PACKET_FAULTS = LINE_FAULTS + ("sum", "sumless", "status", "abort", "seq", "dest", "opcode", "long")

OP_STATUS, OP_END, OP_PARTITION, OP_BLOCK, OP_ESTABLISH, OP_DEVICE = 0x101, 0x103, 0x10D, 0x10E, 0x118, 0x135


def isco_sum(data):
    """The end-around-carry sum of the little-endian words of data."""
    total = 0
    for (word,) in struct.iter_unpack("<I", data):
        total += word
        if total > 0xFFFFFFFF:
            total = (total & 0xFFFFFFFF) + 1
    return total


def char_sum(text):
    return sum(text.encode("latin-1"))


def le_bytes(value, width):
    return (int(value) & ((1 << (8 * width)) - 1)).to_bytes(width, "little")


def fixed_text(text, width):
    return text.encode("latin-1")[:width].ljust(width, b" ")


def now_isco_minutes():
    """The local wall clock now, counted as the instrument counts it."""
    wall = calendar.timegm(time.localtime())
    return (wall - ISCO_EPOCH) // 60


class Partition:
    """One memory partition as the fixture describes it: its status record
    and its blocks by number."""

    def __init__(self, number, entry, wrap_override):
        self.number = number
        self.entry = entry
        self.type = int(entry.get("type", 0))
        self.width = int(entry.get("width", 4 if self.type == 1 else 2))
        blocks, fill = self.make_blocks()
        wrap = wrap_override or int(entry.get("wrap", 0))
        if wrap > 0 and len(blocks) > wrap:
            newest = len(blocks) - 1
            self.blocks = {}
            for index, block in enumerate(blocks):
                slot = index % wrap
                self.blocks[slot] = bytes(block[:2]) + le_bytes(slot, 2) + bytes(block[4:])
            self.last_block = newest % wrap
        else:
            self.blocks = dict(enumerate(blocks))
            self.last_block = len(blocks) - 1
        self.fill = fill
        self.memory = int(entry.get("memory", len(blocks)))

    def header(self, number, start):
        head = le_bytes(self.number, 2) + le_bytes(number, 2)
        if self.type == 0:
            head += le_bytes(start, 4)
        return head

    def make_blocks(self):
        entry = self.entry
        if "blocks" in entry:
            blocks = [bytes.fromhex(h)[:BLOCK_BYTES].ljust(BLOCK_BYTES, b"\0") for h in entry["blocks"]]
            return blocks or [bytes(BLOCK_BYTES)], int(entry.get("fill", BLOCK_READ_END - FILL_BASE))
        if self.type == 1:
            items = [le_bytes(m, 3) + le_bytes(v, 1) for m, v in entry.get("events", [])]
            first, width = EVENT_FIRST, 4
        else:
            items = [le_bytes(v, self.width) for v in self.stored_samples()]
            first, width = PERIODIC_FIRST, self.width
        per_block = (BLOCK_READ_END - 1 - first) // width + 1
        start = int(entry.get("start", entry.get("created", 0)))
        interval = int(entry.get("interval", 15))
        blocks = []
        for index in range(max(1, (len(items) + per_block - 1) // per_block)):
            chunk = items[index * per_block:(index + 1) * per_block]
            block = self.header(index, start + interval * index * per_block) + b"".join(chunk)
            blocks.append(block.ljust(BLOCK_BYTES, b"\0"))
        last_count = len(items) - (len(blocks) - 1) * per_block
        return blocks, first + last_count * width - FILL_BASE

    def stored_samples(self):
        entry = self.entry
        if "values" not in entry:
            return entry.get("samples", [])
        scale, offset = float(entry.get("scale", 1)), float(entry.get("offset", 0))
        missing = (1 << (8 * min(self.width, 2))) - 1
        return [missing if v is None else round((v + offset) / scale) for v in entry["values"]]

    def status_record(self):
        entry = self.entry
        if "hex" in entry:
            return bytes.fromhex(entry["hex"])[:PARTITION_BYTES].ljust(PARTITION_BYTES, b"\0")
        record = bytearray(PARTITION_BYTES)
        record[0] = self.number & 0xFF
        record[1] = self.type
        record[2:4] = le_bytes(self.width, 2)
        record[4:8] = le_bytes(entry.get("interval", 15), 4)
        record[8:10] = le_bytes(self.memory, 2)
        record[10:12] = le_bytes(self.last_block, 2)
        record[18:22] = le_bytes(entry.get("last_interrogation", 0), 4)
        record[22] = self.fill & 0xFF
        record[24:34] = fixed_text(entry.get("name", ""), 10)
        record[36:40] = le_bytes(entry.get("created", 0), 4)
        record[44:48] = le_bytes(entry.get("last_reading", 0), 4)
        return bytes(record)


class IscoDevice:
    """The far side of both dialogues. send(bytes) writes to the link;
    log(text) records an event."""

    def __init__(self, fixture_path, fault_texts, log, send, defer=None):
        self.fixture = Fixture(fixture_path)
        self.defer = defer or self.start_timer
        self.timers = []
        self.log = log
        self.send = send
        self.cli_faults = [Fault(s) for s in fault_texts]
        self.fixture_fault_texts = []
        self.fixture_faults = []
        self.inbuf = bytearray()

    # ---- helpers

    def data(self):
        fixture = self.fixture.get()
        texts = fixture.get("faults", [])
        if texts != self.fixture_fault_texts:
            self.fixture_fault_texts = list(texts)
            self.fixture_faults = [Fault(s) for s in texts]
        return fixture

    def take_fault(self, what, kinds=LINE_FAULTS):
        """The first fault of the given kinds for what."""
        self.data()
        for fault in self.cli_faults + self.fixture_faults:
            if fault.kind not in kinds:
                continue
            if fault.takes(what):
                self.log("FAULT %s %s" % (fault.kind, what))
                return fault
        return None

    def wrap_override(self):
        self.data()
        for fault in self.cli_faults + self.fixture_faults:
            if fault.kind == "wrap" and fault.left != 0:
                return fault.arg
        return 0

    def emit(self, data, fault=None):
        if fault is not None and fault.kind == "silent":
            return
        if fault is not None and fault.kind == "cut":
            data = data[:fault.arg]
        if not data:
            return
        delay_ms = self.data().get("reply_delay_ms", 0)
        if delay_ms > 0:
            self.defer(delay_ms / 1000.0, lambda: self.send(data))
        else:
            self.send(data)

    def start_timer(self, seconds, callback):
        self.timers.append((time.monotonic() + seconds, callback))
        self.timers.sort(key=lambda timer: timer[0])

    def next_timer_in(self, now):
        return max(0.0, self.timers[0][0] - now) if self.timers else None

    def tick(self, now):
        while self.timers and self.timers[0][0] <= now:
            _, callback = self.timers.pop(0)
            callback()

    def partitions(self):
        wrap = self.wrap_override()
        return [Partition(i, entry, wrap) for i, entry in enumerate(self.data().get("partitions", []))]

    # ---- input

    def on_bytes(self, data):
        self.inbuf += data
        self.process()

    def process(self):
        while self.inbuf:
            first = self.inbuf[0]
            if first == WAKE_BYTE:
                del self.inbuf[0]
                self.wake()
            elif first == 0:
                if not self.take_packet():
                    return
            elif first == ord("?"):
                del self.inbuf[0]
                self.banner()
            elif not self.take_menu_line():
                return

    # ---- wake-up

    def wake(self):
        self.log("WAKE")
        fault = self.take_fault("7F")
        self.emit(b"\x01" * int(self.data().get("wake_ones", 1)), fault)

    # ---- packets

    def take_packet(self):
        """Handles a whole packet at the start of the input; False while more
        bytes are to come. Bytes that start no preamble are dropped."""
        for index, byte in enumerate(PREAMBLE[:len(self.inbuf)]):
            if self.inbuf[index] != byte:
                del self.inbuf[0]
                return True
        if len(self.inbuf) < HEADER_BYTES:
            return False
        words = self.inbuf[15]
        total = HEADER_BYTES + 4 * words + 4
        if len(self.inbuf) < total:
            return False
        frame = bytes(self.inbuf[:total])
        del self.inbuf[:total]
        if isco_sum(frame[4:total - 4]) != struct.unpack_from("<I", frame, total - 4)[0]:
            self.log("BADSUM %s" % frame.hex())
            return True
        destination = struct.unpack_from("<I", frame, 4)[0]
        if destination not in (0, self.device_id()):
            self.log("NOTME 0x%X" % destination)
            return True
        self.packet(frame)
        return True

    def device_id(self):
        return int(self.data().get("device_id", 0x1234))

    def packet(self, frame):
        source, opcode, seq, words = struct.unpack_from("<xxxxxxxxIHBB", frame)
        body = frame[HEADER_BYTES:HEADER_BYTES + 4 * words]
        argument = struct.unpack_from("<I", body)[0] if len(body) >= 4 else 0
        what = "%X" % opcode
        fault = self.take_fault(what, PACKET_FAULTS)
        status, reply_body = 0, b""
        if opcode in (OP_ESTABLISH, OP_END):
            self.log("CMD 0x%X" % opcode)
        elif opcode == OP_STATUS:
            self.log("CMD 0x%X" % opcode)
            reply_body = self.status_body()
        elif opcode == OP_DEVICE:
            self.log("CMD 0x%X" % opcode)
            reply_body = self.device_record()
        elif opcode == OP_PARTITION:
            number = argument & 0xFF
            self.log("CMD 0x%X part=%d" % (opcode, number))
            partitions = self.partitions()
            if number < len(partitions):
                reply_body = partitions[number].status_record()
            else:
                self.log("REFUSE part=%d" % number)
                status = REFUSED_STATUS
        elif opcode == OP_BLOCK:
            number, block = argument & 0xFF, argument >> 16
            self.log("CMD 0x%X part=%d block=%d" % (opcode, number, block))
            partitions = self.partitions()
            if number < len(partitions) and block in partitions[number].blocks:
                reply_body = partitions[number].blocks[block]
            else:
                self.log("REFUSE part=%d block=%d" % (number, block))
                status = REFUSED_STATUS
        else:
            self.log("CMD 0x%X" % opcode)
            fault = fault if fault is not None else Fault("abort")
        self.emit(self.reply(source, opcode, seq, status, reply_body, fault), fault)

    def reply(self, host, opcode, seq, status, body, fault):
        kind = fault.kind if fault is not None else None
        destination = host
        opcode |= REPLY_BIT
        if kind == "abort":
            opcode, status, body = ABORT_OPCODE, 0, b""
        elif kind == "seq":
            seq = (seq + 1) & 0xFF
        elif kind == "dest":
            destination = (host + 1) or 2
        elif kind == "opcode":
            opcode = (opcode + 1) | REPLY_BIT
        elif kind == "status":
            status = fault.arg
        body = body + b"\0" * (-len(body) % 4)
        words = len(body) // 4
        if kind == "long":
            words = LONG_WORDS
            body = (body + bytes(4 * words))[:4 * words]
        frame = struct.pack("<IIHBBI", destination, self.device_id(), opcode, seq, min(words, MAX_BODY_WORDS), status) + body
        total = isco_sum(frame)
        if kind == "sum":
            total = (total + fault.arg) & 0xFFFFFFFF
        elif kind == "sumless":
            total = (total - fault.arg) & 0xFFFFFFFF
        return PREAMBLE + frame + struct.pack("<I", total)

    def status_body(self):
        fixture = self.data()
        entry = fixture.get("status", {})
        if "hex" in entry:
            return bytes.fromhex(entry["hex"])
        body = bytearray(STATUS_BYTES)
        body[0:4] = entry.get("model", "6712").encode("latin-1")[:4].ljust(4, b"\0")
        major, minor = entry.get("version", [1, 0])
        body[5], body[6] = major & 0xFF, minor & 0xFF
        body[7:11] = le_bytes(entry.get("minutes", now_isco_minutes()), 4)
        body[11] = int(entry.get("seconds", 0)) & 0xFF
        body[13:17] = le_bytes(entry.get("word", 0), 4)
        body[17:33] = fixed_text(entry.get("site", ""), 16)
        body[34] = int(fixture.get("partition_count", len(fixture.get("partitions", [])))) & 0xFF
        for i, value in enumerate(entry.get("words", [0, 0, 0])[:3]):
            body[35 + 4 * i:39 + 4 * i] = le_bytes(value, 4)
        body[70] = int(entry.get("byte70", 0)) & 0xFF
        body[93] = int(entry.get("byte93", 0)) & 0xFF
        body[94] = int(entry.get("byte94", 0)) & 0xFF
        body[96:98] = le_bytes(entry.get("scaled", 0), 2)
        body[98:100] = le_bytes(entry.get("short", 0), 2)
        return bytes(body)

    def device_record(self):
        entry = self.data().get("device", {})
        if "hex" in entry:
            return bytes.fromhex(entry["hex"])[:DEVICE_BYTES].ljust(DEVICE_BYTES, b"\0")
        record = bytearray(DEVICE_BYTES)
        record[3] = int(entry.get("rain_unit", 0)) & 0xFF
        record[5] = int(entry.get("conv_type", 5)) & 0xFF
        record[6] = int(entry.get("conv_category", 0)) & 0xFF
        floats = list(entry.get("floats", [0.0, 0.0, entry.get("diameter", 0.3048), 0.0]))
        record[16:32] = struct.pack("<4f", *floats[:4])
        return bytes(record)

    # ---- menu

    def line_out(self, text, fault=None):
        self.emit(text.encode("latin-1") + b"\r\n", fault)

    def banner(self):
        self.log("MENU ?")
        fault = self.take_fault("?")
        fixture = self.data()
        if "banner_text" in fixture:
            text = fixture["banner_text"]
        else:
            entry = fixture.get("banner", {})
            text = "*** Model %s HW Rev: %s SW Rev: %s ID %s" % (
                entry.get("model", "6712"), entry.get("hw", "A"), entry.get("sw", "1.0"), entry.get("id", "1234567890"))
        self.emit(b"?\r\n" + text.encode("latin-1") + b"\r\n", fault)

    def take_menu_line(self):
        """A menu line at the start of the input; False while it is not whole."""
        ends = [i for i in (self.inbuf.find(b"\r"), self.inbuf.find(b"\n")) if i >= 0]
        if not ends:
            return False
        end = min(ends)
        line = bytes(self.inbuf[:end]).decode("latin-1")
        del self.inbuf[:end + 1]
        self.menu(line.strip())
        return True

    def menu(self, line):
        if line == "":
            self.log("PROMPT")
            self.emit(b"\r\n> ", self.take_fault("LF"))
        elif line == "q":
            self.log("MENU q")
            self.line_out("q", self.take_fault("q"))
        elif line == "DATA":
            self.log("MENU DATA")
            self.data_line()
        elif line.startswith("BTL,"):
            self.log("MENU %s" % line)
            self.grab(line)
        else:
            self.log("MENU %s" % line)
            self.line_out("?", self.take_fault(line))

    def data_line(self):
        fault = self.take_fault("DATA", DATA_FAULTS)
        pairs = self.data().get("data", [])
        text = ",".join("%s,%s" % (name, value) for name, value in pairs)
        kind = fault.kind if fault is not None else None
        if kind != "nocs":
            text += "," if text else ""
            text += "CS,"
            text += "%d" % (char_sum(text) - (1 if kind == "badcs" else 0))
        self.emit(b"DATA\r\n" + text.encode("latin-1") + b"\r\n", fault)

    def grab(self, line):
        fault = self.take_fault("BTL")
        fields = line.split(",")
        reply = "INVALID CHECKSUM"
        if len(fields) == 6 and fields[0] == "BTL" and fields[2] == "SVO" and fields[4] == "CS":
            head = ",".join(fields[:5]) + ","
            if fields[5].isdigit() and int(fields[5]) == char_sum(head) \
                    and fields[1].isdigit() and fields[3].isdigit():
                self.log("GRAB bottle=%d volume=%d" % (int(fields[1]), int(fields[3])))
                reply = self.data().get("grab_reply", "SAMPLE TAKEN")
            else:
                self.log("BADSUM %s" % line)
        else:
            self.log("BADSUM %s" % line)
        self.emit((line + "\r\n" + reply + "\r\n").encode("latin-1"), fault)


class RoutedIsco:
    """The instrument behind a Pelk logger's switched port (pelk_sim.py
    --device kind=isco,behind=ADDR/PORT,fixture=FILE[,fault=FAULT+FAULT]):
    the bytes the logger passes through reach it, and what it answers goes
    back upstream as it stands."""

    def __init__(self, fields, log, defer):
        self.fields = fields
        self.addr = int(fields.get("addr", "-1"))
        self.parent = fields.get("behind")
        self.takes_bytes = True
        self.reply = None
        faults = [f for f in fields.get("fault", "").split("+") if f]
        self.device = IscoDevice(fields.get("fixture"), faults, log, self.upstream, defer)

    def upstream(self, data):
        if self.reply is not None:
            self.reply(data)

    def receive(self, data, reply):
        self.reply = reply
        self.device.on_bytes(bytes(data))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--events")
    parser.add_argument("--fixture")
    parser.add_argument("--fault", action="append", default=[])
    parser.add_argument("--baud", type=int, default=9600)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master = open_raw_pty(args.baud)
    device = IscoDevice(args.fixture, args.fault, log, lambda data: write_all(master, data))
    while True:
        wait = device.next_timer_in(time.monotonic())
        ready, _, _ = select.select([master], [], [], 0.1 if wait is None else min(wait, 0.1))
        if ready:
            try:
                data = os.read(master, 4096)
            except OSError:
                data = b""
            if data:
                device.on_bytes(data)
            else:
                time.sleep(0.01)
        device.tick(time.monotonic())


if __name__ == "__main__":
    main()
