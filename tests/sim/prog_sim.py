#!/usr/bin/env python3
"""The logger simulator of pelk_sim.py, with the settings of
pelk_settings.py that the programming sheet reads and writes, which holds the channel program of
pelk_program.py, with the events of that program's commands for the rain or
pulse counter (33) and the log memory (40) as well, and what some tests put
around the logger: with --rs485 the logger's port 7 leads to a serial
device (bytes of a pass-through go out on that device and whatever it
answers comes back), the lookup table it answers, the temperature string on
its ports, a WXT transmitter on its SDI-12 bus and a DO-500 transducer; and the logger's radio module of
pelk_radio.py (command 77) and the instrument records of pelk_attached.py
(commands 57 to 60), and the Hoistrel winch of pelk_winch.py (commands
183, 184, 163 and the winch table of 147).

Written from the protocol's tables only; it shares no code with the program.

Events (besides pelk_sim.py's and pelk_program.py's): "OP 33 <hex args>",
"OP 40 <hex args>", "RS485 OUT <hex>" and "RS485 IN <hex>".

Extra options:
  --rs485 PATH       serial device behind port 7
  --lookup HEX       the logger's lookup table reply arguments (147 read)
  --znodes NODES     the Z-Node string on every port: nodes separated by
                     ";", each "SERIAL/ID/A/B/C" with the node's 32-bit serial
                     number, its sensor's 8-byte id as 16 hex digits in wire
                     order and its three coefficients
  --ks230-ids IDS    the sensor ids the string detection reports, 16 hex
                     digits each, separated by ","; default the ids of
                     --znodes in node order
  --ks230-log FIELDS the logger's log memory holds the string's records
                     (see StringLog): count=N,start=S,step=T,values=PATH
                     [,sonar=DEPTH][,batt=VOLTS]
"""

import os
import select
import struct
import sys
import termios
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pelk_sim  # noqa: E402

from pelk_program import parse_nodes  # noqa: E402
from pelk_sim import ACK  # noqa: E402
from pelk_settings import SheetSettings  # noqa: E402
from pelk_radio import RadioModule  # noqa: E402
from pelk_attached import AttachedRecords  # noqa: E402
from pelk_winch import WinchModule  # noqa: E402

OPTIONS = {"rs485": None, "lookup": None, "znodes": None, "ks230-ids": None}
# --wxt MODEL puts a WXT transmitter on the logger's SDI-12 bus (command 240);
# --wxt-opts its options (see wxt_sim.py). Events: "SDI <command>".
OPTIONS.update({"wxt": None, "wxt-opts": ""})
# --do500 ADDR,PRESSURE,TEMPERATURE,ZERO puts a DO-500 pressure transducer
# behind the logger (command 192); --do500-short N answers read N (0 pressure,
# 1 temperature, 2 zero offset) with three bytes only; [address, 2, 1] zeroes
# the pressure. Events: "OP 192 <hex>".
OPTIONS.update({"do500": None, "do500-short": None})
OPTIONS.update({"ks230-log": None})
# The device field stagemax=C/ADDR makes the logger's channel C (counted
# from 0 in its channels) a StageMax level sensor at ADDR behind port 7
# (--rs485): each record it logs asks the sensor, through that port at 9600
# baud, for its readings (function 73), the pressure (reading 1) for the
# channel's first value and the temperature (reading 4) for its second, and
# logs the floats it answers; a reading it does not answer is logged as 0.


class SerialDevice:
    """A device on a serial line; frames are written and its answer, up to
    a pause, goes back."""

    QUIET = 0.05
    FIRST = 0.25  # a device that says nothing by then is not answering

    def __init__(self, sim, path):
        self.sim = sim
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)
        self.set_baud(19200)

    def set_baud(self, baud):
        attrs = termios.tcgetattr(self.fd)
        speed = getattr(termios, "B%d" % baud)
        attrs[4] = attrs[5] = speed
        termios.tcsetattr(self.fd, termios.TCSANOW, attrs)

    def receive(self, frame, reply):
        data = bytes(frame)
        self.sim.events.log("RS485 OUT %s" % data.hex())
        os.write(self.fd, data)
        answer = b""
        deadline = time.monotonic() + self.FIRST
        while True:
            wait = self.QUIET if answer else deadline - time.monotonic()
            if wait <= 0:
                break
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                break
            answer += os.read(self.fd, 512)
        if answer:
            self.sim.events.log("RS485 IN %s" % answer.hex())
            reply(answer)


