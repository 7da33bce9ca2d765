"""The boot loader of a simulated Pelk logger (a device of pelk_sim.py with
the field flash=PATH).

The logger starts in its application, with an erased flash whose CRC word
makes it a valid image (or, with boot=1, in its boot loader with an erased
flash, as an interrupted update leaves it). Commands:
  133/0  the application restarts into the boot loader (device id 0xFFFE,
         version word bootver=N, default 250, build 0)
  136    acknowledged in both modes (the boot loader is there)
  138    the CPU signature sig=N (default 0x0002971E), first byte lowest
  129    erases the application flash (boot loader only)
  130    loads three address bytes (low first) and the data into the page
         buffer; refused (NAK) for more than 255 argument bytes, for data
         that crosses the page's end, or for another page than the one the
         buffer holds since the last 131
  131    programs the page buffer into its page (bits can only be cleared,
         as in real flash) and empties the buffer
  133/1  starts the application only when the CRC word (the last two bytes
         of the CRC page, high byte first) equals the CRC-16/UMTS of the
         flash below it; the application then reports the version stored in
         its flash at verat=ADDR (version word, low byte first, then the
         build), when given. Otherwise NAK and the boot loader stays.
With flashin=FILE the flash starts with the file's bytes. With wire=FILE
every request that reaches the boot loader goes to FILE as it arrived, the
whole frame in hex, one a line. After every
erase and program the flash goes to PATH (the application
area, up to the end of the CRC page). mute=N: after N loads the boot loader
answers nothing more.
A request that arrives again byte for byte (a host's retry, sequence
number unchanged, after a reply it did not wait for) is answered with the
reply it had, without being carried out twice: a repeated 131 would find
the buffer already emptied.

Events: "BOOT ENTER <addr>", "BOOT ERASE <addr>", "BOOT FILL <addr> 0x<address>
<count>", "BOOT REFUSE <addr> <reason>", "BOOT PROG <addr> <page>",
"BOOT RUN <addr> crc=0x<crc> version=<word>.<build>", "BOOT BADCRC <addr>
stored=0x<crc> computed=0x<crc>", "BOOT MUTE <addr>", "BOOT RETRY <addr> <cmd>".

Written from the protocol's description only; it shares no code with the
program.
"""

import os

ACK = 0x06
NAK = 0x15
PAGE = 256
BOOT_ID = 0xFFFE
# CPU signature: the CRC page, the last page of the application flash.
CRC_PAGES = {0x0002971E: 495, 0x0002981E: 1007}
UNKNOWN_FLASH = 0x20000


def _crc_table():
    table = []
    for byte in range(256):
        crc = byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x8005) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
        table.append(crc)
    return table


CRC_TABLE = _crc_table()


def crc16_umts(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFF) ^ CRC_TABLE[((crc >> 8) ^ b) & 0xFF]
    return crc


