#include "datasrc/LocalWallTime.h"

#include <algorithm>

namespace {

// No zone changes its clocks twice within a day, so a change is looked for
// a day at a time and then narrowed down to the second.
constexpr __time64_t kChangeSearchStride = kSecondsPerDay;
// A due time that lies more clock changes away than this (none does in a
// real zone) is taken where the clock would show it without them.
constexpr int kMaxClockChanges = 8;
// UTC offsets stay within a day, so the clock shows a wall time no earlier
// than this long before the same time read as UTC.
constexpr __time64_t kBeforeAnyOccurrence = 2 * kSecondsPerDay;

long UtcOffsetAt(__time64_t t)
{
    const auto tt = static_cast<std::time_t>(t);
    std::tm local{};
    if (::localtime_r(&tt, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

// The first instant in (from, to] whose UTC offset differs from the one at
// from; none when the clocks do not change in between.
std::optional<__time64_t> FirstClockChange(__time64_t from, __time64_t to)
{
    const long offset = UtcOffsetAt(from);
    for (__time64_t low = from; low < to;) {
        const __time64_t high = std::min(to, low + kChangeSearchStride);
        if (UtcOffsetAt(high) == offset) {
            low = high;
            continue;
        }
        __time64_t same = low;
        __time64_t changed = high;
        while (changed - same > 1) {
            const __time64_t middle = same + (changed - same) / 2;
            if (UtcOffsetAt(middle) == offset)
                same = middle;
            else
                changed = middle;
        }
        return changed;
    }
    return std::nullopt;
}

} // namespace

long long FloorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

long long FloorMod(long long a, long long b)
{
    return a - FloorDiv(a, b) * b;
}

WallTime WallTimeOf(__time64_t t)
{
    return t + UtcOffsetAt(t);
}

WallTime WallMidnight(WallTime w)
{
    return FloorDiv(w, kSecondsPerDay) * kSecondsPerDay;
}

int WallSecondsOfDay(WallTime w)
{
    return static_cast<int>(FloorMod(w, kSecondsPerDay));
}

int WallWeekday(WallTime w)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(FloorMod(FloorDiv(w, kSecondsPerDay) + 4, 7));
}

std::tm WallFields(WallTime w)
{
    const auto tt = static_cast<std::time_t>(w);
    std::tm fields{};
    ::gmtime_r(&tt, &fields);
    return fields;
}

WallTime MakeWallTime(int year, int month, int day, long long secondsOfDay)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    return static_cast<WallTime>(::timegm(&fields)) + secondsOfDay;
}

std::optional<__time64_t> NextDueInstant(__time64_t after, const NextDueWallTime& nextDue)
{
    __time64_t t = after;
    WallTime shown = WallTimeOf(t);
    std::optional<WallTime> due = nextDue(shown);
    for (int changes = 0; due; ++changes) {
        // When the clock would show it, running on as it does at t.
        const __time64_t reached = t + (*due - shown);
        const std::optional<__time64_t> change =
            changes < kMaxClockChanges ? FirstClockChange(t, reached) : std::nullopt;
        if (!change)
            return reached;
        const WallTime shownAfterChange = WallTimeOf(*change);
        // The clocks went forward onto or over the due time.
        if (shownAfterChange >= *due)
            return *change;
        // The clocks went back: readings up to the one counted from come
        // round again, and a due one among them falls due again. The due
        // time is not looked for afresh otherwise, since the schedule's rule
        // may answer differently on a later day.
        if (shownAfterChange <= shown) {
            const std::optional<WallTime> again = nextDue(shownAfterChange - 1);
            if (again && *again <= shown) {
                if (*again == shownAfterChange)
                    return *change;
                due = again;
            }
        }
        t = *change;
        shown = shownAfterChange;
    }
    return std::nullopt;
}

__time64_t FirstInstantOf(WallTime w)
{
    const std::optional<__time64_t> instant = NextDueInstant(
        w - kBeforeAnyOccurrence, [w](WallTime x) { return x < w ? std::optional<WallTime>(w) : std::nullopt; });
    return instant.value_or(w);
}
