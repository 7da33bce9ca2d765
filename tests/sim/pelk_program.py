"""The channel program of a simulated Pelk logger and the commands that
write it, as the project setup wizard and the setup sheets send them: the AD
programming flag (118), program and extension records (114, 120), reading
the program back (113), one record's calibration (115), tables (150), lookup
tables (147), the second-generation program (214), the port settings (126),
the rain gauge's volume per tip (35, 39), and the temperature string on a
port: KS230 sensor ids (90, 91) and Z-Node node records (164).

A mixin of pelk_sim.Device: it answers through the device's ack() and nak()
and logs to its event log. After every program write it calls the device's
program_written() with the channels the program now holds, as
(type, parameter count, subtype, NID, first real, second real) each.

Written from the protocol's tables only; it shares no code with the program.

Events: "OP <cmd> <hex args>" for every command above, "PROGFLAG <0|1>";
for the second-generation program "V2 START <sensors> <parameter counts>",
"V2 SENS <sensor> <hex>", "V2 PARM <sensor>.<parameter> <hex>", "V2 END"
when every announced record came, and "V2 ERROR <why>" for a request it
refuses (error code 1 unless v2code is set).

Device fields:
  refuseflag=N   refuse the AD programming flag N times
  rdblock=N      records per program-read reply (default 14)
  rdtotal=N      announce N records in program-read replies
  v2code=N       error code of the second-generation replies (default 0)
  progrecs=HEX/HEX/...
                 the program the logger holds from the start: its records
                 in slot order, each the 16 bytes of a program record in hex
"""

import struct

# The second-generation program's record sizes and packet limits, and the
# error code of a request the logger cannot take.
V2_SENS_SIZE = 20
V2_PARM_SIZE = 40
V2_SENS_PER_PACKET = 12
V2_PARM_PER_PACKET = 6
V2_BAD_REQUEST = 1

# A first-generation program record: NID, channel code, AD type (low five
# bits), a word whose meaning the type gives, and two 32-bit floats.
PROG_RECORD = struct.Struct("<IBBHff")
PROG_GROUP = 1 + PROG_RECORD.size
# The types whose word holds the parameter count in its low byte and the
# sensor kind in its high byte, those that log three values, and the
# strings whose word is their sensor count.
COUNT_IN_LOW_BYTE = {9, 11, 12, 13, 23, 24, 25}
THREE_VALUES = {3, 16}
STRING_TYPES = {8, 22, 29}
BAUDS = [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200]


def program_channel(record):
    """What a program record logs: (type, parameter count, subtype, NID,
    first real, second real)."""
    nid, _, ad_type, word, first, second = PROG_RECORD.unpack(record)
    kind = ad_type & 0x1F
    subtype = 0
    if kind in COUNT_IN_LOW_BYTE:
        count, subtype = word & 0xFF, word >> 8
    elif kind in THREE_VALUES:
        count = 3
    elif kind in STRING_TYPES:
        count = word
    else:
        count = 1
    return kind, count, subtype, nid, first, second


def program_record(kind, count, subtype, nid, first, second):
    """The program record that logs a channel: program_channel's inverse."""
    if kind in COUNT_IN_LOW_BYTE:
        word = (count & 0xFF) | (subtype << 8)
    elif kind in STRING_TYPES:
        word = count
    else:
        word = 0
    return PROG_RECORD.pack(nid, 0, kind, word, first, second)


