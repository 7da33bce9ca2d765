#include "protocols/CSontekSample.h"

#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CParmNID.h"
#include "platform/afx/CString.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

double SontekSignedByteAt(const BYTE* p)
{
    return static_cast<signed char>(p[0]);
}

using SontekField = double CSontekSample::*;

// The Argonaut parameter list, by position.
constexpr SontekField kSontekPositionFields[] = {
    &CSontekSample::m_dVelocityX, &CSontekSample::m_dVelocityY, &CSontekSample::m_dVelocityZ,
    &CSontekSample::m_dSpeed,     &CSontekSample::m_dValueH,    &CSontekSample::m_dValueP,
    &CSontekSample::m_dValueR,    &CSontekSample::m_dValueG,    &CSontekSample::m_dValueV,
};

struct SontekGroupField {
    int nGroupIndex;
    SontekField field;
};

// What the meters measure, by parameter group index.
constexpr SontekGroupField kSontekGroupFields[] = {
    {3, &CSontekSample::m_dValueT},       {5, &CSontekSample::m_dCtdValue2},
    {14, &CSontekSample::m_dCtdValue3},   {8, &CSontekSample::m_dCtdValue4},
    {16, &CSontekSample::m_dFlowValue1},  {179, &CSontekSample::m_dFlowValue2},
    {35, &CSontekSample::m_dValueV},      {80, &CSontekSample::m_dVelocityX},
    {81, &CSontekSample::m_dVelocityY},   {82, &CSontekSample::m_dVelocityZ},
    {96, &CSontekSample::m_dSpeed},       {89, &CSontekSample::m_dValueG},
    {90, &CSontekSample::m_dValueH},      {91, &CSontekSample::m_dValueP},
    {92, &CSontekSample::m_dValueR},
};

constexpr LONG kSontekSecondsPerDay = 86400;
constexpr int kSontekDaysPerCycle = 4 * 365 + 1;
constexpr int kSontekEpochYear = 1980;

bool IsSontekLeapYear(int nYear)
{
    // The meter's calendar: every fourth year, as 1901 to 2099 have it.
    return nYear % 4 == 0;
}

// Floor division, so that times before the epoch count back from it.
long long SontekFloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The local time of second nSecondOfDay of day nDays after the epoch.
CTime SontekDayTime(long long nDays, int nSecondOfDay)
{
    const long long nCycle = SontekFloorDiv(nDays, kSontekDaysPerCycle);
    int nDay = static_cast<int>(nDays - nCycle * kSontekDaysPerCycle);
    int nYear = kSontekEpochYear + static_cast<int>(4 * nCycle);
    for (int nYearLength = 366; nDay >= nYearLength; nYearLength = IsSontekLeapYear(nYear) ? 366 : 365) {
        nDay -= nYearLength;
        ++nYear;
    }
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int nMonth = 0;
    for (; nMonth < 11; ++nMonth) {
        const int nLength = kMonthDays[nMonth] + (nMonth == 1 && IsSontekLeapYear(nYear) ? 1 : 0);
        if (nDay < nLength)
            break;
        nDay -= nLength;
    }
    return CTime(nYear, nMonth + 1, nDay + 1, nSecondOfDay / 3600, nSecondOfDay / 60 % 60, nSecondOfDay % 60, -1);
}

} // namespace

CTime CSontekSample::TimeFromSontekSeconds(LONG nSeconds)
{
    const long long nDays = SontekFloorDiv(nSeconds, kSontekSecondsPerDay);
    return SontekDayTime(nDays, static_cast<int>(nSeconds - nDays * kSontekSecondsPerDay));
}

CTime CSontekSample::LocalTimeOf(LONG nSeconds)
{
    const long long nDays = SontekFloorDiv(nSeconds, kSontekSecondsPerDay);
    const int nSecondOfDay = static_cast<int>(nSeconds - nDays * kSontekSecondsPerDay);
    // A file's records come minutes apart, and turning calendar fields into
    // a time asks the zone several times: on a day whose clock runs 24 even
    // hours from midnight, every record is its midnight plus its seconds.
    // The zone is asked again with each new day (and by each new sample).
    if (nDays != m_localDay.nDay) {
        m_localDay.nDay = nDays;
        const __time64_t midnight = SontekDayTime(nDays, 0).GetTime();
        const __time64_t noon = SontekDayTime(nDays, kSontekSecondsPerDay / 2).GetTime();
        const __time64_t next = SontekDayTime(nDays + 1, 0).GetTime();
        const bool bEven = midnight != -1 && noon - midnight == kSontekSecondsPerDay / 2 &&
                           next - midnight == kSontekSecondsPerDay;
        m_localDay.midnight = bEven ? midnight : -1;
    }
    if (m_localDay.midnight == -1)
        return SontekDayTime(nDays, nSecondOfDay);
    return CTime(m_localDay.midnight + nSecondOfDay);
}

