#!/usr/bin/env python3
"""Self-check of sontek_sim.py: runs it on a pseudo-terminal and talks to it
as the program's link does, checking records, sums and recorder files with
readers written here from the formats' rules. Exits non-zero on the first
failed check."""

import datetime
import os
import select
import struct
import sys

from ott_sim_check import Failure, Sim, check, read_frame

HERE = os.path.dirname(os.path.abspath(__file__))
SONTEK = os.path.join(HERE, "sontek_sim.py")
PROMPT = b"\r\n>"


def sum8(data):
    return (0xA5 + sum(data)) % 256


def sum16(data):
    return (0xA596 + sum(data)) % 65536


def start(*args, faults=()):
    return Sim({}, faults=faults, program=[SONTEK] + list(args))


def read_until(sim, ending):
    data = b""
    while not data.endswith(ending):
        data += sim.read_exact(1)
    return data


def ask(sim, command):
    """The reply lines of a command, between its echo and the prompt."""
    sim.send(command.encode() + b"\r")
    lines = read_until(sim, PROMPT)[:-len(PROMPT)].decode("latin-1").split("\r\n")
    check(lines[0] == command, "echo of %r: %r" % (command, lines[0]))
    return lines[1:]


def silent_for(sim, seconds):
    ready, _, _ = select.select([sim.fd], [], [], seconds)
    return not ready


def read_sample_record(sim):
    head = sim.read_exact(2)
    return head + sim.read_exact(head[1] - 2)


def decode_sample(record):
    """The fields of a sample record, by their offsets."""
    fields = {"sync": record[0], "size": record[1]}
    fields["seconds"], fields["x"], fields["y"], fields["z"] = struct.unpack_from("<i3h", record, 2)
    fields["g"], fields["h"], fields["p"], fields["r"], fields["t"] = struct.unpack_from("<BHbbh", record, 18)
    fields["v"] = record[31]
    fields["sum_ok"] = record[-1] == sum8(record[:-1])
    return fields


def read_transfer_record(sim):
    length = struct.unpack("<H", sim.read_exact(2))[0]
    rest = sim.read_exact(length - 2)
    payload, received = rest[:-2], struct.unpack("<H", rest[-2:])[0]
    return payload, received == sum16(payload)


def copy_file(sim, name):
    """The descriptor and the content of a recorder file, by the copy's
    handshake: "a" before each record, "d" at the end."""
    check(ask_download(sim, name) == b"OK\r\nc", "download answers OK and c")
    sim.send(b"a")
    descriptor, good = read_transfer_record(sim)
    check(good and len(descriptor) == 28, "descriptor record of 28 bytes")
    content = b""
    while True:
        sim.send(b"a")
        payload, good = read_transfer_record(sim)
        check(good, "file record sum")
        if not payload:
            break
        content += payload
    sim.send(b"d")
    check(read_until(sim, PROMPT) == b"\r\nOK" + PROMPT, "d is acknowledged")
    return descriptor, content


def ask_download(sim, name):
    sim.send(b"download %s\r" % name.encode())
    check(read_until(sim, b"\r\n") == b"download %s\r\n" % name.encode(), "download echo")
    return read_until(sim, b"c")


SECONDS_2024_05_13 = (datetime.datetime(2024, 5, 13) - datetime.datetime(1980, 1, 1)).days * 86400


class AdcmReader:
    """Walks an ADCM file: three checked headers, the flow and diagnostic
    headers when present, then records with their optional blocks."""

    def __init__(self, data):
        self.data = data
        self.pos = 0
        conf = self.header(64, 96)
        oper = self.header(65, 64)
        user = self.header(66, 258)
        self.refused = [kind for kind, flag in (("pressure", user[255] & 2), ("profile", oper[52] == 1),
                                                ("ysi", conf[89] > 0)) if flag]
        self.beams = conf[26]
        self.sensors = conf[35]
        self.flow = oper[57] // 16 == 1
        self.interval = oper[59]
        self.flow_records = self.flow and self.take(194)[12] > 0
        if self.interval > 0:
            self.take(165)

    def take(self, count):
        check(self.pos + count <= len(self.data), "%d bytes at %d of %d" % (count, self.pos, len(self.data)))
        block = self.data[self.pos:self.pos + count]
        self.pos += count
        return block

    def header(self, kind, size):
        block = self.take(size)
        check(struct.unpack_from("<bbH", block) == (kind, 2, size), "header %d" % kind)
        return block

    def records(self):
        number = 0
        while self.pos < len(self.data):
            number += 1
            record = {"long": self.take(37)}
            self.take(3)
            if self.sensors == 1:
                record["ctd"] = struct.unpack("<4i", self.take(16))
            if self.sensors & 1:
                self.take(24)
            if self.flow_records:
                record["flow"] = struct.unpack("<2i", self.take(8))
            self.take(1)
            # A diagnostic block follows every interval-th record from the
            # first: with an interval of 1, every record.
            if self.interval > 0 and (number - 1) % self.interval == 0:
                self.take(self.beams * 768 + 131)
            yield record


