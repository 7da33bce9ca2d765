#!/usr/bin/env python3
"""A StageMax level sensor on a pseudo-terminal, to be put behind the RS-485
port of a simulated logger (prog_sim.py --rs485 PATH).

Frames, both ways: address, function code, data, then the CRC-16/MODBUS of
everything before it, HIGH byte first. A request ends with a pause on the
line. Requests for another address, and requests with a bad CRC, get no
answer.

Functions:
  48  device ID: ID major, ID minor, firmware major, firmware minor, 2 spare
  66  [0] reads the address; [n] sets it to n and echoes n
  69  serial number, 32 bits big-endian
  30  [index] configuration value, float big-endian
  73  [channel] reading, float big-endian and one spare byte
  95  [0] zeroes the pressure; [0, float] sets it; one status byte back

Options:
  --address N          the sensor's address (default 1)
  --id MAJOR.MINOR     device ID (default 3.2)
  --firmware MAJOR.MINOR (default 1.7)
  --serial N           serial number (default 20251234)
  --param INDEX=VALUE  a configuration value (repeatable)
  --pressure F         pressure reading (default 1.25)
  --temperature F      temperature reading (default 18.5)
  --reported-address N the address answered to an address read
  --exception FN:CODE  answer function FN with an exception (repeatable)
  --bad-crc FN         answer function FN with the CRC low byte first
  --status N           status byte of function 95 (default 0)

Events: "REQ <hex>" per request received, "IGNORED <hex>" for one not
answered, "PRESSURE <value>" when zeroed or set, "ADDRESS <n>" when moved.
Written from the frame tables only; it shares no code with the program.
"""

import argparse
import os
import select
import struct

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

QUIET = 0.02


def crc16(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def version(text):
    major, minor = text.split(".")
    return int(major), int(minor)


class Sensor:
    def __init__(self, args, log):
        self.args = args
        self.log = log
        self.address = args.address
        self.pressure = args.pressure
        self.params = {64: 0.125, 65: 1.0, 80: 0.0, 81: 10.0}
        for item in args.param:
            index, value = item.split("=")
            self.params[int(index)] = float(value)
        self.exceptions = {}
        for item in args.exception:
            function, code = item.split(":")
            self.exceptions[int(function)] = int(code)

    def frame(self, function, data, low_first=False):
        body = bytes([self.address, function]) + bytes(data)
        crc = crc16(body)
        crc_bytes = [crc & 0xFF, crc >> 8] if low_first else [crc >> 8, crc & 0xFF]
        return body + bytes(crc_bytes)

    def answer(self, request):
        """The reply to one request, or None."""
        self.log("REQ %s" % request.hex())
        if len(request) < 4 or request[0] != self.address:
            return None
        body, crc = request[:-2], (request[-2] << 8) | request[-1]
        if crc16(body) != crc:
            return None
        function, payload = body[1], body[2:]
        if function in self.exceptions:
            return self.frame(function | 0x80, [self.exceptions[function]])
        data = self.data(function, payload)
        if data is None:
            return self.frame(function | 0x80, [1])
        reply = self.frame(function, data, low_first=self.args.bad_crc == function)
        if function == 66 and payload[0] != 0:
            # The echo still comes from the old address.
            self.address = payload[0]
            self.log("ADDRESS %d" % self.address)
        return reply

    def data(self, function, payload):
        if function == 48:
            id_major, id_minor = version(self.args.id)
            fw_major, fw_minor = version(self.args.firmware)
            return [id_major, id_minor, fw_major, fw_minor, 0, 0]
        if function == 69:
            return list(struct.pack(">I", self.args.serial))
        if function == 66 and len(payload) == 1:
            reported = self.args.reported_address
            if payload[0] != 0:
                return [payload[0]]
            return [self.address if reported is None else reported]
        if function == 30 and len(payload) == 1 and payload[0] in self.params:
            return list(struct.pack(">f", self.params[payload[0]]))
        if function == 73 and len(payload) == 1:
            value = {1: self.pressure, 4: self.args.temperature}.get(payload[0])
            return None if value is None else list(struct.pack(">f", value)) + [0x5A]
        if function == 95 and len(payload) in (1, 5) and payload[0] == 0:
            if self.args.status == 0:
                self.pressure = 0.0 if len(payload) == 1 else struct.unpack(">f", bytes(payload[1:]))[0]
                self.log("PRESSURE %g" % self.pressure)
            return [self.args.status]
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--address", type=int, default=1)
    parser.add_argument("--id", default="3.2")
    parser.add_argument("--firmware", default="1.7")
    parser.add_argument("--serial", type=int, default=20251234)
    parser.add_argument("--param", action="append", default=[])
    parser.add_argument("--pressure", type=float, default=1.25)
    parser.add_argument("--temperature", type=float, default=18.5)
    parser.add_argument("--reported-address", type=int)
    parser.add_argument("--exception", action="append", default=[])
    parser.add_argument("--bad-crc", type=int)
    parser.add_argument("--status", type=int, default=0)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)

    sensor = Sensor(args, log)
    master = open_raw_pty(9600)
    pending = b""
    while True:
        ready, _, _ = select.select([master], [], [], QUIET if pending else 1.0)
        if ready:
            try:
                pending += os.read(master, 256)
            except OSError:
                pass
            continue
        if not pending:
            continue
        request, pending = pending, b""
        reply = sensor.answer(request)
        if reply is None:
            log("IGNORED %s" % request.hex())
            continue
        os.write(master, reply)


if __name__ == "__main__":
    main()
