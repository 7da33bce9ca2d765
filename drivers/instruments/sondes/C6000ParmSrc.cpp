#include "drivers/instruments/sondes/C6000ParmSrc.h"

#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "drivers/instruments/sondes/SondeUploadSupport.h"
#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"

IMPLEMENT_SERIAL(C6000ParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithConfig = 2;
constexpr DWORD k6000ExitRetryPauseMs = 1500;
constexpr DWORD k6000CellularExtraPauseMs = 1500;

} // namespace

C6000ParmSrc::~C6000ParmSrc()
{
    if (isCommChannelOpen())
        closeCommChannel();
}

void C6000ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
    if (ar.IsStoring() || nVersion >= kFirstWithConfig)
        GetConfig().Serialize(ar);
}

BOOL C6000ParmSrc::PauseAfterFailedExit()
{
    if (!SleepWithMessages(k6000ExitRetryPauseMs))
        return FALSE;
    return !sondeupload::IsLegacyCellFirstHop(m_CommOption) || SleepWithMessages(k6000CellularExtraPauseMs) != 0;
}

BOOL C6000ParmSrc::closeCommChannel()
{
    CComm6000* pLink = GetLink();
    if (pLink != nullptr && pLink->IsOpen() && !pLink->ExitToCmdLine() && PauseAfterFailedExit())
        pLink->ExitToCmdLine();
    return doCloseCommChannel(pLink);
}

CString C6000ParmSrc::ClockWarning(const CTime& sondeClock, const CTime& now)
{
    const long long nAhead = (sondeClock - now).GetTimeSpan();
    CString text;
    if (nAhead > kClockToleranceSeconds)
        text.Format("WARNING: Sonde clock is %ld seconds FASTER than PC clock.", static_cast<long>(nAhead));
    else if (nAhead < -kClockToleranceSeconds)
        text.Format("WARNING: Sonde clock is %ld seconds SLOWER than PC clock.", static_cast<long>(-nAhead));
    return text;
}

BOOL C6000ParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    CWaitCursor wait;
    CComm6000* pLink = GetLink();
    if (pLink == nullptr) {
        GetDebugObj().DebugMsgBoxText("C6000ParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    if (!openCommChannel())
        return FALSE;
    if (!pLink->ExitToCmdLine()) {
        if (!pLink->IsUserCancelled())
            GetDebugObj().StatusText(SondeNoCmdLineText());
        closeCommChannel();
        return FALSE;
    }
    const BOOL bListed = ReadSondeNIDList(nids, *pLink);
    CString message;
    BOOL bResult = FALSE;
    if (bListed) {
        CYSISondeConfig& config = GetConfig();
        SSondeLogStatus status;
        status.m_nMode = config.GetMode();
        if (pLink->RdLogStatus(status)) {
            config.m_bLogging = status.m_nLogging;
            config.m_nLogInterval = static_cast<int>(status.m_nLogInterval);
            config.m_nSpare = status.m_nSpare;
            config.m_SondeClock = status.m_sondeTime;
            if (config.m_bLogging != 0) {
                message = ClockWarning(config.m_SondeClock, CTime::GetCurrentTime());
                bResult = TRUE;
            } else {
                message = "Sonde is NOT in unattended sample mode.";
            }
        }
    }
    closeCommChannel();
    if (!message.IsEmpty())
        GetShellServices().MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    if (bResult) {
        // The creation of a new device offers what the sonde measures.
        if (pContext != nullptr)
            buildParmPropList(pContext->m_ParmProps, nids);
        createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    }
    GetCalcParms().DeleteAll();
    return bResult;
}