# ---------------------------------------------------------------- checks

def test_sums():
    """The sums of this check against worked values."""
    check(sum8(b"") == 0xA5 and sum8(b"\x5b") == 0x00 and sum8(b"\xff\xff") == 0xA3, "8-bit sum")
    check(sum16(b"") == 0xA596 and sum16(b"\x01\x02") == 0xA599, "16-bit sum")
    check(sum16(bytes([0xFF]) * 260) == 0xA892, "16-bit sum wraps")


def test_command_replies():
    sim = start("--si", "600", "--ctd", "0", "--compass", "1")
    try:
        cases = [
            ("si", ["Sample interval (s) ------- 600"]),
            ("si 900", []),
            ("si", ["Sample interval (s) ------- 900"]),
            ("si ten", ["ERROR: Invalid value"]),
            ("ai", ["Averaging interval (s) ---- 60"]),
            ("ai 120", []),
            ("df short", []),
            ("of english", []),
            ("of hex", ["ERROR: Invalid value, one of: binary ascii seabird metric english"]),
            ("bm yes", []),
            ("om polled", []),
            ("sd 24/05/13", []),
            ("sd 2024/05/13", ["ERROR: Invalid value"]),
            ("st 10:11:12", []),
            ("time 10:11:12", ["OK"]),
            ("time 25:00:00", ["ERROR: Invalid value"]),
            ("date 2024/05/13", ["OK"]),
            ("date 24/05/13", ["ERROR: Invalid value"]),
            ("savesetup", ["Setup saved"]),
            ("compass", ["Heading 123.4 Pitch 1.2 Roll -0.5"]),
            ("ctd", ["ERROR: CTD not installed"]),
            ("veq", ["Flow equation type -------- DISABLED"]),
            ("ns", ["ERROR: No file opened"]),
            ("od NOSUCH", ["ERROR: File not found"]),
            ("bogus", ["ERROR: Unknown command"]),
        ]
        for command, expected in cases:
            lines = ask(sim, command)
            check(lines == expected, "%s: %r" % (command, lines))
            if lines and command.split()[0] in ("si", "ai") and len(command.split()) == 1:
                check(lines[0].split()[4].isdigit(), "the interval is the fifth word")
        sim.wait_event("SET si 900")
        sim.wait_event("DATE 2024/05/13")
        sim.send(b"\r")
        check(read_until(sim, PROMPT) == PROMPT, "an empty line gets the prompt")
    finally:
        sim.close()


def test_typed_echo():
    """A terminal user sees each character as typed; the link's reading of
    a command line is the same."""
    sim = start("--echo", "typed")
    try:
        sim.send(b"s")
        check(sim.read_exact(1) == b"s", "s echoed at once")
        sim.send(b"i\r")
        check(read_until(sim, PROMPT) == b"i\r\nSample interval (s) ------- 300" + PROMPT, "the rest and the reply")
        check(ask(sim, "dir")[0] == "Recorder directory", "a whole command")
    finally:
        sim.close()


