#include "alarms/expression/ui/CKiv2_RunQuorixLiveAlarmView.h"

#include "alarms/expression/ui/CAlarmSetupDlg.h"
#include "alarms/expression/ui/CQLVAlarmSchDlg.h"
#include "core/CDebugObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/AlarmModule.h"
#include "project/CQuorixDoc.h"
#include "widgets/MainFrameLink.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CKiv2_RunQuorixLiveAlarmView, MySECBitmapFormView)

BEGIN_MESSAGE_MAP(CKiv2_RunQuorixLiveAlarmView, MySECBitmapFormView)
    ON_BN_CLICKED(CKiv2_RunQuorixLiveAlarmView::IDC_NEW, OnNewAlarm)
    ON_BN_CLICKED(CKiv2_RunQuorixLiveAlarmView::IDC_EDIT, OnEditAlarm)
    ON_BN_CLICKED(CKiv2_RunQuorixLiveAlarmView::IDC_DELETE, OnDeleteAlarm)
    ON_BN_CLICKED(CKiv2_RunQuorixLiveAlarmView::IDC_SCHEDULE, OnSchedule)
    ON_BN_CLICKED(CKiv2_RunQuorixLiveAlarmView::IDC_TEST_ALARM, OnTestAlarm)
    ON_BN_CLICKED(CKiv2_RunQuorixLiveAlarmView::IDC_TEST_RESET, OnTestReset)
    ON_LBN_SELCHANGE(CKiv2_RunQuorixLiveAlarmView::IDC_ALARM_LIST, OnSelChange)
END_MESSAGE_MAP()

namespace {

// The separator's colours: dark line green, light line the button
// highlight, text blue.
constexpr COLORREF kSeparatorShadow = RGB(0, 128, 0);
constexpr COLORREF kSeparatorHighlight = RGB(255, 255, 255);
constexpr COLORREF kSeparatorText = RGB(0, 0, 255);

constexpr int kSecondsPerMinute = 60;

// The decimal integer at the start of the minutes text, in seconds.
int MinutesToSeconds(const CString& strMinutes)
{
    return std::atoi(strMinutes.GetString()) * kSecondsPerMinute;
}

// The texts of one test button: the alarm actions' or the reset actions'.
struct TestTextSet {
    const char* noActions;
    const char* succeeded[2];
    const char* failed[2];
};

constexpr TestTextSet kAlarmTestTexts{
    "NULL alarm actions.",
    {"Successfully tested alarm action 1.", "Successfully tested alarm action 2."},
    {"Fail testing alarm action 1.", "Fail testing alarm action 2."}};
constexpr TestTextSet kResetTestTexts{
    "NULL alarm reset actions.",
    {"Successfully tested alarm reset action 1.", "Successfully tested alarm reset action 2."},
    {"Fail testing alarm reset action 1.", "Fail testing alarm reset action 2."}};

} // namespace

CKiv2_RunQuorixLiveAlarmView::CKiv2_RunQuorixLiveAlarmView() : MySECBitmapFormView(IDD) {}

CKiv2_RunQuorixLiveAlarmView::~CKiv2_RunQuorixLiveAlarmView() = default;

CQuorixDoc* CKiv2_RunQuorixLiveAlarmView::GetDocument() const
{
    return dynamic_cast<CQuorixDoc*>(m_pDocument);
}

void CKiv2_RunQuorixLiveAlarmView::OnInitialUpdate()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        AfxMessageBox(kNoDocument, MB_OK);
        return;
    }
    m_pAlarmModule = &pDoc->m_AlarmModule;
    m_DataProvider.SetDocument(pDoc);
    if (!pDoc->m_bDoneInit)
        return;
    MySECBitmapFormView::OnInitialUpdate();
    if (m_Separator.m_hWnd == nullptr && m_Separator.SubclassDlgItem(IDC_SEPARATOR, this)) {
        m_Separator.SetSeparatorColors(kSeparatorShadow, kSeparatorHighlight);
        m_Separator.SetTextColor(kSeparatorText);
    }
    if (m_AlarmList.m_hWnd == nullptr)
        m_AlarmList.SubclassDlgItem(IDC_ALARM_LIST, this);
    FillList();
    UpdateData(FALSE);
    UpdateButtons();
    m_bInitialised = TRUE;
}

