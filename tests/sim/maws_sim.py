#!/usr/bin/env python3
"""A Vaisala MAWS automatic weather station on a pseudo-terminal.

The first line on stdout is "PTY <path>". Usage:

  maws_sim.py [--events FILE] [--root DIR] [--start closed|open]
              [--parms NAME:TEXT,...] [--first "YYYY-MM-DD HH:MM:SS"]
              [--interval S] [--count N] [--invalid-every M]
              [--log-file NAME]... [--cfg-file NAME]... [--log-off]
              [--unknown-setup]
              [--ids 0xID,...] [--unset altitude,pslevel] [--fault FAULT]...

The log (what the station has recorded):
  --parms NAME:TEXT,...  the logged parameters in column order (default
                         "TA:Air temperature,RH:Relative humidity,PA:Air
                         pressure"); "logstatus" lists them
  --first TIME           the first sample's time, station clock (default
                         "2005-01-01 00:00:00"); "today" or "yesterday" is
                         that day's midnight
  --interval S           seconds between samples (default 600)
  --count N              number of samples (default 12)
  --invalid-every M      sample i (from 0) with i % M == M - 1 has its
                         second parameter (the first when there is one)
                         invalid: status "N", value "///"
Sample i of parameter k (both from 0) is (k + 1) x 10 + i / 10, shown with
one decimal.

The station's files live under --root (default a temporary folder, removed
at the end) in the folders Log and Cfg. Each day that has samples gets a
daily log file Log/L1yymmdd.dat in the binary MAWS log format: a 4-byte
count N, N x (text, text, byte 2) where a text is a 4-byte length and its
characters; then one station information record (tag 253, thirteen 4-byte
words) and one data record per sample: tag 251, the time (4 bytes: the
station clock's time counted as seconds since 1970 UTC), two 4-byte words 0,
a count byte N, and N x (status 2 bytes: 1 valid, 2 invalid; parameter index
1 byte; value 4-byte IEEE single). Everything big-endian. --log-file NAME
adds a file of that name (header only unless samples fall on its day);
--cfg-file NAME puts a file into Cfg. Files start read-only ("r"): "del"
needs "chmod NAME rw" first.

A station of unknown setup (--unknown-setup) leaves "999" unanswered
until it runs a setup: a "reset" after a file came into /Cfg by "zr"
("SETUP <name>" event).

Report mode (--start closed, the default): "999" answers the id line
":00KVID01 0x... 0x..." (--ids, default 0x00010001 upwards, one per
parameter), "000" the data line ":00KVDA01 v1 v2 ..." of the last sample;
each line ends with CR LF and is followed by its checksum, four hex digits
of the 16-bit sum of the line's signed character codes plus 13 and 10, then
CR LF. "open" CR opens the shell: "opened" CR LF "> ". CR alone answers
nothing.

Shell: a command ends with CR; the station echoes it as a line, answers,
and ends with the prompt "> " (no line end). CR alone: the prompt.
  close                       "closed"; back to report mode
  altitude [M], pslevel [M]   show "Station altitude = 12.50" (not set:
                              "Station altitude not set"), "Pressure sensor
                              level = 1.50", or set (--unset names the
                              ones that start not set)
  ADCAL1|ADCAL6 [G O]         show "ADCAL6 gain = 1000" "ADCAL6 offset =
                              -20", or set
  winddircal0 [O]             show "Wind direction offset = 5", or set
  battery [C]                 show "Remaining=45.2 Ah" "Capacity=60.0 Ah"
                              "Ext.DC=13.1 V" "Internal temperature=21.5 C",
                              or set the capacity
  time H M S y m d            set the clock
  cd DIR, dir [DIR|NAME]      folders "/", "/Log", "/Cfg"; a listing is one
                              line per file "NAME  SIZE  MODE", then
                              "  N files, B bytes used: F bytes free"; a
                              missing folder or file: "Error: Not found"
  chmod NAME MODE, del NAME   file modes; "del" of a file without "w":
                              "Error: File is read-only"
  zs NAME                     sends the file with a real "sz" (lrzsz), its
                              bytes relayed through the simulator; then the
                              prompt
  zr                          receives a file into the current folder with a
                              real "rz"; then the prompt
  reset                       "Resetting..."; after --reset-ms (300) the
                              banner "MAWS Lizard v3.00" and "Running setup";
                              back to report mode
  LOGFS ERASE                 after --erase-ms (300) "Resetting", then the
                              banner; the log and its files are gone; back
                              to report mode
  logstatus L1                "Logging ON" (--log-off: "Logging OFF"), one
                              line "NAME:TEXT" per parameter ("NAME" alone
                              for one without a text), an empty line
  logshow L1 dYYMMDDhhmm N C...   a header line, then up to N samples from
                              that minute on, each "YYYY-MM-DD hh:mm:ss"
                              and per column C a status ("V" valid, "N"
                              not) and a value, then an empty line
  logshownext L1 N            the next N samples the same way (none left:
                              the header line and the empty line)
  anything else               "Error: Unknown command"

Faults (--fault KIND[@WORD]; each use logs "FAULT <kind>"):
  silent               answers nothing at all
  stall@WORD           a command beginning with WORD gets no echo, no answer
  badecho@WORD         its echo is replaced by "?"
  noprompt@WORD        no prompt after it
  zcut=BYTES           "zs" stops relaying sz after BYTES bytes, ends sz
                       and sends the cancel sequence (CAN x 8, BS x 8)
  lowmem               every log-show header line is "Warning: low free
                       memory" followed by the header
  endless              "logshownext" always answers an empty batch, and
                       "logshow" does too once the samples are used up
  badlines             each log-show batch also shows a line without a
                       time stamp and a record with one pair too few
  badsum               the poll checksums are one off
  nolf                 the poll checksum follows the CR directly
  setuperror           "reset" ends with "Errorneous setup"
  noresetting          "reset" and "LOGFS ERASE" never say "Resetting"
  badvalue@WORD        a shown value of altitude, pslevel, ADCAL*,
                       winddircal0 or battery reads "??"

Events (--events FILE, one a line): "CMD <line>" per shell command, "OPEN",
"CLOSE", "POLL 999", "POLL 000", "SET <word> <args>", "TIME <args>",
"CHMOD <name> <mode>", "DEL <name>", "ZS <name> rc=<rc> bytes=<n>",
"ZSCUT <name>", "ZR <name> size=<n>", "RESET", "ERASE", "LOGSTATUS",
"LOGSHOW since=<YYYY-MM-DD hh:mm> count=<N> cols=<C,...> sent=<S>",
"LOGSHOWNEXT count=<N> sent=<S>", "FAULT <kind>".

Written from the protocol description only; it shares no code with the
program.
"""

