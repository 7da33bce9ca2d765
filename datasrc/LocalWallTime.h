#pragma once
// Local wall-clock time for the schedules. Their due times are readings of
// the local clock: a date and a time of day. A wall time here is such a
// reading counted in seconds as if the local calendar were UTC, so that days,
// weeks and months step by calendar fields, never by a number of real seconds
// that a change of the clocks would upset.
//
// One rule turns due wall times into instants: a wall time falls due at each
// instant at which the local clock shows it (twice in the hour the clocks
// repeat when they go back), and at the instant the clocks jump over it when
// they go forward.

#include "platform/afx/AfxTypes.h"

#include <ctime>
#include <functional>
#include <optional>

using WallTime = long long;

constexpr long long kSecondsPerDay = 86400;

// What the local clock shows at an instant.
WallTime WallTimeOf(__time64_t t);
// The wall time of the midnight that begins w's day.
WallTime WallMidnight(WallTime w);
// Seconds since that midnight, 0 to 86399.
int WallSecondsOfDay(WallTime w);
// 0 = Sunday to 6 = Saturday.
int WallWeekday(WallTime w);
// The calendar fields of a wall time, as gmtime gives them.
std::tm WallFields(WallTime w);
// The wall time of a date (month 1 to 12; fields out of range carry over)
// plus seconds after its midnight.
WallTime MakeWallTime(int year, int month, int day, long long secondsOfDay);

// The first due wall time strictly after a wall time, or none when the
// schedule has none.
using NextDueWallTime = std::function<std::optional<WallTime>(WallTime)>;

// The first instant strictly after `after` at which a due wall time falls
// due by the rule above; none when the schedule has no due time.
std::optional<__time64_t> NextDueInstant(__time64_t after, const NextDueWallTime& nextDue);

// The first instant at which a wall time falls due.
__time64_t FirstInstantOf(WallTime w);

// Division and remainder that round towards minus infinity.
long long FloorDiv(long long a, long long b);
long long FloorMod(long long a, long long b);
