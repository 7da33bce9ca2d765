#!/usr/bin/env python3
"""A Vaisala-style WXT weather transmitter (or WMT wind sensor) on an SDI-12
bus: the identification command and the wind (XWU), pressure-temperature-
humidity (XTU), precipitation (XRU) and supervisor (XSU) settings, queried
and changed with the transmitter's own commands.

Written from the SDI-12 v1.3 command forms and the transmitter's settings
layout only; it shares no code with the program.

  aI!                 a13VAISALA_<model, 6><firmware, 3><serial>
  aXWU!               aXWU,R=dddddddd&cccccccc,I=5,A=3,G=1,U=M,D=0,N=W,F=4
  aXWU,K=V[,K=V...]!  a          (the fields changed; R takes 16 '0'/'1')

Commands for another address, malformed settings and every other command get
no answer, as on the bus; the logger in front turns that into a refusal.

Options (prog_sim.py's --wxt-opts, ';'-separated):
  addr=N             the SDI-12 address (default 0)
  silent=CMD         the next time CMD arrives it gets no answer (repeatable)
  garble=CMD         the next time CMD arrives it gets "<addr>?" (repeatable)
  XWU:K=V,K=V...     initial fields of a family (XWU, XTU, XRU, XSU)

As a program it reads one command a line on stdin and prints the answers.

On a pseudo-terminal (any "--" option, e.g. --events FILE; the first line
on stdout is "PTY <path>") it is a transmitter straight on a serial port,
in one of its two modes (--mode rs232|sdi12, default rs232). A mode only
hears the speed it runs at: RS-232 19200 baud, SDI-12 1200 (the pty's
speed as the program set it; a pty keeps no data bits or parity of its
own); at another nothing is heard ("DEAF <command> (<baud>)").

  RS-232 (commands end with CR LF, answers too):
  ""                     nothing (the wake-up line)
  ?                      the address
  aR0                    the composite message: "aR0" and "Nn=<v><u>" for
                         every field the second half of each group's R
                         selects, in the order Dn Dm Dx Sn Sm Sx, Pa Ta Tp
                         Ua, Rc Rd Ri Hc Hd Hi, Th Vh Vs Vr; the unit
                         letter from the group's unit settings ('#' for a
                         --bad field)
  aWU aTU aRU aSU aXU    the group's settings
  aWU,K=V[,K=V...]       changes them (R takes 16 '0'/'1'); the answer
                         repeats the command, R as "8&8" (also TU, RU, SU,
                         XU); a malformed one: "aTX,Syntax error"
  aXZ                    reset: "aTX,Start-up"; a mode set with XU,M=S
                         starts then ("MODE sdi12")
  aXZRU                  the rain counter starts again from 0 ("RAIN
                         RESET"); the command is repeated

  SDI-12 (commands end with '!'): "?!" answers the address,
  "aXXU,M=P,...!" the address (RS-232 after the next reset), "aXZ!" the
  address and the reset ("MODE rs232"); the rest as on the SDI-12 bus.

Options: --addr (0), --model (WXT520), --opts (the bus options above),
--value NAME=V (a field's reading), --bad NAME (its unit letter is '#'),
--rain-step MM (the rain counter grows by it at every R0), --silent CMD
(the next CMD gets no answer; repeatable), --fault FAULT[@CMD] (for every
answer, or the answers to CMD): other-address (answers come from the next
address), split (in two parts 150 ms apart), no-line-end (no CR LF),
overlong (an extra field of 400 characters), trickle (one character every
200 ms and never a line end).
Events: "CMD <command>", "DEAF <command>", "MODE <mode>", "RAIN RESET".
"""

import os
import sys
import time
import tty

FAMILIES = ("XWU", "XTU", "XRU", "XSU")

# Factory settings, fields in the transmitter's order. Letters a program
# does not set (G, N, F, X, Y, H) are there to be passed over.
DEFAULTS = {
    "XWU": [("R", "11111100&01001000"), ("I", "5"), ("A", "3"), ("G", "1"), ("U", "M"), ("D", "0"),
            ("N", "W"), ("F", "4")],
    "XTU": [("R", "11010000&11010000"), ("I", "60"), ("P", "H"), ("T", "C"), ("N", "T")],
    "XRU": [("R", "11111100&10110000"), ("I", "60"), ("U", "M"), ("S", "M"), ("M", "R"), ("Z", "M"),
            ("X", "10000"), ("Y", "100")],
    "XSU": [("R", "11110000&00000000"), ("I", "15"), ("S", "Y"), ("H", "Y")],
}

