#!/usr/bin/env python3
"""A throw-away SMTP server on loopback for the mail tests (aiosmtpd).

    smtp_server.py --events FILE --out DIR [--user NAME --password WORD]
                   [--cert PEM --key PEM [--implicit-tls]] [--fault KIND]
                   [--release FILE] [--low-port]

Prints "TCP <port>" when it listens. With --user, a log-in is required
(LOGIN and PLAIN through the authenticator, CRAM-MD5 by the handler's own
exchange); with --cert and --key, STARTTLS is offered and required before
MAIL; with --implicit-tls as well, TLS starts with the first byte (SMTPS)
and STARTTLS is not offered. Events, one line each: "AUTH-COMMAND tls=0|1"
when an AUTH command arrives (before it is looked at), "AUTH <mechanism>
<login> OK|FAILED", "RCPT <address>", "MAIL <summary file>" for each message
taken.

Each message taken is read back with Python's email parser into
DIR/mail-N.txt, lines "key=value" (values with line breaks escaped as
"\\n"); body_raw is the body part as it came, before its transfer
encoding was undone. The body text goes to DIR/mail-N.body and the attachment's bytes
to DIR/mail-N.attachment. A ".csv" attachment is also read with Python's
csv reader into the field attachment_csv: its rows as lines, the cells of a
row joined by "|".

Faults: reject-rcpt (550 to RCPT), reject-data (554 after DATA), drop-rcpt
(the link is cut at RCPT), drop-data (the link is cut after the data),
silent (accepts connections and never answers), refuse-starttls (STARTTLS
is offered, answered with 454, and a log-in is taken over the plain link),
hold-auth (the answer to AUTH waits until the --release file exists, at most
60 s).
"""
import argparse
import asyncio
import csv
import hashlib
import hmac
import io
import os
import socket
import ssl
import time
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, MISSING, syntax


def escape(text):
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def address_fields(header, prefix):
    if header is None or not header.addresses:
        return {prefix + "_name": "", prefix + "_addr": ""}
    first = header.addresses[0]
    return {prefix + "_name": first.display_name, prefix + "_addr": first.addr_spec}


def summarise(raw, envelope, out_dir, number):
    message = BytesParser(policy=policy.default).parsebytes(raw)
    fields = {
        "envelope_from": envelope.mail_from,
        "envelope_rcpt": ",".join(envelope.rcpt_tos),
        "to": ",".join(a.addr_spec for a in message["To"].addresses) if message["To"] else "",
        "subject": str(message["Subject"]) if message["Subject"] is not None else "",
        "has_subject": "1" if message["Subject"] is not None else "0",
        "multipart": "1" if message.is_multipart() else "0",
        "tls": "1" if envelope.tls else "0",
        "login": envelope.login or "",
        "peer": envelope.peer,
        "message_id": str(message["Message-ID"]) if message["Message-ID"] is not None else "",
    }
    fields.update(address_fields(message["From"], "from"))
    fields.update(address_fields(message["Reply-To"], "reply_to"))
    body = message.get_body(preferencelist=("html", "plain"))
    base = os.path.join(out_dir, "mail-%d" % number)
    if body is not None:
        fields["body_type"] = body.get_content_type()
        fields["body_charset"] = body.get_content_charset() or ""
        fields["body_raw"] = body.get_payload(decode=False) if not body.is_multipart() else ""
        with open(base + ".body", "w", encoding="utf-8") as f:
            f.write(body.get_content())
    attachments = list(message.iter_attachments())
    fields["attachments"] = str(len(attachments))
    if attachments:
        fields["attachment_name"] = attachments[0].get_filename() or ""
        payload = attachments[0].get_payload(decode=True)
        with open(base + ".attachment", "wb") as f:
            f.write(payload)
        if fields["attachment_name"].lower().endswith(".csv"):
            rows = csv.reader(io.StringIO(payload.decode("utf-8", "replace"), newline=""))
            fields["attachment_csv"] = "\n".join("|".join(row) for row in rows)
    with open(base + ".txt", "w", encoding="utf-8") as f:
        for key, value in fields.items():
            f.write("%s=%s\n" % (key, escape(value)))
    return base + ".txt"


