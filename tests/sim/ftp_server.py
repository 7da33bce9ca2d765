#!/usr/bin/env python3
"""A throw-away FTP server on loopback for the web-post upload tests.

    ftp_server.py --events FILE --root DIR --user NAME --password WORD

Prints "TCP <port>" when it listens; writes "STORED <path>" to the events
file for each file received, "LOGIN <user>" and "FAILED_LOGIN <user>" for
log-ins, "MKD <path>" when a client makes a folder.

    --perm LETTERS   the user's pyftpdlib permissions (default: all);
                     "elr" refuses every upload
    --drop-on-store  closes the control connection when a STOR or APPE
                     comes, as a server that goes away mid-delivery
    --endless-list KIND  answers LIST with a listing that does not end
                     (it stops at 64 MB): "lines" of plain files, or
                     one "line" without a line break; writes "ENDLESS_LIST"
"""
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import BufferedIteratorProducer, FTPHandler
from pyftpdlib.servers import FTPServer


# Where an endless listing gives up, so that a client without a cap still
# ends (with far more than any folder of its own holds).
ENDLESS_LIST_BYTES = 64 * 1024 * 1024


def endless_listing(kind):
    if kind == "lines":
        line = b"-rw-r--r--   1 owner    group        1200 Jan 15 10:00 Quorix_DDR_%08d.csv\r\n"
        chunk = b"".join(line % i for i in range(800))
    else:
        chunk = b"x" * 65536
    sent = 0
    while sent < ENDLESS_LIST_BYTES:
        sent += len(chunk)
        yield chunk


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--perm", default="elradfmwMT")
    parser.add_argument("--drop-on-store", action="store_true")
    parser.add_argument("--endless-list", choices=("lines", "line"))
    args = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)

    events = open(args.events, "a", buffering=1)

    class Handler(FTPHandler):
        def on_login(self, username):
            events.write("LOGIN %s\n" % username)

        def on_login_failed(self, username, password):
            events.write("FAILED_LOGIN %s\n" % username)

        def on_file_received(self, file):
            events.write("STORED %s\n" % file)

        def on_incomplete_file_received(self, file):
            events.write("INCOMPLETE %s\n" % file)

        def ftp_STOR(self, file, mode="w"):
            if args.drop_on_store:
                events.write("DROPPED %s\n" % file)
                self.close()
                return None
            return FTPHandler.ftp_STOR(self, file, mode)

        def ftp_LIST(self, path):
            if not args.endless_list:
                return FTPHandler.ftp_LIST(self, path)
            events.write("ENDLESS_LIST\n")
            producer = BufferedIteratorProducer(endless_listing(args.endless_list))
            self.push_dtp_data(producer, isproducer=True, cmd="LIST")
            return path

        def ftp_MKD(self, path):
            events.write("MKD %s\n" % path)
            return FTPHandler.ftp_MKD(self, path)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm=args.perm)
    Handler.authorizer = authorizer
    Handler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("TCP %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
