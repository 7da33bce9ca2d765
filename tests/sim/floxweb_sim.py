#!/usr/bin/env python3
"""A loopback stand-in for the FloxwebLIVE web data service.

    floxweb_sim.py --events FILE [--status PATH=CODE] [--fail-nth PATH=N]
                   [--stall PATH] [--reset PATH] [--reply PATH=FILE]
                   [--tstamp VALUE] [--tls PEM]

Five endpoints take form-encoded POST bodies (read with parse_qs):
  device/register   username, password, id
  device/setup      xml: the setup document
  data/upload       xml: the data document
  data/lastupload   DevUID, ParmNo; answers {"TStamp":"YYYY-MM-DD hh:mm:ss"}
                    with the newest sample stored for them (UTC), or the
                    value of --tstamp, or an empty value when none is known
  alarm/status      DevUID, status
Documents are read with xml.etree. PATH is an endpoint as above (without the
leading slash). --status answers every request to PATH with CODE; --fail-nth
answers the Nth request to PATH with 500; --stall never answers; --reset
closes the connection without a reply; --reply sends the file's bytes as
the reply body. Several values of each may be given. --tls serves https
with the certificate and key of the PEM file.

Prints "TCP <port>" when it listens. Writes one event line per request and
per document element it took, to the events file:
  REQUEST <path> version=<HTTP version> type=<content type> length=<n>
  REGISTER user=<u> password=<p> id=<id>
  SETUP version=<v> devices=<n>
  SETUP-DEV uid=<uid> devid=<id> name=<name> offset=<s> sensors=<n> parms=<n>
  UPLOAD dev=<uid> parms=<n> samples=<n>    (samples of an upload answered
                                            with another code than 200 are
                                            not kept for data/lastupload)
  SAMPLE dev=<uid> parm=<no> tstamp=<t> value=<v>
  LASTUPLOAD dev=<uid> parm=<no> reply=<value>
  STATUS dev=<uid> status=<word>
  BAD <path> <reason>          a body or document that does not read
  ANSWER <path> <code>
  STALL <path> / RESET <path>
"""
import argparse
import calendar
import http.server
import socket
import struct
import threading
import time
import xml.etree.ElementTree as ET
from urllib.parse import parse_qs

import httpsim

ENDPOINTS = ("device/register", "device/setup", "data/upload", "data/lastupload", "alarm/status")


def pairs(items):
    out = {}
    for item in items:
        key, value = item.split("=", 1)
        out[key] = value
    return out


def text_of(element, tag):
    child = element.find(tag)
    if child is None or child.text is None:
        raise ValueError("missing <%s>" % tag)
    return child.text


