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

// The inverse of DaysFromMarchEpoch: the date of a day number (days since
// 1 March of year 0), by 400-year eras of 146097 days.
void DateFromMarchEpoch(long nDays, int& nYear, int& nMonth, int& nDay)
{
    const long nEra = (nDays >= 0 ? nDays : nDays - 146096) / 146097;
    const long nDayOfEra = nDays - nEra * 146097;
    const long nYearOfEra = (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
    const long nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
    const long nMonthFromMarch = (5 * nDayOfYear + 2) / 153;
    nDay = static_cast<int>(nDayOfYear - (153 * nMonthFromMarch + 2) / 5 + 1);
    nMonth = static_cast<int>(nMonthFromMarch < 10 ? nMonthFromMarch + 3 : nMonthFromMarch - 9);
    nYear = static_cast<int>(nYearOfEra + nEra * 400 + (nMonth <= 2 ? 1 : 0));
}

bool PelkTimeCountInRange(int nValue, int nLow, int nHigh)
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
    if (!PelkTimeCountInRange(nYear, kFirstYear, kLastYear) || !PelkTimeCountInRange(nMonth, 1, 12) || !PelkTimeCountInRange(local.tm_mday, 1, 31) ||
        !PelkTimeCountInRange(local.tm_hour, 0, 23) || !PelkTimeCountInRange(local.tm_min, 0, 59) || !PelkTimeCountInRange(local.tm_sec, 0, 59))
        return -1;
    const long nDays = DaysFromMarchEpoch(nYear, nMonth, local.tm_mday) - DaysFromMarchEpoch(1984, 3, 1);
    return nDays * kSecondsPerDay + local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

std::tm* PelkSecsToTm(std::tm* pTm, long nSecs)
{
    long nDays = nSecs / kSecondsPerDay;
    long nSecOfDay = nSecs % kSecondsPerDay;
    if (nSecOfDay < 0) {
        nSecOfDay += kSecondsPerDay;
        --nDays;
    }
    const long nEpochDay = DaysFromMarchEpoch(1984, 3, 1) + nDays;
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    DateFromMarchEpoch(nEpochDay, nYear, nMonth, nDay);

    *pTm = std::tm{};
    pTm->tm_sec = static_cast<int>(nSecOfDay % 60);
    pTm->tm_min = static_cast<int>(nSecOfDay / 60 % 60);
    pTm->tm_hour = static_cast<int>(nSecOfDay / 3600);
    pTm->tm_mday = nDay;
    pTm->tm_mon = nMonth - 1;
    pTm->tm_year = nYear - 1900;
    // Day 0 of the count (1 March 1984) was a Thursday.
    constexpr int kThursday = 4;
    pTm->tm_wday = static_cast<int>(((nDays % 7) + 7 + kThursday) % 7);
    pTm->tm_yday = static_cast<int>(nEpochDay - DaysFromMarchEpoch(nYear, 1, 1));
    pTm->tm_isdst = -1;
    return pTm;
}
