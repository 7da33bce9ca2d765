#include "platform/afx/CTime.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// 3000-12-31 23:59:59 UTC: the last moment stored times are broken down for.
constexpr __time64_t kLastBreakableTime = 32503679999LL;
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 3000;

constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// The C library's localtime and mktime read the TZ variable again and look
// at the zone file (a stat of /etc/localtime) on every call, and opening a
// project converts hundreds of thousands of times. The conversions here use
// the reentrant forms, which do neither, and have the zone read again when
// TZ differs from the value last read, or when a second has passed since
// the last look at the zone file (a changed file is then read again).
class CTimeZoneFreshness {
public:
    void Refresh()
    {
        const char* tz = std::getenv("TZ");
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(m_mutex);
        const bool bTzChanged = !m_bRead || (tz != nullptr) != m_bHadTz || (tz != nullptr && m_tz != tz);
        if (!bTzChanged && now < m_nextLook)
            return;
        ::tzset();
        m_bRead = true;
        m_bHadTz = tz != nullptr;
        m_tz = tz != nullptr ? tz : "";
        m_nextLook = now + std::chrono::seconds(1);
    }

private:
    std::mutex m_mutex;
    bool m_bRead = false;
    bool m_bHadTz = false;
    std::string m_tz;
    std::chrono::steady_clock::time_point m_nextLook;
};

void RefreshTimeZone()
{
    static CTimeZoneFreshness freshness;
    freshness.Refresh();
}

bool Breakable(__time64_t t)
{
    return t >= 0 && t <= kLastBreakableTime;
}

bool BreakDown(__time64_t t, bool local, struct tm& out)
{
    if (!Breakable(t))
        return false;
    const std::time_t value = static_cast<std::time_t>(t);
    if (!local)
        return ::gmtime_r(&value, &out) != nullptr;
    RefreshTimeZone();
    return ::localtime_r(&value, &out) != nullptr;
}

// The local time of the calendar fields where that is unambiguous: the
// zone's offset is the same for 26 hours either side of the fields read as
// UTC (no change of offset can fall between), and a daylight-saving flag
// asked for is the one in force. Anything else (a change of offset near,
// a flag that does not hold) is left to mktime, whose rules decide it.
bool CalendarToTimeWithoutZoneChange(const struct tm& fields, std::time_t& out)
{
    constexpr std::time_t kSpan = 26 * 3600;
    struct tm utc = fields;
    utc.tm_isdst = 0;
    const std::time_t wall = ::timegm(&utc);
    if (wall == static_cast<std::time_t>(-1))
        return false;
    struct tm probe {};
    long offset = 0;
    for (const std::time_t at : {wall - kSpan, wall, wall + kSpan}) {
        if (::localtime_r(&at, &probe) == nullptr)
            return false;
        if (at != wall - kSpan && probe.tm_gmtoff != offset)
            return false;
        offset = probe.tm_gmtoff;
    }
    const std::time_t value = wall - offset;
    if (::localtime_r(&value, &probe) == nullptr || probe.tm_gmtoff != offset)
        return false;
    if (fields.tm_isdst >= 0 && (fields.tm_isdst > 0) != (probe.tm_isdst > 0))
        return false;
    out = value;
    return true;
}

std::time_t CalendarToTime(struct tm& fields)
{
    RefreshTimeZone();
    std::time_t value = 0;
    if (CalendarToTimeWithoutZoneChange(fields, value))
        return value;
    return std::mktime(&fields);
}

// ---------------------------------------------------------------------------
// Time formatting

// As "%0*d" with the width digits (1 with dropZeros) would write it; the
// fields of a time are put together here without the formatter, which took
// most of a format's time (the log stamps each line it writes).
std::string Number(int value, int digits, bool dropZeros)
{
    const int width = dropZeros ? 1 : digits;
    char text[32];
    if (value < 0) {
        std::snprintf(text, sizeof text, "%0*d", width, value);
        return text;
    }
    const auto written = std::to_chars(text, text + sizeof text, value);
    const auto length = static_cast<int>(written.ptr - text);
    std::string number;
    if (length < width)
        number.assign(static_cast<std::size_t>(width - length), '0');
    number.append(text, static_cast<std::size_t>(length));
    return number;
}

