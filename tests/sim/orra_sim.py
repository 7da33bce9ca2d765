#!/usr/bin/env python3
"""The logger simulator of pelk_sim.py with the smart-sensor and logger
operations on top: readings, calibrations, intervals, the settings a logger
keeps for attached instruments, a log memory to page through (command 38 with
the upload pointer of command 141), wave bursts and RDI ensembles as framed
streams, the EEPROM event ring, flash information and flash pages, SDI-12
through the logger, the total-flow accumulator and file transfers.

Written from the protocol's tables only; it shares no code with the program.

Extra device fields (besides those of pelk_sim.py):
  log=PATH        log memory: whole records one after another, read as is;
                  a logger (kind=pelk) reads a block again until command 141
                  moves past it, a sensor (kind=orra) moves on by itself
  recsize=N       bytes of one record (time included)
  block=N         records per upload reply (default: as many as fit)
  dieafter=N      stop answering uploads after N replies
  eeprom=PATH     576 bytes of event ring behind EEPROM blocks 16, 24, ... 152
  burst=N         samples in the burst of each record (default 1024)
  streamdelay=MS  pause between an acknowledgement and its framed stream
  flowkeep=1      the total-flow level write keeps the old level
  xferdir=PATH    files sent with commands 208-210 are kept under this
                  folder, the name's backslash-separated parts as folders
Extra options:
  --reply CMD=HEX     fixed acknowledgement arguments for a command
  --nak CMD=HEX       negative acknowledgement with these arguments
"""

import bisect
import calendar
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pelk_sim  # noqa: E402

from pelk_sim import ACK, NAK  # noqa: E402

FIXED_REPLIES = {}
FIXED_NAKS = {}
# Commands whose acknowledgement echoes the request's arguments unless a
# fixed reply is given: the settings writes of the logger.
ECHOED = {13, 61, 118, 150, 63, 70, 72, 79, 111, 143, 154, 158, 77, 97, 106, 107, 116, 124, 126, 139, 142, 144, 145, 155, 156, 159, 163, 167, 176,
          183, 184, 192}


