#!/usr/bin/env python3
"""Builds the seed corpora of the harnesses from the test fixtures and the
shipped data files. Each seed starts with the bytes by which its harness
picks a reader. Run from anywhere; with a fuzzing build folder as argument
the archive seeds are written by the archive harness itself."""

import json
import os
import re
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def read(relative):
    with open(os.path.join(ROOT, relative), "rb") as f:
        return f.read()


def seed(harness, name, data):
    folder = os.path.join(CORPUS, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def excerpt_records(text, count_key, count, record_start):
    """The head of a record file and its first `count` records, with the
    count line saying so."""
    lines = text.split(b"\n")
    out, records = [], 0
    for line in lines:
        if line.startswith(count_key + b"="):
            line = count_key + b"=" + str(count).encode()
        if record_start(line):
            records += 1
            if records > count:
                break
        out.append(line)
    return b"\n".join(out) + b"\n"


def devlib_excerpt(text, devices):
    head, _, rest = text.partition(b"<Device>")
    parts = rest.split(b"<Device>")[:devices]
    body = b"".join(b"<Device>" + p for p in parts)
    body = body[: body.rfind(b"</Device>") + len(b"</Device>")]
    return head + body + b"\n</KorvaneDevLib>\n"


# ---------------------------------------------------------------- device links

ESC = b"\x1b"


def sonde_dir(rows):
    """The command-line sonde's answer to "dir": echo, listing, prompt."""
    rule = b"=" * 60 + b"\r\n"
    text = b"dir\r\n" + rule + b"File  Begin date Begin time  End date  End time  Interval  Description\r\n"
    text += b"-" * 60 + b"\r\n"
    for row in rows:
        text += b"%4s  %10s %5s  %10s %5s  %6s    %s\r\n" % tuple(f.encode() for f in row.split("|"))
    return text + rule + b"# "


def sonde_status(number, value):
    return b"status %d\r\n%s\r\nOK\r\n# " % (number, value)


def sonde_screen(title, items):
    text = ESC + b"[2J" + ESC + b"[1;1H"
    if title is not None:
        text += b"-" * 12 + title + b"-" * 12 + b"\r\n"
    return text + b"".join(item + b"\r\n" for item in items) + b"\r\nSelect option (0 for previous menu): "


def sonde_listing(rows, short):
    lines = [b"  File          Size  First sample       Last sample        Interval"]
    for index, (bdate, btime, edate, etime, minutes, name) in enumerate(rows):
        key = b"%d" % (index + 1)
        if short:
            lines.append(b"%s-%-12s %6d" % (key, name, 1000 + index))
            continue
        interval = b"Discrete" if minutes == 0 else b"%02d:%02d:00" % (minutes // 60, minutes % 60)
        span = b"--/--/-- --:--:--  --/--/-- --:--:--" if bdate.startswith(b"--") else \
            b"%s %s:00  %s %s:00" % (bdate, btime, edate, etime)
        lines.append(b"%s-%-12s %6d  %s  %s" % (key, name, 1000 + index, span, interval))
    return sonde_screen(None, lines)


def sonde_seeds():
    log_row = "1|03/01/24|08:00|03/05/24|16:30|15|SITE.DAT"
    grab_row = "2|03/06/24|09:00|03/06/24|09:10|0|GRAB.DAT"
    listing = sonde_dir([log_row, grab_row])
    seed("sonde", "6000-dir", bytes([0x00, 0]) + listing)
    seed("sonde", "6000-dir-four-digit-years", bytes([0x80, 0]) + sonde_dir(
        ["1|12/30/2023|23:45|01/02/2024|00:15|60|YEAR.DAT", "3|--/--/--|--:--|--/--/--|--:--|0|EMPTY.DAT"]))
    seed("sonde", "6000-dir-broken-then-good", bytes([0x80, 0]) + b"dir\r\n" + b"=" * 60 +
         b"\r\nDirectory unavailable\r\n# " + listing)
    seed("sonde", "6000-log-status", bytes([0x81, 0]) + sonde_status(8, b"1") * 2 +
         sonde_status(5, b"03/22/24 10:15:30") + listing)
    seed("sonde", "6000-not-logging", bytes([0x81, 0]) + sonde_status(8, b"0") * 2)
    seed("sonde", "6000-parm-list", bytes([0x82, 0]) + sonde_status(0, b"13579AC") * 2 +
         sonde_status(1, b"0000001") * 2)
    # The window from the log file's first record to its last, in seconds
    # since March 1984 of the wall clock.
    import datetime
    epoch = datetime.datetime(1984, 3, 1)
    start = int((datetime.datetime(2024, 3, 1, 8, 0) - epoch).total_seconds())
    end = int((datetime.datetime(2024, 3, 5, 16, 30) - epoch).total_seconds())
    upload = b"uploadwin 1 %d %d\r\n" % (start, end)
    seed("sonde", "6000-upload", bytes([0x83, 0]) + listing + upload +
         b"Switch to local Kermit and start the receiving procedure...\r\n")
    seed("sonde", "6000-upload-nothing", bytes([0x83, 0]) + listing + upload + b"OK\r\n# ")
    seed("sonde", "6000-to-prompt", bytes([0x84, 0]) + b" \r\n" + sonde_screen(b"Run setup", [b"1-Discrete"]) +
         b"\r\nExit menu (Y/N)? \r\nType MENU to enter the menu system\r\n# ")

    main_menu = sonde_screen(b"Main", [b"1-Run", b"2-Calibrate", b"3-File", b"4-Status", b"5-System"])
    file_menu = sonde_screen(b"File", [b"1-Directory", b"2-Upload"])
    rows = [(b"03/01/24", b"08:00", b"03/05/24", b"16:30", 15, b"SITE.DAT"),
            (b"03/06/24", b"09:00", b"03/06/24", b"09:10", 0, b"GRAB.DAT")]
    at_prompt = b"\r\n# "
    enter_menu = b"MENU\r\n" + main_menu
    seed("sonde", "menu-state-prompt", bytes([0x85, 0]) + at_prompt)
    seed("sonde", "menu-state-main", bytes([0x85, 0]) + b"\r\n" + main_menu)
    seed("sonde", "menu-directory-long", bytes([0x86, 0]) + at_prompt + enter_menu + file_menu +
         sonde_listing(rows, False))
    seed("sonde", "menu-directory-empty-file", bytes([0x86, 0]) + b"\r\n" + file_menu + sonde_listing(
        [(b"--/--/--", b"--:--", b"--/--/--", b"--:--", 15, b"NEW.DAT")], False))
    details = sonde_screen(b"File details", [b"5-First: 03/01/24", b"6-First: 08:00:00", b"7-Last : 03/05/24",
                                             b"8-Last : 16:30:00", b"9-Interval: 00:15:00"])
    grab_details = sonde_screen(b"File details", [b"5-First: 03/06/24", b"6-First: 09:00:00",
                                                  b"7-Last : 03/06/24", b"8-Last : 09:10:00",
                                                  b"9-Interval: Discrete"])
    listing_short = sonde_listing(rows, True)
    seed("sonde", "menu-directory-short", bytes([0x86, 0]) + at_prompt + enter_menu + file_menu + listing_short +
         grab_details + listing_short + details + listing_short)
    upload_listing = sonde_listing(rows, False)
    seed("sonde", "menu-upload-listing", bytes([0x87, 0]) + b"\r\n" + main_menu + file_menu + upload_listing +
         file_menu + upload_listing)
    logging = sonde_screen(b"Logging", [b"1-Interval=00:15:00", b"2-Start logging"])
    date_screen = sonde_screen(b"Date & time setup", [b"1-(*)m/d/y", b"2-( )d/m/y", b"3-Date=03/22/24",
                                                      b"4-Time=10:15:30"])
    run_setup = sonde_screen(b"Run setup", [b"1-Discrete sample", b"2-Unattended sample"])
    seed("sonde", "menu-log-status", bytes([0x88, 0]) + at_prompt + enter_menu + run_setup + logging + b"\r\n" +
         logging + run_setup + main_menu + sonde_screen(b"System setup", [b"1-Date & time"]) +
         sonde_screen(b"Date & time", [b"1-Date & time setup"]) + date_screen)
    window = sonde_screen(b"Time window", [b"1-Proceed", b"2-Begin date", b"3-Begin time"])
    seed("sonde", "menu-upload", bytes([0xC9, 0]) + b"\r\n" + main_menu + file_menu + upload_listing +
         file_menu + upload_listing + window + b"\r\nEnter begin date:03/01/2024" + window +
         b"\r\nEnter begin time:08:00:00" + window + sonde_screen(b"File type", [b"1-PC6000"]) +
         b"\r\nSwitch to local Kermit and start the receiving procedure...\r\n")
    seed("sonde", "menu-exit", bytes([0x8A, 0]) + b" \r\n" + main_menu + b"\r\nExit menu (Y/N)? " +
         b"\r\nType MENU to enter the menu system\r\n# ")
    seed("sonde", "menu-exit-busy", bytes([0x2A, 0]) + b" \r\nInstrument is busy\r\n" + at_prompt)
    seed("sonde", "menu-discrete", bytes([0x8B, 1]) + b"\r\n" + main_menu + main_menu +
         sonde_screen(b"Run setup", [b"1-Discrete sample"]) + sonde_screen(b"Discrete sample", [b"1-Start"]))
    seed("sonde", "menu-parm-list", bytes([0x8C, 0]) + b"para\r\n1 2 3 4 6 12 14 22\r\n# ")


def modbus_crc(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def rtu(frame):
    crc = modbus_crc(frame)
    return frame + bytes([crc & 0xFF, crc >> 8])


def stagemax(frame):
    crc = modbus_crc(frame)
    return frame + bytes([crc >> 8, crc & 0xFF])


def answer(kind, data):
    return bytes([kind, len(data)]) + data


def device_seeds():
    # Selector, detail, parameter mask (two bytes), then the answers. The
    # detail's low bits pick the call; the Modbus address is 1 + detail.
    for detail, words in [(0, b"\x01\x02"), (1, b"\x00\x01\x00\x07"), (2, b"\x41\x20\x00\x00"),
                          (3, b"\x00\x0a"), (4, b"\x00\x05"), (5, b"\x3f\x80\x00\x00")]:
        reply = rtu(bytes([1 + detail, 4, len(words)]) + words)
        seed("devices", "ax485-read-%d" % detail, bytes([0x80, detail, 0, 0]) + answer(0, reply))
    seed("devices", "ax485-read-exception", bytes([0x80, 0, 0, 0]) + answer(0, rtu(bytes([1, 0x84, 2]))))
    for detail, register, count in [(0, 0x1000, 1), (1, 0x1001, 2), (2, 0x1006, 1)]:
        reply = rtu(bytes([1 + detail, 16, register >> 8, register & 0xFF, 0, count]))
        seed("devices", "ax485-write-%d" % detail, bytes([0x81, detail, 0, 0]) + answer(0, reply))
    seed("devices", "ax485-write-exception", bytes([0x81, 0, 0, 0]) + answer(0, rtu(bytes([1, 0x90, 4]))))
    # The winch's block: the header (count, length), then the data; a length
    # beyond one read; the end of the data (exception 137).
    words = bytes(range(1, 25))
    seed("devices", "hoistrel-block", bytes([0x88, 0, 0, 0]) + answer(0, rtu(bytes([1, 4, 4, 0, 2, 0, 24]))) +
         answer(0, rtu(bytes([1, 4, 24]) + words)))
    seed("devices", "hoistrel-block-long", bytes([0x88, 0, 0, 0]) + answer(0, rtu(bytes([1, 4, 4, 0, 9, 1, 44]))))
    seed("devices", "hoistrel-block-end", bytes([0x88, 0, 0, 0]) + answer(0, rtu(bytes([1, 0x84, 137]))))

    sensor = 250
    for detail, data in [(0, bytes([0, 7, 0, 2, 0, 3])), (1, bytes([0, 1, 0xE2, 0x40])),
                         (2, bytes([0x41, 0x20, 0, 0])), (3, bytes([0x41, 0x20, 0, 0, 9])), (4, bytes([0])),
                         (5, bytes([0])), (6, bytes([sensor]))]:
        function = [48, 69, 30, 73, 95, 95, 66][detail]
        seed("devices", "stagemax-%d" % detail, bytes([0x82, detail, 0, 0]) +
             answer(0, stagemax(bytes([sensor, function]) + data)))
    seed("devices", "stagemax-exception", bytes([0x82, 5, 0, 0]) + answer(0, stagemax(bytes([sensor, 95 | 0x80, 3]))))

    identity = b"313VAISALA_WXT520123SN0001"
    wind = b"3XWU,R=11111100&01001000,I=5,A=3,G=1,U=M,D=0,N=W,F=4"
    ptu = b"3XTU,R=11010000&11010000,I=60,P=H,T=C,N=T"
    precip = b"3XRU,R=11111100&10110000,I=60,U=M,S=M,M=R,Z=M,X=10000,Y=100"
    # What a channel at SDI-12 address 3 averaging 3 s with every parameter
    # wants (detail 0x03, mask 0xFFFF).
    wanted_wind = b"3XWU,R=11111100&11111100,I=5,A=3,U=S,D=0"
    wanted_ptu = b"3XTU,R=11110000&11110000,I=60,P=I,T=F"
    wanted_precip = b"3XRU,R=11111100&11111100,I=60,U=I,S=I,M=R,Z=A"
    ack = lambda text: answer(1, text + b"\r\n")
    settings = lambda count: ack(b"3") * count
    seed("devices", "wxt-program", bytes([0x83, 0x03, 0xFF, 0xFF]) + ack(identity) + ack(wind) + settings(4) +
         ack(wanted_wind) + ack(ptu) + settings(3) + ack(wanted_ptu) + ack(precip) + settings(5) +
         ack(wanted_precip) + settings(1))
    seed("devices", "wxt-wind-matches", bytes([0x84, 0x03, 0xFF, 0xFF]) + ack(wanted_wind))
    seed("devices", "wxt-wind-nak-then-retry", bytes([0x84, 0x03, 0xFF, 0xFF]) + answer(2, b"\x05") +
         ack(wanted_wind))
    seed("devices", "wxt-ptu", bytes([0x85, 0x03, 0xFF, 0xFF]) + ack(ptu) + settings(3) + ack(wanted_ptu))
    seed("devices", "wxt-precip", bytes([0x86, 0x03, 0xFF, 0xFF]) + ack(precip) + settings(5) + ack(wanted_precip))
    seed("devices", "wxt-supervisor", bytes([0x87, 0x03, 0xFF, 0xFF]) + ack(b"3") + answer(3, b""))



# ---------------------------------------------------------------- files beside the program

def sbd_mail(imei, attachment, boundary=b"=_sbd_7", encoding=b"base64"):
    import base64
    body = base64.encodebytes(attachment) if encoding == b"base64" else attachment
    return (b"Return-Path: <sbdservice@sbd.example.com>\r\n"
            b"From: sbdservice@sbd.example.com\r\n"
            b"Subject: SBD Msg From Unit: " + imei + b"\r\n"
            b"MIME-Version: 1.0\r\n"
            b"Content-Type: multipart/mixed;\r\n\tboundary=\"" + boundary + b"\"\r\n\r\n"
            b"--" + boundary + b"\r\n"
            b"Content-Type: text/plain; charset=\"us-ascii\"\r\n\r\n"
            b"MOMSN: 1234\r\nMTMSN: 0\r\nTime of Session (UTC): Mon Jun 17 10:00:05 2024\r\n"
            b"Session Status: 00 - Transfer OK\r\nMessage Size (bytes): " + str(len(attachment)).encode() + b"\r\n\r\n"
            b"--" + boundary + b"\r\n"
            b"Content-Type: application/x-zip-compressed; name=\"" + imei + b"_001234.sbd\"\r\n"
            b"Content-Transfer-Encoding: " + encoding + b"\r\n"
            b"Content-Disposition: attachment; filename=\"" + imei + b"_001234.sbd\"\r\n\r\n"
            + body + b"\r\n--" + boundary + b"--\r\n")


def palette(entries, version=0x0300):
    import struct
    data = struct.pack("<HH", version, len(entries)) + b"".join(bytes(e) for e in entries)
    chunk = b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"PAL " + chunk


def file_seeds():
    imei = b"300234010753370"
    records = bytes(range(0, 64))
    seed("satmail", "sbd-base64", sbd_mail(imei, records))
    seed("satmail", "sbd-plain", sbd_mail(imei, b"T=21.5,H=40", encoding=b"7bit"))
    seed("satmail", "no-attachment",
         b"Subject: SBD Mobile Terminated Message Queued for Unit: 300234010753370\n\nMTMSN: 5\n")

    settings = "tests/fixtures/settings/"
    seed("cfgloaders", "app-plain", bytes([0]) + read(settings + "_quorix.qcf.txt"))
    seed("cfgloaders", "iridium-plain", bytes([1]) + read(settings + "_quorix.qrd.txt"))
    seed("cfgloaders", "app-raw", bytes([2]) + b"QXCF\x01\x00\x00\x00" + bytes(24) + b"\x00" * 16)

    grey = [(i, i, i, 0) for i in range(0, 256, 16)]
    seed("palette", "grey16", palette(grey))
    seed("palette", "flags", palette([(255, 0, 0, 1), (0, 255, 0, 2), (0, 0, 255, 4)]))
    seed("palette", "empty", palette([]))

    walkthrough = "resources/SampleDatabaseWalkthrough/"
    seed("mht", "intro", read(walkthrough + "00TourIntro.mht"))
    seed("mht", "page", read(walkthrough + "03Interrogate.mht"))
    seed("mht", "single", b"Content-Type: text/html\r\n\r\n<b>one</b>")
    seed("mht", "cid",
         b'Content-Type: multipart/related; boundary="q"\n\n--q\nContent-Type: text/html\n'
         b'Content-Transfer-Encoding: quoted-printable\n\n<p a=3D"b">x=\ny</p>\n'
         b"--q\nContent-Type: text/css\nContent-ID: <s@q>\n\np{}\n--q--\n")

    seed("modemdb", "three-rows",
         b"US Robotics Sportster\tATZ^M\tATDT\tATDP\tATS0=1^M\t~~~+++~~~ATH0^M\r\n"
         b"Zoom 56K\tAT&F1E0V1^M\tATDT\tATDP\tATS0=2^M\t~~+++~~ATH^M\n"
         b"Broken row without tabs\r\n")

    seed("ks1profile", "three",
         b"FileVersion=1\nProgVersion=100\nNumSensor=3\n"
         b"Sensor=2\t1.000000e-03\t-2.000000e-02\t2.500000e-01\t0123456789ABCDEF\n"
         b"Sensor=0\t0.000000e+00\t0.000000e+00\t0.000000e+00\t1716151413121110\n"
         b"Sensor=1\t0.0 0.0 0.0 2726252423222120\n")
    seed("ks1profile", "repeated",
         b"FileVersion=1\nProgVersion=100\nNumSensor=2\n; comment\n"
         b"Sensor=0x1\t0.0\t0.0\t0.0\t0123456789abcdef\n\nSensor=1\t0.0\t0.0\t0.0\t0123456789ABCDEF\n")

    seed("sigma", "export",
         b",\"Weather station\"\r\n\"Date/Time\",\"WDir\"\r\n \"dd/mm/yy\",\"deg\"\r\nextra heading\r\n"
         b"15/06/24 10:00 AM,45.0\r\n15/06/24 10:15 AM,50.5\r\n15/06/24 10:30 AM,0\r\n"
         b"15/06/24 10:45 AM,359\r\n15/06/24 01:05 PM,120\r\n15/06/24 12:00 PM,-9999999\r\n")

    seed("registry", "recent-files",
         b"[HKEY_CURRENT_USER\\Software\\Korvane\\Quorix\\Recent File List]\r\n"
         b"File1=\"/home/field/projects/river.qpj\"\r\nFile2=\" spaced name.qpj \"\r\n"
         b"[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\PageSetup]\r\n"
         b"margin_top=\"0.75\"\r\nPages=dword:fffffffe\r\n")

    seed("comports", "explicit",
         b"[ComPorts]\nCOM1=/dev/ttyS0\nCOM3=/dev/ttyUSB0\nCOM80=/dev/rfcomm0\nCOM81=/dev/null\n")

    seed("profile_values", "settings-ini", bytes([0]) + read(settings + "settings.INI"))
    seed("profile_values", "persist-ini", bytes([0]) + read(settings + "persist.ini"))
    seed("profile_values", "firmware-ini", bytes([1]) + read(settings + "firmware.ini"))
    seed("profile_values", "dword-list", bytes([2, 3]) + b"12 4294967295 -7 0x10")
    seed("profile_values", "real-list", bytes([2, 4]) + b" 1.5 -2.25e3 3.4028235e38 1e-45")
    seed("profile_values", "string-list", bytes([2, 0]) + b"\"COM1\" \"\" \"radio, 2\"")


# ---------------------------------------------------------------- file transfers

def crc16_xmodem(data, crc=0):
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
    return crc


def xmodem_stream(payload, block_size, crc):
    out = b""
    blocks = [payload[i:i + block_size] for i in range(0, len(payload), block_size)]
    for number, block in enumerate(blocks, 1):
        block = block.ljust(block_size, b"\x1a")
        head = bytes([0x01 if block_size == 128 else 0x02, number & 0xFF, 0xFF - (number & 0xFF)])
        check = crc16_xmodem(block).to_bytes(2, "big") if crc else bytes([sum(block) & 0xFF])
        out += head + block + check
    return out + b"\x04"


ZPAD, ZDLE = 0x2A, 0x18


def zmodem_escape(data):
    out = bytearray()
    for byte in data:
        if byte in (ZDLE, 0x10, 0x90, 0x11, 0x91, 0x13, 0x93):
            out += bytes([ZDLE, byte ^ 0x40])
        else:
            out.append(byte)
    return bytes(out)


def zmodem_hex_header(kind, position=0):
    head = bytes([kind]) + position.to_bytes(4, "little")
    text = head.hex() + crc16_xmodem(head).to_bytes(2, "big").hex()
    return bytes([ZPAD, ZPAD, ZDLE, ord("B")]) + text.encode() + b"\r\n\x11"


def zmodem_bin_header(kind, flags):
    head = bytes([kind]) + bytes(flags)
    return bytes([ZPAD, ZDLE, ord("A")]) + zmodem_escape(head + crc16_xmodem(head).to_bytes(2, "big"))


def zmodem_subpacket(data, end):
    crc = crc16_xmodem(data + bytes([end]))
    return zmodem_escape(data) + bytes([ZDLE, end]) + zmodem_escape(crc.to_bytes(2, "big"))


def zmodem_stream(name, payload):
    ZRQINIT, ZFILE, ZDATA, ZEOF, ZFIN = 0, 4, 10, 11, 8
    ZCRCE, ZCRCW = 0x68, 0x6B
    info = name + b"\0" + f"{len(payload)} 14677302000 100644 0 1 {len(payload)}".encode() + b"\0"
    return (b"rz\r" + zmodem_hex_header(ZRQINIT)
            + zmodem_bin_header(ZFILE, [0, 0, 0, 0]) + zmodem_subpacket(info, ZCRCW)
            + zmodem_bin_header(ZDATA, [0, 0, 0, 0]) + zmodem_subpacket(payload, ZCRCE)
            + zmodem_hex_header(ZEOF, len(payload)) + zmodem_hex_header(ZFIN) + b"OO")


def kermit_packet(seq, kind, data):
    tochar = lambda n: n + 32
    body = bytes([tochar(len(data) + 3), tochar(seq % 64), ord(kind)]) + data
    total = sum(body)
    return b"\x01" + body + bytes([tochar((total + ((total & 192) >> 6)) & 63)]) + b"\r"


def kermit_encode(payload):
    out = bytearray()
    for byte in payload:
        low = byte & 0x7F
        if low < 32 or low == 127:
            out += b"#" + bytes([byte ^ 64])
        elif byte == ord("#"):
            out += b"##"
        else:
            out.append(byte)
    return bytes(out)


def kermit_stream(name, payload):
    init = bytes([94 + 32, 10 + 32, 32, ord("@"), 13 + 32, ord("#"), ord("Y"), ord("1"), ord("~")])
    attributes = b"1" + bytes([32 + len(str(len(payload)))]) + str(len(payload)).encode() \
        + b"#" + bytes([32 + 17]) + b"20240617 10:00:05"
    packets = [kermit_packet(0, "S", init), kermit_packet(1, "F", name), kermit_packet(2, "A", attributes)]
    data = kermit_encode(payload)
    seq = 3
    for i in range(0, len(data), 80):
        chunk = data[i:i + 80]
        if chunk.endswith(b"#"):
            chunk = data[i:i + 79]
        packets.append(kermit_packet(seq, "D", chunk))
        seq += 1
    packets += [kermit_packet(seq, "Z", b""), kermit_packet(seq + 1, "B", b"")]
    return b"".join(packets)


def xfer_seeds():
    log = b"".join(b"2024/06/17,10:%02d:00,%0.1f,%d\r\n" % (m, 20 + m / 10, 7 + m % 3) for m in range(40))
    binary = bytes((i * 37) & 0xFF for i in range(300))
    seed("xfer", "xmodem-checksum-text", bytes([0, 255]) + xmodem_stream(log, 128, False))
    seed("xfer", "xmodem-checksum", bytes([0x80, 31]) + xmodem_stream(binary, 128, False))
    seed("xfer", "xmodem-1k", bytes([1, 255]) + xmodem_stream(log, 1024, True))
    seed("xfer", "zmodem-log", bytes([2, 255]) + zmodem_stream(b"LOG0617.CSV", log))
    seed("xfer", "zmodem-binary", bytes([0x82, 17]) + zmodem_stream(b"image.bin", binary))
    seed("xfer", "kermit-log", bytes([3, 255]) + kermit_stream(b"LOG0617.CSV", log))
    seed("xfer", "kermit-binary", bytes([0x83, 9]) + kermit_stream(b"data/../PROG.BIN", binary))


# ---------------------------------------------------------------- logger downloads

def logger_records(first, count, step, values):
    import struct
    out = b""
    for i in range(count):
        out += struct.pack("<i", first + i * step) + b"".join(struct.pack("<f", v + i) for v in values)
    return out


def logger_seeds():
    # detail 0x1A: firmware 800 (float values), two-minute interval; one
    # analogue channel of two parameters: records of 12 bytes.
    base = 1718445600 - 3600 * 20
    block = logger_records(base, 3, 120, [12.5, 7.25])
    # The block asked from the start time, the next one, the pointer moved,
    # and nothing more.
    poll = (answer(1, block) + answer(1, logger_records(base + 360, 2, 120, [13.0, 7.5]))
            + answer(1, b"") + answer(1, b""))
    seed("logger", "poll-float", bytes([0x80, 0x1A, 0x01]) + poll)
    seed("logger", "poll-bad-size", bytes([0x80, 0x1A, 0x01]) + answer(1, block[:-1]))
    seed("logger", "poll-kinds", bytes([0x82, 0x04, 0x00]) + answer(1, bytes(range(30))) + answer(1, b""))
    mail = bytes([2, len(block)]) + block + bytes([24]) + logger_records(base + 360, 2, 120, [1.0, 2.0])
    seed("logger", "mailbox", bytes([0x81, 0x1A, 0x01]) + mail)
    seed("logger", "program-readback", bytes([0x83, 0x00, 0x00]) + answer(1, bytes(range(64))) + answer(1, b""))
    seed("logger", "flash-info", bytes([0x84, 0x01, 0x00]) + answer(1, bytes(range(41))))
    seed("logger", "lookup-table", bytes([0x86, 0x00, 0x00]) + answer(1, bytes([3]) + bytes(range(24))))
    seed("logger", "event-log", bytes([0x87, 0x01, 0x00]) + answer(1, bytes(range(48))) + answer(1, b""))


def tcplink_seeds():
    # A modem's answers line by line, a logger packet read as a counted
    # block, and a long burst that fills the ring.
    seed("tcplink", "modem-lines", bytes([3, 0x01, 0x01, 0x00]) + b"AT\r\r\nOK\r\nCONNECT 9600\r\n")
    seed("tcplink", "packet-block", bytes([2, 0x02 | (1 << 2), 0x02 | (2 << 2)])
         + bytes([0x7E, 1, 0, 5, 6, 2, 0x10, 0x20, 0x55]) + bytes(range(64)))
    seed("tcplink", "ring-full", bytes([4, 0x02 | (63 << 2), 0x03, 0x00, 0x02 | (10 << 2)]) + bytes(i & 0xFF for i in range(5000)))

def pc6_file(options):
    """A sonde's PC6000 file, written by the tests' writer of the format."""
    writer = os.path.join(ROOT, "tests", "drivers", "instruments", "pc6_writer.py")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "seed.pc6")
        subprocess.run([sys.executable, writer, path] + options, check=True, stdout=subprocess.DEVNULL)
        return read(path)


def pc6file_seeds():
    # The selector byte's bit 0x80 cuts the file after opening, to the
    # share of 128ths in its low bits.
    seed("pc6file", "three-channels", bytes([0]) + pc6_file(["--codes", "1,2,3", "--series", "20"]))
    seed("pc6file", "hp-header", bytes([0]) + pc6_file(["--hp", "--codes", "1,53", "--series", "5"]))
    seed("pc6file", "32-channels", bytes([0]) + pc6_file(["--codes", ",".join(map(str, range(1, 33))),
                                                          "--series", "80"]))
    seed("pc6file", "windows", bytes([0]) + pc6_file(["--codes", "1,2,3", "--series", "700", "--trailing", "7"]))
    seed("pc6file", "foreign-id", bytes([0]) + pc6_file(["--codes", "1,2", "--series", "30", "--bad-id", "12:X",
                                                         "--bad-id", "3:C"]))
    seed("pc6file", "cut-after-open", bytes([0x80 | 64]) + pc6_file(["--codes", "1,2,3", "--series", "700"]))
    seed("pc6file", "bad-signature", bytes([0]) + pc6_file(["--signature", "859EE234", "--codes", "1",
                                                            "--series", "2"]))


def sontek_file(kind, options):
    """A SonTek recorder or ADCM file, written by the tests' writer of the
    formats."""
    writer = os.path.join(ROOT, "tests", "protocols", "sontek_writer.py")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "seed.arg")
        subprocess.run([sys.executable, writer, kind, path] + options, check=True, stdout=subprocess.DEVNULL)
        return read(path)


def maws_seeds():
    """The MAWS station's answers: each seed is the operation byte, the hour
    byte of the log show's start and what the station sends."""
    prompt = b"> "
    status = b"logstatus L1\r\nLogging ON\r\nTA:Air temperature\r\nRH:Humidity\r\n\r\n" + prompt
    shown = (b"logshow L1 d0501010000 2 1 2\r\nDate Time TA RH\r\n"
             b"2005-01-01 00:00:00 V 10.0 V 20.0\r\n2005-01-01 00:10:00 V -1.5 N ///\r\n\r\n" + prompt +
             b"logshownext L1 2\r\nWarning: low free memory\r\nDate Time TA RH\r\n"
             b"2005-01-01 00:20:00 V 10.2\r\nno stamp\r\n\r\n" + prompt +
             b"logshownext L1 1\r\nDate Time TA RH\r\n\r\n" + prompt)
    seed("maws", "log-show", bytes([0, 0x40]) + b"> " + status + shown)
    seed("maws", "log-status", bytes([1, 0]) + status)
    listing = (b"dir /Log\r\nL1991231.dat  134 r\r\nL1050101.dat  554 r\r\n"
               b"  2 files, 688 bytes used: 999312 bytes free\r\n" + prompt)
    seed("maws", "list-dir", bytes([2, 0]) + b"> " + listing)
    seed("maws", "log-range", bytes([3, 0]) + b"> " + listing)
    ids = b":00KVID01 0x00010001 0x00010002"
    seed("maws", "poll-ids", bytes([4, 0]) + ids + b"\r\n%04X\r\n" % ((sum(ids) + 23) & 0xFFFF))
    values = b":00KVDA01 12.5 -3.25"
    seed("maws", "poll-data-no-lf", bytes([5, 0]) + values + b"\r%04X\r\n" % ((sum(values) + 23) & 0xFFFF))
    seed("maws", "battery", bytes([6, 0]) + b"> battery\r\nRemaining=45.2 Ah\r\nCapacity=60.0 Ah\r\n"
         b"Ext.DC=13.1 V\r\nInternal temperature=21.5 C\r\n" + prompt + b"close\r\nclosed\r\n")
    seed("maws", "altitude-not-set", bytes([0x87, 0]) + b"> altitude\r\nStation altitude not set\r\n" + prompt)
    seed("maws", "adcal", bytes([8, 0]) + b"> ADCAL6\r\nADCAL6 gain = 2000\r\nADCAL6 offset = -15\r\n" + prompt)
    seed("maws", "reset", bytes([9, 0]) + b"> reset\r\nResetting...\r\nMAWS Lizard v3.00\r\nRunning setup\r\n")
    seed("maws", "upload", bytes([10, 0]) + b"> cd /Log\r\n" + prompt + b"dir L1050101.dat\r\n"
         b"L1050101.dat  554 r\r\n  1 files, 554 bytes used: 999446 bytes free\r\n" + prompt)


def sontekfile_seeds():
    # The selector's low bits: 0 and 1 recorder file types 1 and 2, 2 the
    # ADCM file, 3 a recorder file type the reader does not know.
    seed("sontekfile", "md-records", bytes([0]) + sontek_file("argonaut", ["--count", "12", "--trailing", "5"]))
    seed("sontekfile", "adv-records", bytes([1]) + sontek_file("argonaut", ["--size", "39", "--count", "12",
                                                                           "--damage", "9:sync=0x0B"]))
    seed("sontekfile", "unknown-type", bytes([3]) + sontek_file("argonaut", ["--count", "2"]))
    seed("sontekfile", "adcm-plain", bytes([2]) + sontek_file("adcm", ["--count", "8"]))
    seed("sontekfile", "adcm-every-block", bytes([2]) + sontek_file("adcm", [
        "--count", "6", "--sensors", "1", "--flow-code", "16", "--flow-block", "1", "--diag", "1", "--beams", "2"]))
    seed("sontekfile", "adcm-diag-every-third", bytes([2]) + sontek_file("adcm", ["--count", "7", "--diag", "3",
                                                                                 "--cut", "3000"]))


def odbcvalue_seeds():
    # The first byte indexes the harness's list of SQL data types.
    values = {"text": (0, b"plain text"), "integer": (4, b"2147483647"), "smallint": (5, b"-32768"),
              "double": (7, b"1e+300"), "date": (9, b"2024-02-29"), "time": (10, b"13:45:10"),
              "timestamp": (11, b"2024-03-01 10:20:30.125"), "bit": (12, b"t"), "tinyint": (13, b"200"),
              "long-text": (14, b"x" * 600), "binary": (16, bytes(range(256)) + b"\x00\xff"),
              "cdata-closer": (0, b"ends ]]> and ]]]]>>")}
    for name, (index, data) in values.items():
        seed("odbcvalue", name, bytes([index]) + data)


def qdb_entry(name, data):
    raw = name.encode()
    return struct.pack("<i", len(raw)) + raw + struct.pack("<i", len(data)) + data


def qdb_seeds():
    """Uncompressed archive contents; the harness compresses them."""
    head = b"qPRawdb\x01"
    end = struct.pack("<i", -1)
    seed("qdb", "project", head + qdb_entry("C:\\Old\\Users\\Lake.qpr", b"project")
         + qdb_entry("C:\\Old\\Users\\Lake.Data\\2024\\03\\x.qdt", bytes(range(64))) + end)
    seed("qdb", "no-end", head + qdb_entry("/srv/quorix/Users/Lake.Note/n.txt", b"note"))
    seed("qdb", "climbing", head + qdb_entry("C:\\Old\\Users\\..\\x.txt", b"x") + end)
    seed("qdb", "outside", head + qdb_entry("/tmp/x.txt", b"x") + end)


def modbusascii_seeds():
    seed("modbusascii", "two-registers", b":0103041234ABCD3A\r\n")
    seed("modbusascii", "lower-case", b":0103041234abcd3a\r\n")
    seed("modbusascii", "status-words", b":0103080000000000070000ED\r\n")
    seed("modbusascii", "exception", b":0183027A\r\n")
    seed("modbusascii", "data-read", b":01030180001E5D\r\n")


def slave_steps(frame, gap=2):
    """A frame byte by byte, gap half milliseconds apart, after a silence."""
    steps = bytes([0x80 | 100, 0])
    for b in frame:
        steps += bytes([gap, b])
    return steps + bytes([0x80 | 100, 0])


def modbusslave_seeds():
    head = bytes([0x01, 0x00, 0x01])  # slave 1, base register 1
    seed("modbusslave", "read-block0", head + slave_steps(rtu(bytes([1, 3, 0, 1, 0, 5]))))
    seed("modbusslave", "read-floats", head + slave_steps(rtu(bytes([1, 3, 0x07, 0xD1, 0, 8]))))
    seed("modbusslave", "read-status", head + slave_steps(rtu(bytes([1, 3, 0x0B, 0xB9, 0, 4]))))
    seed("modbusslave", "function-06", head + slave_steps(rtu(bytes([1, 6, 0, 1, 0, 5]))))
    seed("modbusslave", "broadcast", head + slave_steps(rtu(bytes([0, 3, 0, 1, 0, 1]))))
    seed("modbusslave", "char-gap", head + slave_steps(rtu(bytes([1, 3, 0, 1, 0, 1])), gap=40))
    seed("modbusslave", "wrapping-base", bytes([7, 0xFF, 0xF0]) + slave_steps(rtu(bytes([7, 3, 0x03, 0xD8, 0, 0x20]))))
    seed("modbusslave", "long-frame", head + slave_steps(bytes([1]) + bytes(300)))


def alarmexpr_seeds():
    texts = [
        b"Temp[C]_0_0>=25 & DO[mg/L]_0_1<4#Temp[C]_0_0<20 | DO[mg/L]_0_1>=5",
        b"A_1_2>1|B_2_3<2&C_3_4=3#((A_1_2<=-.5))",
        b"2<(A_0_0>1)#A_0_0>-7",
        b"(A_0_0>1))#&A(B)",
    ]
    for i, text in enumerate(texts):
        seed("alarmexpr", "expr-%d" % i, text + b"\0" + bytes(range(90, 130, 3)))


# ---------------------------------------------------------------- firmware, tags, updates

def firmware_seeds():
    """Plain HEX files (selector 0) and firmware containers (selector 1,
    then the installed version, big-endian), as the firmware tests write
    them."""
    plain = b":020000022000DC\n:0400000001020304F2\n:0400000300001234B3\n:00000001FF\n"
    seed("firmware", "plain-hex", bytes([0]) + plain)
    header = (b"[CRC]\nCRC=0x1234\n[General]\nFileVersion=2\nProgVersion=100\n[CodeDesc]\nNumImage=2\n"
              b"Version0=61503 0 61502 169758\nVersion1=61601 60000 70000 0\n")
    images = b"[CodeImage0]\n:0400000001020304F2\n:00000001FF\n[CodeImage1]\n:02000000AABB99\n:00000001FF\n"
    seed("firmware", "container", bytes([1]) + (61000).to_bytes(4, "big") + header + images)
    old = (b"[CRC]\n[General]\nFileVersion=1\nProgVersion=0\n[CodeDesc]\nNumImage=1\n"
           b"Version0=61503 0 61502\n[CodeImage0]\n:00000001FF\n")
    seed("firmware", "container-v1", bytes([1]) + (100).to_bytes(4, "big") + old)


def xmltagfile_seeds():
    seed("xmltagfile", "shipped", read("resources/System/_ndbcxmltag.txt"))
    seed("xmltagfile", "sections", b"; tags\n[ParameterTag]\nwtmp10\nwtmp1\n\n[DepthTag]\ndepth\n"
         b"[depthvalue]\nignored\n[DepthValue]\n0.5\n" + b"x" * 140 + b"\n")


def update_seeds():
    """The launcher tests' archives, written by their own writer."""
    with tempfile.TemporaryDirectory() as folder:
        for kind in ["good", "clash", "dotdot", "symlink", "hardlink", "fifo", "duplicate", "empty", "cut-60"]:
            path = os.path.join(folder, kind + ".tar.gz")
            subprocess.run([sys.executable, os.path.join(ROOT, "tests", "launcher", "make_update.py"), kind, path],
                           check=True)
            with open(path, "rb") as f:
                seed("update", kind, f.read())


# ---------------------------------------------------------------- instrument links by their simulators

def simulator(module):
    """A simulator module of tests/sim."""
    sys.path.insert(0, os.path.join(ROOT, "tests", "sim"))
    return __import__(module)


def replies_each(make, requests, feed="on_bytes"):
    """What a simulated device answers to each request, request by request,
    with no delay; make(send) builds the device."""
    sent = bytearray()
    device = make(sent.extend)
    answers = []
    for request in requests:
        start = len(sent)
        getattr(device, feed)(request)
        answers.append(bytes(sent[start:]))
    return answers


def simulator_replies(module, device_class, fixture, requests, defer=True):
    """What the simulator of tests/sim answers to each request, in turn,
    with no delay; the device reads its fixture from a file."""
    sim = simulator(module)
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(fixture, f)
        path = f.name
    extra = [lambda seconds, callback: callback()] if defer else []
    try:
        answers = replies_each(lambda send: getattr(sim, device_class)(path, [], lambda text: None, send, *extra),
                               requests)
    finally:
        os.unlink(path)
    return b"".join(answers)


def isco_request(opcode, seq, body=b""):
    """A host's packet as the link writes it: host 1 to device 0."""
    head = struct.pack("<IIHBBI", 0, 1, opcode, seq, len(body) // 4, 0)
    total = 0
    for (word,) in struct.iter_unpack("<I", head + body):
        total += word
        if total > 0xFFFFFFFF:
            total = (total & 0xFFFFFFFF) + 1
    return b"\x00\x00\xbb\x55" + head + body + struct.pack("<I", total)


def isco_seeds():
    fixture = {"device_id": 0x1234,
               "banner": {"model": "4250", "hw": "B", "sw": "2.1", "id": "3141592653"},
               "data": [["LEV", "1.25"], ["VEL", "0.5"], ["FLO", "12.5"], ["B1", "3"]],
               "partitions": [{"type": 0, "width": 2, "interval": 15, "name": "LEVEL",
                               "created": 17000000, "samples": list(range(100, 180))},
                              {"type": 1, "width": 4, "name": "EVENTS", "created": 17000000,
                               "events": [[5, 1], [65, 2], [125, 3]]}]}
    status, end, partition, block, establish, device = 0x101, 0x103, 0x10D, 0x10E, 0x118, 0x135
    operations = {
        0: [b"\x7f", isco_request(establish, 1), isco_request(end, 2)],
        1: [isco_request(status, 1)],
        2: [isco_request(partition, 1, struct.pack("<I", 0))],
        3: [isco_request(device, 1)],
        4: [isco_request(block, 1, struct.pack("<I", 0))],
        5: [isco_request(partition, 1, struct.pack("<I", 0)), isco_request(block, 2, struct.pack("<I", 0)),
            isco_request(block, 3, struct.pack("<I", 1 << 16))],
        6: [b"?"],
        7: [b"\r", b"DATA\r"],
        8: [b"\r", b"DATA\r"],
        9: [b"\r", b"BTL,3,SVO,100,CS,%d\r" % sum(b"BTL,3,SVO,100,CS,")],
    }
    for operation, requests in operations.items():
        replies = simulator_replies("isco_sim", "IscoDevice", fixture, requests)
        seed("isco", "op-%d" % operation, bytes([0x80 | operation, 0]) + replies)


def ott_seeds():
    fixture = {"config_parts": ["K01 PLUVIO  K02 000123  ", "K03 0.1     "],
               "channel_text": {"1": "K10 000012.3"},
               "raw_block": (bytes(range(32)) * 4).hex(),
               "image": (bytes(range(256)) * 64 + b"\x00\x00").hex(),
               "log": {"1": [{"date": "2005-01-01", "hex": (b"\x10\x01\x05\x00\x00" * 40).hex()}]},
               "records": {"1": [{"date": "2005-01-01", "items": ["K10 000012.3", "K11 000001.0"]}]},
               "p1": "0012.34 0000.00", "pd": "2005-01-01 12:00", "px": "OTT PLUVIO2 01.02"}
    operations = {
        0: [b"A\r", b"S\r"],
        1: [b"F0000\r", b"*\r"],
        2: [b"F0001G0001\r"],
        3: [b"F0001G0001\r", b"*\r"],
        4: [b"K23\r"],
        5: [b"P1\r"],
        6: [b"PD\r"],
        7: [b"PX\r"],
        8: [b"F1000\r"],
        9: [b"F10010\r"],
        10: [b"A\r", b"S\r", b"F1005G0001D010105020105\r", b"\x06", b"\x06"],
        11: [b"A\r", b"S\r", b"F1005G0001D010105020105\r", b"\x06", b"\x06"],
        12: [b"F0001G0001\r", b"*\r"],
        14: [b"A\r", b"S\r", b"F0010D010105\r", b"F0011D020105\r", b"F0001G0001\r", b"*\r"],
    }
    for operation, requests in operations.items():
        replies = simulator_replies("ott_sim", "OttDevice", fixture, requests)
        seed("ott", "op-%d" % operation, bytes([0x80 | operation, 0]) + replies)


def keywordlink_seeds():
    """The keyword port's replies, and a result file sent by XMODEM."""
    result = b"Sample,Value\r\n1,12.5\r\n2,13.0\r\n" * 8
    seed("keywordlink", "sentex-id", bytes([0x80]) + b"OK: Quorix 1.02.003\r\n")
    seed("keywordlink", "sentex-asc", bytes([0x81]) + b"OK: Uploading file: 'C:\\data\\index.asc'\r\n" +
         xmodem_stream(result, 128, True))
    seed("keywordlink", "sentex-log-missing", bytes([0x83]) + b"ERR: File does not exist: '/data/sentex.log'\r\n")
    seed("keywordlink", "inficon-id", bytes([0x84]) + b"OK: Quorix 1.02.003\r\n")
    seed("keywordlink", "inficon-summary", bytes([0x85]) + b"OK: Uploading file: 'D:\\reports\\run7.rql_sum'\r\n" +
         xmodem_stream(result, 128, False))
    seed("keywordlink", "remote-name", bytes([0x86]) + b"C:\\reports\\..\\run7.rql_sum")


# ---------------------------------------------------------------- messages between programs

def clientserver_seeds():
    """Frames as the peer sends them: requests to the server (selector 1)
    and the server's replies to the client (selector 0, then the client's
    room for samples)."""
    def frame(body):
        return b"%06d" % len(body) + body

    def utf16(text):
        return b"\xff\xfe" + text.encode("utf-16-le") + b"\0\0"

    tag = b"000004D2"
    seed("clientserver", "requests", bytes([1, 0]) + frame(tag + b"PING\0") +
         frame(tag + b"DATA FROM DEVTYPE=0x00010002;UNIQUEID=7\0") +
         frame(tag + b"DATA FROM DEVTYPE=0x00010003;UNIQUEID=7\0") + frame(tag + b"DATA FROM DEVTYPE=0x1;UNIQUEID=\0") +
         frame(tag + b"HELLO\0") + frame(tag + b"QUIT\0"))
    seed("clientserver", "requests-utf16", bytes([1, 0]) + frame(utf16("000004D2PING")) +
         frame(utf16("000004D2DATA FROM DEVTYPE=0x00030001;UNIQUEID=12")) + frame(b""))
    seed("clientserver", "request-too-long", bytes([1, 0]) + b"040000" + b"x" * 64)
    samples = b"".join(b";0x%08X;0x%08X;0x%08X" % (0x3A4F1C00 + 600 * i, i, 0x41480000 + i) for i in range(3))
    seed("clientserver", "data-replies", bytes([0, 4]) + frame(b"OK:NUMPARM=3" + samples + b"\r\n\0") +
         frame(b"OK:NUMPARM=2;0x3A4F1C00;0x00000000\0") + frame(b"ERR:BAD DEVUNIQUEID:3\0") +
         frame(b"OK:NUMPARM=9" + samples + b"\0"))
    # The client's frame limit, met and passed.
    filler = b"OK:NUMPARM=0" + b";" * (16374 - 13) + b"\0"
    seed("clientserver", "data-reply-at-limit", bytes([0, 0]) + frame(filler) + frame(filler + b"x"))
    seed("clientserver", "data-reply-utf16", bytes([0, 2]) +
         frame(utf16("OK:NUMPARM=1;0x3A4F1C00;0x00000000;0x41480000\r\n")) + b"0001")


def remoteaccess_seeds():
    """Chunks as the port finds them waiting: a length byte, the bytes."""
    def chunks(*parts):
        return b"".join(bytes([len(part)]) + part for part in parts)

    seed("remoteaccess", "commands", chunks(b"ID\r", b"help\r\n", b"DATA\rREPORT\r", b"open\r", b"CLOSE\r\n",
                                            b"UPLOADDOREVORRQLSUMFILE\r"))
    seed("remoteaccess", "sentex-commands", chunks(b"UPLOADALLSENTEXFILE\r", b"DETETEALLSENTEXFILE\r",
                                                   b"uploadsentexascfile\r", b"DELETESENTEASCXFILE\r",
                                                   b"UPLOADSENTEXIDXFILE\rDELETESENTEIDXXFILE\r",
                                                   b"UPLOADSENTEXLOGFILE\r", b"DELETESENTELOGXFILE\r"))
    seed("remoteaccess", "split-and-empty", chunks(b"UPLOADSEN", b"TEXASCFILE", b"\r\r\n", b"\0ID\0\r",
                                                   b"unknown\r"))
    seed("remoteaccess", "overlong-line", chunks(*([b"X" * 250] * 11)) + chunks(b"tail\rID\r"))


def instancechannel_seeds():
    """A message as the listener reads it off the line: chunks, each a
    length byte and the bytes one read brings."""
    def message(kind, data, size=None):
        return b"QRXC" + struct.pack("<II", kind, len(data) if size is None else size) + data

    def chunks(data, *cuts):
        out, start = b"", 0
        for cut in list(cuts) + [len(data)]:
            out += bytes([cut - start]) + data[start:cut]
            start = cut
        return out

    path = b"/srv/surveys/Lake Survey.qpr"
    whole = message(1, path)
    seed("instancechannel", "open-file", chunks(whole))
    seed("instancechannel", "open-file-in-pieces", chunks(whole, 3, 12, 20))
    seed("instancechannel", "empty-data", chunks(message(7, b"")))
    seed("instancechannel", "not-ours", chunks(b"GET / HTTP/1.0\r\n\r\n"))
    seed("instancechannel", "too-large", chunks(message(1, b"", 0x10001)))
    seed("instancechannel", "more-after", chunks(whole + b"extra", len(whole)))


# ---------------------------------------------------------------- 1-Wire adapter

class OneWireAdapterModel:
    """The requests the serial 1-Wire adapter writes, with its command and
    data modes, for the seeds: each exchange yields (request, reply count)."""

    def __init__(self):
        self.data_mode = False

    def command(self, out):
        if self.data_mode:
            out.append(0xE3)
        self.data_mode = False

    def data(self, out):
        if not self.data_mode:
            out.append(0xE1)
        self.data_mode = True

    @staticmethod
    def escaped(data):
        out = bytearray()
        for byte in data:
            out.append(byte)
            if byte == 0xE3:
                out.append(0xE3)
        return out

    def detect(self):
        return bytes([0xC1, 0x17, 0x45, 0x5B, 0x0F, 0x91])

    def reset(self):
        out = bytearray()
        self.command(out)
        out.append(0xC1)
        return bytes(out)

    def block(self, data):
        out = bytearray()
        self.data(out)
        out += self.escaped(data)
        return bytes(out)

    def search(self, command, directions):
        request = bytearray(16)
        for i in range(64):
            bit = (directions >> i) & 1
            request[i // 4] |= bit << (2 * (i % 4) + 1)
        out = bytearray()
        self.data(out)
        out.append(command)
        self.command(out)
        out.append(0xB1)
        self.data(out)
        out += self.escaped(request)
        self.command(out)
        out.append(0xA1)
        return bytes(out)


def onewire_crc8(data):
    """The ROM id CRC, as the nano-Q tools of tests/sim compute it."""
    return simulator("nanoq_mission").crc8(data)


def onewire_rom(family, serial):
    body = bytes([family]) + serial.to_bytes(6, "little")
    return (body + bytes([onewire_crc8(body)])).hex()


def onewire_seeds():
    """The line driver's answer to each exchange, from the simulator's model
    of a line driver with loggers on its net. Input: the operation, the
    detail, then the answers (a length byte and the bytes)."""
    sim = simulator("onewire_sim")

    class Quiet:
        removed = False

        def log(self, text):
            pass

    def run(roms, script):
        """The answers to the exchanges script(talk) makes; talk(request)
        gives the driver's reply."""
        quiet = Quiet()
        loggers = [sim.Logger({"rom": rom}, quiet) for rom in roms]
        driver = sim.LineDriver(sim.OneWireNet(loggers, quiet), 9600)
        answers = []

        def talk(request):
            answers.append(driver.feed(request))
            return answers[-1]

        script(talk)
        return b"".join(bytes([len(reply)]) + reply for reply in answers)

    def opening(adapter, talk):
        talk(adapter.detect())
        talk(adapter.reset())

    def search(command, family=None):
        """Every pass of a search, each after a reset, as the adapter
        steers it from the last pass's discrepancies."""
        def script(talk):
            adapter = OneWireAdapterModel()
            opening(adapter, talk)
            rom, last_zero = (family or 0), (64 if family is not None else -1)
            while True:
                directions = 0
                for i in range(64):
                    bit = (rom >> i) & 1 if i < last_zero else (1 if i == last_zero else 0)
                    directions |= bit << i
                talk(adapter.reset())
                reply = talk(adapter.search(command, directions))
                if len(reply) != 17:
                    return
                rom, discrepancies = 0, 0
                for i in range(64):
                    pair = reply[1 + i // 4] >> (2 * (i % 4))
                    discrepancies |= (pair & 1) << i
                    rom |= ((pair >> 1) & 1) << i
                if rom == (1 << 64) - 1:
                    return
                zeros = [i for i in range(64) if (discrepancies >> i) & 1 and not (rom >> i) & 1]
                if not zeros:
                    return
                last_zero = zeros[-1]
        return script

    one = [onewire_rom(0x21, 0x0102030405)]
    two = one + [onewire_rom(0x41, 0x0A0B0C0D0E)]
    seed("onewire", "search-one", bytes([0, 0]) + run(one, search(0xF0)))
    seed("onewire", "search-two", bytes([0, 0]) + run(two, search(0xF0)))
    seed("onewire", "search-empty-net", bytes([0, 0]) + run([], search(0xF0)))
    seed("onewire", "alarm-search", bytes([1, 0]) + run(one, search(0xEC)))
    seed("onewire", "family-search", bytes([2, 0x41]) + run(two, search(0xF0, 0x41)))
    rom = bytes([0x21, 1, 2, 3, 4, 5, 6])
    rom += bytes([onewire_crc8(rom)])

    def access(talk):
        adapter = OneWireAdapterModel()
        opening(adapter, talk)
        talk(adapter.reset())
        talk(adapter.block(b"\x55" + rom))
        talk(adapter.block(b"\xe2" * 0x21))

    def single_bytes(talk):
        adapter = OneWireAdapterModel()
        opening(adapter, talk)
        talk(adapter.reset())
        for byte in (b"\xcc", b"\xff", b"\xe3"):
            talk(adapter.block(byte))

    seed("onewire", "access-block", bytes([3, 0x21]) + run([rom.hex()], access))
    seed("onewire", "bytes", bytes([4, 0xE3]) + run(one, single_bytes))
    seed("onewire", "not-a-line-driver", bytes([0, 0]) + bytes([6]) + b"ATZ\r\n\0")


# ---------------------------------------------------------------- instrument replies

def camera_seeds():
    """The camera's replies from its command table: reset 76 00 26 00,
    freeze and resume 76 00 36 00 00, the length 76 00 34 00 04 and four
    bytes, the image read 76 00 32 00 00 and the bytes."""
    reset, frame_reply = bytes.fromhex("76002600"), bytes.fromhex("7600360000")
    length = lambda n: bytes.fromhex("7600340004") + n.to_bytes(4, "big")
    image = bytes.fromhex("7600320000")
    jpeg = b"\xff\xd8\xff\xe0" + bytes(range(256)) * 2 + b"\xff\xd9"
    seed("camera", "reset", bytes([0x80, 0]) + reset)
    seed("camera", "freeze", bytes([0x81, 0]) + frame_reply)
    seed("camera", "resume", bytes([0x82, 0]) + frame_reply)
    seed("camera", "length", bytes([0x83, 0]) + length(len(jpeg)))
    seed("camera", "read", bytes([0x84, 4]) + image + jpeg[:256])
    seed("camera", "photo", bytes([0x85, 0]) + reset + frame_reply + length(len(jpeg)) + image + jpeg + frame_reply)
    seed("camera", "photo-cut-short", bytes([0x85, 0]) + reset + frame_reply + length(4000) + image + jpeg)
    seed("camera", "bad-reset", bytes([0x80, 0]) + bytes.fromhex("76002601"))
    large = jpeg * 6
    seed("camera", "photo-large", bytes([0x85, 0]) + reset + frame_reply + length(len(large)) + image + large +
         frame_reply)


def kalesto_seeds():
    sim = simulator("kalesto_sim")
    wake, setup, measure = b"\x81\x00", b"\xc5\x00", b"\x7e\x00"
    seed("kalesto", "wake", bytes([0x80, 0]) + wake)
    seed("kalesto", "setup", bytes([0x81, 0]) + setup)
    seed("kalesto", "measure", bytes([0x82, 0]) + wake + measure + bytes(sim.measurement(1234, "good")))
    seed("kalesto", "value", bytes([0x83, 0]) + b"\x00\x00" + wake + measure + bytes(sim.measurement(65535, "good")))
    seed("kalesto", "value-bad-xor", bytes([0x83, 0]) + wake + measure + bytes(sim.measurement(7, "bad-xor")) +
         wake + measure + bytes(sim.measurement(7, "good")))


def df868_seeds():
    sim = simulator("df868_sim")
    fixture = {"id": 0x12345678, "model": "DF868", "flow_channels": 2,
               "channels": [["CH1", "Channel 1"], ["CH2", "A channel with a long name"]],
               "codes": {"0/1": {"short": "VEL", "long": "Velocity", "third": "m/s", "scale": 2},
                         "0/2": {"short": "VOLUME", "long": "Volumetric flow", "third": "m3/h", "scale": 1},
                         "1/1": {"short": "VEL2", "long": "Velocity 2", "third": "m/s", "scale": 3},
                         "1/2": {"short": "SS", "long": "Signal strength", "third": "", "scale": 0}},
               "values": {"0/1": 1234, "0/2": -56789, "1/1": [1, 0], "1/2": 77}}

    sequence = [0]

    def request(body):
        packet = bytes([sequence[0], 1]) + bytes(body)
        sequence[0] = (sequence[0] + 1) & 0xFF
        crc = sim.crc16_umts(packet)
        return sim.frame(packet + bytes([crc >> 8, crc & 0xFF]))

    def replies(bodies):
        sequence[0] = 0
        return simulator_replies("df868_sim", "Meter", fixture, [request(b) for b in bodies], defer=False)

    codes = [[0x4F, c, k, 1] for c in range(2) for k in (1, 2)]
    measure = [0x50, 4, 0, 1, 0, 2, 1, 1, 1, 2]
    seed("df868", "devid", bytes([0x80, 0]) + replies([[0x30]]))
    seed("df868", "channels", bytes([0x81, 0]) + replies([[0x0C]]))
    seed("df868", "codes", bytes([0x82, 2]) + replies(codes))
    # Two flow channels of two codes each, scale 1.
    seed("df868", "measurements", bytes([0x83, 0x1A]) + replies([measure]))
    seed("df868", "whole-read", bytes([0x84, 0]) + replies([[0x30], [0x0C]] + codes + [measure]))
    seed("df868", "nak", bytes([0x80, 0]) + replies([[0x99]]))


def partcounter_seeds():
    counts = "".join(" %04X" % c for c in range(1, 9))
    seed("partcounter", "present", bytes([0x80, 0]) + b"COUNT= 00" + counts.encode() + b" \r\n")
    seed("partcounter", "counts-with-channel", bytes([0x81, 12]) + b"COUNT= 12" + counts.encode() + b" \r\n")
    seed("partcounter", "counts-alone", bytes([0x81, 3]) + b"COUNT=" + counts.encode() + b" \r\n")
    seed("partcounter", "counts-after-silence", bytes([0x01, 3]) + b"ERR?\r\n")
    seed("partcounter", "parse", bytes([0x82, 7]) + b"COUNT= 07" + counts.encode() + b" ")


def r7modbus_seeds():
    """The R7's Modbus RTU replies (address 252): reads with function 4,
    writes with function 16."""
    address = 252

    def read_reply(words):
        return rtu(bytes([address, 4, len(words)]) + words)

    def write_reply(register, count):
        return rtu(bytes([address, 16, register >> 8, register & 0xFF, count >> 8, count & 0xFF]))

    seed("r7modbus", "hardware", bytes([0x80, 0]) + read_reply(b"\x00\x03"))
    seed("r7modbus", "firmware", bytes([0x81, 0]) + read_reply(b"\x00\x01\x02\x07"))
    seed("r7modbus", "reg-8084", bytes([0x82, 0]) + read_reply(b"\x12\x34\x56\x78"))
    seed("r7modbus", "cmd-status", bytes([0x83, 0]) + read_reply(b"\x00\x01"))
    seed("r7modbus", "event", bytes([0x84, 0]) + read_reply(b"\x00\x20"))
    seed("r7modbus", "power", bytes([0x85, 1]) + write_reply(0x7A01, 1))
    seed("r7modbus", "sleep-timer", bytes([0x86, 0]) + write_reply(0x71D2, 1))
    seed("r7modbus", "at-cmd", bytes([0x87, 6]) + write_reply(0x7A02, 123))
    response = b"\r\n+CSQ: 20,3\r\n\r\nOK\r\n"
    area = response + bytes(246 - len(response))
    seed("r7modbus", "at-resp", bytes([0x88, 0]) + read_reply(area))
    seed("r7modbus", "at-resp-full", bytes([0x88, 0]) + read_reply(b"A" * 246))
    seed("r7modbus", "exception", bytes([0x88, 0]) + rtu(bytes([address, 0x84, 2])))


def handar_seeds():
    import argparse
    sim = simulator("handar_sim")
    lines = ["1|03/01/09 10:00:00 12.5 3.2", "1|03/01/09 10:15:00 12.7 3.1", "1|03/01/09 10:30:00 12.6 3.3"]
    options = dict(password="secret", repeat="?", interval="00:15:00", line=lines, buffer=[], command="RDATA",
                   bad_checksum=0, no_checksum=0, split_line=0, split_pause_ms=0, overlong=False,
                   no_menu_after=False, silent=False)

    def replies(model, requests, **changes):
        args = argparse.Namespace(**dict(options, **changes))
        return b"".join(replies_each(lambda send: model(args, lambda text: None, send), requests))

    login = [b"\r", b"secret\r"]
    upload = [b"2\r", b"1\r", b"03/01/09 10:00:00\r", b"03/02/09 10:00:00\r"] + [b"\r"] * 3
    seed("handar", "login", bytes([0x80, 0]) + replies(sim.Handar3P, login))
    seed("handar", "store", bytes([0x81, 1]) + replies(sim.Handar3P, login + upload))
    seed("handar", "store-bad-checksum", bytes([0x81, 1]) + replies(
        sim.Handar3P, login + [b"2\r", b"1\r", b"03/01/09 10:00:00\r", b"03/02/09 10:00:00\r", b"?", b"\r", b"\r",
                               b"\r"], bad_checksum=1))
    seed("handar", "store-overlong-line", bytes([0x81, 1]) + replies(sim.Handar3P, login + upload, overlong=True))
    seed("handar", "buffer", bytes([0x82, 0]) + replies(
        sim.Handar555, [b"RDATA"], buffer=["3/1/9 10:00:00 12.5 3.2", "3/1/9 10:15:00 12.7 3.1"]))


def sontek_seeds():
    sim = simulator("sontek_sim")

    def meter(*options):
        args = sim.parser().parse_args(list(options))
        return lambda send: sim.Meter(args, lambda text: None, send)

    def replies(make, requests):
        return replies_each(make, requests, feed="feed")

    plain = meter("--file", "ARG001:3", "--file", "ARG002:2")
    seed("sontek", "enter-command", bytes([0x80, 0]) + b"".join(replies(plain, [b"\0"])))
    seed("sontek", "log-interval", bytes([0x81, 0]) + b"".join(replies(plain, [b"si\r"])))
    seed("sontek", "avg-interval", bytes([0x82, 0]) + b"".join(replies(plain, [b"ai\r"])))
    seed("sontek", "directory", bytes([0x83, 0]) + b"".join(replies(plain, [b"dir\r"])))
    # The run from sample 1, three records, room for all of them; the file
    # is opened first, out of the run's sight.
    run = replies(plain, [b"od ARG001\r", b"gs 1\r", b"rsb 3\r"])
    # Three samples from the first, room for 128 bytes, or for 48.
    seed("sontek", "sample-run", bytes([0x84, 0x3A]) + b"".join(run[1:]))
    seed("sontek", "sample-run-small-room", bytes([0x84, 0x12]) + b"".join(run[1:]))
    seed("sontek", "poll-log", bytes([0x85, 0]) + b"".join(replies(plain, [
        b"dir\r", b"od ARG002\r", b"ns\r", b"gs 1\r", b"rsb 2\r", b"od ARG001\r", b"ns\r", b"gs 1\r", b"rsb 3\r"])))
    deployed = meter("--start", "deployed")
    seed("sontek", "last-sample", bytes([0x86, 0]) + b"".join(replies(deployed, [b"\r", b"o"])))
    seed("sontek", "record", bytes([0x87, 0x20]) + sim.transfer_record(bytes(range(40))))
    seed("sontek", "record-longest", bytes([0x87, 0xFF]) + sim.transfer_record(bytes(range(256)) * 9 + bytes(204)))
    copy = meter("--file", "TEST001:4")
    seed("sontek", "copy-file", bytes([0x88, 0]) + b"".join(replies(copy, [b"download TEST001\r"] + [b"a"] * 12 +
                                                                   [b"d"])))
    seed("sontek", "compass", bytes([0x89, 0]) + b"".join(replies(plain, [b"compass\r"])))
    seed("sontek", "ctd", bytes([0x8A, 0]) + b"".join(replies(plain, [b"ctd\r"])))
    seed("sontek", "flow", bytes([0x8B, 0]) + b"".join(replies(meter("--flow", "header"), [b"veq\r"])))
    seed("sontek", "config", bytes([0x8C, 0]) + b"".join(replies(plain, [b"show conf\r"])))


def main():
    settings = "tests/fixtures/settings/"
    for name in ["settings.INI", "settings.CDINI", "persist.ini", "firmware.ini"]:
        seed("profile", name, bytes([0]) + read(settings + name))
    seed("profile", "timing-head.ini", bytes([5]) + read(settings + "timing.ini")[:4000])

    for name in ["_quorix.qcf.txt", "_quorix.qrd.txt"]:
        seed("cfgfile", name, bytes([3, 0x00, 0x04, 0x01]) + read(settings + name))
    seed("cfgfile", "parm.cfg", bytes([2, 0x00, 0x05]) + read("resources/System/_parm.cfg"))
    seed("cfgfile", "arrays", bytes([4, 0x35, 0x06, 0x27, 0x18]) +
         b'Var=5 1 2 3 4 5\nVar=1 0x10\nVar=2 1.5 2.5\nVar="a" "b"\n')
    seed("cryptofile", "content-qcf", bytes([0x06]) + read(settings + "_quorix.qcf.txt"))
    seed("cryptofile", "content-qrd", bytes([0x0A]) + read(settings + "_quorix.qrd.txt"))
    header = b"QXCF\x01\x00\x00\x00" + bytes(range(24))
    seed("cryptofile", "raw-header", bytes([0]) + header + b"\x11" * 40)
    seed("cryptofile", "append-header", bytes([1]) + header + b"\x22" * 40)

    for i, line in enumerate([b'Dev=0x00010002 (120,80) 2 "a.pdf" "b.pdf" "Name" "img.bmp" "Desc"',
                              b'T:12.3 RH:55 P:1013.25 -12 +3.5e-2',
                              b'"quoted" [bracket] ?ident = 0x1F 12 1.5e3',
                              b'1,2,,4;5\t6 (enclosed) end']):
        seed("parser", "line-%d" % i, bytes([i * 2 + (i == 1), 3, 0, 1, 6]) + line)

    seed("devlib_xml", "devlib-head", bytes([0]) + devlib_excerpt(read("resources/DEVLIB/_DEVLIB.XML"), 6))
    seed("devlib_xml", "modbus-server", bytes([1]) + b'<?xml version="1.0"?>\r\n<DorevorDevice Version="1.12" '
         b'Date="2012/07/04" >\r\n\t<ModbusParm Addr="17" BaseReg="40001" SampIntvMin="30" SampOffsMin="2" />\r\n'
         b'\t<ModbusComm Port="3" Baud="19200" Parity="E" DataBit="7" StopBit="2" />\r\n'
         b'\t<ParmList>\r\n\t\t<Parm Pos="10" NID="0x02960001" CustName="Benzene" CustUnit="ppb" XMLTag="BZ" />\r\n'
         b'\t</ParmList>\r\n</DorevorDevice>\r\n')
    coefficients = b"".join(b"<%s>%d.5</%s>" % (n, i, n) for i, n in enumerate(
        [b"Soc", b"offset", b"A", b"B", b"C", b"D0", b"D1", b"D2", b"E", b"Tau20", b"H1", b"H2", b"H3"]))
    seed("devlib_xml", "oxygen", bytes([2]) + b'<OxygenSensor><CalibrationCoefficients equation="1">' +
         coefficients + b"</CalibrationCoefficients></OxygenSensor>")
    seed("devlib_xml", "ntu", bytes([3]) + b"<NTUSensor><CalibrationCoefficients>" + coefficients +
         b"</CalibrationCoefficients></NTUSensor>")

    des = read("resources/DEVLIB/_DEVLIB.DES")
    seed("devlib_catalogue", "devlib-des", bytes([0]) + des[: des.find(b"%endlib", 3000) + 8])
    seed("devlib_catalogue", "420ma-des", bytes([1]) + read("resources/DEVLIB/_420MADEVLIB.DES"))

    nid = read("resources/System/_parm.nid")
    seed("parmdb", "nid-head", bytes([1]) + excerpt_records(
        nid, b"NumGroup", 12, lambda l: re.match(rb"Group\d+=", l) is not None))
    yid = read("resources/System/_parm.yid")
    seed("parmdb", "yid-head", bytes([0]) + excerpt_records(
        yid, b"NumParm", 40, lambda l: re.match(rb"\d+,", l) is not None))
    seed("parmdb", "cfg", bytes([0x82]) + read("resources/System/_parm.cfg"))
    seed("parmdb", "isc", bytes([3]) + read("resources/System/_parm.isc"))

    imports = "tests/fixtures/import/"
    for name in ["csv_ambiguous_date.csv", "csv_ampm_separate.csv", "csv_mdy_header.csv"]:
        seed("import", "csv-" + name, bytes([0, 0x25, 2]) + read(imports + name))
    generic = {"generic_dmy.csv": bytes([1, 0x04, 5, 9, 0, 1, 8, 8, 0, 0, 0]),
               "generic_day_of_year.dat": bytes([1, 0x01, 5, 4, 7, 5, 6, 8, 0, 0, 0]),
               "generic_month_name.csv": bytes([1, 0x0C, 3, 1, 2, 8, 0, 0, 0, 0, 0]),
               "generic_tabs.txt": bytes([1, 0x02, 4, 3, 8, 8, 8, 0, 0, 0, 0])}
    for name, prefix in generic.items():
        seed("import", "generic-" + name, prefix + read(imports + name))
    instrument = "tests/fixtures/instrument/"
    seed("import", "aquadopp-velocity", bytes([2, 1, 17]) + read(instrument + "aquadopp_velocity.bin"))
    seed("import", "aquadopp-profiler", bytes([2, 20, 30]) + read(instrument + "aquadopp_profiler20.bin"))
    seed("import", "maws-log", bytes([3]) + read(instrument + "maws_log.bin"))

    sonde_seeds()
    device_seeds()
    file_seeds()
    xfer_seeds()
    logger_seeds()
    tcplink_seeds()
    pc6file_seeds()
    sontekfile_seeds()
    maws_seeds()
    qdb_seeds()
    odbcvalue_seeds()
    modbusascii_seeds()
    modbusslave_seeds()
    alarmexpr_seeds()
    firmware_seeds()
    xmltagfile_seeds()
    update_seeds()
    isco_seeds()
    ott_seeds()
    keywordlink_seeds()
    clientserver_seeds()
    remoteaccess_seeds()
    instancechannel_seeds()
    onewire_seeds()
    camera_seeds()
    kalesto_seeds()
    df868_seeds()
    partcounter_seeds()
    r7modbus_seeds()
    handar_seeds()
    sontek_seeds()

    if len(sys.argv) > 1:
        env = dict(os.environ, QUORIX_FUZZ_WRITE_SEEDS=os.path.join(CORPUS, "archive"))
        subprocess.run([os.path.join(sys.argv[1], "bin", "fuzz_archive")], env=env, check=True)


if __name__ == "__main__":
    main()
