#include "drivers/instruments/ott/COTTNimbusConfig.h"

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/korvane/base/ParmSrcRecord.h"

IMPLEMENT_SERIAL(COTTNimbusConfig, CBaseDevConfig, 1)

namespace {

constexpr int kFirstWithStationIDCheck = 2;
constexpr int kBlockRecordVersion = 1;
constexpr int kIntervalCodeOffset = 14;

} // namespace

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
