#!/usr/bin/env python3
"""Self-check of ott_sim.py: runs it on a pseudo-terminal and talks to it as
the program's link does, with the sums computed here from their rules.
Exits non-zero on the first failed check."""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE_S = 10.0
# Stands in a simulator's arguments for the path of the test's fixture file.
FIXTURE_MARK = "@FIXTURE@"


def k23_field(text, last):
    """The number a K23 record carries after the text before it."""
    return sum(text) + 480 + (1 if last else 0)


def sum16(data):
    return (0x1235 + sum(data)) & 0xFFFF


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


class Sim:
    def __init__(self, fixture, faults=(), program=None):
        self.folder = tempfile.mkdtemp(prefix="ott_sim_check")
        self.fixture_path = os.path.join(self.folder, "fixture.json")
        self.events_path = os.path.join(self.folder, "events")
        self.write_fixture(fixture)
        program = program or [os.path.join(HERE, "ott_sim.py"), "--fixture", FIXTURE_MARK]
        program = [arg.replace(FIXTURE_MARK, self.fixture_path) for arg in program]
        args = [sys.executable] + program + ["--events", self.events_path]
        for fault in faults:
            args += ["--fault", fault]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        first = self.process.stdout.readline().split()
        check(len(first) == 2 and first[0] == "PTY", "first line names the pty: %r" % first)
        self.fd = os.open(first[1], os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)
        termios.tcflush(self.fd, termios.TCIOFLUSH)

    def write_fixture(self, fixture):
        # Written beside and renamed, so the simulator never reads half a file.
        path = self.fixture_path + ".new"
        with open(path, "w") as f:
            json.dump(fixture, f)
        os.replace(path, self.fixture_path)

    def close(self):
        os.close(self.fd)
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def send(self, data):
        os.write(self.fd, data)

    def read_exact(self, count):
        data = b""
        end = time.monotonic() + DEADLINE_S
        while len(data) < count:
            left = end - time.monotonic()
            check(left > 0, "%d bytes within the deadline (got %d: %r)" % (count, len(data), data[:40]))
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                data += os.read(self.fd, count - len(data))
        return data

    def read_line(self):
        data = b""
        while not data.endswith(b"\r"):
            data += self.read_exact(1)
        return data

    def ask(self, command):
        self.send(command)
        return self.read_line()

    def events(self):
        try:
            with open(self.events_path) as f:
                return f.read().splitlines()
        except OSError:
            return []

    def wait_event(self, text):
        end = time.monotonic() + DEADLINE_S
        while time.monotonic() < end:
            if any(text in line for line in self.events()):
                return
            time.sleep(0.02)
        raise Failure("event %r (events: %s)" % (text, self.events()[-5:]))


def check_k23_reply(reply, last):
    check(reply.endswith(b"\r"), "reply ends with CR")
    body, record = reply[:-13], reply[-13:-1]
    check(record[:4] == b"K23 ", "K23 closes the reply: %r" % record)
    check(int(record[4:10]) == k23_field(body, last), "K23 sum of %r" % record)
    check(record[11:12] == (b"1" if last else b"0"), "K23 flag of %r" % record)
    return body


