#!/usr/bin/env python3
"""A Handar data logger on a pseudo-terminal: the 3P's password menu with its
store upload, or the 555's buffer dump.

3P (--model 3p, the default)
  A CR (after any text) while logged out shows "Password?". The password and
  CR show the main menu, which ends "4=Bye " (a wrong one: "Invalid" and the
  prompt again). At the menu "2" CR asks "Store(s): ", the store number CR
  asks "Start Time: ", a time (MM/DD/YY HH:MM:SS) CR asks "End Time: ", and
  the end time CR starts the upload: a header line
  "Store <n>  Interval=<--interval>", then the store's data lines whose time
  lies in the window, one at a time. Each data line is the line given
  (date, time, blank-separated values), a blank and two hexadecimal digits:
  the 8-bit sum of every character before them. CR asks for the next line;
  the repeat character (--repeat, "?") asks for the same line again. After
  the last line the menu comes back, CR LF ended. "4" CR logs out.

555 (--model 555)
  The received bytes ending with the buffer command (--command, "RDATA")
  make the logger send every --buffer line, CR LF ended, in the order given.

Contents
  --line "S|MM/DD/YY HH:MM:SS v1 v2 .."   a data line of store S (3P); repeat
  --buffer "M/D/Y H:M:S v1 v2 .."          a buffer line (555); repeat
  --interval HH:MM:SS (3P header), --password (3P, "secret")

Faults
  --bad-checksum N   the first N data lines sent carry a wrong checksum (-1:
                     every one)
  --no-checksum N    the first N data lines sent carry no checksum
  --split-line K     the K-th data line sent (from 1) comes in two pieces,
                     --split-pause-ms apart
  --overlong         a 3000-character line before the header
  --no-menu-after    nothing after the last data line
  --silent           nothing is ever answered

Events (one a line to --events): "PROMPT", "LOGIN ok", "LOGIN bad",
"MENU", "UPLOAD store=S start=.. end=..", "SENT <line>", "ACK", "RETRY",
"END", "BYE", "BUFFER <command>".
Written from the wire format only; it shares no code with the program.
"""

import argparse
import datetime
import os
import select
import time

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

MENU = "1=Status 2=Data 3=Time 4=Bye "


def checksum(text):
    return "%02X" % (sum(text.encode("latin-1")) & 0xFF)


def parse_time(text):
    return datetime.datetime.strptime(text.strip(), "%m/%d/%y %H:%M:%S")


def line_time(line):
    date, clock = line.split()[:2]
    month, day, year = (int(x) for x in date.split("/"))
    hour, minute, second = (int(x) for x in clock.split(":"))
    try:
        return datetime.datetime(2000 + year % 100, month, day, hour, minute, second)
    except ValueError:
        # A line with an impossible date is sent whatever the window.
        return None


