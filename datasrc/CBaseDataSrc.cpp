#include "datasrc/CBaseDataSrc.h"

#include "datasrc/CAcquisitionServices.h"
#include "datasrc/CBaseDataSrcLogView.h"
#include "datasrc/CDataSrcCmdPtrArray.h"
#include "datasrc/CScheduleFactory.h"

#include "drivers/base/CBaseParmSrc.h"

#include "comm/CCommOption.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/win/WinUser.h"

namespace {

using Ctx = CInterogateDevContext;

BOOL IsSamplingAsked(int nFlags)
{
    return (nFlags & (Ctx::kSampleDue | Ctx::kSampleRequested)) != 0;
}

BOOL IsLoggingAsked(int nFlags)
{
    return (nFlags & (Ctx::kLogDue | Ctx::kLogRequested)) != 0;
}

BOOL IsInterrogationAsked(int nFlags)
{
    return (nFlags & (Ctx::kInterrogationDue | Ctx::kForcedInterrogation)) != 0;
}

CString FormatLong(CTime time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

} // namespace

IMPLEMENT_SERIAL(CBaseDataSrc, CObject, 1)

CBaseDataSrc::CBaseDataSrc(int nRingSize) : m_nRingSize(nRingSize)
{
    // A new data source's defaults change nothing stored; adding it to a
    // project does.
    const CQuietStateChanges building;
    // Every program with data sources logs samples through them, and gives
    // each one its schedules and its queue of device commands.
    CBaseDataSrcLogView::Register();
    CScheduleFactory::Register();
    CDataSrcCmdPtrArray::Register();
    if (CDataSrcScheduleFactory* pFactory = GetDataSrcScheduleFactory()) {
        m_pSampleSch = pFactory->CreateSchedule();
        m_pLogSch = pFactory->CreateSchedule();
        m_pInterrogateSch = pFactory->CreateInterrogateSchedule();
        m_pSyncRTCSch = pFactory->CreateInterrogateSchedule();
        if (std::unique_ptr<CFilterWindow> window = pFactory->CreateFilterWindow())
            m_pFilter = std::make_unique<CFilter>(std::move(window));
    }
    if (m_pInterrogateSch) {
        m_pInterrogateSch->SetEnabled(TRUE);
        m_pInterrogateSch->SetInterrogateOffset(kDefaultInterrogateOffset);
    }
    if (m_pSyncRTCSch)
        m_pSyncRTCSch->SetEnabled(FALSE);
    if (CDataSrcCmdQueueFactory* pQueueFactory = GetDataSrcCmdQueueFactory())
        m_pCmdQueue = pQueueFactory->CreateCmdQueue();
}

CBaseDataSrc::~CBaseDataSrc()
{
    // The parameter objects go first; they point into the parameter
    // source's caches, which the device kind's destructor has deleted.
    DeleteParmObjs();
}

void CBaseDataSrc::DeleteParmSrc()
{
    delete m_pParmSrc;
    m_pParmSrc = nullptr;
}

void CBaseDataSrc::SerializeClassVersion(CArchive& ar)
{
    int nVersion = 1;
    if (ar.IsStoring())
        ar << nVersion;
    else
        ar >> nVersion;
}

void CBaseDataSrc::SetInterrogateOffset(int nSeconds)
{
    AfxNoteStateChange();
    if (m_pInterrogateSch)
        m_pInterrogateSch->SetInterrogateOffset(nSeconds);
}

int CBaseDataSrc::GetInterrogateOffset() const
{
    return m_pInterrogateSch ? m_pInterrogateSch->GetInterrogateOffset() : 0;
}

CString CBaseDataSrc::GetNameWithID() const
{
    CString text;
    text.Format("%s [%d]", m_strName, m_pParmSrc != nullptr ? static_cast<int>(m_pParmSrc->GetDeviceID()) : 0);
    return text;
}

// ---- Intervals

void CBaseDataSrc::SetInterval(CDataSrcSchedule* pSchedule, int nSeconds, int nMarginSeconds)
{
    AfxNoteStateChange();
    if (pSchedule == nullptr) {
        GetDebugObj().DiagLine("CBaseDataSrc: no scheduler to set the interval of.");
        return;
    }
    if (nSeconds == 0) {
        pSchedule->SetSchedule(CDataSrcSchedule::kKindOff, 0);
        return;
    }
    const CAcquisitionServices* pServices = GetAcquisitionServices();
    const CTime now = pServices != nullptr ? pServices->GetCurrentTime() : CTime::GetCurrentTime();
    pSchedule->SetSchedule(CDataSrcSchedule::kKindFixedInterval, nSeconds);
    pSchedule->SetStartTime(FirstScheduleTime(now, nSeconds));
    pSchedule->CalcNextTime(nMarginSeconds);
}

void CBaseDataSrc::setSampleInterval(int nSeconds)
{
    SetInterval(m_pSampleSch.get(), nSeconds);
}

void CBaseDataSrc::SetSampleIntervalWithMargin(int nSeconds, int nMarginSeconds)
{
    SetInterval(m_pSampleSch.get(), nSeconds, nMarginSeconds);
}

void CBaseDataSrc::setLogInterval(int nSeconds)
{
    SetInterval(m_pLogSch.get(), nSeconds);
}

int CBaseDataSrc::GetSampleInterval() const
{
    if (!m_pSampleSch || m_pSampleSch->GetKind() == CDataSrcSchedule::kKindOff)
        return 0;
    return m_pSampleSch->GetPeriod();
}

int CBaseDataSrc::GetLogInterval() const
{
    if (!m_pLogSch || m_pLogSch->GetKind() == CDataSrcSchedule::kKindOff)
        return 0;
    return m_pLogSch->GetPeriod();
}

// ---- Status texts

const char* CBaseDataSrc::GetAcqErrorText(int nAppCode)
{
    switch (nAppCode) {
    case CAcquisitionServices::kNoMoreData5:
    case CAcquisitionServices::kNoMoreData:
        return "No more data.";
    case CAcquisitionServices::kNoSondeFile:
        return "No sonde file.";
    case CAcquisitionServices::kUnsyncClocks:
        return "Unsynchronized clocks.";
    case CAcquisitionServices::kEmptySondeFile:
        return "Empty sonde file.";
    case CAcquisitionServices::kComPortNotOpen:
        return "Fail to open COM port.";
    case CAcquisitionServices::kSocketNotOpen:
        return "Fail to open TCP/IP socket.";
    default:
        return "Fail acquiring new data.";
    }
}

void CBaseDataSrc::ReportAcqError(int nAppCode)
{
    const char* text = GetAcqErrorText(nAppCode);
    GetDebugObj().DebugMsgBox(text);
    GetDebugObj().StatusText(text);
    switch (nAppCode) {
    case CAcquisitionServices::kNoMoreData5:
    case CAcquisitionServices::kNoMoreData:
        m_nStatus = kStatusNoMoreData;
        break;
    case CAcquisitionServices::kNoSondeFile:
    case CAcquisitionServices::kUnsyncClocks:
    case CAcquisitionServices::kEmptySondeFile:
    case CAcquisitionServices::kComPortNotOpen:
    case CAcquisitionServices::kSocketNotOpen:
        break;
    default:
        ++m_nFailCount;
        m_nStatus = kStatusFailed;
        break;
    }
}

void CBaseDataSrc::ReportInterrogationOutcome(BOOL bResult, int nAppCode)
{
    if (bResult) {
        GetDebugObj().StatusText("OK");
        ++m_nSuccessCount;
        return;
    }
    // Interrogations have no texts of their own for the port and socket
    // codes: they count as failed acquisitions.
    const bool bOwnText =
        nAppCode != CAcquisitionServices::kComPortNotOpen && nAppCode != CAcquisitionServices::kSocketNotOpen;
    ReportAcqError(bOwnText ? nAppCode : 0);
}

// ---- Scheduled acquisition

namespace {

// A logger reached through the satellite mailbox can only be read for what
// it has logged: there is no poll to fall back on, so the user is told how
// to make it readable. A manual request shows it in a box.
void TellLoggerNotLogging(const CBaseDataSrc& dataSrc, BOOL bManual)
{
    const CCommOption* pLink = dataSrc.GetCommOption();
    if (pLink == nullptr || !pLink->HasIridiumHop())
        return;
    CString text;
    text.Format("Device %s is not logging, so there is no data to read from its satellite mailbox. "
                "Program the logger first (Advanced > Pelk > Pelk..., or Program Pelk in the setup "
                "wizard), then interrogate it.",
                static_cast<LPCTSTR>(dataSrc.GetNameWithID()));
    GetDebugObj().StatusText(text);
    ShowOrDiagMessage(text, bManual, MB_OK | MB_ICONINFORMATION);
}

} // namespace

BOOL CBaseDataSrc::SetScheduleFlags(CInterogateDevContext& context, CTime now)
{
    int nFlags = context.m_nFlags & (Ctx::kSampleRequested | Ctx::kLogRequested);
    if (m_pSampleSch && m_pSampleSch->IsDue(now))
        nFlags |= Ctx::kSampleDue;
    if (m_pLogSch && m_pLogSch->IsDue(now))
        nFlags |= Ctx::kLogDue;
    if (m_pInterrogateSch && m_pInterrogateSch->IsDue(now))
        nFlags |= Ctx::kInterrogationDue;
    if (context.m_bManual)
        nFlags |= Ctx::kForcedInterrogation;

    CDebugObj& debug = GetDebugObj();
    if (GetAppProfile().m_bLogDiagnosticTiming) {
        if (IsSamplingAsked(nFlags))
            debug.DiagPrintf("Samp flag set\r\n");
        if (IsLoggingAsked(nFlags))
            debug.DiagPrintf("Log flag set\r\n");
    }
    if (IsInterrogationAsked(nFlags)) {
        debug.DiagPrintf("==========%s: Interrogate flag set==========\n", GetNameWithID());
        if (!IsConfigNotLoggerAttached()) {
            debug.DiagPrintf("....But run mode is not LOG \r\n");
            TellLoggerNotLogging(*this, context.m_bManual);
            nFlags &= ~Ctx::kInterrogationDue;
            if (m_pInterrogateSch)
                m_pInterrogateSch->UpdateNextTime();
            if (nFlags & Ctx::kForcedInterrogation) {
                debug.DiagPrintf("....Force interrogation cancelled\r\n");
                nFlags &= ~Ctx::kForcedInterrogation;
                nFlags |= Ctx::kSampleDue;
            }
        }
    }
    context.m_nFlags = nFlags;
    return IsSamplingAsked(nFlags) || IsLoggingAsked(nFlags) || IsInterrogationAsked(nFlags);
}

CTime CBaseDataSrc::ChooseAcquisitionTime(const CInterogateDevContext& context, CTime now) const
{
    const int nFlags = context.m_nFlags;
    if (IsSamplingAsked(nFlags) || IsLoggingAsked(nFlags)) {
        // A log run that is at most one period late keeps the log grid;
        // a later one restarts it at the current time.
        if ((nFlags & Ctx::kLogDue) && m_pLogSch) {
            const CTime next = m_pLogSch->GetNextTime();
            if (now.GetTime() - next.GetTime() <= m_pLogSch->GetPeriod())
                return next;
        }
        return now;
    }
    const CTime next = m_pInterrogateSch ? m_pInterrogateSch->GetNextTime() : now;
    GetDebugObj().DiagPrintf("Sche Interrogation: %s, cur time: %s\r\n", FormatLong(next), FormatLong(now));
    return next;
}

CServerDataRequester* CBaseDataSrc::ServerOf(const CInterogateDevContext& context) const
{
    if (context.m_pProjectDoc != nullptr && context.m_pProjectDoc->IsClientMode())
        return context.m_pProjectDoc;
    return m_pParmSrc != nullptr ? m_pParmSrc->GetServedBy() : nullptr;
}

BOOL CBaseDataSrc::ReadFromServer(CInterogateDevContext& context, CServerDataRequester& server)
{
    if (context.m_pDataSrc == nullptr)
        context.m_pDataSrc = this;
    if (IsSamplingAsked(context.m_nFlags) || IsLoggingAsked(context.m_nFlags))
        return m_pParmSrc->PollNLogFromServer(&context, server);
    // An interrogation: the server uploads a logging device's memory, and
    // this copy takes the latest sample of each parameter. It logs nothing
    // itself, so that the server's records are not stored twice.
    CString text;
    text.Format("Client mode: %s is read through the server, which uploads its log; this copy takes its latest "
                "samples from the server.",
                static_cast<LPCTSTR>(GetNameWithID()));
    GetDebugObj().DiagLine(text);
    const BOOL bResult = m_pParmSrc->PollNLogFromServer(&context, server);
    if (bResult && !m_bToldReadByServer) {
        GetLogFile().Log(text);
        m_bToldReadByServer = TRUE;
    }
    return bResult;
}

BOOL CBaseDataSrc::InterrogateParmSrc(CInterogateDevContext& context)
{
    CServerDataRequester* pServer = ServerOf(context);
    return pServer != nullptr ? ReadFromServer(context, *pServer) : m_pParmSrc->interrogateDevData(&context);
}

BOOL CBaseDataSrc::CallDriver(CInterogateDevContext& context)
{
    if (CServerDataRequester* pServer = ServerOf(context))
        return ReadFromServer(context, *pServer);
    const int nFlags = context.m_nFlags;
    if (IsSamplingAsked(nFlags) || IsLoggingAsked(nFlags))
        return m_pParmSrc->PollNLogDevData(&context);
    // The queued commands' own results do not change the outcome, nor does
    // the status code a failed command leaves.
    CAcquisitionServices* pServices = GetAcquisitionServices();
    RunCmdsBefore(context);
    pServices->SetAcqStatusCode(0);
    const BOOL bResult = m_pParmSrc->interrogateDevData(&context);
    const int nAppCode = pServices->GetAcqStatusCode();
    RunCmdsAfter(context);
    pServices->SetAcqStatusCode(nAppCode);
    return bResult;
}

void CBaseDataSrc::AdvanceSchedules(const CInterogateDevContext& context, CTime t)
{
    // Requests and a forced interrogation advance nothing.
    if ((context.m_nFlags & Ctx::kSampleDue) && m_pSampleSch) {
        m_pSampleSch->SetStartTime(t);
        m_pSampleSch->CalcNextTime(0);
    }
    if ((context.m_nFlags & Ctx::kLogDue) && m_pLogSch) {
        m_pLogSch->SetStartTime(t);
        m_pLogSch->CalcNextTime(0);
    }
    if ((context.m_nFlags & Ctx::kInterrogationDue) && m_pInterrogateSch)
        m_pInterrogateSch->UpdateNextTime();
}

BOOL CBaseDataSrc::CanAcquire(const CInterogateDevContext* pContext, LPCTSTR operation)
{
    CDebugObj& debug = GetDebugObj();
    if (!m_bInitialized) {
        m_nStatus = kStatusNotInitialized;
        return FALSE;
    }
    if (pContext == nullptr || m_pParmSrc == nullptr || GetAcquisitionServices() == nullptr || !m_pSampleSch ||
        !m_pLogSch || !m_pInterrogateSch) {
        // Without these nothing can be acquired; say so rather than pass
        // for "nothing due".
        m_nStatus = kStatusFailed;
        CString text;
        text.Format("CBaseDataSrc::%s(): Can't aquire data.  No context, parameter source, schedules or "
                    "application services.",
                    operation);
        debug.DiagLine(text);
        GetLogFile().Log(text);
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseDataSrc::checkPollNLogData(CInterogateDevContext* pContext)
{
    m_nLastResult = 0;
    m_nStatus = kStatusOK;
    CDebugObj& debug = GetDebugObj();
    if (!CanAcquire(pContext, "checkPollNLogData")) {
        if (m_nStatus == kStatusNotInitialized)
            debug.DiagPrintf("CBaseDataSrc::checkPollNLogData(): Can't aquire data.  Data source not intialized.\r\n");
        return FALSE;
    }
    CAcquisitionServices* pServices = GetAcquisitionServices();

    const CTime now = pServices->GetCurrentTime();
    if (!SetScheduleFlags(*pContext, now)) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
    pServices->SetAcquirePriority();
    const CTime t = ChooseAcquisitionTime(*pContext, now);
    if (IsSamplingAsked(pContext->m_nFlags) || IsLoggingAsked(pContext->m_nFlags))
        pContext->m_SampleTime = t;
    pServices->SetAcqStatusCode(0);

    m_nLastResult = CallDriver(*pContext);
    if (m_nLastResult) {
        debug.StatusText("OK");
        ++m_nSuccessCount;
    } else {
        ReportAcqError(pServices->GetAcqStatusCode());
    }

    AdvanceSchedules(*pContext, t);
    pServices->SetIdlePriority();
    return m_nLastResult;
}

BOOL CBaseDataSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    m_nLastResult = 0;
    m_nStatus = kStatusOK;
    CDebugObj& debug = GetDebugObj();
    if (!CanAcquire(pContext, "interrogateDevData")) {
        if (m_nStatus == kStatusNotInitialized) {
            debug.StatusText("Can't aquire data.  Data source not intialized.\r\n");
            debug.DiagPrintf("Can't aquire data.  Data source not intialized.\r\n");
        }
        return FALSE;
    }
    CAcquisitionServices* pServices = GetAcquisitionServices();
    const CTime now = pServices->GetCurrentTime();
    if (!m_pInterrogateSch->IsDue(now) && !pContext->m_bManual) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
    pServices->SetAcquirePriority();
    debug.DiagPrintf("Sche Interrogation: %s, cur time: %s\r\n", FormatLong(m_pInterrogateSch->GetNextTime()),
                     FormatLong(now));
    pServices->SetAcqStatusCode(0);

    m_nLastResult = InterrogateParmSrc(*pContext);
    ReportInterrogationOutcome(m_nLastResult, pServices->GetAcqStatusCode());
    m_pInterrogateSch->UpdateNextTime();
    pServices->SetIdlePriority();
    return m_nLastResult;
}

BOOL CBaseDataSrc::importDataFile(CImportDevContext* pContext)
{
    m_nLastResult = 0;
    m_nStatus = kStatusOK;
    if (!m_bInitialized) {
        m_nStatus = kStatusNotInitialized;
        GetDebugObj().StatusText("Can't import data.  Data source not intialized.\r\n");
        GetDebugObj().DiagPrintf("Can't import data.  Data source not intialized.\r\n");
        return FALSE;
    }
    if (m_pParmSrc == nullptr || pContext == nullptr) {
        ShowWarningBox("Fail importing data file.");
        return FALSE;
    }
    if (CAcquisitionServices* pServices = GetAcquisitionServices())
        pServices->SetAcqStatusCode(0);
    m_nLastResult = m_pParmSrc->importDevData(pContext);
    if (m_nLastResult)
        GetShellServices().MessageBox("Successfully imported data file.", MB_OK | MB_ICONINFORMATION);
    else
        ShowWarningBox("Fail importing data file.");
    return m_nLastResult;
}

// ---- Due times

void CBaseDataSrc::UpdateInterrogateTime()
{
    GetDebugObj().DiagPrintf("Dev: '%s'\r\n", m_strName);
    if (!m_pInterrogateSch) {
        GetDebugObj().DiagLine("CBaseDataSrc: no interrogation schedule to update.");
        return;
    }
    m_pInterrogateSch->UpdateNextTime();
}

int CBaseDataSrc::CountDueTimesSinceLastData() const
{
    if (!m_pInterrogateSch || !m_pLogSch) {
        GetDebugObj().DiagLine("CBaseDataSrc: no schedules to count due times with.");
        return -1;
    }
    const CTime last(GetEarliestLastDataTime());
    const CAcquisitionServices* pServices = GetAcquisitionServices();
    const CTime now = pServices != nullptr ? pServices->GetCurrentTime() : CTime::GetCurrentTime();
    if (now < last)
        return -1;
    if (m_pInterrogateSch->IsEnabled())
        return m_pInterrogateSch->CountDueTimes(last, now);
    const int nKind = m_pLogSch->GetKind();
    if (nKind != CDataSrcSchedule::kKindMinutes && nKind != CDataSrcSchedule::kKindFixedInterval)
        return -1;
    // An interval scheduler without a period counts nothing sensible.
    const int nPeriod = m_pLogSch->GetPeriod();
    if (nPeriod <= 0)
        return -1;
    return static_cast<int>((now.GetTime() - last.GetTime()) / nPeriod);
}

CModbusOutputRecord* CBaseDataSrc::GetModbusOutput() const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->GetModbusOutput() : nullptr;
}
