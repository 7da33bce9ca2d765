#include "setup/newdev/CAddmVParmDlg.h"

#include "drivers/korvane/loggers/LoggerChannelTable.h"
#include "model/BuiltinSensorTables.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

#include <cmath>
#include <limits>

namespace {

// The profiles whose scale comes from a multiplier printed on the sensor.
constexpr DWORD kGenericProfile = 1;
constexpr DWORD kQuantumProfile = 2;
constexpr DWORD kPyranometerProfile = 3;
// The quantum sensor's full scale per unit of its multiplier.
constexpr double kQuantumScale = 1.5563;

constexpr int kPointGroupIDs[] = {2309, 2311, 2310, 2312, 1955, 1890, 1901, 1903, 2313, 2222,
                                  2314, 2223, 2315, 2151, 1103, 1171, 1174};
constexpr int kMultiplierGroupIDs[] = {CAddmVParmDlg::IDC_MULTIPLIER_LABEL, CAddmVParmDlg::IDC_MULTIPLIER};

} // namespace

BEGIN_MESSAGE_MAP(CAddmVParmDlg, CAddAnalogSensorDlg)
    ON_CBN_SELCHANGE(CAddmVParmDlg::IDC_SENSOR, OnSelChangeSensor)
END_MESSAGE_MAP()

CAddmVParmDlg::CAddmVParmDlg(CWnd* pParentWnd) : CAddAnalogSensorDlg(IDD, pParentWnd) {}

void CAddmVParmDlg::DoDataExchange(CDataExchange* pDX)
{
    CAddAnalogSensorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MULTIPLIER_LABEL, m_strMultiplierLabel);
    DDX_Text(pDX, IDC_MULTIPLIER, m_strMultiplier);
    // The logger keeps the calibration points as 32-bit floats.
    DDX_Text(pDX, IDC_POINT1_VALUE, m_dPoint1Value);
    DDV_Float32(pDX, m_dPoint1Value);
    DDX_Text(pDX, IDC_POINT1_MV, m_dPoint1mV);
    DDV_Float32(pDX, m_dPoint1mV);
    DDX_Text(pDX, IDC_POINT2_VALUE, m_dPoint2Value);
    DDV_Float32(pDX, m_dPoint2Value);
    DDX_Text(pDX, IDC_POINT2_MV, m_dPoint2mV);
    DDV_Float32(pDX, m_dPoint2mV);
}

BOOL CAddmVParmDlg::OnInitDialog()
{
    CAddAnalogSensorDlg::OnInitDialog();
    InitAnalogControls();
    m_dPoint1Value = m_Config.m_Scaling.dOutLow;
    m_dPoint1mV = m_Config.m_Scaling.dInLow;
    m_dPoint2Value = m_Config.m_Scaling.dOutHigh;
    m_dPoint2mV = m_Config.m_Scaling.dInHigh;
    UpdateData(FALSE);
    UpdateDurationEnabled();
    auto* pSensor = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
    FillmVSensorCombo(*pSensor);
    pSensor->SetCurSel(0);
    OnSelChangeSensor();
    return TRUE;
}

const CmVSensorProfile* CAddmVParmDlg::SelectedProfile()
{
    auto* pSensor = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
    const int nSel = pSensor->GetCurSel();
    if (nSel < 0) {
        AfxMessageBox("Fail to select sensor type.", MB_OK);
        return nullptr;
    }
    const auto nIndex = static_cast<int>(pSensor->GetItemData(nSel));
    if (nIndex < 0) {
        AfxMessageBox("Fail to select sensor index.", MB_OK);
        return nullptr;
    }
    if (nIndex >= GetmVSensorProfileCount()) {
        AfxMessageBox("Fail getting sensor profile.", MB_OK);
        return nullptr;
    }
    return &GetmVSensorProfile(nIndex);
}

