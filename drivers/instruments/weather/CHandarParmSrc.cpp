// The Handar sources' records, their parameter list and channel, and the
// document's interrogation into the data files.
#include "drivers/instruments/weather/CHandarParmSrc.h"

#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/RecordSerialize.h"
#include "core/ShellServices.h"
#include "core/CTimeStampData.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>

IMPLEMENT_SERIAL(CHandar3PConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CHandar3PParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CHandar555ParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithGMT = 2;
// A read that keeps filling its queues is taken up again after they were
// stored; a file holds at most what the logger sent, so this many rounds
// of full queues is far more than any file needs.
constexpr int kMaxResumeRounds = 1000;

} // namespace

void CHandar3PConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_strPassword << m_strRepeatPrompt << m_bGMTTime;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_strPassword >> m_strRepeatPrompt;
    if (nVersion >= kFirstWithGMT)
        ar >> m_bGMTTime;
}

// ---------------------------------------------------------------- shared

CHandarParmSrc::CHandarParmSrc()
    : m_pLink(std::make_unique<CCommHandar>())
{
}

CHandarParmSrc::~CHandarParmSrc()
{
    if (m_pLink && m_pLink->IsOpen())
        doCloseCommChannel(m_pLink.get());
}

BOOL CHandarParmSrc::InitializeLink(LPCTSTR nullPortText)
{
    if (!m_pLink) {
        GetDebugObj().DebugMsgBox(nullPortText);
        return FALSE;
    }
    m_pLink->CopyPortInfo(m_PortInfo);
    return TRUE;
}

void CHandarParmSrc::DiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

CString CHandarParmSrc::DisplayTime(const CTime& time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

// The logger cannot be asked for its parameters: the chosen list is the
// device's list, each entry paired with itself.
BOOL CHandarParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    m_Map.SetDeviceNIDs(nids);
    if (!m_Map.buildDeviceParmList(nids, nRingCapacity, m_ParmData))
        return FALSE;
    if (nids.GetSize() > 0)
        createLogQueues(nids.GetSize(), kLogQueueCapacity);
    return TRUE;
}

BOOL CHandarParmSrc::PushSample(int nQueue, CTime time, double dValue, BOOL bNoData)
{
    CLogDataQ* pQueue = GetLogDataQ(nQueue);
    if (pQueue == nullptr)
        return FALSE;
    CTimeStampData sample(0, time, bNoData ? kNoReading : dValue);
    if (bNoData || dValue == kNoReading)
        sample.SetNoData();
    sample.SetNew();
    return pQueue->Push(sample) ? TRUE : FALSE;
}

BOOL CHandarParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (pContext == nullptr || pContext->m_pDataStorage == nullptr)
        return FALSE;
    CSampleLogStorage* pStorage = pContext->m_pDataStorage;
    if (!openStorage(pStorage, pContext->m_pszProject, pContext->m_pDataSrc, CTime::GetCurrentTime()))
        return FALSE;
    std::vector<CTime> lastStored(static_cast<size_t>(GetParmDataCount()));
    for (int i = 0; i < GetParmDataCount(); ++i) {
        const LONG nLast = pStorage->GetLastTime(i);
        lastStored[static_cast<size_t>(i)] =
            CTime(static_cast<__time64_t>(nLast > CSampleLogStorage::kUnknownLastTime ? nLast : 0));
    }
    pStorage->CloseAll();

    CStatusWndScope scope(*this, pContext->m_pStatusWnd);
    std::vector<CTime> lastRead = lastStored;
    const BOOL bRead = ReadToQueues(lastRead, FALSE);
    // What the queues took is stored even when the read ended badly part
    // way: a later read starts after it.
    BOOL bStored = StoreQueuedSamples(*pContext, lastStored);
    for (int nRound = 0; IsPending() && nRound < kMaxResumeRounds; ++nRound) {
        if (m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND)
            break;
        ReadToQueues(lastRead, TRUE);
        bStored = StoreQueuedSamples(*pContext, lastStored) || bStored;
    }
    return bRead && bStored;
}

BOOL CHandarParmSrc::StoreQueuedSamples(CInterogateDevContext& context, std::vector<CTime>& lastStored)
{
    BOOL bAny = FALSE;
    for (int i = 0; i < GetLogDataQCount(); ++i) {
        CLogDataQ* pQueue = GetLogDataQ(i);
        if (pQueue != nullptr && !pQueue->IsEmpty())
            bAny = TRUE;
    }
    if (!bAny)
        return FALSE;
    CSampleLogStorage* pStorage = context.m_pDataStorage;
    const int nLastError = m_nLastError;
    if (!openStorage(pStorage, context.m_pszProject, context.m_pDataSrc, CTime::GetCurrentTime()))
        return FALSE;
    BOOL bStored = TRUE;
    BOOL bNew = FALSE;
    for (int i = 0; i < GetParmDataCount() && bStored; ++i) {
        CLogDataQ* pQueue = GetLogDataQ(i);
        CTimeStampData sample;
        while (pQueue != nullptr && pQueue->Pop(sample)) {
            if (sample.GetTime() <= lastStored[static_cast<size_t>(i)])
                continue;
            if (!appendSample(pStorage, context.m_pszProject, context.m_pDataSrc, sample, i)) {
                bStored = FALSE;
                break;
            }
            lastStored[static_cast<size_t>(i)] = sample.GetTime();
            GetParmData(i)->AddSample(sample);
            bNew = TRUE;
        }
    }
    pStorage->CloseAll();
    if (bStored)
        m_nLastError = nLastError;
    return bStored && bNew;
}
