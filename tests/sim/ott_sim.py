#!/usr/bin/env python3
"""An OTT instrument (Pluvio, ASOS Pluvio, LogoSens, Nimbus, Orphimedes) on
a pseudo-terminal, answering the maker's ASCII command dialogue.

The first line on stdout is "PTY <path>". Usage:

  ott_sim.py --fixture FILE [--events FILE] [--fault FAULT]... [--kind ott]

The device's contents come from the JSON fixture, read again whenever the
file changes (its modification time or size), so a test may add log data
between two interrogations. Keys (all optional):

  config_parts      list of texts, each a run of 12-character K records
                    without K23. "F0000" answers the first, "*" each next,
                    "?" the same one again; each goes out as the text, a
                    "K23 %6d %c" record (the text's sum, flag '0' when more
                    follows, '1' on the last) and CR.
  channel_text      {"<channel>": text or list of texts}: "F0001G%04d"
                    answers them the same way (outside a dated sequence).
  raw_block         hex of the data bytes "F1000" returns; the 16-bit sum
                    (0x1235 plus the bytes) follows, high byte first, then CR.
  f1003_length      number of data bytes an "F1003" carries. Without it an
                    "F1003" ends at the first CR that follows a good sum, or,
                    when none comes, after half a second of silence.
  f1003_updates_raw true: the data of a good "F1003" replace the first bytes
                    of raw_block (kept in memory, over the fixture).
  image             hex of the 16386 data bytes "F10010" returns (its 16-bit
                    sum follows, high byte first; no CR), after image_delay_ms
                    (50: the link purges once more just after its command).
  reply_delay_ms    how long every reply waits (0).
  log               {"<channel>": [{"date": "YYYY-MM-DD", "hex": "<bytes of
                    that day's log stream>"}, ...]}: "F1005G%04dD%06d%06d"
                    (channel, start and end as ddmmyy) sends the days inside
                    the window, whole, as numbered blocks: 0x01, length high,
                    length low, block number (from 1), the data, their 16-bit
                    sum (of the data bytes alone, high byte first). 0x06 asks
                    for the next block, 0x0F for the same again, 0x12 stops;
                    0x04 ends the transfer.
  f1005_block_size  data bytes per block (1024).
  records           {"<channel>": [{"date": "YYYY-MM-DD", "items": [...]}]}
                    where an item is a 12-character K record (as it stands),
                    {"k60": "<hex of the payload>"} (sent as "K6010    %3d"
                    and the payload bytes; "count": N declares another
                    count) or {"hex": "<hex digits>"} (sent as the
                    characters, as a LogoSens sends its hex runs). After
                    "F0014" (and "F0035", "F0010Dddmmyy", "F0011Dddmmyy", the
                    window), "F0001G%04d" answers the first block of the
                    window's items, "*" the next, "?" the last again. The
                    sequence holds (a repeated F0001 starts its blocks
                    again) until a command of another kind arrives. Blocks
                    keep the items whole and stay under 1024 bytes with their
                    closing "K23 %6d %c" (flag '1' on the last block). An
                    empty window gives one block holding only K23.
  cr_after_k23      true: a CR follows each records block's K23 (the plain
                    upload reads its first block as a line, so a Pluvio
                    fixture sets it).
  p1, pd, px        content of the "P1", "PD", "PX" replies; each is framed
                    STX, content, two hex digits (upper case) of the 8-bit
                    sum of the content, ETX.
  wake              {"A": text, "S": text}: the answers to "A\\r" and "S\\r"
                    (defaults "*\\r" for both; any first byte but '?' wakes).
  faults            list of fault descriptions, as --fault (taken again when the
                    list changes).

"F0003K18 ..." is answered "*\\r" when its K23 sum is right, else "?\\r";
"F0014", "F0035", "F0010D...", "F0011D...", "F0023D...W0U..." are answered
"*\\r". Unknown commands get "?\\r".

Sums: a K23 record carries the sum of every byte before it in the same
reply or command, plus 480, plus 1 when its flag is '1'. The 16-bit sum of
F1000, F1003 and F10010 is 0x1235 plus the bytes ("F1003" counts).

Faults, KIND[:ARG][@CMD][xCOUNT]: applied to the replies of commands whose
text begins with CMD (any command without it), COUNT times (always without
it). Kinds:
  silent      no answer at all
  badsum      a wrong K23 sum, 16-bit sum, block sum or STX/ETX sum (on
              F1005: the first block sent; on F0000 and F0001: their first
              reply, "*" and "?" replies by their own fault)
  cut:N       the reply stops after N bytes (F1005: the first block)
  refuse      '?' instead of the answer ("?\\r" to lines, the byte '?' to
              A and F1005); "wakeq" is refuse@A
  crc         F1005 answered by 0x02 (a block with a CRC)
  garbage     F1005 answered first by a byte of no meaning (0x55); the
              command sent again starts the transfer. P1, PD, PX: bytes
              before the STX
  noetx       P1, PD, PX: the frame lacks its ETX
  lower       P1, PD, PX: the check digits in lower case (still right)
  trail       F0000, F0001, "*", "?": one character ('X') after the K23
              record
  stall:N     F1005 goes silent after N acknowledged blocks
  overflow:N  the records block N (from 0) is padded with K99 records
              until it no longer fits a 1024-byte block

Events (--events, one line each): "CMD <text>" for each command line,
"OP F1003 <hex of the data>" for a good F1003, "BADSUM <command>" for a
command whose sum is wrong, "CLOCK <ddmmyy hhmmss>", "WINDOW <start> <end>",
"BLOCK <n> <length>" per F1005 block sent, "ACK", "NAK", "CAN", "EOT",
"PAGE <n> <flag>" per K23-closed reply of a paged text or of records,
"FAULT <kind> <command>".

Behind a simulated logger: pelk_sim.py --device addr=1 --device
kind=ott,behind=1/PORT,fixture=FILE[,fault=FAULT+FAULT][,ottkind=KIND] puts
the instrument (KIND of KINDS, default ott) on the logger's port PORT; what the logger passes through reaches it, and its
answers go back as they stand. Its events go to pelk_sim's events file.

OttDevice holds the behaviour; another instrument of the family derives
from it and registers in KINDS. Written from the dialogue's description
only; it shares no code with the program.
"""

