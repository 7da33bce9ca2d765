"""The OTT Thalimedes water-level logger for ott_sim.py (--kind thalimedes).

It keeps the family's dialogue and differs where the Thalimedes does: its
configuration is one binary block of 44 data bytes (F1000 answers them, the
16-bit sum and CR: 47 bytes), written back as 43 data bytes (F1003, the sum
and CR: 46 bytes), and its configuration text (F0000) is built from that
block and its clock unless the fixture gives config_parts.

Fixture key "thali" (all optional), the block's contents:

  name       station name, 10 characters, space padded ("THALI 0001")
  interval   storage interval code (9: 15 minutes); sample_interval likewise
  pulley     pulley circumference, raw 16-bit (2000)
  delta      storage delta in tenths (1)
  level      level reading, signed 16-bit (1234), with "decimals" (2)
  unit       0 metres, 1 centimetres, 2 feet (2)
  baud       baud code (4)
  sdi        SDI-12 address character ("0")
  battery    volts x 10 (36); firmware: revision x 100 (112)
  channel    the log channel its K85 record names (1)
  k25, k26   "YYYY-MM-DD": the dates of its logged memory (K25, K26)
  k80        three numbers of its K80 record ([1, 2, 3]); k05: K05 value (1);
             k06: the two K06 numbers ([1, 1])
  clock_offset  seconds its clock runs ahead of this computer's (0)

A written block takes effect as the instrument applies it: the name and
the settings always; the level and its decimals only with the calibrate
command (bit 1 of byte 42), otherwise the level stays the same height in
the new unit; non-zero time bytes set the clock; the erase command (bit 0)
empties the logged memory (the fixture's log days up to today no longer
count). Each write logs "OP THALI name=<name> unit=<u> level=<raw>
decimals=<n> cmd=<hex> time=<yymmddhhmmss>".
"""

import datetime
import struct

from ott_sim import OttDevice, sum16

DATA_BYTES = 44
WRITE_DATA_BYTES = 43
UNSET_DTR = 1799
# Decimals of the level reading in each unit: metres, centimetres, feet.
UNIT_DECIMALS = {0: 3, 1: 0, 2: 2}
FEET_PER_UNIT = {0: 1 / 0.3048, 1: 1 / 30.48, 2: 1.0}
CMD_ERASE, CMD_CALIBRATE = 0x01, 0x02


