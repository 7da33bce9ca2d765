#!/usr/bin/env python3
"""A particle counter on a pseudo-terminal: answers "Snn" (nn two decimal
digits, no line end) with one line, "=" followed by the channel in decimal
and eight counts in hexadecimal, ended by CR LF.

  --counts HEX,...   the counts (default 1..8; another number than eight
                     makes a reply of the wrong length)
  --silent N         ignore the first N commands
  --form 41|44       the reply without or with the channel (default 44)
  --hex-channel      echo the channel in hexadecimal, as some firmware does
  --garbage          answer every command with a line that is no count reply

Events: "CMD Snn" per command received, "REPLY <text>" per answer.
Written from the protocol description only; it shares no code with the
program.
"""

import argparse
import os
import select

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--counts", default="1,2,3,4,5,6,7,8")
    parser.add_argument("--silent", type=int, default=0)
    parser.add_argument("--form", type=int, default=44)
    parser.add_argument("--hex-channel", action="store_true")
    parser.add_argument("--garbage", action="store_true")
    args = parser.parse_args()
    end_quietly_on_sigterm()
    counts = [int(v, 16) for v in args.counts.split(",")]
    log = event_logger(args.events)

    master = open_raw_pty(9600)
    pending = b""
    silent = args.silent
    while True:
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            continue
        try:
            pending += os.read(master, 256)
        except OSError:
            continue
        while len(pending) >= 3:
            start = pending.find(b"S")
            if start < 0:
                pending = b""
                break
            pending = pending[start:]
            if len(pending) < 3:
                break
            command, pending = pending[:3], pending[3:]
            log("CMD %s" % command.decode("ascii", "replace"))
            if silent > 0:
                silent -= 1
                continue
            if args.garbage:
                reply = "ERR?"
                log("REPLY %s" % reply)
                os.write(master, (reply + "\r\n").encode("ascii"))
                continue
            channel = int(command[1:3])
            # Eight counts make 40 characters; other numbers make replies of
            # the wrong length.
            body = "".join(" %04X" % c for c in counts)
            if args.form == 44:
                text = (" %02X" % channel if args.hex_channel else " %02d" % channel) + body + " "
            else:
                text = body + " "
            reply = "COUNT=" + text
            log("REPLY %s" % reply)
            os.write(master, (reply + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