NUMERIC = set("IADXY")


def is_mask(text):
    return len(text) == 16 and set(text) <= {"0", "1"}


class Transmitter:
    def __init__(self, model="WXT520", options="", log=None):
        self.model = (model + "      ")[:6]
        self.addr = "0"
        self.silent = []
        self.garble = []
        self.log = log or (lambda text: None)
        self.settings = {family: dict(fields) for family, fields in DEFAULTS.items()}
        for item in filter(None, (part.strip() for part in options.split(";"))):
            self.option(item)

    def option(self, item):
        if item[:3] in FAMILIES and item[3:4] == ":":
            for field in item[4:].split(","):
                key, _, value = field.partition("=")
                self.settings[item[:3]][key] = value
            return
        key, _, value = item.partition("=")
        if key == "addr":
            self.addr = value
        elif key == "silent":
            self.silent.append(value)
        elif key == "garble":
            self.garble.append(value)
        else:
            raise ValueError("unknown WXT option %r" % item)

    def query(self, family):
        fields = ["%s=%s" % item for item in self.settings[family].items()]
        return self.addr + family + "," + ",".join(fields)

    def change(self, family, assignments):
        """Applies K=V fields all or nothing; False for a malformed one."""
        updates = {}
        for field in assignments.split(","):
            key, eq, value = field.partition("=")
            if not eq or key not in self.settings[family]:
                return False
            if key == "R":
                if not is_mask(value):
                    return False
                value = value[:8] + "&" + value[8:]
            elif key in NUMERIC:
                try:
                    value = str(int(value))
                except ValueError:
                    return False
            elif len(value) != 1:
                return False
            updates[key] = value
        self.settings[family].update(updates)
        return True

    def answer(self, command):
        """The reply text without CR LF, or None for silence."""
        if command in self.silent:
            self.silent.remove(command)
            self.log("SDI-SILENT %s" % command)
            return None
        if command in self.garble:
            self.garble.remove(command)
            return self.addr + "?"
        if not command.endswith("!") or command[:1] != self.addr:
            return None
        body = command[1:-1]
        if body == "I":
            return self.addr + "13" + "VAISALA_" + self.model + "204" + "K1230004"
        family, comma, assignments = body[:3], body[3:4], body[4:]
        if family not in FAMILIES:
            return None
        if body == family:
            return self.query(family)
        if comma != "," or not self.change(family, assignments):
            return None
        return self.addr


# ---------------------------------------------------------------- serial port

GROUPS = {"WU": "XWU", "TU": "XTU", "RU": "XRU", "SU": "XSU"}

# The composite message's fields, by group, in the order of the R bits.
COMPOSITE = {
    "XWU": ["Dn", "Dm", "Dx", "Sn", "Sm", "Sx"],
    "XTU": ["Pa", "Ta", "Tp", "Ua"],
    "XRU": ["Rc", "Rd", "Ri", "Hc", "Hd", "Hi"],
    "XSU": ["Th", "Vh", "Vs", "Vr"],
}

READINGS = {"Dn": 12, "Dm": 27, "Dx": 45, "Sn": 0.4, "Sm": 1.2, "Sx": 2.6, "Pa": 1013.2, "Ta": 21.5, "Tp": 23.1,
            "Ua": 48.3, "Rc": 0.0, "Rd": 30, "Ri": 1.5, "Hc": 0.0, "Hd": 0, "Hi": 0.0, "Th": 22.0, "Vh": 0.0,
            "Vs": 12.1, "Vr": 3.5}

COMM_DEFAULTS = [("A", "0"), ("M", "P"), ("T", "0"), ("C", "2"), ("I", "0"), ("B", "19200"), ("D", "8"),
                 ("P", "N"), ("S", "1"), ("L", "25"), ("N", "WXT520"), ("V", "2.14")]

LINE = {"rs232": 19200, "sdi12": 1200}


