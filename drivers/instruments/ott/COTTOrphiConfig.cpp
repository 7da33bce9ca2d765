#include "drivers/instruments/ott/COTTOrphiConfig.h"

#include "core/ByteOrder.h"
#include "drivers/instruments/ott/OTTLevelUnits.h"
#include "drivers/instruments/ott/OTTLogHeader.h"
#include "drivers/base/ParmSrcRecord.h"

#include "model/CParmNID.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

IMPLEMENT_SERIAL(COTTOrphiConfig, CBaseDevConfig, 1)

namespace {

constexpr int kIntervalMinutes[] = {5, 15, 20, 30, 60, 120, 180, 240, 360, 480, 720, 1440};
constexpr int kOrphiBlockRecordVersion = 1;
constexpr int kOrphiIntervalCodeOffset = 14;
constexpr int kOrphiIDLength = 10;
constexpr int kOrphiSettingsLength = 23;
constexpr int kOrphiReadClock = 25;
constexpr int kOrphiWriteClock = 23;
constexpr int kOrphiClockLength = 6;

} // namespace

int OrphiIntervalFromIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(kIntervalMinutes)))
        return -1;
    return kIntervalMinutes[nIndex] * 60;
}

int COTTOrphiConfig::GetLogInterval() const
{
    return OrphiIntervalFromIndex(m_ReadBlock[kOrphiIntervalCodeOffset]);
}

void COTTOrphiConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    if (ar.IsStoring()) {
        ar << m_dwFlags << m_K80[0] << m_K80[1] << m_K80[2] << m_nSpare;
        for (const CTime& time : m_Times)
            ar << time;
    } else {
        ar >> m_dwFlags >> m_K80[0] >> m_K80[1] >> m_K80[2] >> m_nSpare;
        for (CTime& time : m_Times)
            ar >> time;
    }
    SerializeRecordVersion(ar, kOrphiBlockRecordVersion);
    SerializeBytes(ar, m_ReadBlock.data(), kReadBlockSize);
}

void COTTOrphiConfig::CopyFrom(const COTTOrphiConfig& other)
{
    m_dwFlags = other.m_dwFlags;
    m_ReadBlock = other.m_ReadBlock;
    m_WriteBlock = other.m_WriteBlock;
    m_K80 = other.m_K80;
    m_nSpare = other.m_nSpare;
    m_Times = other.m_Times;
    m_bSetClock = other.m_bSetClock;
    m_OptionBits = other.m_OptionBits;
}

CString COTTOrphiConfig::GetStationID() const
{
    return CString(reinterpret_cast<const char*>(m_ReadBlock.data()), kOrphiIDLength);
}

int COTTOrphiConfig::GetLogChannelNumber() const
{
    int nChannel = 0;
    for (int i = 10; i < 14; ++i) {
        if (m_ReadBlock[i] < '0' || m_ReadBlock[i] > '9')
            return 0;
        nChannel = nChannel * 10 + (m_ReadBlock[i] - '0');
    }
    return nChannel;
}

double COTTOrphiConfig::GetLength() const
{
    return GetSignedBE16(&m_ReadBlock[16]) * OTTLevelUnitFactor(GetUnitCode());
}

BOOL COTTOrphiConfig::HasReading() const
{
    return !(m_ReadBlock[21] == 0xFF && m_ReadBlock[22] == 0xFB);
}

double COTTOrphiConfig::GetReading() const
{
    return GetSignedBE16(&m_ReadBlock[21]) * OTTLevelUnitFactor(GetUnitCode());
}

CTime COTTOrphiConfig::GetDeviceClock() const
{
    const BYTE* p = &m_ReadBlock[kOrphiReadClock];
    return CTime(OTTFullYear(p[0]), p[1], p[2], p[3], p[4], p[5]);
}

DWORD COTTOrphiConfig::GetReportedNID() const
{
    static constexpr int kOrphiUnitItems[] = {0, 3, 1};
    const int nUnit = GetUnitCode();
    if (nUnit > 2)
        return MakeParmNID(60, 0);
    return MakeParmNID(GetSwitch() ? 60 : 15, kOrphiUnitItems[nUnit]);
}

void COTTOrphiConfig::CopyReadToWrite()
{
    std::copy_n(m_ReadBlock.begin(), kOrphiSettingsLength, m_WriteBlock.begin());
    std::copy_n(m_ReadBlock.begin() + kOrphiReadClock, kOrphiClockLength, m_WriteBlock.begin() + kOrphiWriteClock);
    m_WriteBlock[29] = 0;
    m_WriteBlock[30] = 0;
    m_WriteBlock[31] = 0;
    m_WriteBlock[32] = m_ReadBlock[35];
}

BOOL COTTOrphiConfig::WriteMatchesRead() const
{
    return std::equal(m_ReadBlock.begin(), m_ReadBlock.begin() + kOrphiSettingsLength, m_WriteBlock.begin()) &&
           std::equal(m_ReadBlock.begin() + kOrphiReadClock, m_ReadBlock.begin() + kOrphiReadClock + kOrphiClockLength,
                      m_WriteBlock.begin() + kOrphiWriteClock);
}

void COTTOrphiConfig::SetStationID(LPCTSTR id)
{
    std::string text = id != nullptr ? id : "";
    text.resize(kOrphiIDLength, ' ');
    std::copy_n(text.begin(), kOrphiIDLength, m_WriteBlock.begin());
}

void COTTOrphiConfig::SetLogChannel(int nChannel)
{
    if (nChannel < 0 || nChannel > 9999)
        nChannel = 0;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", nChannel);
    std::copy_n(digits, 4, m_WriteBlock.begin() + 10);
}

void COTTOrphiConfig::SetUnitAndSwitch(int nUnitCode, BOOL bSwitch)
{
    m_WriteBlock[20] = static_cast<BYTE>((nUnitCode & 0x03) * 16 + (bSwitch ? 1 : 0));
}

void COTTOrphiConfig::SetLength(double dLength)
{
    PutBE16(&m_WriteBlock[16], static_cast<long>(dLength * OTTLevelInverseUnitFactor(GetWriteUnitCode())));
}

void COTTOrphiConfig::SetCalibrationReading(double dValue)
{
    PutBE16(&m_WriteBlock[21], static_cast<long>(dValue * OTTLevelInverseUnitFactor(GetWriteUnitCode())));
}

void COTTOrphiConfig::SetClock(const CTime* pTime)
{
    BYTE* p = &m_WriteBlock[kOrphiWriteClock];
    if (pTime == nullptr) {
        std::fill_n(p, kOrphiClockLength, 0);
        return;
    }
    p[0] = static_cast<BYTE>(pTime->GetYear() % 100);
    p[1] = static_cast<BYTE>(pTime->GetMonth());
    p[2] = static_cast<BYTE>(pTime->GetDay());
    p[3] = static_cast<BYTE>(pTime->GetHour());
    p[4] = static_cast<BYTE>(pTime->GetMinute());
    p[5] = static_cast<BYTE>(pTime->GetSecond());
}
