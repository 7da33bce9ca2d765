"""A ZAPS LiquID water-quality station for polled_sim.py. It answers the
single character "D" (0x44) with one line ended by a carriage return: its
date and time as "M/D/YYYY H:M:S", then its latest values, comma-separated.
Any other byte is ignored.

  --values TEXT    the values part of the reply, as sent (default
                   "12.5,7.25,1013")
  --stamp TEXT     the date and time field as sent (default the clock's, in
                   the station's form); a bad date is given here
  --silent-count N the first N requests get no answer (-1: none ever)
  --cut            replies lose their carriage return and last character,
                   as a line cut off on the wire

Events: "REQUEST" per "D" received, "REPLY <line>" per line sent, "SILENT"
per request left unanswered.
"""

import time


class ZapsStation:
    @staticmethod
    def add_arguments(parser):
        parser.add_argument("--values", default="12.5,7.25,1013")
        parser.add_argument("--stamp")
        parser.add_argument("--silent-count", type=int, default=0)
        parser.add_argument("--cut", action="store_true")

    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send = send
        self.requests = 0

    def stamp(self):
        if self.args.stamp is not None:
            return self.args.stamp
        now = time.localtime()
        return "%d/%d/%d %d:%d:%d" % (now.tm_mon, now.tm_mday, now.tm_year, now.tm_hour, now.tm_min, now.tm_sec)

    def on_bytes(self, data):
        out = b""
        for byte in data:
            if byte != 0x44:
                continue
            self.requests += 1
            self.log("REQUEST")
            silent = self.args.silent_count
            if silent < 0 or self.requests <= silent:
                self.log("SILENT")
                continue
            line = self.stamp()
            if self.args.values:
                line += "," + self.args.values
            self.log("REPLY " + line)
            out += (line[:-1] if self.args.cut else line + "\r").encode("ascii")
        if out:
            self.send(out)

    def tick(self, now):
        return None
