#include "drivers/instruments/hydro/CRaymarineParmSrc.h"

#include "drivers/instruments/base/MappedPoll.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"

IMPLEMENT_SERIAL(CRaymarineConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CRaymarineParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CRayL760ParmSrc, CRaymarineParmSrc, 1)

namespace {

constexpr int kRaymarineFirstWithAttachFlag = 2;

constexpr LPCTSTR kRaymarineTooManyParms = "This version of Quorix does not support more than 32 parameters for the "
                                           "Raymarine L760.  Please contact Korvane for software update.";

void RaymarineDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

} // namespace

// ---- records

void CRaymarineConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dIntakeDepthFt << m_dTransducerDepthFt << m_bLoggerAttached;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_dIntakeDepthFt >> m_dTransducerDepthFt;
    m_bLoggerAttached = 1;
    if (nVersion >= kRaymarineFirstWithAttachFlag)
        ar >> m_bLoggerAttached;
}

void CRaymarineParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
}

void CRayL760ParmSrc::Serialize(CArchive& ar)
{
    CRaymarineParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

// ---- detection and the parameter list

BOOL CRaymarineParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    const auto* pChosen =
        pContext != nullptr ? dynamic_cast<const CRaymarineConfig*>(pContext->m_pDevConfig) : nullptr;
    if (pChosen == nullptr) {
        GetShellServices().MessageBox("CRaymarineParmSrc::detectDeviceParmList(): NULL argument 'CCreateDevContext'.",
                                      MB_OK);
        return FALSE;
    }
    pContext->m_ParmProps.RemoveAll();
    if (GetLink() == nullptr) {
        GetShellServices().MessageBox("CRaymarineParmSrc::detectDeviceParmList() - NULL PORT.", MB_OK);
        return FALSE;
    }
    if (!OpenChannelTwice())
        return FALSE;
    CWaitCursor wait;
    CRaymarineConfig& config = GetConfig();
    config.m_nLogInterval = pChosen->m_nLogInterval;
    config.m_dIntakeDepthFt = pChosen->m_dIntakeDepthFt;
    config.m_dTransducerDepthFt = pChosen->m_dTransducerDepthFt;

    BOOL bResult = GetLink()->DetectParmList(nids);
    if (bResult && nids.GetSize() > kMaxParms) {
        GetShellServices().MessageBox(kRaymarineTooManyParms, MB_OK);
        bResult = FALSE;
    }
    if (bResult) {
        for (int i = 0; i < nids.GetSize(); ++i) {
            auto* pProp = new CParmProp;
            pProp->m_dwNID = nids[i];
            pProp->m_nFlag = 1;
            pProp->m_bSelected = 1;
            pContext->m_ParmProps.Add(pProp);
        }
        m_Map.SetDeviceNIDs(nids);
    } else {
        m_Map.SetDeviceNIDs(CDWordArray());
    }
    m_Map.m_ParmRefs.DeleteAll();
    closeCommChannel();
    return bResult;
}

BOOL CRaymarineParmSrc::wrDeviceParmList()
{
    CDWordArray nids;
    for (int i = 0; i < GetParmDataCount(); ++i)
        nids.Add(GetParmData(i)->GetNID());
    return SetDeviceParmList(nids);
}

// ---- reading

BOOL CRaymarineParmSrc::OpenChannelTwice()
{
    return openCommChannel() || openCommChannel();
}

BOOL CRaymarineParmSrc::RdDevData(Values& values)
{
    if (m_Map.m_DevNIDs.GetSize() > kMaxParms) {
        GetShellServices().MessageBox(kRaymarineTooManyParms, MB_OK);
        return FALSE;
    }
    const CRaymarineConfig& config = GetConfig();
    CCommRaymarine& link = *GetLink();
    if (link.ReadValues(values.data(), m_Map.m_DevNIDs, config.m_dIntakeDepthFt, config.m_dTransducerDepthFt))
        return TRUE;
    GetDebugObj().DiagLine("CRaymarineParmSrc::RdDevData() -  Fail polling data.  Retrying...");
    return link.ReadValues(values.data(), m_Map.m_DevNIDs, config.m_dIntakeDepthFt, config.m_dTransducerDepthFt);
}

