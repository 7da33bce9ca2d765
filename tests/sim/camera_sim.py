#!/usr/bin/env python3
"""A serial JPEG camera on a pseudo-terminal.

Every command starts with 56 00 and every reply with 76 00:

  reset              56 00 26 00          -> 76 00 26 00
  freeze the frame   56 00 36 01 00       -> 76 00 36 00 00
  resume             56 00 36 01 03       -> 76 00 36 00 00
  image length       56 00 34 01 00       -> 76 00 34 00 04, length (4 bytes, MSB first)
  read the image     56 00 32 0C 00 0A, start (4 bytes), length (4 bytes), 00 FF
                                          -> 76 00 32 00 00, then the image bytes

Bytes that start no known command (a stray byte after a command) are
skipped up to the next 56 00.

Options:
  --image PATH        the JPEG served (required)
  --bad-header STEP   answer STEP (reset, freeze, length, read, resume) with a
                      wrong byte in its reply header
  --silent STEP       answer STEP with nothing
  --short N           send only the first N bytes of the image, then stop
  --extra N           send N bytes of 0xEE after the image
  --length N          announce N as the image length (default: the file's)

Events: "CMD <step>" per command received, "READ <start> <length>" for an
image read, "SENT <n>" with the image bytes sent.
Written from the camera's command table only; it shares no code with the
program.
"""

import argparse
import os
import select

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

COMMANDS = {
    bytes.fromhex("56002600"): "reset",
    bytes.fromhex("5600360100"): "freeze",
    bytes.fromhex("5600360103"): "resume",
    bytes.fromhex("5600340100"): "length",
}
READ_PREFIX = bytes.fromhex("5600320c000a")
READ_LENGTH = 16


class Camera:
    def __init__(self, args, log):
        self.args = args
        self.log = log
        with open(args.image, "rb") as image:
            self.image = image.read()
        self.length = len(self.image) if args.length is None else args.length

    def header(self, step, header):
        if self.args.bad_header == step:
            header = header[:2] + bytes([header[2] ^ 0xFF]) + header[3:]
        return header

    def reply(self, step):
        """The reply to a whole command, or None for silence."""
        self.log("CMD %s" % step)
        if self.args.silent == step:
            return None
        if step == "reset":
            return self.header(step, bytes.fromhex("76002600"))
        if step in ("freeze", "resume"):
            return self.header(step, bytes.fromhex("7600360000"))
        if step == "length":
            return self.header(step, bytes.fromhex("7600340004")) + self.length.to_bytes(4, "big")
        return None

    def read_reply(self, command):
        start = int.from_bytes(command[6:10], "big")
        length = int.from_bytes(command[10:14], "big")
        self.log("READ %d %d" % (start, length))
        if self.args.silent == "read":
            return b""
        data = self.image[start:start + length]
        if self.args.short is not None:
            data = data[:self.args.short]
        data += b"\xee" * self.args.extra
        self.log("SENT %d" % len(data))
        return self.header("read", bytes.fromhex("7600320000")) + data

    def take(self, pending):
        """Answers the whole commands pending holds; returns the rest (an
        unfinished command) and the bytes to send."""
        out = b""
        known = list(COMMANDS) + [READ_PREFIX]
        while pending:
            if pending == b"\x56":
                break  # the rest of the command is on its way
            if not pending.startswith(b"\x56\x00"):
                found = pending.find(b"\x56\x00", 1)
                if found > 0:
                    pending = pending[found:]
                else:
                    pending = pending[-1:] if pending.endswith(b"\x56") else b""
                continue
            if any(command.startswith(pending) and len(pending) < len(command) for command in known):
                break
            if pending.startswith(READ_PREFIX):
                if len(pending) < READ_LENGTH:
                    break
                out += self.read_reply(pending[:READ_LENGTH])
                pending = pending[READ_LENGTH:]
                continue
            command = next((c for c in COMMANDS if pending.startswith(c)), None)
            if command is None:
                pending = pending[2:]
                continue
            out += self.reply(COMMANDS[command]) or b""
            pending = pending[len(command):]
        return pending, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--image", required=True)
    parser.add_argument("--bad-header")
    parser.add_argument("--silent")
    parser.add_argument("--short", type=int)
    parser.add_argument("--extra", type=int, default=0)
    parser.add_argument("--length", type=int)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)

    camera = Camera(args, log)
    # The camera answers within 100 ms; on a busy test machine the simulator
    # asks to be scheduled first where it is allowed to.
    try:
        os.nice(-10)
    except OSError:
        pass
    master = open_raw_pty(9600)
    pending = b""
    while True:
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            continue
        try:
            pending += os.read(master, 256)
        except OSError:
            continue
        pending, out = camera.take(pending)
        if out:
            os.write(master, out)


if __name__ == "__main__":
    main()