int CSontekSample::DecodeLongRecord(const BYTE* pRecord, int nExpectedSize, int nBeams)
{
    // A size of neither kind would make the caller's buffer a guess.
    const bool bKnownSize = nExpectedSize == kShortRecordSize || nExpectedSize == kLongRecordSize;
    if (pRecord == nullptr || !bKnownSize || pRecord[0] != kSyncChar || pRecord[1] != nExpectedSize) {
        CString text;
        text.Format("Bad record.  Expect synchar '0x%02x' and rec size '%d'.  Found '%0x02x' and '%d'", int(kSyncChar),
                    nExpectedSize, pRecord ? int(pRecord[0]) : 0, pRecord ? int(pRecord[1]) : 0);
        GetDebugObj().DiagLine(text);
        return 0;
    }
    m_nRecordKind = 0;
    m_time = LocalTimeOf(GetSignedLE32(pRecord + 2));
    m_dVelocityX = GetSignedLE16(pRecord + 6) * 0.1;
    m_dVelocityY = GetSignedLE16(pRecord + 8) * 0.1;
    m_dVelocityZ = GetSignedLE16(pRecord + 10) * 0.1;
    m_dValue12 = pRecord[12] * 0.1;
    m_dValue13 = pRecord[13] * 0.1;
    m_dValue14 = pRecord[14] * 0.1;
    m_nCount15 = pRecord[15];
    m_nCount16 = pRecord[16];
    m_nCount17 = pRecord[17];
    m_dValueG = pRecord[18];
    m_dValueH = GetLE16(pRecord + 19) * 0.1;
    m_dValueP = SontekSignedByteAt(pRecord + 21) * 0.4;
    m_dValueR = SontekSignedByteAt(pRecord + 22) * 0.4;
    m_dValueT = GetSignedLE16(pRecord + 23) * 0.01;
    m_nRawCount = GetSignedLE32(pRecord + 25);
    m_dValueV = pRecord[31] * 0.2;
    m_dValue32 = pRecord[32] * 0.1;
    m_dValue33 = pRecord[33] * 0.1;
    m_dValue34 = pRecord[34] * 0.1;
    m_dValue35 = pRecord[35] * 0.1;
    m_dValue36 = pRecord[36] * 0.1;
    double dSquares = m_dVelocityX * m_dVelocityX + m_dVelocityY * m_dVelocityY;
    if (nBeams != 2)
        dSquares += m_dVelocityZ * m_dVelocityZ;
    m_dSpeed = std::sqrt(dSquares);
    return 1;
}

void CSontekSample::DecodeCtdBlock(const BYTE* pBlock)
{
    m_dValueT = GetSignedLE32(pBlock) * 0.0001;
    m_dCtdValue2 = GetSignedLE32(pBlock + 4) * 0.00001;
    m_dCtdValue3 = GetSignedLE32(pBlock + 8) * 0.001;
    m_dCtdValue4 = GetSignedLE32(pBlock + 12) * 0.0001;
}

void CSontekSample::DecodeFlowBlock(const BYTE* pBlock)
{
    m_dFlowValue1 = GetSignedLE32(pBlock) * 0.001;
    m_dFlowValue2 = GetSignedLE32(pBlock + 4) * 0.01;
}

CTimeStampData* CSontekSample::Deliver(const double* pField)
{
    if (pField == nullptr) {
        m_result.SetNoData();
        m_result.SetTime(m_time);
        m_result.SetValue(0);
        return &m_result;
    }
    // The result is reused: a value found after one that was not must not
    // keep the no-data mark.
    m_result.ClearNoData();
    m_result.Set(m_time, *pField);
    return &m_result;
}

CTimeStampData* CSontekSample::GetValue(UINT nPosition)
{
    if (nPosition >= std::size(kSontekPositionFields))
        return Deliver(nullptr);
    return Deliver(&(this->*kSontekPositionFields[nPosition]));
}

CTimeStampData* CSontekSample::GetParmValue(DWORD dwParmId)
{
    const int nGroupIndex = GetNIDGroupIndex(dwParmId);
    for (const SontekGroupField& entry : kSontekGroupFields) {
        if (entry.nGroupIndex == nGroupIndex)
            return Deliver(&(this->*entry.field));
    }
    return Deliver(nullptr);
}
