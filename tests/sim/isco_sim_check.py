#!/usr/bin/env python3
"""Self-check of isco_sim.py: runs it on a pseudo-terminal and talks to it as
the program's link does, with packets and sums built here from their rules.
Exits non-zero on the first failed check."""

import os
import struct
import sys
import time

from ott_sim_check import FIXTURE_MARK, Failure, Sim, check, read_frame

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE_S = 10.0
ISCO_PROGRAM = [os.path.join(HERE, "isco_sim.py"), "--fixture", FIXTURE_MARK]
HOST_ID = 1


def fold_sum(data):
    """The end-around-carry sum, taken as one total folded back into 32 bits
    (the same value as adding the carries word by word)."""
    total = sum(int.from_bytes(data[i:i + 4], "little") for i in range(0, len(data), 4))
    while total >> 32:
        total = (total & 0xFFFFFFFF) + (total >> 32)
    return total


def request(opcode, seq, body_words=(), destination=0):
    words = b"".join(w.to_bytes(4, "little") for w in body_words)
    frame = destination.to_bytes(4, "little") + HOST_ID.to_bytes(4, "little") + opcode.to_bytes(2, "little")
    frame += bytes([seq, len(body_words)]) + bytes(4) + words
    return b"\x00\x00\xbb\x55" + frame + fold_sum(frame).to_bytes(4, "little")


class Reply:
    def __init__(self, raw):
        self.raw = raw
        check(raw[:4] == b"\x00\x00\xbb\x55", "reply starts with the preamble: %r" % raw[:8])
        self.dest, self.source = struct.unpack_from("<II", raw, 4)
        self.opcode = struct.unpack_from("<H", raw, 12)[0]
        self.seq, self.words = raw[14], raw[15]
        self.status = struct.unpack_from("<I", raw, 16)[0]
        self.body = raw[20:20 + 4 * self.words]
        self.sum = struct.unpack_from("<I", raw, 20 + 4 * self.words)[0]
        self.sum_delta = (self.sum - fold_sum(raw[4:20 + 4 * self.words])) % (1 << 32)


def read_reply(sim):
    head = sim.read_exact(20)
    return Reply(head + sim.read_exact(4 * head[15] + 4))


def ask_packet(sim, opcode, seq, body_words=(), destination=0):
    sim.send(request(opcode, seq, body_words, destination))
    return read_reply(sim)


def read_crlf_line(sim):
    data = b""
    while not data.endswith(b"\r\n"):
        data += sim.read_exact(1)
    return data[:-2].decode("latin-1")


def silent_for(sim, seconds):
    """Whether nothing comes within the given time."""
    import select
    ready, _, _ = select.select([sim.fd], [], [], seconds)
    return not ready


PERIODIC_SAMPLES = list(range(1000, 1070))  # 62 in block 0, 8 in block 1
EVENTS = [[0, 5], [15, 7], [70000, 9]]


def base_fixture():
    return {
        "device_id": 0x4711,
        "status": {"model": "6712", "version": [2, 15], "minutes": 15000000, "seconds": 42,
                   "site": "CREEK", "scaled": 12345, "short": 99},
        "partitions": [
            {"name": "Level", "interval": 5, "created": 14000000, "start": 14000100, "samples": PERIODIC_SAMPLES},
            {"type": 1, "name": "Sample Ev", "created": 14000000, "events": EVENTS},
            {"name": "Rainfall", "width": 1, "interval": 15, "samples": [1, 2, 0x85]},
        ],
        "device": {"rain_unit": 1, "conv_type": 5, "conv_category": 0, "diameter": 0.6096},
        "banner": {"model": "6712", "hw": "B", "sw": "2.15", "id": "4285653218"},
        "data": [["DE", "12/17/26"], ["B1", "3"], ["LE", "0.52"], ["VE", "ERROR"]],
    }


def test_sums():
    """The end-around-carry sum of this check against worked values."""
    cases = [
        ((0xFFFFFFFF, 2), 2),
        ((0xFFFFFFFF, 1), 1),
        ((0x80000000, 0x80000000), 1),
        ((1, 2, 3), 6),
        ((0xFFFFFFFF, 0xFFFFFFFF), 0xFFFFFFFF),
    ]
    for words, expected in cases:
        data = b"".join(w.to_bytes(4, "little") for w in words)
        check(fold_sum(data) == expected, "sum of %s" % (words,))
    sys.path.insert(0, HERE)
    from isco_sim import isco_sum
    for words, expected in cases:
        data = b"".join(w.to_bytes(4, "little") for w in words)
        check(isco_sum(data) == expected, "simulator's sum of %s" % (words,))
    check(sum(b"BTL,1,SVO,500,CS,") == 1042, "sample command sum")


