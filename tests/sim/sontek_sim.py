#!/usr/bin/env python3
"""A SonTek Argonaut, ADV or SW current meter on a pseudo-terminal.

The first line on stdout is "PTY <path>". Usage:

  sontek_sim.py [--events FILE] [--model argonaut|adv|sw] [--file NAME:N[+G]]...
                [--fault FAULT]... [other options below]

Recorder: --file NAME:N[+G] (repeatable) a file of N samples, to which each
later "od" of it adds G more, as if the meter had logged meanwhile; without
--file one file "ARG001" ("ADV001", "SW001") of 12 samples; --no-files an
empty recorder. Meter: --beams (3; sw 2), --temp-sensor, --compass (1),
--ctd (0), --flow none|header|records, --sensors, --diag-interval,
--data-kind, --si (300), --ai (60), --first-sample, --chunk (see below).

States. The meter starts at its command prompt (--start command), or
deployed (--start deployed) or powered off (--start off).
  command   CR ends the command, which is echoed on a line of its own,
            answered as below and followed by the prompt: the output always
            ends with CR LF ">" (an acknowledgement is the line "OK"). LF
            and other control bytes are dropped. With --echo typed each
            character is echoed as it comes, as a terminal user sees it
            (then stall and badecho cannot hold the echo back).
  deployed  ("deploy", whatever "om" says) polled output: CR answers "$"
            alone; "o" answers one binary sample record (below); nothing
            else is echoed.
  off       ("poweroff") deaf until woken.
A break wakes the meter from any state into command mode: it answers with
its banner and the prompt. A pseudo-terminal carries no break, so these
stand in for it, each logged "BREAK <how>":
  - a NUL byte (how a serial receiver reads a break): "BREAK nul";
  - "+++" then CR, the modem road of the link: "BREAK plus";
  - behind a Pelk logger (pelk_sim.py --device kind=sontek,behind=A/P),
    the logger's remote break: "BREAK remote";
  - with --break-after-open MS, the program's opening of the port when
    nothing follows it for MS ms: "BREAK open". On a direct line the link
    breaks right after opening and then only listens, and that break is
    silence on a pseudo-terminal. Once per opening; the meter notices
    openings and closings by the pty master's hang-up ("PORT OPEN",
    "PORT CLOSED").

Commands (answer lines, then CR LF ">"):
  time HH:MM:SS, date YYYY/MM/DD   set the clock; "OK" (a two-digit year or
                                   a malformed value: "ERROR: Invalid
                                   value", no "OK")
  si [N], ai [N]                   show ("Sample interval (s) ------- N";
                                   "Averaging interval (s) ---- N": the
                                   value is the fifth word) or set
  df long|short, of binary|ascii|seabird|metric|english, bm no|yes,
  om auto|polled                   settings; an unknown word: "ERROR: ..."
  sd YY/MM/DD, st HH:MM:SS         start date and time (two-digit year)
  savesetup                        "Setup saved"
  deploy                           "OK", then the deployed state (no
                                   prompt)
  poweroff                         "Powering down", then off (no prompt)
  format                           "Erase all recorder files? (YES/NO): ";
                                   "yes" CR: "Formatting recorder (up to 60
                                   seconds):", files erased, "OK", prompt;
                                   anything else: "Format cancelled"
  dir                              "Recorder directory", a "FileName" header,
                                   a "--------" rule, one row per file (name
                                   first), an empty line; with no files the
                                   single line "No files in recorder"
  od NAME                          open a recorder file for reading: "OK"
                                   ("ERROR: File not found" without "OK")
  ns                               "Number of samples in opened file: N"
                                   (N is the seventh word); no file open:
                                   "ERROR: No file opened"
  gs N                             go to sample N; nothing but the prompt
  rsb K                            the echo line, then K sample records
                                   from the current sample on (fewer when
                                   the file ends), binary, no prompt
  download NAME                    file copy, below
  compass, ctd                     one line of readings, or "ERROR: ... not
                                   installed"
  veq                              "Flow equation type -------- THEORETICAL"
                                   (or DISABLED without --flow)
  show conf                        the configuration: line 7 "Number of
                                   beams ---------------- N", line 13
                                   "Temperature sensor ------------- YES|NO"
  anything else                    "ERROR: Unknown command"
Each command is logged "CMD <text>".

Sample record (rsb, o): 38 bytes (ADV: 39), sync 0xB0, length byte, body,
last byte (0xA5 + all bytes before it) mod 256. Sample n (from 1) of the
k-th file of the directory (from 1), little-endian:
  2  s32  seconds since 1980-01-01: --first-sample + (k-1) days + (n-1) x --si
  6  s16  X = 100k + n      8  s16  Y = -(20 + n)     10  s16  Z = n - 6
  12..14  10, 20, 30 + n%100       15..17  100, 110, 120 + n%100
  18  u8  G = 150 + n%100   19  u16 H = 1000 + n
  21  s8  P = -(n%50)       22  s8  R = n%50          23  s16 T = 1500 + n
  25  s32 100000 + n       29..30  0                 31  u8  V = 60 + n%10
  32..36  40..44 + n%50     (ADV) 37  0
A live "o" polls sample n = 1, 2, ... of file k = 0, timed by the clock.

File copy ("download NAME"): the echo line, "OK", then "c". Each "a"
from the link brings the next file-transfer record: length L (u16 LE,
counting itself, the payload and the sum), payload, (0xA596 + payload bytes)
mod 65536 (u16 LE). The first payload is the 28-byte descriptor (bytes
0..12 the name, 13..16 the file size u32 LE, 17..20 the first sample time),
then the file in payloads of --chunk bytes (default 1024; the link takes
records of up to 2050 bytes), then a record with L = 4. "b" sends the last
record again; "d" ends the copy with "OK" and the prompt.
Events "DOWNLOAD <name> size=<bytes>", "RECORD <i> len=<L>", "RESEND <i>",
"DONE".

A recorder file as copied holds:
  AdcmConf (96 bytes): 64, 2, size; byte 25 the model in the high nibble
      (argonaut 0, adv 1, sw 2); 26 beams; 35 --sensors; 89 0 (8 with
      --data-kind ysi)
  AdcmOper (64): 65, 2, size; 52 0 (1 with --data-kind profile); 53 1 cell;
      57 16 with --flow; 59 --diag-interval
  AdcmUserSetup (258): 66, 2, size; 255 0 (2 with --data-kind pressure)
  AdcmFlow (194, with --flow): byte 12 1 with --flow records, else 0
  AdcmDiag (165, with a diagnostic interval)
then per sample n: its record's first 37 bytes, 3 noise bytes (30, 31, 32),
with --sensors 1 a CTD block (s32: 150000 + n, 4500000 + n, 10000 + n,
350000 + n), with bit 0 of --sensors a 24-byte A-band block, with --flow
records a flow block (s32: 2500 + n, 12000 + n), one sum byte; after
samples 1, 1 + interval, 1 + 2 x interval, ... (with an interval of 1 after
every sample) a diagnostic block of beams x 768 + 131 bytes of 0xB0.

Faults (--fault KIND[=VALUE][@WHERE][xCOUNT]; without @WHERE every record
or command, COUNT times, default always; each use logs "FAULT <fault>"):
  sync@N, length[=L]@N, sum8@N, cut@N    sample record N (a live poll: its
                                  poll number): sync 0xB1, length byte L
                                  (default one more), checksum off by one,
                                  only its first half and then silence
  sum16@I, biglen[=L]@I, tcut@I   file-transfer record I (0 the
                                  descriptor): sum off by one, length L
                                  (default 2600) with as many bytes, only
                                  its first half and then silence
  desc=SIZE                       a descriptor payload of SIZE bytes
  shortfile[=BYTES]               the copied file cut to BYTES (default 60),
                                  shorter than its headers
  stall@WORD                      a command beginning with WORD gets no
                                  echo and no answer
  badecho@WORD, noprompt@WORD, nook@WORD
                                  the echo replaced by "?", no closing
                                  prompt, no "OK"
  noc                             "download" sends no "c"
  badvalue@WORD                   the number of "si", "ai", "ns" or "show
                                  conf" (beams) shown as "???"
  norule                          "dir" without its "--------" rule
  nodollar                        a deployed meter answers CR with nothing

Events (--events, one a line): "CMD <text>" for every command; "SET <key>
<value>", "TIME <t>", "DATE <d>", "SAVESETUP", "DEPLOY", "POWEROFF",
"FORMAT", "OPEN <name> samples=<N>", "RSB <name> first=<F> count=<C>
sent=<S>", "POLL <n>", "BREAK <how>", the file copy's events above, and
"FAULT <fault>" each time a fault acts.

Written from the protocol description only; it shares no code with the
program.
"""

