#!/usr/bin/env python3
"""A second Modbus RTU master for the tests of the program's slaves.

    lab_modbus_master.py pymodbus DEVICE BAUD SLAVE OP...
    lab_modbus_master.py raw DEVICE OP...

pymodbus: reads holding registers through pymodbus's serial client, one
line per operation, after a pause longer than a slave's frame gap:
    read:START:COUNT  -> "OK v1 v2 ..." | "EXC <code>" | "NOREPLY"
    float:START       -> "FLOAT <value>" (most significant word first)

raw: writes frames of its own on the terminal, CRC-16/MODBUS from crcmod,
and prints what came back within --wait (0.5 s), checked with crcmod:
    frame:HEX             the bytes and their CRC (low byte first)
    badcrc:HEX            the bytes and a CRC one off
    bytes:HEX             the bytes exactly as given
    gap:HEX:K:MS          the bytes and their CRC, silent MS ms after K bytes
    repeat:HEX:N          byte HEX N times, then nothing
-> "REPLY <hex> CRCOK" | "REPLY <hex> CRCBAD" | "NOREPLY"
"""
import os
import struct
import sys
import termios
import time
import tty

import crcmod

PACE_S = 0.08
REPLY_WAIT_S = 0.5
crc16 = crcmod.mkCrcFun(0x18005, rev=True, initCrc=0xFFFF, xorOut=0)


def with_crc(body):
    return body + struct.pack("<H", crc16(body))


def read_reply(fd, wait):
    """Everything that arrives until the line is quiet for 0.1 s after the
    first byte, or nothing within wait."""
    import select
    data = b""
    deadline = time.monotonic() + wait
    while True:
        left = deadline - time.monotonic() if not data else 0.1
        if left <= 0:
            break
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            break
        chunk = os.read(fd, 512)
        if not chunk:
            break
        data += chunk
    return data


def raw_mode(device, ops):
    fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    termios.tcflush(fd, termios.TCIOFLUSH)
    for op in ops:
        parts = op.split(":")
        kind = parts[0]
        time.sleep(PACE_S)
        if kind == "frame":
            os.write(fd, with_crc(bytes.fromhex(parts[1])))
        elif kind == "badcrc":
            frame = bytearray(with_crc(bytes.fromhex(parts[1])))
            frame[-2] ^= 0x01
            os.write(fd, bytes(frame))
        elif kind == "bytes":
            os.write(fd, bytes.fromhex(parts[1]))
        elif kind == "gap":
            frame = with_crc(bytes.fromhex(parts[1]))
            split = int(parts[2])
            os.write(fd, frame[:split])
            time.sleep(int(parts[3]) / 1000.0)
            os.write(fd, frame[split:])
        elif kind == "repeat":
            os.write(fd, bytes.fromhex(parts[1]) * int(parts[2]))
        else:
            print("ERR unknown operation " + op, flush=True)
            continue
        reply = read_reply(fd, REPLY_WAIT_S)
        if not reply:
            print("NOREPLY", flush=True)
        else:
            good = len(reply) >= 4 and crc16(reply[:-2]) == struct.unpack("<H", reply[-2:])[0]
            print("REPLY %s %s" % (reply.hex(), "CRCOK" if good else "CRCBAD"), flush=True)
    os.close(fd)


def pymodbus_mode(device, baud, slave, ops):
    from pymodbus.client import ModbusSerialClient
    client = ModbusSerialClient(port=device, baudrate=baud, timeout=1, retries=0)
    if not client.connect():
        print("ERR cannot open " + device, flush=True)
        return
    for op in ops:
        parts = op.split(":")
        time.sleep(PACE_S)
        start = int(parts[1])
        count = int(parts[2]) if parts[0] == "read" else 2
        try:
            rr = client.read_holding_registers(start, count, slave=slave)
        except Exception as error:  # pymodbus raises for a silent slave
            print("NOREPLY %s" % type(error).__name__, flush=True)
            continue
        if rr.isError():
            code = getattr(rr, "exception_code", None)
            print("EXC %d" % code if code is not None else "NOREPLY", flush=True)
        elif parts[0] == "read":
            print("OK " + " ".join(str(v) for v in rr.registers), flush=True)
        else:
            value = struct.unpack(">f", struct.pack(">HH", *rr.registers))[0]
            print("FLOAT %.7g" % value, flush=True)
    client.close()


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "raw":
        raw_mode(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) >= 5 and sys.argv[1] == "pymodbus":
        pymodbus_mode(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
