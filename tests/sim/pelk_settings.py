"""The settings a Pelk logger keeps for its programming sheet, as a mixin of
the simulated logger of prog_sim.py: written from the logger command tables
only. Every request logs "OP <cmd> <hex args>"; a write is kept and read
back by the matching read.

Device fields (besides pelk_sim.py's):
  mode=N            operating mode (command 61; default 1)
  proto=N           communication protocol code (command 156; default 0)
  slaves=A:N/...    slave loggers (command 167)
  batlow=V,bathigh=V  battery thresholds in volts (command 124)
  schedoff=N        power schedule offset in minutes (command 175)
  elev=F            elevation (command 110)
  diodir=N,diostate=N  DIO directions and states, bit i = line i (116)
  irdintv=N,irdoff=N   Iridium interval and offset (command 176)
  maint=E/L         maintenance switch enable and line (command 139)
  flashsize=C,flashpages=N,flashpagesize=S,flashused=U,recsize=R,
  flashstatus=S     the flash information (command 42); the pages hold
                    byte (7 * page + i) & 255 at offset i (command 41)
  flashinfo=N       answer command 42 with N bytes (9 or 43 are right)
  flashdump=PATH    the simulator writes every page of its flash to PATH
  flashcut=P        a dump (command 41) that reaches page P is refused
                    (NAK), as a logger that loses its flash there
  ks230temps=T/T    the temperatures of the string's sensors in degrees C
                    (command 95; default 20.00 each); more values than
                    the string has sensors make a reply too long for it
  (command 159)     the custom Modbus scale: 14 argument bytes (0, enable
                    1 or 255 for off, two floats, two 16-bit registers, all
                    least significant byte first) are logged as "MBSCALE
                    <addr> <enable> <low> <high> <low reg> <high reg>";
                    any other length is refused
  flashbad=P/P      pages the flash test (command 240, [8, first, count])
                    finds bad: it answers NAK with error 5 and the page
"""

import struct

from pelk_sim import ACK, crc16_modbus

SETTING_DEFAULTS = {
    "mode": "1", "proto": "0", "slaves": "", "batlow": "11.2", "bathigh": "12.0", "schedoff": "0",
    "elev": "0", "diodir": "5", "diostate": "0", "irdintv": "60", "irdoff": "0", "maint": "0/0",
    "flashsize": "4", "flashpages": "32", "flashpagesize": "528", "flashused": "4", "recsize": "24",
    "flashstatus": "3", "flashinfo": "43", "flashbad": "", "flashcut": "-1", "ks230temps": "",
}

FLASH_PREFIX = bytes([0xA5, 0x5A, 0x5A, 0xA5])


