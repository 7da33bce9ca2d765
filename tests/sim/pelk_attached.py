"""The setup records a Pelk logger keeps for the instruments on its serial
multiplexer, as a mixin of the simulated logger of prog_sim.py: written
from the logger command tables only. A write (the record as arguments) is
kept and acknowledged; a read (no arguments) answers the kept record, all
zeros at first.

  57  YSI sonde setup, 6 bytes
  58  ISCO sampler parameters, 6 bytes
  59  ISCO sampler trigger event, 8 bytes; the logger's alarm condition
      writes share the command, so a write is answered and logged as
      before ("LOGGER 59 <hex>", the arguments echoed)
  60  next sample bottle: argument 1 starts again at bottle 1

Events: "OP <cmd> <hex args>" for 57, 58 and 60.

Device fields:
  samplerevent=HEX  the trigger event record a read answers at first
"""

RECORD_SIZES = {57: 6, 58: 6, 59: 8}


class AttachedRecords:
    """Mixed into the simulated logger: its instrument records."""

    def init_attached(self, fields):
        self.records = {cmd: bytes(size) for cmd, size in RECORD_SIZES.items()}
        if "samplerevent" in fields:
            self.records[59] = bytes.fromhex(fields["samplerevent"])

    def record_command(self, request, args, reply):
        cmd = request[4]
        args = bytes(args)
        self.sim.events.log("OP %d %s" % (cmd, args.hex()))
        if not args:
            self.ack(request, reply, self.records[cmd])
        elif len(args) == RECORD_SIZES[cmd]:
            self.records[cmd] = args
            self.ack(request, reply)
        else:
            self.nak(request, reply)

    cmd_57 = record_command
    cmd_58 = record_command

    def cmd_59(self, request, args, reply):
        args = bytes(args)
        if args:
            if len(args) == RECORD_SIZES[59]:
                self.records[59] = args
            super().cmd_59(request, args, reply)
            return
        self.sim.events.log("LOGGER 59 ")
        self.ack(request, reply, self.records[59])

    def cmd_60(self, request, args, reply):
        self.sim.events.log("OP 60 %s" % bytes(args).hex())
        self.ack(request, reply)
