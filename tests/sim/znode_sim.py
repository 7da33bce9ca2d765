#!/usr/bin/env python3
"""A Z-Node FR temperature string on a pseudo-terminal: several Modbus RTU
slaves on one RS-485 cable, reached straight from the computer's port.

Frames: address, function, data, CRC-16/MODBUS low byte first. A request is
taken by its length (function 4: 8 bytes; function 16: 9 + byte count), so a
request sent byte by byte with pauses is still one request; a gap of more
than GAP seconds drops a partial one.

Each addressed node answers its own address:
  function 4 of register 0x0000, 2 registers: its ADC count (32-bit, high
  word first); register 0x0006, 2 registers: its temperature (float).
Broadcasts (address 0) get no answer:
  function 4 of 0x0006: every node converts; each node takes the next ADC
  count of its list (the list repeats; a one-count list never changes).
  function 16 of 0x5000, 2 registers: with the command word, the
  unaddressed nodes are armed for addressing; any other word is ignored.
Auto-addressing: the first armed, unaddressed node in cable order answers
address 248; a function 16 write of register 0x5004 (1 register) there gives
it the written address (low byte), echoes the request, and it never answers
248 again, so the next node takes its place.

Options:
  --node ADDR=COUNT[:COUNT...]  an addressed node and its ADC counts (repeat)
  --unaddressed N               N nodes without an address, after the others
  --new-count COUNT[:COUNT...]  the ADC counts of a node addressed here
                                (default 134217728)
  --silent ADDR                 a node at ADDR that never answers (repeat)
  --cmd-word HEX                the auto-address command word (default none:
                                every auto-address broadcast is ignored)

Events: "REQ <hex>" for every request, "BADCRC <hex>", "CONVERT",
"ARMED <n>" (unaddressed nodes armed), "BADWORD <hex>",
"ADDRESSED <cable index> <address>", "READ <address> <count>".
Written from the register tables only; it shares no code with the program.
"""

import argparse
import struct

from rtu_slave_link import frame, serve
from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

UNADDRESSED_SLAVE = 248


class Node:
    def __init__(self, address, counts, silent=False):
        self.address = address
        self.counts = counts
        self.index = 0
        self.silent = silent
        self.armed = False

    def count(self):
        return self.counts[self.index % len(self.counts)]


class String:
    def __init__(self, args, log):
        self.log = log
        self.cmd_word = int(args.cmd_word, 16) if args.cmd_word else None
        self.nodes = []
        for node_option in args.node:
            address, counts = node_option.split("=")
            self.nodes.append(Node(int(address), [int(c) for c in counts.split(":")]))
        for address in args.silent:
            self.nodes.append(Node(int(address), [0], silent=True))
        for _ in range(args.unaddressed):
            self.nodes.append(Node(None, [int(c) for c in args.new_count.split(":")]))

    def answer(self, request):
        slave, function = request[0], request[1]
        if slave == 0:
            self.broadcast(function, request)
            return None
        if slave == UNADDRESSED_SLAVE:
            return self.set_address(function, request)
        node = next((n for n in self.nodes if n.address == slave), None)
        if node is None or node.silent or function != 4:
            return None
        register, count = struct.unpack(">HH", request[2:6])
        if register == 0x0000 and count == 2:
            self.log("READ %d %d" % (slave, node.count()))
            return frame([slave, 4, 4] + list(struct.pack(">I", node.count())))
        return frame([slave, 0x84, 2])

    def broadcast(self, function, request):
        register = struct.unpack(">H", request[2:4])[0]
        if function == 4 and register == 0x0006:
            for node in self.nodes:
                node.index += 1
            self.log("CONVERT")
        elif function == 16 and register == 0x5000 and len(request) == 13:
            word = struct.unpack(">I", request[7:11])[0]
            if self.cmd_word is None or word != self.cmd_word:
                self.log("BADWORD %08x" % word)
                return
            armed = 0
            for node in self.nodes:
                if node.address is None:
                    node.armed = True
                    armed += 1
            self.log("ARMED %d" % armed)

    def set_address(self, function, request):
        waiting = next((n for n in self.nodes if n.address is None and n.armed), None)
        if waiting is None or function != 16 or len(request) != 11:
            return None
        register, count = struct.unpack(">HH", request[2:6])
        if register != 0x5004 or count != 1:
            return frame([UNADDRESSED_SLAVE, 0x90, 2])
        waiting.address = request[8]
        waiting.index = 0
        self.log("ADDRESSED %d %d" % (self.nodes.index(waiting), waiting.address))
        return frame(list(request[:6]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--node", action="append", default=[])
    parser.add_argument("--unaddressed", type=int, default=0)
    parser.add_argument("--new-count", default="134217728")
    parser.add_argument("--silent", action="append", default=[])
    parser.add_argument("--cmd-word")
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    string = String(args, log)
    master = open_raw_pty(19200)
    serve(master, string.answer, log, log_requests=True)


if __name__ == "__main__":
    main()