def crc16_modbus(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def framed_stream(payload):
    count = struct.pack("<I", len(payload))
    return bytes([0xA5, 0x5A, 0x5A, 0xA5]) + count + payload + struct.pack("<H", crc16_modbus(count + payload))


class OrraDevice(pelk_sim.Device):
    def __init__(self, sim, option):
        super().__init__(sim, option)
        fields = dict(item.split("=", 1) for item in option.split(",") if "=" in item)
        self.recsize = int(fields.get("recsize", "8"))
        self.log = b""
        if "log" in fields:
            with open(fields["log"], "rb") as f:
                self.log = f.read()
        self.block = int(fields.get("block", str(max(1, 255 // self.recsize))))
        count = len(self.log) // self.recsize
        self.times = [struct.unpack_from("<i", self.log, i * self.recsize)[0] for i in range(count)]
        self.sorted = all(a <= b for a, b in zip(self.times, self.times[1:]))
        self.die_after = int(fields.get("dieafter", "-1"))
        self.uploads = 0
        self.cursor = 0
        self.eeprom = None
        if "eeprom" in fields:
            with open(fields["eeprom"], "rb") as f:
                self.eeprom = f.read()
        self.burst = int(fields.get("burst", "1024"))
        self.stream_delay = float(fields.get("streamdelay", "0")) / 1000.0
        self.flow_keep = fields.get("flowkeep") == "1"
        self.store = {}
        self.flow_level = 100.0
        self.rain_cal = [200, 0]
        self.interval_offset = [0, 0]

    # ---- plumbing

    def handle(self, request, reply):
        cmd = request[4]
        args = bytes(request[6:-1])
        self.sim.events.log("OP %d %s" % (cmd, args.hex()))
        if cmd in FIXED_NAKS:
            self.answer(request, reply, NAK, list(FIXED_NAKS[cmd]))
            return
        if cmd in FIXED_REPLIES:
            self.answer(request, reply, ACK, list(FIXED_REPLIES[cmd]))
            return
        if cmd in ECHOED:
            self.answer(request, reply, ACK, list(args))
            return
        super().handle(request, reply)

    def ack(self, request, reply, data=b""):
        self.answer(request, reply, ACK, list(data))

    def stream_after(self, reply, payload):
        self.sim.sched.after(self.stream_delay + 0.002, lambda: reply(framed_stream(payload)))

    # ---- log memory

    def seek(self, start):
        """Index of the first record at or after the time, in log order."""
        if self.sorted:
            return bisect.bisect_left(self.times, start)
        for i, t in enumerate(self.times):
            if t >= start:
                return i
        return len(self.times)

    def block_from(self, start):
        return self.log[start * self.recsize:(start + self.block) * self.recsize]

    def cmd_38(self, request, args, reply):
        if 0 <= self.die_after <= self.uploads:
            self.sim.events.log("DEAD")
            return
        self.uploads += 1
        if len(args) == 6:
            yy, mo, dd, hh, mi, ss = args
            start = calendar.timegm((2000 + yy if yy < 70 else 1900 + yy, mo, dd, hh, mi, ss, 0, 0, 0))
            index = self.seek(start)
            self.sim.events.log("UPLOAD time=%d index=%d" % (start, index))
            data = self.block_from(index)
            self.cursor = index + len(data) // self.recsize
        else:
            self.sim.events.log("UPLOAD next index=%d" % self.cursor)
            data = self.block_from(self.cursor)
            self.pending = len(data) // self.recsize
            if self.kind == "orra":
                # A smart sensor has no pointer command: asking again moves on.
                self.cursor += self.pending
                self.pending = 0
        self.ack(request, reply, data)

    def cmd_141(self, request, args, reply):
        self.cursor += getattr(self, "pending", 0)
        self.pending = 0
        self.ack(request, reply)

    def cmd_171(self, request, args, reply):
        when = struct.unpack("<I", bytes(args[1:5]))[0]
        self.ack(request, reply)
        samples = b"".join(struct.pack("<f", (when % 100) + i * 0.25) for i in range(self.burst))
        block = struct.pack("<HH", 0, 16 + len(samples)) + bytes(16) + samples
        self.stream_after(reply, block)

    def cmd_174(self, request, args, reply):
        when = struct.unpack("<I", bytes(args[1:5]))[0]
        self.ack(request, reply)
        ensemble = bytes([0x7F, 0x7F]) + struct.pack("<I", when) + bytes(range(26))
        self.stream_after(reply, struct.pack("<If", when, 0.0) + bytes(8) + ensemble)

    # ---- EEPROM and flash

    def cmd_128(self, request, args, reply):
        if self.eeprom is None:
            super().cmd_128(request, args, reply)
            return
        k = (args[0] - 16) // 8
        self.ack(request, reply, self.eeprom[32 * k:32 * k + 32])

    def cmd_42(self, request, args, reply):
        info = bytes([4]) + struct.pack("<HH", 256, 4096) + bytes(4)
        layout = bytes([3, self.recsize]) + bytes(14)
        self.ack(request, reply, info + struct.pack("<H", 1024) + bytes(16) + layout)

    def cmd_41(self, request, args, reply):
        first, count = struct.unpack("<HH", bytes(args[:4]))
        self.ack(request, reply)
        self.stream_after(reply, bytes((first + i) & 0xFF for i in range(count * 256)))

    # ---- temperature strings: 20 sensors, ids in replies of at most 8

    def cmd_90(self, request, args, reply):
        self.ack(request, reply, bytes([20]))

    def cmd_91(self, request, args, reply):
        start = args[0]
        count = min(8, 20 - start)
        ids = b"".join(bytes([0x28, start + i, 0, 0, 0, 0, 0, 0xAA]) for i in range(count))
        self.ack(request, reply, bytes([20, start, count]) + ids)

    def cmd_95(self, request, args, reply):
        self.ack(request, reply, bytes([3]) + struct.pack("<hhh", 2512, -250, 0))

    def cmd_164(self, request, args, reply):
        if args[0] == 0:
            self.ack(request, reply, bytes([2]))
        elif args[0] == 1:
            self.ack(request, reply, bytes([2, args[1], 0]) + struct.pack("<II", 1001, 1002))
        else:
            self.ack(request, reply, bytes([2, args[2]]) + bytes([args[2]] * 32))

    # ---- readings

    def cmd_99(self, request, args, reply):
        self.ack(request, reply, struct.pack("<hhh", 3500, 812, 905))

    def cmd_17(self, request, args, reply):
        self.ack(request, reply, struct.pack("<HH", 40000, 1234) + bytes(12))

    def cmd_98(self, request, args, reply):
        self.ack(request, reply, struct.pack("<h", 3450))

    def cmd_146(self, request, args, reply):
        self.ack(request, reply, struct.pack("<HH", 0x1234, 0xABCD))

    def cmd_85(self, request, args, reply):
        count = [1, 1, 1, 4, 4, 8, 8][min(args[0], 6)]
        self.ack(request, reply, b"".join(struct.pack("<II", 3000000000 + i, 0) for i in range(count)))

    def rain(self, request, reply, clear):
        tips = self.store.get("tips", 10)
        self.ack(request, reply, struct.pack("<H", tips) + bytes(self.rain_cal) + bytes(4))
        if clear:
            self.store["tips"] = 0

    def cmd_32(self, request, args, reply):
        self.rain(request, reply, False)

    def cmd_34(self, request, args, reply):
        self.rain(request, reply, True)

    def cmd_35(self, request, args, reply):
        self.rain_cal = [args[0], args[1]]
        self.ack(request, reply)

    def cmd_39(self, request, args, reply):
        self.ack(request, reply, bytes(self.rain_cal))

    def stored(self, key, size):
        def handler(request, args, reply):
            if args:
                self.store[key] = bytes(args)
                self.ack(request, reply, bytes(args))
            else:
                self.ack(request, reply, self.store.get(key, bytes(size)))
        return handler

    def cmd_43(self, request, args, reply):
        self.store["samp"] = bytes(args)
        self.ack(request, reply)

    def cmd_44(self, request, args, reply):
        self.ack(request, reply, self.store.get("samp", b"\x05"))

    def cmd_36(self, request, args, reply):
        self.store["log"] = bytes(args)
        self.ack(request, reply)

    def cmd_37(self, request, args, reply):
        self.ack(request, reply, self.store.get("log", b"\x0f"))

    def cmd_140(self, request, args, reply):
        # Both intervals in seconds: a write of 8 bytes keeps them, one of 16
        # zero bytes clears them (and the alarm intervals); the reply is what
        # the logger now holds, as the write's echo.
        if args:
            self.store["samplog"] = bytes(args[:8])
            self.sim.events.log("SAMPLOGINTV %d %d" % struct.unpack("<II", bytes(args[:8])))
            self.ack(request, reply, bytes(args))
        else:
            self.ack(request, reply, self.store.get("samplog", struct.pack("<II", 60, 900)))

    def cmd_172(self, request, args, reply):
        if args:
            self.interval_offset = [args[0], args[1]]
            self.ack(request, reply)
        else:
            self.ack(request, reply, bytes(self.interval_offset + [0]))

    def cmd_110(self, request, args, reply):
        if args:
            self.store["elev"] = bytes(args)
        self.ack(request, reply, self.store.get("elev", b"\x01" + struct.pack("<f", 12.5)))

    def cmd_169(self, request, args, reply):
        if args[0] == 2 and not self.flow_keep:
            self.flow_level = struct.unpack("<f", bytes(args[1:5]))[0]
        if args[0] == 0:
            self.store["flowresets"] = self.store.get("flowresets", 0) + 1
        state = struct.pack("<ffI", self.flow_level, 42.5, 1700000000) + bytes([self.store.get("flowresets", 0)])
        self.ack(request, reply, state)

    def cmd_240(self, request, args, reply):
        if args and args[0] == 2:
            text = bytes(args[1:]).decode("ascii", "replace")
            answers = {"I!": "013KORVANE ORRA23100SN-0042", "M!": "00053", "D0!": "+25.12-3.5+100.0"}
            for suffix, answer in answers.items():
                if text[1:] == suffix:
                    self.ack(request, reply, (text[0] + answer[1:] + "\r\n").encode())
                    return
            self.nak(request, reply, 47)
            return
        if args and args[0] == 8:
            self.ack(request, reply)
            return
        self.ack(request, reply, bytes(range(32)))

    def __getattr__(self, name):
        keyed = {"cmd_57": ("sonde", 6), "cmd_58": ("sampler", 6), "cmd_59": ("event", 8), "cmd_175": ("sched", 1)}
        if name in keyed:
            return self.stored(*keyed[name])
        plain = {"cmd_18": "CALDOSAT", "cmd_19": "CALDOCONC", "cmd_21": "SETTEMPCO", "cmd_40": "ERASELOGMEM",
                 "cmd_46": "GRAB", "cmd_60": "NEXTSAMPBOT", "cmd_76": "AUTOCLOSE", "cmd_186": "GOES",
                 "cmd_193": "GOESINTV", "cmd_134": "WARMBOOT"}
        if name in plain:
            return self.simple_ack(plain[name])
        return super().__getattr__(name)


# ---- File transfer (commands 208-210). Begin: length (4 bytes, low first),
# the bytes 1 0 0 0, the name and its zero; blocks: number (2 bytes, low
# first) from 0 on, then the data; end: the CRC-32 (zlib's) of the whole
# file, low byte first. A block that repeats the last one (its
# acknowledgement was lost) is acknowledged again and not kept twice; any
# other block out of turn, a block without a begin, or an end whose length
# or CRC-32 does not match is refused (NAK 2, 3, 4). Events:
#   "BEGXFER <addr> <name> <length>", "CONTXFER <addr> <block> <count>",
#   "ENDXFER <addr> <name> OK <path>" or "ENDXFER <addr> <name> BAD <why>".
# Without xferdir the file is checked and then dropped.

XFER_NAK_ORDER = 2
XFER_NAK_BEGIN = 3
XFER_NAK_CHECK = 4


def xfer_target(device, name):
    """Where a received file goes; None for a name that would leave xferdir."""
    folder = device.fields.get("xferdir")
    if not folder:
        return None
    parts = [part for part in name.replace("/", "\\").split("\\") if part]
    if not parts or any(part in (".", "..") for part in parts):
        return None
    return os.path.join(folder, *parts)


def xfer_cmd_208(self, request, args, reply):
    args = bytes(args)
    end = args.find(b"\0", 8)
    if len(args) < 10 or args[4:8] != bytes([1, 0, 0, 0]) or end < 0 or end != len(args) - 1:
        self.sim.events.log("BEGXFER %d BAD %s" % (self.addr, args.hex()))
        self.nak(request, reply, XFER_NAK_BEGIN)
        return
    name = args[8:end].decode("latin-1")
    length = struct.unpack_from("<I", args, 0)[0]
    self.xfer = {"name": name, "length": length, "data": bytearray(), "next": 0, "last": None}
    self.sim.events.log("BEGXFER %d %s %d" % (self.addr, name, length))
    self.ack(request, reply)


def xfer_cmd_209(self, request, args, reply):
    args = bytes(args)
    xfer = getattr(self, "xfer", None)
    if xfer is None or len(args) < 2:
        self.nak(request, reply, XFER_NAK_BEGIN)
        return
    number = struct.unpack_from("<H", args, 0)[0]
    data = args[2:]
    if number == xfer["next"] - 1 and data == xfer["last"]:
        self.sim.events.log("CONTXFER %d %d %d again" % (self.addr, number, len(data)))
        self.ack(request, reply)
        return
    if number != xfer["next"]:
        self.sim.events.log("CONTXFER %d %d %d out of turn" % (self.addr, number, len(data)))
        self.nak(request, reply, XFER_NAK_ORDER)
        return
    xfer["data"] += data
    xfer["next"] += 1
    xfer["last"] = data
    self.sim.events.log("CONTXFER %d %d %d" % (self.addr, number, len(data)))
    self.ack(request, reply)


def xfer_cmd_210(self, request, args, reply):
    args = bytes(args)
    xfer = getattr(self, "xfer", None)
    if xfer is None or len(args) < 4:
        self.nak(request, reply, XFER_NAK_BEGIN)
        return
    data = bytes(xfer["data"])
    given = struct.unpack_from("<I", args, 0)[0]
    why = None
    if len(data) != xfer["length"]:
        why = "length %d of %d" % (len(data), xfer["length"])
    elif zlib.crc32(data) != given:
        why = "crc32 %08x given %08x" % (zlib.crc32(data), given)
    if why is not None:
        self.sim.events.log("ENDXFER %d %s BAD %s" % (self.addr, xfer["name"], why))
        self.nak(request, reply, XFER_NAK_CHECK)
        return
    target = xfer_target(self, xfer["name"])
    if target is not None:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    self.sim.events.log("ENDXFER %d %s OK %s" % (self.addr, xfer["name"], target or "-"))
    self.xfer = None
    self.ack(request, reply)


# ---- Smart-sensor memory and probe commands. Extra device fields:
#   doprobes=T:S:M/T:S:M/...  command 99's temperature, % saturation and mg/L
#                             counts of probes 0, 1, ... (default: probe p
#                             answers 3500 + 100p, 812 + 10p, 905 + 10p)
# Command 33 clears the tip count, command 40 empties the log memory; each
# logs "CLEARRAIN <addr>" or "ERASELOG <addr>".

def sensor_probe_counts(device, probe):
    probes = device.fields.get("doprobes")
    if probes:
        table = [tuple(int(v) for v in item.split(":")) for item in probes.split("/")]
        if probe < len(table):
            return table[probe]
    return (3500 + 100 * probe, 812 + 10 * probe, 905 + 10 * probe)


def sensor_cmd_99(self, request, args, reply):
    probe = args[1] & 3 if len(args) > 1 else 0
    self.sim.events.log("DOREAD %d probe=%d" % (self.addr, probe))
    self.ack(request, reply, struct.pack("<hhh", *sensor_probe_counts(self, probe)))


def sensor_cmd_33(self, request, args, reply):
    self.store["tips"] = 0
    self.sim.events.log("CLEARRAIN %d" % self.addr)
    self.ack(request, reply)


def sensor_cmd_40(self, request, args, reply):
    self.log = b""
    self.times = []
    self.cursor = 0
    self.sim.events.log("ERASELOG %d" % self.addr)
    self.ack(request, reply)


# ---- Module and gauge commands of the direct-to-device setup dialogs.
# Every frame a device on the line hears is logged first, whatever its
# address: "HEARD <dst> code=<cmd> baud=<line baud>" (with --check-baud a
# frame sent at another speed is only "GARBLED"). Command 68 (the switched
# power's cycle test) logs "SWPWRSCHED <addr> <hex>", command 69 (its cycle
# timer) "CYCLESWPWR <addr> <hex>", command 85 "ANALOG <addr> kind=K mode=M",
# command 34 "RESETRAIN <addr>" and command 35 "RAINPERTIP <addr> <thousandths>
# <unit>"; each is acknowledged.

def module_receive(self, frame, reply):
    if self.parent is None:
        self.sim.events.log("HEARD %d code=%d baud=%d" % (frame[1], frame[4], self.sim.logger_baud))
    super(OrraDevice, self).receive(frame, reply)


def module_cmd_68(self, request, args, reply):
    self.sim.events.log("SWPWRSCHED %d %s" % (self.addr, bytes(args).hex()))
    self.ack(request, reply)


def module_cmd_69(self, request, args, reply):
    self.sim.events.log("CYCLESWPWR %d %s" % (self.addr, bytes(args).hex()))
    self.ack(request, reply)


def module_cmd_85(self, request, args, reply):
    self.sim.events.log("ANALOG %d kind=%d mode=%d" % (self.addr, args[0], args[1] if len(args) > 1 else -1))
    OrraDevice.plain_cmd_85(self, request, args, reply)


def gauge_cmd_34(self, request, args, reply):
    self.sim.events.log("RESETRAIN %d" % self.addr)
    self.rain(request, reply, True)


def gauge_cmd_35(self, request, args, reply):
    self.sim.events.log("RAINPERTIP %d %d %d" % (self.addr, args[0], args[1]))
    self.rain_cal = [args[0], args[1]]
    self.ack(request, reply)


OrraDevice.receive = module_receive
OrraDevice.cmd_68 = module_cmd_68
OrraDevice.cmd_69 = module_cmd_69
OrraDevice.plain_cmd_85 = OrraDevice.cmd_85
OrraDevice.cmd_85 = module_cmd_85
OrraDevice.cmd_34 = gauge_cmd_34
OrraDevice.cmd_35 = gauge_cmd_35
OrraDevice.cmd_99 = sensor_cmd_99
OrraDevice.cmd_33 = sensor_cmd_33
OrraDevice.cmd_40 = sensor_cmd_40
OrraDevice.cmd_208 = xfer_cmd_208
OrraDevice.cmd_209 = xfer_cmd_209
OrraDevice.cmd_210 = xfer_cmd_210


def take_options(argv, name, table):
    rest = []
    i = 0
    while i < len(argv):
        if argv[i] == name and i + 1 < len(argv):
            cmd, _, data = argv[i + 1].partition("=")
            table[int(cmd)] = bytes.fromhex(data)
            i += 2
            continue
        rest.append(argv[i])
        i += 1
    return rest


def main():
    argv = take_options(sys.argv[1:], "--reply", FIXED_REPLIES)
    argv = take_options(argv, "--nak", FIXED_NAKS)
    sys.argv = [sys.argv[0]] + argv
    pelk_sim.Device = OrraDevice
    pelk_sim.main()


if __name__ == "__main__":
    main()
