#!/usr/bin/env python3
"""A YSI 6-series sonde on a pseudo-terminal, driven through its "# " command
line, with a small VT100 menu tree to be left by escapes.

Command line: every character is echoed as typed; CR ends the command, which
the sonde answers and follows with the prompt "# ".
  dir                  the file directory: "==========" rule, "File ...
                       Description" header, "----------" underline, one row
                       per file, closing "==========".
  status N             the value line of N, then "OK".
  uploadwin N FROM TO  one line starting the Kermit transfer, then the file
                       sent by a real "gkermit -s"; or "OK" when the window
                       holds nothing.
  menu                 the main menu.
  para                 the parameter codes in report order (--para).
  measure 1|0          start or stop the sensors: "OK".
  data                 one line of values (--data).
  twipe                the wipe's answer (--twipe).
  run                  continuous output: one --run-line every --run-period
                       seconds until ESC (back to the prompt) or, with
                       --run-stop-after N, silence after N lines of the
                       first run.
  newcal               a new calibration: "OK", the point count back to 0.
  calibrate CODE VAL   "OK" and the next point; a reply that holds "warn"
                       waits for "override" to count the point.
  calpoints            the point the calibration expects next.
  override             takes the warned point; no reply line.
  ver, sdiaddr         the firmware version (--version) and SDI-12 address.
  --reply WORD=A;B     the replies of WORD in turn (the last repeating), in
                       place of the above: "?..." refusals, "warn ..." and
                       "err ..." calibration answers, a reply without "OK".
  --busy N             the next N of these words answer "Sonde is busy".
CAN bytes (0x18) at the command line are counted, not echoed.

Menus: a screen starts with ESC "[2J" ESC "[1;1H" and its title bar, and ends
with "Select option (0 for previous menu): ". A digit or letter key opens the
item, ESC or "0" climbs one level, CR answers with a line end and redraws.
At the main menu ESC asks "Exit menu (Y/N)? ", and "Y" returns to the command
line, which announces itself with a "Type MENU" line before the prompt.
  Main: 1 Run setup (2: Logging or Unattended setup, "Interval=" line),
        3 File (1: directory listing, 2: upload listing; both without a
        title bar, their first line "  File ..."), 5 System setup (1, 1:
        "Date & time setup" with the date format, "Date=" and "Time=").
  A file key in the upload listing opens "Time window": 2 and 3 ask
  " date:" and " time:" for the window start, 1 opens "File type", whose 1
  starts the transfer ("...receiving procedure...", then gkermit) and
  returns to the upload listing. With --short-dir the listings show name and
  size only and a file key opens its "File details" screen.

Options:
  --row "NUM|BEGIN_DATE|BEGIN_TIME|END_DATE|END_TIME|MINUTES|DESCRIPTION"
                       a directory row (repeatable; the years as written)
  --dir-broken N       the first N "dir" commands list a broken header
  --status N=V1;V2     the values of "status N", one per request, the last
                       repeating
  --upload MODE        kermit (default), ok (nothing in the window), fail
                       (the transfer is refused with a Kermit error packet)
  --upload-file PATH   the file that gkermit sends
  --cut-kermit-after N the transfer is cut once N bytes of gkermit's have
                       gone out: gkermit is stopped and an error packet
                       follows ("KERMIT END cut")
  --start-menu PATH    start inside the menus, e.g. "Main/Run setup/Logging"
  --no-echo-for WORD   commands starting with WORD are not echoed
  --menu-logging 0|1   the Run setup item 2 opens "Logging" (1) or
                       "Unattended setup" (0)
  --menu-interval, --menu-date, --menu-time, --menu-date-format
                       what the logging and date screens show
  --short-dir          listings of name and size only

Events: "CMD <command>", "RUN LINE <n>", "CAL <code> <value> <point>",
"NEWCAL", "OVERRIDE <point>", "UPLOADWIN <args>", "KERMIT END <code>", "CAN",
"MENU <screen>", "EXIT MENU", "WINDOW DATE|TIME <typed>", "MENU UPLOAD".
Written from the protocol description only; it shares no code with the
program.
"""

