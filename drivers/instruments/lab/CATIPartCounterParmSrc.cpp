#include "drivers/instruments/lab/CATIPartCounterParmSrc.h"

#include "drivers/instruments/base/ScheduledReadPoll.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "core/CWaitCursor.h"
#include "core/RecordSerialize.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CATIPartCounterParmSrc, CBaseParmSrc, 1)

namespace {

constexpr LPCTSTR kCounterNotInitialized = "CATIPartCounterParmSrc::RdDeviceParmData() -  Parm list not initialized.";
constexpr LPCTSTR kCounterParseError = "CATIPartCounterParmSrc::RdDeviceParmData() -  Error parsing data.";

} // namespace

CATIPartCounterParmSrc::CATIPartCounterParmSrc() : m_pLink(std::make_unique<CCommATIPartCounter>())
{
    m_bCanDetect = 1;
}

CATIPartCounterParmSrc::~CATIPartCounterParmSrc()
{
    if (m_pLink && m_pLink->IsOpen())
        doCloseCommChannel(m_pLink.get());
}

void CATIPartCounterParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CATIPartCounterParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    const BOOL bBuilt = m_Map.buildDeviceParmList(nids, nRingCapacity, m_ParmData);
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
    return bBuilt;
}

void CATIPartCounterParmSrc::AdoptCounterNIDs(CDWordArray& nids)
{
    nids.RemoveAll();
    for (DWORD dwNID : kCounterNIDs)
        nids.Add(dwNID);
    m_Map.SetDeviceNIDs(nids);
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CATIPartCounterParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!m_pLink) {
        GetDebugObj().DebugMsgBoxText("CATIPartCounterParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    CWaitCursor wait;
    AdoptCounterNIDs(nids);
    // A new counter's parameters are the table's: its creation takes them
    // as the detected list, which it would otherwise find empty.
    if (pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    return TRUE;
}

BOOL CATIPartCounterParmSrc::detectDevicePresent()
{
    if (!m_pLink) {
        GetDebugObj().DebugMsgBoxText("CATIPartCounterParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    // A port or a chain that will not open says so itself.
    if (!doOpenCommChannel(m_pLink.get()))
        return FALSE;
    const BOOL bPresent = m_pLink->IsPresent();
    doCloseCommChannel(m_pLink.get());
    return bPresent;
}

BOOL CATIPartCounterParmSrc::initializeIODevice()
{
    if (!m_pLink) {
        GetDebugObj().DebugMsgBoxText("CATIPartCounterParmSrc::initializeIODevice() - NULL PORT.");
        return FALSE;
    }
    copyPortInfoToComm(m_pLink.get());
    return TRUE;
}

BOOL CATIPartCounterParmSrc::CheckReadyForRead(BOOL& bResult) const
{
    if (GetParmDataCount() == 0) {
        bResult = TRUE;
        return FALSE;
    }
    if (!m_Map.IsPairingComplete()) {
        GetDebugObj().DebugMsgBoxText(kCounterNotInitialized);
        bResult = FALSE;
        return FALSE;
    }
    return TRUE;
}

std::array<double, 5> CATIPartCounterParmSrc::ValuesFromCounts(const std::array<DWORD, 8>& counts)
{
    // The differences are taken in double precision: a smaller channel
    // above a larger one gives a negative value, not a wrapped count.
    const auto c = [&counts](size_t i) { return static_cast<double>(counts[i]); };
    return {c(1) - c(2), c(3) - c(4), c(5), c(0), c(7)};
}

void CATIPartCounterParmSrc::StoreCounts(const std::array<DWORD, 8>& counts, CTime time)
{
    const std::array<double, 5> values = ValuesFromCounts(counts);
    int nParm = 0;
    for (int j = 0; j < m_Map.m_ParmRefs.GetSize() && j < static_cast<int>(values.size()); ++j) {
        if (!m_Map.IsEntryInUse(j))
            continue;
        CTimeStampData sample;
        m_Map.MakeEntrySample(j, values[static_cast<size_t>(j)], time, sample);
        if (CParmData* pData = GetParmData(nParm))
            pData->AppendSample(sample, TRUE);
        ++nParm;
    }
}

BOOL CATIPartCounterParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                                 const ScheduledReadArg* /*pArg*/)
{
    BOOL bResult = FALSE;
    if (!CheckReadyForRead(bResult))
        return bResult;
    if (!doOpenCommChannel(m_pLink.get()))
        return FALSE;
    CDWordArray reply;
    const BOOL bRead = m_pLink->RdCounts(reply, static_cast<int>(GetDevAddr()));
    doCloseCommChannel(m_pLink.get());
    if (!bRead || reply.GetSize() != CCommATIPartCounter::CountsPerReply) {
        GetDebugObj().DebugMsgBoxText(kCounterParseError);
        GetDebugObj().DiagLine(kCounterParseError);
        return FALSE;
    }
    std::array<DWORD, 8> counts{};
    for (size_t i = 0; i < counts.size(); ++i)
        counts[i] = reply[static_cast<int>(i)];
    StoreCounts(counts, pFrom != nullptr ? *pFrom : CTime::GetCurrentTime());
    return TRUE;
}

BOOL CATIPartCounterParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    const BOOL bLog = pContext != nullptr && pContext->IsPollNLog();
    return PollNLogScheduledRead(*this, pContext, bLog, [this](CTime time) {
        return rdDeviceParmLogData(&time, 0, 0, nullptr);
    });
}

BOOL CATIPartCounterParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    return PollNLogScheduledRead(*this, pContext, TRUE, [this](CTime time) {
        return rdDeviceParmLogData(&time, 0, 0, nullptr);
    });
}
