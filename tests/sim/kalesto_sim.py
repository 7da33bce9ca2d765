#!/usr/bin/env python3
"""A radar level sensor of the Kalesto kind on a pseudo-terminal. Commands
are two bytes, each answered by a two-byte code:

  0x75 0x00  wake          -> 0x81 0x00
  0x3A 0x00  (setup)       -> 0xC5 0x00
  0x8A 0x00  measure       -> 0x7E 0x00, then the 26-byte measurement reply

The measurement reply: bytes 0-1 a header outside the check, bytes 2-25
twelve 16-bit words (high byte first) whose XOR is zero; bytes 12-13 carry
the measured value. After a measurement the sensor is busy for a while and
drops whatever arrives, as a sensor does while it measures.

  --value N          the measured value, 0..65535 (default 1234)
  --wake-after N     ignore the first N wake commands
  --reply KIND       good | bad-xor (a word flipped) | long (27 bytes, the
                     first 26 valid) | endless (a good reply, then filler
                     bytes without end until the program sends again, or
                     at most --stream-limit-s seconds) (default good)
  --bad-count N      only the first N measurements get the faulty reply of
                     --reply; later ones are good (default: all)
  --silent           answer nothing at all
  --busy-ms N        how long a measurement keeps the sensor busy (300)
  --stream-limit-s N the longest an endless reply goes on (30)

Events: "CMD xx yy" per command received, "REPLY xx yy" per code sent,
"MEASURE <kind>" per measurement reply sent; an endless reply ends with
"STREAM STOPPED" when the program sent again or "STREAM LIMIT" when the
sensor gave up by itself.
Written from the command table only; it shares no code with the program.
"""

import argparse
import os
import select
import time

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

CODES = {0x75: 0x81, 0x3A: 0xC5, 0x8A: 0x7E}
MEASURE = 0x8A
WAKE = 0x75
# What an endless reply sends after its 26 bytes, chunk by chunk.
STREAM_FILLER = bytes(16)


def measurement(value, kind):
    reply = bytearray(26)
    reply[0:2] = b"\x02\x18"
    for i in range(2, 24):
        reply[i] = (i * 37 + 11) & 0xFF
    reply[12] = (value >> 8) & 0xFF
    reply[13] = value & 0xFF
    check_hi = check_lo = 0
    for i in range(2, 24, 2):
        check_hi ^= reply[i]
        check_lo ^= reply[i + 1]
    reply[24] = check_hi
    reply[25] = check_lo
    if kind == "bad-xor":
        reply[25] ^= 0x01
    elif kind == "long":
        reply.append(0x00)
    return bytes(reply)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--value", type=int, default=1234)
    parser.add_argument("--wake-after", type=int, default=0)
    parser.add_argument("--reply", choices=("good", "bad-xor", "long", "endless"), default="good")
    parser.add_argument("--bad-count", type=int, default=-1)
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--busy-ms", type=int, default=300)
    parser.add_argument("--stream-limit-s", type=float, default=30.0)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)

    master = open_raw_pty(9600)

    pending = b""
    wakes_ignored = 0
    measurements = 0
    busy_until = 0.0
    # While set, the moment an endless reply gives up by itself.
    stream_until = None
    while True:
        ready, _, _ = select.select([master], [], [], 0.005 if stream_until else 1.0)
        if stream_until and ready:
            log("STREAM STOPPED")
            stream_until = None
        if stream_until and time.monotonic() >= stream_until:
            log("STREAM LIMIT")
            stream_until = None
        if stream_until:
            os.write(master, STREAM_FILLER)
            continue
        if not ready:
            continue
        try:
            data = os.read(master, 256)
        except OSError:
            continue
        if time.monotonic() < busy_until:
            continue
        pending += data
        while len(pending) >= 2:
            if pending[0] not in CODES or pending[1] != 0x00:
                pending = pending[1:]
                continue
            command, pending = pending[0], pending[2:]
            log("CMD %02x 00" % command)
            if args.silent:
                continue
            if command == WAKE and wakes_ignored < args.wake_after:
                wakes_ignored += 1
                continue
            answer = bytes([CODES[command], 0x00])
            log("REPLY %02x 00" % answer[0])
            if command != MEASURE:
                os.write(master, answer)
                continue
            faulty = args.bad_count < 0 or measurements < args.bad_count
            kind = args.reply if faulty else "good"
            measurements += 1
            os.write(master, answer + measurement(args.value, kind))
            log("MEASURE %s" % kind)
            if kind == "endless":
                stream_until = time.monotonic() + args.stream_limit_s
            pending = b""
            busy_until = time.monotonic() + args.busy_ms / 1000.0


if __name__ == "__main__":
    main()
