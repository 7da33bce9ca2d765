#!/usr/bin/env python3
"""Builds the seed corpora of the harnesses from the test fixtures and the
shipped data files. Each seed starts with the bytes by which its harness
picks a reader. Run from anywhere; with a fuzzing build folder as argument
the archive seeds are written by the archive harness itself."""

import os
import re
import subprocess
import sys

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
    seed("parmdb", "cfg", bytes([2]) + read("resources/System/_parm.cfg"))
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

    if len(sys.argv) > 1:
        env = dict(os.environ, QUORIX_FUZZ_WRITE_SEEDS=os.path.join(CORPUS, "archive"))
        subprocess.run([os.path.join(sys.argv[1], "bin", "fuzz_archive")], env=env, check=True)


if __name__ == "__main__":
    main()
