#include "alarms/ui/CKiv2_DefPelkCtrlOutputDlg.h"

#include "alarms/ui/CKiv2_DefPelkAlarmDlgs.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/PelkAlarmTexts.h"
#include "model/ui/PlaceWindowAtParentOffset.h"

#include "platform/ui/AfxMessageBox.h"

namespace pelkctrloutput {

// Where the dialog sits from its parent's top-left corner.
constexpr int kOffsetX = 260;
constexpr int kOffsetY = 170;
// The links of a condition to the one after it: set conditions join by
// OR, reset conditions by AND.
constexpr int kSetLinkOr = 1;
constexpr int kResetLinkAnd = 2;

void LinkToNext(CPelkAlarmCond& cond, bool bFollowed)
{
    cond.m_nChained = bFollowed ? kSetLinkOr : 0;
    cond.m_nJoin = bFollowed ? kResetLinkAnd : 0;
}

} // namespace pelkctrloutput

using namespace pelkctrloutput;

IMPLEMENT_DYNAMIC(CKiv2_DefPelkCtrlOutputDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_DefPelkCtrlOutputDlg, CDialog)
    ON_BN_CLICKED(CKiv2_DefPelkCtrlOutputDlg::IDC_ENABLE, OnEnableClicked)
    ON_LBN_SELCHANGE(CKiv2_DefPelkCtrlOutputDlg::IDC_CONDITIONS, OnSelChange)
    ON_BN_CLICKED(CKiv2_DefPelkCtrlOutputDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CKiv2_DefPelkCtrlOutputDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CKiv2_DefPelkCtrlOutputDlg::IDC_EDIT_CONDITION, OnEditCondition)
    ON_BN_CLICKED(CKiv2_DefPelkCtrlOutputDlg::IDC_EDIT_OUTPUT, OnEditOutput)
END_MESSAGE_MAP()

CKiv2_DefPelkCtrlOutputDlg::CKiv2_DefPelkCtrlOutputDlg(CBaseDataSrc* pDataSrc, CWnd* pParent)
    : CDialog(IDD, pParent), m_pDataSrc(pDataSrc)
{
}

BOOL CKiv2_DefPelkCtrlOutputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_List.SubclassDlgItem(IDC_CONDITIONS, this);
    SetDlgItemText(IDC_NAME, m_Obj.m_strName);
    CheckDlgButton(IDC_ENABLE, m_Obj.m_nEnabled ? BST_CHECKED : BST_UNCHECKED);
    FillConditions();
    ShowOutput();
    EnableControls();
    PlaceWindowAtParentOffset(this, kOffsetX, kOffsetY, GetParent());
    return TRUE;
}

void CKiv2_DefPelkCtrlOutputDlg::FillConditions()
{
    m_List.ResetContent();
    for (int i = 0; i < m_Obj.GetCondCount(); ++i) {
        const CPelkAlarmCond* pCond = m_Obj.GetCond(i);
        const CParmObj* pParm = m_pDataSrc != nullptr ? m_pDataSrc->GetParmObj(pCond->m_nParm) : nullptr;
        CString parm;
        parm.Format("Parameter '%2d' - %s", pCond->m_nParm, pParm != nullptr ? pParm->GetNameUnit() : CString());
        CString line;
        line.Format("%s %s %1.2f", parm, pCond->GetOperatorText(1), static_cast<double>(pCond->m_fValue));
        const int nItem = m_List.AddString(line);
        if (nItem < 0) {
            m_List.ResetContent();
            return;
        }
        m_List.SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
}

void CKiv2_DefPelkCtrlOutputDlg::ShowOutput()
{
    const CPelkAlarmAct* pAct = m_Obj.GetAct(0);
    SetDlgItemText(IDC_OUTPUT, pAct != nullptr ? GetAlarmActionText(pAct->m_nAction)
                                               : "Not defined");
}

void CKiv2_DefPelkCtrlOutputDlg::EnableControls()
{
    const BOOL bEnabled = IsDlgButtonChecked(IDC_ENABLE) == BST_CHECKED;
    const BOOL bSelected = m_List.GetCurSel() >= 0;
    const auto enable = [this](int nID, BOOL bOn) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bOn);
    };
    for (int nID : {IDC_CONDITIONS, IDC_ADD, IDC_OUTPUT, IDC_NAME})
        enable(nID, bEnabled);
    enable(IDC_EDIT_OUTPUT, bEnabled && m_List.GetCount() > 0);
    enable(IDC_REMOVE, bEnabled && bSelected);
    enable(IDC_EDIT_CONDITION, bEnabled && bSelected);
}