class ThaliDevice(OttDevice):
    def __init__(self, fixture_path, fault_texts, log, send):
        super().__init__(fixture_path, fault_texts, log, send)
        self.state = None
        self.erased_through = None

    # ---- the instrument's state

    def thali(self):
        if self.state is None:
            given = self.data().get("thali", {})
            self.state = {
                "name": given.get("name", "THALI 0001"),
                "interval": given.get("interval", 9),
                "sample_interval": given.get("sample_interval", 9),
                "pulley": given.get("pulley", 2000),
                "delta": given.get("delta", 1),
                "level": given.get("level", 1234),
                "decimals": given.get("decimals", 2),
                "unit": given.get("unit", 2),
                "baud": given.get("baud", 4),
                "sdi": given.get("sdi", "0"),
                "battery": given.get("battery", 36),
                "firmware": given.get("firmware", 112),
                "clock_offset": given.get("clock_offset", 0),
            }
        return self.state

    def clock(self):
        return datetime.datetime.now() + datetime.timedelta(seconds=self.thali()["clock_offset"])

    def block(self):
        s = self.thali()
        now = self.clock()
        data = bytearray()
        data += s["name"].encode("latin-1")[:10].ljust(10, b" ")
        data += b"0000"
        data += bytes([s["interval"] & 0xFF, 0])
        data += struct.pack(">H", s["pulley"] & 0xFFFF)
        data += bytes([s["delta"] & 0xFF])
        data += struct.pack(">h", s["level"])
        data += bytes([s["baud"] & 0xFF, s["decimals"] & 0xFF, 0, s["unit"] & 0xFF])
        data += s["sdi"].encode("latin-1")[:1]
        data += struct.pack(">4H", *([UNSET_DTR] * 4))
        data += bytes([0, s["sample_interval"] & 0xFF])
        data += bytes([now.year % 100, now.month, now.day, now.hour, now.minute, now.second])
        data += bytes([s["battery"] & 0xFF, s["firmware"] & 0xFF])
        assert len(data) == DATA_BYTES
        return bytes(data)

    # ---- the configuration text

    def k_records(self):
        fixture = self.data().get("thali", {})
        s = self.thali()
        now = self.clock()
        name = s["name"][:10].ljust(10)

        def date_record(number, text, default):
            day = datetime.date.fromisoformat(text) if text else default
            return "K%02d %02d %02d %02d" % (number, day.day, day.month, day.year % 100)

        k80 = fixture.get("k80", [1, 2, 3])
        k06 = fixture.get("k06", [1, 1])
        records = [
            "K011" + name[8:].ljust(8),
            "K012" + name[:8],
            "K05 %8d" % fixture.get("k05", 1),
            "K06%1d    %4d" % (k06[0], k06[1]),
            "K24 %02d %02d %02d" % (now.hour, now.minute, now.second),
            date_record(25, fixture.get("k25"), now.date() - datetime.timedelta(days=365)),
            date_record(26, fixture.get("k26"), now.date()),
            "K28 %02d %02d %02d" % (now.day, now.month, now.year % 100),
            "K80%3d%2d %3d" % tuple(k80),
            "K85    0%4d" % fixture.get("channel", 1),
        ]
        for record in records:
            assert len(record) == 12, record
        return "".join(records)

    def on_config(self, text, line):
        if "config_parts" in self.data():
            super().on_config(text, line)
            return
        self.sequence = False
        fault = self.take_fault(text)
        self.start_pages(self.texts_pages(self.k_records()), fault)

    # ---- the configuration block

    def raw_block(self):
        return self.block()

    def take_f1003(self):
        body = bytes(self.inbuf[5:])
        if len(body) < WRITE_DATA_BYTES + 3:
            return False
        self.f1003(body[:WRITE_DATA_BYTES], body[WRITE_DATA_BYTES:WRITE_DATA_BYTES + 3])
        del self.inbuf[:5 + WRITE_DATA_BYTES + 3]
        return True

    def f1003(self, data, tail):
        self.log("CMD F1003")
        fault = self.take_fault("F1003")
        if sum16(b"F1003" + data) != tail[0] * 256 + tail[1] or tail[2] != 0x0D:
            self.log("BADSUM F1003")
            self.answer_line(b"?\r", fault)
            return
        if fault is None or fault.kind not in ("refuse", "silent"):
            self.apply_write(data)
        self.log("OP F1003 %s" % data.hex())
        self.answer_line(b"*\r", fault)

    def apply_write(self, data):
        s = self.thali()
        old_feet = s["level"] * 10 ** -s["decimals"] * FEET_PER_UNIT.get(s["unit"], 1.0)
        command = data[42]
        s["name"] = data[0:10].decode("latin-1")
        s["interval"] = data[14]
        s["pulley"] = struct.unpack(">H", data[16:18])[0]
        s["delta"] = data[18]
        s["baud"] = data[21]
        s["unit"] = data[24]
        s["sdi"] = data[25:26].decode("latin-1")
        s["sample_interval"] = data[35]
        if command & CMD_CALIBRATE:
            s["level"] = struct.unpack(">h", data[19:21])[0]
            s["decimals"] = data[22]
        else:
            decimals = UNIT_DECIMALS.get(s["unit"], 0)
            s["decimals"] = decimals
            s["level"] = int(old_feet / FEET_PER_UNIT.get(s["unit"], 1.0) * 10 ** decimals)
        stamp = data[36:42]
        if any(stamp):
            year, month, day, hour, minute, second = stamp
            set_to = datetime.datetime(2000 + year, month, day, hour, minute, second)
            s["clock_offset"] = round((set_to - datetime.datetime.now()).total_seconds())
        if command & CMD_ERASE:
            self.erased_through = self.clock().date()
        self.log("OP THALI name=%s unit=%d level=%d decimals=%d cmd=%02x time=%s" % (
            s["name"].replace(" ", "_"), s["unit"], s["level"], s["decimals"], command, stamp.hex()))

    # ---- the log

    def in_window(self, day_text):
        if self.erased_through is not None and datetime.date.fromisoformat(day_text) <= self.erased_through:
            return False
        return super().in_window(day_text)