def test_commands_and_sums():
    fixture = {
        "config_parts": ["K011STATION K012 NORTH    K05 00000001", "K25 01 02 24K26 03 02 24"],
        "channel_text": {"1": "K10 21000010"},
        "raw_block": "414243440d0102",
        "f1003_length": 4,
        "image": "00" * 16384 + "ff7f",
        "p1": "P1F 00123 00045",
    }
    sim = Sim(fixture)
    try:
        check(sim.ask(b"A\r")[:1] not in (b"?", b""), "A wakes")
        check(sim.ask(b"S\r").startswith(b"*"), "S initialises")
        # The link's own case: the command text sums to 832, field 01313.
        text = b"F0003K18 00 30 00"
        check(sum(text) == 832, "F0003K18 text sums to 832")
        field = k23_field(text, True)
        check(field == 1313, "F0003K18 K23 field")
        for delta, expected in ((0, b"*\r"), (1, b"?\r")):
            reply = sim.ask(text + b"K23  %05d 1\r" % (field + delta))
            check(reply == expected, "F0003K18 with sum off by %d: %r" % (delta, reply))
        first = check_k23_reply(sim.ask(b"F0000\r"), False)
        check(first == fixture["config_parts"][0].encode(), "first configuration part")
        check(check_k23_reply(sim.ask(b"?\r"), False) == first, "'?' repeats the part")
        second = check_k23_reply(sim.ask(b"*\r"), True)
        check(second == fixture["config_parts"][1].encode(), "second configuration part")
        check(check_k23_reply(sim.ask(b"F0001G0001\r"), True) == b"K10 21000010", "channel text")

        raw = bytes.fromhex(fixture["raw_block"])
        sim.send(b"F1000\r")
        block = sim.read_exact(len(raw) + 3)
        check(block[:len(raw)] == raw and block[-1:] == b"\r", "raw block data and CR")
        check(block[-3] * 256 + block[-2] == sum16(raw), "raw block sum")

        written = b"\x0d\x01\x02\x03"
        total = sum16(b"F1003" + written)
        for delta, expected in ((0, b"*\r"), (1, b"?\r")):
            value = (total + delta) & 0xFFFF
            reply = sim.ask(b"F1003" + written + bytes([value >> 8, value & 0xFF]) + b"\r")
            check(reply == expected, "F1003 with sum off by %d: %r" % (delta, reply))
        sim.wait_event("OP F1003 0d010203")

        sent = time.monotonic()
        sim.send(b"F10010\r")
        image = sim.read_exact(1)
        # The link purges once more just after its command: the image must
        # not start within that moment.
        check(time.monotonic() - sent >= 0.045, "image held back a moment")
        image += sim.read_exact(16387)
        check(image[-2] * 256 + image[-1] == sum16(image[:16386]), "image sum")

        sim.send(b"P1\r")
        frame = sim.read_exact(len(fixture["p1"]) + 4)
        content = fixture["p1"].encode()
        check(frame[0] == 0x02 and frame[-1] == 0x03, "P1 framed by STX and ETX")
        check(frame[1:-3] == content, "P1 content")
        check(int(frame[-3:-1], 16) == sum(content) & 0xFF, "P1 check digits")
        sim.ask(b"F0023D170324W0U081500\r")
        sim.wait_event("CLOCK 170324 081500")
    finally:
        sim.close()


def read_block(sim):
    head = sim.read_exact(1)
    if head == b"\x04":
        return None
    check(head == b"\x01", "block type 0x01: %r" % head)
    header = sim.read_exact(3)
    length = header[0] * 256 + header[1]
    check(0 < length <= 1024, "block length %d" % length)
    body = sim.read_exact(length + 2)
    return header[2], body[:length], body[length] * 256 + body[length + 1]


def test_log_transfer():
    days = {"2024-02-29": bytes(range(256)) * 5, "2024-03-01": b"\x55" * 700, "2024-03-02": b"\x99" * 10}
    fixture = {"log": {"3": [{"date": d, "hex": v.hex()} for d, v in days.items()]}}
    sim = Sim(fixture, ["badsum@F1005x1"])
    try:
        sim.send(b"F1005G0003D290224010324\r")
        received = b""
        numbers = []
        naks = 0
        while True:
            block = read_block(sim)
            if block is None:
                break
            number, data, total = block
            if total != sum(data) & 0xFFFF:
                naks += 1
                sim.send(b"\x0f")
                continue
            numbers.append(number)
            received += data
            sim.send(b"\x06")
        check(naks == 1, "one block with a bad sum, repeated on NAK")
        check(received == days["2024-02-29"] + days["2024-03-01"], "the window's whole days, in order")
        check(numbers == [1, 2], "blocks numbered from 1: %r" % numbers)
        # A day added to the fixture is sent by the next transfer; CAN stops it.
        fixture["log"]["3"].append({"date": "2024-03-01", "hex": "0102"})
        sim.write_fixture(fixture)
        sim.send(b"F1005G0003D010324010324\r")
        number, data, total = read_block(sim)
        check(data == days["2024-03-01"] + b"\x01\x02", "re-read fixture")
        sim.send(b"\x12")
        check(sim.read_exact(1) == b"\x04", "CAN ends the transfer")
        sim.send(b"F1005G0009D010324010324\r")
        check(sim.read_exact(1) == b"\x04", "no data: end at once")
    finally:
        sim.close()


