#!/usr/bin/env python3
"""The logger simulator of prog_sim.py as a Pelk 7400 with sensors on its
analog inputs: the analog read (command 85) of one input by its channel code
(mode 2) besides the banks of pelk_sim.py (modes 5 and 6), the rain counter's
total (command 32), and a log memory of records of kind 0 that moves on by
itself as each block is sent (the logger's answer to an upload that never
moves the pointer with command 141).

Written from the protocol's tables only; it shares no code with the program.

Device fields (besides those of pelk_sim.py and prog_sim.py):
  analog=U/U/...  the microvolts of inputs 0, 1, ... (unsigned); an input
                  read alone by its channel code (mode 2) takes the code's
                  input bits
  logfile=PATH    the log memory, whole records back to back
  recsize=N       bytes of one record, time included
  raintips=N      the rain counter's tips (default 10)
Events (besides those of prog_sim.py): "LOGGER 85 <hex args>" for every
analog read, "RAINTOTAL" for a rain total read and "UPLOAD ..." as in
pelk_sim.py.
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pelk_sim  # noqa: E402
import prog_sim  # noqa: E402

from pelk_sim import ACK  # noqa: E402

SINGLE_INPUT_MODE = 2
INPUT_BITS = 0x1F


class AnalogDevice(prog_sim.ProgDevice):
    def single_input(self, code):
        inputs = [int(v) for v in pelk_sim.logger_values(self, "analog")]
        index = code & INPUT_BITS
        return inputs[index] if index < len(inputs) else 0

    def cmd_85(self, request, args, reply):
        if len(args) >= 2 and args[0] == SINGLE_INPUT_MODE:
            self.sim.events.log("LOGGER 85 %s" % bytes(args).hex())
            self.answer(request, reply, ACK, list(struct.pack("<II", self.single_input(args[1]), 0)))
            return
        super().cmd_85(request, args, reply)

    def cmd_32(self, request, args, reply):
        self.sim.events.log("RAINTOTAL")
        tips = int(self.fields.get("raintips", "10"))
        self.answer(request, reply, ACK, list(struct.pack("<H", tips) + bytes(self.rain_cal) + bytes(4)))

    def cmd_38(self, request, args, reply):
        super().cmd_38(request, args, reply)
        memory = self.memory
        if memory is not None:
            memory.cursor += memory.pending
            memory.pending = 0


def main():
    argv = sys.argv[1:]
    for name in prog_sim.OPTIONS:
        argv = prog_sim.take_option(argv, name)
    sys.argv = [sys.argv[0]] + argv
    pelk_sim.Device = AnalogDevice
    pelk_sim.main()


if __name__ == "__main__":
    main()
