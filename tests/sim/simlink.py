"""What the pseudo-terminal simulators share: the end of the line they serve,
their event log for the tests, and a quiet end on SIGTERM."""

import os
import signal
import sys
import termios
import tty


def end_quietly_on_sigterm():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))


def event_logger(path):
    """A function that appends one line per event to path (none: drops them)."""
    events = open(path, "a", buffering=1) if path else None

    def log(text):
        if events:
            events.write(text + "\n")

    return log


def open_raw_pty(baud=9600):
    """A raw pseudo-terminal at the given speed; announces the device path the
    program opens ("PTY /dev/pts/N") and returns the master side."""
    master, slave = os.openpty()
    tty.setraw(slave)
    attrs = termios.tcgetattr(slave)
    attrs[4] = attrs[5] = getattr(termios, "B%d" % baud)
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    print("PTY %s" % os.ttyname(slave), flush=True)
    return master
