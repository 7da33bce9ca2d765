// The laboratory result-file sources: their record, channel and detection.
#include "drivers/instruments/lab/CLabResultParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"
#include "protocols/CCommKeywordClient.h"

namespace {

constexpr int kLabResultFirstWithConfig = 2;

} // namespace

CLabResultParmSrc::CLabResultParmSrc(std::unique_ptr<CCommKeywordClient> pLink,
                                     std::unique_ptr<CLabResultConfig> pConfig, const LabResultTexts& texts)
    : m_pConfig(std::move(pConfig)), m_pLink(std::move(pLink)), m_texts(texts)
{
    m_pDevConfig = m_pConfig.get();
}

CLabResultParmSrc::~CLabResultParmSrc()
{
    if (m_pLink && m_pLink->IsOpen())
        doCloseCommChannel(m_pLink.get());
    m_pDevConfig = nullptr;
}

void CLabResultParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(m_Map.m_DevNIDs.GetSize(), kParmLogQueueCapacity);
    if (ar.IsStoring() || nVersion >= kLabResultFirstWithConfig)
        m_pConfig->Serialize(ar);
}

// ---- the channel: none while the instrument runs on this computer

BOOL CLabResultParmSrc::openCommChannel()
{
    return IsRunLocal() ? TRUE : doOpenCommChannel(m_pLink.get());
}

BOOL CLabResultParmSrc::closeCommChannel()
{
    return IsRunLocal() ? TRUE : doCloseCommChannel(m_pLink.get());
}

BOOL CLabResultParmSrc::isCommChannelOpen()
{
    return IsRunLocal() ? TRUE : isCommOpen(m_pLink.get());
}

CCommBase* CLabResultParmSrc::getComm()
{
    return m_pLink.get();
}

BOOL CLabResultParmSrc::initializeIODevice()
{
    if (!m_pLink) {
        GetDebugObj().DebugMsgBoxText(m_texts.initNullPort);
        return FALSE;
    }
    m_pLink->CopyPortInfo(m_PortInfo);
    return TRUE;
}

BOOL CLabResultParmSrc::OpenChannelWithRetry()
{
    if (openCommChannel())
        return TRUE;
    SleepWithMessages(kOpenRetryPauseMs);
    return openCommChannel();
}

BOOL CLabResultParmSrc::IsUserCancelled()
{
    // The source's port settings hold the status window in use; the link
    // only gets a copy of them when it opens, and none while running local.
    return m_PortInfo.IsCancelled();
}

// ---- the parameter list

BOOL CLabResultParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return m_Map.buildDeviceParmList(nids, nRingCapacity, m_ParmData);
}

BOOL CLabResultParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    const auto* pWanted = pContext != nullptr ? dynamic_cast<const CLabResultConfig*>(pContext->m_pDevConfig) : nullptr;
    if (pWanted == nullptr) {
        GetShellServices().MessageBox(m_texts.detectNullArgument, MB_OK);
        return FALSE;
    }
    if (!m_pLink) {
        GetDebugObj().DebugMsgBoxText(m_texts.detectNullPort);
        return FALSE;
    }
    m_pConfig->m_bRunLocal = pWanted->m_bRunLocal;
    if (!OpenChannelWithRetry()) {
        GetDebugObj().DiagLine(m_texts.detectOpenFailure);
        GetLogFile().Log(m_texts.detectOpenFailure);
        return FALSE;
    }
    CString identity;
    const BOOL bFound = IsRunLocal() || m_pLink->RdIdentity(identity);
    CDWordArray found;
    if (bFound) {
        m_pConfig->Copy(*pWanted);
        pContext->m_ParmProps.RemoveAll();
        found.Add(kPlaceholderNID);
        buildParmPropList(pContext->m_ParmProps, found);
        nids.Copy(found);
        createLogQueues(found.GetSize(), kParmLogQueueCapacity);
    }
    // A new device list: the pairings of the old one go.
    m_Map.SetDeviceNIDs(found);
    closeCommChannel();
    return bFound;
}
