// The simulated ISCO sampler: the sampler's parameters with readings drawn
// from the program's random-number generator; the link is never opened.

#include "drivers/instruments/isco/CISCO6700ParmSrc.h"

#include "drivers/instruments/base/ScheduledReadPoll.h"
#include "drivers/instruments/base/SimulatedReadings.h"

#include "core/CDebugObj.h"
#include "core/RecordSerialize.h"
#include "model/CCreateDevContext.h"

#include <array>

IMPLEMENT_SERIAL(CSimISCO6700ParmSrc, CISCO6700ParmSrc, 1)

namespace {

// What the simulated sampler offers: level, flow, velocity, the bottle
// count group, rain, dissolved oxygen, specific conductance and pH.
constexpr std::array<DWORD, 8> kSimISCONIDs{0x003C0000, 0x00110000, 0x003E0000, 0x00440000,
                                            0x002E0000, 0x000A0000, 0x00040000, 0x00120000};

constexpr LPCTSTR kSimISCONotInitialized = "CSimISCO6700ParmSrc::RdDeviceParmData() -  Parm list not initialized.";

} // namespace

void CSimISCO6700ParmSrc::Serialize(CArchive& ar)
{
    CISCO6700ParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

BOOL CSimISCO6700ParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBoxText("CSimISCO6700ParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    nids.RemoveAll();
    for (DWORD dwNID : kSimISCONIDs)
        nids.Add(dwNID);
    m_Map.SetDeviceNIDs(nids);
    if (pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
    return TRUE;
}

BOOL CSimISCO6700ParmSrc::detectDevicePresent()
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBoxText("CSimISCO6700ParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    return TRUE;
}

BOOL CSimISCO6700ParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                              const ScheduledReadArg* /*pArg*/)
{
    return ReadSimulatedMap(*this, m_Map, kSimISCONotInitialized,
                            pFrom != nullptr ? pFrom[0] : CTime::GetCurrentTime());
}

BOOL CSimISCO6700ParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    const BOOL bLog = pContext != nullptr && pContext->IsPollNLog();
    return PollNLogScheduledRead(*this, pContext, bLog, [this](CTime time) {
        return ReadSimulatedMap(*this, m_Map, kSimISCONotInitialized, time);
    });
}

BOOL CSimISCO6700ParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    return PollNLogScheduledRead(*this, pContext, TRUE, [this](CTime time) {
        return ReadSimulatedMap(*this, m_Map, kSimISCONotInitialized, time);
    });
}