def test_conversation_and_memory():
    sim = Sim(base_fixture(), program=ISCO_PROGRAM)
    try:
        sim.send(b"\x7f")
        check(sim.read_exact(1) == b"\x01", "DEL answered with 01")
        reply = ask_packet(sim, 0x118, 1)
        check((reply.opcode, reply.seq, reply.words, reply.status) == (0x8118, 1, 0, 0), "establish reply")
        check((reply.dest, reply.source, reply.sum_delta) == (HOST_ID, 0x4711, 0), "establish addressing and sum")

        status = ask_packet(sim, 0x101, 2)
        check(status.opcode == 0x8101 and status.seq == 2 and status.sum_delta == 0, "status reply header")
        body = status.body
        check(body[0:4] == b"6712" and body[5] == 2 and body[6] == 15, "model and version")
        check(struct.unpack_from("<I", body, 7)[0] == 15000000 and body[11] == 42, "clock")
        check(body[17:33] == b"CREEK".ljust(16), "site")
        check(body[34] == 3, "partition count")
        check(struct.unpack_from("<HH", body, 96) == (12345, 99), "scaled value and short")

        part = ask_packet(sim, 0x10D, 3, [0]).body
        check(len(part) == 56, "partition record size")
        number, kind, width, interval, memory, last = struct.unpack_from("<BBHIHH", part)
        check((number, kind, width, interval, memory, last) == (0, 0, 2, 5, 2, 1), "periodic partition record")
        check(part[24:34] == b"Level     " and struct.unpack_from("<I", part, 36)[0] == 14000000, "name, created")
        check(part[22] == 8 + 8 * 2 - 4, "fill count of the last block")

        block0 = ask_packet(sim, 0x10E, 4, [0 | (0 << 16)]).body
        block1 = ask_packet(sim, 0x10E, 5, [0 | (1 << 16)]).body
        check(len(block0) == 132 and len(block1) == 132, "block size")
        check(struct.unpack_from("<HHI", block0) == (0, 0, 14000100), "block 0 header")
        check(struct.unpack_from("<HHI", block1) == (0, 1, 14000100 + 5 * 62), "block 1 start time")
        check(list(struct.unpack_from("<62H", block0, 8)) == PERIODIC_SAMPLES[:62], "block 0 samples")
        check(list(struct.unpack_from("<8H", block1, 8)) == PERIODIC_SAMPLES[62:], "block 1 samples")

        event = ask_packet(sim, 0x10D, 6, [1]).body
        check(event[1] == 1 and struct.unpack_from("<H", event, 2)[0] == 4, "event partition type and width")
        check(event[22] == 4 * len(EVENTS), "event fill count")
        records = ask_packet(sim, 0x10E, 7, [1]).body
        decoded = [[int.from_bytes(records[p:p + 3], "little"), records[p + 3]] for p in range(4, 16, 4)]
        check(decoded == EVENTS, "event records: %s" % decoded)

        rain = ask_packet(sim, 0x10E, 8, [2]).body
        check(rain[8:11] == bytes([1, 2, 0x85]), "one-byte samples")
        check(ask_packet(sim, 0x10D, 9, [2]).body[22] == 8 + 3 - 4, "one-byte fill count")

        device = ask_packet(sim, 0x135, 10).body
        check(len(device) == 32 and (device[3], device[5], device[6]) == (1, 5, 0), "primary device bytes")
        check(abs(struct.unpack_from("<f", device, 24)[0] - 0.6096) < 1e-6, "pipe diameter")

        refused = ask_packet(sim, 0x10E, 11, [0 | (2 << 16)])
        check(refused.status == 1 and refused.words == 0, "block past the partition end refused")
        check(ask_packet(sim, 0x10D, 12, [3]).status == 1, "partition past the count refused")
        check(ask_packet(sim, 0x103, 13).opcode == 0x8103, "end conversation")
        sim.wait_event("CMD 0x10E part=0 block=1")
        sim.wait_event("REFUSE part=0 block=2")

        bad = bytearray(request(0x101, 14))
        bad[-1] ^= 1
        sim.send(bytes(bad))
        check(silent_for(sim, 0.5), "a request with a wrong sum gets no reply")
        sim.wait_event("BADSUM")

        check(ask_packet(sim, 0x118, 15, destination=0x4711).seq == 15, "a request to this device's id")
        sim.send(request(0x118, 16, destination=0x4712))
        check(silent_for(sim, 0.5), "a request to another device gets no reply")
        sim.wait_event("NOTME 0x4712")
    finally:
        sim.close()


