#!/usr/bin/env python3
"""A loopback HTTP server that answers every GET or POST in a way that keeps
a careless client busy.

    hostile_http.py --events FILE --mode trickle|flood [--head TEXT]
                    [--limit-s N] [--limit-bytes N]

trickle: the status line and headers at once, then one byte of body every
         0.3 s (about 3 bytes a second, above any "1 byte a second" stall
         limit), for up to --limit-s seconds (40).
flood:   the body begins with --head (its "\\n" become line breaks), then
         filler lines as fast as the client reads, up to --limit-bytes
         (200 MB).
Neither announces a length, so the body ends only when the connection
closes (HTTP/1.0).

Prints "TCP <port>" when it listens; writes "REQUEST <method> <path>" per
request and, when its answer ends, "DONE sent=<bytes> <how>" where how is
"limit" (the server gave up) or "client-gone" (the client hung up).
"""
import argparse
import http.server
import time

import httpsim


class ClientGone(Exception):
    def __init__(self, sent):
        super().__init__(sent)
        self.sent = sent


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--mode", choices=("trickle", "flood"), required=True)
    parser.add_argument("--head", default="")
    parser.add_argument("--limit-s", type=float, default=40.0)
    parser.add_argument("--limit-bytes", type=int, default=200 * 1024 * 1024)
    args = parser.parse_args()
    event = httpsim.locked_event_logger(args.events)
    head = args.head.replace("\\n", "\n").encode()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, *a):
            pass

        def answer(self):
            event("REQUEST %s %s" % (self.command, self.path))
            length = int(self.headers.get("Content-Length", "0") or "0")
            if length:
                self.rfile.read(length)
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.wfile.flush()
            sent = 0
            try:
                if args.mode == "trickle":
                    sent = self.trickle()
                else:
                    sent = self.flood()
            except ClientGone as gone:
                event("DONE sent=%d client-gone" % gone.sent)
                return
            event("DONE sent=%d limit" % sent)

        def trickle(self):
            sent = 0
            end = time.monotonic() + args.limit_s
            while time.monotonic() < end:
                self.write_counted(b"x", sent)
                sent += 1
                time.sleep(0.3)
            return sent

        def flood(self):
            self.write_counted(head, 0)
            sent = len(head)
            chunk = b"filler filler filler filler filler filler filler\n" * 1300
            while sent < args.limit_bytes:
                self.write_counted(chunk, sent)
                sent += len(chunk)
            return sent

        def write_counted(self, data, sent_before):
            # A broken connection is reported with the bytes sent so far.
            try:
                self.wfile.write(data)
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                raise ClientGone(sent_before)

        do_GET = answer
        do_POST = answer

    httpsim.serve_on_loopback(Handler)


if __name__ == "__main__":
    main()