class Handar3P:
    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send = send
        self.state = "idle"
        self.text = b""
        self.store = 0
        self.start = None
        self.pending = []
        self.current = None
        self.sent_count = 0
        self.bad_left = args.bad_checksum
        self.nocs_left = args.no_checksum
        self.stores = {}
        for item in args.line:
            store, line = item.split("|", 1)
            self.stores.setdefault(int(store), []).append(line.strip())

    def on_bytes(self, data):
        for byte in data:
            ch = bytes([byte])
            if self.state == "sending":
                if ch == b"\r":
                    self.log("ACK")
                    self.next_line()
                elif ch == self.args.repeat.encode("latin-1")[:1]:
                    self.log("RETRY")
                    self.send_current()
                continue
            if ch == b"\r":
                text = self.text.decode("latin-1")
                self.text = b""
                self.on_line(text)
            elif ch != b"\n":
                self.text += ch

    def on_line(self, text):
        if self.state == "idle":
            self.log("PROMPT")
            self.send(b"\r\nPassword?")
            self.state = "password"
        elif self.state == "password":
            if text == self.args.password:
                self.log("LOGIN ok")
                self.show_menu(False)
            else:
                self.log("LOGIN bad")
                self.send(b"\r\nInvalid\r\nPassword?")
        elif self.state == "menu":
            if text.strip() == "2":
                self.state = "store"
                self.send(b"\r\nStore(s): ")
            elif text.strip() == "4":
                self.log("BYE")
                self.state = "idle"
                self.send(b"\r\nBye\r\n")
            else:
                self.show_menu(False)
        elif self.state == "store":
            self.store = int(text.strip() or "0")
            self.state = "start"
            self.send(b"\r\nStart Time: ")
        elif self.state == "start":
            self.start = parse_time(text)
            self.state = "end"
            self.send(b"\r\nEnd Time: ")
        elif self.state == "end":
            end = parse_time(text)
            self.log("UPLOAD store=%d start=%s end=%s" % (self.store, self.start.strftime("%m/%d/%y %H:%M:%S"),
                                                          end.strftime("%m/%d/%y %H:%M:%S")))
            self.begin_upload(end)

    def show_menu(self, line_end):
        self.log("MENU")
        self.state = "menu"
        self.send(("\r\n" + MENU + ("\r\n" if line_end else "")).encode("latin-1"))

    def begin_upload(self, end):
        self.pending = []
        for line in self.stores.get(self.store, []):
            when = line_time(line)
            if when is None or self.start <= when <= end:
                self.pending.append(line)
        self.state = "sending"
        if self.args.overlong:
            self.send(b"\r\n" + b"#" * 3000 + b"\r\n")
        self.send(("\r\nStore %d  Interval=%s\r\n" % (self.store, self.args.interval)).encode("latin-1"))
        self.next_line()

    def next_line(self):
        if not self.pending:
            self.current = None
            self.log("END")
            self.state = "menu"
            if not self.args.no_menu_after:
                self.show_menu(True)
            return
        self.current = self.pending.pop(0)
        self.send_current()

    def send_current(self):
        if self.current is None:
            return
        body = self.current + " "
        if self.nocs_left != 0:
            self.nocs_left -= 1
            wire = body.rstrip()
        elif self.bad_left != 0:
            self.bad_left -= 1
            good = int(checksum(body), 16)
            wire = body + "%02X" % ((good + 1) & 0xFF)
        else:
            wire = body + checksum(body)
        self.sent_count += 1
        self.log("SENT " + wire)
        data = (wire + "\r\n").encode("latin-1")
        if self.sent_count == self.args.split_line:
            half = len(data) // 2
            self.send(data[:half])
            time.sleep(self.args.split_pause_ms / 1000.0)
            self.send(data[half:])
        else:
            self.send(data)


class Handar555:
    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send = send
        self.received = b""

    def on_bytes(self, data):
        self.received = (self.received + data)[-256:]
        command = self.args.command.encode("latin-1")
        if self.received.endswith(command):
            self.received = b""
            self.log("BUFFER " + self.args.command)
            for line in self.args.buffer:
                self.send((line + "\r\n").encode("latin-1"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--baud", type=int, default=9600)
    parser.add_argument("--model", choices=("3p", "555"), default="3p")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--repeat", default="?")
    parser.add_argument("--interval", default="00:15:00")
    parser.add_argument("--line", action="append", default=[])
    parser.add_argument("--buffer", action="append", default=[])
    parser.add_argument("--command", default="RDATA")
    parser.add_argument("--bad-checksum", type=int, default=0)
    parser.add_argument("--no-checksum", type=int, default=0)
    parser.add_argument("--split-line", type=int, default=0)
    parser.add_argument("--split-pause-ms", type=int, default=400)
    parser.add_argument("--overlong", action="store_true")
    parser.add_argument("--no-menu-after", action="store_true")
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master = open_raw_pty(args.baud)

    def send(data):
        # Written in full: a long line must not lose its end to a full pty.
        view = memoryview(data)
        deadline = time.monotonic() + 5.0
        while view and time.monotonic() < deadline:
            try:
                n = os.write(master, view)
                view = view[n:]
            except BlockingIOError:
                select.select([], [master], [], 0.05)
            except OSError:
                return

    handler = (Handar3P if args.model == "3p" else Handar555)(args, log, send)
    while True:
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            continue
        try:
            data = os.read(master, 512)
        except (BlockingIOError, OSError):
            # No program has the terminal open: wait instead of spinning.
            time.sleep(0.05)
            continue
        if args.silent:
            continue
        handler.on_bytes(data)


if __name__ == "__main__":
    main()