import argparse
import calendar
import datetime
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty

from simlink import end_quietly_on_sigterm, event_logger

PROMPT = b"> "
BANNER = b"MAWS Lizard v3.00\r\n"
CANCEL = b"\x18" * 8 + b"\x08" * 8


def write_all(fd, data):
    view = memoryview(data)
    while view:
        try:
            written = os.write(fd, view)
        except BlockingIOError:
            select.select([], [fd], [], 1.0)
            continue
        view = view[written:]


def first_sample_time(text):
    """--first: a time, or "today" / "yesterday" (local midnight)."""
    if text in ("today", "yesterday"):
        midnight = datetime.datetime.combine(datetime.date.today(), datetime.time())
        return midnight - datetime.timedelta(days=1 if text == "yesterday" else 0)
    return datetime.datetime.strptime(text, "%Y-%m-%d %H:%M:%S")


def checksum(line):
    total = sum(b - 256 if b > 127 else b for b in line) + 13 + 10
    return total & 0xFFFF


class Faults:
    def __init__(self, texts, log):
        self.log = log
        self.items = []
        for text in texts:
            kind, _, where = text.partition("@")
            kind, _, value = kind.partition("=")
            self.items.append((kind, value, where))

    def find(self, kind, word=None):
        for k, value, where in self.items:
            if k != kind:
                continue
            if where and (word is None or not word.lower().startswith(where.lower())):
                continue
            self.log("FAULT %s" % kind)
            return value if value else True
        return None


