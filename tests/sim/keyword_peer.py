#!/usr/bin/env python3
"""The remote-access keyword port of another running copy of the program, as
the laboratory links meet it: the copy beside a Sentex Scentograph or an
Inficon DOREVOR that answers keyword lines and sends result files.

Written from the keyword table and the reply texts only; it shares no code
with the program. Files go out through a real "sx" of lrzsz (XMODEM, 128-byte
blocks; with --1k "sx -k", 1024-byte blocks), its bytes relayed to the line.

A request is a line ended by CR (LF and NUL are dropped; 2510 characters end
a line too). The upper-cased line is matched against the keywords in table
order, each as a prefix; whatever follows the keyword is ignored, and a line
no keyword begins gets no answer:

  ID                       "OK: <identity>"
  UPLOADSENTEXASCFILE      index.asc  \\
  UPLOADSENTEXIDXFILE      sentex.idx  > of --root: "OK: Uploading file: '<path>'"
  UPLOADSENTEXLOGFILE      sentex.log /  and the file; missing:
                                         "ERR: File does not exist: '<path>'"
  UPLOADDOREVORRQLSUMFILE  the first *.rql_sum of --dorevor (by name):
                           "OK: Uploading file: '<path>'" and the file;
                           "ERR: no default DOREVOR report folder." without
                           --dorevor; "ERR: no file found '<pattern>'." when
                           there is none
  HELP                     "OK: HELP"
  any other keyword        "ERR: Unsupported cmd"

Every reply ends with CR LF.

Options:
  --events FILE       one line per event (below)
  --tcp               listen on a loopback TCP port ("TCP <port>") for one
                      connection, instead of a pseudo-terminal ("PTY <path>")
  --baud N            the pseudo-terminal's speed (default 9600)
  --identity TEXT     the ID reply's text (default "Quorix 1.02.003")
  --root DIR          the Sentex files' folder
  --dorevor DIR       the DOREVOR report folder
  --shown-path TEXT   the path the DOREVOR upload reply names, instead of
                      the file's (a Windows path, a bad name)
  --err KEYWORD       answer the keyword "ERR: Refused by test" (ALL: every
                      keyword; repeatable)
  --silent KEYWORD    no answer to the keyword (ALL: none; repeatable)
  --noise N           a line of N bytes of noise (CR LF ended) before every
                      answer
  --babble            no answer to any keyword, but noise without a line end,
                      one byte every 20 ms, until the next request
  --overlong KEYWORD  answer the keyword with an "OK: " line of 2600
                      characters (repeatable)
  --1k                send files with 1024-byte blocks
  --cut BYTES         a transfer stops after sx wrote BYTES bytes: sx is
                      ended and two CAN bytes follow, as a sender that gives
                      up sends

Events: "CMD <line as received>", "REPLY <reply without CR LF>",
"SENT <file name> <exit code of sx>", "OVERFLOW" (a line ended at 2510).
"""

import argparse
import glob
import os
import random
import select
import signal
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simlink import event_logger, open_raw_pty  # noqa: E402

# Keyword table in matching order: (keyword, command id). Ids 0 and 2 have
# no keyword. The misspellings are the keywords.
KEYWORDS = [
    ("ID", 1),
    ("DATA", 3),
    ("REPORT", 4),
    ("OPEN", 5),
    ("CLOSE", 6),
    ("UPLOADALLSENTEXFILE", 7),
    ("DETETEALLSENTEXFILE", 10),
    ("UPLOADSENTEXASCFILE", 9),
    ("DELETESENTEASCXFILE", 8),
    ("UPLOADSENTEXIDXFILE", 11),
    ("DELETESENTEIDXXFILE", 12),
    ("UPLOADSENTEXLOGFILE", 13),
    ("DELETESENTELOGXFILE", 14),
    ("UPLOADDOREVORRQLSUMFILE", 15),
    ("HELP", 16),
]

CANCEL = b"\x18\x18"
SENTEX_FILES = {9: "index.asc", 11: "sentex.idx", 13: "sentex.log"}
MAX_LINE = 2510
OVERLONG = 2600


def match_keyword(line):
    upper = line.upper()
    for keyword, command in KEYWORDS:
        if upper.startswith(keyword):
            return keyword, command
    return None, 0


def write_all(fd, data):
    while data:
        try:
            written = os.write(fd, data)
        except BlockingIOError:
            select.select([], [fd], [], 1.0)
            continue
        data = data[written:]