def test_750_values():
    """Readings turned into stored words the way the driver decodes them."""
    fixture = base_fixture()
    fixture["partitions"] = [
        {"name": "Velocity", "interval": 5, "values": [2.0, None, -0.5], "scale": 0.001, "offset": 32.511},
        {"name": "Level", "interval": 5, "values": [0.25, 1.0], "scale": 0.0001},
        {"name": "Rainfall", "width": 1, "values": [None, 3]},
    ]
    sim = Sim(fixture, program=ISCO_PROGRAM)
    try:
        velocity = struct.unpack_from("<3H", ask_packet(sim, 0x10E, 1, [0]).body, 8)
        check([round(w * 0.001 - 32.511, 3) for w in (velocity[0], velocity[2])] == [2.0, -0.5], "velocity words")
        check(velocity[1] == 0xFFFF, "missing velocity marked")
        level = struct.unpack_from("<2H", ask_packet(sim, 0x10E, 2, [1]).body, 8)
        check(level == (2500, 10000), "level words: %s" % (level,))
        check(ask_packet(sim, 0x10E, 3, [2]).body[8:10] == bytes([0xFF, 3]), "one-byte values")
    finally:
        sim.close()


def test_menu():
    sim = Sim(base_fixture(), program=ISCO_PROGRAM)
    try:
        sim.send(b"\n")
        check(sim.read_exact(4) == b"\r\n> ", "prompt on LF")
        sim.send(b"?")
        check(read_crlf_line(sim) == "?", "question echoed")
        tokens = read_crlf_line(sim).split()
        check(tokens == ["***", "Model", "6712", "HW", "Rev:", "B", "SW", "Rev:", "2.15", "ID", "4285653218"],
              "banner tokens: %s" % tokens)
        sim.send(b"DATA\r")
        check(read_crlf_line(sim) == "DATA", "DATA echoed")
        line = read_crlf_line(sim)
        head, _, total = line.rpartition("CS,")
        check(head == "DE,12/17/26,B1,3,LE,0.52,VE,ERROR,", "data pairs: %r" % line)
        check(int(total) == sum((head + "CS,").encode()), "data line sum")
        sim.send(b"BTL,1,SVO,500,CS,1042\r")
        check(read_crlf_line(sim) == "BTL,1,SVO,500,CS,1042", "sample command echoed")
        check(read_crlf_line(sim) == "SAMPLE TAKEN", "sample taken")
        sim.wait_event("GRAB bottle=1 volume=500")
        sim.send(b"BTL,2,SVO,300,CS,1000\r")
        read_crlf_line(sim)
        check(read_crlf_line(sim) == "INVALID CHECKSUM", "a wrong sum takes no sample")
        sim.wait_event("BADSUM BTL,2")
        check(not any("bottle=2" in e for e in sim.events()), "no grab for a wrong sum")
        sim.send(b"q\n")
        check(read_crlf_line(sim) == "q", "exit echoes q")
    finally:
        sim.close()


def packet_fault_cases():
    """(fault, opcode, check of the reply)."""
    return [
        ("sum:1", 0x101, lambda r: r.sum_delta == 1 and len(r.body) == 100),
        ("sum:2", 0x101, lambda r: r.sum_delta == 2),
        ("sumless:1", 0x118, lambda r: r.sum_delta == (1 << 32) - 1),
        ("status:6", 0x101, lambda r: r.status == 6 and len(r.body) == 100),
        ("status:3@10D", 0x10D, lambda r: r.status == 3),
        ("abort@10E", 0x10E, lambda r: r.opcode == 0x8100 and r.words == 0 and r.seq == 5),
        ("seq", 0x118, lambda r: r.seq == 6),
        ("dest", 0x118, lambda r: r.dest not in (0, HOST_ID)),
        ("opcode", 0x118, lambda r: r.opcode not in (0x8118, 0x8100) and r.opcode & 0x8000),
        ("long@101", 0x101, lambda r: r.words == 62 and r.sum_delta == 0),
    ]


