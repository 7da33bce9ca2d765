#!/usr/bin/env python3
"""Instruments that are polled over one serial line, one device per process,
on a pseudo-terminal ("PTY <path>" on stdout, events one a line to the
--events file).

  --device NAME   the instrument to play (a key of DEVICES)

Each device module exposes a handler class: add_arguments(parser) adds its
options; the handler is made with the parsed arguments and the event
logger; on_bytes(data) answers what the program sent (bytes, possibly
empty); when its `period` is not None, on_tick() is called that often (in
seconds) and what it gives is sent too.
Written from the instruments' wire formats only; it shares no code with the
program.
"""

import argparse
import os
import select
import sys
import time

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

import polled_cdom
import polled_zaps

DEVICES = {
    "zaps": polled_zaps.ZapsStation,
    "cdom": polled_cdom.CdomSensor,
}


def send(master, data):
    """Writes without blocking: what the port has no room for is lost, as it
    is on a line nobody listens to."""
    try:
        os.write(master, data)
    except BlockingIOError:
        pass


def main():
    pre = argparse.ArgumentParser(add_help=False)
    pre.add_argument("--device", choices=sorted(DEVICES), required=True)
    known, _ = pre.parse_known_args()
    handler_class = DEVICES[known.device]

    parser = argparse.ArgumentParser()
    parser.add_argument("--device", choices=sorted(DEVICES), required=True)
    parser.add_argument("--events")
    parser.add_argument("--baud", type=int, default=9600)
    handler_class.add_arguments(parser)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    handler = handler_class(args, log)

    master = open_raw_pty(args.baud)
    os.set_blocking(master, False)
    next_tick = time.monotonic()
    while True:
        timeout = 1.0
        if handler.period is not None:
            timeout = max(0.0, next_tick - time.monotonic())
        ready, _, _ = select.select([master], [], [], timeout)
        if ready:
            try:
                data = os.read(master, 256)
            except OSError:
                data = b""
            if data:
                reply = handler.on_bytes(data)
                if reply:
                    send(master, reply)
            else:
                # Nobody holds the other side open: wait for the program.
                time.sleep(0.01)
        if handler.period is not None and time.monotonic() >= next_tick:
            out = handler.on_tick()
            if out:
                send(master, out)
            next_tick = time.monotonic() + handler.period


if __name__ == "__main__":
    sys.exit(main())
