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

// Two-digit years wrap at 1984: 84..99 are the 1900s, 0..83 the 2000s.
int FullYear(int nYear)
{
    constexpr int kTwoDigitLimit = 100;
    constexpr int kTmYearLimit = 1000;
    if (nYear >= 0 && nYear < kTwoDigitLimit)
        return (nYear + 16) % 100 + 1984;
    if (nYear >= kTwoDigitLimit && nYear < kTmYearLimit)
        return nYear + 1900;
    return nYear;
}

} // namespace

long PelkDayNumber(int nMonth, int nDay, int nYear)
{
    const int nFullYear = FullYear(nYear);
    if (!PelkTimeCountInRange(nMonth, 1, 12) || !PelkTimeCountInRange(nDay, 1, 31) ||
        !PelkTimeCountInRange(nFullYear, kFirstYear, kLastYear))
        return -1;
    // The day count is linear in the day of the month, so a day past the
    // month's end lands on the first days of the next month.
    return DaysFromMarchEpoch(nFullYear, nMonth, nDay) - DaysFromMarchEpoch(1984, 3, 1);
}

long PelkTimeFromFields(int nMonth, int nDay, int nYear, int nHour, int nMinute, int nSecond)
{
    const long nDays = PelkDayNumber(nMonth, nDay, nYear);
    if (nDays < 0 || !PelkTimeCountInRange(nHour, 0, 23) || !PelkTimeCountInRange(nMinute, 0, 59) ||
        !PelkTimeCountInRange(nSecond, 0, 59))
        return -1;
    return nDays * kSecondsPerDay + nHour * 3600L + nMinute * 60L + nSecond;
}

long PelkTimeFromTm(const std::tm& fields)
{
    return PelkTimeFromFields(fields.tm_mon + 1, fields.tm_mday, fields.tm_year, fields.tm_hour, fields.tm_min,
                              fields.tm_sec);
}

long TimeToPelkSecs(const CTime& time)
{
    std::tm local{};
    if (time.GetLocalTm(&local) == nullptr)
        return -1;
    return PelkTimeFromTm(local);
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
