#!/usr/bin/env python3
"""A serial 1-Wire line driver of the DS2480B kind on a pseudo-terminal, with
nano-Q temperature loggers (families 0x21 and 0x41) on its 1-Wire net.

    onewire_sim.py --events FILE [--baud 9600] --logger LOGGER.json
                   [--logger LOGGER2.json] [--bad-crc PAGE]
                   [--remove-after-pages N]

A logger file holds one logger:
    {"rom": "16 hex digits, byte 0 (the family) first, CRC last",
     "memory": {"0x0200": "hex bytes", "0x1000": "hex bytes"},
     "clock": "running" | "stopped"}
Unset memory reads 0x00. A running clock at 0x200 advances with real seconds
from the value loaded or last written.

Three layers, each a model of its own:
 - LineDriver: the adapter's command and data modes, its configuration
   parameters, reset, single bits and the search accelerator;
 - OneWireNet: time slots on a wired-AND line shared by every device;
 - Logger: ROM commands and the memory functions of one logger, with the
   register map of its family (FamilyMap).
Each device runs as a generator that yields, per time slot, the bit it drives
(or None to listen) and receives the level the line had.

Events (one line each): RESET, SEARCH <rom>, SELECT <rom>, READ <rom> <page>,
WRITE <rom> <addr> <bytes>, CLEAR <rom>, START <rom>, STOP <rom>,
BADCRC <page>, REMOVED <rom>.
--bad-crc PAGE: the first read of that page carries a wrong CRC.
--remove-after-pages N: after N pages read the loggers leave the net.
"""

import argparse
import datetime
import json
import os
import select
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simlink import end_quietly_on_sigterm, event_logger, open_raw_pty  # noqa: E402

PAGE_SIZE = 32


def crc16(data, crc=0):
    """The 1-Wire CRC-16 (x^16 + x^15 + x^2 + 1, reflected), bit by bit."""
    for byte in data:
        for bit in range(8):
            mix = (crc ^ (byte >> bit)) & 1
            crc >>= 1
            if mix:
                crc ^= 0xA001
    return crc


