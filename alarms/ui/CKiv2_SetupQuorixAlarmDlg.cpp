#include "alarms/ui/CKiv2_SetupQuorixAlarmDlg.h"

#include "alarms/ui/CCopyAlarmDlg.h"
#include "alarms/ui/CCopyMultiAlarmDlg.h"
#include "alarms/ui/CKiv2_DefAlarmDlg.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "widgets/MainFrameLink.h"

#include <vector>

namespace {

// The state an alarm test changes and gives back.
struct CAlarmTestState {
    explicit CAlarmTestState(const CAlarmObj& alarm) : bActive(alarm.IsActive()), nWasActive(alarm.GetWasActive())
    {
        for (int i = 0; i < alarm.GetActionCount(); ++i)
            actions.push_back({alarm.GetAction(i)->IsFailed(), alarm.GetAction(i)->GetTries()});
    }
    // FALSE when the actions are no longer those remembered.
    BOOL Restore(CAlarmObj& alarm) const
    {
        alarm.SetActive(bActive);
        alarm.SetWasActive(nWasActive);
        if (alarm.GetActionCount() != static_cast<int>(actions.size()))
            return FALSE;
        for (int i = 0; i < alarm.GetActionCount(); ++i) {
            alarm.GetAction(i)->SetFailed(actions[static_cast<size_t>(i)].bFailed);
            alarm.GetAction(i)->SetTries(actions[static_cast<size_t>(i)].nTries);
        }
        return TRUE;
    }

    struct ActionState {
        int bFailed;
        int nTries;
    };
    BOOL bActive;
    int nWasActive;
    std::vector<ActionState> actions;
};

} // namespace

IMPLEMENT_DYNAMIC(CKiv2_SetupQuorixAlarmDlg, CParmRuleSetupDlg)

BEGIN_MESSAGE_MAP(CKiv2_SetupQuorixAlarmDlg, CParmRuleSetupDlg)
    ON_LBN_SELCHANGE(CKiv2_SetupQuorixAlarmDlg::IDC_ALARM_LIST, OnSelChangeList)
    ON_BN_CLICKED(CKiv2_SetupQuorixAlarmDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CKiv2_SetupQuorixAlarmDlg::IDC_EDIT, OnEdit)
    ON_BN_CLICKED(CKiv2_SetupQuorixAlarmDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CKiv2_SetupQuorixAlarmDlg::IDC_COPY_ONE, OnCopyOne)
    ON_BN_CLICKED(CKiv2_SetupQuorixAlarmDlg::IDC_COPY_ALL, OnCopyAll)
    ON_BN_CLICKED(CKiv2_SetupQuorixAlarmDlg::IDC_TEST, OnTest)
END_MESSAGE_MAP()

CKiv2_SetupQuorixAlarmDlg::CKiv2_SetupQuorixAlarmDlg(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParent)
    : CParmRuleSetupDlg(IDD, IDC_ALARM_LIST, pDataSrc, pDoc, pParent)
{
}

CKiv2_SetupQuorixAlarmDlg::~CKiv2_SetupQuorixAlarmDlg() = default;

BOOL CKiv2_SetupQuorixAlarmDlg::OnInitDialog()
{
    m_pSet = m_pDataSrc != nullptr ? CParmAlarmSet::FromDataSrc(*m_pDataSrc) : std::make_unique<CParmAlarmSet>();
    return CParmRuleSetupDlg::OnInitDialog();
}

void CKiv2_SetupQuorixAlarmDlg::FillList(int nParm)
{
    const CAlarmObjArray* pAlarms = m_pSet != nullptr ? m_pSet->GetAlarms(nParm) : nullptr;
    if (pAlarms == nullptr)
        return;
    for (int i = 0; i < pAlarms->GetSize(); ++i) {
        CString line;
        line.Format("%d. %s", i + 1, pAlarms->GetAt(i)->Describe().GetString());
        m_list.AddString(line);
    }
}

void CKiv2_SetupQuorixAlarmDlg::UpdateButtons()
{
    EnableButtons({IDC_ADD, IDC_COPY_ALL}, {IDC_REMOVE, IDC_EDIT, IDC_COPY_ONE});
}

void CKiv2_SetupQuorixAlarmDlg::OnSelChangeList()
{
    UpdateButtons();
}

void CKiv2_SetupQuorixAlarmDlg::RefillKeepingLine(int nLine)
{
    RefillList();
    if (nLine >= 0 && nLine < m_list.GetCount())
        m_list.SetCurSel(nLine);
    UpdateButtons();
}

