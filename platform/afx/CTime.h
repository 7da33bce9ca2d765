#pragma once
// CTime and CTimeSpan: a moment as seconds since 1970-01-01 00:00 UTC and a
// signed length of time in seconds, both 64-bit.
//
// Calendar fields are read in local time (the TZ of the process) except in
// the Gmt variants. A time can be broken down into fields only between
// 1970-01-01 00:00:00 UTC and 3000-12-31 23:59:59 UTC, the range stored
// files were written for; outside it the field getters return 0, the Tm
// getters return nullptr and Format returns an empty string.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <compare>
#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() noexcept = default;
    CTimeSpan(__time64_t seconds) noexcept : m_span(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

    LONGLONG GetDays() const noexcept { return m_span / 86400; }
    LONGLONG GetTotalHours() const noexcept { return m_span / 3600; }
    LONGLONG GetTotalMinutes() const noexcept { return m_span / 60; }
    LONGLONG GetTotalSeconds() const noexcept { return m_span; }
    // The part of the span below one day, hour or minute; negative for a
    // negative span.
    LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONG GetSeconds() const noexcept { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const noexcept { return m_span; }

    CTimeSpan operator+(CTimeSpan other) const noexcept { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const noexcept { return CTimeSpan(m_span - other.m_span); }
    CTimeSpan& operator+=(CTimeSpan other) noexcept { m_span += other.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan other) noexcept { m_span -= other.m_span; return *this; }
    CTimeSpan operator-() const noexcept { return CTimeSpan(-m_span); }
    bool operator==(const CTimeSpan&) const noexcept = default;
    auto operator<=>(const CTimeSpan&) const noexcept = default;

    // %D whole days, %H hours (00-23), %M minutes (00-59), %S seconds
    // (00-59), %% a per-cent sign; anything else is copied as written.
    CString Format(LPCTSTR pFormat) const;
    CString Format(UINT nFormatID) const;

private:
    __time64_t m_span = 0;
};

class CTime {
public:
    static CTime GetCurrentTime() noexcept;

    CTime() noexcept = default;
    CTime(__time64_t time) noexcept : m_time(time) {}
    // Local calendar time; nDST -1 lets the time-zone rules decide daylight
    // saving, 0 or 1 forces it. Fields out of their range are carried over
    // (month 13 is January of the next year, day 0 the last day of the month
    // before), as the C library does. A moment that cannot be represented
    // (year before 1900, before 1970 UTC, after 3000) gives the time -1, which
    // callers test for; it is not rejected.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1) noexcept;

    CTime& operator=(__time64_t time) noexcept { m_time = time; return *this; }

    __time64_t GetTime() const noexcept { return m_time; }

    // Fill *ptm and return it, or return nullptr when the time cannot be
    // broken down (see above).
    struct tm* GetGmtTm(struct tm* ptm) const;
    struct tm* GetLocalTm(struct tm* ptm) const;

    int GetYear() const;
    int GetMonth() const;      // 1-12
    int GetDay() const;        // 1-31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

    CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
    CTimeSpan operator-(CTime other) const noexcept { return CTimeSpan(m_time - other.m_time); }
    CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }
    bool operator==(const CTime&) const noexcept = default;
    auto operator<=>(const CTime&) const noexcept = default;

    // strftime-style text with the codes and English names of the "C"
    // locale of the original platform: %c is "%m/%d/%y %H:%M:%S", %x
    // "%m/%d/%y", %X "%H:%M:%S". A '#' after the '%' drops leading zeros of
    // a number (%#d, %#m, %#I, %#H, %#y ...) and selects the long forms
    // %#x "Tuesday, March 5, 1995" and %#c "Tuesday, March 5, 1995, 14:41:29".
    // An unknown code is copied as written.
    CString Format(LPCTSTR pFormat) const;
    CString FormatGmt(LPCTSTR pFormat) const;
    CString Format(UINT nFormatID) const;
    CString FormatGmt(UINT nFormatID) const;

private:
    __time64_t m_time = 0;
};