def test_configuration():
    """The lines the link counts: beams on line 7, the temperature sensor on
    line 13, for each model and option."""
    cases = [
        ((), 3, "YES", "ARGONAUT-SL"),
        (("--model", "adv", "--temp-sensor", "0"), 3, "NO", "ADV"),
        (("--model", "sw"), 2, "YES", "ARGONAUT-SW"),
        (("--beams", "2", "--flow", "records", "--ctd", "1"), 2, "YES", "ARGONAUT-SL"),
    ]
    for args, beams, temperature, system in cases:
        sim = start(*args)
        try:
            lines = ask(sim, "show conf")
            check(len(lines) >= 13, "%s: thirteen lines" % (args,))
            check(system in lines[0], "%s: system %r" % (args, lines[0]))
            words = lines[6].split()
            check(lines[6].startswith("Number of beams ----------------") and words[-1] == str(beams),
                  "%s: line 7 %r" % (args, lines[6]))
            check("Temperature sensor" in lines[12] and lines[12].split()[-1] == temperature,
                  "%s: line 13 %r" % (args, lines[12]))
            if "--flow" in args:
                check(ask(sim, "veq") == ["Flow equation type -------- THEORETICAL"], "flow enabled")
                check(not ask(sim, "ctd")[0].startswith("ERROR"), "ctd present")
        finally:
            sim.close()


def test_directory():
    sim = start("--file", "ARG001:12", "--file", "ARG002:3")
    try:
        lines = ask(sim, "dir")
        check(not lines[0].startswith("No") and "FileName" in lines[1] and "--------" in lines[2], "dir head")
        check([line.split()[0] for line in lines[3:-1]] == ["ARG001", "ARG002"] and lines[-1] == "", "dir rows")
        check(lines[3].split()[1] == "12", "sample count in the row")
        sim.send(b"format\r")
        check(read_until(sim, b"NO): ") == b"format\r\nErase all recorder files? (YES/NO): ", "format asks")
        sim.send(b"yes\r")
        read_until(sim, b"onds):")
        check(read_until(sim, PROMPT) == b"\r\nOK" + PROMPT, "format ends with OK and the prompt")
        check(ask(sim, "dir") == ["No files in recorder"], "empty after format")
        sim.wait_event("FORMAT")
    finally:
        sim.close()
    sim = start("--no-files")
    try:
        check(ask(sim, "dir")[0].startswith("No"), "an empty recorder")
        sim.send(b"format\r")
        read_until(sim, b"NO): ")
        sim.send(b"no\r")
        check(read_until(sim, PROMPT).endswith(b"Format cancelled" + PROMPT), "format refused")
    finally:
        sim.close()


def upload(sim, name, batch):
    """Every sample of a recorder file in batches, as "gs" and "rsb"."""
    check(ask(sim, "od %s" % name) == ["OK"], "od")
    words = ask(sim, "ns")[0].split()
    check(len(words) >= 7 and words[6].isdigit(), "ns: the count is the seventh word")
    count = int(words[6])
    records = []
    first = 1
    while first <= count:
        size = min(batch, count - first + 1)
        check(ask(sim, "gs %d" % first) == [], "gs")
        sim.send(b"rsb %d\r" % size)
        check(read_until(sim, b"\r\n") == b"rsb %d\r\n" % size, "rsb echo")
        records += [read_sample_record(sim) for _ in range(size)]
        first += size
    check(silent_for(sim, 0.05), "nothing after the records")
    return records


def test_sample_upload():
    cases = [
        ("argonaut", 38, 6),
        ("adv", 39, 5),
        ("sw", 38, 12),
    ]
    for model, size, batch in cases:
        sim = start("--model", model, "--file", "F1:1", "--file", "F2:12+4", "--si", "900")
        try:
            records = upload(sim, "F2", batch)
            check(len(records) == 12, "%s: twelve records" % model)
            for n, record in enumerate(records, 1):
                fields = decode_sample(record)
                check(len(record) == size and fields["size"] == size, "%s: size of %d" % (model, n))
                check(fields["sync"] == 0xB0 and fields["sum_ok"], "%s: sync and sum of %d" % (model, n))
                check(fields["seconds"] == SECONDS_2024_05_13 + 86400 + (n - 1) * 900, "%s: time of %d" % (model, n))
                check((fields["x"], fields["y"], fields["z"]) == (200 + n, -(20 + n), n - 6), "velocities of %d" % n)
                check((fields["g"], fields["h"], fields["p"], fields["r"], fields["t"], fields["v"])
                      == (150 + n, 1000 + n, -n, n, 1500 + n, 60 + n % 10), "values of %d" % n)
            sim.wait_event("RSB F2 first=1 count=%d sent=%d" % (batch, batch))
            # Reopened later, the file has grown by four samples.
            more = upload(sim, "F2", 100)
            check(len(more) == 16 and more[:12] == records, "the grown file keeps its samples")
            # A batch past the end brings the samples there are.
            ask(sim, "gs 15")
            sim.send(b"rsb 6\r")
            read_until(sim, b"rsb 6\r\n")
            check(decode_sample(read_sample_record(sim))["x"] == 215, "sample 15")
            check(decode_sample(read_sample_record(sim))["x"] == 216, "sample 16")
            check(silent_for(sim, 0.05), "no sample past the end")
        finally:
            sim.close()


