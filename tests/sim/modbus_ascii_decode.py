#!/usr/bin/env python3
"""Decodes the Modbus ASCII lines a simulator recorded, with pymodbus.

A second reading of the frames the program sent, independent of both the
program and modbus_ascii_sim.py: pymodbus's ASCII framer checks each line
(":", hex digits, LRC, CR LF) and its decoders turn the frame into a
request or a response.

Input: the events file of modbus_ascii_sim.py ("REQ <line>" per request,
"ANSWER <line>" per answer). Output, one line each:
  REQ <unit> READ <first> <count>            function 03
  REQ <unit> WRITE <first> <v1>,<v2>,...     function 16
  REQ <unit> WRITE1 <register> <value>       function 06
  REQ BAD <line>                             a line pymodbus does not take
  ANSWER <unit> REGS <r1>,<r2>,...           a function 03 response
  ANSWER <unit> FLOATS <f1> <f2> ...         the same, when it answers a read
                                             from register 384 on: the
                                             registers as 32-bit floats, low
                                             word first, each "%.9g"
  ANSWER <unit> OTHER <function>             any other response
  ANSWER BAD <line>
"""

import sys

from pymodbus.constants import Endian
from pymodbus.factory import ClientDecoder, ServerDecoder
from pymodbus.framer.ascii_framer import ModbusAsciiFramer
from pymodbus.payload import BinaryPayloadDecoder

# The first of the 6500's data registers.
DATA_REGS = 384


def decode(line, decoder):
    """The one message pymodbus decodes from a line, or None."""
    framer = ModbusAsciiFramer(decoder)
    found = []
    try:
        framer.processIncomingPacket((line + "\r\n").encode("latin-1"), found.append, unit=0, single=True)
    except Exception:  # pylint: disable=broad-except
        return None
    return found[0] if len(found) == 1 else None


def floats_of(registers):
    decoder = BinaryPayloadDecoder.fromRegisters(registers, byteorder=Endian.Big, wordorder=Endian.Little)
    return [decoder.decode_32bit_float() for _ in range(len(registers) // 2)]


def main():
    last_read_first = None
    with open(sys.argv[1], encoding="latin-1") as events:
        for event in events:
            kind, _, line = event.rstrip("\n").partition(" ")
            if kind == "REQ":
                last_read_first = None
                request = decode(line, ServerDecoder())
                if request is None:
                    print("REQ BAD %s" % line)
                elif request.function_code == 3:
                    last_read_first = request.address
                    print("REQ %d READ %d %d" % (request.unit_id, request.address, request.count))
                elif request.function_code == 16:
                    values = ",".join(str(v) for v in request.values)
                    print("REQ %d WRITE %d %s" % (request.unit_id, request.address, values))
                elif request.function_code == 6:
                    print("REQ %d WRITE1 %d %d" % (request.unit_id, request.address, request.value))
                else:
                    print("REQ %d OTHER %d" % (request.unit_id, request.function_code))
            elif kind == "ANSWER":
                response = decode(line, ClientDecoder())
                if response is None:
                    print("ANSWER BAD %s" % line)
                elif response.function_code != 3:
                    print("ANSWER %d OTHER %d" % (response.unit_id, response.function_code))
                elif last_read_first is not None and last_read_first >= DATA_REGS:
                    shown = " ".join("%.9g" % f for f in floats_of(response.registers))
                    print("ANSWER %d FLOATS %s" % (response.unit_id, shown))
                else:
                    regs = ",".join(str(r) for r in response.registers)
                    print("ANSWER %d REGS %s" % (response.unit_id, regs))


if __name__ == "__main__":
    main()
