"""The Modbus RTU framing and serving loop of the small register simulators:
CRC-16/MODBUS (low byte first), the length of a function 4 or 16 request,
and a loop that gathers requests from a pseudo-terminal, drops what a
silence of GAP seconds cuts off, checks each request's CRC and writes the
answer. Written from the Modbus RTU framing rules only."""

import os
import select
import time

GAP = 0.5


def crc16(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def frame(body):
    crc = crc16(body)
    return bytes(body) + bytes([crc & 0xFF, crc >> 8])


def request_length(pending):
    if len(pending) < 2:
        return None
    if pending[1] == 4:
        return 8
    if pending[1] == 16:
        return 9 + pending[6] if len(pending) >= 7 else None
    return len(pending)


def serve(master, answer, log, log_requests=False):
    """Answers requests on master for ever. answer(request) gives the reply
    bytes or nothing. With log_requests every request is logged as
    "REQ <hex>" and a bad CRC as "BADCRC <hex>"; without, a bad CRC is
    logged as "BADCRC"."""
    pending = b""
    last = time.monotonic()
    while True:
        ready, _, _ = select.select([master], [], [], GAP)
        now = time.monotonic()
        if not ready:
            pending = b""
            continue
        try:
            chunk = os.read(master, 512)
        except OSError:
            continue
        if now - last > GAP:
            pending = b""
        last = now
        pending += chunk
        while True:
            length = request_length(pending)
            if length is None or len(pending) < length:
                break
            request, pending = pending[:length], pending[length:]
            if log_requests:
                log("REQ %s" % request.hex())
            if crc16(request[:-2]) != request[-2] | (request[-1] << 8):
                log("BADCRC %s" % request.hex() if log_requests else "BADCRC")
                pending = b""
                break
            reply = answer(request)
            if reply:
                os.write(master, reply)