class SerialTransmitter:
    """The transmitter on its serial port in RS-232 or SDI-12 mode."""

    def __init__(self, args, log, send, line):
        self.args = args
        self.log = log
        self.send = send
        self.line = line
        self.bus = Transmitter(args.model, args.opts, log)
        self.bus.addr = args.addr
        self.addr = args.addr
        self.mode = args.mode
        self.comm = dict(COMM_DEFAULTS)
        self.comm["A"] = args.addr
        if self.mode == "sdi12":
            self.comm.update({"M": "S", "C": "1", "B": "1200", "D": "7", "P": "E"})
        self.readings = dict(READINGS)
        for item in args.value:
            name, _, value = item.partition("=")
            self.readings[name] = float(value)
        self.rain = self.readings["Rc"]
        self.silent = list(args.silent)
        self.buffer = b""
        # Bytes heard at another speed, up to the end of their command.
        self.deaf = b""

    def fault(self, name, command):
        for item in self.args.fault:
            fault, _, only = item.partition("@")
            if fault == name and (not only or only == command):
                return True
        return False

    def note_deaf_commands(self, baud):
        while True:
            ends = [i for i in (self.deaf.find(b"!"), self.deaf.find(b"\n")) if i >= 0]
            if not ends:
                break
            cut = min(ends) + 1
            raw, self.deaf = self.deaf[:cut], self.deaf[cut:]
            self.log("DEAF %s (%d)" % (raw.decode("ascii", "replace").strip("\r\n"), baud))
        if len(self.deaf) > 4096:
            self.deaf = b""

    def feed(self, data):
        baud = self.line()
        if baud != LINE[self.mode]:
            # Bytes at another speed are noise to the transmitter; each
            # command is noted once it has ended, however its bytes came.
            self.deaf += data
            self.buffer = b""
            self.note_deaf_commands(baud)
            return
        self.deaf = b""
        self.buffer += data
        end = b"!" if self.mode == "sdi12" else b"\n"
        while end in self.buffer:
            raw, _, self.buffer = self.buffer.partition(end)
            text = raw.decode("ascii", "replace").strip("\r\n")
            if self.mode == "sdi12":
                text += "!"
            self.command(text)
        if len(self.buffer) > 4096:
            self.buffer = b""

    def command(self, text):
        if text in ("", "!"):
            return
        self.log("CMD %s" % text)
        if text in self.silent:
            self.silent.remove(text)
            return
        answer = self.sdi12(text) if self.mode == "sdi12" else self.rs232(text)
        if answer is not None:
            self.answer(answer, text[1:] if text[:1] == self.addr else text)

    def answer(self, text, command):
        if self.fault("other-address", command) and text[:1] == self.addr:
            text = str((int(self.addr) + 1) % 10) + text[1:]
        if self.fault("overlong", command):
            text += ",Zz=" + "9" * 400 + "X"
        if self.fault("trickle", command):
            # The answer over and over, for ten seconds.
            for ch in (text * 50)[:50]:
                self.send(ch.encode())
                time.sleep(0.2)
            return
        data = text.encode() + (b"" if self.fault("no-line-end", command) else b"\r\n")
        if self.fault("split", command):
            half = len(data) // 2
            self.send(data[:half])
            time.sleep(0.15)
            self.send(data[half:])
            return
        self.send(data)

    # ---- SDI-12 mode
    def sdi12(self, text):
        if text == "?!":
            return self.addr
        if text[:1] != self.addr:
            return None
        body = text[1:-1]
        if body.startswith("XXU,"):
            if not self.change_comm(body[4:]):
                return None
            return self.addr
        if body == "XZ":
            self.reset()
            return self.addr
        return self.bus.answer(text)

    # ---- RS-232 mode
    def rs232(self, text):
        if text == "?":
            return self.addr
        if text[:1] != self.addr:
            return None
        body = text[1:]
        if body == "R0":
            return self.composite()
        if body == "XZ":
            self.reset()
            return self.addr + "TX,Start-up"
        if body == "XZRU":
            self.rain = 0.0
            self.log("RAIN RESET")
            return text
        if body == "XU":
            return self.addr + "XU," + ",".join("%s=%s" % item for item in self.comm.items())
        if body.startswith("XU,"):
            return text if self.change_comm(body[3:]) else self.addr + "TX,Syntax error"
        family = GROUPS.get(body[:2])
        if family is None:
            return self.addr + "TX,Unknown cmd"
        if body == body[:2]:
            return self.addr + body[:2] + self.bus.query(family)[len(self.bus.addr) + len(family):]
        if body[2:3] != "," or not self.bus.change(family, body[3:]):
            return self.addr + "TX,Syntax error"
        # The answer repeats the command, a selection with its halves apart.
        fields = []
        for field in body[3:].split(","):
            key, _, value = field.partition("=")
            fields.append("R=%s&%s" % (value[:8], value[8:]) if key == "R" else field)
        return self.addr + body[:2] + "," + ",".join(fields)

    def change_comm(self, assignments):
        updates = {}
        for field in assignments.split(","):
            key, eq, value = field.partition("=")
            if not eq or key not in self.comm or not value:
                return False
            updates[key] = value
        self.comm.update(updates)
        return True

    def reset(self):
        mode = "sdi12" if self.comm["M"] == "S" else "rs232"
        if mode != self.mode:
            self.mode = mode
            self.buffer = b""
            self.log("MODE %s" % mode)

    def letter(self, name):
        wind, ptu, rain = self.bus.settings["XWU"], self.bus.settings["XTU"], self.bus.settings["XRU"]
        if name in self.args.bad:
            return "#"
        if name[0] == "D":
            return "D"
        if name[0] == "S":
            return wind["U"]
        if name == "Pa":
            return ptu["P"]
        if name in ("Ta", "Tp", "Th"):
            return ptu["T"]
        if name == "Ua":
            return "P"
        if name in ("Rd", "Hd"):
            return "s"
        if name in ("Rc", "Ri"):
            return rain["U"]
        if name in ("Hc", "Hi"):
            return rain["S"]
        if name == "Vh":
            return "N"
        return "V"

    def composite(self):
        self.rain += self.args.rain_step
        self.readings["Rc"] = self.rain
        fields = [self.addr + "R0"]
        for family, names in COMPOSITE.items():
            selection = self.bus.settings[family]["R"].split("&")[-1]
            for bit, name in zip(selection, names):
                if bit == "1":
                    fields.append("%s=%s%s" % (name, ("%.3f" % self.readings[name]).rstrip("0").rstrip("."),
                                               self.letter(name)))
        return ",".join(fields)


