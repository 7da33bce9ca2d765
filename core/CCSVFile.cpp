#include "core/CCSVFile.h"

#include "core/CDebugObj.h"
#include "core/CParser.h"
#include "core/CTimeStampData.h"
#include "core/ImportDefinition.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

CCSVLayoutPrompt* g_pLayoutPrompt = nullptr;

// The readers' line buffer.
constexpr int kLineBufferSize = 1024;

constexpr const char* kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string ToLower(const char* text)
{
    std::string result(text);
    for (char& ch : result)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return result;
}

std::string ToUpper(const char* text)
{
    std::string result(text);
    for (char& ch : result)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return result;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Two-digit years: below 70 in this century, else in the last one.
int FixUpYear(int nYear)
{
    if (nYear < 70)
        return nYear + 2000;
    if (nYear < 100)
        return nYear + 1900;
    return nYear;
}

// The local time of the fields, when the 32-bit time of a sample can hold
// it. Out-of-range fields are carried over as the C library does.
bool MakeSampleTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond, CTime& result)
{
    const CTime time(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    if (time.GetTime() < 0 || time.GetTime() > INT32_MAX)
        return false;
    result = time;
    return true;
}

bool IsLeapYear(int nYear)
{
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int DaysInMonth(int nYear, int nMonth)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : kDays[nMonth - 1];
}

// Whether the fields name a real date and time of day. The calendar would
// carry 02/30 over to March and 25:00 to the next day: a reading stored at a
// time its file never gave. 24:00:00 is the end of the day, as some loggers
// write midnight.
bool IsCalendarTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    if (!InRange(nMonth, 1, 12) || !InRange(nDay, 1, DaysInMonth(nYear, nMonth)))
        return false;
    if (nHour == 24)
        return nMinute == 0 && nSecond == 0;
    return InRange(nHour, 0, 23) && InRange(nMinute, 0, 59) && InRange(nSecond, 0, 59);
}

// A value field read as a whole decimal number. A field that is text, has
// text after its number, was cut at the token length or does not give a
// finite number is no value: read as 0, or cut short, it would be stored as
// a good reading the file never held.
bool ParseDecimalValue(const CParseToken& token, double& value)
{
    if (token.m_nKind == TOKEN_TOO_LONG)
        return false;
    const char* text = token.m_szText;
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool FitsSampleTime(__time64_t time)
{
    return time >= 0 && time <= INT32_MAX;
}

void ReportBadTime(int nMonth, int nDay, int nYear, int nHour, int nMinute, int nSecond)
{
    GetDebugObj().DiagPrintf("Bad time/date: %d/%d/%d %d:%d:%d\r\n", nMonth, nDay, nYear, nHour, nMinute, nSecond);
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long days, int& nYear, int& nMonth, int& nDay)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    nDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    nMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    nYear = static_cast<int>(yoe + era * 400 + (nMonth <= 2 ? 1 : 0));
}

// Day number 25569 is 1970-01-01 in the count of days since 30 December
// 1899.
constexpr long long kDayNumberOf1970 = 25569;

bool IsMissingValueText(const char* text)
{
    return *text == '\0' || std::strcmp(text, "nul") == 0 || std::strcmp(text, "null") == 0 ||
           std::strcmp(text, "NaN") == 0;
}

void StoreMissing(CTimeStampData& sample, CTime time)
{
    sample.SetTime(time);
    sample.SetValue(CCSVFile::kMissingValue);
    sample.SetInvalid();
}

// The fields of one line of a generic import: a tab-delimited line is cut
// into its columns one to one (an empty column stays a column), any other
// line into the tokens of the comma-delimited form.
class CRecordFields {
public:
    CRecordFields(LPCTSTR lpszLine, char chDelim) : m_parser(kLineBufferSize, chDelim), m_bTabs(chDelim == '\t')
    {
        m_parser.SetString(lpszLine);
    }