import argparse
import datetime
import os
import select
import struct
import termios
import time
import tty

from simlink import end_quietly_on_sigterm, event_logger

SYNC = 0xB0
EPOCH_1980 = datetime.datetime(1980, 1, 1)
MODELS = {
    # record size, system type text, high nibble of AdcmConf byte 25,
    # default beams, file name stem
    "argonaut": (38, "ARGONAUT-SL", 0, 3, "ARG"),
    "adv": (39, "ADV", 1, 3, "ADV"),
    "sw": (38, "ARGONAUT-SW", 2, 2, "SW"),
}
SETTINGS = {
    "df": ("long", "short"),
    "of": ("binary", "ascii", "seabird", "metric", "english"),
    "bm": ("no", "yes"),
    "om": ("auto", "polled"),
}
CONF_SIZE, OPER_SIZE, USER_SIZE, FLOW_SIZE, DIAG_SIZE = 96, 64, 258, 194, 165
DESCRIPTOR_SIZE = 28


def sum8(data):
    return (0xA5 + sum(data)) & 0xFF


def sum16(data):
    return (0xA596 + sum(data)) & 0xFFFF


def seconds_1980(moment):
    return int((moment - EPOCH_1980).total_seconds())


def sample_record(size, file_number, n, seconds):
    """Sample n of the file_number-th file as a record of size bytes
    (38 or 39), its last byte the 8-bit sum."""
    body = struct.pack("<BBi3h", SYNC, size, seconds, 100 * file_number + n, -(20 + n), n - 6)
    body += bytes([10 + n % 100, 20 + n % 100, 30 + n % 100])
    body += bytes([100 + n % 100, 110 + n % 100, 120 + n % 100])
    body += struct.pack("<BHbbhi", 150 + n % 100, 1000 + n, -(n % 50), n % 50, 1500 + n, 100000 + n)
    body += bytes(2) + bytes([60 + n % 10])
    body += bytes([40 + i + n % 50 for i in range(5)])
    body += bytes(size - 1 - len(body))
    return body + bytes([sum8(body)])


