#include "drivers/instruments/ott/COTTConfig.h"

#include "drivers/korvane/base/ParmSrcRecord.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <iterator>

IMPLEMENT_SERIAL(CCalcHeader, CObject, 1)
IMPLEMENT_SERIAL(COTTConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CPluvioConfig, COTTConfig, 1)
IMPLEMENT_SERIAL(CASOSPluvioConfig, COTTConfig, 1)
IMPLEMENT_SERIAL(CLogoSensConfig, COTTConfig, 1)

namespace {

// The OTT interval codes, in code order.
constexpr int kIntervalSeconds[] = {
    0,        60,       2 * 60,    3 * 60,    4 * 60,    5 * 60,    6 * 60,
    10 * 60,  12 * 60,  15 * 60,   20 * 60,   30 * 60,   3600,      2 * 3600,
    3 * 3600, 4 * 3600, 6 * 3600,  8 * 3600,  12 * 3600, 24 * 3600,
};

constexpr int kFirstWithChannels = 2;
// The configuration subclasses' own version word.
constexpr int kSubclassVersion = 1;

} // namespace

int OTTIntervalFromIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(kIntervalSeconds)))
        return -1;
    return kIntervalSeconds[nIndex];
}

CCalcHeader::CCalcHeader() : m_BaseTime(2000, 1, 1, 0, 0, 0) {}

void CCalcHeader::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_BaseTime << m_dMultiplier << m_dOffset << m_dK33 << m_nK27Seconds
           << m_nLogIntervalSeconds << m_dDecimalScale;
        for (int nDigit : m_FormatDigits)
            ar << nDigit;
        ar << m_nDecimals;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_BaseTime >> m_dMultiplier >> m_dOffset >> m_dK33 >> m_nK27Seconds >> m_nLogIntervalSeconds >>
        m_dDecimalScale;
    for (int& nDigit : m_FormatDigits)
        ar >> nDigit;
    ar >> m_nDecimals;
}

void COTTConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dwFlags << m_K80[0] << m_K80[1] << m_K80[2] << m_nChannelCount << m_nLastK06Kind
           << m_nLastK06Value << m_nLastK06Channel << m_ReservedTime << m_K25Date << m_K26Date << m_strStationName
           << m_nK53;
        for (int i = 0; i < m_nChannelCount; ++i)
            ar << m_ChannelKinds[static_cast<size_t>(i)] << m_ChannelValues[static_cast<size_t>(i)];
        ar << m_nK85;
        for (int nValue : m_K81)
            ar << nValue;
        ar << m_nReserved << m_K13[0] << m_K13[1];
        m_CalcHeader.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_dwFlags >> m_K80[0] >> m_K80[1] >> m_K80[2] >> m_nChannelCount;
    // The count sizes the channel tables read below.
    if (m_nChannelCount < 0 || m_nChannelCount > kMaxChannels) {
        m_nChannelCount = 0;
        AfxThrowArchiveException(CArchiveException::badIndex, "COTTConfig: channel count out of range");
    }
    ar >> m_nLastK06Kind >> m_nLastK06Value >> m_nLastK06Channel >> m_ReservedTime >> m_K25Date >> m_K26Date >>
        m_strStationName >> m_nK53;
    if (nVersion < kFirstWithChannels)
        return;
    for (int i = 0; i < m_nChannelCount; ++i)
        ar >> m_ChannelKinds[static_cast<size_t>(i)] >> m_ChannelValues[static_cast<size_t>(i)];
    ar >> m_nK85;
    for (int& nValue : m_K81)
        ar >> nValue;
    ar >> m_nReserved >> m_K13[0] >> m_K13[1];
    m_CalcHeader.Serialize(ar);
}

void CPluvioConfig::Serialize(CArchive& ar)
{
    COTTConfig::Serialize(ar);
    SerializeRecordVersion(ar, kSubclassVersion);
}

void CASOSPluvioConfig::Serialize(CArchive& ar)
{
    COTTConfig::Serialize(ar);
    SerializeRecordVersion(ar, kSubclassVersion);
}

void CLogoSensConfig::Serialize(CArchive& ar)
{
    COTTConfig::Serialize(ar);
    SerializeRecordVersion(ar, kSubclassVersion);
}