    // The next field's text, or nullptr when the line has no more fields.
    const char* Next()
    {
        if (!m_bTabs) {
            const CParseToken* pToken = m_parser.GetNextToken();
            return pToken != nullptr ? pToken->m_szText : nullptr;
        }
        if (m_parser.IsEnd())
            return nullptr;
        const CParseToken* pToken = m_parser.GetNextField();
        m_text = pToken->m_szText;
        const size_t first = m_text.find_first_not_of(" \r\n");
        const size_t last = m_text.find_last_not_of(" \r\n");
        m_text = first == std::string::npos ? std::string() : m_text.substr(first, last - first + 1);
        return m_text.c_str();
    }

private:
    CParser m_parser;
    bool m_bTabs;
    std::string m_text;
};

// What the fields of one import line said about its time.
struct CRecordTimeFields {
    int nMonth = 0;
    int nDay = 0;
    int nYear = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    double dSeconds = 0.0; // the day-of-year form's real seconds
    int nDayOfYear = 0;
    bool bDate = false;
    bool bTime = false;
    bool bYear = false;
    bool bDayOfYear = false;
};

} // namespace

CCSVLayoutPrompt* GetCSVLayoutPrompt()
{
    return g_pLayoutPrompt;
}

void SetCSVLayoutPrompt(CCSVLayoutPrompt* pPrompt)
{
    g_pLayoutPrompt = pPrompt;
}

CCSVFile::CCSVFile() = default;

CCSVFile::CCSVFile(LPCTSTR lpszFileName) : CBaseFile(lpszFileName) {}

void CCSVFile::Rewind()
{
    try {
        SeekToBegin();
    } catch (CFileException* e) {
        e->Delete();
    }
    m_nLineCount = 0;
}

// ---------------------------------------------------------------------------
// The layout of the CSV import

BOOL CCSVFile::ChooseDateTimeLayout()
{
    m_layout = CCSVDateTimeLayout();
    Rewind();
    while (!m_layout.IsComplete()) {
        const char* line = GetNextLine();
        if (line == nullptr)
            break;
        ExamineLayoutLine(line);
    }
    Rewind();

    if (m_layout.IsComplete())
        return TRUE;
    CCSVLayoutPrompt* pPrompt = GetCSVLayoutPrompt();
    if (pPrompt == nullptr) {
        GetDebugObj().DiagPrintf("Unknown date and time format in '%s'; nobody can be asked.\r\n", m_strPath.GetString());
        return FALSE;
    }
    CCSVDateTimeLayout chosen = m_layout;
    if (!pPrompt->AskLayout(chosen))
        return FALSE;
    m_layout = chosen;
    return TRUE;
}