def test_live_poll_and_breaks():
    for model, size in (("argonaut", 38), ("adv", 39)):
        sim = start("--model", model)
        try:
            sim.send(b"deploy\r")
            check(read_until(sim, b"OK\r\n") == b"deploy\r\nOK\r\n", "deploy acknowledged")
            for poll in (1, 2):
                sim.send(b"\r")
                check(sim.read_exact(1) == b"$", "deployed: CR answers $")
                sim.send(b"o")
                fields = decode_sample(read_sample_record(sim))
                check(fields["size"] == size and fields["sum_ok"] and fields["x"] == poll, "%s poll %d" % (model, poll))
            sim.send(b"dir\r")
            check(sim.read_exact(1) == b"$" and silent_for(sim, 0.1), "deployed: a command is not heard")
            sim.send(b"+++\r")
            check(read_until(sim, PROMPT).endswith(b"Command mode" + PROMPT), "+++ wakes")
        finally:
            sim.close()
    sim = start("--start", "off")
    try:
        sim.send(b"dir\r\r")
        check(silent_for(sim, 0.1), "off: deaf")
        sim.send(b"\x00")
        check(read_until(sim, PROMPT).endswith(b"Command mode" + PROMPT), "a NUL (a break) wakes")
        sim.wait_event("BREAK nul")
        sim.send(b"poweroff\r")
        check(read_until(sim, b"\r\n") == b"poweroff\r\n", "poweroff echo")
        check(read_until(sim, b"\r\n") == b"Powering down\r\n", "poweroff reply")
        sim.send(b"+++\r")
        read_until(sim, PROMPT)
        sim.wait_event("BREAK plus")
    finally:
        sim.close()


def test_file_copy():
    cases = [
        # args, beams, diag interval, sensors, flow records
        ((), 3, 0, 0, False),
        (("--diag-interval", "3", "--sensors", "1"), 3, 3, 1, False),
        (("--model", "sw", "--diag-interval", "1", "--sensors", "3", "--flow", "records", "--chunk", "100"),
         2, 1, 3, True),
        (("--flow", "header", "--diag-interval", "2"), 3, 2, 0, False),
        (("--flow", "records", "--sensors", "1"), 3, 0, 1, True),
    ]
    for args, beams, interval, sensors, flow in cases:
        sim = start("--file", "A:1", "--file", "B:7", *args)
        try:
            descriptor, content = copy_file(sim, "B")
            check(descriptor[:1] == b"B" and struct.unpack_from("<I", descriptor, 13)[0] == len(content),
                  "%s: descriptor names the file and its size" % (args,))
            reader = AdcmReader(content)
            check((reader.beams, reader.interval, reader.sensors) == (beams, interval, sensors), "%s: headers" % (args,))
            records = list(reader.records())
            check(len(records) == 7, "%s: seven records, %d" % (args, len(records)))
            for n, record in enumerate(records, 1):
                long = record["long"]
                check(long[:2] == b"\xb0\x26" and struct.unpack_from("<h", long, 6)[0] == 200 + n,
                      "%s: long record %d" % (args, n))
                if sensors == 1:
                    check(record["ctd"] == (150000 + n, 4500000 + n, 10000 + n, 350000 + n), "ctd of %d" % n)
                if flow:
                    check(record["flow"] == (2500 + n, 12000 + n), "flow of %d" % n)
            check(reader.refused == [], "%s: a velocity file" % (args,))
            sim.wait_event("DONE")
        finally:
            sim.close()
    for kind in ("pressure", "profile", "ysi"):
        sim = start("--data-kind", kind)
        try:
            check(AdcmReader(copy_file(sim, "ARG001")[1]).refused == [kind], "a %s file" % kind)
        finally:
            sim.close()