class SheetSettings:
    """Mixed into the simulated logger: its settings, from its fields."""

    def init_settings(self, fields):
        self.settings = {key: fields.get(key, value) for key, value in SETTING_DEFAULTS.items()}
        if "flashdump" in fields:
            with open(fields["flashdump"], "wb") as f:
                for page in range(self.setting_int("flashpages")):
                    f.write(self.flash_page(page))

    def setting_int(self, key):
        return int(self.settings[key], 0)

    def ack_op(self, request, args, reply, data=()):
        self.log_op(request, args)
        self.answer(request, reply, ACK, list(data))

    def cmd_13(self, request, args, reply):
        self.sim.events.log("FACTORYRESET %d %s" % (self.addr, bytes(args).hex()))
        self.init_settings({})
        self.ack_op(request, args, reply)

    def cmd_159(self, request, args, reply):
        self.log_op(request, args)
        if len(args) != 14:
            self.nak(request, reply)
            return
        enable = args[1]
        low, high, low_reg, high_reg = struct.unpack("<ffHH", bytes(args[2:]))
        self.sim.events.log("MBSCALE %d %d %g %g %d %d" % (self.addr, enable, low, high, low_reg, high_reg))
        self.answer(request, reply, ACK, [])

    def cmd_61(self, request, args, reply):
        if args:
            self.settings["mode"] = str(args[0])
            self.ack_op(request, args, reply)
        else:
            self.ack_op(request, args, reply, [self.setting_int("mode")])

    def cmd_70(self, request, args, reply):
        self.ack_op(request, args, reply)

    def cmd_72(self, request, args, reply):
        self.ack_op(request, args, reply)

    def cmd_156(self, request, args, reply):
        if len(args) >= 2:
            self.settings["proto"] = str(args[1])
            self.ack_op(request, args, reply)
        else:
            self.ack_op(request, args, reply, [0, self.setting_int("proto")])

    def cmd_167(self, request, args, reply):
        if args:
            count = args[0]
            pairs = ["%d:%d" % (args[2 + 2 * i], args[3 + 2 * i]) for i in range(count)]
            self.settings["slaves"] = "/".join(pairs)
            self.ack_op(request, args, reply)
            return
        pairs = [p.split(":") for p in self.settings["slaves"].split("/") if p]
        data = [len(pairs), 0]
        for addr, count in pairs:
            data += [int(addr), int(count)]
        self.ack_op(request, args, reply, data)

    def cmd_124(self, request, args, reply):
        if len(args) >= 2:
            self.settings["batlow"] = str(args[0] / 10.0)
            self.settings["bathigh"] = str(args[1] / 10.0)
            self.ack_op(request, args, reply)
            return
        low = int(round(float(self.settings["batlow"]) * 10))
        high = int(round(float(self.settings["bathigh"]) * 10))
        self.ack_op(request, args, reply, [low, high])

    def cmd_175(self, request, args, reply):
        if args:
            self.settings["schedoff"] = str(args[0])
            self.ack_op(request, args, reply)
        else:
            self.ack_op(request, args, reply, [self.setting_int("schedoff")])

    def cmd_110(self, request, args, reply):
        if len(args) == 5:
            self.settings["elev"] = repr(struct.unpack("<f", bytes(args[1:5]))[0])
            self.ack_op(request, args, reply, list(args))
        else:
            self.ack_op(request, args, reply, [0] + list(struct.pack("<f", float(self.settings["elev"]))))

    def cmd_116(self, request, args, reply):
        directions = self.setting_int("diodir")
        states = self.setting_int("diostate")
        sub = args[0] if args else 0
        if sub == 1 and len(args) >= 3:
            mask = args[1] & directions
            states = (states & ~mask) | (args[2] & mask)
            self.settings["diostate"] = str(states)
            self.ack_op(request, args, reply, [1, states, 0x0F])
        elif sub == 2:
            self.ack_op(request, args, reply, [2, states, 0x0F])
        elif sub == 3:
            self.ack_op(request, args, reply, [3, directions, 0x0F])
        else:
            self.log_op(request, args)
            self.nak(request, reply)

    def cmd_176(self, request, args, reply):
        if len(args) >= 3 and args[0] in (2, 3):
            key = "irdintv" if args[0] == 2 else "irdoff"
            self.settings[key] = str(args[1] | (args[2] << 8))
            self.ack_op(request, args, reply)
            return
        self.ack_op(request, args, reply,
                    [0, 0] + list(struct.pack("<HH", self.setting_int("irdintv"), self.setting_int("irdoff"))))

    def cmd_139(self, request, args, reply):
        if len(args) >= 2:
            self.settings["maint"] = "%d/%d" % (args[0], args[1])
        enable, line = (int(v) for v in self.settings["maint"].split("/"))
        self.ack_op(request, args, reply, [enable, line])

    def cmd_126(self, request, args, reply):
        """Modes 129 (speed) and 130 (frame) of port 0 change the logger's
        own line once the acknowledgement is out; other modes as before."""
        if len(args) >= 4 and args[1] in (129, 130):
            self.log_op(request, args)
            port, mode = args[0], args[1]
            baud, frame = self.port_settings.get(port, [3, 0])
            if mode == 129:
                baud = args[2]
            else:
                frame = args[3]
            self.port_settings[port] = [baud, frame]
            self.answer(request, reply, ACK, [port, mode, baud, frame])
            if port == 0 and mode == 129 and self.sim.link_device is self:
                from pelk_sim import BAUDS
                if baud < len(BAUDS):
                    self.sim.set_logger_baud(BAUDS[baud])
                    self.sim.events.log("BAUD %d %d 1" % (self.addr, BAUDS[baud]))
            return
        super().cmd_126(request, args, reply)

    # ---- flash memory

    def flash_page(self, page):
        size = self.setting_int("flashpagesize")
        return bytes(((7 * page) + i) & 0xFF for i in range(size))

    def cmd_42(self, request, args, reply):
        info = bytes([self.setting_int("flashsize")]) + struct.pack(
            "<HH", self.setting_int("flashpagesize"), self.setting_int("flashpages")) + bytes(4)
        block1 = bytes([self.setting_int("flashstatus"), self.setting_int("recsize")]) + bytes(14)
        data = info + struct.pack("<H", self.setting_int("flashused")) + block1 + bytes(16)
        length = self.setting_int("flashinfo")
        self.ack_op(request, args, reply, list(data[:length]) + [0] * max(0, length - len(data)))

    def cmd_41(self, request, args, reply):
        first, count = struct.unpack("<HH", bytes(args[:4]))
        if first <= self.setting_int("flashcut") < first + count:
            self.log_op(request, args)
            self.nak(request, reply)
            return
        self.ack_op(request, args, reply)
        body = b"".join(self.flash_page(p) for p in range(first, first + count))
        counted = struct.pack("<I", len(body)) + body
        stream = FLASH_PREFIX + counted + struct.pack("<H", crc16_modbus(counted))
        self.sim.sched.after(0.01, lambda: reply(stream))

    def flash_test(self, request, args, reply):
        """Command 240 mode 8: [8, first, count] tests flash pages."""
        self.log_op(request, args)
        first, count = struct.unpack("<HH", bytes(args[1:5]))
        bad = [int(p) for p in self.settings["flashbad"].split("/") if p]
        for page in range(first, first + count):
            if page in bad:
                self.nak_args(request, reply, list(struct.pack("<HH", 5, page)))
                return
        self.answer(request, reply, ACK, [])

    def nak_args(self, request, reply, data):
        from pelk_sim import NAK
        self.answer(request, reply, NAK, data)

    def cmd_95(self, request, args, reply):
        temps = [float(t) for t in self.settings["ks230temps"].split("/") if t]
        if not temps:
            temps = [20.0] * len(getattr(self, "string_ids", []))
        data = [len(temps)] + list(b"".join(struct.pack("<h", int(round(t * 100))) for t in temps))
        self.ack_op(request, args, reply, data)
