#!/usr/bin/env python3
"""Second opinion on the schedules' due times, from Python's zoneinfo.

Reads cases from stdin, one a line:
    <id> <zone> <now> <op> <args...>
where <now> and any argument written @<local time> are local times in the
zone ("2024-03-31T02:30:00", with "+1" appended for the second of two equal
readings when the clocks go back). Writes one line a case:
    <id> <now> <args as numbers...> = <answer>
the local times given as seconds since 1970 and the answer a time in seconds
since 1970, a count, or "none".

The rule the answers follow: a due time is a reading of the local clock. It
falls due at each instant at which the clock shows it, and, when the clocks
go forward over it, at the instant they jump. Here that is worked out by
listing the due readings around now and finding every instant of each with
zoneinfo (both folds, kept when the instant reads back as the same reading;
a reading no instant shows is in a gap and falls due where the gap ends).

Ops:
    sched <kind> <period> <extra>           CScheduler next time, kinds 2, 3, 4, 6
    first <interval>                        CScheduler first-log time
    count6 <period> <to>                    CScheduler kind 6 fire times in (now, to]
    dailynext <sch...>                      CDailySch next time from now
    dailyfrom <sch...>                      CDailySch next time from now as a slot
    dailycount <sch...> <b>                 CDailySch due times in (now, b]
with <sch...> = mode interval window-start window-end t0 t1 t2 t3 marks offset,
marks "m" and seven 0/1 digits from Sunday. The daily due readings are listed by
stepping the schedule's own rule from four hours before now, which gives the
same readings as stepping from now when every day is marked or now is at
least four hours past midnight (the cases keep to that).
"""

import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

DAY = 86400
LISTING_BEFORE = timedelta(hours=6)


def parse_local(text, zone):
    fold = 0
    if text.endswith("+1"):
        text, fold = text[:-2], 1
    naive = datetime.fromisoformat(text)
    return int(naive.replace(tzinfo=zone, fold=fold).timestamp())


def reading(ts, zone):
    return datetime.fromtimestamp(ts, zone).replace(tzinfo=None)


def instants(wall, zone):
    """Every instant at which the wall reading falls due, in order."""
    found = set()
    for fold in (0, 1):
        ts = int(wall.replace(tzinfo=zone, fold=fold).timestamp())
        if reading(ts, zone) == wall:
            found.add(ts)
    if found:
        return sorted(found)
    # In a gap: the first instant whose reading is later.
    ends = [int(wall.replace(tzinfo=zone, fold=f).timestamp()) for f in (0, 1)]
    low, high = min(ends), max(ends)
    while low < high:
        middle = (low + high) // 2
        if reading(middle, zone) > wall:
            high = middle
        else:
            low = middle + 1
    return [low]


def first_after(walls, now, zone):
    times = [ts for w in walls for ts in instants(w, zone) if ts > now]
    return min(times) if times else None


def midnight_of(ts, zone):
    r = reading(ts, zone)
    return datetime(r.year, r.month, r.day)


# ---------------------------------------------------------------- CScheduler

def grid_walls(now, period, zone):
    """The kind 6 grid of now's day (multiples since its midnight, in both
    directions) around now."""
    midnight = midnight_of(now, zone)
    wall_now = reading(now, zone)
    since = int((wall_now - midnight).total_seconds())
    low = (since - int(LISTING_BEFORE.total_seconds()) - period) // period
    high = (since + int(LISTING_BEFORE.total_seconds()) + period) // period + 2
    return [midnight + timedelta(seconds=k * period) for k in range(low, high)]


