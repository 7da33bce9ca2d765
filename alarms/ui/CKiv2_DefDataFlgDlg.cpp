#include "alarms/ui/CKiv2_DefDataFlgDlg.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

namespace {

constexpr int kOptionChecks[3] = {CKiv2_DefDataFlgDlg::IDC_REPLACE, CKiv2_DefDataFlgDlg::IDC_IN_GRAPH,
                                  CKiv2_DefDataFlgDlg::IDC_IN_FLOXWEB};

} // namespace

IMPLEMENT_DYNAMIC(CKiv2_DefDataFlgDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_DefDataFlgDlg, CDialog)
    ON_CBN_SELCHANGE(CKiv2_DefDataFlgDlg::IDC_CONDITION, OnSelChangeCondition)
END_MESSAGE_MAP()

CKiv2_DefDataFlgDlg::CKiv2_DefDataFlgDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CKiv2_DefDataFlgDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CONDITION, m_Flg.m_nCondition);
    DDX_Text(pDX, IDC_VALUE_A, m_Flg.m_dValA);
    DDX_Text(pDX, IDC_VALUE_B, m_Flg.m_dValB);
    DDX_CBIndex(pDX, IDC_FLAG, m_Flg.m_nDataFlag);
    DDX_Text(pDX, IDC_REPLACE_TEXT, m_Flg.m_strReplace);
    for (int i = 0; i < 3; ++i)
        DDX_Check(pDX, kOptionChecks[i], m_bOptions[i]);
}

BOOL CKiv2_DefDataFlgDlg::OnInitDialog()
{
    for (int i = 0; i < 3; ++i)
        m_bOptions[i] = (m_Flg.m_dwOptions & (1u << i)) != 0 ? TRUE : FALSE;
    CDialog::OnInitDialog();
    ApplyLayout();
    return TRUE;
}

void CKiv2_DefDataFlgDlg::ApplyLayout()
{
    const auto* pCondition = static_cast<CComboBox*>(GetDlgItem(IDC_CONDITION));
    const int nCondition = pCondition != nullptr ? pCondition->GetCurSel() : CParmFlg::CondNone;
    const bool bRange = nCondition == CParmFlg::CondBetween || nCondition == CParmFlg::CondOutside;
    GetDlgItem(IDC_VALUE_A)->ShowWindow(nCondition > CParmFlg::CondNone ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_VALUE_B)->ShowWindow(bRange ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_VALUE_B_LABEL)->ShowWindow(bRange ? SW_SHOW : SW_HIDE);
    if (bRange)
        SetDlgItemText(IDC_VALUE_B_LABEL, nCondition == CParmFlg::CondBetween ? "AND less than" : "OR less than");
}

void CKiv2_DefDataFlgDlg::OnSelChangeCondition()
{
    ApplyLayout();
}

void CKiv2_DefDataFlgDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    for (int i = 0; i < 3; ++i) {
        const DWORD dwBit = 1u << i;
        m_Flg.m_dwOptions = m_bOptions[i] ? (m_Flg.m_dwOptions | dwBit) : (m_Flg.m_dwOptions & ~dwBit);
    }
    EndDialog(IDOK);
}
