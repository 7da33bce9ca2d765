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
"""

import sys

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


def main():
    model = sys.argv[1] if len(sys.argv) > 1 else "WXT520"
    options = sys.argv[2] if len(sys.argv) > 2 else ""
    wxt = Transmitter(model, options, lambda text: print(text, file=sys.stderr))
    for line in sys.stdin:
        reply = wxt.answer(line.strip())
        print("(silent)" if reply is None else reply, flush=True)


if __name__ == "__main__":
    main()
