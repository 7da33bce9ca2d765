#!/usr/bin/env python3
"""A loopback web server for the software update tests.

    web_server.py --events FILE --root DIR [--cut NAME] [--redirect NAME=URL]

Serves the files of DIR. A file named by --cut is announced with its full
length but only its first half is sent before the connection closes (a
server that stops mid-file); a name given to --redirect answers 302 to the
URL. Prints "TCP <port>" when it listens and "GET <path>" per request.
"""
import argparse
import http.server
import os
import socketserver


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--redirect", action="append", default=[])
    args = parser.parse_args()
    events = open(args.events, "a", buffering=1)
    redirects = dict(item.split("=", 1) for item in args.redirect)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.root, **kw)

        def log_message(self, *a):
            pass

        def do_GET(self):
            name = self.path.lstrip("/")
            events.write("GET %s\n" % self.path)
            if name in redirects:
                self.send_response(302)
                self.send_header("Location", redirects[name])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if name in args.cut:
                with open(os.path.join(args.root, name), "rb") as f:
                    data = f.read()
                self.send_response(200)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            super().do_GET()

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True

    server = Server(("127.0.0.1", 0), Handler)
    print("TCP %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
