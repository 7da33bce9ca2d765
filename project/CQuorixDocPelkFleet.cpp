// The operations on every Pelk logger of the project: the clock and
// interval commands of the Project menu, the tick's scheduled clock
// synchronisation, and the log interval command queue. Each logger is
// written by handing a changed copy of its configuration, with the request
// bits set, to its data source's configuration writer.

#include "project/CQuorixDoc.h"

#include "project/CProjectServices.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/ScheduleClock.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CWrDevConfigContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"

#include "platform/afx/StateChangeCount.h"
#include "platform/ui/AfxMessageBox.h"

#include <functional>
#include <memory>

namespace {

constexpr WORD kPelkMaker = 1;
constexpr WORD kPelkDevice = 0x84;
constexpr WORD kPelk2Device = 0x701;
constexpr WORD kMfg10Maker = 0x10;
constexpr WORD kMfg10LastDevice = 255;

// Two sites whose loggers lose their intervals at midnight: every clock
// synchronisation writes the intervals again (by name and device id).
struct MidnightResetFix {
    BOOL CAppProfile::*pSwitch;
    WORD wDeviceID;
    const char* name;
    DWORD dwIntervalSec;
};
constexpr MidnightResetFix kMidnightResetFixes[] = {
    {&CAppProfile::m_bFixKAREPMidnightReset, 7, "Bay Pelk", 1200},
    {&CAppProfile::m_bFixMeretonMidnightReset, 1, "Platform", 900},
};

void FleetDiag(const char* format, const CString& name)
{
    CString line;
    line.Format(format, name.GetString());
    GetDebugObj().DiagLine(line);
}

void FleetDiagType(const char* format, const CString& name, DWORD dwType)
{
    CString line;
    line.Format(format, name.GetString(), static_cast<unsigned>(dwType));
    GetDebugObj().DiagLine(line);
}

// A copy of the logger's configuration without any one-time request of
// its own: only what the caller sets is carried out. Null when the data
// source holds no logger configuration.
std::unique_ptr<CKorvaneConfig> RequestCopy(const CBaseDataSrc& dataSrc)
{
    const auto* pCurrent = dynamic_cast<const CKorvaneConfig*>(dataSrc.GetDevConfig());
    if (pCurrent == nullptr)
        return nullptr;
    auto pCopy = std::make_unique<CKorvaneConfig>();
    pCopy->CopyFrom(*pCurrent);
    // The write compares the sensor list too: the copy holds the same.
    pCopy->Get420maConfigs().CopyFrom(pCurrent->Get420maConfigs());
    pCopy->SetSyncClock(FALSE);
    pCopy->SetResetRain(FALSE);
    pCopy->SetEraseMemory(FALSE);
    pCopy->SetFlag(CKorvaneConfig::FlagWriteIntervals, FALSE);
    return pCopy;
}

// The progress box around one logger's write: the operation as caption,
// the logger's name on the second line.
class CFleetProgress {
public:
    CFleetProgress(CProgressDisplay* pBox, LPCTSTR caption, const CString& name) : m_pBox(pBox)
    {
        if (m_pBox == nullptr)
            return;
        m_pBox->SetMsg(0, caption);
        m_pBox->SetMsg(2, name);
        m_pBox->SetMsg(1, "Please wait.");
        m_pBox->ShowProgressWindow(TRUE);
    }
    ~CFleetProgress()
    {
        if (m_pBox != nullptr)
            m_pBox->ShowProgressWindow(FALSE);
    }
    CFleetProgress(const CFleetProgress&) = delete;
    CFleetProgress& operator=(const CFleetProgress&) = delete;

private:
    CProgressDisplay* m_pBox;
};

BOOL WriteRequestCopy(CBaseDataSrc& dataSrc, CKorvaneConfig* pCopy, CProgressDisplay* pBox)
{
    if (pCopy == nullptr)
        return FALSE;
    CWrDevConfigContext context;
    context.m_pDevConfig = pCopy;
    context.m_pMsgDlg = pBox;
    context.m_bNoIDReread = 1;
    return dataSrc.WrDevConfig(&context);
}

BOOL IsActiveDataSrc(const CBaseDataSrc& dataSrc)
{
    return dataSrc.IsEnabled() && !dataSrc.IsDeleted();
}

// The texts of one project-wide write; each %s is the logger's name.
struct FleetWrite {
    const char* operation; // the progress box's caption
    const char* skipped;   // "%s(0x%08x): ..." for a device that is no Pelk logger
    const char* starting;
    const char* done;
    const char* failed;            // the question whether to go on
    const char* heading = nullptr; // a diagnostic line before each logger
};

// Writes every enabled Pelk logger of the document in turn with the
// request copy that prepare sets up; after a failure the user says whether
// to go on.
void WriteEachPelkLogger(CQuorixDoc& doc, const FleetWrite& texts, BOOL bNameWithID,
                         const std::function<void(CBaseDataSrc&, CKorvaneConfig&)>& prepare)
{
    for (int i = 0; i < doc.GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = doc.GetDataSrc(i);
        if (pDataSrc == nullptr)
            continue;
        const CString name = bNameWithID ? pDataSrc->GetNameWithID() : pDataSrc->GetName();
        if (!IsActiveDataSrc(*pDataSrc)) {
            FleetDiag("%s: Disabled.", name);
            continue;
        }
        if (!CQuorixDoc::IsPelkLoggerType(pDataSrc->GetDevType())) {
            FleetDiagType(texts.skipped, name, pDataSrc->GetDevType());
            continue;
        }
        if (texts.heading != nullptr)
            GetDebugObj().DiagLine(texts.heading);
        FleetDiag(texts.starting, name);
        std::unique_ptr<CKorvaneConfig> pCopy = RequestCopy(*pDataSrc);
        if (pCopy != nullptr)
            prepare(*pDataSrc, *pCopy);
        BOOL bDone = FALSE;
        {
            CFleetProgress progress(doc.GetProgressDlg(), texts.operation, name);
            bDone = WriteRequestCopy(*pDataSrc, pCopy.get(), doc.GetProgressDlg());
        }
        if (bDone) {
            FleetDiag(texts.done, name);
            continue;
        }
        CString question;
        question.Format(texts.failed, name.GetString());
        GetDebugObj().DiagLine(question);
        if (doc.DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDNO)
            break;
    }
}

} // namespace

