#include "comm/PelkTimeCount.h"

#include <ctime>

namespace {

constexpr int kFirstYear = 1985;
constexpr int kLastYear = 2051;
constexpr long kSecondsPerDay = 86400;

// Days since 1 March of year 0 in the proleptic Gregorian calendar; a year
// that starts in March puts the leap day at its end.
long DaysFromMarchEpoch(int nYear, int nMonth, int nDay)
{
    const int nMarchYear = nMonth <= 2 ? nYear - 1 : nYear;
    const int nMonthFromMarch = (nMonth + 9) % 12;
    const long nYearDays = 365L * nMarchYear + nMarchYear / 4 - nMarchYear / 100 + nMarchYear / 400;
    const long nMonthDays = (153L * nMonthFromMarch + 2) / 5;
    return nYearDays + nMonthDays + nDay - 1;
}

bool InRange(int nValue, int nLow, int nHigh)
{
    return nValue >= nLow && nValue <= nHigh;
}

} // namespace

long TimeToPelkSecs(const CTime& time)
{
    std::tm local{};
    if (time.GetLocalTm(&local) == nullptr)
        return -1;
    const int nYear = local.tm_year + 1900;
    const int nMonth = local.tm_mon + 1;
    if (!InRange(nYear, kFirstYear, kLastYear) || !InRange(nMonth, 1, 12) || !InRange(local.tm_mday, 1, 31) ||
        !InRange(local.tm_hour, 0, 23) || !InRange(local.tm_min, 0, 59) || !InRange(local.tm_sec, 0, 59))
        return -1;
    const long nDays = DaysFromMarchEpoch(nYear, nMonth, local.tm_mday) - DaysFromMarchEpoch(1984, 3, 1);
    return nDays * kSecondsPerDay + local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}