def test_faults():
    fixture = base_fixture()
    sim = Sim(fixture, program=ISCO_PROGRAM)
    try:
        for fault, opcode, good in packet_fault_cases():
            fixture["faults"] = [fault + "x1"]
            sim.write_fixture(fixture)
            reply = ask_packet(sim, opcode, 5, [0] if opcode in (0x10D, 0x10E) else [])
            check(good(reply), "fault %s" % fault)
            sim.wait_event("FAULT %s" % fault.split(":")[0].split("@")[0])
            clean = ask_packet(sim, opcode, 5, [0] if opcode in (0x10D, 0x10E) else [])
            check(clean.sum_delta == 0 and clean.status == 0 and clean.opcode & 0x7FFF == opcode, "%s once" % fault)

        fixture["faults"] = ["abort@10Ex2"]
        sim.write_fixture(fixture)
        for _ in range(2):
            check(ask_packet(sim, 0x10E, 7, [0]).opcode == 0x8100, "aborted block request")
        check(len(ask_packet(sim, 0x10E, 7, [0]).body) == 132, "third block request answered")

        fixture["faults"] = ["cut:10@101x1"]
        sim.write_fixture(fixture)
        sim.send(request(0x101, 8))
        check(len(sim.read_exact(10)) == 10 and silent_for(sim, 0.5), "cut packet")

        fixture["faults"] = ["silent@101x1"]
        sim.write_fixture(fixture)
        sim.send(request(0x101, 9))
        check(silent_for(sim, 0.5), "silence")
        fixture["faults"] = ["silent@7F"]
        sim.write_fixture(fixture)
        sim.send(b"\x7f")
        check(silent_for(sim, 0.5), "no wake-up answer")

        fixture["faults"] = ["nocs@DATAx1", "badcs@DATAx1"]
        sim.write_fixture(fixture)
        sim.send(b"DATA\r")
        read_crlf_line(sim)
        check(read_crlf_line(sim) == "DE,12/17/26,B1,3,LE,0.52,VE,ERROR", "data line without CS")
        sim.send(b"DATA\r")
        read_crlf_line(sim)
        head, _, total = read_crlf_line(sim).rpartition("CS,")
        check(int(total) == sum((head + "CS,").encode()) - 1, "data line with a CS one short")

        fixture["faults"] = []
        fixture["partitions"][0]["wrap"] = 3
        fixture["partitions"][0]["samples"] = list(range(5 * 62 - 10))  # 5 blocks in a ring of 3
        sim.write_fixture(fixture)
        part = ask_packet(sim, 0x10D, 10, [0]).body
        check(struct.unpack_from("<H", part, 10)[0] == 1, "wrapped last block number is the newest slot")
        slot0 = ask_packet(sim, 0x10E, 11, [0]).body
        check(struct.unpack_from("<HHI", slot0) == (0, 0, 14000100 + 5 * 62 * 3), "slot 0 holds block 3")
        check(ask_packet(sim, 0x10E, 12, [3 << 16]).status == 1, "no block beyond the ring")
    finally:
        sim.close()


def test_behind_logger():
    """The instrument reached through a logger's switched port, and the
    logger's own sample command."""
    sys.path.insert(0, HERE)
    from pelk_sim import make_frame
    sim = Sim(base_fixture(), program=[os.path.join(HERE, "pelk_sim.py"), "--device", "addr=1",
                                       "--device", "kind=isco,behind=1/2,fixture=%s" % FIXTURE_MARK])
    try:
        sim.send(make_frame(1, 254, 1, 5, [2]))
        check(read_frame(sim)[4] == 0x06, "the logger opens its port 2")
        sim.send(make_frame(1, 254, 3, 8, list(request(0x101, 1))))
        check(read_frame(sim)[4] == 0x06, "pass-through acknowledged")
        reply = read_reply(sim)
        check(reply.opcode == 0x8101 and reply.body[34] == 3 and reply.sum_delta == 0, "status through the route")
        sim.send(make_frame(1, 254, 5, 46, [1, 500 & 0xFF, 500 >> 8, 2, 1, 1]))
        check(read_frame(sim)[4] == 0x06, "sample command acknowledged")
        sim.wait_event("GRAB bottle=1 volume=500")
        sim.send(make_frame(1, 254, 7, 46, [1, 2]))
        check(read_frame(sim)[4] == 0x15, "a short sample command refused")
    finally:
        sim.close()


def main():
    tests = [test_sums, test_conversation_and_memory, test_750_values, test_menu, test_faults, test_behind_logger]
    failed = 0
    for test in tests:
        try:
            test()
            print("PASS %s" % test.__name__)
        except Failure as failure:
            failed += 1
            print("FAIL %s: %s" % (test.__name__, failure))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