BOOL CQuorixDoc::IsPelkLoggerType(DWORD dwDevType)
{
    const WORD wMaker = static_cast<WORD>(dwDevType >> 16);
    const WORD wDevice = static_cast<WORD>(dwDevType & 0xFFFF);
    if (wMaker == kPelkMaker)
        return wDevice == kPelkDevice || wDevice == kPelk2Device;
    return wMaker == kMfg10Maker && wDevice >= 1 && wDevice <= kMfg10LastDevice;
}

void CQuorixDoc::SyncAllPelkClocks()
{
    if (!BeginSetup())
        return;
    const FleetWrite texts = {"Synchronizing Pelk clock to PC clock...", "%s(0x%08x): Skip clock sync.",
                              "%s: Synchronizing Pelk clock to PC clock...",
                              "%s: Successfully synchronized Pelk clock to PC clock.",
                              "%s: Fail to synchronize the Pelk clock to PC clock.  Continue?"};
    WriteEachPelkLogger(*this, texts, FALSE, [](CBaseDataSrc&, CKorvaneConfig& copy) { copy.SetSyncClock(TRUE); });
    EndSetup();
}

void CQuorixDoc::SetAllPelkIntervals()
{
    if (!BeginSetup())
        return;
    int nSampleSec = 0;
    int nLogSec = 0;
    const CBaseDataSrc* pCurrent = GetCurDataSrc();
    if (pCurrent != nullptr && IsPelkLoggerType(pCurrent->GetDevType())) {
        const auto* pConfig = dynamic_cast<const CKorvaneConfig*>(pCurrent->GetDevConfig());
        if (pCurrent->IsConfigNotLoggerAttached() && pConfig != nullptr) {
            nLogSec = pConfig->GetLogInterval();
            nSampleSec = static_cast<int>(pConfig->GetSampleInterval());
        } else {
            nLogSec = pCurrent->GetLogInterval();
            nSampleSec = pCurrent->GetSampleInterval();
        }
    }
    if (!GetProjectServices().AskPelkIntervals(nSampleSec, nLogSec)) {
        EndSetup();
        return;
    }
    const FleetWrite texts = {"Set Pelk sample and log interval...", "%s(0x%08x): Skip set sample and log interval.",
                              "%s: set Pelk sample and log interval...",
                              "%s: Successfully set sample and log interval.",
                              "%s: Fail to set sample and log interval.  Do you want to Continue?",
                              "-------------------------------"};
    WriteEachPelkLogger(*this, texts, TRUE, [nSampleSec, nLogSec](CBaseDataSrc& dataSrc, CKorvaneConfig& copy) {
        copy.SetFlag(CKorvaneConfig::FlagWriteIntervals, TRUE);
        if (dataSrc.IsConfigNotLoggerAttached()) {
            copy.SetLogInterval(static_cast<DWORD>(nLogSec));
            copy.SetSampleInterval(static_cast<DWORD>(nSampleSec));
        } else {
            dataSrc.setLogInterval(nLogSec);
            dataSrc.setSampleInterval(nSampleSec);
        }
    });
    EndSetup();
}

