// Carrying out a queued command: the interval command writes a copy of the
// logger's configuration, with both intervals changed, through the
// parameter source's configuration write.

#include "datasrc/CDataSrcCmd.h"

#include "datasrc/CBaseDataSrc.h"

#include "drivers/korvane/loggers/CKorvaneConfig.h"

#include "comm/CProgressBoxFactory.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/SleepWithMessages.h"
#include "model/CWrDevConfigContext.h"

BOOL CDataSrcCmd::Execute(CBaseDataSrc& dataSrc)
{
    if (!IsActive() || !IsLogIntvCmd() || m_Args.IsEmpty())
        return FALSE;
    std::unique_ptr<CKorvaneConfig> pConfig = MakeIntervalConfig(dataSrc);
    if (!pConfig) {
        // Any enabled device can be given the command; only a logger's
        // configuration has the intervals it sets.
        CString text;
        text.Format("CmdQ: '%s' has no logger configuration to set the log and sample intervals in.",
                    dataSrc.GetNameWithID());
        GetDebugObj().DiagLine(text);
        GetLogFile().Log(text);
        return RecordOutcome(FALSE);
    }
    std::unique_ptr<CProgressDisplay> pBox = CreateProgressBox();
    if (pBox) {
        pBox->SetMsg(0, "CmdQ - Setting Device");
        pBox->SetMsg(1, "Updating Pelk log and sample interval.");
        pBox->SetMsg(2, "Please wait.");
    }
    const BOOL bResult = WriteWithRetries(dataSrc, *pConfig, pBox.get());
    pBox.reset();
    return RecordOutcome(bResult);
}

std::unique_ptr<CKorvaneConfig> CDataSrcCmd::MakeIntervalConfig(CBaseDataSrc& dataSrc) const
{
    const auto* pCurrent = dynamic_cast<const CKorvaneConfig*>(dataSrc.GetDevConfig());
    if (pCurrent == nullptr)
        return nullptr;
    auto pConfig = std::make_unique<CKorvaneConfig>();
    pConfig->CopyFrom(*pCurrent);
    // The sensor list carries settings the write compares (the GOES output):
    // the copy holds the same, so that only the intervals change.
    pConfig->m_Channels.CopyFrom(pCurrent->m_Channels);
    const DWORD dwSeconds = GetArg(0);
    pConfig->SetLogInterval(dwSeconds);
    pConfig->SetSampleInterval(dwSeconds);
    pConfig->SetSyncClock(FALSE);
    pConfig->SetResetRain(FALSE);
    pConfig->SetEraseMemory(FALSE);
    return pConfig;
}

BOOL CDataSrcCmd::WriteWithRetries(CBaseDataSrc& dataSrc, CKorvaneConfig& config, CProgressDisplay* pBox) const
{
    CWrDevConfigContext context;
    context.m_pDevConfig = &config;
    context.m_pMsgDlg = pBox;
    for (int nAttempt = 0; nAttempt < m_nRetries; ++nAttempt) {
        if (dataSrc.WrDevConfig(&context))
            return TRUE;
        if (pBox != nullptr && pBox->CheckCancel())
            return FALSE;
        // A program that is closing ends the attempts as a Cancel does:
        // they could only fail, one after another, and hold the close up.
        if (!SleepWithMessages(kRetryPauseMs))
            return FALSE;
    }
    return FALSE;
}

BOOL CDataSrcCmd::RecordOutcome(BOOL bResult)
{
    CString text;
    if (bResult) {
        m_nState = kStateDone;
        text.Format("CmdQ: Successfully set log and sample intervals (try %d of %d).", m_nFailures, m_nRetries);
        GetDebugObj().DiagLine(text);
        return TRUE;
    }
    m_nState = kStateFailed;
    ++m_nFailures;
    text.Format("CmdQ: Fail to set log and sample intervals (try %d of %d).", m_nFailures, m_nRetries);
    if (m_nFailures >= m_nRetries)
        text += "  Giving up!";
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
    return FALSE;
}