std::string ShortName(const char* name)
{
    return std::string(name, 3);
}

int Hour12(const struct tm& t)
{
    const int h = t.tm_hour % 12;
    return h == 0 ? 12 : h;
}

std::string LongDate(const struct tm& t)
{
    return std::string(kDayNames[t.tm_wday]) + ", " + kMonthNames[t.tm_mon] + " " + Number(t.tm_mday, 2, true) + ", " +
           Number(t.tm_year + 1900, 4, true);
}

std::string ShortDate(const struct tm& t)
{
    return Number(t.tm_mon + 1, 2, false) + "/" + Number(t.tm_mday, 2, false) + "/" + Number(t.tm_year % 100, 2, false);
}

std::string ClockTime(const struct tm& t)
{
    return Number(t.tm_hour, 2, false) + ":" + Number(t.tm_min, 2, false) + ":" + Number(t.tm_sec, 2, false);
}

// Codes the C library renders the same on every platform; '#' strips their
// leading zeros when they are numbers.
std::string ViaStrftime(const struct tm& t, char code, bool dropZeros)
{
    const char format[] = {'%', code, '\0'};
    char text[128];
    const std::size_t n = std::strftime(text, sizeof text, format, &t);
    std::string result(text, n);
    if (!dropZeros)
        return result;
    std::size_t zeros = 0;
    while (zeros + 1 < result.size() && result[zeros] == '0')
        ++zeros;
    return result.substr(zeros);
}

// One conversion; false when the code is unknown.
bool FormatCode(const struct tm& t, char code, bool alt, std::string& out)
{
    switch (code) {
    case 'a': out += ShortName(kDayNames[t.tm_wday]); return true;
    case 'A': out += kDayNames[t.tm_wday]; return true;
    case 'b': case 'h': out += ShortName(kMonthNames[t.tm_mon]); return true;
    case 'B': out += kMonthNames[t.tm_mon]; return true;
    case 'c': out += alt ? LongDate(t) + ", " + ClockTime(t) : ShortDate(t) + " " + ClockTime(t); return true;
    case 'x': out += alt ? LongDate(t) : ShortDate(t); return true;
    case 'X': case 'T': out += ClockTime(t); return true;
    case 'D': out += ShortDate(t); return true;
    case 'F': out += Number(t.tm_year + 1900, 4, false) + "-" + Number(t.tm_mon + 1, 2, false) + "-" + Number(t.tm_mday, 2, false); return true;
    case 'R': out += Number(t.tm_hour, 2, false) + ":" + Number(t.tm_min, 2, false); return true;
    case 'r': out += Number(Hour12(t), 2, false) + ":" + Number(t.tm_min, 2, false) + ":" + Number(t.tm_sec, 2, false) + (t.tm_hour < 12 ? " AM" : " PM"); return true;
    case 'p': out += t.tm_hour < 12 ? "AM" : "PM"; return true;
    case 'd': out += Number(t.tm_mday, 2, alt); return true;
    case 'e': out += alt ? Number(t.tm_mday, 1, true) : (t.tm_mday < 10 ? " " : "") + Number(t.tm_mday, 1, true); return true;
    case 'H': out += Number(t.tm_hour, 2, alt); return true;
    case 'I': out += Number(Hour12(t), 2, alt); return true;
    case 'm': out += Number(t.tm_mon + 1, 2, alt); return true;
    case 'M': out += Number(t.tm_min, 2, alt); return true;
    case 'S': out += Number(t.tm_sec, 2, alt); return true;
    case 'y': out += Number(t.tm_year % 100, 2, alt); return true;
    case 'Y': out += Number(t.tm_year + 1900, 4, alt); return true;
    case 'C': out += Number((t.tm_year + 1900) / 100, 2, alt); return true;
    case 'w': out += Number(t.tm_wday, 1, alt); return true;
    case 'j': case 'U': case 'W': case 'u': case 'V': case 'g': case 'G': out += ViaStrftime(t, code, alt); return true;
    case 'z': case 'Z': out += ViaStrftime(t, code, false); return true;
    case 'n': out += '\n'; return true;
    case 't': out += '\t'; return true;
    case '%': out += '%'; return true;
    default: return false;
    }
}