def to_bcd(value):
    return ((value // 10) << 4) | (value % 10)


def from_bcd(value):
    return (value >> 4) * 10 + (value & 0x0F)


# ---------------------------------------------------------------------------
# Loggers


class FamilyMap:
    """Where one family keeps its registers and which commands it takes."""

    def __init__(self, **fields):
        self.__dict__.update(fields)


FAMILIES = {
    0x21: FamilyMap(
        memory_size=0x1800,
        read_command=0xA5,
        copy_command=0x55,
        password=False,
        clock_has_weekday=True,
        status_address=0x214,
        mission_bit=0x20,
        cleared_bit=0x40,
        # clear memory: (command, bytes after it)
        clear_command=(0x3C, 0),
        start_command=None,
        stop_command=None,
        mission_counter=0x21A,
        time_stamp=(0x215, 5),
        start_by_write=0x20D,
        stop_by_write=0x211,
    ),
    0x41: FamilyMap(
        memory_size=0x3000,
        read_command=0x69,
        copy_command=0x99,
        password=True,
        clock_has_weekday=False,
        status_address=0x215,
        mission_bit=0x02,
        cleared_bit=0x08,
        clear_command=(0x96, 9),
        start_command=(0xCC, 9),
        stop_command=(0x33, 9),
        mission_counter=0x220,
        time_stamp=(0x219, 6),
        start_by_write=None,
        stop_by_write=None,
    ),
}

LOG_START = 0x1000


class Clock:
    """The BCD real-time clock at 0x200: it counts real seconds from the
    value loaded or last written, when it runs."""

    def __init__(self, has_weekday, running):
        self.has_weekday = has_weekday
        self.running = running
        self.base = None
        self.base_at = 0.0

    def length(self):
        return 7 if self.has_weekday else 6

    def load(self, raw):
        self.base = self.decode(raw)
        self.base_at = time.monotonic()

    def decode(self, raw):
        try:
            if self.has_weekday:
                sec, minute, hour, _, day, month, year = raw[:7]
            else:
                sec, minute, hour, day, month, year = raw[:6]
            century = 2000 if month & 0x80 else 1900
            return datetime.datetime(
                century + from_bcd(year), from_bcd(month & 0x1F), from_bcd(day & 0x3F),
                from_bcd(hour & 0x3F), from_bcd(minute & 0x7F), from_bcd(sec & 0x7F))
        except ValueError:
            return None  # an unset clock does not count

    def now_bytes(self):
        """The clock as it reads now, or None when it does not count."""
        if not self.running or self.base is None:
            return None
        now = self.base + datetime.timedelta(seconds=int(time.monotonic() - self.base_at))
        month = to_bcd(now.month) | (0x80 if now.year >= 2000 else 0)
        fields = [to_bcd(now.second), to_bcd(now.minute), to_bcd(now.hour)]
        if self.has_weekday:
            fields.append(now.isoweekday() % 7 + 1)  # 1 is Sunday
        fields += [to_bcd(now.day), month, to_bcd(now.year % 100)]
        return bytes(fields)


class Logger:
    """One nano-Q logger: its ROM id, its memory and the commands of its
    family, as a generator of time slots started at each reset."""

    def __init__(self, described, sim):
        rom = bytes.fromhex(described["rom"])
        if len(rom) != 8:
            raise ValueError("a ROM id has 16 hex digits: %r" % described["rom"])
        self.rom = rom
        self.rom_text = rom.hex().upper()
        self.family = FAMILIES.get(rom[0] & 0x7F)
        size = self.family.memory_size if self.family else 0x3000
        self.memory = bytearray(size)
        for address, text in described.get("memory", {}).items():
            start = int(address, 0)
            data = bytes.fromhex("".join(text.split()))
            self.memory[start:start + len(data)] = data[:max(0, size - start)]
        has_weekday = self.family.clock_has_weekday if self.family else False
        self.clock = Clock(has_weekday, described.get("clock", "running") == "running")
        self.clock.load(self.memory[0x200:0x200 + self.clock.length()])
        self.sim = sim
        self.scratch = bytearray(PAGE_SIZE)
        self.scratch_address = 0
        self.scratch_end = 0
        self.scratch_valid = False

    # -- the slot primitives
    def rx_bit(self):
        return (yield None)

    def tx_bit(self, bit):
        return (yield bit & 1)

    def rx_byte(self):
        value = 0
        for bit in range(8):
            value |= (yield from self.rx_bit()) << bit
        return value

    def tx_byte(self, value):
        for bit in range(8):
            yield from self.tx_bit(value >> bit)

    def idle(self):
        while True:
            yield None

    # -- ROM commands
    def session(self):
        """From a reset to the next: a ROM command, then a memory function."""
        command = yield from self.rx_byte()
        if command == 0x33:
            for byte in self.rom:
                yield from self.tx_byte(byte)
        elif command == 0x55:
            for byte in self.rom:
                if (yield from self.rx_byte()) != byte:
                    yield from self.idle()
            self.sim.log("SELECT %s" % self.rom_text)
        elif command == 0xCC:
            self.sim.log("SELECT %s" % self.rom_text)
        elif command == 0xF0:
            for index in range(64):
                bit = (self.rom[index // 8] >> (index % 8)) & 1
                yield from self.tx_bit(bit)
                yield from self.tx_bit(bit ^ 1)
                if (yield from self.rx_bit()) != bit:
                    yield from self.idle()
            self.sim.log("SEARCH %s" % self.rom_text)
        else:
            yield from self.idle()  # alarm search and the rest: not ours
        if self.family:
            yield from self.function()
        yield from self.idle()

    # -- memory functions
    def function(self):
        family = self.family
        command = yield from self.rx_byte()
        if command == family.read_command:
            yield from self.read_memory(command)
        elif command == 0x0F:
            yield from self.write_scratchpad()
        elif command == 0xAA:
            yield from self.read_scratchpad()
        elif command == family.copy_command:
            yield from self.copy_scratchpad()
        elif family.clear_command and command == family.clear_command[0]:
            yield from self.skip_bytes(family.clear_command[1])
            self.clear_memory()
        elif family.start_command and command == family.start_command[0]:
            yield from self.skip_bytes(family.start_command[1])
            self.set_mission(True)
        elif family.stop_command and command == family.stop_command[0]:
            yield from self.skip_bytes(family.stop_command[1])
            self.set_mission(False)

    def skip_bytes(self, count):
        for _ in range(count):
            yield from self.rx_byte()

    def read_address(self):
        low = yield from self.rx_byte()
        high = yield from self.rx_byte()
        return low, high

    def read_memory(self, command):
        low, high = yield from self.read_address()
        if self.family.password:
            yield from self.skip_bytes(8)
        address = low | (high << 8)
        crc = crc16(bytes([command, low, high]))
        while address < len(self.memory):
            page = address // PAGE_SIZE
            self.refresh_clock()
            data = self.memory[address:(page + 1) * PAGE_SIZE]
            crc = crc16(data, crc)
            sent = crc ^ 0xFFFF
            if self.sim.spoil_crc(page):
                sent ^= 0x0100
            for byte in data:
                yield from self.tx_byte(byte)
            yield from self.tx_byte(sent & 0xFF)
            yield from self.tx_byte(sent >> 8)
            self.sim.page_read(self, page)
            address = (page + 1) * PAGE_SIZE
            crc = 0

    def write_scratchpad(self):
        low, high = yield from self.read_address()
        self.scratch_address = low | (high << 8)
        self.scratch_valid = False
        offset = self.scratch_address % PAGE_SIZE
        # The data runs until the master resets the net; what has come so
        # far is the scratchpad at every byte.
        while offset < PAGE_SIZE:
            self.scratch[offset] = yield from self.rx_byte()
            self.scratch_end = offset
            self.scratch_valid = True
            offset += 1

    def status_byte(self):
        return self.scratch_end & 0x1F

    def read_scratchpad(self):
        yield from self.tx_byte(self.scratch_address & 0xFF)
        yield from self.tx_byte(self.scratch_address >> 8)
        yield from self.tx_byte(self.status_byte())
        for offset in range(self.scratch_address % PAGE_SIZE, self.scratch_end + 1):
            yield from self.tx_byte(self.scratch[offset])

    def copy_scratchpad(self):
        low, high = yield from self.read_address()
        status = yield from self.rx_byte()
        if self.family.password:
            yield from self.skip_bytes(8)
        authorised = (self.scratch_valid and (low | (high << 8)) == self.scratch_address
                      and status == self.status_byte())
        if not authorised:
            return
        start = self.scratch_address
        data = bytes(self.scratch[start % PAGE_SIZE:self.scratch_end + 1])
        self.store(start, data)
        self.scratch_valid = False
        answer = 0xAA
        while True:
            yield from self.tx_byte(answer)
            answer ^= 0xFF

    # -- what the memory does with writes and commands
    def store(self, address, data):
        if address + len(data) > len(self.memory):
            return
        self.memory[address:address + len(data)] = data
        self.sim.log("WRITE %s %04X %s" % (self.rom_text, address, data.hex().upper()))
        clock_end = 0x200 + self.clock.length()
        if address < clock_end and address + len(data) > 0x200:
            self.clock.load(self.memory[0x200:clock_end])
        family = self.family
        written = range(address, address + len(data))
        if family.start_by_write in written and self.memory[family.start_by_write]:
            self.set_mission(True)
        if family.stop_by_write in written and self.mission_running():
            self.set_mission(False)

    def mission_running(self):
        family = self.family
        return bool(self.memory[family.status_address] & family.mission_bit)

    def set_mission(self, running):
        family = self.family
        if running:
            self.memory[family.status_address] |= family.mission_bit
        else:
            self.memory[family.status_address] &= ~family.mission_bit & 0xFF
        self.sim.log("%s %s" % ("START" if running else "STOP", self.rom_text))

    def clear_memory(self):
        family = self.family
        self.memory[LOG_START:] = bytes(len(self.memory) - LOG_START)
        counter = family.mission_counter
        self.memory[counter:counter + 3] = bytes(3)
        stamp, stamp_length = family.time_stamp
        self.memory[stamp:stamp + stamp_length] = bytes(stamp_length)
        if family.clear_command[0] == 0x3C:
            # This family clears only when the control register allows it.
            if self.memory[0x20E] & 0x40:
                self.memory[family.status_address] |= family.cleared_bit
        else:
            self.memory[family.status_address] |= family.cleared_bit
        self.sim.log("CLEAR %s" % self.rom_text)

    def refresh_clock(self):
        now = self.clock.now_bytes()
        if now is not None:
            self.memory[0x200:0x200 + len(now)] = now


# ---------------------------------------------------------------------------
# The 1-Wire net


class OneWireNet:
    """Time slots on one wired-AND line: the master writes a bit (1 to read)
    and every device that drives pulls the line to its own bit."""

    def __init__(self, loggers, sim):
        self.loggers = loggers
        self.sim = sim
        self.sessions = []

    def reset(self):
        """A reset pulse; True when some device answered with its presence."""
        self.sim.log("RESET")
        self.sessions = []
        for logger in self.loggers:
            if self.sim.removed:
                continue
            session = logger.session()
            self.sessions.append([session, next(session)])
        return bool(self.sessions)

    def touch_bit(self, bit):
        line = bit & 1
        for _, drive in self.sessions:
            if drive is not None:
                line &= drive
        for entry in self.sessions:
            entry[1] = entry[0].send(line)
        if self.sim.removed:
            self.sessions = []
        return line

    def touch_byte(self, value):
        result = 0
        for bit in range(8):
            result |= self.touch_bit(value >> bit) << bit
        return result


# ---------------------------------------------------------------------------
# The line driver


RBR_CODE = {9600: 0, 19200: 1, 57600: 2, 115200: 3}


class LineDriver:
    """The serial adapter: command mode, data mode and the search
    accelerator, on a 1-Wire net. Bytes in, reply bytes out."""

    MODE_TIMING, MODE_COMMAND, MODE_DATA = range(3)

    def __init__(self, net, baud):
        self.net = net
        self.mode = self.MODE_TIMING
        self.accelerator = False
        self.escape = False
        # Configuration parameters by code (1 slew rate .. 7 baud rate).
        self.parameters = {code: 0 for code in range(1, 8)}
        self.parameters[7] = RBR_CODE.get(baud, 0)

    def feed(self, data):
        out = bytearray()
        for byte in data:
            out += self.take(byte)
        return bytes(out)

    def take(self, byte):
        if self.mode == self.MODE_TIMING:
            # The first byte after power-up only sets the adapter's timing.
            self.mode = self.MODE_COMMAND
            return b""
        if self.mode == self.MODE_DATA:
            return self.data_byte(byte)
        return self.command(byte)

    def data_byte(self, byte):
        if self.escape:
            self.escape = False
            if byte != 0xE3:
                self.mode = self.MODE_COMMAND
                return self.command(byte)
        elif byte == 0xE3:
            self.escape = True
            return b""
        if self.accelerator:
            return bytes([self.accelerated_search(byte)])
        return bytes([self.net.touch_byte(byte)])

    def command(self, byte):
        if byte == 0xE1:
            self.mode = self.MODE_DATA
            return b""
        if not byte & 0x80:
            return self.configure(byte)
        function = (byte >> 5) & 3
        if function == 2:  # reset
            return bytes([0xCD if self.net.reset() else 0xCF])
        if function == 0:  # single time slot
            read = self.net.touch_bit((byte >> 4) & 1)
            return bytes([(byte & 0xFC) | (3 if read else 0)])
        if function == 1:  # search accelerator on or off
            self.accelerator = bool(byte & 0x10)
            return b""
        # Pulses: answered with their own code.
        return bytes([byte & 0xFC])

    def configure(self, byte):
        code = (byte >> 4) & 7
        value = (byte >> 1) & 7
        if code == 0:  # read a parameter
            return bytes([self.parameters.get(value, 0) << 1])
        self.parameters[code] = value
        return bytes([byte & 0xFE])

    def accelerated_search(self, byte):
        """Four ROM bits of a search: for each, the chosen direction comes in
        the odd bit; back go the discrepancy flag (even bit) and the path
        taken (odd bit)."""
        out = 0
        for pair in range(4):
            wanted = (byte >> (2 * pair + 1)) & 1
            bit = self.net.touch_bit(1)
            complement = self.net.touch_bit(1)
            if bit == complement:
                discrepancy = 1
                taken = wanted if bit == 0 else 1
            else:
                discrepancy = 0
                taken = bit
            self.net.touch_bit(taken)
            out |= (discrepancy << (2 * pair)) | (taken << (2 * pair + 1))
        return out


# ---------------------------------------------------------------------------


class Simulation:
    def __init__(self, args):
        self.log = event_logger(args.events)
        self.bad_crc_page = args.bad_crc
        self.pages_left = args.remove_after_pages
        self.removed = False
        self.loggers = []
        for path in args.logger:
            with open(path) as f:
                self.loggers.append(Logger(json.load(f), self))
        if self.pages_left is not None and self.pages_left <= 0:
            self.remove_loggers()

    def spoil_crc(self, page):
        if page != self.bad_crc_page:
            return False
        self.bad_crc_page = None
        self.log("BADCRC %d" % page)
        return True

    def page_read(self, logger, page):
        self.log("READ %s %d" % (logger.rom_text, page))
        if self.pages_left is None:
            return
        self.pages_left -= 1
        if self.pages_left <= 0:
            self.remove_loggers()

    def remove_loggers(self):
        if self.removed:
            return
        self.removed = True
        for logger in self.loggers:
            self.log("REMOVED %s" % logger.rom_text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events")
    parser.add_argument("--baud", type=int, default=9600)
    parser.add_argument("--logger", action="append", default=[])
    parser.add_argument("--bad-crc", type=int)
    parser.add_argument("--remove-after-pages", type=int)
    args = parser.parse_args()
    end_quietly_on_sigterm()

    simulation = Simulation(args)
    driver = LineDriver(OneWireNet(simulation.loggers, simulation), args.baud)
    master = open_raw_pty(args.baud)
    while True:
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            continue
        try:
            data = os.read(master, 4096)
        except OSError:
            # No program has the line open: wait for the next one.
            time.sleep(0.05)
            continue
        reply = driver.feed(data)
        while reply:
            select.select([], [master], [], 1.0)
            reply = reply[os.write(master, reply):]


if __name__ == "__main__":
    main()