def read_records_block(sim):
    """One block of K records up to its K23; returns (body, flag)."""
    body = b""
    while True:
        record = sim.read_exact(12)
        if record.startswith(b"K23"):
            check(int(record[4:10]) == k23_field(body, record[11:12] == b"1"), "records K23 sum")
            return body, record[11:12]
        if record.startswith(b"K6010"):
            record += sim.read_exact(int(record[5:]))
        body += record


def test_dated_records():
    many = ["K10 %08d" % i for i in range(120)]
    fixture = {"records": {"1": [
        {"date": "2024-03-01", "items": ["K30 01 03 24"]},
        {"date": "2024-03-02", "items": ["K30 02 03 24", {"k60": "0001020304"}] + many},
        {"date": "2024-03-05", "items": ["K30 05 03 24"]},
    ]}}
    sim = Sim(fixture)
    try:
        for command in (b"F0014\r", b"F0035\r", b"F0010D020324\r", b"F0011D040324\r"):
            check(sim.ask(command) == b"*\r", "%r answered '*'" % command)
        sim.wait_event("WINDOW 2024-03-02 2024-03-04")
        sim.send(b"F0001G0001\r")
        blocks = [read_records_block(sim)]
        while blocks[-1][1] == b"0":
            sim.send(b"*\r")
            blocks.append(read_records_block(sim))
        check(len(blocks) == 2, "records split in two blocks: %d" % len(blocks))
        check(all(len(b) + 12 < 1024 for b, _ in blocks), "blocks stay under 1024 bytes")
        joined = b"".join(b for b, _ in blocks)
        expected = b"K30 02 03 24K6010      5\x00\x01\x02\x03\x04" + "".join(many).encode()
        check(joined == expected, "the window's records in order")
        sim.send(b"?\r")
        check(read_records_block(sim) == blocks[-1], "'?' repeats the last block")
    finally:
        sim.close()


def test_f1003_without_length():
    """Without a declared length a write ends at the CR after a good sum,
    even when its data hold a CR; a bad sum is refused once the line is
    quiet. A good write shows in the next raw block read."""
    sim = Sim({"raw_block": "a0a1a2a3a4a5", "f1003_updates_raw": True})
    try:
        data = b"\x0d\x0d\x41"
        total = sum16(b"F1003" + data)
        check(sim.ask(b"F1003" + data + bytes([total >> 8, total & 0xFF]) + b"\r") == b"*\r",
              "good write with CRs in its data")
        sim.wait_event("OP F1003 0d0d41")
        sim.send(b"F1000\r")
        check(sim.read_exact(6) == b"\x0d\x0d\x41\xa3\xa4\xa5", "the write replaced the first bytes")
        check(sim.read_exact(3)[-1:] == b"\r", "raw block closed by CR")
        bad = (total + 1) & 0xFFFF
        check(sim.ask(b"F1003" + data + bytes([bad >> 8, bad & 0xFF]) + b"\r") == b"?\r", "bad sum refused")
        sim.wait_event("BADSUM F1003")
    finally:
        sim.close()


