#!/usr/bin/env python3
"""A Panametrics DF868 flow meter on a pseudo-terminal, answering its packet
protocol.

The first line on stdout is "PTY <path>". Usage:

  df868_sim.py --fixture FILE [--events FILE] [--fault FAULT]...

Packets: DLE STX, sequence, address, body, CRC-16/UMTS of sequence, address
and body (high byte first), DLE ETX; a data byte 0x10 goes twice. The
meter hunts for DLE STX, ignores a packet whose CRC is wrong ("BADCRC" event)
and answers with the request's sequence and address, byte 2 repeating the
command:

  0x30          identity, 53 bytes: ID (4, low first), model (length and
                text), log channels, flag, log and real-time code list
                counts, flow channels, storage pages (2, high first), stored
                site parameter lists, stored site logs, zeros up to 53
  0x0C          flow channels: count, then per channel short and long name
  0x4F c i 1    real-time code i of flow channel c: short, long and third
                names, scale
  0x50 N pairs  per (c, i) pair: error byte, value (signed 32-bit, high
                first)
Any other command, or a code the fixture lacks, gets a NAK: sequence,
address, 0x15, two zero bytes.

Names go out as a length byte and the text as the fixture gives it, so a
fixture may hold names longer than the meter's fields (6, 22, 21 for the
model).

The fixture (JSON) is read again whenever it changes (modification time or
size). Keys:
  id, model, log_channels, flag, log_code_lists, realtime_code_lists,
  flow_channels (number), storage_pages, max_site_parm_lists, max_site_logs
  channels      [[short, long], ...]: the flow channel names
  codes         {"<c>/<i>": {"short", "long", "third", "scale"}}
  values        {"<c>/<i>": value or [error byte, value]}
  channel_count the count the 0x0C reply declares (default: the entries)
  faults        as --fault, added to the command line's

Faults: silence (no reply), badcrc (reply CRC off by one), nak (every reply
a NAK), cut (the reply stops before DLE ETX), overlong (a reply of 1100 data
bytes).

Events, one a line: "CMD 30", "CMD 0C", "CMD 4F <c> <i>", "CMD 50 <c>/<i>
...", "BADCRC", "FAULT <name>".

Written from the protocol's description only.
"""

import argparse
import json
import os
import select
import struct
import time

from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty

DLE, STX, ETX, NAK = 0x10, 0x02, 0x03, 0x15
ID_REPLY_SIZE = 53
OVERLONG_SIZE = 1100


def crc16_umts(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x8005) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
    return crc


def frame(packet):
    """The packet (CRC included) between DLE STX and DLE ETX, DLE doubled."""
    out = bytearray([DLE, STX])
    for byte in packet:
        out.append(byte)
        if byte == DLE:
            out.append(DLE)
    out += bytes([DLE, ETX])
    return bytes(out)


def name(text):
    data = text.encode("latin-1")
    return bytes([len(data)]) + data


class Unframer:
    """Hunts for DLE STX and collects the unstuffed bytes up to DLE ETX."""

    def __init__(self):
        self.inside = False
        self.after_dle = False
        self.data = bytearray()

    def feed(self, data):
        packets = []
        for byte in data:
            if not self.inside:
                if self.after_dle and byte == STX:
                    self.inside = True
                    self.data = bytearray()
                    self.after_dle = False
                else:
                    self.after_dle = byte == DLE
                continue
            if self.after_dle:
                self.after_dle = False
                if byte == ETX:
                    self.inside = False
                    packets.append(bytes(self.data))
                    continue
                if byte == STX:  # a new start: the packet before is lost
                    self.data = bytearray()
                    continue
                self.data.append(byte)
            elif byte == DLE:
                self.after_dle = True
            else:
                self.data.append(byte)
        return packets


