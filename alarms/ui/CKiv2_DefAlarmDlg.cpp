#include "alarms/ui/CKiv2_DefAlarmDlg.h"

#include "alarms/ui/CAlarmActDlg.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "settings/ui/ItemToolTips.h"

#include <cmath>

namespace {

const CItemToolTip kToolTips[] = {
    {2299, "Unchecked to disable alarm but preserve all alarm settings"},
    {2300, "Checked to signify that the larm is post processed (after interrogation)"},
    {2585, "Prefix an alarm message with the 'ALARM' text"},
    {1301, "Prefix an alarm message with the 'ALERT' text"},
    {2579, "Low threshold: reading < 'set value'; High threshold: reading > 'set value'"},
    {2578, "Check to alarm when readings is between a range of values"},
    {2661, "Alarm on a range of value instead of less than or greater than single value"},
    {1114, "Low threshold: alarm on reading <= set value; High threshold: alarm on reading >= set value"},
    {1115, "Alarm on reading between set value 1 and set value 2 inclusive"},
    {1116, "Reset alarm when reading greater than reset value or less than reset value"},
    {1117, "Number of consecutive readings that met the alarm condition before activating alarm"},
    {2588, "Click to change or view alarm action detail"},
    {2589, "Click to change or view secondary alarm action detail"},
};

} // namespace

IMPLEMENT_DYNAMIC(CKiv2_DefAlarmDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_DefAlarmDlg, CDialog)
    ON_CBN_SELCHANGE(CKiv2_DefAlarmDlg::IDC_TYPE, OnChangeLayout)
    ON_BN_CLICKED(CKiv2_DefAlarmDlg::IDC_RANGE, OnChangeLayout)
    ON_BN_CLICKED(CKiv2_DefAlarmDlg::IDC_EDIT_ACTION1, OnEditAction1)
    ON_BN_CLICKED(CKiv2_DefAlarmDlg::IDC_EDIT_ACTION2, OnEditAction2)
END_MESSAGE_MAP()

CKiv2_DefAlarmDlg::CKiv2_DefAlarmDlg(CQuorixDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc)
{
    m_Alarm.SetEnabled(TRUE);
    m_Alarm.SetPostProcess(FALSE);
    m_Alarm.SetCategory(CAlarmObj::kAlarm);
    m_Alarm.SetCondType(CAlarmObj::kLowThreshold);
    m_Alarm.GetCond().SetSetValue1(1.0);
    m_Alarm.GetCond().SetSetValue2(0.0);
    m_Alarm.GetCond().SetResetValue(2.0);
}

void CKiv2_DefAlarmDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ENABLE, m_bEnabled);
    DDX_Check(pDX, IDC_POST_PROCESS, m_bPostProcess);
    DDX_Radio(pDX, IDC_CATEGORY_ALARM, m_nCategory);
    DDX_CBIndex(pDX, IDC_TYPE, m_nType);
    DDX_CBIndex(pDX, IDC_DATA_FLAG, m_nDataFlag);
    DDX_Check(pDX, IDC_RANGE, m_bRange);
    DDX_Text(pDX, IDC_SET_VALUE1, m_dSetValue1);
    DDX_Text(pDX, IDC_SET_VALUE2, m_dSetValue2);
    DDX_Text(pDX, IDC_RESET_VALUE, m_dResetValue);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
}

BOOL CKiv2_DefAlarmDlg::OnInitDialog()
{
    const CAlarmCond& cond = m_Alarm.GetCond();
    m_bEnabled = m_Alarm.IsEnabled();
    m_bPostProcess = m_Alarm.IsPostProcess();
    m_nCategory = m_Alarm.GetCategory();
    m_nType = m_Alarm.GetCondType();
    m_nDataFlag = cond.GetFlagIndex();
    m_bRange = cond.IsRangeCond();
    m_dSetValue1 = cond.GetSetValue1();
    m_dSetValue2 = cond.GetSetValue2();
    m_dResetValue = cond.GetResetValue();
    m_nCount = m_Alarm.GetCount();
    CDialog::OnInitDialog();
    ApplyEnabling();
    ShowActions();
    SetItemToolTips(*this, kToolTips);
    return TRUE;
}

void CKiv2_DefAlarmDlg::ApplyEnabling()
{
    const CComboBox* pType = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    const int nType = pType != nullptr ? pType->GetCurSel() : m_nType;
    const BOOL bThreshold = nType != CAlarmObj::kDataFlag;
    GetDlgItem(IDC_DATA_FLAG)->EnableWindow(!bThreshold);
    GetDlgItem(IDC_SET_VALUE1)->EnableWindow(bThreshold);
    GetDlgItem(IDC_RESET_VALUE)->EnableWindow(bThreshold);
    GetDlgItem(IDC_SET_VALUE2)->EnableWindow(IsDlgButtonChecked(IDC_RANGE) == BST_CHECKED);
}