class Station:
    def __init__(self, args, log, out):
        self.args = args
        self.log = log
        self.out = out
        self.faults = Faults(args.fault, log)
        self.shell = args.start == "open"
        self.buffer = b""
        self.cwd = "/"
        self.timers = []  # (when, bytes, action)
        self.transfer = None
        self.parms = [p.partition(":")[::2] for p in args.parms.split(",") if p]
        self.first = first_sample_time(args.first)
        self.samples = [self.first + datetime.timedelta(seconds=i * args.interval) for i in range(args.count)]
        self.show_next = len(self.samples)
        self.ids = [int(x, 16) for x in args.ids.split(",")] if args.ids else \
            [0x00010001 + k for k in range(len(self.parms))]
        self.settings = {"altitude": "12.50", "pslevel": "1.50", "winddircal0": "5",
                         "ADCAL1": ("1000", "-20"), "ADCAL6": ("2000", "15"), "battery": "60.0"}
        for key in args.unset.split(","):
            if key in ("altitude", "pslevel"):
                self.settings[key] = None
        self.root = args.root
        self.setup_received = None
        self.setup_running = False
        self.modes = {}
        for folder in ("Log", "Cfg"):
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        self.write_log_files()
        for name in args.cfg_file:
            self.put_file("Cfg", name, b"setup\r\n")

    # ---- the log

    def value(self, k, i):
        every = self.args.invalid_every
        bad_k = 1 if len(self.parms) > 1 else 0
        if every and i % every == every - 1 and k == bad_k:
            return None
        return (k + 1) * 10 + i / 10.0

    def put_file(self, folder, name, data):
        with open(os.path.join(self.root, folder, name), "wb") as f:
            f.write(data)
        self.modes[(folder, name)] = "r"

    def write_log_files(self):
        days = {}
        for i, when in enumerate(self.samples):
            days.setdefault(when.date(), []).append(i)
        names = {"L1%02d%02d%02d.dat" % (d.year % 100, d.month, d.day): idx for d, idx in days.items()}
        for extra in self.args.log_file:
            names.setdefault(extra, [])
        for name, indexes in names.items():
            self.put_file("Log", name, self.log_file_bytes(indexes))

    def log_file_bytes(self, indexes):
        def text(s):
            raw = s.encode("latin-1")
            return struct.pack(">i", len(raw)) + raw

        data = struct.pack(">i", len(self.parms))
        for name, desc in self.parms:
            data += text(name) + text(desc) + b"\x02"
        data += b"\xfd" + struct.pack(">13i", *range(1, 14))
        for i in indexes:
            stamp = calendar.timegm(self.samples[i].timetuple())
            data += b"\xfb" + struct.pack(">iiiB", stamp, 0, 0, len(self.parms))
            for k in range(len(self.parms)):
                v = self.value(k, i)
                data += struct.pack(">HBf", 1 if v is not None else 2, k, v if v is not None else 0.0)
        return data

    def record_line(self, i, columns, drop=0):
        parts = [self.samples[i].strftime("%Y-%m-%d %H:%M:%S")]
        for c in columns[:len(columns) - drop]:
            v = self.value(c - 1, i) if 1 <= c <= len(self.parms) else None
            parts.append("V %.1f" % v if v is not None else "N ///")
        return (" ".join(parts) + "\r\n").encode()

    def batch(self, first, count, columns):
        out = b""
        if self.faults.find("lowmem"):
            out += b"Warning: low free memory\r\n"
        out += b"Date       Time     " + " ".join(self.parms[c - 1][0] for c in columns
                                                 if 1 <= c <= len(self.parms)).encode() + b"\r\n"
        if self.faults.find("badlines"):
            out += b"no time stamp on this line\r\n"
            if first < len(self.samples):
                out += self.record_line(first, columns, drop=1)
        last = min(first + count, len(self.samples))
        for i in range(first, last):
            out += self.record_line(i, columns)
        self.show_next = last
        return out + b"\r\n", last - first

    # ---- bytes in

    def feed(self, data):
        if self.transfer is not None:
            self.transfer.to_peer(data)
            return
        if self.faults.find("silent"):
            return
        for byte in data:
            if self.transfer is not None:
                self.transfer.to_peer(bytes([byte]))
                continue
            ch = bytes([byte])
            if self.shell:
                if ch == b"\r":
                    line, self.buffer = self.buffer, b""
                    self.command(line.decode("latin-1"))
                elif byte >= 0x20:
                    self.buffer += ch
            else:
                self.report_mode(ch)

    def report_mode(self, ch):
        if ch == b"\r":
            if self.buffer.endswith(b"open"):
                self.log("OPEN")
                self.shell = True
                self.cwd = "/"
                self.out(b"opened\r\n" + PROMPT)
            self.buffer = b""
            return
        self.buffer = (self.buffer + ch)[-16:]
        for code, builder in ((b"999", self.id_line), (b"000", self.data_line)):
            if self.buffer.endswith(code):
                self.buffer = b""
                self.log("POLL %s" % code.decode())
                if code == b"999" and self.args.unknown_setup and not self.setup_running:
                    return
                line = builder()
                total = checksum(line)
                if self.faults.find("badsum"):
                    total = (total + 1) & 0xFFFF
                gap = b"\r" if self.faults.find("nolf") else b"\r\n"
                self.out(line + gap + b"%04X" % total + b"\r\n")

    def id_line(self):
        return (":00KVID01 " + " ".join("0x%08X" % i for i in self.ids)).encode()

    def data_line(self):
        i = len(self.samples) - 1
        values = [self.value(k, i) if i >= 0 else None for k in range(len(self.parms))]
        return (":00KVDA01 " + " ".join("%.1f" % v if v is not None else "-9999999" for v in values)).encode()

    # ---- the shell

    def reply(self, word, echo, body, prompt=True):
        if self.faults.find("badecho", word):
            echo = "?"
        out = echo.encode("latin-1") + b"\r\n" + body
        if prompt and not self.faults.find("noprompt", word):
            out += PROMPT
        self.out(out)

    def later(self, delay_ms, data, action=None):
        self.timers.append((time.monotonic() + delay_ms / 1000.0, data, action))

    def folder_of(self, path):
        """(folder, name) of a path from the current folder; name may be ''."""
        full = path if path.startswith("/") else self.cwd.rstrip("/") + "/" + path
        parts = [p for p in full.split("/") if p]
        if not parts:
            return "", ""
        if parts[0] not in ("Log", "Cfg") or len(parts) > 2:
            return None, None
        return parts[0], parts[1] if len(parts) == 2 else ""

    def listing(self, arg):
        folder, name = self.folder_of(arg) if arg else self.folder_of(self.cwd)
        if folder is None:
            return b"Error: Not found\r\n"
        if folder == "":
            return b"Log  <DIR>\r\nCfg  <DIR>\r\n  0 files, 0 bytes used: 1000000 bytes free\r\n"
        path = os.path.join(self.root, folder)
        names = sorted(os.listdir(path))
        if name:
            if name not in names:
                return b"Error: Not found\r\n"
            names = [name]
        out = b""
        used = 0
        for n in names:
            size = os.path.getsize(os.path.join(path, n))
            used += size
            out += ("%-14s %8d  %s\r\n" % (n, size, self.modes.get((folder, n), "rw"))).encode()
        return out + ("  %d files, %d bytes used: %d bytes free\r\n" % (len(names), used, 1000000 - used)).encode()

    def command(self, line):
        words = line.split()
        word = words[0] if words else ""
        if not words:
            self.out(b"\r\n" + PROMPT)
            return
        self.log("CMD %s" % line)
        if self.faults.find("stall", word):
            return
        handler = getattr(self, "cmd_" + word.lower(), None)
        if word == "LOGFS" and words[1:2] == ["ERASE"]:
            handler = self.cmd_logfs_erase
        if handler is None:
            self.reply(word, line, b"Error: Unknown command\r\n")
            return
        handler(word, line, words[1:])

    def cmd_close(self, word, line, args):
        self.log("CLOSE")
        self.shell = False
        self.reply(word, line, b"closed\r\n", prompt=False)

    def shown(self, word, text):
        return b"??" if self.faults.find("badvalue", word) else text.encode()

    def cmd_altitude(self, word, line, args):
        self.level(word, line, args, b"Station altitude")

    def cmd_pslevel(self, word, line, args):
        self.level(word, line, args, b"Pressure sensor level")

    def level(self, word, line, args, label):
        key = word.lower()
        if args:
            self.settings[key] = args[0]
            self.log("SET %s %s" % (key, " ".join(args)))
            self.reply(word, line, b"")
        elif self.settings[key] is None:
            self.reply(word, line, label + b" not set\r\n")
        else:
            self.reply(word, line, label + b" = " + self.shown(word, self.settings[key]) + b"\r\n")

    def cmd_adcal1(self, word, line, args):
        self.adcal(word, line, args)

    def cmd_adcal6(self, word, line, args):
        self.adcal(word, line, args)

    def adcal(self, word, line, args):
        key = word.upper()
        if len(args) >= 2:
            self.settings[key] = (args[0], args[1])
            self.log("SET %s %s" % (key, " ".join(args)))
            self.reply(word, line, b"")
            return
        gain, offset = self.settings[key]
        body = key.encode() + b" gain = " + self.shown(word, gain) + b"\r\n" + \
            key.encode() + b" offset = " + self.shown(word, offset) + b"\r\n"
        self.reply(word, line, body)

    def cmd_winddircal0(self, word, line, args):
        if args:
            self.settings["winddircal0"] = args[0]
            self.log("SET winddircal0 %s" % args[0])
            self.reply(word, line, b"")
        else:
            self.reply(word, line, b"Wind direction offset = " + self.shown(word, self.settings["winddircal0"]) +
                       b"\r\n")

    def cmd_battery(self, word, line, args):
        if args:
            self.settings["battery"] = args[0]
            self.log("SET battery %s" % args[0])
            self.reply(word, line, b"")
            return
        body = b"Remaining=" + self.shown(word, "45.2") + b" Ah\r\nCapacity=" + \
            self.shown(word, self.settings["battery"]) + b" Ah\r\nExt.DC=13.1 V\r\nInternal temperature=21.5 C\r\n"
        self.reply(word, line, body)

    def cmd_time(self, word, line, args):
        self.log("TIME %s" % " ".join(args))
        self.reply(word, line, b"" if len(args) == 6 else b"Error: Bad time\r\n")

    def cmd_cd(self, word, line, args):
        folder, name = self.folder_of(args[0]) if args else ("", "")
        if folder is None or name:
            self.reply(word, line, b"Error: Not found\r\n")
            return
        self.cwd = "/" + folder if folder else "/"
        self.reply(word, line, b"")

    def cmd_dir(self, word, line, args):
        self.reply(word, line, self.listing(args[0] if args else ""))

    def existing(self, name):
        folder, base = self.folder_of(name)
        if not folder or not base or not os.path.exists(os.path.join(self.root, folder, base)):
            return None, None
        return folder, base

    def cmd_chmod(self, word, line, args):
        folder, base = self.existing(args[0]) if len(args) == 2 else (None, None)
        if folder is None:
            self.reply(word, line, b"Error: Not found\r\n")
            return
        self.modes[(folder, base)] = args[1]
        self.log("CHMOD %s %s" % (base, args[1]))
        self.reply(word, line, b"")

    def cmd_del(self, word, line, args):
        folder, base = self.existing(args[0]) if args else (None, None)
        if folder is None:
            self.reply(word, line, b"Error: Not found\r\n")
        elif "w" not in self.modes.get((folder, base), "rw"):
            self.reply(word, line, b"Error: File is read-only\r\n")
        else:
            os.remove(os.path.join(self.root, folder, base))
            self.modes.pop((folder, base), None)
            self.log("DEL %s" % base)
            self.reply(word, line, b"")

    def cmd_zs(self, word, line, args):
        folder, base = self.existing(args[0]) if args else (None, None)
        if folder is None:
            self.reply(word, line, b"Error: Not found\r\n")
            return
        self.reply(word, line, b"", prompt=False)
        cut = self.faults.find("zcut")
        self.transfer = Transfer(["sz", "-q", base], os.path.join(self.root, folder), self,
                                 "ZS %s" % base, int(cut) if cut else None)

    def cmd_zr(self, word, line, args):
        folder = self.cwd.strip("/") or "Cfg"
        self.reply(word, line, b"", prompt=False)
        self.transfer = Transfer(["rz", "-q", "-y"], os.path.join(self.root, folder), self, "ZR", None)

    def transfer_done(self, transfer, rc):
        self.transfer = None
        if transfer.label == "ZR":
            path = transfer.folder
            for n in sorted(os.listdir(path)):
                if n not in transfer.before:
                    self.modes[(os.path.basename(path), n)] = "r"
                    self.log("ZR %s size=%d" % (n, os.path.getsize(os.path.join(path, n))))
                    if os.path.basename(path) == "Cfg":
                        self.setup_received = n
        elif transfer.cut_done:
            self.log("ZSCUT %s" % transfer.label[3:])
        else:
            self.log("%s rc=%d bytes=%d" % (transfer.label, rc, transfer.sent))
        self.buffer = b""
        self.out(b"\r\n" + PROMPT)

    def cmd_reset(self, word, line, args):
        self.log("RESET")
        if self.setup_received is not None and not self.faults.find("setuperror"):
            self.setup_running = True
            self.log("SETUP %s" % self.setup_received)
        self.reply(word, line, b"", prompt=False)
        self.shell = False
        if self.faults.find("noresetting"):
            return
        self.out(b"Resetting...\r\n")
        ending = b"Errorneous setup\r\n" if self.faults.find("setuperror") else b"Running setup\r\n"
        self.later(self.args.reset_ms, BANNER + ending)

    def cmd_logfs_erase(self, word, line, args):
        self.log("ERASE")
        self.reply(word, line, b"", prompt=False)
        self.shell = False
        if self.faults.find("noresetting"):
            return

        def erase():
            for n in os.listdir(os.path.join(self.root, "Log")):
                os.remove(os.path.join(self.root, "Log", n))
            self.samples = []
            self.show_next = 0

        self.later(self.args.erase_ms, b"Resetting\r\n", erase)
        self.later(self.args.erase_ms * 2, BANNER)

    def cmd_logstatus(self, word, line, args):
        self.log("LOGSTATUS")
        body = b"Logging OFF\r\n" if self.args.log_off else b"Logging ON\r\n"
        for name, desc in self.parms:
            body += (("%s:%s" % (name, desc) if desc else name) + "\r\n").encode()
        self.reply(word, line, body + b"\r\n")

    def cmd_logshow(self, word, line, args):
        try:
            stamp = args[1]
            since = datetime.datetime.strptime(stamp[1:], "%y%m%d%H%M")
            count = int(args[2])
            columns = [int(c) for c in args[3:]]
        except (IndexError, ValueError):
            self.reply(word, line, b"Error: Bad arguments\r\n")
            return
        first = next((i for i, t in enumerate(self.samples) if t >= since), len(self.samples))
        if self.faults.find("endless"):
            first = len(self.samples)
        self.columns = columns
        body, sent = self.batch(first, count, columns)
        self.log("LOGSHOW since=%s count=%d cols=%s sent=%d" % (since.strftime("%Y-%m-%d %H:%M"), count,
                                                                ",".join(map(str, columns)), sent))
        self.reply(word, line, body)

    def cmd_logshownext(self, word, line, args):
        try:
            count = int(args[1])
        except (IndexError, ValueError):
            self.reply(word, line, b"Error: Bad arguments\r\n")
            return
        first = len(self.samples) if self.faults.find("endless") else self.show_next
        body, sent = self.batch(first, count, getattr(self, "columns", []))
        self.log("LOGSHOWNEXT count=%d sent=%d" % (count, sent))
        self.reply(word, line, body)