def test_sample_faults():
    cases = [
        ("sync@2", lambda r: r[0] == 0xB1 and r[-1] == sum8(r[:-1])),
        ("sum8@2", lambda r: r[0] == 0xB0 and r[-1] != sum8(r[:-1])),
        ("length=37@2", lambda r: r[1] == 37),
    ]
    for fault, is_faulty in cases:
        sim = start("--file", "F:4", faults=[fault + "x1"])
        try:
            ask(sim, "od F")
            sim.send(b"rsb 2\r")
            read_until(sim, b"rsb 2\r\n")
            first = read_sample_record(sim)
            check(decode_sample(first)["sum_ok"], "%s: record 1 sound" % fault)
            second = sim.read_exact(38)
            check(is_faulty(second), "%s: record 2 %s" % (fault, second.hex()))
            ask(sim, "gs 2")
            sim.send(b"rsb 1\r")
            read_until(sim, b"rsb 1\r\n")
            check(decode_sample(read_sample_record(sim))["sum_ok"], "%s: once only" % fault)
            sim.wait_event("FAULT %s" % fault)
        finally:
            sim.close()
    sim = start("--file", "F:4", faults=["cut@2", "length@3"])
    try:
        ask(sim, "od F")
        sim.send(b"rsb 3\r")
        read_until(sim, b"rsb 3\r\n")
        read_sample_record(sim)
        check(len(sim.read_exact(19)) == 19 and silent_for(sim, 0.1), "record 2 cut in half, then silence")
        ask(sim, "gs 3")
        sim.send(b"rsb 1\r")
        read_until(sim, b"rsb 1\r\n")
        check(sim.read_exact(2)[1] == 39 and len(sim.read_exact(36)) == 36 and silent_for(sim, 0.1),
              "length one more than sent")
    finally:
        sim.close()


def test_transfer_faults():
    sim = start("--file", "B:3", faults=["sum16@1x1"])
    try:
        ask_download(sim, "B")
        sim.send(b"a")
        read_transfer_record(sim)
        sim.send(b"a")
        bad, good = read_transfer_record(sim)
        check(not good, "record 1 with a wrong sum")
        sim.send(b"b")
        again, good = read_transfer_record(sim)
        check(good and again == bad, "b sends record 1 again, sound")
        sim.wait_event("RESEND 1")
    finally:
        sim.close()
    cases = [
        ("biglen@1", lambda s: struct.unpack("<H", s.read_exact(2))[0] == 2600 and len(s.read_exact(2598)) == 2598),
        ("biglen=2513@0", lambda s: struct.unpack("<H", s.read_exact(2))[0] == 2513),
        ("tcut@0", lambda s: len(s.read_exact(16)) == 16 and silent_for(s, 0.1)),
        ("desc=20", lambda s: len(read_transfer_record(s)[0]) == 20),
    ]
    for fault, is_faulty in cases:
        sim = start("--file", "B:3", faults=[fault])
        try:
            ask_download(sim, "B")
            sim.send(b"a")
            if not fault.endswith("@1"):
                check(is_faulty(sim), fault)
            else:
                read_transfer_record(sim)
                sim.send(b"a")
                check(is_faulty(sim), fault)
            sim.send(b"d")
            check(read_until(sim, PROMPT).endswith(b"\r\nOK" + PROMPT), "%s: d still ends the copy" % fault)
        finally:
            sim.close()
    sim = start("--file", "B:3", faults=["shortfile=100"])
    try:
        descriptor, content = copy_file(sim, "B")
        check(len(content) == 100 and struct.unpack_from("<I", descriptor, 13)[0] == 100, "file cut to 100 bytes")
        try:
            AdcmReader(content)
            check(False, "a file shorter than its headers")
        except Failure as failure:
            check("bytes at" in str(failure), "short file: %s" % failure)
    finally:
        sim.close()


