#!/usr/bin/env python3
"""A throw-away CUPS print server on loopback with one PDF printer.

    print_server.py --events FILE [--printer NAME]

Runs cupsd from a folder of its own (configuration, spool, logs), adds the
printer as the server's default and prints "TCP <port>" when the server
takes requests; a program finds it with CUPS_SERVER=127.0.0.1:<port>. The
printer takes PDF and keeps each job's document as it came: for every job
done, "PRINTED <path>" goes to the events file, <path> being the job's
PDF. The server and its folder go when this program is stopped.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

CUPSD = "/usr/sbin/cupsd"
LPADMIN = "/usr/sbin/lpadmin"
SYSTEM_TMP = "/tmp"

# Writes the job's document under the name of its job number. cupsd runs
# the filter as its unprivileged user, so the folders it reaches are open
# to it; the document is written beside and renamed, so that a job file
# that exists is whole.
FILTER = """#!/bin/sh
# job user title copies options [file]
out="{out}/job-$1.pdf"
cat "${{6:--}}" > "$out.part" && mv "$out.part" "$out"
"""

PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(PDF Printer)"
*ModelName: "PDF Printer"
*ShortNickName: "PDF Printer"
*NickName: "PDF Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 {filter}"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 150dpi
*Resolution 150dpi/150 DPI: "<</HWResolution[150 150]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/Letter: "0 0 612 792"
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: Letter
*PaperDimension Letter/Letter: "612 792"
*PaperDimension A4/A4: "595 842"
"""

CUPSD_CONF = """Listen 127.0.0.1:{port}
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """ServerRoot {root}
RequestRoot {root}/spool
CacheDir {root}/cache
StateDir {root}/state
TempDir {root}/tmp
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
"""


def write(path, text, mode=0o644):
    with open(path, "w") as out:
        out.write(text)
    os.chmod(path, mode)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_listening(port, server, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if server.poll() is not None:
            return False
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def end_with_parent():
    # The server must not outlive this program, however it ends.
    try:
        import ctypes
        ctypes.CDLL("libc.so.6").prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def start_server(root):
    for attempt in range(5):
        port = free_port()
        write(os.path.join(root, "cupsd.conf"), CUPSD_CONF.format(port=port))
        server = subprocess.Popen(
            [CUPSD, "-f", "-c", os.path.join(root, "cupsd.conf"), "-s", os.path.join(root, "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=end_with_parent)
        if wait_listening(port, server, 20):
            return server, port
        server.kill()
        server.wait()
    return None, 0


def add_printer(port, name, ppd):
    host = "127.0.0.1:%d" % port
    for args in (["-p", name, "-E", "-v", "file:///dev/null", "-P", ppd], ["-d", name]):
        result = subprocess.run([LPADMIN, "-h", host] + args, capture_output=True, text=True)
        if result.returncode != 0:
            return result.stderr.strip() or "lpadmin failed"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--printer", default="PdfPrinter")
    args = parser.parse_args()
    for program in (CUPSD, LPADMIN):
        if not os.access(program, os.X_OK):
            print("ERROR %s is missing (packages cups-daemon and cups-client)" % program, flush=True)
            return 1

    # cupsd runs the filter as its own unprivileged user, who must reach
    # the folder: under the system's temporary folder, not the test's own
    # TMPDIR, which may lie in a private home folder.
    root = tempfile.mkdtemp(prefix="print-server-", dir=SYSTEM_TMP)
    server = None

    def stop(*_):
        if server is not None and server.poll() is None:
            server.terminate()
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
        shutil.rmtree(root, ignore_errors=True)
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        os.chmod(root, 0o755)
        out = os.path.join(root, "printed")
        for folder in ("spool", "cache", "state", "log", "tmp", "printed"):
            os.mkdir(os.path.join(root, folder))
        os.chmod(os.path.join(root, "tmp"), 0o1777)
        os.chmod(out, 0o1777)
        filter_path = os.path.join(root, "pdf-filter")
        write(filter_path, FILTER.format(out=out), 0o755)
        ppd = os.path.join(root, "printer.ppd")
        write(ppd, PPD.format(filter=filter_path))
        write(os.path.join(root, "cups-files.conf"), CUPS_FILES_CONF.format(root=root))

        server, port = start_server(root)
        if server is None:
            print("ERROR cupsd did not start", flush=True)
            stop()
        failure = add_printer(port, args.printer, ppd)
        if failure:
            print("ERROR " + failure, flush=True)
            stop()
        print("TCP %d" % port, flush=True)

        events = open(args.events, "a", buffering=1)
        reported = set()
        while server.poll() is None:
            for name in sorted(os.listdir(out)):
                if name.endswith(".pdf") and name not in reported:
                    reported.add(name)
                    events.write("PRINTED %s\n" % os.path.join(out, name))
            time.sleep(0.05)
        events.write("SERVER_ENDED %d\n" % server.returncode)
    finally:
        stop()


if __name__ == "__main__":
    sys.exit(main())
