#!/usr/bin/env python3
"""A raw peer of the client/server protocol for tests.

Connects to 127.0.0.1:<port> (from --from <address> when given) and runs its
steps in order, printing one line per result:

  frame:<hex>     sends the bytes as one frame body ("%06d" header added)
  raw:<hex>       sends the bytes as they are
  recv            reads one frame: "REPLY <hex of header and body>", or
                  "EOF" when the server closed, "NOREPLY" after 5 s
  eof             "EOF" when the server closes within 5 s, else "OPEN"
  close           closes the connection
  hold:<n>        opens n more connections, each sends a ping frame and
                  reads its answer: one line "HOLD <i> REPLY|EOF|NOREPLY";
                  the connections stay open until the script ends
  wait            waits for a line on stdin before going on
"""
import socket
import sys

TIMEOUT = 5.0
PING = b"000004D2PING\0"


def frame(body):
    return b"%06d" % len(body) + body


def read_exact(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def read_frame(sock):
    try:
        header = read_exact(sock, 6)
        if header is None:
            return "EOF"
        body = read_exact(sock, int(header))
        if body is None:
            return "EOF"
        return "REPLY " + (header + body).hex()
    except socket.timeout:
        return "NOREPLY"
    except ConnectionResetError:
        return "EOF"


def connect(port, source):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.settimeout(TIMEOUT)
    if source:
        sock.bind((source, 0))
    sock.connect(("127.0.0.1", port))
    return sock


def main():
    args = sys.argv[1:]
    source = None
    if args[0] == "--from":
        source = args[1]
        args = args[2:]
    port = int(args[0])
    sock = connect(port, source)
    held = []
    for step in args[1:]:
        if step.startswith("frame:"):
            sock.sendall(frame(bytes.fromhex(step[6:])))
        elif step.startswith("raw:"):
            sock.sendall(bytes.fromhex(step[4:]))
        elif step == "recv":
            print(read_frame(sock), flush=True)
        elif step == "eof":
            try:
                print("EOF" if sock.recv(1) == b"" else "OPEN", flush=True)
            except socket.timeout:
                print("OPEN", flush=True)
            except ConnectionResetError:
                print("EOF", flush=True)
        elif step == "close":
            sock.close()
        elif step.startswith("hold:"):
            for i in range(int(step[5:])):
                extra = connect(port, source)
                extra.sendall(frame(PING))
                print("HOLD %d %s" % (i, read_frame(extra).split(" ")[0]), flush=True)
                held.append(extra)
        elif step == "wait":
            sys.stdin.readline()
    for extra in held:
        extra.close()


if __name__ == "__main__":
    main()
