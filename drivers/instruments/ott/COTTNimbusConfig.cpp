#include "drivers/instruments/ott/COTTNimbusConfig.h"

#include "core/ByteOrder.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/OTTLevelUnits.h"
#include "drivers/instruments/ott/OTTLogHeader.h"
#include "drivers/base/ParmSrcRecord.h"

#include "model/CParmNID.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

IMPLEMENT_SERIAL(COTTNimbusConfig, CBaseDevConfig, 1)

namespace {

constexpr int kFirstWithStationIDCheck = 2;
constexpr int kBlockRecordVersion = 1;
constexpr int kIntervalCodeOffset = 14;
constexpr int kNimbusIDLength = 10;
constexpr int kNimbusSettingsLength = 40;
constexpr int kNimbusReadClock = 50;
constexpr int kNimbusWriteClock = 40;
constexpr int kNimbusClockLength = 6;
constexpr int kNimbusBaudRates[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600};

} // namespace

double COTTNimbusConfig::UnitFactor(int nUnitCode)
{
    return OTTLevelUnitFactor(nUnitCode);
}

double COTTNimbusConfig::InverseUnitFactor(int nUnitCode)
{
    return OTTLevelInverseUnitFactor(nUnitCode);
}

void COTTNimbusConfig::CopyFrom(const COTTNimbusConfig& other)
{
    m_dwFlags = other.m_dwFlags;
    m_ReadBlock = other.m_ReadBlock;
    m_WriteBlock = other.m_WriteBlock;
    m_K80 = other.m_K80;
    m_nChannelCount = other.m_nChannelCount;
    m_nK06Kind = other.m_nK06Kind;
    m_nK06Value = other.m_nK06Value;
    m_nLogChannel = other.m_nLogChannel;
    m_DeviceTime = other.m_DeviceTime;
    m_FirstDataDate = other.m_FirstDataDate;
    m_LastDataDate = other.m_LastDataDate;
    m_bSetClock = other.m_bSetClock;
    m_OptionBits = other.m_OptionBits;
}

CString COTTNimbusConfig::GetStationID() const
{
    return CString(reinterpret_cast<const char*>(m_ReadBlock.data()), kNimbusIDLength);
}

int COTTNimbusConfig::GetLogChannelNumber() const
{
    int nChannel = 0;
    for (int i = 10; i < 14; ++i) {
        if (m_ReadBlock[i] < '0' || m_ReadBlock[i] > '9')
            return 0;
        nChannel = nChannel * 10 + (m_ReadBlock[i] - '0');
    }
    return nChannel;
}

double COTTNimbusConfig::GetTubeLength() const
{
    return GetSignedBE16(&m_ReadBlock[16]) * UnitFactor(GetUnitCode());
}

BOOL COTTNimbusConfig::HasReading() const
{
    return !(m_ReadBlock[22] == 0xFF && m_ReadBlock[23] == 0xFB);
}

double COTTNimbusConfig::GetReading() const
{
    return GetSignedBE16(&m_ReadBlock[22]) * UnitFactor(GetUnitCode());
}

int COTTNimbusConfig::GetBaudRate() const
{
    const int nIndex = m_ReadBlock[24];
    return nIndex < static_cast<int>(std::size(kNimbusBaudRates)) ? kNimbusBaudRates[nIndex] : 19200;
}

CTime COTTNimbusConfig::GetDeviceClock() const
{
    const BYTE* p = &m_ReadBlock[kNimbusReadClock];
    return CTime(OTTFullYear(p[0]), p[1], p[2], p[3], p[4], p[5]);
}

DWORD COTTNimbusConfig::GetReportedNID() const
{
    static constexpr int kUnitItems[] = {0, 3, 1};
    const int nUnit = GetUnitCode();
    if (nUnit > 2)
        return MakeParmNID(60, 0);
    return MakeParmNID(GetSwitch() ? 60 : 15, kUnitItems[nUnit]);
}

void COTTNimbusConfig::CopyReadToWrite()
{
    std::copy_n(m_ReadBlock.begin(), kNimbusSettingsLength, m_WriteBlock.begin());
    std::copy_n(m_ReadBlock.begin() + kNimbusReadClock, kNimbusClockLength, m_WriteBlock.begin() + kNimbusWriteClock);
    m_WriteBlock[46] = 0;
    m_WriteBlock[47] = 0;
    m_WriteBlock[48] = 0;
    m_WriteBlock[49] = m_ReadBlock[60];
}

BOOL COTTNimbusConfig::WriteMatchesRead() const
{
    return std::equal(m_ReadBlock.begin(), m_ReadBlock.begin() + kNimbusSettingsLength, m_WriteBlock.begin()) &&
           std::equal(m_ReadBlock.begin() + kNimbusReadClock, m_ReadBlock.begin() + kNimbusReadClock + kNimbusClockLength,
                      m_WriteBlock.begin() + kNimbusWriteClock);
}

