#!/usr/bin/env python3
"""A second reading of a nano-Q logger's mission, for the tests.

convert LOGGER.json
    Prints what a download of the logger in the file (the 1-Wire
    simulator's format: "rom", "memory" by address) must give: for each
    channel a head line "<channel> <first-sample time> <interval minutes>
    <count>" and then one converted sample a line, oldest first. Times are
    seconds since 1970 of the BCD local times, in the process's TZ.

generate OUT.json [options]
    Writes a logger file of a family 0x41 logger whose mission has the given
    number of samples (default: type 5, 16-bit temperature, rollover, 5000
    samples of 10 minutes, the mission ending a few minutes before now).

Written from the logger's register and log descriptions only; it shares no
code with the program.
"""

import argparse
import json
import math
import sys
import time

LOG_START = 0x1000
LOG_BYTES = 8192
INVALID = -9999999.0


# ---- memory of a logger file

def load_memory(logger):
    mem = bytearray(0x3000)
    for addr, text in logger.get("memory", {}).items():
        a = int(addr, 16)
        data = bytes.fromhex(text.replace(" ", ""))
        mem[a:a + len(data)] = data
    return mem


def rom_bytes(logger):
    return bytes.fromhex(logger["rom"])


def le(mem, addr, n):
    return int.from_bytes(mem[addr:addr + n], "little")


def bcd(b):
    return (b >> 4) * 10 + (b & 0x0F)


def clock_to_epoch(sec, minute, hour, date, month, year):
    """Seconds since 1970 of BCD clock bytes (no weekday), local time."""
    s = bcd(sec & 0x7F)
    mi = bcd(minute & 0x7F)
    if hour & 0x40:
        h = bcd(hour & 0x1F) + (12 if hour & 0x20 else 0)
    else:
        h = bcd(hour & 0x3F)
    d = bcd(date & 0x3F)
    mo = bcd(month & 0x1F)
    if d == 0 or mo == 0:
        return 0
    yy = bcd(year)
    y = 2000 + yy if (month & 0x80) or yy <= 70 else 1900 + yy
    return int(time.mktime((y, mo, d, h, mi, s, 0, 0, -1)))


# ---- the status

def device_type(fam, rom, mem):
    if fam == 0x21:
        bits = (rom[6] << 4) + (rom[5] >> 4)
        return {0x4F2: 2, 0x3B2: 3}.get(bits, 1)
    return {0x20: 4, 0x40: 5, 0x60: 6, 0x80: 7}.get(mem[0x226], 0)


def temp_capacity_41(h, t16, h16):
    if h:
        if t16 and h16:
            return 2048
        return 2560 if t16 != h16 else 4096
    return 4096 if t16 else 8192


def layouts(fam, mem):
    """(enabled, 16-bit, first address, capacity) of temperature, humidity."""
    if fam == 0x21:
        return (True, False, 0x1000, 2048), (False, False, 0x1000, 0)
    mc = mem[0x213]
    t, h, t16, h16 = mc & 1, mc & 2, mc & 4, mc & 8
    temp = (bool(t), bool(t16), 0x1000, temp_capacity_41(h, t16, h16) if t else 0)
    if h and t:
        first, cap = {(True, True): (0x2000, 2048), (False, True): (0x1A00, 2560),
                      (True, False): (0x2400, 2560), (False, False): (0x2000, 4096)}[(bool(t16), bool(h16))]
        hum = (True, bool(h16), first, cap)
    else:
        hum = (bool(h), bool(h16), 0x1000, (4096 if h16 else 8192) if h else 0)
    return temp, hum


def sample_capacity(fam, mem):
    if fam == 0x21:
        return 2048
    mc = mem[0x213]
    if not mc & 3:
        return 0
    return temp_capacity_41(mc & 2, mc & 4, mc & 8)