def tstamp_to_reply(tstamp):
    t = time.strptime(tstamp, "%Y%m%d%H%M%S")
    return time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(calendar.timegm(t)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--status", action="append", default=[])
    parser.add_argument("--fail-nth", action="append", default=[])
    parser.add_argument("--stall", action="append", default=[])
    parser.add_argument("--reset", action="append", default=[])
    parser.add_argument("--reply", action="append", default=[])
    parser.add_argument("--tstamp")
    parser.add_argument("--tls")
    args = parser.parse_args()
    event = httpsim.locked_event_logger(args.events)
    lock = threading.Lock()
    statuses = {k: int(v) for k, v in pairs(args.status).items()}
    fail_nth = {k: int(v) for k, v in pairs(args.fail_nth).items()}
    replies = {k: open(v, "rb").read() for k, v in pairs(args.reply).items()}
    counts = {}
    newest = {}  # (uid, parm no) -> newest TStamp text

    def fields(body):
        # Every key must come once; a value may be empty.
        parsed = parse_qs(body, keep_blank_values=True, strict_parsing=True)
        return {k: v[0] for k, v in parsed.items()}

    def register(form, keep):
        event("REGISTER user=%s password=%s id=%s" % (form["username"], form["password"], form["id"]))
        return b'{"result":"ok"}\n'

    def setup(form, keep):
        root = ET.fromstring(form["xml"])
        if root.tag != "Korvane":
            raise ValueError("root <%s>" % root.tag)
        devices = root.findall("Dev")
        lists = root.findall("SensorList")
        if len(devices) != len(lists):
            raise ValueError("%d devices, %d sensor lists" % (len(devices), len(lists)))
        event("SETUP version=%s devices=%d" % (text_of(root, "Version"), len(devices)))
        for dev, sensors in zip(devices, lists):
            uid = text_of(dev, "DevUID")
            if text_of(sensors, "DevUID") != uid:
                raise ValueError("sensor list of another device")
            parms = sensors.findall("Sensor/ParmList/Parm")
            event("SETUP-DEV uid=%s devid=%s name=%s offset=%s sensors=%d parms=%d" % (
                uid, text_of(dev, "DevID"), text_of(dev, "Name"), text_of(dev, "Offset"),
                len(sensors.findall("Sensor")), len(parms)))
        return b'{"result":"ok"}\n'

    def upload(form, keep):
        root = ET.fromstring(form["xml"])
        uid = text_of(root, "DevUID")
        parms = root.findall("ParmList/Parm")
        samples = []
        for parm in parms:
            number = text_of(parm, "ParmNo")
            for data in parm.findall("DataList/Data"):
                tstamp = text_of(data, "TStamp")
                time.strptime(tstamp, "%Y%m%d%H%M%S")
                samples.append((number, tstamp, float(text_of(data, "Value"))))
        event("UPLOAD dev=%s parms=%d samples=%d" % (uid, len(parms), len(samples)))
        for number, tstamp, value in samples:
            event("SAMPLE dev=%s parm=%s tstamp=%s value=%r" % (uid, number, tstamp, value))
            key = (uid, number)
            if keep and tstamp > newest.get(key, ""):
                newest[key] = tstamp
        return b'{"result":"ok"}\n'

    def lastupload(form, keep):
        uid, number = form["DevUID"], form["ParmNo"]
        if args.tstamp is not None:
            value = args.tstamp
        elif (uid, number) in newest:
            value = tstamp_to_reply(newest[(uid, number)])
        else:
            value = ""
        event("LASTUPLOAD dev=%s parm=%s reply=%s" % (uid, number, value))
        return ('{"TStamp":"%s"}\n' % value).encode()

    def status(form, keep):
        event("STATUS dev=%s status=%s" % (form["DevUID"], form["status"]))
        return b'{"result":"ok"}\n'

    handlers = dict(zip(ENDPOINTS, (register, setup, upload, lastupload, status)))

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def answer(self, path, code, body):
            event("ANSWER %s %d" % (path, code))
            self.send_response(code)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            path = self.path.lstrip("/")
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length).decode("latin-1")
            event("REQUEST %s version=%s type=%s length=%d" % (
                self.path, self.request_version, self.headers.get("Content-Type"), length))
            with lock:
                counts[path] = counts.get(path, 0) + 1
                nth = counts[path]
            if path in args.stall:
                event("STALL %s" % path)
                time.sleep(3600)
                return
            if path in args.reset:
                event("RESET %s" % path)
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.close_connection = True
                self.connection.close()
                return
            handler = handlers.get(path)
            if handler is None:
                self.answer(path, 404, b"no such endpoint\n")
                return
            code = statuses.get(path, 200)
            if fail_nth.get(path) == nth:
                code = 500
            try:
                # Samples of a refused upload are not kept.
                reply = handler(fields(body), code == 200)
            except (KeyError, ValueError, ET.ParseError) as e:
                event("BAD %s %s" % (path, e))
                self.answer(path, 400, b"bad request\n")
                return
            self.answer(path, code, replies.get(path, reply))

    httpsim.serve_on_loopback(Handler, args.tls)


if __name__ == "__main__":
    main()
