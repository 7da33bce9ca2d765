#!/usr/bin/env python3
"""Python's zoneinfo reading of logger stamps: each stamp's fields, broken
down as UTC, taken as a wall-clock time of the zone (the earlier of a
repeated hour; a skipped hour with the offset before the change). Prints
one epoch second per stamp.

Usage: wall_clock_reference.py ZONE STAMP...
"""

import sys
from datetime import datetime, timezone
from zoneinfo import ZoneInfo


def main():
    zone = ZoneInfo(sys.argv[1])
    for stamp in sys.argv[2:]:
        fields = datetime.fromtimestamp(int(stamp), timezone.utc)
        local = fields.replace(tzinfo=zone, fold=0)
        print(int(local.timestamp()))


if __name__ == "__main__":
    main()