def status(logger):
    rom = rom_bytes(logger)
    mem = load_memory(logger)
    fam = rom[0]
    st = {"family": fam, "type": device_type(fam, rom, mem), "mem": mem}
    if fam == 0x21:
        st["rate"] = mem[0x20D]
        st["rollover"] = bool(mem[0x20E] & 0x08)
        st["count"] = le(mem, 0x21A, 3)
        st["rolled"] = st["count"] > 2048 and st["rollover"]
        st["hires"] = False
        delay = le(mem, 0x212, 2)
        device = clock_to_epoch(mem[0x200], mem[0x201], mem[0x202], mem[0x204], mem[0x205], mem[0x206])
        stamp = (0, mem[0x215], mem[0x216], mem[0x217], mem[0x218], mem[0x219])
    elif fam == 0x41:
        rate = le(mem, 0x206, 2)
        st["rate"] = rate // 60 if mem[0x212] & 2 else rate
        st["rollover"] = bool(mem[0x213] & 0x10)
        st["count"] = le(mem, 0x220, 3)
        st["rolled"] = sample_capacity(fam, mem) < st["count"] and st["rollover"]
        st["hires"] = (mem[0x213] & 0x0C) == 0x0C
        delay = le(mem, 0x216, 3)
        device = clock_to_epoch(*mem[0x200:0x206])
        stamp = tuple(mem[0x219:0x21F])
    else:
        raise SystemExit("unsupported family 0x%02x" % fam)
    st["start"] = clock_to_epoch(*stamp) if st["count"] else device + delay * 60 + 60
    st["cal"] = calibration(st["type"], mem)
    return st


# ---- calibration and converters

def calibration(dtype, mem):
    zero = (0.0, 0.0, 0.0)
    if dtype not in (4, 5, 6):
        return zero, zero
    tref1, d = (90.0, 1.0) if dtype == 6 else (60.0, 41.0)

    def tpair(a):
        return mem[a] / 2 + mem[a + 1] / 512 - d

    tref2, tread2, tref3, tread3 = tpair(0x240), tpair(0x242), tpair(0x244), tpair(0x246)
    e2, e3 = tread2 - tref2, tread3 - tref3
    e1 = e2
    sq = tref2 ** 2 - tref1 ** 2
    den = sq * (tref3 - tref1) + (tref3 ** 2 - tref1 ** 2) * (tref1 - tref2)
    temp = zero
    if den != 0 and sq != 0:
        b = sq * (e3 - e1) / den
        a = b * (tref1 - tref2) / sq
        temp = (a, b, e1 - a * tref1 ** 2 - b * tref1)
    hum = zero
    if dtype == 4:
        def hpair(a):
            return ((mem[a] * 256 + mem[a + 1]) * 5.02 / 65536 - 0.958) / 0.0307

        h1, r1, h2, r2, h3, r3 = (hpair(0x248 + 2 * i) for i in range(6))
        e1, e2, e3 = r1 - h1, r2 - h2, r3 - h3
        sq = h2 ** 2 - h1 ** 2
        den = sq * (h3 - h1) + (h3 ** 2 - h1 ** 2) * (h1 - h2)
        if den != 0 and sq != 0:
            b = (sq * (e3 - e1) + h3 ** 2 * (e1 - e2) + h1 ** 2 * (e2 - e1)) / den
            a = (e2 - e1 + b * (h1 - h2)) / sq
            hum = (a, b, e1 - a * h1 ** 2 - b * h1)
    return temp, hum


TEMP8 = {1: (0.5, -40), 2: (0.125, 14.5), 3: (0.125, -5.5), 4: (0.5, -41), 5: (0.5, -41), 6: (0.5, -1),
         7: (0.5, 14)}
TEMP16_OFFSET = {4: -41, 5: -41, 6: -1, 7: 14}


def temp8(st, r):
    if st["type"] not in TEMP8:
        return INVALID
    k, o = TEMP8[st["type"]]
    return r * k + o


def temp16(st, msb, lsb):
    if st["type"] not in TEMP16_OFFSET:
        return INVALID
    t = msb / 2 + TEMP16_OFFSET[st["type"]] + lsb / 512
    a, b, c = st["cal"][0]
    return t - (a * t * t + b * t + c)


def rh8(st, r):
    return (r * 5.02 / 256 - 0.958) / 0.0307 if st["type"] == 4 else INVALID


def rh16(st, msb, lsb):
    if st["type"] != 4:
        return INVALID
    v = msb * 16 + (lsb >> 4)
    h = (v * 5.02 / 4096 - 0.958) / 0.0307
    a, b, c = st["cal"][1]
    return h - (a * h * h + b * h + c)


def rh_correction(rh, t):
    d = t - 25
    k = 0.00001 if t > 15 else -0.00005
    return (0.0307 * rh + 0.0035 * d - 0.000043 * d * d) / (0.0307 + k * d - 0.000002 * d * d)