class Meter:
    def __init__(self, fixture, faults, log, send):
        self.fixture_path = fixture
        self.stamp = None
        self.data = {}
        self.cli_faults = list(faults)
        self.log = log
        self.send = send
        self.unframer = Unframer()
        self.load()

    def load(self):
        if not self.fixture_path:
            return
        try:
            info = os.stat(self.fixture_path)
        except OSError:
            return
        stamp = (info.st_mtime_ns, info.st_size)
        if stamp == self.stamp:
            return
        try:
            with open(self.fixture_path) as f:
                self.data = json.load(f)
            self.stamp = stamp
        except (OSError, ValueError):
            pass  # half written: read it again next time

    def faults(self):
        return self.cli_faults + list(self.data.get("faults", []))

    def on_bytes(self, data):
        for packet in self.unframer.feed(data):
            self.on_packet(packet)

    def on_packet(self, packet):
        if len(packet) < 4 or crc16_umts(packet[:-2]) != (packet[-2] << 8 | packet[-1]):
            self.log("BADCRC")
            return
        self.load()
        seq, addr, body = packet[0], packet[1], packet[2:-2]
        content = self.answer(body)
        faults = self.faults()
        if "silence" in faults:
            self.log("FAULT silence")
            return
        if "nak" in faults or content is None:
            content = bytes([NAK, 0, 0])
        if "overlong" in faults:
            content = bytes([body[0]]) + bytes(OVERLONG_SIZE)
        reply = bytes([seq, addr]) + content
        crc = crc16_umts(reply)
        if "badcrc" in faults:
            crc = (crc + 1) & 0xFFFF
        wire = frame(reply + bytes([crc >> 8, crc & 0xFF]))
        if "cut" in faults:
            wire = wire[:-2]
        self.send(wire)

    def answer(self, body):
        if not body:
            return None
        cmd = body[0]
        if cmd == 0x30:
            self.log("CMD 30")
            return self.identity()
        if cmd == 0x0C:
            self.log("CMD 0C")
            return self.channels()
        if cmd == 0x4F and len(body) >= 4:
            self.log("CMD 4F %d %d" % (body[1], body[2]))
            return self.code(body[1], body[2])
        if cmd == 0x50 and len(body) >= 2:
            pairs = [(body[2 + 2 * k], body[3 + 2 * k]) for k in range(body[1]) if 3 + 2 * k < len(body)]
            self.log("CMD 50 " + " ".join("%d/%d" % p for p in pairs))
            return self.measurements(pairs)
        self.log("CMD %02X" % cmd)
        return None

    def identity(self):
        d = self.data
        out = bytearray([0x30])
        out += struct.pack("<I", int(d.get("id", 0x12345678)) & 0xFFFFFFFF)
        out += name(d.get("model", "DF868"))
        out += bytes([d.get("log_channels", 4), d.get("flag", 0), d.get("log_code_lists", 2),
                      d.get("realtime_code_lists", 2), d.get("flow_channels", 1)])
        out += struct.pack(">H", d.get("storage_pages", 64))
        out += bytes([d.get("max_site_parm_lists", 8), d.get("max_site_logs", 16)])
        # The whole reply (with sequence and address) holds 53 bytes.
        size = ID_REPLY_SIZE - 2
        return bytes(out[:size]) + bytes(max(0, size - len(out)))

    def channels(self):
        entries = self.data.get("channels", [["CH1", "Channel 1"]])
        out = bytearray([0x0C, self.data.get("channel_count", len(entries))])
        for short, long_name in entries:
            out += name(short) + name(long_name)
        return bytes(out)

    def code(self, channel, code_id):
        entry = self.data.get("codes", {}).get("%d/%d" % (channel, code_id))
        if entry is None:
            return None
        return (bytes([0x4F]) + name(entry.get("short", "")) + name(entry.get("long", "")) +
                name(entry.get("third", "")) + bytes([entry.get("scale", 0)]))

    def measurements(self, pairs):
        out = bytearray([0x50])
        values = self.data.get("values", {})
        for channel, code_id in pairs:
            value = values.get("%d/%d" % (channel, code_id), 0)
            error, number = (value[0], value[1]) if isinstance(value, list) else (0, value)
            out += bytes([error]) + struct.pack(">i", number)
        return bytes(out)


class RoutedDF868:
    """A DF868 behind a Pelk logger's switched port (pelk_sim.py --device
    kind=df868,behind=ADDR/PORT,fixture=FILE[,fault=FAULT+FAULT]): the bytes
    the logger passes through reach it, and its replies go back upstream as
    they stand."""

    def __init__(self, fields, log, defer):
        self.fields = fields
        self.addr = int(fields.get("addr", "-1"))
        self.parent = fields.get("behind")
        self.takes_bytes = True
        self.reply = None
        faults = [f for f in fields.get("fault", "").split("+") if f]
        self.meter = Meter(fields.get("fixture"), faults, log, self.upstream)

    def upstream(self, data):
        if self.reply is not None:
            self.reply(data)

    def receive(self, data, reply):
        self.reply = reply
        self.meter.on_bytes(bytes(data))


def write_all(fd, data):
    view = memoryview(data)
    while view:
        written = os.write(fd, view)
        view = view[written:]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--events")
    parser.add_argument("--fixture")
    parser.add_argument("--fault", action="append", default=[])
    parser.add_argument("--baud", type=int, default=9600)
    args = parser.parse_args()
    end_quietly_on_sigterm()
    log = event_logger(args.events)
    master = open_raw_pty(args.baud)
    meter = Meter(args.fixture, args.fault, log, lambda data: write_all(master, data))
    while True:
        ready, _, _ = select.select([master], [], [], 0.5)
        if not ready:
            continue
        try:
            data = os.read(master, 4096)
        except OSError:
            data = b""
        if data:
            meter.on_bytes(data)
        else:
            time.sleep(0.01)


if __name__ == "__main__":
    main()