def test_hex_records():
    """A LogoSens block: hex runs sent as characters, counted in K23, and a
    CR after each K23 when asked for."""
    run = "00640A1E00650A1F"
    fixture = {"cr_after_k23": True, "records": {"2": [
        {"date": "2024-03-01", "items": ["K30 01 03 24", {"hex": run}, "K18 00 00 01"]}]}}
    sim = Sim(fixture)
    try:
        for command in (b"F0014\r", b"F0010D010324\r", b"F0011D010324\r"):
            sim.ask(command)
        body = b"K30 01 03 24" + run.encode() + b"K18 00 00 01"
        sim.send(b"F0001G0002\r")
        check(check_k23_reply(sim.read_line(), True) == body, "hex run between records, one block")
    finally:
        sim.close()


def stx(content, delta=0):
    return b"\x02" + content + b"%02X" % ((sum(content) + delta) & 0xFF) + b"\x03"


def fault_cases():
    """(fault, command, the bytes the faulty reply consists of)."""
    part = b"K05 00000001"
    raw = bytes.fromhex("0102030d")
    raw_reply = raw + bytes([sum16(raw) >> 8, sum16(raw) & 0xFF]) + b"\r"
    data = b"\x01\x02"
    f1003 = b"F1003" + data + bytes([sum16(b"F1003" + data) >> 8, sum16(b"F1003" + data) & 0xFF]) + b"\r"
    return [
        ("silent@F0000", b"F0000\r", b""),
        ("badsum@F0000", b"F0000\r", part + b"K23 %6d 1\r" % (k23_field(part, True) + 1)),
        ("cut:5@F1000", b"F1000\r", raw_reply[:5]),
        ("badsum@F1000", b"F1000\r", raw_reply[:-2] + bytes([raw_reply[-2] + 1]) + b"\r"),
        ("refuse@F1003", f1003, b"?\r"),
        ("wakeq", b"A\r", b"?"),
        ("badsum@P1", b"P1\r", stx(b"P1F 00123 00045", 1)),
        ("noetx@PD", b"PD\r", stx(b"PD PPPPPPPP")[:-1]),
        ("garbage@PX", b"PX\r", b"\x55\r" + stx(b"PX 1")),
        ("lower@PX", b"PX\r", b"\x02PX 1f9\x03"),
        ("trail@F0000", b"F0000\r", part + b"K23 %6d 1X\r" % k23_field(part, True)),
        ("refuse@F1005", b"F1005G0001D010324010324\r", b"?"),
        ("crc@F1005", b"F1005G0001D010324010324\r", b"\x02"),
        ("garbage@F1005", b"F1005G0001D010324010324\r", b"\x55"),
        ("stall:0@F1005", b"F1005G0001D010324010324\r", b""),
        ("cut:3@F10010", b"F10010\r", b"\x00\x00\x00"),
        ("badsum@F1005", b"F1005G0001D010324010324\r", b"\x01\x00\x02\x01\x07\x08\x00\x10"),
    ]


def test_faults():
    fixture = {"config_parts": ["K05 00000001"], "raw_block": "0102030d", "f1003_length": 2,
               "image": "00" * 16386, "p1": "P1F 00123 00045", "pd": "PD PPPPPPPP", "px": "PX 1",
               "log": {"1": [{"date": "2024-03-01", "hex": "0708"}]}}
    for fault, command, expected in fault_cases():
        sim = Sim(fixture, [fault + "x1"])
        try:
            sim.send(command)
            got = sim.read_exact(len(expected))
            check(got == expected, "%s: %r, not %r" % (fault, got, expected))
            sim.wait_event("FAULT %s" % fault.split("@")[0].split(":")[0].replace("wakeq", "refuse"))
            # Nothing more of the faulty reply comes before the next answer.
            check(sim.ask(b"S\r") == b"*\r", "%s: nothing after the faulty reply" % fault)
        finally:
            sim.close()