class ProgDevice(WinchModule, RadioModule, AttachedRecords, SheetSettings, pelk_sim.Device):
    def __init__(self, sim, option):
        super().__init__(sim, option)
        fields = dict(item.split("=", 1) for item in option.split(",") if "=" in item)
        self.init_settings(fields)
        self.init_radio(fields)
        self.init_attached(fields)
        self.init_winch(fields)
        self.lookup = bytes.fromhex(OPTIONS["lookup"]) if OPTIONS["lookup"] else None
        self.nodes = parse_nodes(OPTIONS["znodes"])
        if OPTIONS["ks230-ids"] is not None:
            self.string_ids = [bytes.fromhex(i) for i in OPTIONS["ks230-ids"].split(",") if i]
        else:
            self.string_ids = [node["id"] for node in self.nodes]
        if OPTIONS["ks230-log"] is not None:
            self.memory = StringLog(OPTIONS["ks230-log"], self.string_ids, fields)
        self.rs485 = None
        if OPTIONS["rs485"]:
            self.rs485 = SerialDevice(sim, OPTIONS["rs485"])
            self.attach(7, self.rs485)
            if "stagemax" in fields and self.memory is not None:
                channel, address = (int(v) for v in fields["stagemax"].split("/"))
                self.memory = StageMaxLog(fields, channel, lambda n: self.ask_stagemax(address, n))

    STAGEMAX_READINGS = (1, 4)  # pressure, temperature

    def ask_stagemax(self, address, parm):
        """The StageMax's reading for the channel's value parm, asked as
        the sensor's own frames go: CRC-16/MODBUS high byte first."""
        reading = self.STAGEMAX_READINGS[parm] if parm < len(self.STAGEMAX_READINGS) else 1
        body = bytes([address, 73, reading])
        crc = pelk_sim.crc16_modbus(body)
        request = body + bytes([crc >> 8, crc & 0xFF])
        self.rs485.set_baud(9600)
        answers = []
        self.rs485.receive(list(request), answers.append)
        answer = bytes(answers[0]) if answers else b""
        if len(answer) != 9 or answer[:2] != body[:2]:
            return 0.0
        crc = pelk_sim.crc16_modbus(answer[:7])
        if answer[7:] != bytes([crc >> 8, crc & 0xFF]):
            return 0.0
        return struct.unpack(">f", answer[2:6])[0]

    def port_baud_changed(self, port, baud):
        if port == 1 and self.rs485 is not None:
            self.rs485.set_baud(baud)

    def cmd_240(self, request, args, reply):
        """SDI-12 pass-through: [2, command text] to the transmitter; its
        answer comes back with CR LF, silence as a refusal."""
        if args and args[0] == 8:
            self.flash_test(request, args, reply)
            return
        if OPTIONS["wxt"] is None:
            # The SDI-12 sensor of the logger's fields (pelk_sim.py's sdi=).
            super().cmd_240(request, args, reply)
            return
        if not args or args[0] != 2:
            self.nak(request, reply)
            return
        if getattr(self, "wxt", None) is None:
            import wxt_sim
            self.wxt = wxt_sim.Transmitter(OPTIONS["wxt"], OPTIONS["wxt-opts"], self.sim.events.log)
        command = bytes(args[1:]).decode("ascii", "replace")
        self.sim.events.log("SDI %s" % command)
        answer = self.wxt.answer(command)
        if answer is None:
            self.nak(request, reply, 47)
            return
        self.answer(request, reply, ACK, list((answer + "\r\n").encode()))

    def cmd_192(self, request, args, reply):
        """DO-500 transducer: [address, 0|1|2] reads the pressure, the
        temperature or the zero offset (a little-endian float), [address, 5,
        new] moves the transducer to a new address. A request for another
        address is refused, as the transducer does not answer it."""
        import struct
        self.log_op(request, args)
        if OPTIONS["do500"] is None or len(args) < 2:
            self.nak(request, reply)
            return
        if getattr(self, "do500", None) is None:
            fields = OPTIONS["do500"].split(",")
            self.do500 = {"addr": int(fields[0]), "values": [float(v) for v in fields[1:4]]}
        if args[0] != self.do500["addr"]:
            self.nak(request, reply, 47)
            return
        sub = args[1]
        if sub == 2 and len(args) == 3 and args[2] == 1:
            # Zeroing: the pressure read now becomes the zero offset.
            values = self.do500["values"]
            values[2], values[0] = values[0], 0.0
            self.answer(request, reply, ACK, [])
            return
        if sub == 5 and len(args) == 3:
            self.do500["addr"] = args[2]
            self.answer(request, reply, ACK, [])
            return
        if sub in (0, 1, 2) and len(args) == 2:
            data = struct.pack("<f", self.do500["values"][sub])
            short = OPTIONS["do500-short"]
            if short is not None and int(short) == sub:
                data = data[:3]
            self.answer(request, reply, ACK, list(data))
            return
        self.nak(request, reply)

    # ---- the counter and the log memory, with the program's events

    def cmd_33(self, request, args, reply):
        self.log_op(request, args)
        self.ack(request, reply)

    def cmd_40(self, request, args, reply):
        self.log_op(request, args)
        self.ack(request, reply)
        self.erase_log()
        # A memory of records read from a file (logfile=) empties as well.
        if self.memory is not None and "logfile" in self.fields and not self.log_follows_program:
            self.memory.erase()
            self.sim.events.log("ERASELOG %d" % self.addr)


