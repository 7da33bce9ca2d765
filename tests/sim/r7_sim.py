#!/usr/bin/env python3
"""An R7 remote terminal unit on a pseudo-terminal: a Modbus RTU slave with
the R7's register map and a cellular modem behind two text areas.

Frames: address, function, data, CRC-16/MODBUS low byte first; a request is
taken by its length (function 4: 8 bytes, function 16: 9 + byte count).
Function 4 reads, function 16 writes; a register outside the map gets
exception 2, a request for another address or with a bad CRC no answer.

Registers (one register = 16 bits high byte first; 32-bit values high word
first):
  0x1000     Modbus address          0x1007-8  device id
  0x1009-A   base firmware           0x100F    hardware revision
  0x7197     event: 32 while the power is on, 0 while off
  0x71D2     write 1: sleep-timer refresh
  0x7A00     command status: 0 running, 1 done, 2 failed
  0x7A01     write: power 1 on / 0 off
  0x7A02-7A7C (123 registers) AT command text, zero-padded
  0x7A7D-7AF7 (123 registers) response of the last AT command
  0x8082-3   RTU firmware            0x8084-5  a further value
A power or AT command is done after --busy status reads (default 1: the
first read after the command says 0).

Modem answers: "AT" and the PDP context set: "\\r\\nOK\\r\\n"; "AT+CSQ":
"\\r\\n+CSQ: <csq>\\r\\n\\r\\nOK\\r\\n"; "AT#HTTPRING?" style commands beginning
"AT#HTTP": "\\r\\n#HTTPRING: 0,200,\\"text/html\\",12\\r\\n\\r\\nOK\\r\\n";
anything else: "\\r\\nERROR\\r\\n". With the power off every AT command
fails (status 2).

Options: --address N (252), --device-id HEX (0x10010F), --base-fw N,
--rtu-fw N, --hw-rev N, --csq "R,B" (20,3), --busy N, --stuck (the status
never leaves 0), --fail TEXT (this AT command fails, repeat), --long-resp
(every response is 246 bytes of 'A'), --power-on (start with the power on).

Events: "REQ <fn> <register> <count> <frame length>", "POWER <0|1>",
"SLEEP", "AT <command as hex>", "BADCRC".
Written from the register tables only; it shares no code with the program.
"""

import argparse
import struct

from rtu_slave_link import frame, serve
from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

AREA = 246


class R7:
    def __init__(self, args, log):
        self.args = args
        self.log = log
        self.power = 1 if args.power_on else 0
        self.status = 1
        self.busy_left = 0
        self.response = b""

    def words(self):
        a = self.args
        regs = {0x1000: a.address, 0x100F: a.hw_rev, 0x7A00: self.status_word(),
                0x7197: 32 if self.power else 0}
        for reg, value in ((0x1007, int(a.device_id, 16)), (0x1009, a.base_fw), (0x8082, a.rtu_fw),
                           (0x8084, 0x12345678)):
            regs[reg], regs[reg + 1] = value >> 16, value & 0xFFFF
        area = self.response[:AREA].ljust(AREA, b"\0")
        for i in range(AREA // 2):
            regs[0x7A7D + i] = (area[2 * i] << 8) | area[2 * i + 1]
        return regs

    def status_word(self):
        if self.args.stuck:
            return 0
        if self.busy_left > 0:
            self.busy_left -= 1
            return 0
        return self.status

    def start(self, ok):
        self.status = 1 if ok else 2
        self.busy_left = self.args.busy

    def read(self, address, register, count):
        if register == 0x7A00 and count == 1:
            return [self.status_word()]
        regs = self.words()
        values = [regs.get(register + i) for i in range(count)]
        return None if None in values else values

    def write(self, register, values):
        if register == 0x7A01 and len(values) == 1:
            self.power = 1 if values[0] else 0
            self.log("POWER %d" % self.power)
            self.start(True)
        elif register == 0x71D2 and len(values) == 1:
            self.log("SLEEP")
        elif register == 0x7A02 and len(values) == 123:
            raw = b"".join(struct.pack(">H", v) for v in values)
            text = raw.split(b"\0")[0]
            self.log("AT %s" % text.hex())
            self.run_at(text.decode("latin-1").rstrip("\r"))
        else:
            return False
        return True

    def run_at(self, command):
        if not self.power or command in self.args.fail:
            self.response = b"\r\nERROR\r\n"
            self.start(False)
            return
        if self.args.long_resp:
            self.response = b"A" * AREA
        elif command.upper() == "AT+CSQ":
            self.response = b"\r\n+CSQ: %s\r\n\r\nOK\r\n" % self.args.csq.encode()
        elif command.upper() == "AT" or command.upper().startswith("AT+CGDCONT="):
            self.response = b"\r\nOK\r\n"
        elif command.upper().startswith("AT#HTTP"):
            self.response = b'\r\n#HTTPRING: 0,200,"text/html",12\r\n\r\nOK\r\n'
        else:
            self.response = b"\r\nERROR\r\n"
        self.start(True)

    def answer(self, request):
        address, function = request[0], request[1]
        if address != self.args.address:
            return None
        register, count = struct.unpack(">HH", request[2:6])
        self.log("REQ %d %04x %d %d" % (function, register, count, len(request)))
        if function == 4:
            values = self.read(address, register, count)
            if values is None:
                return frame([address, 0x84, 2])
            return frame([address, 4, 2 * count] + list(b"".join(struct.pack(">H", v) for v in values)))
        if function == 16:
            values = list(struct.unpack(">%dH" % count, request[7:7 + 2 * count]))
            if not self.write(register, values):
                return frame([address, 0x90, 2])
            return frame(list(request[:6]))
        return frame([address, function | 0x80, 1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--address", type=int, default=252)
    parser.add_argument("--device-id", default="10010F")
    parser.add_argument("--base-fw", type=int, default=115171205)
    parser.add_argument("--rtu-fw", type=int, default=203000042)
    parser.add_argument("--hw-rev", type=int, default=3)
    parser.add_argument("--csq", default="20,3")
    parser.add_argument("--busy", type=int, default=1)
    parser.add_argument("--stuck", action="store_true")
    parser.add_argument("--fail", action="append", default=[])
    parser.add_argument("--long-resp", action="store_true")
    parser.add_argument("--power-on", action="store_true")
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    r7 = R7(args, log)
    master = open_raw_pty(57600)
    serve(master, r7.answer, log)


if __name__ == "__main__":
    main()