BOOL CQuorixDoc::IsNoClockSyncDueAt(CTime now)
{
    const unsigned long long nCount = AfxGetStateChangeCount();
    if (!m_clockSyncDue.IsCurrent(nCount, GetDataSrcCount())) {
        m_clockSyncDue.StartFill(nCount, GetDataSrcCount());
        for (int i = 0; i < GetDataSrcCount(); ++i) {
            const CBaseDataSrc* pDataSrc = GetDataSrc(i);
            if (dynamic_cast<const CPelkDataSrc*>(pDataSrc) != nullptr && IsActiveDataSrc(*pDataSrc))
                m_clockSyncDue.AddSchedule(pDataSrc->GetSyncRTCSch(), i);
        }
        m_clockSyncDue.EndFill();
    }
    return m_clockSyncDue.IsNothingDueAt(now);
}

void CQuorixDoc::AutoSyncPelkClocks()
{
    // The server keeps its loggers' clocks; a client opens no logger port.
    if (IsClientMode() || IsNoClockSyncDueAt(GetScheduleTime()))
        return;
    const CAppProfile& profile = GetAppProfile();
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (dynamic_cast<CPelkDataSrc*>(pDataSrc) == nullptr || !IsActiveDataSrc(*pDataSrc))
            continue;
        CInterrogateSchedule* pSchedule = pDataSrc->GetSyncRTCSch();
        if (pSchedule == nullptr || !pSchedule->IsDue(GetScheduleTime()))
            continue;
        const CString name = pDataSrc->GetName();
        FleetDiag("Autosync RTC - %s: Synchronizing Pelk clock to PC clock...", name);
        std::unique_ptr<CKorvaneConfig> pCopy = RequestCopy(*pDataSrc);
        if (pCopy != nullptr) {
            pCopy->SetSyncClock(TRUE);
            auto* pOwn = dynamic_cast<CKorvaneConfig*>(pDataSrc->GetDevConfig());
            for (const MidnightResetFix& fix : kMidnightResetFixes) {
                if (profile.*fix.pSwitch == 0 || pDataSrc->GetDeviceID() != fix.wDeviceID || name != fix.name)
                    continue;
                // The own configuration's 0 makes the write see changed
                // intervals, so that it sends them again.
                pOwn->SetLogInterval(0);
                pOwn->SetSampleInterval(0);
                pCopy->SetLogInterval(fix.dwIntervalSec);
                pCopy->SetSampleInterval(fix.dwIntervalSec);
            }
        }
        BOOL bDone = FALSE;
        {
            CFleetProgress progress(GetProgressDlg(), "Autosync RTC - Synchronizing Pelk clock to PC clock...", name);
            bDone = WriteRequestCopy(*pDataSrc, pCopy.get(), GetProgressDlg());
        }
        FleetDiag(bDone ? "Autosync RTC - %s: Successfully synchronized Pelk clock to PC clock."
                        : "Autosync RTC - %s: Fail to synchronize the Pelk clock to PC clock.",
                  name);
        pSchedule->UpdateNextTime();
    }
}

void CQuorixDoc::OnSyncAllPelkClocks()
{
    SyncAllPelkClocks();
}

void CQuorixDoc::OnSetAllPelkIntervals()
{
    SetAllPelkIntervals();
}

void CQuorixDoc::OnPelkCmdQueue()
{
    if (!GetProjectServices().RunPelkCmdQueue(*this))
        ShowUnavailable("The Pelk command queue");
}