class StageMaxLog(pelk_sim.LogMemory):
    """A log memory whose channel C logs what a StageMax answers (see
    stagemax= above); the other channels log the made values."""

    def __init__(self, fields, channel, ask):
        self.stagemax_channel = channel
        self.ask = ask
        super().__init__(fields)

    def value(self, record, channel, parm):
        if channel == self.stagemax_channel:
            return self.ask(parm)
        return pelk_sim.LogMemory.value(record, channel, parm)


class StringLog(pelk_sim.LogMemory):
    """The log memory of a logger reading a KS230 string: records of a
    little-endian 32-bit time, one signed 16-bit value per sensor (degrees
    C x 100, sensors in the order the logger detects them), the sonar depth
    as a 32-bit float when a sonar is given, and the battery in one byte
    (volts x 10). Sensor s of record i logs 4 + 0.75 s + 0.125 (i % 8)
    degrees. Each record goes to the values file as a line
        <seconds> <sensor values...> [<sonar depth>] <battery>
    in record order. The upload pages through it as through any log memory
    (dieafter= of the device stops it)."""

    def __init__(self, text, ids, device_fields):
        fields = dict(item.split("=", 1) for item in text.split(",") if "=" in item)
        count = int(fields.get("count", "0"))
        start = int(fields.get("start", "946684800"))
        step = int(fields.get("step", "900"))
        sonar = float(fields["sonar"]) if "sonar" in fields else None
        batt = float(fields.get("batt", "12.6"))
        records = []
        lines = []
        for i in range(count):
            stamp = start + step * i
            counts = [round((4.0 + 0.75 * s + 0.125 * (i % 8)) * 100) for s in range(len(ids))]
            body = struct.pack("<i", stamp) + struct.pack("<%dh" % len(counts), *counts)
            values = ["%.2f" % (c / 100.0) for c in counts]
            if sonar is not None:
                body += struct.pack("<f", sonar)
                values.append(repr(struct.unpack("<f", struct.pack("<f", sonar))[0]))
            battery = int(round(batt * 10))
            body += bytes([battery])
            values.append("%.1f" % (battery / 10.0))
            records.append(body)
            lines.append("%d %s" % (stamp, " ".join(values)))
        if "values" in fields:
            with open(fields["values"], "w") as f:
                f.write("".join(line + "\n" for line in lines))
        self.recsize = 4 + 2 * len(ids) + (4 if sonar is not None else 0) + 1
        self.data = b"".join(records)
        self.times = [struct.unpack_from("<i", self.data, i * self.recsize)[0] for i in range(count)]
        self.sorted = True
        self.block = max(1, 255 // self.recsize)
        self.die_after = int(device_fields.get("dieafter", "-1"))
        self.ptr_beyond = False
        self.uploads = 0
        self.cursor = 0
        self.pending = 0
        self.values_path = None
        self.channels = []


def take_option(argv, name):
    rest = []
    i = 0
    while i < len(argv):
        if argv[i] == "--" + name and i + 1 < len(argv):
            OPTIONS[name] = argv[i + 1]
            i += 2
            continue
        rest.append(argv[i])
        i += 1
    return rest


def main():
    argv = sys.argv[1:]
    for name in OPTIONS:
        argv = take_option(argv, name)
    sys.argv = [sys.argv[0]] + argv
    pelk_sim.Device = ProgDevice
    pelk_sim.main()


if __name__ == "__main__":
    main()