import argparse
import datetime
import importlib
import json
import os
import re
import select
import time

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

SUM16_BASE = 0x1235
K23_BASE = 480
BLOCK_LIMIT = 1024
K23_LENGTH = 12
STX, ETX = 0x02, 0x03
ACK, NAK, CAN = 0x06, 0x0F, 0x12
EOT, BLOCK, CRC_BLOCK = 0x04, 0x01, 0x02
MEANINGLESS = 0x55
F1003_SILENCE_S = 0.5
IMAGE_DELAY_MS = 50
# Commands that keep a dated sequence going: its own, the link's retries
# ("S", the F0001 again) and the paging answers.
SEQUENCE_COMMANDS = ("A", "S", "*", "?", "F0001G", "F0014", "F0035", "F0010D", "F0011D")
# Bytes the link sends that stand before no command: adapter preparation.
LINE_NOISE = b"\x00s\n" + bytes([ACK, NAK, CAN])

KINDS = {"ott": "ott_sim:OttDevice", "thalimedes": "ott_thali:ThaliDevice"}


def sum16(data, base=SUM16_BASE):
    return (base + sum(data)) & 0xFFFF


def k23_record(body, last, delta=0):
    """The record that closes a reply: the sum of what precedes it."""
    total = (sum(body) + K23_BASE + (1 if last else 0) + delta) % 1000000
    return b"K23 %6d %s" % (total, b"1" if last else b"0")


def k23_sum_ok(text):
    """Whether a text ending in a K23 record carries the right sum."""
    if len(text) < K23_LENGTH or not text[-K23_LENGTH:].startswith(b"K23"):
        return False
    record = text[-K23_LENGTH:]
    try:
        received = int(record[3:10])
    except ValueError:
        return False
    flag = record[-1:]
    return received == (sum(text[:-K23_LENGTH]) + K23_BASE + (1 if flag == b"1" else 0)) % 100000


def stx_frame(content, delta=0):
    return bytes([STX]) + content + b"%02X" % ((sum(content) + delta) & 0xFF) + bytes([ETX])


def parse_ddmmyy(text):
    day, month, year = int(text[0:2]), int(text[2:4]), int(text[4:6])
    return datetime.date(2000 + year, month, day)