def channel(st, layout, is_temp):
    enabled, wide, first_addr, cap = layout
    if cap == 0:
        return 0, []
    count = st["count"]
    if st["rolled"]:
        n, s = cap, count % cap
        first = (count - cap) * st["rate"] * 60 + st["start"]
    else:
        n, s = min(count, cap), 0
        first = st["start"]
    base = first_addr
    mem = st["mem"]
    out = []
    for i in list(range(s, n)) + list(range(0, s)):
        if wide:
            msb, lsb = mem[base + 2 * i], mem[base + 2 * i + 1]
            out.append(temp16(st, msb, lsb) if is_temp else rh16(st, msb, lsb))
        else:
            r = mem[base + i]
            out.append(temp8(st, r) if is_temp else rh8(st, r))
    return first, out


def convert(logger):
    st = status(logger)
    tl, hl = layouts(st["family"], st["mem"])
    tfirst, temps = channel(st, tl, True)
    hfirst, hums = (0, [])
    if st["family"] == 0x41:
        hfirst, hums = channel(st, hl, False)
        if len(temps) == len(hums) and st["hires"]:
            hums = [rh_correction(h, t) for h, t in zip(hums, temps)]
    return [("temperature", tfirst, st["rate"], temps), ("humidity", hfirst, st["rate"], hums)]


# ---- a logger file of a running mission

def crc8(data):
    crc = 0
    for byte in data:
        for _ in range(8):
            mix = (crc ^ byte) & 1
            crc >>= 1
            if mix:
                crc ^= 0x8C
            byte >>= 1
    return crc


def to_bcd(v):
    return ((v // 10) << 4) | (v % 10)


def clock_bytes(epoch):
    t = time.localtime(epoch)
    month = to_bcd(t.tm_mon) | (0x80 if t.tm_year >= 2000 else 0)
    return bytes([to_bcd(t.tm_sec), to_bcd(t.tm_min), to_bcd(t.tm_hour), to_bcd(t.tm_mday), month,
                  to_bcd(t.tm_year % 100)])


def generate(args):
    interval = args.interval
    samples = args.samples
    now = int(time.time()) if args.now is None else args.now
    start = now - samples * interval * 60 - 120
    start -= start % 60
    mem = bytearray(0x3000)
    mem[0x200:0x206] = clock_bytes(now)
    mem[0x206:0x208] = interval.to_bytes(2, "little")
    mem[0x208], mem[0x209] = 82, 182
    mem[0x212] = 0x01
    mem[0x213] = args.mission_control
    mem[0x215] = 0x02 if samples or args.running else 0x00
    mem[0x219:0x21F] = clock_bytes(start)
    mem[0x220:0x223] = samples.to_bytes(3, "little")
    mem[0x223:0x226] = samples.to_bytes(3, "little")
    mem[0x226] = args.config
    # Calibration points: -10 read as -9.9 and 25 read as 25.2.
    mem[0x240:0x248] = bytes([62, 0, 62, 51, 132, 0, 132, 102])
    rom = bytearray([0x41, 0x5A, 0x12, 0x34, 0x56, 0x78, 0x00])
    rom.append(crc8(rom))
    st_layout = layouts(0x41, mem)
    for layout, base_value in zip(st_layout, (20.0, 45.0)):
        enabled, wide, first, cap = layout
        if cap == 0:
            continue
        for k in range(samples):
            j = k % cap
            value = base_value + 10 * math.sin(k / 50.0) + (k % 7) * 0.01
            if wide:
                raw = max(0, min(0xFFFF, int(round((value + 41) * 512))))
                mem[first + 2 * j] = raw >> 8
                mem[first + 2 * j + 1] = raw & 0xFF
            else:
                mem[first + j] = max(0, min(255, int(round((value + 41) * 2))))
    logger = {"rom": rom.hex().upper(), "clock": "running",
            "memory": {"0x0200": mem[0x200:0x260].hex(), "0x1000": mem[0x1000:0x3000].hex()}}
    with open(args.out, "w") as f:
        json.dump(logger, f)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    c = sub.add_parser("convert")
    c.add_argument("logger")
    g = sub.add_parser("generate")
    g.add_argument("out")
    g.add_argument("--samples", type=int, default=5000)
    g.add_argument("--interval", type=int, default=10)
    g.add_argument("--mission-control", type=lambda v: int(v, 0), default=0x15)
    g.add_argument("--config", type=lambda v: int(v, 0), default=0x40)
    g.add_argument("--running", action="store_true")
    g.add_argument("--now", type=int)
    args = parser.parse_args()
    if args.command == "generate":
        generate(args)
        return
    with open(args.logger) as f:
        logger = json.load(f)
    for name, first, interval, values in convert(logger):
        sys.stdout.write("%s %d %d %d\n" % (name, first, interval, len(values)))
        for v in values:
            sys.stdout.write("%.6f\n" % v)


if __name__ == "__main__":
    main()
