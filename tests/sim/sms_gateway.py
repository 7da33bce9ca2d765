#!/usr/bin/env python3
"""A loopback stand-in for an SMS gateway that takes one GET per message.

    sms_gateway.py --events FILE [--code N] [--reply FILE] [--http-status N]

GET /http/sendmsg?api_id=..&user=..&password=..&to=..&text=..&from=..
(any further parameters are logged too). The query is read with parse_qs.
The reply is plain text:
    ID: <message number>
    STATUSCODE=<N>          (200 unless --code says otherwise)
    TIMESTAMP=<UTC time>
or the bytes of the --reply file; --http-status answers with that HTTP
status instead of 200.

Prints "TCP <port>" when it listens; writes one event line per request:
    SMS to=<to> text=<text> api_id=<id> from=<from> korvane=<present|absent>
    BAD <path> <reason>
"""
import argparse
import http.server
import threading
import time
from urllib.parse import parse_qs, urlsplit

import httpsim


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--code", default="200")
    parser.add_argument("--reply")
    parser.add_argument("--http-status", type=int, default=200)
    args = parser.parse_args()
    event = httpsim.locked_event_logger(args.events)
    lock = threading.Lock()
    counter = [0]

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def answer(self, body):
            self.send_response(args.http_status)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            parts = urlsplit(self.path)
            try:
                if parts.path != "/http/sendmsg":
                    raise ValueError("no such path")
                query = {k: v[0] for k, v in parse_qs(parts.query, keep_blank_values=True,
                                                      strict_parsing=True).items()}
                event("SMS to=%s text=%s api_id=%s from=%s korvane=%s" % (
                    query["to"], query["text"], query["api_id"], query["from"],
                    "present" if "korvane" in query else "absent"))
            except (KeyError, ValueError) as e:
                event("BAD %s %s" % (self.path, e))
                self.answer(b"ERR: bad request\n")
                return
            if args.reply:
                self.answer(open(args.reply, "rb").read())
                return
            with lock:
                counter[0] += 1
                number = counter[0]
            self.answer(("ID: %d\nSTATUSCODE=%s\nTIMESTAMP=%s\n" % (
                number, args.code, time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime()))).encode())

    httpsim.serve_on_loopback(Handler)


if __name__ == "__main__":
    main()
