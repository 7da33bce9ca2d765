#!/usr/bin/env python3
"""The logger simulator of pelk_sim.py holding a channel program: the AD
programming flag (118), program and extension records (114, 120), reading the
program back (113), one record's calibration (115), tables (150), lookup
tables (147), the second-generation program (214) and the port settings
(126); the rain gauge's volume per tip (35, 39), the rain or pulse counter
(33) and the log memory (40) that a new program resets; the temperature
string on a port: KS230 sensor ids (90, 91) and Z-Node node records (164).
With --rs485 the logger's port 7 leads to a serial device: bytes of a
pass-through go out on that device and whatever it answers comes back.

Written from the protocol's tables only; it shares no code with the program.

Events (besides pelk_sim.py's): "OP <cmd> <hex args>" for every command
above, "PROGFLAG <0|1>", "RS485 OUT <hex>" and "RS485 IN <hex>"; for the
second-generation program "V2 START <sensors> <parameter counts>",
"V2 SENS <sensor> <hex>", "V2 PARM <sensor>.<parameter> <hex>", "V2 END"
when every announced record came, and "V2 ERROR <why>" for a request it
refuses (error code 1 unless v2code is set).

Extra device fields:
  refuseflag=N   refuse the AD programming flag N times
  rdblock=N      records per program-read reply (default 14)
  rdtotal=N      announce N records in program-read replies
  v2code=N       error code of the second-generation replies (default 0)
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

from pelk_sim import ACK  # noqa: E402

OPTIONS = {"rs485": None, "lookup": None, "znodes": None, "ks230-ids": None}
# --wxt MODEL puts a WXT transmitter on the logger's SDI-12 bus (command 240);
# --wxt-opts its options (see wxt_sim.py). Events: "SDI <command>".
OPTIONS.update({"wxt": None, "wxt-opts": ""})
# --do500 ADDR,PRESSURE,TEMPERATURE,ZERO puts a DO-500 pressure transducer
# behind the logger (command 192); --do500-short N answers read N (0 pressure,
# 1 temperature, 2 zero offset) with three bytes only. Events: "OP 192 <hex>".
OPTIONS.update({"do500": None, "do500-short": None})
OPTIONS.update({"ks230-log": None})
BAUDS = [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200]
# The second-generation program's record sizes and packet limits, and the
# error code of a request the logger cannot take.
V2_SENS_SIZE = 20
V2_PARM_SIZE = 40
V2_SENS_PER_PACKET = 12
V2_PARM_PER_PACKET = 6
V2_BAD_REQUEST = 1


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


class ProgDevice(pelk_sim.Device):
    def __init__(self, sim, option):
        super().__init__(sim, option)
        fields = dict(item.split("=", 1) for item in option.split(",") if "=" in item)
        self.refuse_flag = int(fields.get("refuseflag", "0"))
        self.rd_block = int(fields.get("rdblock", "14"))
        self.rd_total = int(fields["rdtotal"]) if "rdtotal" in fields else None
        self.v2_code = int(fields.get("v2code", "0"))
        self.v2 = None  # the second-generation program being received
        self.program = {}
        self.total = 0
        self.port_settings = {1: [3, 0]}
        self.lookup = bytes.fromhex(OPTIONS["lookup"]) if OPTIONS["lookup"] else None
        self.rain_cal = [200, 0]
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

    def log_op(self, request, args):
        self.sim.events.log("OP %d %s" % (request[4], bytes(args).hex()))

    def cmd_118(self, request, args, reply):
        self.log_op(request, args)
        if args[1] == 1 and self.refuse_flag > 0:
            self.refuse_flag -= 1
            self.nak(request, reply, 1)
            return
        self.sim.events.log("PROGFLAG %d" % args[1])
        self.answer(request, reply, ACK, [])

    def cmd_114(self, request, args, reply):
        self.log_op(request, args)
        self.total = args[0]
        count = args[1]
        for i in range(count):
            group = args[2 + 17 * i: 2 + 17 * (i + 1)]
            self.program[group[0]] = bytes(group[1:])
        self.answer(request, reply, ACK, [])

    def cmd_113(self, request, args, reply):
        self.log_op(request, args)
        start = args[0]
        total = self.rd_total if self.rd_total is not None else self.total
        indexes = sorted(i for i in self.program if i >= start)[: self.rd_block]
        data = [total, len(indexes)]
        for i in indexes:
            data += [i] + list(self.program[i])
        self.answer(request, reply, ACK, data)

    def cmd_120(self, request, args, reply):
        self.log_op(request, args)
        self.answer(request, reply, ACK, [])

    def cmd_115(self, request, args, reply):
        self.log_op(request, args)
        self.answer(request, reply, ACK, [])

    def cmd_150(self, request, args, reply):
        self.log_op(request, args)
        self.answer(request, reply, ACK, [])

    # ---- the second-generation program: [1, 0, s lo, s hi, then each
    # sensor's parameter count lo, hi] starts it, [2, 0, 20, 0, records]
    # brings up to 12 sensor records, [3, 0, 40, 0, records] up to 6
    # parameter records, sensor by sensor, and [4, 1] ends it. Every reply
    # is a 16-bit error code.

    def cmd_214(self, request, args, reply):
        self.log_op(request, args)
        code = self.v2_code
        problem = self.v2_receive(bytes(args))
        if problem is not None:
            self.sim.events.log("V2 ERROR %s" % problem)
            code = code or V2_BAD_REQUEST
        self.answer(request, reply, ACK, [code & 0xFF, code >> 8])

    def v2_receive(self, args):
        """Takes one request of the program; what is wrong with it, or
        None."""
        if len(args) < 2:
            return "short request"
        sub = args[0]
        if sub == 1:
            return self.v2_start(args)
        if self.v2 is None:
            return "no program started"
        if sub == 2:
            return self.v2_records(args, V2_SENS_SIZE, V2_SENS_PER_PACKET, self.v2_sensor)
        if sub == 3:
            return self.v2_records(args, V2_PARM_SIZE, V2_PARM_PER_PACKET, self.v2_parameter)
        if sub == 4 and args[1] == 1 and len(args) == 2:
            return self.v2_end()
        return "unknown request %s" % args.hex()

    def v2_start(self, args):
        if len(args) < 4:
            return "short start"
        count = struct.unpack_from("<H", args, 2)[0]
        if len(args) != 4 + 2 * count:
            return "start of %d sensors with %d bytes" % (count, len(args))
        counts = list(struct.unpack_from("<%dH" % count, args, 4))
        self.v2 = {"counts": counts, "sensors": 0, "parms": [0] * count}
        self.sim.events.log("V2 START %d %s" % (count, ",".join(str(c) for c in counts)))
        return None

    def v2_records(self, args, size, most, take):
        if len(args) < 4 or struct.unpack_from("<H", args, 2)[0] != size:
            return "record size is not %d" % size
        body = args[4:]
        if not body or len(body) % size != 0 or len(body) // size > most:
            return "%d bytes are not 1 to %d records of %d" % (len(body), most, size)
        for start in range(0, len(body), size):
            problem = take(body[start:start + size])
            if problem is not None:
                return problem
        return None

    def v2_sensor(self, record):
        index = self.v2["sensors"]
        if index >= len(self.v2["counts"]):
            return "sensor record %d of %d" % (index + 1, len(self.v2["counts"]))
        self.v2["sensors"] += 1
        self.sim.events.log("V2 SENS %d %s" % (index, record.hex()))
        return None

    def v2_parameter(self, record):
        counts, received = self.v2["counts"], self.v2["parms"]
        sensor = next((i for i in range(len(counts)) if received[i] < counts[i]), None)
        if sensor is None:
            return "parameter record beyond the announced counts"
        self.sim.events.log("V2 PARM %d.%d %s" % (sensor, received[sensor], record.hex()))
        received[sensor] += 1
        return None

    def v2_end(self):
        program, self.v2 = self.v2, None
        if program["sensors"] != len(program["counts"]) or program["parms"] != program["counts"]:
            return "program ended with %d sensors and parameters %s of %s" % (
                program["sensors"], program["parms"], program["counts"])
        self.sim.events.log("V2 END")
        return None

    def cmd_147(self, request, args, reply):
        self.log_op(request, args)
        if args[0] == 0 and self.lookup is not None:
            self.answer(request, reply, ACK, list(self.lookup))
            return
        self.answer(request, reply, ACK, [])

    def cmd_240(self, request, args, reply):
        """SDI-12 pass-through: [2, command text] to the transmitter; its
        answer comes back with CR LF, silence as a refusal."""
        if OPTIONS["wxt"] is None or not args or args[0] != 2:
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

    # ---- rain gauge, counter and log memory

    def cmd_35(self, request, args, reply):
        self.log_op(request, args)
        self.rain_cal = [args[0], args[1]]
        self.answer(request, reply, ACK, [])

    def cmd_39(self, request, args, reply):
        self.log_op(request, args)
        self.answer(request, reply, ACK, list(self.rain_cal))

    def cmd_33(self, request, args, reply):
        self.log_op(request, args)
        self.answer(request, reply, ACK, [])

    def cmd_40(self, request, args, reply):
        self.log_op(request, args)
        self.answer(request, reply, ACK, [])

    # ---- the temperature string: [port, update EEPROM] detects the
    # string's sensors, [start, size] reads their ids, at most 8 a reply

    def cmd_90(self, request, args, reply):
        self.log_op(request, args)
        self.answer(request, reply, ACK, [len(self.string_ids)])

    def cmd_91(self, request, args, reply):
        self.log_op(request, args)
        start = args[0]
        count = min(8, len(self.string_ids) - start)
        if count <= 0:
            self.nak(request, reply, 47)
            return
        ids = b"".join(self.string_ids[start:start + count])
        self.answer(request, reply, ACK, [len(self.string_ids), start, count] + list(ids))

    # Z-Node records: [0, port, 0] the node count, [1, port, 0] the serial
    # numbers, [2, port, index] one 32-byte node record.
    def cmd_164(self, request, args, reply):
        self.log_op(request, args)
        sub = args[0]
        if sub == 0:
            self.answer(request, reply, ACK, [len(self.nodes)])
        elif sub == 1:
            serials = b"".join(struct.pack("<I", node["serial"]) for node in self.nodes)
            self.answer(request, reply, ACK, [len(self.nodes), 0, 0] + list(serials))
        elif sub == 2 and args[2] < len(self.nodes):
            self.answer(request, reply, ACK, [len(self.nodes), args[2]] + list(node_record(self.nodes[args[2]])))
        else:
            self.nak(request, reply, 47)

    def cmd_126(self, request, args, reply):
        self.log_op(request, args)
        port, mode = args[0], args[1]
        if mode in (3, 131):
            self.port_settings[port] = [args[2], args[3]]
            if port == 1 and self.rs485 is not None and args[2] < len(BAUDS):
                self.rs485.set_baud(BAUDS[args[2]])
        baud, frame = self.port_settings.get(port, [3, 0])
        self.answer(request, reply, ACK, [port, mode, baud, frame])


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


def parse_nodes(text):
    nodes = []
    for item in (text or "").split(";"):
        if not item:
            continue
        serial, ident, a, b, c = item.split("/")
        nodes.append({"serial": int(serial, 0), "id": bytes.fromhex(ident),
                      "coefs": [float(a), float(b), float(c)]})
    return nodes


def node_record(node):
    """Status bytes, serial number, sensor id, three coefficients, three
    settings bytes and a reserved byte."""
    return (bytes([1, 2, 3, 4]) + struct.pack("<I", node["serial"]) + node["id"]
            + struct.pack("<fff", *node["coefs"]) + bytes([8, 1, 1, 0]))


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
