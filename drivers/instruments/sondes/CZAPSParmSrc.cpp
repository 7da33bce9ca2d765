#include "drivers/instruments/sondes/CZAPSParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CNonPNPConfig.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"
#include "protocols/CCommZAPS.h"

#include <cstring>

IMPLEMENT_SERIAL(CZAPSConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CZAPSParmSrc, CBaseParmSrc, 1)

namespace {

// A poll whose channel would not open tries once more after this pause.
constexpr DWORD kZAPSRetryOpenMs = 590;

void ZAPSDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

double ZAPSRawValue(DWORD bits)
{
    float fValue = 0.0F;
    std::memcpy(&fValue, &bits, sizeof(fValue));
    return static_cast<double>(fValue);
}

} // namespace

void CZAPSConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    if (ar.IsStoring())
        ar << m_nSpare << m_nLogInterval << m_bLoggerAttached;
    else
        ar >> m_nSpare >> m_nLogInterval >> m_bLoggerAttached;
}

void CZAPSParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CZAPSParmSrc::initializeIODevice()
{
    return InitializeLink("initializeIODevice() - NULL PORT.");
}

BOOL CZAPSParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return m_Map.buildDeviceParmList(nids, nRingCapacity, m_ParmData, true);
}

BOOL CZAPSParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    const auto* pPicked = pContext != nullptr ? dynamic_cast<const CNonPNPConfig*>(pContext->m_pDevConfig) : nullptr;
    if (pPicked == nullptr) {
        GetShellServices().MessageBox("CZAPSParmSrc::detectDeviceParmList(): NULL argument.", MB_OK);
        return FALSE;
    }
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CSondeParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    pContext->m_ParmProps.RemoveAll();
    nids.RemoveAll();
    for (int i = 0; i < pPicked->m_NIDs.GetSize(); ++i)
        nids.Add(pPicked->m_NIDs.GetAt(i));
    buildParmPropList(pContext->m_ParmProps, nids);
    m_Map.SetDeviceNIDs(nids);
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    GetConfig().m_nLogInterval = pPicked->m_nLogInterval;
    return TRUE;
}

BOOL CZAPSParmSrc::wrDeviceParmList()
{
    CDWordArray nids;
    for (int i = 0; i < GetParmDataCount(); ++i)
        nids.Add(GetParmData(i)->GetNID());
    return SetDeviceParmList(nids);
}

BOOL CZAPSParmSrc::rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                                       const ScheduledReadArg* /*pArg*/)
{
    return GetParmDataCount() == 0 ? TRUE : FALSE;
}

BOOL CZAPSParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CZAPSParmSrc::interrogateDevData() - numparm=0");
        return TRUE;
    }
    if (!m_Map.IsPairingComplete()) {
        ZAPSDiagAndLog("CZAPSParmSrc::interrogateDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;

    BOOL bOpen = openCommChannel();
    if (!bOpen && SleepWithMessages(kZAPSRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        ZAPSDiagAndLog("CZAPSParmSrc::interrogateDevData() - Fail to open communication channel.");
        return FALSE;
    }

    CDWordArray values;
    if (!GetLink()->PollData(values, m_Map.m_DevNIDs.GetSize())) {
        GetDebugObj().DebugMsgBox("CZAPSParmSrc::interrogateDevData() -  Error parsing data.");
        GetDebugObj().DiagLine("CZAPSParmSrc::interrogateDevData() -  Error parsing data.");
        closeCommChannel();
        return FALSE;
    }
    // The record's own date and time are not used: the set stands for the
    // time the project asked at.
    CTimeStampDataArray samples;
    MakeSamples(values, pContext->m_SampleTime, samples);
    // The station answered: the poll stands. A set that cannot be stored
    // is reported by the logging itself (its last error and the log file).
    if (pContext->IsPollNLog())
        logSampleSet(pContext, samples);
    closeCommChannel();
    return TRUE;
}

void CZAPSParmSrc::MakeSamples(const CDWordArray& values, CTime time, CTimeStampDataArray& samples)
{
    samples.Allocate(GetParmDataCount());
    int k = 0;
    for (int i = 0; i < m_Map.m_DevNIDs.GetSize() && k < samples.GetSize(); ++i) {
        if (!m_Map.IsEntryInUse(i))
            continue;
        CTimeStampData& sample = *samples.GetAt(k);
        m_Map.MakeEntrySample(i, ZAPSRawValue(values.GetAt(i)), time, sample);
        if (CParmData* pData = GetParmData(k))
            pData->AddSample(sample);
        ++k;
    }
}
