"""The maker's CDOM sensor for polled_sim.py. It prints its readings by
itself, one line of comma-separated numbers ended by CR LF, every --period-ms
milliseconds, and takes no commands.

  --values TEXT    the line's readings, as sent (default eleven readings
                   "1.5,2.5,...,11.5")
  --damaged TEXT   this line instead, from the --good-count+1-th line on
  --good-count N   lines of --values before the damaged ones (default 0)
  --silent         print nothing
  --period-ms N    the time between lines (default 20)

Events: "LINE <n>" per 100 lines printed (so that a test can wait for the
sensor to be running).
"""

DEFAULT_VALUES = ",".join("%d.5" % (k + 1) for k in range(11))


class CdomSensor:
    @staticmethod
    def add_arguments(parser):
        parser.add_argument("--values", default=DEFAULT_VALUES)
        parser.add_argument("--damaged")
        parser.add_argument("--good-count", type=int, default=0)
        parser.add_argument("--silent", action="store_true")
        parser.add_argument("--period-ms", type=int, default=20)

    def __init__(self, args, log, send):
        self.args = args
        self.log = log
        self.send = send
        self.lines = 0
        self.next_line = 0.0

    def on_bytes(self, data):
        pass

    def tick(self, now):
        if self.args.silent:
            return None
        if now < self.next_line:
            return self.next_line
        self.next_line = now + self.args.period_ms / 1000.0
        self.send(self.line())
        return self.next_line

    def line(self):
        damaged = self.args.damaged is not None and self.lines >= self.args.good_count
        text = self.args.damaged if damaged else self.args.values
        self.lines += 1
        if self.lines % 100 == 1:
            self.log("LINE %d" % self.lines)
        return (text + "\r\n").encode("ascii")
