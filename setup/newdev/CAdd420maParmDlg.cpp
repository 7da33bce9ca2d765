#include "setup/newdev/CAdd420maParmDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"


namespace {
constexpr double kMinResistor = 1.0;
constexpr double kMaxResistor = 650.0;
} // namespace

CAdd420maParmDlg::CAdd420maParmDlg(CWnd* pParentWnd) : CAddAnalogSensorDlg(IDD, pParentWnd) {}

void CAdd420maParmDlg::DoDataExchange(CDataExchange* pDX)
{
    CAddAnalogSensorDlg::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_RESISTOR, m_strResistor);
    // The logger keeps the two values as 32-bit floats.
    DDX_Text(pDX, IDC_LOW_VALUE, m_Config.m_Scaling.dOutLow);
    DDV_Float32(pDX, m_Config.m_Scaling.dOutLow);
    DDX_Text(pDX, IDC_HIGH_VALUE, m_Config.m_Scaling.dOutHigh);
    DDV_Float32(pDX, m_Config.m_Scaling.dOutHigh);
}

BOOL CAdd420maParmDlg::OnInitDialog()
{
    CAddAnalogSensorDlg::OnInitDialog();
    auto* pResistor = static_cast<CComboBox*>(GetDlgItem(IDC_RESISTOR));
    pResistor->SelectString(-1, "56");
    UpdateData(TRUE);
    InitAnalogControls();
    UpdateData(FALSE);
    UpdateDurationEnabled();
    return TRUE;
}

void CAdd420maParmDlg::OnOK()
{
    if (!UpdateData(TRUE) || !StoreChannel())
        return;
    double dResistor = 0.0;
    const CString text = m_strResistor;
    // Only the whole text: "250 ohm" and "nan" are no resistor values.
    if (!AfxParseReal(text, dResistor) || dResistor < kMinResistor || dResistor > kMaxResistor) {
        AfxMessageBox("Invalid sense resistor value.", MB_OK);
        return;
    }
    StorePower();
    m_Config.m_Scaling.dWorking = dResistor;
    EndDialog(IDOK);
}