void COTTNimbusConfig::SetStationID(LPCTSTR id)
{
    std::string text = id != nullptr ? id : "";
    if (text.size() > static_cast<size_t>(kNimbusIDLength))
        text = text.substr(0, 7) + text.substr(text.size() - 3);
    text.resize(kNimbusIDLength, ' ');
    std::copy_n(text.begin(), kNimbusIDLength, m_WriteBlock.begin());
}

void COTTNimbusConfig::SetLogChannel(int nChannel)
{
    if (nChannel < 0 || nChannel > 9999)
        nChannel = 0;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", nChannel);
    std::copy_n(digits, 4, m_WriteBlock.begin() + 10);
}

void COTTNimbusConfig::SetUnitCode(int nUnitCode)
{
    m_WriteBlock[21] = static_cast<BYTE>((nUnitCode & 0x03) * 16 + (m_WriteBlock[21] & 0x01));
}

void COTTNimbusConfig::SetTubeLength(double dLength)
{
    const int nUnit = (m_WriteBlock[21] >> 4) & 0x03;
    PutBE16(&m_WriteBlock[16], static_cast<long>(dLength * InverseUnitFactor(nUnit)));
}

void COTTNimbusConfig::EncodeCalibration(double dValue)
{
    const int nUnit = (m_WriteBlock[21] >> 4) & 0x03;
    long nRaw = static_cast<long>(dValue);
    int nDecimals = 0;
    switch (nUnit) {
    case 0:
        nRaw = static_cast<long>(dValue * 0.3048 * 1000.0);
        nDecimals = 3;
        break;
    case 1:
        nRaw = static_cast<long>(dValue * 304.8);
        break;
    case 2:
        nRaw = static_cast<long>(dValue * 100.0);
        nDecimals = 2;
        break;
    default:
        break;
    }
    PutBE16(&m_WriteBlock[22], nRaw);
    if (IsExtendedFirmware())
        m_WriteBlock[35] = static_cast<BYTE>((m_WriteBlock[35] & 0x0F) | (nDecimals << 4));
}

void COTTNimbusConfig::SetClock(const CTime* pTime)
{
    BYTE* p = &m_WriteBlock[kNimbusWriteClock];
    if (pTime == nullptr) {
        std::fill_n(p, kNimbusClockLength, 0);
        return;
    }
    p[0] = static_cast<BYTE>(pTime->GetYear() % 100);
    p[1] = static_cast<BYTE>(pTime->GetMonth());
    p[2] = static_cast<BYTE>(pTime->GetDay());
    p[3] = static_cast<BYTE>(pTime->GetHour());
    p[4] = static_cast<BYTE>(pTime->GetMinute());
    p[5] = static_cast<BYTE>(pTime->GetSecond());
}

int COTTNimbusConfig::GetActivationTime(int n) const
{
    if (n < 1 || n > 4)
        return 0;
    return GetBE16(&m_ReadBlock[static_cast<size_t>(26 + (n - 1) * 2)]);
}

void COTTNimbusConfig::SetActivationTime(int n, int nMinutes)
{
    if (n < 1 || n > 4)
        return;
    PutBE16(&m_WriteBlock[static_cast<size_t>(26 + (n - 1) * 2)], nMinutes);
}

void COTTNimbusConfig::SetStorageDelta(double dDelta)
{
    const long nTenths = std::lround(dDelta * 10.0);
    m_WriteBlock[18] = static_cast<BYTE>(std::clamp(nTenths, 0L, 255L));
}

void COTTNimbusConfig::ClearGatedBytes()
{
    if (IsExtendedFirmware())
        return;
    m_WriteBlock[37] = 0;
    m_WriteBlock[39] = 0;
}

int COTTNimbusConfig::GetLogInterval() const
{
    return OTTIntervalFromIndex(m_ReadBlock[kIntervalCodeOffset]);
}

void COTTNimbusConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dwFlags << m_K80[0] << m_K80[1] << m_K80[2] << m_nChannelCount << m_nK06Kind
           << m_nK06Value << m_nLogChannel << m_DeviceTime << m_FirstDataDate << m_LastDataDate << m_bStationIDCheck
           << m_bLoggerAttached;
    } else {
        int nVersion = 0;
        ar >> nVersion >> m_dwFlags >> m_K80[0] >> m_K80[1] >> m_K80[2] >> m_nChannelCount >> m_nK06Kind >>
            m_nK06Value >> m_nLogChannel >> m_DeviceTime >> m_FirstDataDate >> m_LastDataDate;
        m_bStationIDCheck = 1;
        m_bLoggerAttached = 0;
        if (nVersion >= kFirstWithStationIDCheck)
            ar >> m_bStationIDCheck >> m_bLoggerAttached;
    }
    SerializeRecordVersion(ar, kBlockRecordVersion);
    SerializeBytes(ar, m_ReadBlock.data(), kReadBlockSize);
}
