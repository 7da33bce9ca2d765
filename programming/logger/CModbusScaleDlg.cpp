#include "programming/logger/CModbusScaleDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

namespace {

constexpr UINT kMaxRegisterValue = 65535;
constexpr int kScaleEdits[] = {CModbusScaleDlg::IDC_LOW_VALUE, CModbusScaleDlg::IDC_HIGH_VALUE,
                               CModbusScaleDlg::IDC_LOW_REG, CModbusScaleDlg::IDC_HIGH_REG};

} // namespace

BEGIN_MESSAGE_MAP(CModbusScaleDlg, CDialog)
    ON_BN_CLICKED(CModbusScaleDlg::IDC_ENABLE, OnEnableCheck)
END_MESSAGE_MAP()

CModbusScaleDlg::CModbusScaleDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
}

void CModbusScaleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ENABLE, m_bEnabled);
    DDX_Text(pDX, IDC_LOW_VALUE, m_fLowValue);
    DDX_Text(pDX, IDC_LOW_REG, m_nLowReg);
    DDV_MinMaxUInt(pDX, m_nLowReg, 0, kMaxRegisterValue);
    DDX_Text(pDX, IDC_HIGH_VALUE, m_fHighValue);
    DDX_Text(pDX, IDC_HIGH_REG, m_nHighReg);
    DDV_MinMaxUInt(pDX, m_nHighReg, 0, kMaxRegisterValue);
}

// Every control starts enabled, whatever the box says; the box governs the
// edits from its first click on.
BOOL CModbusScaleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableScaleEdits(TRUE);
    return TRUE;
}

void CModbusScaleDlg::EnableScaleEdits(BOOL bEnable)
{
    for (int nID : kScaleEdits) {
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(bEnable);
    }
}

void CModbusScaleDlg::OnEnableCheck()
{
    UpdateData(TRUE);
    // The box itself decides, even when an edit holds a value out of range.
    EnableScaleEdits(IsDlgButtonChecked(IDC_ENABLE) == BST_CHECKED);
}

void CModbusScaleDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_bEnabled && m_fLowValue == m_fHighValue) {
        AfxMessageBox("Low and high sensor values must be different.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