def test_records_overflow():
    fixture = {"records": {"1": [{"date": "2024-03-01", "items": ["K30 01 03 24"] * 3}]}}
    sim = Sim(fixture, ["overflow:0@F0001"])
    try:
        for command in (b"F0014\r", b"F0010D010324\r", b"F0011D010324\r"):
            sim.ask(command)
        sim.send(b"F0001G0001\r")
        body, flag = read_records_block(sim)
        check(len(body) >= 1024 and body.startswith(b"K30 01 03 24" * 3), "a run of records past 1024 bytes")
        check(flag == b"1", "the only block is the last")
    finally:
        sim.close()


def test_records_sequence_survives_a_retry():
    """The link repeats an unanswered F0001 inside its dated sequence: the
    repeat still gets the records; after a configuration read F0001 is the
    channel text again."""
    fixture = {"cr_after_k23": True, "channel_text": {"1": "K10 21000010"},
               "records": {"1": [{"date": "2024-03-01", "items": ["K30 01 03 24"]}]}}
    sim = Sim(fixture, ["silent@F0001x1"])
    try:
        for command in (b"F0014\r", b"F0035\r", b"F0010D010324\r", b"F0011D010324\r"):
            sim.ask(command)
        sim.send(b"F0001G0001\r")
        sim.wait_event("FAULT silent F0001G0001")
        check(sim.ask(b"S\r") == b"*\r", "re-initialised between tries")
        check(check_k23_reply(sim.ask(b"F0001G0001\r"), True) == b"K30 01 03 24", "the retry gets the records")
        sim.ask(b"F0000\r")
        check(check_k23_reply(sim.ask(b"F0001G0001\r"), True) == b"K10 21000010", "channel text after F0000")
    finally:
        sim.close()


def read_frame(fd_sim):
    head = fd_sim.read_exact(6)
    check(head[0:1] == b"!", "logger frame: %r" % head)
    return head + fd_sim.read_exact(head[5] + 1)


def test_behind_logger():
    """The instrument reached through a logger's switched port."""
    sys.path.insert(0, HERE)
    from pelk_sim import make_frame
    fixture = {"config_parts": ["K05 00000001"], "cr_after_k23": True, "reply_delay_ms": 20,
               "records": {"1": [{"date": "2024-03-01", "items": ["K30 01 03 24"]}]}}
    sim = Sim(fixture, [], program=[os.path.join(HERE, "pelk_sim.py"), "--device", "addr=1",
                                    "--device", "kind=ott,behind=1/2,fixture=%s" % FIXTURE_MARK])
    try:
        sim.send(make_frame(1, 254, 1, 5, [2]))
        check(read_frame(sim)[4] == 0x06, "the logger opens its port 2")
        sim.send(make_frame(1, 254, 3, 11, []))
        check(read_frame(sim)[4] == 0x06, "the logger wakes the routed device")
        sim.send(make_frame(1, 254, 5, 8, list(b"F0000\r")))
        check(read_frame(sim)[4] == 0x06, "pass-through acknowledged")
        check(check_k23_reply(sim.read_line(), True) == b"K05 00000001", "configuration through the route")
        for seq, command in enumerate((b"F0014\r", b"F0010D010324\r", b"F0011D010324\r")):
            sim.send(make_frame(1, 254, 7 + 2 * seq, 12, list(command)))
            check(sim.read_line() == b"*\r", "%r through unacknowledged pass-through" % command)
        sim.send(make_frame(1, 254, 13, 12, list(b"F0001G0001\r")))
        check(check_k23_reply(sim.read_line(), True) == b"K30 01 03 24", "records through the route")
    finally:
        sim.close()


def main():
    tests = [test_commands_and_sums, test_f1003_without_length, test_log_transfer, test_dated_records,
             test_hex_records, test_faults,
             test_records_overflow, test_records_sequence_survives_a_retry, test_behind_logger]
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
