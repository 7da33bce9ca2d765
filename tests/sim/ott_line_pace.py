#!/usr/bin/env python3
"""ott_sim.py with an instrument that starts each reply as a serial line
would: no sooner than the time one byte takes at the port's speed after the
command's carriage return. Arguments as ott_sim.py; --kind paced (the
default here) wraps the plain OTT device.

The memory image command is answered after such a pause: a link that drops
what arrives in the first millisecond after its command (an echo, a relay
logger's stray byte) must still see the whole image."""

import sys
import time

import ott_sim

# Ten bits per byte at 9600 baud, with a margin for a loaded machine's
# scheduling.
REPLY_START_S = 0.05


class PacedOttDevice(ott_sim.OttDevice):
    def on_image(self, text, line):
        time.sleep(REPLY_START_S)
        super().on_image(text, line)


ott_sim.KINDS["paced"] = "ott_line_pace:PacedOttDevice"

if __name__ == "__main__":
    if "--kind" not in sys.argv:
        sys.argv += ["--kind", "paced"]
    ott_sim.main()