class ChannelProgram:
    """The program state and its commands; see the module's text."""

    def hold_program_of(self, channels):
        """Makes the program the one that logs these made channels."""
        for i, ch in enumerate(channels):
            nid = ch.nids[0] if ch.count == 1 else 0x7F0000
            self.program[i] = program_record(ch.type, ch.count, ch.subtype, nid, ch.first, ch.second)
        self.total = len(channels)

    def init_program(self, fields):
        self.refuse_flag = int(fields.get("refuseflag", "0"))
        self.rd_block = int(fields.get("rdblock", "14"))
        self.rd_total = int(fields["rdtotal"]) if "rdtotal" in fields else None
        self.v2_code = int(fields.get("v2code", "0"))
        self.v2 = None  # the second-generation program being received
        self.v2_done = None  # the program its last end request completed
        self.program = {}
        self.total = 0
        for i, record in enumerate(filter(None, fields.get("progrecs", "").split("/"))):
            self.program[i] = bytes.fromhex(record)
            self.total = i + 1
        self.port_settings = {1: [3, 0]}
        self.lookup = None  # the lookup table reply arguments (147 read)
        self.rain_cal = [200, 0]
        # The temperature string on every port: Z-Node records as
        # {"serial", "id", "coefs"} and the sensor ids the detection reports.
        self.nodes = []
        self.string_ids = []

    def log_op(self, request, args):
        self.sim.events.log("OP %d %s" % (request[4], bytes(args).hex()))

    def program_written(self, channels):
        """The device's hook after a program write."""

    def cmd_118(self, request, args, reply):
        self.log_op(request, args)
        if args[1] == 1 and self.refuse_flag > 0:
            self.refuse_flag -= 1
            self.nak(request, reply, 1)
            return
        self.sim.events.log("PROGFLAG %d" % args[1])
        self.ack(request, reply)

    def cmd_114(self, request, args, reply):
        self.log_op(request, args)
        self.total = args[0]
        count = args[1]
        for i in range(count):
            group = args[2 + PROG_GROUP * i: 2 + PROG_GROUP * (i + 1)]
            self.program[group[0]] = bytes(group[1:])
        self.ack(request, reply)
        records = [self.program[i] for i in range(self.total) if len(self.program.get(i, b"")) == PROG_RECORD.size]
        self.program_written([program_channel(record) for record in records])

    def cmd_113(self, request, args, reply):
        self.log_op(request, args)
        start = args[0]
        total = self.rd_total if self.rd_total is not None else self.total
        indexes = sorted(i for i in self.program if i >= start)[: self.rd_block]
        data = [total, len(indexes)]
        for i in indexes:
            data += [i] + list(self.program[i])
        self.ack(request, reply, data)

    def cmd_120(self, request, args, reply):
        self.log_op(request, args)
        self.ack(request, reply)

    def cmd_115(self, request, args, reply):
        self.log_op(request, args)
        self.ack(request, reply)

    def cmd_150(self, request, args, reply):
        self.log_op(request, args)
        self.ack(request, reply)

    # ---- the second-generation program: [1, 0, s lo, s hi, then each
    # sensor's parameter count lo, hi] starts it, [2, 0, 20, 0, records]
    # brings up to 12 sensor records, [3, 0, 40, 0, records] up to 6
    # parameter records, sensor by sensor, and [4, 1] ends it. Every reply
    # is a 16-bit error code.

    def cmd_214(self, request, args, reply):
        self.log_op(request, args)
        code = self.v2_code
        ended = None
        problem = self.v2_receive(bytes(args))
        if problem is None and args[0] == 4:
            ended = self.v2_done
        if problem is not None:
            self.sim.events.log("V2 ERROR %s" % problem)
            code = code or V2_BAD_REQUEST
        self.ack(request, reply, [code & 0xFF, code >> 8])
        if ended is not None:
            # Each sensor logs its parameters as 32-bit floats.
            self.program_written([(0, count, 0, 0, 0.0, 0.0) for count in ended["counts"]])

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
        self.v2_done = None
        if program["sensors"] != len(program["counts"]) or program["parms"] != program["counts"]:
            return "program ended with %d sensors and parameters %s of %s" % (
                program["sensors"], program["parms"], program["counts"])
        self.sim.events.log("V2 END")
        self.v2_done = program
        return None

    def cmd_147(self, request, args, reply):
        self.log_op(request, args)
        if args[0] == 0 and self.lookup is not None:
            self.ack(request, reply, list(self.lookup))
            return
        self.ack(request, reply)

    # ---- the rain gauge

    def cmd_35(self, request, args, reply):
        self.log_op(request, args)
        self.rain_cal = [args[0], args[1]]
        self.ack(request, reply)

    def cmd_39(self, request, args, reply):
        self.log_op(request, args)
        self.ack(request, reply, list(self.rain_cal))

    # ---- the temperature string: [port, update EEPROM] detects the
    # string's sensors, [start, size] reads their ids, at most 8 a reply

    def cmd_90(self, request, args, reply):
        self.log_op(request, args)
        self.ack(request, reply, [len(self.string_ids)])

    def cmd_91(self, request, args, reply):
        self.log_op(request, args)
        start = args[0]
        count = min(8, len(self.string_ids) - start)
        if count <= 0:
            self.nak(request, reply, 47)
            return
        ids = b"".join(self.string_ids[start:start + count])
        self.ack(request, reply, [len(self.string_ids), start, count] + list(ids))

    # Z-Node records: [0, port, 0] the node count, [1, port, 0] the serial
    # numbers, [2, port, index] one 32-byte node record.
    def cmd_164(self, request, args, reply):
        self.log_op(request, args)
        sub = args[0]
        if sub == 0:
            self.ack(request, reply, [len(self.nodes)])
        elif sub == 1:
            serials = b"".join(struct.pack("<I", node["serial"]) for node in self.nodes)
            self.ack(request, reply, [len(self.nodes), 0, 0] + list(serials))
        elif sub == 2 and args[2] < len(self.nodes):
            self.ack(request, reply, [len(self.nodes), args[2]] + list(node_record(self.nodes[args[2]])))
        else:
            self.nak(request, reply, 47)

    def cmd_126(self, request, args, reply):
        self.log_op(request, args)
        port, mode = args[0], args[1]
        if mode in (3, 131):
            self.port_settings[port] = [args[2], args[3]]
            if args[2] < len(BAUDS):
                self.port_baud_changed(port, BAUDS[args[2]])
        baud, frame = self.port_settings.get(port, [3, 0])
        self.ack(request, reply, [port, mode, baud, frame])

    def port_baud_changed(self, port, baud):
        """The device's hook when a port's speed is set."""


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
