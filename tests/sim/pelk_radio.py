"""The spread-spectrum radio module of a Pelk logger, as a mixin of the
simulated logger of prog_sim.py: written from the logger command tables
only. Command 77 carries keystrokes that the logger types into the radio's
setup menu: a spacing byte, then the characters. The radio keeps what they
set; after a change of its operation mode it restarts and the logger
behind it is deaf for a while.

Keystrokes understood (ESC = 0x1B, CR = 0x0D):
  "0" "7"|"3" ESC "5a" "1"|"0" CR ESC ESC   mode: repeater | normal
  "30" K ESC ESC ESC                        frequency key K, "0"-"9", "a"-"e"
  "30f0" V ESC ESC ESC                      hop table version V, "0"-"7"
  "30f3" Z*16 ESC ESC ESC                   zones 1 to 16, "1" used, "0" not
Anything else is refused (NAK).

Events: "RADIO <hex of the arguments>" for each command 77, then
"RADIOMODE normal|repeater", "RADIOKEY <n>", "RADIOHOP <n>" or
"RADIOZONES <mask, 4 hex digits, bit 0 zone 1>"; "MUTE <cmd>" for each
request the restarting radio loses.

Device fields:
  radiomute=S   seconds the radio is deaf after a mode change (default 2)
  batlen=N      the battery reply (command 97) carries N bytes, cut or
                padded with zeros: a reply of the wrong length
"""

import re
import time

ESC = b"\x1b"
CR = b"\r"

MODE_KEYS = re.compile(re.escape(b"0") + b"([73])" + ESC + b"5a([01])" + CR + ESC + ESC + b"$")
KEY_KEYS = re.compile(b"30([0-9a-e])" + ESC * 3 + b"$")
HOP_KEYS = re.compile(b"30f0([0-7])" + ESC * 3 + b"$")
ZONE_KEYS = re.compile(b"30f3([01]{16})" + ESC * 3 + b"$")


class RadioModule:
    """Mixed into the simulated logger: its radio, from its fields."""

    def init_radio(self, fields):
        self.radio = {"mode": "normal", "key": None, "hop": None, "zones": None}
        self.radio_mute = float(fields.get("radiomute", "2"))
        self.radio_deaf_until = 0.0
        self.battery_len = int(fields["batlen"]) if "batlen" in fields else None

    def receive(self, frame, reply):
        if time.monotonic() < self.radio_deaf_until:
            self.sim.events.log("MUTE %d" % frame[4])
            return
        super().receive(frame, reply)

    def cmd_77(self, request, args, reply):
        args = bytes(args)
        self.sim.events.log("RADIO %s" % args.hex())
        keys = args[1:]
        if self.radio_keys(keys):
            self.ack(request, reply)
        else:
            self.nak(request, reply)

    def radio_keys(self, keys):
        match = MODE_KEYS.match(keys)
        if match:
            mode = "repeater" if match.group(2) == b"1" else "normal"
            if (match.group(1) == b"7") != (mode == "repeater"):
                return False
            changed = mode != self.radio["mode"]
            self.radio["mode"] = mode
            self.sim.events.log("RADIOMODE %s" % mode)
            if changed:
                self.radio_deaf_until = time.monotonic() + self.radio_mute
            return True
        match = KEY_KEYS.match(keys)
        if match:
            self.radio["key"] = int(match.group(1), 16)
            self.sim.events.log("RADIOKEY %d" % self.radio["key"])
            return True
        match = HOP_KEYS.match(keys)
        if match:
            self.radio["hop"] = int(match.group(1))
            self.sim.events.log("RADIOHOP %d" % self.radio["hop"])
            return True
        match = ZONE_KEYS.match(keys)
        if match:
            mask = sum(1 << i for i, c in enumerate(match.group(1)) if c == ord("1"))
            self.radio["zones"] = mask
            self.sim.events.log("RADIOZONES %04x" % mask)
            return True
        return False

    def answer(self, request, reply, code, args, src=None):
        if self.battery_len is not None and request[4] == 97 and code == 0x06:
            args = (list(args) + [0] * self.battery_len)[: self.battery_len]
        super().answer(request, reply, code, args, src)
