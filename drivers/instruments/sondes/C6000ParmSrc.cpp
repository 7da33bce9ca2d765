#include "drivers/instruments/sondes/C6000ParmSrc.h"

#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "drivers/instruments/sondes/CSondeLogImport.h"
#include "drivers/korvane/base/CAcqStatusServices.h"
#include "drivers/korvane/base/ParmSrcErrors.h"
#include "drivers/korvane/base/ParmSrcRecord.h"

#include "comm/CCommConnection.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/CWaitCursor.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "platform/afx/StringTable.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"

IMPLEMENT_SERIAL(C6000ParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithConfig = 2;
constexpr UINT IDS_6000_NO_CMDLINE = 62503;
constexpr LPCTSTR k6000NoCmdLineText = "Unable to enter sonde command mode.";
constexpr DWORD k6000ExitRetryPauseMs = 1500;
constexpr DWORD k6000CellularExtraPauseMs = 1500;
// The sonde needs a moment at its command line before the upload word.
constexpr DWORD k6000BeforeUploadMs = 2500;
constexpr DWORD k6000RedialPauseMs = 3000;
// Only samples at least this long after the last one are asked for.
constexpr long long k6000FirstSampleAfterSeconds = 60;

void Diag6000AndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

bool IsCellularFirstHop(CCommOption& option)
{
    const CCommConnection* pFirst = option.GetConnection(0);
    return pFirst != nullptr && pFirst->GetType() == CONN_AMPS;
}

// Uploads that end this way have nothing to bring: no more attempts.
bool IsFinalUploadStatus()
{
    CAcqStatusServices* pStatus = GetAcqStatusServices();
    if (pStatus == nullptr)
        return false;
    const int nCode = pStatus->GetAcqStatusCode();
    return nCode == CCommSonde::ACQUIRE_NO_NEW_DATA || nCode == CCommSonde::ACQUIRE_EMPTY_UNATTENDED_FILE ||
           nCode == CCommSonde::ACQUIRE_NO_UNATTENDED_FILE;
}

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
    return !IsCellularFirstHop(m_CommOption) || SleepWithMessages(k6000CellularExtraPauseMs) != 0;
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
        if (!pLink->IsUserCancelled()) {
            std::optional<std::string> text = AfxResolveString(IDS_6000_NO_CMDLINE);
            GetDebugObj().StatusText(text ? CString(text->c_str()) : CString(k6000NoCmdLineText));
        }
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

CString C6000ParmSrc::TempFilePath() const
{
    CString name;
    name.Format("~Y6Data%d.pc6", static_cast<int>(GetDeviceID() & 0xFFFF));
    return MakeTempFilePath(name);
}

BOOL C6000ParmSrc::UploadAttempts(LPCTSTR path, CTime& from, CTime& to)
{
    CComm6000* pLink = GetLink();
    int nAttempts = GetAppProfile().m_nCellNumRedial;
    BOOL bUploaded = FALSE;
    while (!bUploaded && nAttempts-- > 0) {
        if (!openCommChannel()) {
            GetLogFile().Log("Fail to open communication channel.");
            return FALSE;
        }
        SleepWithMessages(k6000BeforeUploadMs);
        bUploaded = pLink->UploadUnattendedFile(path, from, to);
        if (bUploaded)
            break;
        closeCommChannel();
        if (IsFinalUploadStatus() || nAttempts == 0)
            break;
        const DWORD nPauseMs = IsCellularFirstHop(m_CommOption)
                                   ? static_cast<DWORD>(GetAppProfile().m_nCellRedialPauseSec) * 1000
                                   : k6000RedialPauseMs;
        if (!SleepWithMessages(nPauseMs))
            break;
    }
    m_nNextRecord = 0;
    if (pLink->IsOpen())
        closeCommChannel();
    return bUploaded;
}

BOOL C6000ParmSrc::rdDeviceParmLogData(CTime* pLast, int /*nArg2*/, int nContinue, const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (pLast == nullptr)
        return FALSE;
    CTime start = *pLast + CTimeSpan(k6000FirstSampleAfterSeconds);
    CTime now = CTime::GetCurrentTime();
    if (start > now) {
        CString text;
        text.Format("C6000ParmSrc::rdDeviceParmLogData() -  The last sample timestamp '%s' is larger than timestamp "
                    "of the last data in the device logged memory '%s'.",
                    start.Format(GetAppProfile().m_strDateTimeFmtLong).GetString(),
                    now.Format(GetAppProfile().m_strDateTimeFmtLong).GetString());
        Diag6000AndLog(text);
        SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
        return FALSE;
    }
    const CString path = TempFilePath();
    if (nContinue != 0 && m_bPending == 0) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    if (m_bPending == 0 && !UploadAttempts(path, start, now))
        return FALSE;

    // A parameter without queue is taken for a full one: the rest of the
    // file waits for the continue calls either way.
    CSondeLogImport import(*this, m_CalcChannelNIDs, PARMSRC_QUEUE_FULL);
    CTime last = *pLast;
    int nNextRecord = m_nNextRecord;
    BOOL bImported = import.ImportToLogQueues(path, last, nNextRecord);
    if (GetLastError() == PARMSRC_QUEUE_FULL) {
        m_bPending = 1;
        m_nNextRecord = nNextRecord;
        bImported = TRUE;
    } else {
        m_bPending = 0;
        m_nNextRecord = 0;
        if (GetLastError() == PARMSRC_OK)
            bImported = TRUE; // nothing newer is no failure
    }
    if (!bImported)
        return FALSE;
    CTimeStampData sample;
    return dequeueAllParmSamples(sample);
}
