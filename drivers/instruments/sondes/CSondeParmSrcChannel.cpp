// The sonde's channel. In unattended sampling the sonde must be left at its
// command line: a sonde left inside a menu stops logging.

#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "drivers/instruments/sondes/SondeUploadSupport.h"

#include "comm/CProgressDisplay.h"
#include "core/SleepWithMessages.h"

namespace {

// The pause before the second try at the command line, and the extra pause
// the cellular modem hop needs to pass the sonde's reply on.
constexpr DWORD kSondeCmdLineRetryPauseMs = 1500;
constexpr DWORD kSondeCellularExtraPauseMs = 1500;
// A channel that would not open is tried once more after this pause.
constexpr DWORD kSondeReopenPauseMs = 590;

} // namespace

BOOL CSondeParmSrc::PauseBeforeRetry()
{
    if (!SleepWithMessages(kSondeCmdLineRetryPauseMs))
        return FALSE;
    return !sondeupload::IsLegacyCellFirstHop(m_CommOption) || SleepWithMessages(kSondeCellularExtraPauseMs) != 0;
}

void CSondeParmSrc::ReturnSondeToCmdLine()
{
    CCommSonde* pLink = GetLink();
    if (GetConfig().GetMode() != CYSISondeConfig::kModeUnattended || pLink == nullptr || !pLink->IsOpen())
        return;
    if (pLink->ExitToCmdLine())
        return;
    if (PauseBeforeRetry())
        pLink->ExitToCmdLine();
}

BOOL CSondeParmSrc::OpenChannelWithRetry()
{
    if (openCommChannel())
        return TRUE;
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd != nullptr && pWnd->CheckCancel())
        return FALSE;
    return SleepWithMessages(kSondeReopenPauseMs) && openCommChannel();
}

BOOL CSondeParmSrc::openCommChannelTo(int nHop)
{
    return doOpenCommChannelTo(GetLink(), nHop);
}

BOOL CSondeParmSrc::closeCommChannel()
{
    ReturnSondeToCmdLine();
    return doCloseCommChannel(GetLink());
}

BOOL CSondeParmSrc::closeCommChannelTo(int nHop)
{
    if (nHop > 0)
        ReturnSondeToCmdLine();
    return doCloseCommChannelTo(GetLink(), nHop);
}

BOOL CSondeParmSrc::initializeIODevice()
{
    return InitializeLink("CSondeParmSrc::initializeIODevice() - NULL PORT.");
}