void CAddmVParmDlg::OnSelChangeSensor()
{
    UpdateData(TRUE);
    auto* pSensor = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
    const int nSel = pSensor->GetCurSel();
    if (nSel < 0 || static_cast<int>(pSensor->GetItemData(nSel)) >= GetmVSensorProfileCount())
        return;
    const CmVSensorProfile& profile = GetmVSensorProfile(static_cast<int>(pSensor->GetItemData(nSel)));
    m_Config.SetParmNID(profile.dwParmNID);
    ShowParmLabel();
    // A differential sensor needs a pair, a single-ended one an input.
    const int nChannel = ChannelCombo().GetCurSel();
    if (profile.nRangeFlag != 0 && nChannel >= SingleEndedChannels.first && nChannel <= SingleEndedChannels.last)
        ChannelCombo().SetCurSel(DifferentialChannels.first);
    else if (profile.nRangeFlag == 0 && nChannel > SingleEndedChannels.last)
        ChannelCombo().SetCurSel(SingleEndedChannels.first);
    m_dPoint1mV = profile.fPoint1mV;
    m_dPoint1Value = profile.fValue1;
    m_dPoint2mV = profile.fPoint2mV;
    m_dPoint2Value = profile.fValue2;
    m_Config.SetLogValueType(0);
    m_nPowerIndex = profile.nPwrChannel;
    m_nDuration = profile.nPwrDuration;
    if (profile.dwID == kQuantumProfile) {
        m_strMultiplierLabel = "Multiplier";
        m_strMultiplier = "-170.00";
    } else if (profile.dwID == kPyranometerProfile) {
        m_strMultiplierLabel = "Multiplier";
        m_strMultiplier = "-10.00";
    }
    ShowProfileGroups(profile.dwID);
    UpdateData(FALSE);
    UpdateDurationEnabled();
}

void CAddmVParmDlg::ShowProfileGroups(DWORD dwProfileID)
{
    const bool bPoints = dwProfileID == kGenericProfile;
    const bool bMultiplier = dwProfileID == kQuantumProfile || dwProfileID == kPyranometerProfile;
    for (int nID : kPointGroupIDs) {
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(bPoints ? SW_SHOW : SW_HIDE);
    }
    for (int nID : kMultiplierGroupIDs) {
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(bMultiplier ? SW_SHOW : SW_HIDE);
    }
    if (CWnd* pPick = GetDlgItem(IDC_PICK_PARM))
        pPick->EnableWindow(bPoints);
}

BOOL CAddmVParmDlg::ReadMultiplier(double dLow, double dHigh, double& dMultiplier)
{
    double dValue = 0.0;
    const CString text = m_strMultiplier;
    // Only the whole text as a number the logger's float scaling can hold:
    // "12x", "nan" and 1e39 are no multipliers.
    if (!AfxParseReal(text, dValue) || std::fabs(dValue) > static_cast<double>(std::numeric_limits<float>::max())) {
        AfxMessageBox("Invalid multipler.", MB_OK);
        return FALSE;
    }
    dMultiplier = std::fabs(dValue);
    if (dMultiplier < dLow || dMultiplier > dHigh) {
        const int nAnswer = AfxMessageBox("Multiplier might be incorrect.\n\nDo you want to accept it and continue?",
                                          MB_YESNO | MB_ICONQUESTION);
        if (nAnswer != IDYES)
            return FALSE;
    }
    return TRUE;
}

void CAddmVParmDlg::OnOK()
{
    if (!UpdateData(TRUE) || !StoreChannel())
        return;
    const CmVSensorProfile* pProfile = SelectedProfile();
    if (pProfile == nullptr)
        return;
    StorePower();
    m_Config.m_Scaling.dOutLow = m_dPoint1Value;
    m_Config.m_Scaling.dInLow = m_dPoint1mV;
    m_Config.m_Scaling.dOutHigh = m_dPoint2Value;
    m_Config.m_Scaling.dInHigh = m_dPoint2mV;
    double dMultiplier = 0.0;
    if (pProfile->dwID == kQuantumProfile) {
        if (!ReadMultiplier(100.0, 250.0, dMultiplier))
            return;
        m_Config.m_Scaling.dOutHigh = dMultiplier * kQuantumScale;
    } else if (pProfile->dwID == kPyranometerProfile) {
        if (!ReadMultiplier(7.0, 20.0, dMultiplier))
            return;
        m_Config.m_Scaling.dInHigh = dMultiplier;
    }
    EndDialog(IDOK);
}