CString FormatTm(const struct tm& t, LPCTSTR pFormat)
{
    std::string out;
    const char* p = pFormat == nullptr ? "" : pFormat;
    while (*p != '\0') {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        const bool alt = *p == '#';
        if (alt)
            ++p;
        if (*p == '\0') {
            out.append(start, p);
            break;
        }
        if (!FormatCode(t, *p, alt, out))
            out.append(start, p + 1);
        ++p;
    }
    return CString(std::move(out));
}

CString FormatTime(__time64_t time, bool local, LPCTSTR pFormat)
{
    struct tm t {};
    if (!BreakDown(time, local, t))
        return CString();
    return FormatTm(t, pFormat);
}

CString LoadFormat(UINT nFormatID)
{
    CString format;
    format.LoadString(nFormatID);
    return format;
}

} // namespace

// ---------------------------------------------------------------------------
// CTimeSpan

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
    : m_span(nSecs + 60 * (nMins + 60 * (nHours + 24 * static_cast<__time64_t>(lDays))))
{
}

CString CTimeSpan::Format(LPCTSTR pFormat) const
{
    CString out;
    const char* p = pFormat == nullptr ? "" : pFormat;
    while (*p != '\0') {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char code = p[1];
        switch (code) {
        case 'D': out.AppendFormat("%I64d", GetDays()); break;
        case 'H': out.AppendFormat("%02d", GetHours()); break;
        case 'M': out.AppendFormat("%02d", GetMinutes()); break;
        case 'S': out.AppendFormat("%02d", GetSeconds()); break;
        case '%': out += '%'; break;
        case '\0': out += '%'; return out;
        default: out += '%'; out += code; break;
        }
        p += 2;
    }
    return out;
}

CString CTimeSpan::Format(UINT nFormatID) const
{
    return Format(LoadFormat(nFormatID));
}

// ---------------------------------------------------------------------------
// CTime

CTime CTime::GetCurrentTime() noexcept
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return CTime(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) noexcept : m_time(-1)
{
    if (nYear < kFirstYear || nYear > kLastYear)
        return;
    struct tm t {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    const std::time_t value = CalendarToTime(t);
    if (value == static_cast<std::time_t>(-1) || !Breakable(value))
        return;
    m_time = value;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    if (ptm == nullptr || !BreakDown(m_time, false, *ptm))
        return nullptr;
    return ptm;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    if (ptm == nullptr || !BreakDown(m_time, true, *ptm))
        return nullptr;
    return ptm;
}

int CTime::GetYear() const
{
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_year + 1900 : 0;
}

int CTime::GetMonth() const
{
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_mon + 1 : 0;
}

int CTime::GetDay() const
{
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_mday : 0;
}

int CTime::GetHour() const
{
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_hour : 0;
}

int CTime::GetMinute() const
{
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_min : 0;
}

int CTime::GetSecond() const
{
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_sec : 0;
}

int CTime::GetDayOfWeek() const
{
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_wday + 1 : 0;
}

CString CTime::Format(LPCTSTR pFormat) const
{
    return FormatTime(m_time, true, pFormat);
}

CString CTime::FormatGmt(LPCTSTR pFormat) const
{
    return FormatTime(m_time, false, pFormat);
}

CString CTime::Format(UINT nFormatID) const
{
    return Format(LoadFormat(nFormatID));
}

CString CTime::FormatGmt(UINT nFormatID) const
{
    return FormatGmt(LoadFormat(nFormatID));
}
