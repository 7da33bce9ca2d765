#include "drivers/instruments/lab/CATIPartCounterParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"

#include "core/CAppRandom.h"
#include "core/CDebugObj.h"
#include "core/RecordSerialize.h"

IMPLEMENT_SERIAL(CSimATIPartCounterParmSrc, CATIPartCounterParmSrc, 1)

namespace {

// The range of each simulated count, in the order they are drawn; the
// first is fixed.
struct SimCountRange {
    int nLo;
    int nHi;
};
constexpr std::array<SimCountRange, 8> kSimCountRanges{{
    {60, 60}, {510, 600}, {410, 500}, {410, 500}, {110, 400}, {610, 800}, {50, 100}, {95, 102},
}};

} // namespace

void CSimATIPartCounterParmSrc::Serialize(CArchive& ar)
{
    CATIPartCounterParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

BOOL CSimATIPartCounterParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* /*pContext*/)
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBoxText("CSimATIPartCounterParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    AdoptCounterNIDs(nids);
    return TRUE;
}

BOOL CSimATIPartCounterParmSrc::detectDevicePresent()
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBoxText("CSimATIPartCounterParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    return TRUE;
}

std::array<DWORD, 8> CSimATIPartCounterParmSrc::DrawCounts()
{
    CAppRandom& random = GetAppRandom();
    std::array<DWORD, 8> counts{};
    for (size_t i = 0; i < counts.size(); ++i) {
        const SimCountRange& range = kSimCountRanges[i];
        // The fixed first count draws nothing.
        counts[i] = static_cast<DWORD>(range.nLo == range.nHi ? range.nLo : random.Draw(range.nLo, range.nHi));
    }
    return counts;
}

BOOL CSimATIPartCounterParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                                    const ScheduledReadArg* /*pArg*/)
{
    BOOL bResult = FALSE;
    if (!CheckReadyForRead(bResult))
        return bResult;
    StoreCounts(DrawCounts(), pFrom != nullptr ? *pFrom : CTime::GetCurrentTime());
    return TRUE;
}
