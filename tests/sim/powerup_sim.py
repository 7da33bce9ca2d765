#!/usr/bin/env python3
"""A Pelk logger whose power the user cycles, on a pseudo-terminal, as the
programming sheet's power-up dialogues meet it. Each power-up prints the
boot banner "Korvane" and the model's line (--model, default 7345), CR LF
after each; the logger then listens for a moment for a protocol request.
The banner repeats every --every-ms (default 400) until a request comes,
as a user cycling the power until the program is ready. The first line on
stdout is "PTY <path>".

A request "%232" is answered with "%" model "%232" (the modem takes the
base radio's part); ESC "232" with "%232"; --silent answers nothing. After
an answer the logger runs and says nothing more.

Events (--events FILE): "BANNER" per power-up, "RX <hex>" per received
chunk, "ANSWER <text>".
Written from the dialogue's texts only; it shares no code with the program.
"""

import argparse
import os
import select
import time

import simlink

ESC = b"\x1b"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--model", default="7345")
    parser.add_argument("--every-ms", type=int, default=400)
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()
    simlink.end_quietly_on_sigterm()
    log = simlink.event_logger(args.events)
    master = simlink.open_raw_pty()
    os.set_blocking(master, False)

    received = b""
    answered = False
    next_banner = time.monotonic()
    while True:
        now = time.monotonic()
        if not answered and now >= next_banner:
            try:
                os.write(master, b"Korvane\r\n" + args.model.encode() + b"\r\n")
                log("BANNER")
            except (BlockingIOError, OSError):
                pass  # nobody reads the line yet and it is full
            next_banner = now + args.every_ms / 1000.0
        ready, _, _ = select.select([master], [], [], max(0.0, next_banner - time.monotonic()) if not answered else 1.0)
        if not ready:
            continue
        try:
            chunk = os.read(master, 256)
        except (BlockingIOError, OSError):
            time.sleep(0.05)  # the program has closed its side: wait for it to open again
            continue
        log("RX %s" % chunk.hex())
        received += chunk
        if answered or args.silent:
            continue
        answer = None
        if received.endswith(ESC + b"232"):
            answer = b"%232"
        elif received.endswith(b"%232"):
            answer = b"%" + args.model.encode() + b"%232"
        if answer is not None:
            os.write(master, answer)
            log("ANSWER %s" % answer.decode())
            answered = True


if __name__ == "__main__":
    main()