def test_command_faults():
    sim = start("--start", "deployed", faults=["stall@dirx1", "badecho@si", "noprompt@ai", "nook@time", "noc",
                                               "nodollar"])
    try:
        sim.send(b"\r")
        check(silent_for(sim, 0.1), "no $")
        sim.send(b"\x00")
        read_until(sim, PROMPT)
        sim.send(b"dir\r")
        check(silent_for(sim, 0.1), "dir stalls")
        check(ask(sim, "dir")[0] == "Recorder directory", "the stall was once")
        sim.send(b"si\r")
        check(read_until(sim, PROMPT).startswith(b"?\r\nSample interval"), "echo replaced")
        sim.send(b"ai\r")
        check(read_until(sim, b"60\r\n") == b"ai\r\nAveraging interval (s) ---- 60\r\n" and silent_for(sim, 0.1),
              "no prompt")
        check(ask(sim, "time 01:02:03") == [], "no OK")
        sim.send(b"download ARG001\r")
        check(read_until(sim, b"OK\r\n") == b"download ARG001\r\nOK\r\n" and silent_for(sim, 0.1), "no c")
    finally:
        sim.close()


def test_reply_faults():
    """Replies whose parsed parts are broken, each once."""
    cases = [
        ("badvalue@si", "si", lambda lines: lines == ["Sample interval (s) ------- ???"]),
        ("badvalue@ns", "ns", lambda lines: lines == ["Number of samples in opened file: ???"]),
        ("badvalue@show", "show conf", lambda lines: lines[6] == "Number of beams ---------------- ???"),
        ("norule", "dir", lambda lines: "FileName" in lines[1] and lines[2].startswith("ARG001")),
    ]
    for fault, command, is_faulty in cases:
        sim = start(faults=[fault + "x1"])
        try:
            ask(sim, "od ARG001")
            check(is_faulty(ask(sim, command)), fault)
            check(not is_faulty(ask(sim, command)), "%s: once" % fault)
        finally:
            sim.close()


def test_break_after_open():
    """The opening of the port stands in for the break that follows it, once
    per opening, unless the program talks first."""
    sim = start("--start", "deployed", "--break-after-open", "200")
    try:
        check(read_until(sim, PROMPT).endswith(b"Command mode" + PROMPT), "woken after the opening")
        check(ask(sim, "si") == ["Sample interval (s) ------- 300"], "in command mode")
        path = os.ttyname(sim.fd)
        os.close(sim.fd)
        sim.wait_event("PORT CLOSED")
        sim.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        check(read_until(sim, PROMPT).endswith(b"Command mode" + PROMPT), "woken after the second opening")
        check(sum(line == "BREAK open" for line in sim.events()) == 2, "one break per opening")
    finally:
        sim.close()
    sim = start("--start", "deployed", "--break-after-open", "1500")
    try:
        sim.send(b"\r")
        check(sim.read_exact(1) == b"$" and silent_for(sim, 2.0), "a byte after the opening keeps the meter deployed")
        check("BREAK open" not in sim.events(), "no break")
    finally:
        sim.close()


def test_behind_logger():
    sys.path.insert(0, HERE)
    from pelk_sim import make_frame

    sim = Sim({}, program=[os.path.join(HERE, "pelk_sim.py"), "--device", "addr=1",
                           "--device", "kind=sontek,behind=1/2,model=adv,file=X1:2;X2:3,fault=nodollar"])
    try:
        sim.send(make_frame(1, 254, 1, 5, [2]))
        check(read_frame(sim)[4] == 0x06, "the logger opens its port 2")
        sim.send(make_frame(1, 254, 3, 9, [30]))
        check(read_frame(sim)[4] == 0x06, "remote break acknowledged")
        check(read_until(sim, PROMPT).endswith(b"Command mode" + PROMPT), "the remote break wakes the meter")
        sim.send(make_frame(1, 254, 5, 12, list(b"dir\r")))
        lines = read_until(sim, PROMPT).decode().split("\r\n")
        check([line.split()[0] for line in lines[4:6]] == ["X1", "X2"], "dir through the route: %r" % lines)
        sim.wait_event("BREAK remote")
    finally:
        sim.close()


def main():
    tests = [test_sums, test_command_replies, test_typed_echo, test_configuration, test_directory, test_sample_upload,
             test_live_poll_and_breaks, test_file_copy, test_sample_faults, test_transfer_faults,
             test_command_faults, test_reply_faults, test_break_after_open, test_behind_logger]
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