class Fault:
    PATTERN = re.compile(r"^([a-z]+)(?::(\d+))?(?:@([^x]+))?(?:x(\d+))?$")

    def __init__(self, text):
        match = self.PATTERN.match(text)
        if not match:
            raise ValueError("bad fault: %s" % text)
        kind, arg, cmd, count = match.groups()
        if kind == "wakeq":
            kind, cmd = "refuse", cmd or "A"
        self.kind = kind
        self.arg = int(arg) if arg else 0
        self.cmd = cmd
        self.left = int(count) if count else -1

    def takes(self, command):
        if self.left == 0:
            return False
        if self.cmd is not None and not command.startswith(self.cmd):
            return False
        if self.left > 0:
            self.left -= 1
        return True


class Fixture:
    """The fixture file, read again when it changes."""

    def __init__(self, path):
        self.path = path
        self.stamp = None
        self.data = {}

    def get(self):
        if not self.path:
            return self.data
        try:
            info = os.stat(self.path)
        except OSError:
            return self.data
        stamp = (info.st_mtime_ns, info.st_size)
        if stamp != self.stamp:
            try:
                with open(self.path) as f:
                    self.data = json.load(f)
                self.stamp = stamp
            except (OSError, ValueError):
                pass  # half written: the next command reads it again
        return self.data