void CKiv2_DefAlarmDlg::OnChangeLayout()
{
    ApplyEnabling();
}

void CKiv2_DefAlarmDlg::ShowActions()
{
    const CAlarmAct* pFirst = m_Alarm.GetAction(0);
    const CAlarmAct* pSecond = m_Alarm.GetAction(1);
    SetDlgItemText(IDC_ACTION1, pFirst != nullptr ? pFirst->Describe() : CString());
    SetDlgItemText(IDC_ACTION2, pSecond != nullptr ? pSecond->Describe() : CString());
}

void CKiv2_DefAlarmDlg::EditAction(int nIndex)
{
    CAlarmAct* pAction = m_Alarm.GetAction(nIndex);
    if (pAction == nullptr)
        return;
    CAlarmActDlg dlg(m_pDoc, this);
    dlg.m_Act.Copy(*pAction);
    if (dlg.DoModal() != IDOK)
        return;
    const CAlarmAct* pOther = m_Alarm.GetAction(1 - nIndex);
    const int nType = dlg.m_Act.GetType();
    if (nType != CAlarmAct::kNone && pOther != nullptr && pOther->GetType() == nType) {
        AfxMessageBox("Duplicate alarm action.", MB_OK);
        return;
    }
    pAction->Copy(dlg.m_Act);
    ShowActions();
}

void CKiv2_DefAlarmDlg::OnEditAction1()
{
    EditAction(0);
}

void CKiv2_DefAlarmDlg::OnEditAction2()
{
    EditAction(1);
}

const char* CKiv2_DefAlarmDlg::CheckValues() const
{
    if (m_nType != CAlarmObj::kLowThreshold && m_nType != CAlarmObj::kHighThreshold)
        return nullptr;
    const double dE = std::pow(10.0, -(m_nPrecision + 1));
    const bool bHigh = m_nType == CAlarmObj::kHighThreshold;
    if (std::fabs(m_dSetValue1 - m_dResetValue) < dE)
        return "The difference of 'set value' and 'reset value' is less than the significant of the parameter.  Thus, "
               "they are practically the same.\n\nPlease reenter the values.";
    if (bHigh && !(m_dSetValue1 > m_dResetValue))
        return "'Set value' must be greater than 'reset value' for 'High threshold' alarm.";
    if (!bHigh && !(m_dSetValue1 < m_dResetValue))
        return "'Set value' must be less than 'reset value' for 'Low threshold' alarm.";
    if (!m_bRange)
        return nullptr;
    if (std::fabs(m_dSetValue1 - m_dSetValue2) < dE)
        return "The difference of 'set Value 1' and 'set Value 2' is less than the significant of the parameter.  "
               "Thus, they are practically the same.\n\nPlease reenter the values.";
    if (bHigh && !(m_dSetValue1 < m_dSetValue2))
        return "'Set value 1' must be less than 'set value 2' for 'High threshold' alarm.";
    if (!bHigh && !(m_dSetValue1 > m_dSetValue2))
        return "'Set value 1' must be greater than 'set value 2' for 'Low threshold' alarm";
    return nullptr;
}

void CKiv2_DefAlarmDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (const char* pszRefusal = CheckValues()) {
        AfxMessageBox(pszRefusal, MB_OK);
        return;
    }
    const CAlarmAct* pFirst = m_Alarm.GetAction(0);
    if (pFirst == nullptr || pFirst->GetType() == CAlarmAct::kNone) {
        AfxMessageBox("Please define at least one alarm action.", MB_OK);
        return;
    }
    if (!m_bEnabled && AfxMessageBox("Alarm is disabled.  Do you want to continue?", MB_YESNO) != IDYES)
        return;
    m_Alarm.SetEnabled(m_bEnabled);
    m_Alarm.SetPostProcess(m_bPostProcess);
    m_Alarm.SetCategory(m_nCategory);
    m_Alarm.SetCondType(m_nType);
    m_Alarm.SetCount(m_nCount);
    CAlarmCond& cond = m_Alarm.GetCond();
    cond.SetFlagIndex(m_nDataFlag);
    cond.SetRangeCond(m_bRange);
    cond.SetSetValue1(m_dSetValue1);
    cond.SetSetValue2(m_dSetValue2);
    cond.SetResetValue(m_dResetValue);
    EndDialog(IDOK);
}
