// Alarm action dispatch: the actions of a project alarm go to the frame's
// executors when the alarm becomes active, failed ones are retried, and an
// alarm is withdrawn from them.

#include "shell/CMainFrame.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "shell/CBaseAlarmExe.h"

namespace {

// Which executor carries out each action type, and whether it is given the
// alarm's project. Types not listed have no executor.
struct ActionRoute {
    int nType;
    int nExecutor;
    bool bPassDocument;
};

constexpr ActionRoute kActionRoutes[] = {
    {CAlarmAct::kFlashMessage, CMainFrame::kExeFlashMsg, false},
    {CAlarmAct::kSoundSpeaker, CMainFrame::kExeSpeaker, false},
    {CAlarmAct::kPlayWaveFile, CMainFrame::kExeWaveFile, false},
    {CAlarmAct::kDialVoicePhone, CMainFrame::kExeDialPhone, false},
    {CAlarmAct::kSendEmail, CMainFrame::kExeSendMail, false},
    {CAlarmAct::kCreateFile, CMainFrame::kExeCreateFile, false},
    {CAlarmAct::kSendSMS, CMainFrame::kExeSendMail, false},
    {CAlarmAct::kTriggerSampler, CMainFrame::kExeTriggerSampler, true},
    {CAlarmAct::kPulsePelkDIOOnce, CMainFrame::kExePulsePelkDIO, true},
    {CAlarmAct::kPulsePelkDIOMultiple, CMainFrame::kExePulsePelkDIO, true},
};

const ActionRoute* FindRoute(int nType)
{
    for (const ActionRoute& route : kActionRoutes) {
        if (route.nType == nType)
            return &route;
    }
    return nullptr;
}

// The order in which a reset reaches the executors.
constexpr int kResetOrder[] = {
    CMainFrame::kExeSpeaker,    CMainFrame::kExeWaveFile,       CMainFrame::kExeFlashMsg,
    CMainFrame::kExeSendMail,   CMainFrame::kExeCreateFile,     CMainFrame::kExeTriggerSampler,
    CMainFrame::kExePulsePelkDIO, CMainFrame::kExeDialPhone,
};

} // namespace

int CMainFrame::ExecutorKindOfType(int nType)
{
    const ActionRoute* pRoute = FindRoute(nType);
    return pRoute != nullptr ? pRoute->nExecutor : -1;
}

CBaseAlarmExe* CMainFrame::GetAlarmExecutor(int nKind) const
{
    if (nKind < 0 || nKind >= kAlarmExeKindCount)
        return nullptr;
    return m_executors[static_cast<size_t>(nKind)].get();
}

int CMainFrame::OnAlarmStateChange(CAlarmObj* pAlarm, CQuorixDoc* pDoc)
{
    if (pAlarm == nullptr)
        return 0;
    const BOOL bActive = pAlarm->IsActive() ? TRUE : FALSE;
    const BOOL bWasActive = pAlarm->GetWasActive() ? TRUE : FALSE;
    // Only a change to active runs the actions.
    if (bActive == bWasActive || !bActive)
        return 0;
    RunAlarmActions(pAlarm, pDoc, FALSE);
    ShowAlarmToolbar(TRUE);
    return 1;
}

// Each action is run on its own: a failure does not stop the next ones.
// An action whose type no executor of this program carries out is
// reported as not done, never as a success.
int CMainFrame::RunAlarmActions(CAlarmObj* pAlarm, CQuorixDoc* pDoc, BOOL bRetryOnly, AlarmRunCounts* pCounts)
{
    AlarmRunCounts counts;
    if (pAlarm == nullptr) {
        if (pCounts != nullptr)
            *pCounts = counts;
        return 0;
    }
    for (int nIndex = 0; nIndex < pAlarm->GetActionCount(); ++nIndex) {
        CAlarmAct* pAction = pAlarm->GetAction(nIndex);
        // An empty slot ("None", as the editor leaves an unused second
        // action) asks for nothing: it is neither done nor not done.
        if (pAction == nullptr || pAction->GetType() == CAlarmAct::kNone)
            continue;
        const int nMaxTries = GetAppProfile().m_nNumAlarmRetry;
        if (bRetryOnly && !(pAction->IsFailed() && pAction->GetTries() < nMaxTries)) {
            ++counts.nSkipped;
            continue;
        }

        const int nType = pAction->GetType();
        const ActionRoute* pRoute = FindRoute(nType);
        CBaseAlarmExe* pExe = pRoute != nullptr ? GetAlarmExecutor(pRoute->nExecutor) : nullptr;
        if (pExe == nullptr) {
            ++counts.nNotDone;
            CString text;
            text.Format("Alarm action \"%s\" (type %d) not carried out: this program has no executor for it.",
                        CAlarmAct::GetTypeLabel(nType), nType);
            DiagPrintLine(text);
            GetLogFile().Log(text);
            continue;
        }

        const BOOL bSuccess = pExe->Activate(pAlarm, pAction, pRoute->bPassDocument ? pDoc : nullptr);
        // A multiple pulse fires again at the next evaluation that finds
        // the condition true, so the alarm is made inactive after it.
        if (nType == CAlarmAct::kPulsePelkDIOMultiple)
            pAlarm->SetActive(FALSE);

        if (bSuccess) {
            ++counts.nDone;
            pAction->SetFailed(0);
            pAction->SetTries(0);
            continue;
        }
        ++counts.nFailed;
        pAction->SetFailed(1);
        pAction->AddTries(1);
        DiagPrintf("Try%d: Fail activating alarm.\r\n", pAction->GetTries());
        if (pAction->GetTries() >= nMaxTries)
            DiagPrintLine("Quorix has reached the maximum number of retries.");
    }
    if (pCounts != nullptr)
        *pCounts = counts;
    return pAlarm->GetActionCount();
}

int CMainFrame::DeactivateAlarm(CAlarmObj* pAlarm)
{
    if (pAlarm == nullptr)
        return 0;
    for (int nIndex = 0; nIndex < pAlarm->GetActionCount(); ++nIndex) {
        CAlarmAct* pAction = pAlarm->GetAction(nIndex);
        if (pAction == nullptr)
            continue;
        if (CBaseAlarmExe* pExe = GetAlarmExecutor(ExecutorKindOfType(pAction->GetType())))
            pExe->Deactivate(pAlarm);
    }
    return pAlarm->GetActionCount();
}

int CMainFrame::IsAnyAlarmActive() const
{
    for (const auto& pExe : m_executors) {
        if (pExe != nullptr && pExe->GetActiveCount() != 0)
            return 1;
    }
    return 0;
}

void CMainFrame::ResetAlarmExecutors()
{
    for (int nKind : kResetOrder) {
        if (CBaseAlarmExe* pExe = GetAlarmExecutor(nKind))
            pExe->ResetAll();
    }
    ShowAlarmToolbar(FALSE);
}

// The docking layer has no floating bars: the alarm tool bar is shown in
// place of floating it over the frame's centre.
void CMainFrame::ShowAlarmToolbar(BOOL bShow)
{
    if (m_wndAlarmToolBar.m_hWnd == nullptr)
        return;
    ShowControlBar(&m_wndAlarmToolBar, bShow, FALSE);
}
