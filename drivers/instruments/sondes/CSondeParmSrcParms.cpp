// The sonde's parameter list: its "para" reply, detection with the logging
// status, and the list a creation context brings.

#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CPCLogSetting.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/afx/StringTable.h"
#include "platform/win/WinUser.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT IDS_SONDE_UNKNOWN_SENSOR = 62494;
constexpr UINT IDS_SONDE_NO_CMDLINE = 62503;
constexpr LPCTSTR kUnknownSensorText = "Unknown sensor YID: '%d'.  Please contact Korvane for support.";
constexpr LPCTSTR kNoCmdLineText = "Unable to enter sonde command mode.";

constexpr DWORD kSondeUnknownNID = 0xFFFFFFFF;

// A sonde clock further than this from the computer's is worth a warning.
constexpr long long kSondeClockToleranceSeconds = 300;
constexpr DWORD kSondeRunEchoWaitMs = 1000;

CString SondeTableText(UINT nID, LPCTSTR fallback)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(text->c_str());
    return fallback;
}

bool IsSondeDateOrTimeGroup(int nGroup)
{
    return nGroup == CSondeParmSrc::kGroupDate || nGroup == CSondeParmSrc::kGroupTime ||
           nGroup == CSondeParmSrc::kGroupDate2;
}

} // namespace

BOOL ParseSondeParmCodes(LPCTSTR reply, CDWordArray& nids)
{
    const CParmDB& parmDB = GetParmDB();
    const char* p = reply;
    for (;;) {
        while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)) != 0)
            ++p;
        if (*p == '\0')
            return TRUE;
        char* pEnd = nullptr;
        const long nCode = std::strtol(p, &pEnd, 10);
        if (pEnd == p)
            return FALSE; // not a number: the rest of the reply cannot be read
        p = pEnd;
        const DWORD dwNID = parmDB.FindParmIndex(static_cast<DWORD>(nCode));
        if (dwNID == kSondeUnknownNID) {
            CString text;
            text.Format(SondeTableText(IDS_SONDE_UNKNOWN_SENSOR, kUnknownSensorText), static_cast<int>(nCode));
            GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (!IsSondeDateOrTimeGroup(GetNIDGroupIndex(dwNID)))
            nids.Add(dwNID);
    }
}

CString SondeNoCmdLineText()
{
    return SondeTableText(IDS_SONDE_NO_CMDLINE, kNoCmdLineText);
}

BOOL ReadSondeNIDList(CDWordArray& nids, CCommSonde& link)
{
    CString reply;
    if (!link.RdParmList(reply))
        return FALSE;
    return ParseSondeParmCodes(reply, nids);
}

BOOL CSondeParmSrc::RdSondeParmList(CDWordArray& nids)
{
    CCommSonde* pLink = GetLink();
    if (pLink == nullptr || !openCommChannel())
        return FALSE;
    BOOL bRead = FALSE;
    if (pLink->ExitToCmdLine())
        bRead = ReadSondeNIDList(nids, *pLink);
    else if (!pLink->IsUserCancelled())
        GetDebugObj().StatusText(SondeNoCmdLineText());
    closeCommChannel();
    return bRead;
}

namespace {

// The sample interval a creation context chose on the PC log page; 0 when
// it chose none, and the sonde is read in unattended sampling.
int ChosenSampleInterval(CCreateDevContext* pContext, bool& bChosen)
{
    const auto* pChosen = pContext != nullptr ? dynamic_cast<const CPCLogSetting*>(pContext->m_pDevConfig) : nullptr;
    bChosen = pChosen != nullptr && pChosen->m_bLogToPC != 0;
    return bChosen ? pChosen->m_nLogInterval : 0;
}

} // namespace

void CSondeParmSrc::TakeContextInterval(CCreateDevContext* pContext)
{
    bool bChosen = false;
    const int nInterval = ChosenSampleInterval(pContext, bChosen);
    CYSISondeConfig& config = GetConfig();
    if (bChosen)
        config.m_nLogInterval = nInterval;
    config.SetLoggerAttached(bChosen ? TRUE : FALSE);
}

BOOL CSondeParmSrc::ReadLogStatus(CCreateDevContext* pContext, CString& warnings)
{
    bool bRealTime = false;
    ChosenSampleInterval(pContext, bRealTime);
    SSondeLogStatus status;
    status.m_nMode = bRealTime ? CYSISondeConfig::kModeRealTime : CYSISondeConfig::kModeUnattended;
    if (!GetLink()->RdLogStatus(status))
        return FALSE;
    CYSISondeConfig& config = GetConfig();
    config.m_bLogging = status.m_nLogging;
    config.m_nLogInterval = static_cast<int>(status.m_nLogInterval);
    config.m_nSpare = 0;
    config.m_SondeClock = status.m_sondeTime;
    TakeContextInterval(pContext);
    if (config.GetMode() != CYSISondeConfig::kModeUnattended)
        return TRUE;

    if (config.m_bLogging == 0)
        warnings = "WARNING: Sonde is NOT in unattended sample mode.";
    const long long nAhead = (config.m_SondeClock - CTime::GetCurrentTime()).GetTimeSpan();
    if (nAhead > kSondeClockToleranceSeconds || nAhead < -kSondeClockToleranceSeconds) {
        const long long nMagnitude = nAhead < 0 ? -nAhead : nAhead;
        CString clock;
        clock.Format("WARNING: Sonde clock is more than %d minutes %s than PC clock.",
                     static_cast<int>(nMagnitude / 60), nAhead > 0 ? "FASTER" : "SLOWER");
        if (!warnings.IsEmpty())
            warnings += "\n";
        warnings += clock;
    }
    return TRUE;
}

void CSondeParmSrc::AdoptSondeList(const CDWordArray& nids)
{
    m_Map.SetDeviceNIDs(nids);
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
}

BOOL CSondeParmSrc::queryDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    CWaitCursor wait;
    CCommSonde* pLink = GetLink();
    if (pLink == nullptr) {
        GetDebugObj().DebugMsgBoxText("CSondeParmSrc::detectDeviceParmList() - NULL PORT.");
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
    if (bListed && pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    CString warnings;
    const BOOL bStatus = bListed && ReadLogStatus(pContext, warnings);
    if (bStatus && GetConfig().GetMode() == CYSISondeConfig::kModeRealTime && pLink->IsOpen()) {
        // The sonde is left running its continuous output for the polls.
        if (pLink->ExitToCmdLine() || (PauseBeforeRetry() && pLink->ExitToCmdLine())) {
            pLink->WriteStringNoWait("   run\r");
            // The channel closes next: the sonde's echo tells that the word
            // reached it before the line went down.
            pLink->WaitForString("run", kSondeRunEchoWaitMs);
        }
    }
    closeCommChannel();
    if (!warnings.IsEmpty())
        GetShellServices().MessageBox(warnings, MB_OK | MB_ICONEXCLAMATION);
    const BOOL bResult = bListed && bStatus;
    if (bResult)
        AdoptSondeList(nids);
    GetCalcParms().DeleteAll();
    return bResult;
}

BOOL CSondeParmSrc::useContextParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    TakeContextInterval(pContext);
    AdoptSondeList(nids);
    GetCalcParms().DeleteAll();
    return TRUE;
}