def bind_low_port(listener):
    import random
    for port in random.sample(range(20000, 32000), 200):
        try:
            listener.bind(("127.0.0.1", port))
            return
        except OSError:
            continue
    raise SystemExit("no free port below 32000")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--fault", default="none")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--release")
    parser.add_argument("--low-port", action="store_true",
                        help="listen below 32000, where the settings page takes a port")
    args = parser.parse_args()

    events = open(args.events, "a", buffering=1)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if args.low_port:
        bind_low_port(listener)
    else:
        listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    port = listener.getsockname()[1]

    if args.fault == "silent":
        print("TCP %d" % port, flush=True)
        held = []
        while True:
            connection, _ = listener.accept()
            held.append(connection)  # never answered, never closed

    counter = {"n": 0}

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, options):
            events.write("RCPT %s\n" % address)
            if args.fault == "reject-rcpt":
                return "550 5.1.1 No such user here"
            if args.fault == "drop-rcpt":
                server.transport.abort()
                return "250 OK"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            if args.fault == "reject-data":
                return "554 5.6.0 Message refused"
            if args.fault == "drop-data":
                server.transport.abort()
                return "250 OK"
            counter["n"] += 1
            envelope.tls = (session.ssl is not None
                            or server.transport.get_extra_info("sslcontext") is not None)
            envelope.peer = session.peer[0]
            login = getattr(session.auth_data, "login", None) or b""
            envelope.login = login.decode(errors="replace")
            path = summarise(envelope.original_content, envelope, args.out, counter["n"])
            events.write("MAIL %s\n" % path)
            return "250 Message accepted for delivery"

        async def auth_CRAM__MD5(self, server, arguments):
            challenge = ("<%d.%d@quorix-test>" % (os.getpid(), time.time_ns())).encode()
            response = await server.challenge_auth(challenge)
            if response is MISSING:
                return AuthResult(success=False, handled=True)
            login, _, digest = response.decode(errors="replace").rpartition(" ")
            expected = hmac.new(args.password.encode(), challenge, hashlib.md5).hexdigest()
            ok = login == args.user and hmac.compare_digest(digest, expected)
            events.write("AUTH CRAM-MD5 %s %s\n" % (login, "OK" if ok else "FAILED"))
            # Not handled on failure: the server answers 535 as real ones do.
            return AuthResult(success=ok, handled=ok, auth_data=LoginPassword(login.encode(), b""))

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode(errors="replace")
        ok = login == args.user and auth_data.password.decode(errors="replace") == args.password
        events.write("AUTH %s %s %s\n" % (mechanism, login, "OK" if ok else "FAILED"))
        return AuthResult(success=ok, handled=ok, auth_data=auth_data)

    tls_context = None
    if args.cert:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.cert, args.key)

    async def released():
        deadline = time.monotonic() + 60
        while not os.path.exists(args.release) and time.monotonic() < deadline:
            await asyncio.sleep(0.02)

    class Server(SMTP):
        @syntax("AUTH <mechanism>")
        async def smtp_AUTH(self, arg):
            secured = self._tls_protocol is not None or self.transport.get_extra_info("sslcontext") is not None
            events.write("AUTH-COMMAND tls=%d\n" % (1 if secured else 0))
            if args.fault == "hold-auth":
                await released()
            return await super().smtp_AUTH(arg)

        @syntax("STARTTLS", when="tls_context")
        async def smtp_STARTTLS(self, arg):
            if args.fault == "refuse-starttls":
                await self.push("454 4.7.0 TLS not available due to temporary reason")
                return
            return await super().smtp_STARTTLS(arg)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    starttls_context = None if args.implicit_tls else tls_context
    refuse = args.fault == "refuse-starttls"

    def factory():
        return Server(Handler(), hostname="quorix-test", loop=loop,
                      authenticator=authenticator if args.user else None,
                      auth_required=bool(args.user), auth_require_tls=False,
                      tls_context=starttls_context,
                      require_starttls=bool(starttls_context) and not refuse)

    implicit = tls_context if args.implicit_tls else None
    loop.run_until_complete(loop.create_server(factory, sock=listener, ssl=implicit))
    print("TCP %d" % port, flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