class OttDevice:
    """The far side of the dialogue. send(bytes) writes to the link; log(text)
    records an event."""

    def __init__(self, fixture_path, fault_texts, log, send, defer=None):
        self.fixture = Fixture(fixture_path)
        # defer(seconds, callback): the caller's timer, or the one tick() runs.
        self.defer = defer or self.start_timer
        self.timers = []
        self.log = log
        self.send = send
        self.cli_faults = [Fault(s) for s in fault_texts]
        self.fixture_fault_texts = []
        self.fixture_faults = []
        self.inbuf = bytearray()
        self.last_byte = 0.0
        self.raw_overlay = b""
        self.pages = []
        self.page = 0
        self.sequence = False
        self.window = [None, None]
        self.transfer = None

    # ---- helpers

    def data(self):
        fixture = self.fixture.get()
        texts = fixture.get("faults", [])
        if texts != self.fixture_fault_texts:
            self.fixture_fault_texts = list(texts)
            self.fixture_faults = [Fault(s) for s in texts]
        return fixture

    def take_fault(self, command):
        self.data()
        for fault in self.cli_faults + self.fixture_faults:
            if fault.takes(command):
                self.log("FAULT %s %s" % (fault.kind, command))
                return fault
        return None

    def emit(self, data, fault=None, delay_ms=None):
        if fault is not None and fault.kind == "silent":
            return
        if fault is not None and fault.kind == "cut":
            data = data[:fault.arg]
        if not data:
            return
        if delay_ms is None:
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

    def answer_line(self, text, fault):
        if fault is not None and fault.kind == "refuse":
            text = b"?\r"
        self.emit(text, fault)

    # ---- input

    def on_bytes(self, data):
        self.inbuf += data
        self.last_byte = time.monotonic()
        self.process()

    def tick(self, now):
        while self.timers and self.timers[0][0] <= now:
            _, callback = self.timers.pop(0)
            callback()
        if self.inbuf.startswith(b"F1003") and now - self.last_byte > F1003_SILENCE_S:
            self.log("BADSUM F1003")
            self.inbuf.clear()
            self.answer_line(b"?\r", self.take_fault("F1003"))

    def process(self):
        while self.inbuf:
            if self.transfer is not None and self.inbuf[0] in (ACK, NAK, CAN):
                answer = self.inbuf[0]
                del self.inbuf[0]
                self.transfer_answer(answer)
                continue
            if self.inbuf[0] in LINE_NOISE:
                del self.inbuf[0]
                continue
            if self.inbuf.startswith(b"F1003"):
                if not self.take_f1003():
                    return
                continue
            if len(self.inbuf) < 5 and b"F1003".startswith(bytes(self.inbuf)):
                return
            end = self.inbuf.find(b"\r")
            if end < 0:
                return
            line = bytes(self.inbuf[:end])
            del self.inbuf[:end + 1]
            self.command(line)

    def command(self, line):
        text = line.decode("latin-1")
        self.log("CMD %s" % text)
        self.transfer = None
        if not text.startswith(SEQUENCE_COMMANDS):
            self.sequence = False
        for prefix, handler in self.handlers():
            if text.startswith(prefix):
                handler(text, line)
                return
        self.answer_line(b"?\r", self.take_fault(text))

    def handlers(self):
        # Longer prefixes first: "F10010" before "F1000" and "F1005".
        return [
            ("A", self.on_wake),
            ("S", self.on_init),
            ("*", self.on_continue),
            ("?", self.on_repeat),
            ("F0000", self.on_config),
            ("F0001G", self.on_f0001),
            ("F0003K18", self.on_f0003),
            ("F0014", self.on_f0014),
            ("F0035", self.on_star),
            ("F0010D", self.on_window),
            ("F0011D", self.on_window),
            ("F0023D", self.on_clock),
            ("F10010", self.on_image),
            ("F1000", self.on_raw_block),
            ("F1005G", self.on_log),
            ("P1", self.on_query),
            ("PD", self.on_query),
            ("PX", self.on_query),
        ]

    # ---- conversation

    def on_wake(self, text, line):
        fault = self.take_fault(text)
        reply = self.data().get("wake", {}).get("A", "*\r").encode("latin-1")
        if fault is not None and fault.kind == "refuse":
            reply = b"?"
        self.emit(reply, fault)

    def on_init(self, text, line):
        fault = self.take_fault(text)
        reply = self.data().get("wake", {}).get("S", "*\r").encode("latin-1")
        self.answer_line(reply, fault)

    def on_star(self, text, line):
        self.answer_line(b"*\r", self.take_fault(text))

    def on_f0014(self, text, line):
        self.sequence = True
        self.window = [None, None]
        self.on_star(text, line)

    def on_window(self, text, line):
        fault = self.take_fault(text)
        try:
            day = parse_ddmmyy(text[6:12])
        except ValueError:
            self.answer_line(b"?\r", fault)
            return
        self.window[0 if text.startswith("F0010") else 1] = day
        if text.startswith("F0011"):
            self.log("WINDOW %s %s" % (self.window[0], self.window[1]))
        self.answer_line(b"*\r", fault)

    def on_clock(self, text, line):
        fault = self.take_fault(text)
        match = re.match(r"F0023D(\d{6})W0U(\d{6})$", text)
        if not match:
            self.answer_line(b"?\r", fault)
            return
        self.log("CLOCK %s %s" % match.groups())
        self.answer_line(b"*\r", fault)

    def on_f0003(self, text, line):
        fault = self.take_fault(text)
        if not k23_sum_ok(line):
            self.log("BADSUM F0003")
            self.answer_line(b"?\r", fault)
            return
        self.answer_line(b"*\r", fault)

    # ---- K-record pages

    @staticmethod
    def texts_pages(texts):
        """Pages of text: (body, whether last, what follows K23)."""
        if isinstance(texts, str):
            texts = [texts]
        return [(text.encode("latin-1"), i == len(texts) - 1, b"\r") for i, text in enumerate(texts)]

    def start_pages(self, pages, fault):
        self.pages = pages
        self.page = 0
        self.send_page(fault)

    def send_page(self, fault):
        if self.page >= len(self.pages):
            self.answer_line(b"?\r", fault)
            return
        if fault is not None and fault.kind == "refuse":
            self.emit(b"?\r", fault)
            return
        body, last, tail = self.pages[self.page]
        self.log("PAGE %d %d" % (self.page, 1 if last else 0))
        delta = 1 if fault is not None and fault.kind == "badsum" else 0
        extra = b"X" if fault is not None and fault.kind == "trail" else b""
        self.emit(body + k23_record(body, last, delta) + extra + tail, fault)

    def on_continue(self, text, line):
        fault = self.take_fault(text)
        self.page += 1
        self.send_page(fault)

    def on_repeat(self, text, line):
        self.send_page(self.take_fault(text))

    def on_config(self, text, line):
        fault = self.take_fault(text)
        self.start_pages(self.texts_pages(self.data().get("config_parts", [""])), fault)

    def on_f0001(self, text, line):
        fault = self.take_fault(text)
        channel = str(int(text[6:10])) if text[6:10].isdigit() else text[6:10]
        if self.sequence:
            self.start_pages(self.records_pages(channel, fault), fault)
            return
        texts = self.data().get("channel_text", {}).get(channel, [""])
        self.start_pages(self.texts_pages(texts), fault)

    def in_window(self, day_text):
        day = datetime.date.fromisoformat(day_text)
        start, end = self.window
        return (start is None or day >= start) and (end is None or day <= end)

    @staticmethod
    def item_bytes(item):
        if isinstance(item, str):
            return item.encode("latin-1")
        if "k60" in item:
            payload = bytes.fromhex(item["k60"])
            return b"K6010    %3d" % item.get("count", len(payload)) + payload
        return item["hex"].encode("latin-1")

    def records_pages(self, channel, fault):
        fixture = self.data()
        items = []
        for day in fixture.get("records", {}).get(channel, []):
            if self.in_window(day["date"]):
                items += [self.item_bytes(item) for item in day["items"]]
        blocks = [b""]
        for item in items:
            if blocks[-1] and len(blocks[-1]) + len(item) + K23_LENGTH >= BLOCK_LIMIT:
                blocks.append(b"")
            blocks[-1] += item
        if fault is not None and fault.kind == "overflow" and fault.arg < len(blocks):
            while len(blocks[fault.arg]) + K23_LENGTH < BLOCK_LIMIT + K23_LENGTH:
                blocks[fault.arg] += b"K99000000000"
        tail = b"\r" if fixture.get("cr_after_k23") else b""
        return [(block, i == len(blocks) - 1, tail) for i, block in enumerate(blocks)]

    # ---- raw blocks

    def raw_block(self):
        data = bytearray(bytes.fromhex(self.data().get("raw_block", "")))
        data[:len(self.raw_overlay)] = self.raw_overlay
        return bytes(data)

    def on_raw_block(self, text, line):
        fault = self.take_fault(text)
        data = self.raw_block()
        total = sum16(data) + (1 if fault is not None and fault.kind == "badsum" else 0)
        self.answer_line(data + bytes([(total >> 8) & 0xFF, total & 0xFF]) + b"\r", fault)

    def on_image(self, text, line):
        fault = self.take_fault(text)
        data = bytes.fromhex(self.data().get("image", ""))
        total = sum16(data) + (1 if fault is not None and fault.kind == "badsum" else 0)
        # The link drops what arrives within a moment of its command, as a
        # device never answers that fast.
        delay = max(self.data().get("reply_delay_ms", 0), self.data().get("image_delay_ms", IMAGE_DELAY_MS))
        self.emit(data + bytes([(total >> 8) & 0xFF, total & 0xFF]), fault, delay)

    def take_f1003(self):
        """Handles a whole F1003 at the start of the input; False while more
        bytes are to come."""
        body = bytes(self.inbuf[5:])
        length = self.data().get("f1003_length")
        if length is not None:
            if len(body) < length + 3:
                return False
            self.f1003(body[:length], body[length:length + 3])
            del self.inbuf[:5 + length + 3]
            return True
        for end in range(2, len(body)):
            if body[end] != 0x0D:
                continue
            if sum16(b"F1003" + body[:end - 2]) == body[end - 2] * 256 + body[end - 1]:
                self.f1003(body[:end - 2], body[end - 2:end + 1])
                del self.inbuf[:5 + end + 1]
                return True
        return False

    def f1003(self, data, tail):
        self.log("CMD F1003")
        fault = self.take_fault("F1003")
        if sum16(b"F1003" + data) != tail[0] * 256 + tail[1] or tail[2] != 0x0D:
            self.log("BADSUM F1003")
            self.answer_line(b"?\r", fault)
            return
        self.log("OP F1003 %s" % data.hex())
        if self.data().get("f1003_updates_raw"):
            self.raw_overlay = data
        self.answer_line(b"*\r", fault)

    # ---- F1005 log transfer

    def on_log(self, text, line):
        fault = self.take_fault(text)
        match = re.match(r"F1005G(\d{4})D(\d{6})(\d{6})$", text)
        if not match:
            self.answer_line(b"?\r", fault)
            return
        try:
            self.window = [parse_ddmmyy(match.group(2)), parse_ddmmyy(match.group(3))]
        except ValueError:
            self.emit(b"?", fault)
            return
        fixture = self.data()
        stream = b"".join(bytes.fromhex(day["hex"])
                          for day in fixture.get("log", {}).get(str(int(match.group(1))), [])
                          if self.in_window(day["date"]))
        size = int(fixture.get("f1005_block_size", BLOCK_LIMIT))
        blocks = [stream[i:i + size] for i in range(0, len(stream), size)]
        kind = fault.kind if fault is not None else None
        if kind in ("refuse", "crc", "garbage"):
            self.emit(bytes([{"refuse": ord("?"), "crc": CRC_BLOCK, "garbage": MEANINGLESS}[kind]]), fault)
            return
        if kind == "silent":
            return
        self.transfer = {"blocks": blocks, "index": 0, "fault": fault}
        self.send_block()

    def send_block(self, repeat=False):
        transfer = self.transfer
        index = transfer["index"]
        fault = transfer["fault"]
        if fault is not None and fault.kind == "stall" and index >= fault.arg:
            self.transfer = None
            return
        if index >= len(transfer["blocks"]):
            self.log("EOT")
            self.transfer = None
            self.send(bytes([EOT]))
            return
        data = transfer["blocks"][index]
        total = sum(data) & 0xFFFF
        first = index == 0 and not repeat
        if first and fault is not None and fault.kind == "badsum":
            total = (total + 1) & 0xFFFF
        frame = bytes([BLOCK, len(data) >> 8, len(data) & 0xFF, (index + 1) & 0xFF]) + data
        frame += bytes([total >> 8, total & 0xFF])
        self.log("BLOCK %d %d" % (index + 1, len(data)))
        if first and fault is not None and fault.kind == "cut":
            frame = frame[:fault.arg]
        self.send(frame)

    def transfer_answer(self, answer):
        if answer == ACK:
            self.log("ACK")
            self.transfer["index"] += 1
            self.send_block()
        elif answer == NAK:
            self.log("NAK")
            self.send_block(repeat=True)
        else:
            self.log("CAN")
            self.log("EOT")
            self.transfer = None
            self.send(bytes([EOT]))

    # ---- ASOS queries

    def on_query(self, text, line):
        fault = self.take_fault(text)
        content = self.data().get(text[:2].lower(), "").encode("latin-1")
        delta = 1 if fault is not None and fault.kind == "badsum" else 0
        frame = stx_frame(content, delta)
        if fault is not None and fault.kind == "lower":
            frame = frame[:-3] + frame[-3:-1].lower() + frame[-1:]
        elif fault is not None and fault.kind == "noetx":
            frame = frame[:-1]
        elif fault is not None and fault.kind == "garbage":
            frame = b"\x55\r" + frame
        self.emit(frame, fault)