void CCSVFile::ExamineLayoutLine(LPCTSTR lpszLine)
{
    CParser parser(kLineBufferSize, ',');
    parser.SetString(lpszLine);
    const CParseToken* pField = parser.GetNextField();
    const char* field = pField->m_szText;
    const bool bSlash = std::strchr(field, '/') != nullptr;
    const bool bColon = std::strchr(field, ':') != nullptr;
    std::string lower = ToLower(field);
    bool bAm = Contains(lower, "am");
    bool bPm = Contains(lower, "pm");

    // Header words such as "m/d/y h:m:s".
    if (bSlash && m_layout.nDate == CCSVDateTimeLayout::DateUnknown) {
        if (Contains(lower, "m/d/y") || Contains(lower, "mm/dd/yy"))
            m_layout.nDate = CCSVDateTimeLayout::DateMDY;
        else if (Contains(lower, "d/m/y") || Contains(lower, "dd/mm/yy"))
            m_layout.nDate = CCSVDateTimeLayout::DateDMY;
        else if (Contains(lower, "y/m/d") || Contains(lower, "yy/mm/dd"))
            m_layout.nDate = CCSVDateTimeLayout::DateYMD;
        if (m_layout.nDate != CCSVDateTimeLayout::DateUnknown) {
            if (Contains(lower, "h:m:s") || Contains(lower, "hh:mm:ss"))
                m_layout.nTime = CCSVDateTimeLayout::TimeHMS;
            else if (Contains(lower, "h:m") || Contains(lower, "hh:mm"))
                m_layout.nTime = CCSVDateTimeLayout::TimeHM;
        }
    }

    // The numbers of a date and time.
    int d1 = 0;
    int d2 = 0;
    int d3 = 0;
    if (m_layout.nDate == CCSVDateTimeLayout::DateUnknown || m_layout.nTime == CCSVDateTimeLayout::TimeUnknown) {
        int h = 0;
        int m = 0;
        int s = 0;
        if (bSlash && bColon) {
            if (std::sscanf(field, "%d/%d/%d %d:%d:%d", &d1, &d2, &d3, &h, &m, &s) == 6)
                m_layout.nTime = CCSVDateTimeLayout::TimeHMS;
            else if (std::sscanf(field, "%d/%d/%d %d:%d", &d1, &d2, &d3, &h, &m) == 5)
                m_layout.nTime = CCSVDateTimeLayout::TimeHM;
        } else if (bSlash && std::sscanf(field, "%d/%d/%d", &d1, &d2, &d3) == 3) {
            const std::string next = ToLower(parser.GetNextField()->m_szText);
            bAm = Contains(next, "am");
            bPm = Contains(next, "pm");
            if (std::sscanf(next.c_str(), "%d:%d:%d", &h, &m, &s) == 3) {
                m_layout.nTime = CCSVDateTimeLayout::TimeHMS;
                m_layout.nSeparate = 1;
            } else if (std::sscanf(next.c_str(), "%d:%d", &h, &m) == 2) {
                m_layout.nTime = CCSVDateTimeLayout::TimeHM;
                m_layout.nSeparate = 1;
            }
        }
    }

    // A day above 12 or a four-digit year tells the order of the numbers.
    if (m_layout.nDate == CCSVDateTimeLayout::DateUnknown) {
        if (d3 >= 32) {
            if (InRange(d1, 1, 12) && InRange(d2, 13, 31))
                m_layout.nDate = CCSVDateTimeLayout::DateMDY;
            else if (InRange(d1, 13, 31) && InRange(d2, 1, 12))
                m_layout.nDate = CCSVDateTimeLayout::DateDMY;
        }
        if (m_layout.nDate == CCSVDateTimeLayout::DateUnknown && d1 >= 32 && InRange(d2, 1, 12) &&
            InRange(d3, 1, 31))
            m_layout.nDate = CCSVDateTimeLayout::DateYMD;
    }

    if (m_layout.nHour == CCSVDateTimeLayout::HourUnknown && m_layout.nTime != CCSVDateTimeLayout::TimeUnknown)
        m_layout.nHour = (bAm || bPm) ? CCSVDateTimeLayout::HourAmPm : CCSVDateTimeLayout::Hour24;
}

// ---------------------------------------------------------------------------
// Lines of the CSV import

BOOL CCSVFile::ReadNextValues(CTimeStampDataArray& values)
{
    values.InvalidateAll();
    for (;;) {
        const char* line = GetNextLine();
        if (line == nullptr)
            return FALSE;
        if (IsWholeTextLine() && ParseValueLine(values, line))
            return TRUE;
    }
}

// A line too long for the line buffer would come back in pieces, the first
// with its last value cut short; a line with a NUL byte is not text and
// would be read only up to that byte. Neither is a record: the whole
// physical line is dropped.
bool CCSVFile::IsWholeTextLine()
{
    if (WasLineCut() && SkipRestOfLine() > 0) {
        GetDebugObj().DiagPrintf("Line %ld longer than %d characters.  Bad record.\r\n", static_cast<long>(m_nLineCount),
                                 LineBufferSize - 1);
        return false;
    }
    if (HasNulByte()) {
        GetDebugObj().DiagPrintf("Line %ld is not text.  Bad record.\r\n", static_cast<long>(m_nLineCount));
        return false;
    }
    return true;
}