def days_in_month(year, month):
    following = datetime(year + month // 12, month % 12 + 1, 1)
    return (following - timedelta(days=1)).day


def local_kind_walls(kind, now, period, zone):
    target = reading(period, zone)
    time_of_day = timedelta(hours=target.hour, minutes=target.minute, seconds=target.second)
    today = midnight_of(now, zone)
    walls = []
    if kind == 2:
        walls = [today + timedelta(days=d) + time_of_day for d in range(-1, 3)]
    elif kind == 3:
        weekday = target.weekday()
        walls = [today + timedelta(days=d) + time_of_day for d in range(-1, 16)
                 if (today + timedelta(days=d)).weekday() == weekday]
    elif kind == 4:
        for step in range(-1, 3):
            months = today.year * 12 + today.month - 1 + step
            year, month = divmod(months, 12)
            day = min(target.day, days_in_month(year, month + 1))
            walls.append(datetime(year, month + 1, day) + time_of_day)
    return walls


def sched_next(kind, period, extra, now, zone):
    walls = grid_walls(now, period, zone) if kind == 6 else local_kind_walls(kind, now, period, zone)
    found = first_after(walls, now, zone)
    return None if found is None else found + extra


def first_log_time(interval, now, zone):
    midnight = midnight_of(now, zone)
    if interval <= 0:
        return instants(midnight, zone)[0]
    times = [ts for w in grid_walls(now, interval, zone) for ts in instants(w, zone) if ts < now]
    return max(times)


def count6(period, start, end, zone):
    count, t = 0, start
    while True:
        t = first_after(grid_walls(t, period, zone), t, zone)
        if t > end:
            return count
        count += 1


# ---------------------------------------------------------------- CDailySch

class Daily:
    def __init__(self, args):
        self.mode, self.interval, self.start, self.end = (int(a) for a in args[:4])
        self.times = [int(a) for a in args[4:8]]
        self.marks = [c == "1" for c in args[8][1:]]
        self.offset = int(args[9])

    def days_to_next(self, weekday):
        for k in range(1, 8):
            if self.marks[(weekday + k) % 7]:
                return k
        return 0

    def seconds_to_next(self, wall, offset):
        """The schedule's own rule, on clock readings."""
        weekday = (wall.weekday() + 1) % 7  # Sunday 0
        s = wall.hour * 3600 + wall.minute * 60 + wall.second
        days = self.days_to_next(weekday)
        if days == 0:
            return None

        def next_day(first):
            return (DAY - s) + first + (days - 1) * DAY + offset

        delta = None
        if self.mode == 0:
            if self.interval <= 0:
                return None
            delta = next_day(self.start)
            if s < self.end:
                slot = self.start
                while slot + offset <= s:
                    slot += self.interval
                if slot + offset <= self.end:
                    delta = slot + offset - s
        elif self.mode == 1:
            if self.times[0] < 0:
                return None
            delta = next_day(self.times[0])
            for t in self.times:
                if t < 0:
                    break
                if t + offset > s:
                    delta = t + offset - s
                    break
        return delta if delta is not None and delta > 0 else None

    def walls(self, now, zone, offset):
        wall = reading(now, zone) - timedelta(hours=4)
        end = reading(now, zone) + timedelta(days=40)
        found = []
        while wall <= end and len(found) < 5000:
            seconds = self.seconds_to_next(wall, offset)
            if seconds is None:
                break
            wall += timedelta(seconds=seconds)
            found.append(wall)
        return found

    def next_from_now(self, now, zone):
        return first_after(self.walls(now, zone, self.offset), now, zone)

    def next_from(self, t, zone):
        slot = first_after(self.walls(t, zone, 0), t, zone)
        return None if slot is None else slot + self.offset

    def count(self, a, b, zone):
        count, c = 0, a
        while c <= b:
            due = self.next_from(c, zone)
            if due is None:
                return 0
            if due > b:
                break
            count += 1
            c = max(due, due - self.offset) + 1
        return count


# ---------------------------------------------------------------- driver

def answer(op, args, now, zone):
    if op == "sched":
        return sched_next(args[0], args[1], args[2], now, zone)
    if op == "first":
        return first_log_time(args[0], now, zone)
    if op == "count6":
        return count6(args[0], now, args[1], zone)
    daily = Daily(args[:10])
    if op == "dailynext":
        return daily.next_from_now(now, zone)
    if op == "dailyfrom":
        return daily.next_from(now, zone)
    if op == "dailycount":
        return daily.count(now, args[10], zone)
    raise ValueError("unknown op " + op)


def main():
    for line in sys.stdin:
        fields = line.split()
        if not fields:
            continue
        case_id, zone_name, now_text, op = fields[:4]
        zone = ZoneInfo(zone_name)
        now = parse_local(now_text, zone)
        args = []
        for a in fields[4:]:
            if a.startswith("@"):
                args.append(parse_local(a[1:], zone))
            elif a.lstrip("-").isdigit():
                args.append(int(a))
            else:
                args.append(a)
        result = answer(op, args, now, zone)
        shown = " ".join(str(a) for a in args)
        print(f"{case_id} {now} {shown} = {'none' if result is None else result}", flush=True)


if __name__ == "__main__":
    main()
