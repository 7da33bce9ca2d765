#include "drivers/instruments/ott/COTTOrphiConfig.h"

#include "drivers/korvane/base/ParmSrcRecord.h"

#include <iterator>

IMPLEMENT_SERIAL(COTTOrphiConfig, CBaseDevConfig, 1)

namespace {

constexpr int kIntervalMinutes[] = {5, 15, 20, 30, 60, 120, 180, 240, 360, 480, 720, 1440};
constexpr int kOrphiBlockRecordVersion = 1;
constexpr int kOrphiIntervalCodeOffset = 14;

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
