#include "datasrc/CDataSrcSchedule.h"

#include <ctime>

namespace {
CDataSrcScheduleFactory* g_factory = nullptr;
}

CDataSrcScheduleFactory* GetDataSrcScheduleFactory()
{
    return g_factory;
}

void SetDataSrcScheduleFactory(CDataSrcScheduleFactory* pFactory)
{
    g_factory = pFactory;
}

namespace {

std::time_t LocalMidnight(std::time_t now)
{
    std::tm local{};
    ::localtime_r(&now, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1; // let the zone say whether midnight is summer time
    return std::mktime(&local);
}

} // namespace

CTime FirstScheduleTime(CTime now, int nIntervalSeconds)
{
    const std::time_t t = now.GetTime();
    const std::time_t midnight = LocalMidnight(t);
    if (nIntervalSeconds <= 0)
        return CTime(midnight);
    const long long elapsed = static_cast<long long>(t - midnight);
    // The largest k with k * interval < elapsed (k may be -1 at midnight).
    long long k = elapsed / nIntervalSeconds;
    if (k * nIntervalSeconds >= elapsed)
        --k;
    return CTime(static_cast<std::time_t>(midnight + k * nIntervalSeconds));
}