class Transfer:
    """A real lrzsz program whose bytes the station relays to and from the
    line."""

    def __init__(self, command, folder, station, label, cut):
        self.station = station
        self.folder = folder
        self.label = label
        self.cut = cut
        self.cut_done = False
        self.sent = 0
        self.before = set(os.listdir(folder))
        self.process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        os.set_blocking(self.process.stdout.fileno(), False)

    def fd(self):
        return self.process.stdout.fileno()

    def to_peer(self, data):
        if self.cut_done:
            return
        try:
            self.process.stdin.write(data)
        except (BrokenPipeError, OSError):
            pass

    def from_peer(self):
        """Relays what the program wrote; True once it has ended."""
        try:
            data = os.read(self.fd(), 65536)
        except BlockingIOError:
            return False
        except OSError:
            data = b""
        if not data:
            self.process.wait()
            return True
        if self.cut is not None and self.sent + len(data) >= self.cut:
            data = data[:max(0, self.cut - self.sent)]
            self.station.out(data)
            self.sent += len(data)
            self.cut_done = True
            self.process.kill()
            self.process.wait()
            self.station.out(CANCEL)
            return True
        self.sent += len(data)
        self.station.out(data)
        return False


def serve(master, station):
    while True:
        now = time.monotonic()
        for timer in sorted(t for t in station.timers if t[0] <= now):
            station.timers.remove(timer)
            if timer[2] is not None:
                timer[2]()
            station.out(timer[1])
        waits = [t[0] - now for t in station.timers]
        timeout = max(0.0, min(waits)) if waits else 0.5
        readers = [master]
        if station.transfer is not None:
            readers.append(station.transfer.fd())
        ready, _, _ = select.select(readers, [], [], timeout)
        if station.transfer is not None and station.transfer.fd() in ready:
            transfer = station.transfer
            if transfer.from_peer():
                station.transfer_done(transfer, transfer.process.returncode)
        if master in ready:
            try:
                data = os.read(master, 4096)
            except OSError:
                data = b""
            if data:
                station.feed(data)
            else:
                time.sleep(0.02)


