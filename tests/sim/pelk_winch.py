"""A Hoistrel profiling winch behind the simulated logger of prog_sim.py,
as a mixin: written from the logger command tables only.

Command 183 drives the winch: [sub, motor] with sub 0 stop, 1 down, 2 up,
5 home; [4, motor, float32 LE] goes to a depth; [8|9|10, motor] reads the
step, the status (0 stop, 1 down, 2 up) or the error code as a 32-bit LE
value. A moving winch reports its motion for `winchmoves` status reads,
its step changing by 100 each read, then stops.

Command 184 keeps the 24-byte profiling record: [0, 0, 0] reads it,
[0, 1, 0] reads the profiling timer (signed 16-bit LE), [1, 255, 255] +
24 bytes writes it and echoes it, [2, 0, 0] cancels the run, [3, 1, 0]
starts one (refused with `profstart` as error number when given).

Command 163 [1] reads the radio power link flag (reply [1, value], value
0 = linked), [1, value] writes it. Command 147 with [1, 3, total, first,
count, 0, 0, 0] + 8 bytes an entry writes the winch table; a read
([0, ...]) answers the table held: [0, 3, n, 0, n, 0, 8, 0] + entries.

Events: "WINCH <stop|down|up|goto|home> <motor> [<metres>]", "WINCH READ
<sub> <motor>", "PROFILER READ", "PROFILER TIMER", "PROFILER WRITE <hex>",
"PROFILER CANCEL", "PROFILER START", "LINKSW12V <value>", "WINCHTABLE
<pos:step,...>" once a whole table has arrived.

Device fields:
  winchstep=N     the motor step (default 0)
  winchmoves=N    status reads a motion lasts (default 2)
  winchstatus=N   the status a moving winch reports (default the motion's)
  winchshort=1    step, status and error replies carry 3 bytes
  profrec=HEX     the 24-byte record (default a record of state 7)
  profshort=N     record replies carry N bytes
  proftimer=N     the profiling timer (default 3725)
  profstart=N     refuse the start with error number N
  winchtable=P:S/P:S/...  the winch table the logger holds
"""

import struct

DEFAULT_RECORD = bytes([2, 3, 1, 60, 0, 5, 6, 12, 4, 3, 25, 0, 5, 10, 7, 3, 0x21, 0, 0, 0, 6, 0, 0, 0])
MOTIONS = {0: "stop", 1: "down", 2: "up", 4: "goto", 5: "home"}


class WinchModule:
    """Mixed into the simulated logger: the winch and its profiling."""

    def init_winch(self, fields):
        self.winch_step = int(fields.get("winchstep", "0"))
        self.winch_moves = int(fields.get("winchmoves", "2"))
        self.winch_status_field = fields.get("winchstatus")
        self.winch_short = fields.get("winchshort") == "1"
        self.winch_motion = 0
        self.winch_left = 0
        self.prof_record = bytearray(bytes.fromhex(fields["profrec"]) if "profrec" in fields else DEFAULT_RECORD)
        self.prof_short = int(fields["profshort"]) if "profshort" in fields else None
        self.prof_timer = int(fields.get("proftimer", "3725"))
        self.prof_start = int(fields["profstart"]) if "profstart" in fields else None
        self.link_sw12v = 1
        self.winch_table = None
        if "winchtable" in fields:
            self.winch_table = [(float(p), int(s)) for p, s in
                                (item.split(":") for item in fields["winchtable"].split("/") if item)]
        self.table_parts = {}

    def cmd_183(self, request, args, reply):
        if len(args) < 2:
            self.nak(request, reply)
            return
        sub, motor = args[0], args[1]
        if sub in (0, 1, 2, 5) and len(args) == 2:
            self.sim.events.log("WINCH %s %d" % (MOTIONS[sub], motor))
            self.winch_motion = {0: 0, 1: 1, 2: 2, 5: 2}[sub]
            self.winch_left = self.winch_moves if sub != 0 else 0
            self.ack(request, reply)
            return
        if sub == 4 and len(args) == 6:
            metres = struct.unpack("<f", bytes(args[2:6]))[0]
            self.sim.events.log("WINCH goto %d %.2f" % (motor, metres))
            self.winch_motion = 1
            self.winch_left = self.winch_moves
            self.ack(request, reply)
            return
        if sub in (8, 9, 10) and len(args) == 2:
            self.sim.events.log("WINCH READ %d %d" % (sub, motor))
            if sub == 8:
                value = self.winch_step & 0xFFFFFFFF
            elif sub == 9:
                value = self.winch_status()
            else:
                value = 0
            data = struct.pack("<I", value)
            self.ack(request, reply, list(data[:3] if self.winch_short else data))
            return
        self.nak(request, reply)

    def winch_status(self):
        if self.winch_left <= 0:
            return int(self.winch_status_field) if self.winch_status_field else 0
        self.winch_left -= 1
        self.winch_step += 100 if self.winch_motion == 1 else -100
        if self.winch_status_field:
            return int(self.winch_status_field)
        return self.winch_motion

    def record_reply(self, request, reply, data):
        data = bytes(data)
        if self.prof_short is not None:
            data = data[:self.prof_short]
        self.ack(request, reply, list(data))

    def cmd_184(self, request, args, reply):
        head = tuple(args[:3])
        if head == (0, 0, 0):
            self.sim.events.log("PROFILER READ")
            self.record_reply(request, reply, self.prof_record)
        elif head == (0, 1, 0):
            self.sim.events.log("PROFILER TIMER")
            self.ack(request, reply, list(struct.pack("<h", self.prof_timer)))
        elif head == (1, 255, 255) and len(args) == 27:
            self.prof_record = bytearray(args[3:27])
            self.sim.events.log("PROFILER WRITE %s" % bytes(self.prof_record).hex())
            self.record_reply(request, reply, self.prof_record)
        elif head == (2, 0, 0):
            self.sim.events.log("PROFILER CANCEL")
            self.ack(request, reply)
        elif head == (3, 1, 0):
            self.sim.events.log("PROFILER START")
            if self.prof_start is not None:
                self.nak(request, reply, self.prof_start)
            else:
                self.ack(request, reply)
        else:
            self.nak(request, reply)

    def cmd_163(self, request, args, reply):
        if len(args) == 1 and args[0] == 1:
            self.ack(request, reply, [1, self.link_sw12v])
        elif len(args) == 2 and args[0] == 1:
            self.link_sw12v = args[1]
            self.sim.events.log("LINKSW12V %d" % args[1])
            self.ack(request, reply)
        else:
            self.nak(request, reply)

    def cmd_147(self, request, args, reply):
        if len(args) >= 8 and args[0] == 1 and args[1] == 3:
            self.log_op(request, args)
            total, first, count = args[2], args[3], args[4]
            body = bytes(args[8:])
            if len(body) != 8 * count:
                self.nak(request, reply)
                return
            for i in range(count):
                self.table_parts[first + i] = struct.unpack_from("<fi", body, 8 * i)
            if total == 0 or len(self.table_parts) >= total:
                self.winch_table = [self.table_parts[i] for i in range(total)]
                self.table_parts = {}
                self.sim.events.log("WINCHTABLE %s" % ",".join("%.2f:%d" % e for e in self.winch_table))
            self.ack(request, reply)
            return
        if args and args[0] == 0 and self.winch_table is not None and self.lookup is None:
            self.log_op(request, args)
            n = len(self.winch_table)
            data = bytes([0, 3, n, 0, n, 0, 8, 0]) + b"".join(struct.pack("<fi", p, s) for p, s in self.winch_table)
            self.ack(request, reply, list(data))
            return
        super().cmd_147(request, args, reply)