BOOL CCSVFile::ParseValueLine(CTimeStampDataArray& values, LPCTSTR lpszLine)
{
    CParser parser(kLineBufferSize, ',');
    parser.SetString(lpszLine);
    const CParseToken* pToken = parser.GetNextToken();
    if (pToken == nullptr)
        return FALSE;

    int d1 = 0;
    int d2 = 0;
    int d3 = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    bool bAm = false;
    bool bPm = false;
    if (m_layout.nSeparate) {
        if (std::sscanf(pToken->m_szText, "%d/%d/%d", &d1, &d2, &d3) != 3)
            return FALSE;
        if (m_layout.nTime != CCSVDateTimeLayout::TimeNone) {
            pToken = parser.GetNextToken();
            if (pToken == nullptr)
                return FALSE;
            const std::string time = ToUpper(pToken->m_szText);
            bAm = Contains(time, "AM");
            bPm = Contains(time, "PM");
            switch (m_layout.nTime) {
            case CCSVDateTimeLayout::TimeHMS:
                if (std::sscanf(time.c_str(), "%d:%d:%d", &nHour, &nMinute, &nSecond) != 3)
                    return FALSE;
                break;
            case CCSVDateTimeLayout::TimeHM:
                if (std::sscanf(time.c_str(), "%d:%d", &nHour, &nMinute) != 2)
                    return FALSE;
                break;
            case CCSVDateTimeLayout::TimeH:
                if (std::sscanf(time.c_str(), "%d", &nHour) != 1)
                    return FALSE;
                break;
            default:
                return FALSE;
            }
        }
    } else {
        const std::string first = ToUpper(pToken->m_szText);
        bAm = Contains(first, "AM");
        bPm = Contains(first, "PM");
        const char* text = first.c_str();
        switch (m_layout.nTime) {
        case CCSVDateTimeLayout::TimeHMS:
            if (std::sscanf(text, "%d/%d/%d %d:%d:%d", &d1, &d2, &d3, &nHour, &nMinute, &nSecond) != 6)
                return FALSE;
            break;
        case CCSVDateTimeLayout::TimeHM:
            if (std::sscanf(text, "%d/%d/%d %d:%d", &d1, &d2, &d3, &nHour, &nMinute) != 5)
                return FALSE;
            break;
        case CCSVDateTimeLayout::TimeH:
            if (std::sscanf(text, "%d/%d/%d %d", &d1, &d2, &d3, &nHour) != 4)
                return FALSE;
            break;
        default:
            return FALSE;
        }
    }

    int nMonth = 0;
    int nDay = 0;
    int nYear = 0;
    switch (m_layout.nDate) {
    case CCSVDateTimeLayout::DateMDY:
        nMonth = d1, nDay = d2, nYear = d3;
        break;
    case CCSVDateTimeLayout::DateDMY:
        nDay = d1, nMonth = d2, nYear = d3;
        break;
    case CCSVDateTimeLayout::DateYMD:
        nYear = d1, nMonth = d2, nDay = d3;
        break;
    default:
        return FALSE;
    }
    nYear = FixUpYear(nYear);

    if (m_layout.nHour == CCSVDateTimeLayout::HourAmPm) {
        if (bAm) {
            if (nHour == 12)
                nHour = 0;
        } else {
            if (!bPm)
                return FALSE;
            if (nHour < 12)
                nHour += 12;
        }
    } else if (m_layout.nHour == CCSVDateTimeLayout::Hour24 && (bAm || bPm)) {
        return FALSE;
    }

    CTime recordTime;
    if (!IsCalendarTime(nYear, nMonth, nDay, nHour, nMinute, nSecond) ||
        !MakeSampleTime(nYear, nMonth, nDay, nHour, nMinute, nSecond, recordTime)) {
        ReportBadTime(nMonth, nDay, nYear, nHour, nMinute, nSecond);
        return FALSE;
    }

    int nFound = 0;
    for (int i = 0; i < values.GetSize(); ++i) {
        pToken = parser.GetNextToken();
        if (pToken == nullptr)
            break;
        ++nFound;
        CTimeStampData* pSample = values.GetAt(i);
        double value = 0.0;
        if (IsMissingValueText(pToken->m_szText)) {
            StoreMissing(*pSample, recordTime);
        } else if (ParseDecimalValue(*pToken, value)) {
            pSample->Set(recordTime, value);
        } else {
            GetDebugObj().DiagPrintf("Value %d is not a number.  Bad record.\r\n", i + 1);
            return FALSE;
        }
    }
    if (nFound < values.GetSize()) {
        GetDebugObj().DiagPrintf("Expect %d data; found %d.  Bad record.\r\n", values.GetSize(), nFound);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Lines of the generic import

BOOL CCSVFile::ReadNextRecord(CImportRecordContext& context)
{
    if (context.pValues != nullptr)
        context.pValues->InvalidateAll();
    for (;;) {
        const char* line = GetNextLine();
        if (line == nullptr)
            return FALSE;
        // A cut line would be read as two records, and one with a NUL byte
        // as the text before it.
        if (IsWholeTextLine() && ParseRecordLine(context, line))
            return TRUE;
    }
}

BOOL CCSVFile::ParseRecordLine(CImportRecordContext& context, LPCTSTR lpszLine)
{
    context.recordTime = CTime(0);
    if (context.pFormat == nullptr || context.pValues == nullptr)
        return FALSE;
    const CImportFormat& format = *context.pFormat;
    CTimeStampDataArray& values = *context.pValues;
    const bool bDayOfYearForm = format.m_nFileFormat == CImportFormat::FormatDayOfYear;

    for (int i = 0; i < values.GetSize(); ++i) {
        values.GetAt(i)->SetStatus(0);
        values.GetAt(i)->SetTime(CTime(0));
        values.GetAt(i)->SetValue(0.0);
    }

    CRecordFields fields(lpszLine, format.m_nFileFormat == CImportFormat::FormatTabText ? '\t' : ',');
    CRecordTimeFields when;
    for (int c = 0; c < format.m_columns.GetSize(); ++c) {
        const CImportColumn* pColumn = format.m_columns.GetAt(c);
        const char* field = fields.Next();
        if (field == nullptr || pColumn == nullptr)
            return FALSE;
        const int nSlot = pColumn->GetSlot();
        switch (nSlot) {
        case CImportColumn::SlotIgnored:
            break;
        case CImportColumn::SlotDate:
            if (!ParseDate(when.nMonth, when.nDay, when.nYear, field, format.m_nDateFormat))
                return FALSE;
            when.bDate = true;
            break;
        case CImportColumn::SlotTime:
            if (!ParseTime(when.nHour, when.nMinute, when.nSecond, field, format.m_nTimeFormat, format.m_nHourFormat))
                return FALSE;
            when.dSeconds = when.nSecond;
            when.bTime = true;
            break;
        case CImportColumn::SlotDateTime: {
            const char* blank = std::strchr(field, ' ');
            if (blank == nullptr || !ParseDate(when.nMonth, when.nDay, when.nYear, field, format.m_nDateFormat) ||
                !ParseTime(when.nHour, when.nMinute, when.nSecond, blank + 1, format.m_nTimeFormat,
                           format.m_nHourFormat))
                return FALSE;
            when.dSeconds = when.nSecond;
            when.bDate = when.bTime = true;
            break;
        }
        case CImportColumn::SlotYear:
            if (std::sscanf(field, "%d", &when.nYear) != 1 || !InRange(when.nYear, 1970, 2038))
                return FALSE;
            when.bYear = true;
            break;
        case CImportColumn::SlotHourMinute: {
            int v = 0;
            if (std::sscanf(field, "%d", &v) != 1)
                return FALSE;
            when.nHour = v / 100;
            when.nMinute = v % 100;
            if (!InRange(when.nHour, 0, 23) || !InRange(when.nMinute, 0, 59))
                return FALSE;
            break;
        }
        case CImportColumn::SlotSeconds:
            if (bDayOfYearForm) {
                float seconds = 0.0f;
                if (std::sscanf(field, "%f", &seconds) != 1)
                    return FALSE;
                when.dSeconds = seconds;
            } else if (std::sscanf(field, "%d", &when.nSecond) != 1 || !InRange(when.nSecond, 0, 59)) {
                return FALSE;
            }
            break;
        case CImportColumn::SlotDayOfYear:
            if (std::sscanf(field, "%d", &when.nDayOfYear) != 1)
                return FALSE;
            when.bDayOfYear = true;
            break;
        default: {
            if (nSlot < 0 || nSlot >= values.GetSize())
                return FALSE;
            CTimeStampData& sample = *values.GetAt(nSlot);
            float value = 0.0f;
            if (*field == '\0') {
                if (!context.bAcceptEmptyField)
                    return FALSE;
                StoreMissing(sample, CTime(0));
            } else if (std::strcmp(field, "NaN") == 0 || std::sscanf(field, "%f", &value) != 1) {
                StoreMissing(sample, CTime(0));
            } else {
                sample.SetValue(value);
                if (pColumn->IsFilteredOut(sample.GetValue()))
                    return FALSE;
            }
            break;
        }
        }
    }

    CTime recordTime;
    if (bDayOfYearForm) {
        if (!when.bYear || !when.bDayOfYear)
            return FALSE;
        const long long dayNumber =
            (when.nYear - 1900) * 365LL + (when.nYear - 1901) / 4 + when.nDayOfYear + 1;
        int nYear = 0;
        int nMonth = 0;
        int nDay = 0;
        CivilFromDays(dayNumber - kDayNumberOf1970, nYear, nMonth, nDay);
        const double fraction = when.nHour / 24.0 + when.nMinute / 1440.0 + when.dSeconds / 86400.0;
        const long long secondOfDay = std::llround(fraction * 86400.0);
        if (!MakeSampleTime(nYear, nMonth, nDay, 0, 0, static_cast<int>(secondOfDay), recordTime)) {
            ReportBadTime(when.nMonth, when.nDay, when.nYear, when.nHour, when.nMinute,
                          static_cast<int>(when.dSeconds));
            return FALSE;
        }
    } else {
        if (!when.bDate)
            return FALSE; // no date, no record; a date alone is midnight
        if (!when.bTime)
            when.nHour = when.nMinute = when.nSecond = 0;
        if (!MakeSampleTime(when.nYear, when.nMonth, when.nDay, when.nHour, when.nMinute, when.nSecond,
                            recordTime)) {
            ReportBadTime(when.nMonth, when.nDay, when.nYear, when.nHour, when.nMinute, when.nSecond);
            return FALSE;
        }
        recordTime += CTimeSpan(static_cast<__time64_t>(context.dTimezoneOffsetHr * 3600.0));
        if (!FitsSampleTime(recordTime.GetTime())) {
            ReportBadTime(when.nMonth, when.nDay, when.nYear, when.nHour, when.nMinute, when.nSecond);
            return FALSE;
        }
    }

    for (int c = 0; c < format.m_columns.GetSize(); ++c) {
        const int nSlot = format.m_columns.GetAt(c)->GetSlot();
        if (nSlot >= 0 && nSlot < values.GetSize())
            values.GetAt(nSlot)->SetTime(recordTime);
    }
    context.recordTime = recordTime;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Date and time fields of the generic import

BOOL CCSVFile::ParseDate(int& nMonth, int& nDay, int& nYear, LPCTSTR lpszText, int nDateFormat)
{
    if (lpszText == nullptr)
        return FALSE;
    if (nDateFormat == CImportFormat::DateMonthName) {
        const char* text = lpszText;
        while (*text == ' ')
            ++text;
        const char* end = std::strchr(text, ' ');
        const std::string word = ToUpper(std::string(text, end != nullptr ? end - text : std::strlen(text)).c_str());
        int nFound = 0;
        for (int i = 0; i < 12; ++i) {
            if (word == kMonthNames[i])
                nFound = i + 1;
        }
        if (nFound == 0 || end == nullptr)
            return FALSE;
        CParser parser(kLineBufferSize, ',');
        parser.SetString(end);
        const CParseToken* pDay = parser.GetNextToken();
        if (pDay == nullptr || std::sscanf(pDay->m_szText, "%d", &nDay) != 1)
            return FALSE;
        const CParseToken* pYear = parser.GetNextToken();
        if (pYear == nullptr || std::sscanf(pYear->m_szText, "%d", &nYear) != 1)
            return FALSE;
        nMonth = nFound;
    } else {
        int n1 = 0;
        int n2 = 0;
        int n3 = 0;
        if (std::sscanf(lpszText, "%d/%d/%d", &n1, &n2, &n3) != 3 &&
            std::sscanf(lpszText, "%d-%d-%d", &n1, &n2, &n3) != 3 &&
            std::sscanf(lpszText, "%d.%d.%d", &n1, &n2, &n3) != 3)
            return FALSE;
        switch (nDateFormat) {
        case CImportFormat::DateMDY:
            nMonth = n1, nDay = n2, nYear = n3;
            break;
        case CImportFormat::DateDMY:
            nDay = n1, nMonth = n2, nYear = n3;
            break;
        case CImportFormat::DateYMD:
            nYear = n1, nMonth = n2, nDay = n3;
            break;
        default:
            return FALSE;
        }
    }

    nYear = FixUpYear(nYear);
    if (!InRange(nYear, 1970, 2069)) {
        GetDebugObj().DiagPrintf("BAD year %d.  Record rejected.\r\n", nYear);
        return FALSE;
    }
    if (!InRange(nMonth, 1, 12)) {
        GetDebugObj().DiagPrintf("BAD month %d.  Record rejected.\r\n", nMonth);
        return FALSE;
    }
    if (!InRange(nDay, 1, 31)) {
        GetDebugObj().DiagPrintf("BAD date %d.  Record rejected.\r\n", nDay);
        return FALSE;
    }
    return TRUE;
}

BOOL CCSVFile::ParseTime(int& nHour, int& nMinute, int& nSecond, LPCTSTR lpszText, int nTimeFormat,
                         int nHourFormat)
{
    if (lpszText == nullptr)
        return FALSE;
    int h = 0;
    int m = 0;
    int s = 0;
    switch (nTimeFormat) {
    case CImportFormat::TimeHMS:
        if (std::sscanf(lpszText, "%d:%d:%d", &h, &m, &s) != 3)
            return FALSE;
        break;
    case CImportFormat::TimeHM:
        if (std::sscanf(lpszText, "%d:%d", &h, &m) != 2)
            return FALSE;
        break;
    case CImportFormat::TimeH:
        if (std::sscanf(lpszText, "%d", &h) != 1)
            return FALSE;
        break;
    default:
        return FALSE;
    }

    const std::string upper = ToUpper(lpszText);
    const bool bAm = Contains(upper, "AM");
    const bool bPm = Contains(upper, "PM");
    if (nHourFormat == CImportFormat::HourAmPm) {
        if (bAm) {
            if (h == 12)
                h = 0;
        } else if (bPm) {
            if (h < 12)
                h += 12;
        } else {
            return FALSE;
        }
    } else if (nHourFormat == CImportFormat::Hour24 && (bAm || bPm)) {
        return FALSE;
    }
    nHour = h;
    nMinute = m;
    nSecond = s;
    return TRUE;
}
