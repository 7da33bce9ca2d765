#include "drivers/instruments/ott/COTTThaliConfig.h"

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/korvane/base/ParmSrcRecord.h"

IMPLEMENT_SERIAL(COTTThaliConfig, CBaseDevConfig, 1)

namespace {

constexpr int kThaliFirstWithStationIDCheck = 2;
constexpr int kThaliFirstWithAttachFlag = 3;
constexpr int kThaliBlockRecordVersion = 1;
constexpr int kThaliIntervalCodeOffset = 14;

} // namespace

int COTTThaliConfig::GetLogInterval() const
{
    return OTTIntervalFromIndex(m_ReadBlock[kThaliIntervalCodeOffset]);
}

void COTTThaliConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nValidFlags << m_K80[0] << m_K80[1] << m_K80[2] << m_nK05 << m_K06[0] << m_K06[1]
           << m_nLogChannel << m_DeviceTime << m_K25Date << m_K26Date << m_bStationIDCheck << m_bLoggerAttached;
    } else {
        int nVersion = 0;
        ar >> nVersion >> m_nValidFlags >> m_K80[0] >> m_K80[1] >> m_K80[2] >> m_nK05 >> m_K06[0] >> m_K06[1] >>
            m_nLogChannel >> m_DeviceTime >> m_K25Date >> m_K26Date;
        if (nVersion >= kThaliFirstWithStationIDCheck)
            ar >> m_bStationIDCheck;
        m_bLoggerAttached = 0;
        if (nVersion >= kThaliFirstWithAttachFlag)
            ar >> m_bLoggerAttached;
    }
    SerializeRecordVersion(ar, kThaliBlockRecordVersion);
    SerializeBytes(ar, m_ReadBlock.data(), kReadBlockSize);
}