def serial_main():
    import argparse
    import select
    import termios

    from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--mode", choices=["rs232", "sdi12"], default="rs232")
    parser.add_argument("--addr", default="0")
    parser.add_argument("--model", default="WXT520")
    parser.add_argument("--opts", default="")
    parser.add_argument("--value", action="append", default=[])
    parser.add_argument("--bad", action="append", default=[])
    parser.add_argument("--rain-step", type=float, default=0.0)
    parser.add_argument("--silent", action="append", default=[])
    parser.add_argument("--fault", action="append", default=[])
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master, slave = os.openpty()
    tty.setraw(slave)
    print("PTY %s" % os.ttyname(slave), flush=True)

    def line():
        attrs = termios.tcgetattr(slave)
        speed = {getattr(termios, "B%d" % b): b for b in (1200, 2400, 4800, 9600, 19200, 38400)}
        return speed.get(attrs[4], 0)

    def send(data):
        while data:
            data = data[os.write(master, data):]

    wxt = SerialTransmitter(args, log, send, line)
    poller = select.poll()
    poller.register(master, select.POLLIN)
    while True:
        if poller.poll(500):
            try:
                data = os.read(master, 4096)
            except OSError:
                data = b""
            if data:
                wxt.feed(data)
            else:
                time.sleep(0.02)


def main():
    if any(arg.startswith("--") for arg in sys.argv[1:]):
        serial_main()
        return
    model = sys.argv[1] if len(sys.argv) > 1 else "WXT520"
    options = sys.argv[2] if len(sys.argv) > 2 else ""
    wxt = Transmitter(model, options, lambda text: print(text, file=sys.stderr))
    for line in sys.stdin:
        reply = wxt.answer(line.strip())
        print("(silent)" if reply is None else reply, flush=True)


if __name__ == "__main__":
    main()