def transfer_record(payload):
    return struct.pack("<H", len(payload) + 4) + payload + struct.pack("<H", sum16(payload))


class Fault:
    def __init__(self, text):
        self.text = text
        rest, _, count = text.rpartition("x") if self.counted(text) else (text, "", "")
        self.count = int(count) if count else None
        rest, _, self.where = rest.partition("@")
        self.kind, _, self.value = rest.partition("=")

    @staticmethod
    def counted(text):
        # "x" only counts when a number follows it at the end.
        head, sep, tail = text.rpartition("x")
        return bool(sep) and tail.isdigit() and bool(head)

    def hits(self, kind, where=None):
        if self.kind != kind or self.count == 0:
            return False
        if self.where and where is not None:
            if isinstance(where, str):
                if not where.startswith(self.where):
                    return False
            elif int(self.where) != where:
                return False
        return True

    def use(self, log):
        if self.count is not None:
            self.count -= 1
        log("FAULT %s" % self.text)


class RecorderFile:
    def __init__(self, name, samples, growth):
        self.name = name
        self.samples = samples
        self.growth = growth
        self.opened = 0


class Meter:
    """The meter's dialogue; bytes in through feed(), out through send."""

    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send_raw = send
        self.size, self.system, self.model_code, default_beams, stem = MODELS[args.model]
        self.beams = args.beams if args.beams is not None else default_beams
        self.faults = [Fault(text) for text in args.fault]
        self.files = []
        recorder_files = args.file if args.file else ([] if args.no_files else ["%s001:12" % stem])
        for entry in recorder_files:
            name, _, count = entry.partition(":")
            count, _, growth = count.partition("+")
            self.files.append(RecorderFile(name, int(count or 0), int(growth or 0)))
        self.first = seconds_1980(datetime.datetime.strptime(args.first_sample, "%Y-%m-%d %H:%M:%S"))
        self.clock_offset = 0.0
        self.values = {"si": args.si, "ai": args.ai, "df": "long", "of": "binary", "bm": "no", "om": "polled",
                       "sd": "", "st": ""}
        self.state = args.start
        self.line = b""
        self.pending = None  # the question the meter waits an answer to
        self.open_file = None
        self.next_sample = 1
        self.polls = 0
        self.transfer = None
        self.out = b""

    # ------------------------------------------------------------ faults
    def fault(self, kind, where=None):
        for fault in self.faults:
            if fault.hits(kind, where):
                fault.use(self.log)
                return fault
        return None

    def send(self, data):
        """Queues output; what one batch of input brings goes out in one
        write, so a reader sees an echo and its answer together."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        self.out += data

    def flush(self):
        out, self.out = self.out, b""
        if out:
            self.send_raw(out)

    # ------------------------------------------------------------ input
    def feed(self, data):
        for byte in data:
            self.feed_byte(byte)
        self.flush()

    def feed_byte(self, byte):
        if byte == 0:
            self.wake("nul")
            return
        if self.transfer is not None:
            self.transfer_byte(byte)
            return
        if self.state == "off":
            self.plus_line(byte)
            return
        if self.state == "deployed":
            self.deployed_byte(byte)
            return
        self.command_byte(byte)

    def plus_line(self, byte):
        """Off or deployed: only "+++" CR is heard; True when it came."""
        if byte == 0x0D:
            woken = self.line == b"+++"
            self.line = b""
            if woken:
                self.wake("plus")
            return woken
        self.line = (self.line + bytes([byte]))[-3:] if byte == ord("+") else b""
        return False

    def deployed_byte(self, byte):
        if byte == ord("o"):
            self.line = b""
            self.polls += 1
            self.log("POLL %d" % self.polls)
            seconds = seconds_1980(self.now())
            self.send(self.sample_bytes(0, self.polls, seconds, self.polls))
            return
        if byte == 0x0D and self.line != b"+++":
            self.line = b""
            if not self.fault("nodollar"):
                self.send("$")
            return
        self.plus_line(byte)

    def command_byte(self, byte):
        if byte == 0x0A:
            return
        if byte == 0x0D:
            text = self.line.decode("latin-1").strip()
            self.line = b""
            if self.pending is not None:
                question, self.pending = self.pending, None
                question(text)
            elif text == "+++":
                self.wake("plus")
            else:
                self.command(text)
            return
        if byte < 0x20 or byte >= 0x7F:
            return
        self.line += bytes([byte])
        if self.args.echo == "typed" and self.pending is None:
            self.send(bytes([byte]))

    def wake(self, how):
        self.log("BREAK %s" % how)
        self.state = "command"
        self.line = b""
        self.pending = None
        self.transfer = None
        self.send("\r\nSonTek %s\r\nCopyright (C) SonTek/YSI\r\nCommand mode\r\n>" % self.system)

    def remote_break(self):
        self.wake("remote")
        self.flush()

    # ------------------------------------------------------------ commands
    def now(self):
        return datetime.datetime.now() + datetime.timedelta(seconds=self.clock_offset)

    def command(self, text):
        words = text.split()
        if text:
            self.log("CMD %s" % text)
        if text and self.fault("stall", text):
            return
        echo = "?" if text and self.fault("badecho", text) else text
        self.send(("" if self.args.echo == "typed" else echo) + "\r\n")
        if not words:
            self.send(">")
            return
        name = words[0].lower()
        handler = getattr(self, "cmd_" + name, None)
        if name == "show" and len(words) > 1 and words[1].lower() == "conf":
            handler = self.cmd_show_conf
        if handler is None:
            self.reply(text, ["ERROR: Unknown command"])
            return
        handler(text, words[1:])

    def reply(self, text, lines, ok=False, prompt=True):
        """Answer lines, the "OK" line and the prompt, in one write so that a
        reader sees them whole."""
        out = "".join(line + "\r\n" for line in lines)
        if ok and not self.fault("nook", text):
            out += "OK\r\n"
        if prompt and not self.fault("noprompt", text):
            out += ">"
        self.send(out)

    def cmd_time(self, text, args):
        self.set_clock(text, args, "%H:%M:%S", "time")

    def cmd_date(self, text, args):
        self.set_clock(text, args, "%Y/%m/%d", "date")

    def set_clock(self, text, args, form, part):
        value = args[0] if len(args) == 1 else ""
        try:
            parsed = datetime.datetime.strptime(value, form)
            if part == "date" and len(value.split("/")[0]) != 4:
                raise ValueError(value)
        except ValueError:
            self.reply(text, ["ERROR: Invalid value"])
            return
        current = self.now()
        if part == "time":
            wanted = current.replace(hour=parsed.hour, minute=parsed.minute, second=parsed.second)
        else:
            wanted = current.replace(year=parsed.year, month=parsed.month, day=parsed.day)
        self.clock_offset += (wanted - current).total_seconds()
        self.log("%s %s" % (part.upper(), value))
        self.reply(text, [], ok=True)

    def cmd_si(self, text, args):
        self.interval(text, args, "si", "Sample interval (s) -------")

    def cmd_ai(self, text, args):
        self.interval(text, args, "ai", "Averaging interval (s) ----")

    def interval(self, text, args, key, label):
        if args:
            if len(args) != 1 or not args[0].isdigit():
                self.reply(text, ["ERROR: Invalid value"])
                return
            self.values[key] = int(args[0])
            self.log("SET %s %s" % (key, args[0]))
            self.reply(text, [])
            return
        self.reply(text, ["%s %s" % (label, self.shown(text, self.values[key]))])

    def shown(self, text, number):
        """A number as a reply shows it, or "???" under a badvalue fault."""
        return "???" if self.fault("badvalue", text) else str(number)

    def setting(self, text, args, key):
        if len(args) != 1 or args[0].lower() not in SETTINGS[key]:
            self.reply(text, ["ERROR: Invalid value, one of: %s" % " ".join(SETTINGS[key])])
            return
        self.values[key] = args[0].lower()
        self.log("SET %s %s" % (key, self.values[key]))
        self.reply(text, [])

    def cmd_df(self, text, args):
        self.setting(text, args, "df")

    def cmd_of(self, text, args):
        self.setting(text, args, "of")

    def cmd_bm(self, text, args):
        self.setting(text, args, "bm")

    def cmd_om(self, text, args):
        self.setting(text, args, "om")

    def cmd_sd(self, text, args):
        self.start_setting(text, args, "sd", "%y/%m/%d")

    def cmd_st(self, text, args):
        self.start_setting(text, args, "st", "%H:%M:%S")

    def start_setting(self, text, args, key, form):
        value = args[0] if len(args) == 1 else ""
        try:
            datetime.datetime.strptime(value, form)
            if key == "sd" and len(value.split("/")[0]) != 2:
                raise ValueError(value)
        except ValueError:
            self.reply(text, ["ERROR: Invalid value"])
            return
        self.values[key] = value
        self.log("SET %s %s" % (key, value))
        self.reply(text, [])

    def cmd_savesetup(self, text, args):
        self.log("SAVESETUP")
        self.reply(text, ["Setup saved"])

    def cmd_deploy(self, text, args):
        self.log("DEPLOY")
        self.reply(text, [], ok=True, prompt=False)
        self.state = "deployed"

    def cmd_poweroff(self, text, args):
        self.log("POWEROFF")
        self.reply(text, ["Powering down"], prompt=False)
        self.state = "off"

    def cmd_format(self, text, args):
        self.send("Erase all recorder files? (YES/NO): ")
        self.pending = lambda answer: self.format_answer(text, answer)

    def format_answer(self, text, answer):
        self.send("\r\n")
        if answer.lower() != "yes":
            self.reply(text, ["Format cancelled"])
            return
        self.send("Formatting recorder (up to 60 seconds):")
        self.files = []
        self.open_file = None
        self.log("FORMAT")
        self.send("\r\n")
        self.reply(text, [], ok=True)

    def cmd_dir(self, text, args):
        if not self.files:
            self.reply(text, ["No files in recorder"])
            return
        lines = ["Recorder directory", "FileName      Samples      Bytes  First sample"]
        if not self.fault("norule"):
            lines.append("-" * 50)
        for number, entry in enumerate(self.files, 1):
            start = EPOCH_1980 + datetime.timedelta(seconds=self.file_start(number))
            lines.append("%-12s %8d %10d  %s" % (entry.name, entry.samples, len(self.file_image(number, False)),
                                                 start.strftime("%Y/%m/%d %H:%M:%S")))
        lines.append("")
        self.reply(text, lines)

    def find_file(self, name):
        for number, entry in enumerate(self.files, 1):
            if entry.name.lower() == name.lower():
                return number, entry
        return None, None

    def cmd_od(self, text, args):
        number, entry = self.find_file(args[0]) if len(args) == 1 else (None, None)
        if entry is None:
            self.reply(text, ["ERROR: File not found"])
            return
        if entry.opened:
            entry.samples += entry.growth
        entry.opened += 1
        self.open_file = number
        self.next_sample = 1
        self.log("OPEN %s samples=%d" % (entry.name, entry.samples))
        self.reply(text, [], ok=True)

    def cmd_ns(self, text, args):
        if self.open_file is None:
            self.reply(text, ["ERROR: No file opened"])
            return
        count = self.shown(text, self.files[self.open_file - 1].samples)
        self.reply(text, ["Number of samples in opened file: %s" % count])

    def cmd_gs(self, text, args):
        if len(args) != 1 or not args[0].isdigit() or int(args[0]) < 1:
            self.reply(text, ["ERROR: Invalid value"])
            return
        self.next_sample = int(args[0])
        self.reply(text, [])

    def cmd_rsb(self, text, args):
        if self.open_file is None or len(args) != 1 or not args[0].isdigit():
            self.reply(text, ["ERROR: Invalid value"])
            return
        entry = self.files[self.open_file - 1]
        count = int(args[0])
        first = self.next_sample
        last = min(entry.samples, first + count - 1)
        self.log("RSB %s first=%d count=%d sent=%d" % (entry.name, first, count, max(0, last - first + 1)))
        out = b""
        for n in range(first, last + 1):
            seconds = self.file_start(self.open_file) + (n - 1) * self.args.si
            record = self.sample_bytes(self.open_file, n, seconds, n)
            out += record
            if len(record) < self.size:
                break
        self.next_sample = last + 1
        self.send(out)

    def sample_bytes(self, file_number, n, seconds, where):
        """A sample record with the faults that apply to it; a record cut
        short ends what is sent."""
        record = bytearray(sample_record(self.size, file_number, n, seconds))
        if self.fault("sync", where):
            record[0] = SYNC + 1
            record[-1] = sum8(record[:-1])
        fault = self.fault("length", where)
        if fault:
            record[1] = int(fault.value) if fault.value else self.size + 1
            record[-1] = sum8(record[:-1])
        if self.fault("sum8", where):
            record[-1] = (record[-1] + 1) & 0xFF
        if self.fault("cut", where):
            return bytes(record[:self.size // 2])
        return bytes(record)

    def cmd_compass(self, text, args):
        if self.args.compass:
            self.reply(text, ["Heading 123.4 Pitch 1.2 Roll -0.5"])
        else:
            self.reply(text, ["ERROR: Compass not installed"])

    def cmd_ctd(self, text, args):
        if self.args.ctd:
            self.reply(text, ["Temp 15.02 Cond 45.001 Press 10.003 Sal 35.0001"])
        else:
            self.reply(text, ["ERROR: CTD not installed"])

    def cmd_veq(self, text, args):
        kind = "THEORETICAL" if self.args.flow != "none" else "DISABLED"
        self.reply(text, ["Flow equation type -------- %s" % kind])

    def cmd_show_conf(self, text, args):
        yes = lambda flag: "YES" if flag else "NO"
        lines = [
            "System Type ------------------ %s" % self.system,
            "Processor serial # ----------- P1234",
            "Sensor serial # -------------- E5678",
            "Sensor frequency (kHz) ------- 1500",
            "Firmware version ------------- 11.8",
            "Slant angle (deg) ------------ 25.0",
            "Number of beams ---------------- %s" % self.shown(text, self.beams),
            "Beam geometry ---------------- %s" % ("2-BEAMS" if self.beams == 2 else "3-BEAMS"),
            "Vertical beam ---------------- NO",
            "Compass/tilt sensor ---------- %s" % yes(self.args.compass),
            "CTD sensor ------------------- %s" % yes(self.args.ctd),
            "Pressure sensor -------------- NO",
            "Temperature sensor ------------- %s" % yes(self.args.temp_sensor),
            "Recorder installed ----------- YES",
        ]
        self.reply(text, lines)

    # ------------------------------------------------------------ recorder files
    def file_start(self, number):
        return self.first + (number - 1) * 86400

    def file_image(self, number, with_faults=True):
        """The whole recorder file as the copy delivers it."""
        image = self.adcm_headers()
        interval = self.args.diag_interval
        for n in range(1, self.files[number - 1].samples + 1):
            image += self.adcm_record(number, n)
            # A diagnostic block follows every interval-th record from the
            # first one on.
            if interval > 0 and (n - 1) % interval == 0:
                image += bytes([SYNC]) * (self.beams * 768 + 131)
        fault = self.fault("shortfile") if with_faults else None
        if fault:
            image = image[:int(fault.value) if fault.value else 60]
        return image

    def adcm_headers(self):
        args = self.args
        flow = args.flow != "none"
        conf = bytearray(CONF_SIZE)
        struct.pack_into("<bbH", conf, 0, 64, 2, CONF_SIZE)
        conf[25] = self.model_code << 4
        conf[26] = self.beams
        conf[35] = args.sensors
        conf[89] = 8 if args.data_kind == "ysi" else 0
        oper = bytearray(OPER_SIZE)
        struct.pack_into("<bbH", oper, 0, 65, 2, OPER_SIZE)
        oper[52] = 1 if args.data_kind == "profile" else 0
        oper[53] = 1
        oper[57] = 16 if flow else 0
        oper[59] = args.diag_interval
        user = bytearray(USER_SIZE)
        struct.pack_into("<bbH", user, 0, 66, 2, USER_SIZE)
        user[255] = 2 if args.data_kind == "pressure" else 0
        image = bytes(conf) + bytes(oper) + bytes(user)
        if flow:
            block = bytearray(FLOW_SIZE)
            block[12] = 1 if args.flow == "records" else 0
            image += bytes(block)
        if args.diag_interval > 0:
            image += bytes(DIAG_SIZE)
        return image

    def adcm_record(self, number, n):
        """Sample n of the number-th file as the recorder file holds it: the
        long record without its sum, noise, the optional blocks, a sum."""
        sensors = self.args.sensors
        seconds = self.file_start(number) + (n - 1) * self.args.si
        record = sample_record(38, number, n, seconds)[:37] + bytes([30, 31, 32])
        if sensors == 1:
            record += struct.pack("<4i", 150000 + n, 4500000 + n, 10000 + n, 350000 + n)
        if sensors & 1:
            record += bytes((n + i) & 0xFF for i in range(24))
        if self.args.flow == "records":
            record += struct.pack("<2i", 2500 + n, 12000 + n)
        return record + bytes([sum8(record)])

    def cmd_download(self, text, args):
        number, entry = self.find_file(args[0]) if len(args) == 1 else (None, None)
        if entry is None:
            self.reply(text, ["ERROR: File not found"])
            return
        image = self.file_image(number)
        descriptor = bytearray(DESCRIPTOR_SIZE)
        name = entry.name.encode("latin-1")[:12]
        descriptor[:len(name)] = name
        struct.pack_into("<Ii", descriptor, 13, len(image), self.file_start(number))
        fault = self.fault("desc")
        if fault:
            descriptor = (bytes(descriptor) + bytes(2048))[:int(fault.value)]
        chunk = max(1, self.args.chunk)
        payloads = [bytes(descriptor)] + [image[i:i + chunk] for i in range(0, len(image), chunk)] + [b""]
        self.log("DOWNLOAD %s size=%d" % (entry.name, len(image)))
        self.transfer = {"payloads": payloads, "index": -1}
        out = "" if self.fault("nook", text) else "OK\r\n"
        if not self.fault("noc"):
            out += "c"
        self.send(out)

    def transfer_byte(self, byte):
        transfer = self.transfer
        if byte == ord("a"):
            transfer["index"] = min(transfer["index"] + 1, len(transfer["payloads"]) - 1)
            self.send_transfer_record(transfer["index"])
        elif byte == ord("b"):
            if transfer["index"] >= 0:
                self.log("RESEND %d" % transfer["index"])
                self.send_transfer_record(transfer["index"])
        elif byte == ord("d"):
            self.transfer = None
            self.log("DONE")
            self.send("\r\nOK\r\n>")

    def send_transfer_record(self, index):
        payload = self.transfer["payloads"][index]
        record = bytearray(transfer_record(payload))
        fault = self.fault("biglen", index)
        if fault:
            length = int(fault.value) if fault.value else 2600
            record = bytearray(struct.pack("<H", length) + bytes(length - 2))
        if self.fault("sum16", index):
            record[-1] ^= 0x01
        if self.fault("tcut", index):
            record = record[:len(record) // 2]
        self.log("RECORD %d len=%d" % (index, len(payload) + 4))
        self.send(bytes(record))


class RoutedSontek:
    """A SonTek meter behind a Pelk logger's switched port (pelk_sim.py
    --device kind=sontek,behind=ADDR/PORT[,model=M][,file=NAME:N;NAME:N]
    [,fault=FAULT+FAULT][,first=YYYY-MM-DD HH:MM:SS]): the bytes the logger passes through reach it,
    its replies go back upstream as they stand, and the logger's remote
    break wakes it."""

    def __init__(self, fields, log, defer):
        self.fields = fields
        self.addr = int(fields.get("addr", "-1"))
        self.parent = fields.get("behind")
        self.takes_bytes = True
        self.reply = None
        argv = ["--model", fields.get("model", "argonaut")]
        for entry in [f for f in fields.get("file", "").split(";") if f]:
            argv += ["--file", entry]
        for fault in [f for f in fields.get("fault", "").split("+") if f]:
            argv += ["--fault", fault]
        if "first" in fields:
            argv += ["--first-sample", fields["first"]]
        self.meter = Meter(parser().parse_args(argv), log, self.upstream)

    def upstream(self, data):
        if self.reply is not None:
            self.reply(data)

    def receive(self, data, reply):
        self.reply = reply
        self.meter.feed(bytes(data))

    def remote_break(self, reply):
        self.reply = reply
        self.meter.remote_break()


def write_all(fd, data):
    view = memoryview(data)
    while view:
        written = os.write(fd, view)
        view = view[written:]


def parser():
    result = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    result.add_argument("--events")
    result.add_argument("--model", default="argonaut", choices=sorted(MODELS))
    result.add_argument("--file", action="append", default=[],
                        help="NAME:SAMPLES[+GROWTH]: a recorder file; each later od adds GROWTH samples")
    result.add_argument("--no-files", action="store_true", help="an empty recorder")
    result.add_argument("--start", default="command", choices=["command", "deployed", "off"])
    result.add_argument("--beams", type=int, help="beams (argonaut, adv: 3; sw: 2)")
    result.add_argument("--temp-sensor", type=int, default=1)
    result.add_argument("--compass", type=int, default=1)
    result.add_argument("--ctd", type=int, default=0)
    result.add_argument("--flow", default="none", choices=["none", "header", "records"])
    result.add_argument("--sensors", type=int, default=0, help="AdcmConf byte 35: 1 CTD and A-band, 3 A-band")
    result.add_argument("--diag-interval", type=int, default=0, help="a diagnostic block every N records")
    result.add_argument("--data-kind", default="velocity", choices=["velocity", "pressure", "profile", "ysi"],
                        help="what the recorder files say they hold")
    result.add_argument("--si", type=int, default=300, help="sample interval in seconds")
    result.add_argument("--ai", type=int, default=60, help="averaging interval in seconds")
    result.add_argument("--first-sample", default="2024-05-13 00:00:00")
    result.add_argument("--chunk", type=int, default=1024, help="payload bytes of a file-transfer record")
    result.add_argument("--echo", default="line", choices=["line", "typed"],
                        help="echo a command when it ends, or each character as it comes")
    result.add_argument("--baud", type=int, default=9600)
    result.add_argument("--break-after-open", type=int, metavar="MS",
                        help="take an opening of the port followed by MS ms of silence as a break")
    result.add_argument("--fault", action="append", default=[])
    return result


def open_pty(baud, keep_slave):
    """A raw pseudo-terminal at the given speed, announced as "PTY <path>";
    without our own copy of the far end the master sees when the program
    has the port open."""
    master, slave = os.openpty()
    tty.setraw(slave)
    attrs = termios.tcgetattr(slave)
    attrs[4] = attrs[5] = getattr(termios, "B%d" % baud)
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    print("PTY %s" % os.ttyname(slave), flush=True)
    if not keep_slave:
        os.close(slave)
    return master


def serve(master, meter, log, break_after_open_ms):
    watch_opening = break_after_open_ms is not None
    poller = select.poll()
    poller.register(master, select.POLLIN)
    port_open = not watch_opening
    wake_at = None
    while True:
        if not port_open:
            # An opening shows only as the hang-up ending, not as an event.
            timeout = 20
        elif wake_at is not None:
            timeout = max(0, int((wake_at - time.monotonic()) * 1000) + 1)
        else:
            timeout = 500
        events = dict(poller.poll(timeout)).get(master, 0)
        hung_up = bool(events & select.POLLHUP)
        if watch_opening and hung_up != (not port_open):
            port_open = not hung_up
            log("PORT OPEN" if port_open else "PORT CLOSED")
            wake_at = time.monotonic() + break_after_open_ms / 1000.0 if port_open else None
        data = b""
        # Bytes the program wrote just before closing still count.
        if events & select.POLLIN:
            try:
                data = os.read(master, 4096)
            except OSError:
                data = b""
        if data:
            wake_at = None
            meter.feed(data)
        elif wake_at is not None and time.monotonic() >= wake_at:
            wake_at = None
            meter.wake("open")
            meter.flush()
        elif hung_up or (events and not data):
            # Nobody has the port open: the master reports the hang-up at
            # once, so look again a little later.
            time.sleep(0.02)


def main():
    args = parser().parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master = open_pty(args.baud, args.break_after_open is None)
    meter = Meter(args, log, lambda data: write_all(master, data))
    serve(master, meter, log, args.break_after_open)


if __name__ == "__main__":
    main()