class BootLoader:
    def __init__(self, device, fields):
        self.device = device
        self.path = fields["flash"]
        self.in_boot = fields.get("boot", "0") == "1"
        self.signature = int(fields.get("sig", "0x0002971E"), 0)
        self.boot_version = int(fields.get("bootver", "250"))
        self.version_at = int(fields["verat"], 0) if "verat" in fields else None
        self.mute_after = int(fields["mute"]) if "mute" in fields else None
        self.wire_path = fields.get("wire")
        if self.wire_path is not None:
            open(self.wire_path, "w").close()
        self.muted = False
        self.fills = 0
        crc_page = CRC_PAGES.get(self.signature)
        self.crc_word = crc_page * PAGE + PAGE - 2 if crc_page else None
        size = (crc_page + 1) * PAGE if crc_page else UNKNOWN_FLASH
        self.flash = bytearray(b"\xff" * size)
        if "flashin" in fields:
            # The flash as an earlier, interrupted update left it.
            with open(fields["flashin"], "rb") as f:
                start = f.read(size)
            self.flash[: len(start)] = start
        if not self.in_boot and self.crc_word is not None:
            # A logger running its application holds a valid image: its
            # boot loader would start it again.
            crc = crc16_umts(self.flash[: self.crc_word])
            self.flash[self.crc_word:self.crc_word + 2] = bytes([crc >> 8, crc & 0xFF])
        self.buffer = None
        self.buffer_page = None
        self.last_request = None
        self.last_frames = []
        self.dump()

    def log(self, text):
        self.device.sim.events.log("BOOT %s %d%s" % (text.split(" ", 1)[0], self.device.addr,
                                                     (" " + text.split(" ", 1)[1]) if " " in text else ""))

    def dump(self):
        tmp = self.path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(self.flash)
        os.replace(tmp, self.path)

    def record_wire(self, request):
        if self.wire_path is None:
            return
        with open(self.wire_path, "a") as f:
            f.write(bytes(request).hex() + "\n")

    def handle(self, request, args, reply):
        """True when the boot loader (or the application's boot-loader
        commands) took the request."""
        cmd = request[4]
        dev = self.device
        if not self.in_boot:
            if cmd == 133 and args and args[0] == 0:
                self.log("ENTER")
                dev.ack(request, reply)
                self.in_boot = True
                self.buffer = None
                self.last_request = None
                return True
            if cmd in (129, 130, 131):
                dev.nak(request, reply)
                return True
            return False
        if self.muted:
            return True
        self.record_wire(request)
        if bytes(request) == self.last_request:
            self.log("RETRY %d" % cmd)
            for frame in self.last_frames:
                reply(frame)
            return True
        frames = []

        def kept(frame):
            frames.append(frame)
            reply(frame)

        handler = getattr(self, "boot_%d" % cmd, None)
        if handler is None:
            dev.nak(request, kept)
        else:
            handler(request, args, kept)
        self.last_request = bytes(request)
        self.last_frames = frames
        return True

    def boot_1(self, request, args, reply):
        dev = self.device
        # The hardware revision, then build 0.
        data = [BOOT_ID & 0xFF, BOOT_ID >> 8, self.boot_version & 0xFF, self.boot_version >> 8, dev.ver[0], 0]
        dev.answer(request, reply, ACK, data[: dev.id_len])

    def boot_136(self, request, args, reply):
        self.device.ack(request, reply)

    def boot_138(self, request, args, reply):
        s = self.signature
        self.device.ack(request, reply, [s & 0xFF, (s >> 8) & 0xFF, (s >> 16) & 0xFF])

    def boot_129(self, request, args, reply):
        self.flash[:] = b"\xff" * len(self.flash)
        self.buffer = None
        self.dump()
        self.log("ERASE")
        self.device.ack(request, reply)

    def refuse(self, request, reply, reason):
        self.log("REFUSE " + reason)
        self.device.nak(request, reply)

    def boot_130(self, request, args, reply):
        if len(args) > 255 or len(args) < 3:
            self.refuse(request, reply, "length %d" % len(args))
            return
        address = args[0] | (args[1] << 8) | (args[2] << 16)
        data = bytes(args[3:])
        page, offset = divmod(address, PAGE)
        if offset + len(data) > PAGE or address + len(data) > len(self.flash):
            self.refuse(request, reply, "span 0x%05X %d" % (address, len(data)))
            return
        if self.buffer is not None and self.buffer_page != page:
            self.refuse(request, reply, "page %d holds %d" % (page, self.buffer_page))
            return
        if self.buffer is None:
            self.buffer = bytearray(b"\xff" * PAGE)
            self.buffer_page = page
        self.buffer[offset:offset + len(data)] = data
        self.fills += 1
        self.log("FILL 0x%05X %d" % (address, len(data)))
        self.device.ack(request, reply)
        if self.mute_after is not None and self.fills >= self.mute_after:
            self.muted = True
            self.log("MUTE")

    def boot_131(self, request, args, reply):
        if self.buffer is None:
            self.refuse(request, reply, "empty buffer")
            return
        start = self.buffer_page * PAGE
        for i in range(PAGE):
            self.flash[start + i] &= self.buffer[i]
        self.log("PROG %d" % self.buffer_page)
        self.buffer = None
        self.dump()
        self.device.ack(request, reply)

    def boot_133(self, request, args, reply):
        if not args or args[0] != 1:
            self.device.ack(request, reply)
            return
        if self.crc_word is None:
            self.refuse(request, reply, "no CRC page")
            return
        computed = crc16_umts(self.flash[: self.crc_word])
        stored = (self.flash[self.crc_word] << 8) | self.flash[self.crc_word + 1]
        if computed != stored:
            self.log("BADCRC stored=0x%04X computed=0x%04X" % (stored, computed))
            self.device.nak(request, reply)
            return
        dev = self.device
        if self.version_at is not None:
            at = self.version_at
            dev.model = self.flash[at] | (self.flash[at + 1] << 8)
            dev.ver = (dev.ver[0], self.flash[at + 2])
        self.log("RUN crc=0x%04X version=%d.%d" % (computed, dev.model, dev.ver[1]))
        dev.ack(request, reply)
        self.in_boot = False