// The set holds one sample per parameter: entries in use give their
// parameters their samples in device order, so that each value is logged
// under its own parameter whatever entries are left out.
BOOL CRaymarineParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CRaymarineParmSrc::PollNLogDevData() - numparm=0");
        return TRUE;
    }
    if (!m_Map.IsPairingComplete()) {
        RaymarineDiagAndLog("CRaymarineParmSrc::PollNLogDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || GetLink() == nullptr)
        return FALSE;
    if (!OpenChannelForMappedPoll(*this)) {
        RaymarineDiagAndLog("CRaymarineParmSrc::PollNLogDevData() - Fail to open communication channel.");
        return FALSE;
    }
    Values values{};
    BOOL bResult = RdDevData(values);
    if (!bResult) {
        constexpr LPCTSTR kFailText = "CRaymarineParmSrc::PollNLogDevData() -  Fail polling data.";
        GetDebugObj().DebugMsgBox(kFailText);
        GetDebugObj().DiagLine(kFailText);
    } else {
        CTimeStampDataArray samples;
        samples.Allocate(GetParmDataCount());
        for (int i = 0; i < m_Map.m_DevNIDs.GetSize(); ++i) {
            const int nParm = m_Map.ParmIndexOf(i);
            if (nParm < 0 || nParm >= samples.GetSize())
                continue;
            CTimeStampData& sample = *samples.GetAt(nParm);
            m_Map.MakeEntrySample(i, values[static_cast<size_t>(i)], pContext->m_SampleTime, sample);
            if (CParmData* pData = GetParmData(nParm))
                pData->AddSample(sample);
        }
        // A set that could not be stored fails the poll; the last error
        // says why.
        if (pContext->IsPollNLog())
            bResult = logSampleSet(pContext, samples);
    }
    closeCommChannel();
    return bResult;
}

BOOL CRaymarineParmSrc::rdDeviceParmLogData(CTime* pTime, int /*nArg2*/, int /*nArg3*/,
                                            const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        constexpr LPCTSTR kText = "CRaymarineParmSrc::RdDeviceParmData() -  Parm list not initialized.";
        GetDebugObj().DebugMsgBox(kText);
        GetDebugObj().DiagLine(kText);
        return FALSE;
    }
    if (GetLink() == nullptr || !OpenChannelTwice())
        return FALSE;
    const CRaymarineConfig& config = GetConfig();
    CCommRaymarine& link = *GetLink();
    Values values{};
    BOOL bResult =
        link.ReadValues(values.data(), m_Map.m_DevNIDs, config.m_dIntakeDepthFt, config.m_dTransducerDepthFt);
    if (!bResult) {
        GetDebugObj().DiagLine("CRaymarineParmSrc::RdDeviceParmData() -  Fail polling data.  Retrying...");
        bResult =
            link.ReadValues(values.data(), m_Map.m_DevNIDs, config.m_dIntakeDepthFt, config.m_dTransducerDepthFt);
        if (!bResult)
            GetDebugObj().DiagLine("CRaymarineParmSrc::RdDeviceParmData() -  Fail polling data.  Giveup!");
    }
    if (bResult) {
        const CTime time = pTime != nullptr ? *pTime : CTime::GetCurrentTime();
        for (int i = 0; i < m_Map.m_DevNIDs.GetSize(); ++i) {
            const int nParm = m_Map.ParmIndexOf(i);
            CParmData* pData = nParm >= 0 ? GetParmData(nParm) : nullptr;
            if (pData == nullptr)
                continue;
            CTimeStampData sample;
            m_Map.MakeEntrySample(i, values[static_cast<size_t>(i)], time, sample);
            // The ring holds the recent values: the oldest makes room.
            pData->AppendSample(sample, TRUE);
        }
    }
    closeCommChannel();
    return bResult;
}