import argparse
import os
import select
import subprocess
import time
import tty

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

ESC = b"\x1b"
CAN = 0x18

def kermit_packet(kind, seq, data):
    body = bytes([32 + len(data) + 3, 32 + seq % 64]) + kind.encode() + data
    total = sum(body)
    check = 32 + ((total + ((total & 192) >> 6)) & 63)
    return b"\x01" + body + bytes([check]) + b"\r"


class Sonde:
    def __init__(self, args, master, log):
        self.args = args
        self.master = master
        self.log = log
        self.line = b""
        self.dir_broken = args.dir_broken
        self.status = {}
        for entry in args.status:
            key, _, values = entry.partition("=")
            self.status[key] = values.split(";")
        self.menu = []
        self.exit_question = False
        self.input = None
        self.typed = b""
        self.replies = {}
        for entry in args.reply:
            key, _, values = entry.partition("=")
            self.replies[key] = values.split(";")
        self.busy = args.busy
        self.running = False
        self.run_sent = 0
        self.next_run = 0.0
        self.cal_point = 0
        self.warned = False
        if args.start_menu:
            self.menu = args.start_menu.split("/")

    def send(self, data):
        if isinstance(data, str):
            data = data.encode("ascii")
        os.write(self.master, data)

    # ---------------------------------------------------------- menus
    def rows(self):
        for row in self.args.row:
            yield row.split("|")

    def listing_lines(self):
        lines = []
        for index, (num, bdate, btime, edate, etime, minutes, desc) in enumerate(self.rows()):
            key = str(index + 1) if index < 9 else chr(ord("A") + index - 9)
            if self.args.short_dir:
                lines.append("%s-%-12s %6d" % (key, desc, 1000 + index))
                continue
            minutes = int(minutes)
            interval = "Discrete" if minutes == 0 else "%02d:%02d:00" % (minutes // 60, minutes % 60)
            if bdate.startswith("--"):
                span = "--/--/-- --:--:--  --/--/-- --:--:--"
            else:
                span = "%s %s:00  %s %s:00" % (bdate, btime, edate, etime)
            lines.append("%s-%-12s %6d  %s  %s" % (key, desc, 1000 + index, span, interval))
        return lines

    def screen(self, name):
        """Title (None: no title bar) and item lines of a screen."""
        if name == "Main":
            return name, ["1-Run", "2-Calibrate", "3-File", "4-Status", "5-System"]
        if name == "Run setup":
            return name, ["1-Discrete sample", "2-Unattended sample"]
        if name in ("Logging", "Unattended setup"):
            return name, ["1-Interval=%s" % self.args.menu_interval, "2-Start logging"]
        if name == "File":
            return name, ["1-Directory", "2-Upload"]
        if name in ("<dir>", "<upload>"):
            return None, ["  File          Size  First sample       Last sample        Interval"] + \
                self.listing_lines()
        if name == "Time window":
            return name, ["1-Proceed", "2-Begin date", "3-Begin time"]
        if name == "File type":
            return name, ["1-PC6000"]
        if name == "System setup":
            return name, ["1-Date & time"]
        if name == "Date & time":
            return name, ["1-Date & time setup"]
        if name == "Date & time setup":
            return name, ["1-%s" % self.args.menu_date_format, "2-( )d/m/y",
                          "3-Date=%s" % self.args.menu_date, "4-Time=%s" % self.args.menu_time]
        if name.startswith("File details"):
            index = int(name.split()[-1])
            num, bdate, btime, edate, etime, minutes, desc = list(self.rows())[index]
            minutes = int(minutes)
            interval = "Discrete" if minutes == 0 else "%02d:%02d:00" % (minutes // 60, minutes % 60)
            if bdate.startswith("--"):
                return "File details", ["5-First: --/--/--", "6-First: --:--:--", "7-Last : --/--/--",
                                        "8-Last : --:--:--", "9-Interval: %s" % interval]
            return "File details", ["5-First: %s" % bdate, "6-First: %s:00" % btime, "7-Last : %s" % edate,
                                    "8-Last : %s:00" % etime, "9-Interval: %s" % interval]
        return name, []

    def children(self, name):
        if name == "Main":
            return {"1": "Run setup", "3": "File", "5": "System setup"}
        if name == "Run setup":
            return {"1": "Discrete sample", "2": "Logging" if self.args.menu_logging else "Unattended setup"}
        if name == "File":
            return {"1": "<dir>", "2": "<upload>"}
        if name == "System setup":
            return {"1": "Date & time"}
        if name == "Date & time":
            return {"1": "Date & time setup"}
        if name == "Time window":
            return {"1": "File type"}
        rows = len(list(self.rows()))
        keys = [str(i + 1) if i < 9 else chr(ord("A") + i - 9) for i in range(rows)]
        if name == "<upload>":
            return {key: "Time window" for key in keys}
        if name == "<dir>" and self.args.short_dir:
            return {key: "File details %d" % i for i, key in enumerate(keys)}
        return {}

    def draw_menu(self):
        name = self.menu[-1]
        title, items = self.screen(name)
        self.log("MENU %s" % name)
        text = ESC + b"[2J" + ESC + b"[1;1H"
        if title is not None:
            text += ("-" * 12 + title + "-" * 12 + "\r\n").encode()
        for item in items:
            text += (item + "\r\n").encode()
        text += b"\r\nSelect option (0 for previous menu): "
        self.send(text)

    def menu_byte(self, byte):
        if self.input is not None:
            if byte == 0x0D:
                self.log("WINDOW %s %s" % (self.input, self.typed.decode("ascii", "replace")))
                self.input = None
                self.typed = b""
                self.draw_menu()
            else:
                self.typed += bytes([byte])
                self.send(bytes([byte]))
            return
        if self.exit_question:
            if byte in b"Yy":
                self.exit_question = False
                self.menu = []
                self.log("EXIT MENU")
                self.send("\r\nType MENU to enter the menu system\r\n# ")
            elif byte in b"Nn":
                self.exit_question = False
                self.draw_menu()
            return
        if byte == 0x1B or byte == ord("0"):
            if len(self.menu) > 1:
                self.menu.pop()
                self.draw_menu()
            else:
                self.exit_question = True
                self.send("\r\nExit menu (Y/N)? ")
            return
        if byte == 0x0D:
            self.send("\r\n")
            self.draw_menu()
            return
        name = self.menu[-1]
        key = chr(byte)
        if name == "Time window" and key in "23":
            self.input = "DATE" if key == "2" else "TIME"
            self.send("\r\nEnter begin %s:" % ("date" if key == "2" else "time"))
            return
        if name == "File type" and key == "1":
            self.log("MENU UPLOAD")
            self.send("\r\nSwitch to local Kermit and start the receiving procedure...\r\n")
            self.relay_gkermit()
            while self.menu[-1] != "<upload>":
                self.menu.pop()
            self.draw_menu()
            return
        target = self.children(name).get(key)
        if target is not None:
            self.menu.append(target)
            self.draw_menu()

    # ---------------------------------------------------------- command line
    def cmd_byte(self, byte):
        if self.running and byte == 0x1B:
            self.running = False
            self.log("RUN STOP")
        if byte == CAN:
            self.log("CAN")
            return
        if byte == 0x1B:
            self.line = b""
            self.send("\r\n# ")
            return
        if byte == 0x0D:
            command = self.line.decode("ascii", "replace").strip()
            self.line = b""
            self.send("\r\n")
            self.command(command)
            return
        if byte == 0x0A:
            return
        if byte < 0x20 or byte >= 0x7F:
            return
        self.line += bytes([byte])
        if not (self.args.no_echo_for and self.line.decode("ascii", "replace").startswith(self.args.no_echo_for)):
            self.send(bytes([byte]))

    def command(self, command):
        if command:
            self.log("CMD %s" % command)
        words = command.split()
        if not words:
            self.send("# ")
        elif words[0] == "dir":
            self.directory()
            self.send("# ")
        elif words[0] == "status" and len(words) == 2:
            values = self.status.get(words[1])
            if values is None:
                self.send("Invalid parameter\r\n# ")
                return
            value = values.pop(0) if len(values) > 1 else values[0]
            self.send("%s\r\nOK\r\n# " % value)
        elif words[0] == "uploadwin" and len(words) == 4:
            self.log("UPLOADWIN %s" % " ".join(words[1:]))
            self.upload()
            self.send("\r\n# ")
        elif words[0] in WORDS:
            self.word(words)
        elif words[0] == "para":
            self.parameter_codes()
        elif words[0].lower() == "menu":
            self.menu = ["Main"]
            self.draw_menu()
        else:
            self.send("Unknown command\r\n# ")

    # ---------------------------------------------------------- command-line words
    def canned(self, word):
        values = self.replies.get(word)
        if values is None:
            return None
        return values.pop(0) if len(values) > 1 else values[0]

    def word(self, words):
        word = words[0]
        if self.busy > 0:
            self.busy -= 1
            self.send("Sonde is busy\r\n# ")
            return
        if word == "run":
            self.running = True
            self.run_sent = 0
            self.next_run = time.monotonic() + self.args.run_period
            return
        key = " ".join(words[:2]) if word == "measure" else word
        reply = self.canned(key)
        if word == "newcal":
            self.cal_point = 0
            self.warned = False
            self.log("NEWCAL")
        elif word == "calibrate":
            self.log("CAL %s %d" % (" ".join(words[1:]), self.cal_point))
            if reply is None:
                reply = "OK"
            if "warn" in reply:
                self.warned = True
            elif "OK" in reply:
                self.cal_point += 1
        elif word == "override":
            if self.warned:
                self.warned = False
                self.cal_point += 1
            self.log("OVERRIDE %d" % self.cal_point)
            self.send("# ")
            return
        if reply is None:
            reply = {"measure": "OK", "data": self.args.data, "twipe": self.args.twipe, "newcal": "OK",
                     "calpoints": str(self.cal_point), "ver": self.args.version,
                     "sdiaddr": self.args.sdiaddr}[word]
        self.send(reply + "\r\n# ")

    def run_tick(self):
        """One line of the continuous output when it is due."""
        if not self.running or self.menu:
            return None
        now = time.monotonic()
        if now < self.next_run:
            return self.next_run - now
        # Only the first run falls silent; a restarted one keeps going.
        stop_after = self.args.run_stop_after
        if stop_after and self.run_sent >= stop_after:
            self.args.run_stop_after = 0
            self.running = False
            self.log("RUN SILENT")
            return None
        lines = self.args.run_line or ["03/22/24 10:15:30 21.52 1.413 7.02"]
        self.send(lines[self.run_sent % len(lines)] + "\r\n")
        self.run_sent += 1
        self.log("RUN LINE %d" % self.run_sent)
        self.next_run = now + self.args.run_period
        return self.args.run_period

    # ---------------------------------------------------------- parameter list
    def parameter_codes(self):
        """"para": the sonde's parameter codes (--para) in report order."""
        self.send("%s\r\n# " % self.args.para)

    def directory(self):
        self.send("=" * 60 + "\r\n")
        if self.dir_broken > 0:
            self.dir_broken -= 1
            self.send("Directory unavailable\r\n")
            return
        self.send("File  Begin date Begin time  End date  End time  Interval  Description\r\n")
        self.send("-" * 60 + "\r\n")
        for row in self.args.row:
            fields = row.split("|")
            self.send("%4s  %10s %5s  %10s %5s  %6s    %s\r\n" % tuple(fields))
        self.send("=" * 60 + "\r\n")

    def upload(self):
        mode = self.args.upload
        if mode == "ok":
            self.send("OK")
            return
        self.send("Switch to local Kermit and start the receiving procedure...\r\n")
        if mode == "fail":
            time.sleep(0.2)
            self.send(kermit_packet("E", 0, b"Transfer refused"))
            self.log("KERMIT END refused")
            return
        self.relay_gkermit()

    def relay_gkermit(self):
        path = os.path.abspath(self.args.upload_file)
        far, near = os.openpty()
        tty.setraw(near)
        child = subprocess.Popen(["gkermit", "-q", "-i", "-s", os.path.basename(path)],
                                 stdin=near, stdout=near, stderr=subprocess.DEVNULL,
                                 cwd=os.path.dirname(path))
        os.close(near)
        sent = 0
        cut = False
        try:
            while True:
                # Once gkermit is gone its side reads as an error for ever
                # and the program's keys belong to the menus again: the
                # relay ends when gkermit has ended and said all it had.
                ended = child.poll() is not None
                ready, _, _ = select.select([far] if ended else [self.master, far], [], [], 0.2)
                if self.master in ready:
                    os.write(far, os.read(self.master, 4096))
                if far in ready:
                    try:
                        data = os.read(far, 4096)
                    except OSError:
                        data = b""
                    if data:
                        os.write(self.master, data)
                        sent += len(data)
                    elif ended:
                        break
                if self.args.cut_kermit_after and sent >= self.args.cut_kermit_after:
                    cut = True
                    break
                if not ready and ended:
                    break
        finally:
            if child.poll() is None:
                child.kill()
            os.close(far)
        code = child.wait()
        if cut:
            self.send(kermit_packet("E", 0, b"Transfer cut"))
            self.log("KERMIT END cut")
            return
        self.log("KERMIT END %d" % code)

    def feed(self, data):
        for byte in data:
            if self.menu:
                self.menu_byte(byte)
            else:
                self.cmd_byte(byte)


WORDS = {"measure", "data", "twipe", "run", "newcal", "calibrate", "calpoints", "override", "ver", "sdiaddr"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--row", action="append", default=[])
    parser.add_argument("--dir-broken", type=int, default=0)
    parser.add_argument("--status", action="append", default=[])
    parser.add_argument("--upload", default="kermit", choices=["kermit", "ok", "fail"])
    parser.add_argument("--upload-file", default="")
    parser.add_argument("--cut-kermit-after", type=int, default=0)
    parser.add_argument("--start-menu", default="")
    parser.add_argument("--no-echo-for", default="")
    parser.add_argument("--menu-logging", type=int, default=1)
    parser.add_argument("--menu-interval", default="00:15:00")
    parser.add_argument("--menu-date", default="03/22/24")
    parser.add_argument("--menu-time", default="10:15:30")
    parser.add_argument("--menu-date-format", default="(*)m/d/y")
    parser.add_argument("--short-dir", action="store_true")
    parser.add_argument("--para", default="51 54 1 6 12")
    parser.add_argument("--reply", action="append", default=[])
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--data", default="21.52 1.413 7.02")
    parser.add_argument("--twipe", default="45")
    parser.add_argument("--version", default="3.12")
    parser.add_argument("--sdiaddr", default="0")
    parser.add_argument("--run-line", action="append", default=[])
    parser.add_argument("--run-period", type=float, default=0.2)
    parser.add_argument("--run-stop-after", type=int, default=0)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)

    master = open_raw_pty(9600)
    sonde = Sonde(args, master, log)
    while True:
        due = sonde.run_tick()
        ready, _, _ = select.select([master], [], [], 1.0 if due is None else min(due, 1.0))
        if not ready:
            continue
        try:
            data = os.read(master, 256)
        except OSError:
            continue
        sonde.feed(data)


if __name__ == "__main__":
    main()