def parser():
    result = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    result.add_argument("--events")
    result.add_argument("--root", help="the station's file system (default: a temporary folder)")
    result.add_argument("--start", default="closed", choices=["closed", "open"])
    result.add_argument("--parms", default="TA:Air temperature,RH:Relative humidity,PA:Air pressure")
    result.add_argument("--first", default="2005-01-01 00:00:00")
    result.add_argument("--interval", type=int, default=600)
    result.add_argument("--count", type=int, default=12)
    result.add_argument("--invalid-every", type=int, default=0)
    result.add_argument("--log-file", action="append", default=[])
    result.add_argument("--cfg-file", action="append", default=[])
    result.add_argument("--log-off", action="store_true")
    result.add_argument("--unknown-setup", action="store_true")
    result.add_argument("--ids", default="")
    result.add_argument("--unset", default="", help="altitude,pslevel: shown as not set")
    result.add_argument("--reset-ms", type=int, default=300)
    result.add_argument("--erase-ms", type=int, default=300)
    result.add_argument("--baud", type=int, default=9600)
    result.add_argument("--fault", action="append", default=[])
    return result


def main():
    args = parser().parse_args()
    end_quietly_on_sigterm()
    signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    log = event_logger(args.events)
    own_root = args.root is None
    if own_root:
        args.root = tempfile.mkdtemp(prefix="maws_sim_")
    master, slave = os.openpty()
    tty.setraw(slave)
    attrs = termios.tcgetattr(slave)
    attrs[4] = attrs[5] = getattr(termios, "B%d" % args.baud)
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    station = Station(args, log, lambda data: write_all(master, data))
    print("PTY %s" % os.ttyname(slave), flush=True)
    try:
        serve(master, station)
    finally:
        if station.transfer is not None:
            station.transfer.process.kill()
        if own_root:
            shutil.rmtree(args.root, ignore_errors=True)


if __name__ == "__main__":
    main()