CAlarmObj* CKiv2_SetupQuorixAlarmDlg::GetSelAlarm() const
{
    const CAlarmObjArray* pAlarms = m_pSet != nullptr ? m_pSet->GetAlarms(GetSelParm()) : nullptr;
    const int nLine = m_list.GetCurSel();
    if (pAlarms == nullptr || nLine < 0 || nLine >= pAlarms->GetSize())
        return nullptr;
    return pAlarms->GetAt(nLine);
}

int CKiv2_SetupQuorixAlarmDlg::GetPrecision(int nParm) const
{
    const CParmObj* pParm = m_pDataSrc != nullptr ? m_pDataSrc->GetParmObj(nParm) : nullptr;
    return pParm != nullptr ? pParm->GetPrecision() : 6;
}

void CKiv2_SetupQuorixAlarmDlg::OnAdd()
{
    const int nParm = GetSelParm();
    CAlarmObjArray* pAlarms = m_pSet->GetAlarms(nParm);
    if (pAlarms == nullptr)
        return;
    CKiv2_DefAlarmDlg dlg(m_pDoc, this);
    dlg.m_nPrecision = GetPrecision(nParm);
    if (dlg.DoModal() != IDOK)
        return;
    auto* pAlarm = new CAlarmObj;
    pAlarm->Copy(dlg.m_Alarm);
    pAlarms->Add(pAlarm);
    RefillList();
}

void CKiv2_SetupQuorixAlarmDlg::OnEdit()
{
    CAlarmObj* pAlarm = GetSelAlarm();
    if (pAlarm == nullptr)
        return;
    const int nLine = m_list.GetCurSel();
    CKiv2_DefAlarmDlg dlg(m_pDoc, this);
    dlg.m_Alarm.Copy(*pAlarm);
    dlg.m_nPrecision = GetPrecision(GetSelParm());
    if (dlg.DoModal() != IDOK)
        return;
    pAlarm->Copy(dlg.m_Alarm);
    RefillKeepingLine(nLine);
}

void CKiv2_SetupQuorixAlarmDlg::OnRemove()
{
    if (GetSelAlarm() == nullptr)
        return;
    if (AfxMessageBox("Are you sure you want to delete the selected alarm?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CAlarmObjArray* pAlarms = m_pSet->GetAlarms(GetSelParm());
    const int nLine = m_list.GetCurSel();
    pAlarms->DeleteAt(nLine);
    RefillList();
}

void CKiv2_SetupQuorixAlarmDlg::OnCopyOne()
{
    if (GetSelAlarm() == nullptr)
        return;
    // The copies go to the other parameters: this list stays as it is.
    CCopyAlarmDlg dlg(GetSelParm(), m_list.GetCurSel(), m_pDataSrc, m_pSet.get(), this);
    dlg.DoModal();
}

void CKiv2_SetupQuorixAlarmDlg::OnCopyAll()
{
    if (GetSelParm() < 0)
        return;
    CCopyMultiAlarmDlg dlg(m_pDataSrc, m_pDoc, m_pSet.get(), this);
    dlg.DoModal();
}

void CKiv2_SetupQuorixAlarmDlg::OnTest()
{
    CAlarmObj* pAlarm = GetSelAlarm();
    if (pAlarm == nullptr)
        return;
    CShellServices& shell = GetShellServices();
    shell.DiagOutput("Testing alarm...\r\n");
    const CAlarmTestState saved(*pAlarm);
    if (CMainFrameLink* pFrame = GetMainFrameLink()) {
        if (pAlarm->IsPostProcess()) {
            pFrame->RunAlarmActions(pAlarm, m_pDoc, FALSE);
        } else {
            pAlarm->SetWasActive(0);
            pAlarm->SetActive(1);
            pFrame->OnAlarmStateChange(pAlarm, m_pDoc);
        }
    }
    if (!saved.Restore(*pAlarm))
        AfxMessageBox("ERROR: mismatched alarm action array size.", MB_OK);
    shell.DiagOutput("Finish testing alarm.\r\n");
}

void CKiv2_SetupQuorixAlarmDlg::OnOK()
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem != nullptr && !IsValidParm(static_cast<int>(m_tree.GetItemData(hItem))))
        return;
    if (m_pDataSrc != nullptr && m_pSet != nullptr)
        m_pSet->StoreInto(*m_pDataSrc);
    EndDialog(IDOK);
}
