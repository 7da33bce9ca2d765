"""What the loopback HTTP simulators share: an event log the request threads
write to for the tests, and a threaded server on a free loopback port that
announces itself ("TCP <port>")."""

import http.server
import socketserver
import ssl
import threading


def locked_event_logger(path):
    """A function that appends one line per event to path, safe to call from
    several request threads; line breaks inside an event become spaces so
    that each event stays one line."""
    events = open(path, "a", buffering=1, encoding="utf-8")
    lock = threading.Lock()

    def log(line):
        with lock:
            events.write(line.replace("\n", " ") + "\n")

    return log


def serve_on_loopback(handler, certificate=None):
    """Serves handler's requests, each on its own thread, from a free loopback
    port (over TLS with the certificate chain file when one is given); prints
    "TCP <port>" once it listens, then serves until the process ends."""

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True

    server = Server(("127.0.0.1", 0), handler)
    if certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("TCP %d" % server.server_address[1], flush=True)
    server.serve_forever()