def device_class(kind):
    module_name, class_name = KINDS[kind].split(":")
    if module_name == "ott_sim":
        return globals()[class_name]
    return getattr(importlib.import_module(module_name), class_name)


class RoutedOtt:
    """An OTT device behind a Pelk logger's switched port (pelk_sim.py
    --device kind=ott,behind=ADDR/PORT,fixture=FILE[,fault=FAULT]): the bytes
    the logger passes through reach it, and what it answers goes back
    upstream as it stands."""

    def __init__(self, fields, log, defer):
        self.fields = fields
        self.addr = int(fields.get("addr", "-1"))
        self.parent = fields.get("behind")
        self.takes_bytes = True
        self.reply = None
        faults = [f for f in fields.get("fault", "").split("+") if f]
        self.device = device_class(fields.get("ottkind", "ott"))(fields.get("fixture"), faults, log, self.upstream)
        # Delayed replies run on the logger simulator's clock.
        self.device.defer = defer

    def upstream(self, data):
        if self.reply is not None:
            self.reply(data)

    def receive(self, data, reply):
        self.reply = reply
        self.device.on_bytes(bytes(data))


def write_all(fd, data):
    view = memoryview(data)
    while view:
        written = os.write(fd, view)
        view = view[written:]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--events")
    parser.add_argument("--fixture")
    parser.add_argument("--fault", action="append", default=[])
    parser.add_argument("--kind", default="ott", choices=sorted(KINDS))
    parser.add_argument("--baud", type=int, default=9600)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master = open_raw_pty(args.baud)
    device = device_class(args.kind)(args.fixture, args.fault, log, lambda data: write_all(master, data))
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