class Transfer:
    """A real sx whose bytes are relayed to and from the line."""

    def __init__(self, path, one_k, cut):
        self.cut = cut
        self.cut_done = False
        self.sent = 0
        command = ["sx", "-q"] + (["-k"] if one_k else []) + [path]
        self.name = os.path.basename(path)
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        os.set_blocking(self.process.stdout.fileno(), False)

    def fd(self):
        return self.process.stdout.fileno()

    def to_sender(self, data):
        try:
            self.process.stdin.write(data)
        except (BrokenPipeError, OSError):
            pass

    def from_sender(self):
        """What sx wrote, or None once it has ended."""
        if self.cut_done:
            return None
        try:
            data = os.read(self.fd(), 65536)
        except BlockingIOError:
            return b""
        except OSError:
            data = b""
        if not data:
            self.process.wait()
            return None
        if self.cut is not None and self.sent + len(data) >= self.cut:
            data = data[:max(0, self.cut - self.sent)] + CANCEL
            self.kill()
            self.cut_done = True
        self.sent += len(data)
        return data

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Peer:
    def __init__(self, args, log, out):
        self.args = args
        self.log = log
        self.out = out
        self.line = bytearray()
        self.transfer = None
        self.noise = random.Random(1234)
        self.babbling = False

    def feed(self, data):
        self.babbling = False
        if self.transfer is not None:
            self.transfer.to_sender(data)
            return
        for index, byte in enumerate(data):
            if byte == 13:
                self.command(self.line.decode("latin-1"))
                self.line.clear()
            elif byte in (10, 0):
                continue
            else:
                self.line.append(byte)
                if len(self.line) >= MAX_LINE:
                    self.log("OVERFLOW")
                    self.command(self.line.decode("latin-1"))
                    self.line.clear()
            if self.transfer is not None:
                # What follows the request belongs to the transfer.
                self.transfer.to_sender(bytes(data[index + 1:]))
                return

    def picked(self, option, keyword):
        chosen = getattr(self.args, option)
        return "ALL" in chosen or keyword in chosen

    def junk(self, count):
        return bytes(self.noise.choice(range(32, 127)) for _ in range(count))

    def reply(self, text):
        if self.args.noise:
            self.out(self.junk(self.args.noise) + b"\r\n")
        self.log("REPLY " + text)
        self.out((text + "\r\n").encode("latin-1"))

    def command(self, line):
        self.log("CMD " + line)
        keyword, command = match_keyword(line)
        if keyword is None or self.picked("silent", keyword):
            return
        if self.args.babble:
            self.babbling = True
            return
        if self.picked("err", keyword):
            self.reply("ERR: Refused by test")
            return
        if keyword in self.args.overlong:
            self.reply("OK: " + "x" * (OVERLONG - 4))
            return
        if command == 1:
            self.reply("OK: " + self.args.identity)
        elif command in SENTEX_FILES:
            self.upload_sentex(SENTEX_FILES[command])
        elif command == 15:
            self.upload_dorevor()
        elif command == 16:
            self.reply("OK: HELP")
        else:
            self.reply("ERR: Unsupported cmd")

    def send(self, path, shown):
        self.reply("OK: Uploading file: '%s'" % shown)
        self.transfer = Transfer(path, self.args.one_k, self.args.cut)

    def upload_sentex(self, name):
        path = os.path.join(self.args.root or "", name)
        if not self.args.root or not os.path.isfile(path):
            self.reply("ERR: File does not exist: '%s'" % path)
            return
        self.send(path, path)

    def upload_dorevor(self):
        folder = self.args.dorevor
        if not folder:
            self.reply("ERR: no default DOREVOR report folder.")
            return
        pattern = os.path.join(folder, "*.rql_sum")
        files = sorted(glob.glob(pattern))
        if not files:
            self.reply("ERR: no file found '%s'." % pattern)
            return
        shown = self.args.shown_path if self.args.shown_path is not None else files[0]
        self.send(files[0], shown)

    def transfer_output(self):
        data = self.transfer.from_sender()
        if data is None:
            self.log("SENT %s %d" % (self.transfer.name, self.transfer.process.returncode))
            self.transfer = None
        elif data:
            self.out(data)


def serve(fd, peer):
    while True:
        readers = [fd]
        if peer.transfer is not None:
            readers.append(peer.transfer.fd())
        ready, _, _ = select.select(readers, [], [], 0.02 if peer.babbling else 0.5)
        if peer.babbling:
            peer.out(peer.junk(1))
        if peer.transfer is not None and peer.transfer.fd() in ready:
            peer.transfer_output()
        if fd in ready:
            try:
                data = os.read(fd, 4096)
            except OSError:
                data = b""
            if data:
                peer.feed(data)
            elif peer.args.tcp:
                return
            else:
                # The program closed its end of the terminal; wait for the next.
                select.select([], [], [], 0.05)


def parser():
    result = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    result.add_argument("--events")
    result.add_argument("--tcp", action="store_true")
    result.add_argument("--baud", type=int, default=9600)
    result.add_argument("--identity", default="Quorix 1.02.003")
    result.add_argument("--root")
    result.add_argument("--dorevor")
    result.add_argument("--shown-path")
    result.add_argument("--err", action="append", default=[])
    result.add_argument("--silent", action="append", default=[])
    result.add_argument("--noise", type=int, default=0)
    result.add_argument("--babble", action="store_true")
    result.add_argument("--overlong", action="append", default=[])
    result.add_argument("--cut", type=int)
    result.add_argument("--1k", dest="one_k", action="store_true")
    return result


def end_at_once_on_sigterm(peer_of):
    """Ends on SIGTERM wherever the program is: an exception raised by the
    handler would be lost inside a finaliser (a finished sx being dropped)."""

    def stop(*_):
        # No Popen call here: the handler may run inside one that holds
        # its lock.
        peer = peer_of()
        transfer = peer.transfer if peer is not None else None
        if transfer is not None:
            try:
                os.kill(transfer.process.pid, signal.SIGKILL)
            except OSError:
                pass
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)


def main():
    args = parser().parse_args()
    peers = []
    end_at_once_on_sigterm(lambda: peers[0] if peers else None)
    signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    log = event_logger(args.events)
    if args.tcp:
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        print("TCP %d" % listener.getsockname()[1], flush=True)
        connection, _ = listener.accept()
        fd = connection.fileno()
    else:
        fd = open_raw_pty(args.baud)
    peer = Peer(args, log, lambda data: write_all(fd, data))
    peers.append(peer)
    try:
        serve(fd, peer)
    finally:
        if peer.transfer is not None:
            peer.transfer.kill()


if __name__ == "__main__":
    main()