void CKiv2_DefPelkCtrlOutputDlg::OnEnableClicked() { EnableControls(); }

void CKiv2_DefPelkCtrlOutputDlg::OnSelChange() { EnableControls(); }

void CKiv2_DefPelkCtrlOutputDlg::OnAdd()
{
    CKiv2_DefPelkAlarmCondDlg dialog(m_pDataSrc, this);
    dialog.m_nKind = m_nKind;
    if (dialog.DoModal() != IDOK)
        return;
    if (CPelkAlarmCond* pLast = m_Obj.GetCond(m_Obj.GetCondCount() - 1))
        LinkToNext(*pLast, true);
    auto* pCond = new CPelkAlarmCond;
    pCond->CopyFrom(dialog.m_Cond);
    LinkToNext(*pCond, false);
    m_Obj.m_Conds.Add(pCond);
    FillConditions();
    EnableControls();
}

void CKiv2_DefPelkCtrlOutputDlg::OnRemove()
{
    const int nItem = m_List.GetCurSel();
    if (nItem < 0)
        return;
    if (AfxMessageBox("Are you sure you want to remove the selected alarm condition?", MB_YESNO) != IDYES)
        return;
    const int nIndex = static_cast<int>(m_List.GetItemData(nItem));
    if (nIndex < 0 || nIndex >= m_Obj.GetCondCount()) {
        AfxMessageBox("Fail to remove the seleted alarm condition.");
        return;
    }
    m_Obj.m_Conds.DeleteAt(nIndex);
    if (CPelkAlarmCond* pLast = m_Obj.GetCond(m_Obj.GetCondCount() - 1)) {
        LinkToNext(*pLast, false);
    } else {
        for (int i = m_Obj.GetActCount() - 1; i >= 0; --i)
            m_Obj.m_Acts.DeleteAt(i);
    }
    FillConditions();
    ShowOutput();
    EnableControls();
}

void CKiv2_DefPelkCtrlOutputDlg::OnEditCondition()
{
    const int nItem = m_List.GetCurSel();
    CPelkAlarmCond* pCond = nItem >= 0 ? m_Obj.GetCond(static_cast<int>(m_List.GetItemData(nItem))) : nullptr;
    if (pCond == nullptr)
        return;
    CKiv2_DefPelkAlarmCondDlg dialog(m_pDataSrc, this);
    dialog.m_nKind = m_nKind;
    dialog.m_Cond.CopyFrom(*pCond);
    if (dialog.DoModal() != IDOK || dialog.m_Cond.IsEqual(*pCond))
        return;
    pCond->CopyFrom(dialog.m_Cond);
    FillConditions();
    EnableControls();
}

void CKiv2_DefPelkCtrlOutputDlg::OnEditOutput()
{
    if (m_List.GetCount() == 0) {
        AfxMessageBox("Please add at least 1 control parameter.");
        return;
    }
    CKiv2_DefPelkAlarmActDlg dialog(this);
    dialog.m_nKind = m_nKind;
    dialog.m_dwDevType = m_pDataSrc != nullptr ? m_pDataSrc->GetDevType() : 0;
    CPelkAlarmAct* pAct = m_Obj.GetAct(0);
    if (pAct != nullptr)
        dialog.m_Act.CopyFrom(*pAct);
    if (dialog.DoModal() != IDOK)
        return;
    if (pAct == nullptr) {
        pAct = new CPelkAlarmAct;
        m_Obj.m_Acts.Add(pAct);
    }
    pAct->CopyFrom(dialog.m_Act);
    ShowOutput();
}

void CKiv2_DefPelkCtrlOutputDlg::OnOK()
{
    CString name;
    GetDlgItemText(IDC_NAME, name);
    name.Trim();
    if (m_Obj.GetCondCount() == 0) {
        AfxMessageBox("No control prameter specified.");
        return;
    }
    if (m_Obj.GetActCount() == 0) {
        AfxMessageBox("No control output specified.");
        return;
    }
    if (name.IsEmpty()) {
        AfxMessageBox("No name specified.");
        return;
    }
    m_Obj.m_strName = name;
    m_Obj.m_nEnabled = IsDlgButtonChecked(IDC_ENABLE) == BST_CHECKED;
    EndDialog(IDOK);
}
