// Detection: the meter is set up for our reads (binary long records, polled
// output, no bursts), its deployment restarted, and the parameters it offers
// become the device list.
#include "drivers/instruments/hydro/CSontekParmSrc.h"

#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"

#include <array>
#include <memory>

namespace {

// The deployment starts no sooner than this after the clock was set.
constexpr time_t kDeploymentLeadSec = 60;

// What the Argonaut and the ADV offer, in their record's order: the three
// velocities, the speed, then four values of the record and the last one.
constexpr std::array<DWORD, 9> kArgonautGroups = {80, 81, 82, 96, 90, 91, 92, 89, 35};

// The settings that make the meter deliver what the reader decodes
// (indexes of the link's option tables).
constexpr int kOutputFormatBinary = 0;
constexpr int kOutputModePolled = 1;
constexpr int kDataFormatLong = 0;
constexpr int kBurstModeNo = 0;

} // namespace

BOOL CSontekParmSrc::WithRetry(const std::function<int()>& operation, LPCTSTR retryText)
{
    if (operation())
        return TRUE;
    Diag(retryText);
    return operation() ? TRUE : FALSE;
}

BOOL CSontekParmSrc::EnterCmdMode()
{
    CCommSontek& link = *GetLink();
    const int nAddress = static_cast<int>(GetDevAddr());
    if (link.EnterCmdMode(nAddress))
        return TRUE;
    Diag("Retry EnterCmdMode().");
    if (link.EnterCmdMode(nAddress))
        return TRUE;
    Diag("Fail EnterCmdMode().");
    return FALSE;
}

BOOL CSontekParmSrc::RestartDeployment(int nLogInterval)
{
    CCommSontek& link = *GetLink();
    WithRetry([&link] { return link.WrDateTime(); }); // a clock that would not set does not stop the restart
    const time_t start =
        NextSontekDeploymentStart(CTime::GetCurrentTime().GetTime() + kDeploymentLeadSec, nLogInterval);
    if (!WithRetry([&link, start] { return link.SetStartTime(start); }))
        return FALSE;
    if (!WithRetry([&link] { return link.SaveSetup(); }))
        return FALSE;
    // The meter deploys at the start time even when its answer to the
    // command is lost.
    WithRetry([&link] { return link.Deploy(); });
    return TRUE;
}

BOOL CSontekParmSrc::RestartOrPowerOff(int nLogInterval)
{
    if (RestartDeployment(nLogInterval))
        return TRUE;
    CCommSontek& link = *GetLink();
    if (!link.PowerOff()) {
        Diag("  Retry Poweroff");
        if (!link.PowerOff())
            Diag("   Fail turn off power.");
    }
    return FALSE;
}

BOOL CSontekParmSrc::ConfirmFlashFormat()
{
    return GetShellServices().MessageBox("Warning: this procedure will format the data flash.  Do you want to "
                                         "continue?",
                                         MB_YESNO) == IDYES;
}

BOOL CSontekParmSrc::WriteOrReadInterval(int& nSeconds, BOOL bLog, LPCTSTR writeFailure, LPCTSTR readFailure)
{
    CCommSontek& link = *GetLink();
    BOOL bDone = FALSE;
    if (nSeconds != 0) {
        const long nValue = nSeconds;
        bDone = WithRetry([&] { return bLog ? link.WrLogInterval(nValue) : link.WrAvgInterval(nValue); });
    } else {
        bDone = WithRetry([&] { return bLog ? link.RdLogInterval(nSeconds) : link.RdAvgInterval(nSeconds); });
    }
    if (!bDone)
        Diag(nSeconds != 0 ? writeFailure : readFailure);
    return bDone;
}

BOOL CSontekParmSrc::ConfigureMeter(int& nLogInterval, int& nAvgInterval)
{
    if (!EnterCmdMode())
        return FALSE;
    Diag("  OK");
    CCommSontek& link = *GetLink();
    struct Setting {
        std::function<int()> send;
        LPCTSTR failure;
    };
    const Setting settings[] = {
        {[&link] { return link.SetOutputFormat(kOutputFormatBinary); }, "   Fail set output format."},
        {[&link] { return link.SetOutputMode(kOutputModePolled); }, "   Fail set output mode."},
        {[&link] { return link.SetDataFormat(kDataFormatLong); }, "   Fail set data format."},
        {[&link] { return link.SetBurstMode(kBurstModeNo); }, "   Fail set burst mode."},
    };
    BOOL bSet = WriteOrReadInterval(nLogInterval, TRUE, "   Fail write log interval.", "   Fail read log interval.") &&
                WriteOrReadInterval(nAvgInterval, FALSE, "   Fail write average interval.",
                                    "   Fail read average interval.");
    for (const Setting& setting : settings) {
        if (!bSet)
            break;
        bSet = WithRetry(setting.send);
        if (!bSet)
            Diag(setting.failure);
    }
    // The meter goes back to logging whatever the settings gave.
    const BOOL bDeployed = RestartOrPowerOff(nLogInterval);
    return bSet && bDeployed;
}

void CSontekParmSrc::BuildOfferedNIDs(CDWordArray& nids) const
{
    nids.RemoveAll();
    for (DWORD dwGroup : kArgonautGroups)
        nids.Add(dwGroup << 16);
}

BOOL CSontekParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    return DetectAs(nids, pContext, "CSontekParmSrc");
}

BOOL CSontekParmSrc::DetectAs(CDWordArray& nids, CCreateDevContext* pContext, LPCTSTR className)
{
    auto* pProposed = pContext != nullptr ? dynamic_cast<CSontekConfig*>(pContext->m_pDevConfig) : nullptr;
    CString text;
    if (pProposed == nullptr) {
        text.Format("%s::detectDeviceParmList(): NULL argument.", className);
        GetShellServices().MessageBox(text, MB_OK);
        return FALSE;
    }
    if (GetLink() == nullptr) {
        text.Format("%s::detectDeviceParmList() - NULL PORT.", className);
        GetDebugObj().DebugMsgBoxText(text);
        return FALSE;
    }
    if (!ConfirmFlashFormat())
        return FALSE;
    CWaitCursor wait;
    if (!openCommChannel())
        return FALSE;
    int nLogInterval = pProposed->m_nLogInterval;
    int nAvgInterval = pProposed->m_nAvgInterval;
    const BOOL bResult = ConfigureMeter(nLogInterval, nAvgInterval);
    if (bResult) {
        GetConfig().m_nLogInterval = nLogInterval;
        GetConfig().m_nAvgInterval = nAvgInterval;
        BuildOfferedNIDs(nids);
    }
    FinishDetection(bResult, nids, *pContext);
    return bResult;
}

void CSontekParmSrc::FinishDetection(BOOL bResult, const CDWordArray& nids, CCreateDevContext& context)
{
    closeCommChannel();
    if (!bResult) {
        m_Map.SetDeviceNIDs(CDWordArray());
        return;
    }
    m_Map.SetDeviceNIDs(nids);
    context.m_ParmProps.RemoveAll();
    for (int i = 0; i < nids.GetSize(); ++i) {
        auto pProp = std::make_unique<CParmProp>();
        pProp->m_dwNID = nids.GetAt(i);
        pProp->m_nFlag = 1;
        context.m_ParmProps.Add(pProp.release());
    }
    createLogQueues(nids.GetSize(), kLogQueueCapacity);
}