void CKiv2_RunQuorixLiveAlarmView::OnUpdate(CView*, LPARAM, CObject*)
{
    if (!m_bInitialised)
        return;
    UpdateData(FALSE);
    Invalidate();
}

void CKiv2_RunQuorixLiveAlarmView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The main frame has no companion-viewer bar whose page it would empty.
    MySECBitmapFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CKiv2_RunQuorixLiveAlarmView::QLVProcessAlarm()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        GetDebugObj().DiagLine("QLVProcessAlarm(): NULL pDoc.");
        return;
    }
    pDoc->m_AlarmModule.SetDataProvider(&m_DataProvider);
    pDoc->m_AlarmModule.ProcessAlarms(pDoc);
}

// ---- The list

void CKiv2_RunQuorixLiveAlarmView::FillList()
{
    if (m_AlarmList.m_hWnd == nullptr)
        return;
    m_AlarmList.ResetContent();
    if (m_pAlarmModule == nullptr)
        return;
    for (const Alarm* pAlarm : m_pAlarmModule->GetAlarms())
        m_AlarmList.AddString(pAlarm->GetName().c_str());
}

int CKiv2_RunQuorixLiveAlarmView::GetSelectedIndex() const
{
    if (m_AlarmList.m_hWnd == nullptr || m_pAlarmModule == nullptr)
        return -1;
    const int index = m_AlarmList.GetCurSel();
    return m_pAlarmModule->GetAlarm(index) != nullptr ? index : -1;
}

void CKiv2_RunQuorixLiveAlarmView::UpdateButtons()
{
    const BOOL bSelected = GetSelectedIndex() >= 0 ? TRUE : FALSE;
    for (int id : {static_cast<int>(IDC_EDIT), static_cast<int>(IDC_TEST_ALARM), static_cast<int>(IDC_TEST_RESET),
                   static_cast<int>(IDC_DELETE)})
        if (CWnd* pButton = GetDlgItem(id))
            pButton->EnableWindow(bSelected);
    if (CWnd* pSchedule = GetDlgItem(IDC_SCHEDULE))
        pSchedule->EnableWindow(m_AlarmList.m_hWnd != nullptr && m_AlarmList.GetCount() > 0 ? TRUE : FALSE);
}

void CKiv2_RunQuorixLiveAlarmView::OnSelChange()
{
    UpdateButtons();
}

// ---- New, edit, delete

void CKiv2_RunQuorixLiveAlarmView::ApplyDialog(const CAlarmSetupDlg& dlg, Alarm& alarm) const
{
    alarm.SetName(dlg.m_strName.GetString());
    alarm.SetAlarmExpression(dlg.m_strAlarmExpression.GetString());
    alarm.SetResetExpression(dlg.m_strResetExpression.GetString());
    alarm.SetEnabled(dlg.m_bDisableAlarm == 0);
    alarm.SetResetActionEnabled(dlg.m_bEnableReset != 0);
    alarm.SetAlarmSeconds(MinutesToSeconds(dlg.m_strAlarmMinutes));
    alarm.SetResetSeconds(MinutesToSeconds(dlg.m_strResetMinutes));
    alarm.SetAlarmAction1(CloneAlarmAction(dlg.GetAction(CAlarmSetupDlg::kAlarmAction1)));
    alarm.SetAlarmAction2(CloneAlarmAction(dlg.GetAction(CAlarmSetupDlg::kAlarmAction2)));
    alarm.SetResetAction1(CloneAlarmAction(dlg.GetAction(CAlarmSetupDlg::kResetAction1)));
    alarm.SetResetAction2(CloneAlarmAction(dlg.GetAction(CAlarmSetupDlg::kResetAction2)));
}

