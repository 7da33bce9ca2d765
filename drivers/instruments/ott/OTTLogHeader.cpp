#include "drivers/instruments/ott/OTTLogHeader.h"

#include "core/ByteOrder.h"
#include "drivers/instruments/ott/COTTConfig.h"

namespace {

bool OTTHeaderFieldIn(int nValue, int nLow, int nHigh)
{
    return nValue >= nLow && nValue <= nHigh;
}

} // namespace

int OTTFullYear(int nTwoDigitYear)
{
    return nTwoDigitYear <= 70 ? 2000 + nTwoDigitYear : 1900 + nTwoDigitYear;
}

const BYTE* OTTLogHeader::Decode(const BYTE* pBytes, int nRemaining)
{
    if (pBytes == nullptr || nRemaining < kSize || pBytes[0] != kMark)
        return nullptr;
    const int nYear = pBytes[1];
    const int nMonth = pBytes[2];
    const int nDay = pBytes[3];
    const int nHour = pBytes[4];
    const int nMinute = pBytes[5];
    if (!OTTHeaderFieldIn(nYear, 0, 99) || !OTTHeaderFieldIn(nMonth, 1, 12) || !OTTHeaderFieldIn(nDay, 1, 31) ||
        !OTTHeaderFieldIn(nHour, 0, 23) || !OTTHeaderFieldIn(nMinute, 0, 59))
        return nullptr;
    const int nInterval = OTTIntervalFromIndex(pBytes[8]);
    if (nInterval <= 0)
        return nullptr;
    const CTime time(OTTFullYear(nYear), nMonth, nDay, nHour, nMinute, 0);
    if (time.GetTime() <= 0)
        return nullptr;
    m_Time = time;
    m_wWord = GetBE16(pBytes + 6);
    m_nIntervalIndex = pBytes[8];
    m_nTimeFlag = pBytes[9];
    m_nScaleCode = pBytes[10];
    m_nInterval = nInterval;
    m_dScale = 1.0;
    for (int n = m_nScaleCode & 0x0F; n > 0; --n)
        m_dScale /= 10.0;
    return pBytes + kSize;
}

void OTTLogHeader::AlignTime()
{
    if (m_nInterval <= 0 || m_nTimeFlag != 0 || !IsTimeSet())
        return;
    const long nSecondOfDay = m_Time.GetHour() * 3600L + m_Time.GetMinute() * 60L + m_Time.GetSecond();
    m_Time -= CTimeSpan(nSecondOfDay % m_nInterval);
}