void CKiv2_RunQuorixLiveAlarmView::OnNewAlarm()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        AfxMessageBox(kNoDocument, MB_OK);
        return;
    }
    CAlarmSetupDlg dlg(pDoc, this);
    dlg.SetDataProvider(&m_DataProvider);
    if (dlg.DoModal() == IDOK && m_pAlarmModule != nullptr) {
        auto pAlarm = std::make_unique<Alarm>();
        ApplyDialog(dlg, *pAlarm);
        pAlarm->SetDataProvider(&m_DataProvider);
        m_pAlarmModule->AddAlarm(std::move(pAlarm));
    }
    // The buttons follow the filled list: the first alarm enables the
    // schedule.
    FillList();
    UpdateButtons();
}

void CKiv2_RunQuorixLiveAlarmView::OnEditAlarm()
{
    const int index = GetSelectedIndex();
    if (index < 0) {
        OnNewAlarm();
        return;
    }
    Alarm* pAlarm = m_pAlarmModule->GetAlarm(index);
    CAlarmSetupDlg dlg(GetDocument(), this);
    dlg.SetDataProvider(&m_DataProvider);
    dlg.SetAlarm(pAlarm);
    if (dlg.DoModal() != IDOK)
        return;
    ApplyDialog(dlg, *pAlarm);
    FillList();
    m_AlarmList.SetCurSel(index);
    UpdateButtons();
}

void CKiv2_RunQuorixLiveAlarmView::OnDeleteAlarm()
{
    UpdateData(TRUE);
    const int index = GetSelectedIndex();
    if (index < 0)
        return;
    if (AfxMessageBox(kConfirmDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pAlarmModule->RemoveAlarm(index);
    FillList();
    UpdateButtons();
}

void CKiv2_RunQuorixLiveAlarmView::OnSchedule()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        AfxMessageBox(kNoDocument, MB_OK);
        return;
    }
    CQLVAlarmSchDlg dlg(this);
    dlg.m_Sch.Copy(pDoc->m_QLVAlarmSch);
    if (dlg.DoModal() != IDOK)
        return;
    pDoc->m_QLVAlarmSch.Copy(dlg.m_Sch);
    pDoc->m_QLVAlarmSch.UpdateNextTime();
}

// ---- Tests

void CKiv2_RunQuorixLiveAlarmView::TestActions(bool bReset)
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        AfxMessageBox(kNoDocument, MB_OK);
        return;
    }
    UpdateData(TRUE);
    if (m_pAlarmModule == nullptr) {
        AfxMessageBox(kNoModule, MB_OK);
        return;
    }
    if (!pDoc->IsIdle())
        return;
    pDoc->m_bAcquiringData = TRUE;
    const TestTextSet& texts = bReset ? kResetTestTexts : kAlarmTestTexts;
    const int index = m_AlarmList.m_hWnd != nullptr ? m_AlarmList.GetCurSel() : -1;
    const Alarm* pAlarm = m_pAlarmModule->GetAlarm(index);
    if (index < 0 || index >= m_pAlarmModule->GetAlarmCount()) {
        AfxMessageBox("Invalid selection.", MB_OK);
    } else if (pAlarm == nullptr) {
        AfxMessageBox("NULL alarm object.", MB_OK);
    } else {
        AlarmAction* actions[2] = {bReset ? pAlarm->GetResetAction1() : pAlarm->GetAlarmAction1(),
                                   bReset ? pAlarm->GetResetAction2() : pAlarm->GetAlarmAction2()};
        if (actions[0] == nullptr && actions[1] == nullptr)
            AfxMessageBox(texts.noActions, MB_OK);
        for (int k = 0; k < 2; ++k) {
            if (actions[k] == nullptr)
                continue;
            if (actions[k]->doAlarmAction(pDoc))
                AfxMessageBox(texts.succeeded[k], MB_OK | MB_ICONINFORMATION);
            else
                AfxMessageBox(texts.failed[k], MB_OK);
        }
    }
    pDoc->m_bAcquiringData = FALSE;
}

void CKiv2_RunQuorixLiveAlarmView::OnTestAlarm()
{
    TestActions(false);
}

void CKiv2_RunQuorixLiveAlarmView::OnTestReset()
{
    TestActions(true);
}

void RegisterLiveAlarmView()
{
    SetLiveAlarmViewClass(RUNTIME_CLASS(CKiv2_RunQuorixLiveAlarmView));
}
