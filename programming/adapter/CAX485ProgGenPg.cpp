#include "programming/adapter/CAX485ProgGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/adapter/CAX485ProgSht.h"
#include "programming/logger/CModbusScaleDlg.h"
#include "programming/logger/PelkPageHelpers.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <QKeyEvent>

#include <cstdio>
#include <iterator>

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Info;

namespace {

constexpr const char* kGenUnknown = "Unknown";
// String 62828: a value that could not be read.
constexpr const char* kGenUnread = "???";
constexpr const char* kGenOldFirmwareSensor =
    "Old firmware V%d.%02d. Campbell OBS-3PLUST-2.5 sensor is supported only in firmwrae V5.15 or higher.  Please "
    "contact Korvane for firmware update.";

// The sensor types an adapter can be set to, in the order offered; 0 is
// "Generic".
constexpr DWORD kGenAdapterSensorIDs[] = {0,       2162703, 2162700, 2162701, 2162702, 2555905,
                                       2555912, 2555913, 2555914, 2555915, 3604496};

// The groups of controls shown or hidden together.
constexpr int kGenSensorGroup[] = {1771, 1882};
constexpr int kGenPointGroup[] = {2352, 1772, 2832, 1773, 2833, 1691, 2353, 1775, 2835, 1776, 2834, 1692, 2836};
constexpr int kGenPolyGroup[] = {2354, 2918, 1780, 2919, 1774, 2920, 1777, 2921, 1778};
constexpr int kGenGainGroup[] = {2923, 2924, 1779, 2922, 2925, 2926, 2960, 1883};
// The check boxes that need a connection.
constexpr int kGenConnectedChecks[] = {CAX485ProgGenPg::IDC_EDIT_ADDR, CAX485ProgGenPg::IDC_EDIT_SENSOR,
                                    CAX485ProgGenPg::IDC_EDIT_PT1, CAX485ProgGenPg::IDC_EDIT_PT2};

// The Cyclops sensors (manufacturer 39, devices 6 and 8 to 11) and the
// one of device 1 take a fixed gain.
BOOL IsAx485GainSensorID(DWORD id)
{
    return id == 2555910 || (id >= 2555912 && id <= 2555915) || id == 2555905;
}

CString FormatGenValue(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

BOOL CheckAx485NumberField(LPCTSTR label, const CString& text, float fMin, float fMax, float& value)
{
    float parsed = 0;
    // Only the whole text as a number a float holds.
    if (!AfxParseFloat(text, parsed)) {
        CString message;
        message.Format("%s: Please enter a valid number.", label);
        return Fail(message);
    }
    if (fMin < fMax && (parsed < fMin || parsed > fMax)) {
        CString message;
        message.Format("%s: Out of range.  Please enter a number between %f and %f.", label, fMin, fMax);
        return Fail(message);
    }
    value = parsed;
    return TRUE;
}

IMPLEMENT_DYNAMIC(CAX485ProgGenPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CAX485ProgGenPg, CPelkBasePg)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_EDIT_ADDR, OnEditAddr)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_EDIT_SENSOR, OnEditSensor)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_EDIT_PT1, OnEditPt1)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_EDIT_PT2, OnEditPt2)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_EDIT_GAIN, OnEditGain)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_EDIT_POLY, OnEditPoly)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_REFRESH, OnRefresh)
    ON_BN_CLICKED(CAX485ProgGenPg::IDC_SWITCH_A, OnSwitchA)
    ON_CBN_SELCHANGE(CAX485ProgGenPg::IDC_SENSOR, OnSensorChange)
    ON_CBN_SELCHANGE(CAX485ProgGenPg::IDC_CAL_GAIN, OnCalGainChange)
END_MESSAGE_MAP()

CAX485ProgGenPg::CAX485ProgGenPg() : CPelkBasePg(IDD, 0)
{
}

// ---- the sheet's connection page

BOOL CAX485ProgGenPg::IsConnected()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().IsConnected() : FALSE;
}

CPelkParmSrc* CAX485ProgGenPg::GetParmSrc()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetParmSrc() : nullptr;
}

int CAX485ProgGenPg::GetLoggerAddr()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetLoggerAddr() : -1;
}

void CAX485ProgGenPg::SetLoggerAddr(int nAddr)
{
    if (CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this))
        pSheet->GetConnPage().SetLoggerAddr(nAddr);
}

int CAX485ProgGenPg::ModbusAddr()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetModbusAddr() : -1;
}

// ---- controls

void CAX485ProgGenPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EDIT_ADDR, m_bEditAddr);
    DDX_Text(pDX, IDC_NEW_ADDR, m_nNewAddr);
    DDX_Text(pDX, IDC_DEV_ID, m_strDevID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_HARDWARE, m_strHardware);
    DDX_Check(pDX, IDC_EDIT_SENSOR, m_bEditSensor);
    DDX_Check(pDX, IDC_EDIT_PT1, m_bEditPt1);
    DDX_Check(pDX, IDC_EDIT_PT2, m_bEditPt2);
    DDX_Text(pDX, IDC_PT1_MV, m_strPt1mV);
    DDX_Text(pDX, IDC_PT2_MV, m_strPt2mV);
    DDX_Text(pDX, IDC_PT1_VAL, m_strPt1Val);
    DDX_Text(pDX, IDC_PT2_VAL, m_strPt2Val);
    DDX_Check(pDX, IDC_SWITCH_A, m_bSwitchA);
    DDX_Check(pDX, IDC_EDIT_GAIN, m_bEditGain);
    DDX_Check(pDX, IDC_EDIT_POLY, m_bEditPoly);
    DDX_Radio(pDX, IDC_GAIN_X1, m_nGainIdx);
    DDX_Text(pDX, IDC_COEF_A, m_strCoefA);
    DDX_Text(pDX, IDC_COEF_B, m_strCoefB);
    DDX_Text(pDX, IDC_COEF_C, m_strCoefC);
    DDX_CBIndex(pDX, IDC_CAL_GAIN, m_nCalGainIdx);
}

void CAX485ProgGenPg::FillSensorCombo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
    CKiv_DevLib* pLib = GetAppDevLib();
    for (DWORD id : kGenAdapterSensorIDs) {
        CString text;
        if (id == 0) {
            text = "  Generic";
        } else {
            // A type the device library does not know is not offered.
            if (pLib == nullptr || pLib->FindMfgNode(id) == nullptr || pLib->FindDevLibNode(id) == nullptr)
                continue;
            const CString mfg = pLib->GetMfgName(id);
            const CString dev = pLib->GetDevName(id);
            if (mfg.IsEmpty() || dev.IsEmpty())
                continue;
            text = mfg + " " + dev;
        }
        const int nItem = pCombo->AddString(text);
        pCombo->SetItemData(nItem, id);
    }
}

BOOL CAX485ProgGenPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    FillSensorCombo();
    RunEditHandlers();
    for (int nID : kGenConnectedChecks)
        EnableControl(nID, FALSE);
    return FALSE;
}

void CAX485ProgGenPg::EnableByCheck(int nCheckID, std::initializer_list<int> edits)
{
    UpdateData(TRUE);
    const int bChecked = IsDlgButtonChecked(nCheckID) == BST_CHECKED;
    for (int nID : edits)
        EnableControl(nID, bChecked);
    UpdateModified();
    UpdateData(FALSE);
}

void CAX485ProgGenPg::OnEditAddr()
{
    EnableByCheck(IDC_EDIT_ADDR, {IDC_NEW_ADDR});
}

void CAX485ProgGenPg::OnEditSensor()
{
    EnableByCheck(IDC_EDIT_SENSOR, {IDC_SENSOR});
}

void CAX485ProgGenPg::OnEditPt1()
{
    EnableByCheck(IDC_EDIT_PT1, {IDC_PT1_MV, IDC_PT1_VAL});
}

void CAX485ProgGenPg::OnEditPt2()
{
    EnableByCheck(IDC_EDIT_PT2, {IDC_PT2_MV, IDC_PT2_VAL});
}

void CAX485ProgGenPg::OnEditGain()
{
    EnableByCheck(IDC_EDIT_GAIN, {IDC_GAIN_X1, IDC_GAIN_X10, IDC_GAIN_X100});
}

void CAX485ProgGenPg::OnEditPoly()
{
    EnableByCheck(IDC_EDIT_POLY, {IDC_COEF_A, IDC_COEF_B, IDC_COEF_C});
}

void CAX485ProgGenPg::RunEditHandlers()
{
    OnEditAddr();
    OnEditSensor();
    OnEditPt1();
    OnEditPt2();
    OnEditGain();
    OnEditPoly();
}

void CAX485ProgGenPg::UpdateModified()
{
    const BOOL bArmed = m_bEditAddr || m_bEditSensor || m_bEditPt1 || m_bEditPt2 || m_bEditGain || m_bEditPoly;
    SetModified(IsConnected() && bArmed);
}

void CAX485ProgGenPg::ShowGroups(DWORD nSensorID)
{
    for (int nID : kGenGainGroup)
        ShowControl(nID, IsAx485GainSensorID(nSensorID));
    for (int nID : kGenPointGroup)
        ShowControl(nID, nSensorID != PolySensorID);
    for (int nID : kGenPolyGroup)
        ShowControl(nID, nSensorID == PolySensorID);
}

void CAX485ProgGenPg::SelectSensor(DWORD nSensorID)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
    ShowGroups(nSensorID);
    pCombo->SetCurSel(-1);
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<DWORD>(pCombo->GetItemData(i)) == nSensorID)
            pCombo->SetCurSel(i);
}

long long CAX485ProgGenPg::SelectedSensor()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
    const int nItem = pCombo != nullptr ? pCombo->GetCurSel() : -1;
    return nItem < 0 ? -1 : static_cast<long long>(static_cast<DWORD>(pCombo->GetItemData(nItem)));
}

void CAX485ProgGenPg::SetPointCaptions()
{
    const long long sensor = SelectedSensor();
    CString pt1 = "Point 1";
    CString pt2 = "Point 2";
    if (sensor >= 0 && IsAx485GainSensorID(static_cast<DWORD>(sensor))) {
        CString gain;
        GetDlgItemText(IDC_CAL_GAIN, gain);
        pt1.Format("Point 1 [%s]", gain.GetString());
        pt2.Format("Point 2 [%s]", gain.GetString());
    }
    SetDlgItemText(IDC_PT1_GROUP, pt1);
    SetDlgItemText(IDC_PT2_GROUP, pt2);
}

int CAX485ProgGenPg::CalibrationGain()
{
    const long long sensor = SelectedSensor();
    if (sensor < 0)
        return 0;
    if (!IsAx485GainSensorID(static_cast<DWORD>(sensor)))
        return 1;
    return m_nCalGainIdx == 1 ? 10 : m_nCalGainIdx == 2 ? 100 : 1;
}

CString CAX485ProgGenPg::OldFirmwareText(const char* format) const
{
    CString text;
    text.Format(format, m_nFirmware / 100, m_nFirmware % 100);
    return text;
}

void CAX485ProgGenPg::OnSensorChange()
{
    const long long sensor = SelectedSensor();
    if (sensor >= 0) {
        if (sensor == PolySensorID && m_nFirmware <= PolyFirmware - 1)
            Fail(OldFirmwareText(kGenOldFirmwareSensor));
        else
            ShowGroups(static_cast<DWORD>(sensor));
    }
    SetPointCaptions();
}

void CAX485ProgGenPg::OnCalGainChange()
{
    UpdateData(TRUE);
    SetPointCaptions();
}

// ---- reading

BOOL CAX485ProgGenPg::OnSetActive()
{
    if (!CPelkBasePg::OnSetActive())
        return FALSE;
    const BOOL bConnected = IsConnected();
    for (int nID : kGenConnectedChecks)
        EnableControl(nID, bConnected);
    if (!bConnected)
        return TRUE;
    m_nNewAddr = ModbusAddr();
    m_nLoggerAddr = GetLoggerAddr();
    if (m_bRefresh) {
        ReadWithBox();
        m_bRefresh = 0;
    }
    return TRUE;
}

void CAX485ProgGenPg::ReadWithBox()
{
    CPelkReadFrame frame(*this, CAX485ProgSht::BoxCaption, "Reading Z-Node FR/Ax-RS485 general configuration.", FALSE);
    ReadConfig(frame.GetBox());
}

void CAX485ProgGenPg::OnRefresh()
{
    if (GetCommOrra() == nullptr)
        return;
    UpdateData(TRUE);
    ReadWithBox();
}

int CAX485ProgGenPg::ReadConfig(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return 0;
    if (pBox != nullptr)
        pBox->ResetCancel();
    if (!IsConnected() || GetParmSrc() == nullptr) {
        Fail("Not connected.");
        return 0;
    }
    if (Cancelled(pBox))
        return 0;
    CBaseDevConfig* pConfig = GetParmSrc()->GetDevConfig();
    if (pConfig == nullptr || !pConfig->IsKindOf(RUNTIME_CLASS(CKorvaneConfig)))
        return 0;
    if (Cancelled(pBox)) {
        m_strDevID = m_strFirmware = m_strHardware = kGenUnread;
        return 0;
    }
    m_nSensorID = 0;
    DWORD devID = 0;
    DWORD firmware = 0;
    DWORD major = 0;
    int nFound = m_nNewAddr;
    const BOOL bRead = pelkpages::Twice(
        [&] { return pComm->RdAdapterInfo(devID, m_nSensorID, firmware, major, m_nLoggerAddr, nFound, pBox); });
    if (bRead) {
        m_nDevID = devID;
        m_nFirmware = static_cast<int>(firmware);
        const char* kind = devID == Ax485DeviceID                                 ? " (Ax-RS485 Adapter)"
                           : devID == ZNodeDeviceID || devID == ZNodeDeviceID2 ? " (Z-Node FR)"
                                                                                 : " (Unknown)";
        m_strDevID.Format("0x%08X%s", static_cast<unsigned>(devID), kind);
        m_strFirmware.Format("V%d.%02d", m_nFirmware / 100, m_nFirmware % 100);
        m_strHardware.Format("Rev%d", static_cast<int>(major));
        CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
        if (pSheet != nullptr && nFound != pSheet->GetConnPage().GetModbusAddr())
            pSheet->GetConnPage().SetModbusAddr(nFound);
        if (pSheet != nullptr && !pSheet->GetConnPage().IsDirect()) {
            BOOL bOn = FALSE;
            if (pComm->RdSwitchPower(0, bOn, m_nLoggerAddr))
                m_bSwitchA = bOn ? 1 : 0;
        }
    } else {
        m_strDevID = m_strFirmware = m_strHardware = kGenUnread;
        m_nDevID = 0;
        m_nSensorID = 0;
        m_nFirmware = -1;
    }
    SelectSensor(m_nSensorID);
    if (Cancelled(pBox))
        return 0;
    if (CalibrationGain() == 0)
        return 0;
    if (m_nDevID == Ax485DeviceID) {
        if (!ReadAdapterSettings(*pComm, pBox))
            return 0;
    } else {
        for (int nID : kGenPointGroup)
            ShowControl(nID, FALSE);
        for (int nID : kGenPolyGroup)
            ShowControl(nID, FALSE);
        for (int nID : kGenSensorGroup)
            ShowControl(nID, FALSE);
    }
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    ShowControl(IDC_SWITCH_A, pSheet != nullptr && !pSheet->GetConnPage().IsDirect());
    if (Cancelled(pBox))
        return 0;
    UpdateData(FALSE);
    SetPointCaptions();
    return 1;
}

BOOL CAX485ProgGenPg::ReadAdapterSettings(CCommOrra& comm, CProgressDisplay* pBox)
{
    for (int nID : kGenSensorGroup)
        ShowControl(nID, TRUE);
    const int nAddr = ModbusAddr();
    const int nGain = CalibrationGain();
    CString* mVs[2] = {&m_strPt1mV, &m_strPt2mV};
    CString* values[2] = {&m_strPt1Val, &m_strPt2Val};
    for (int nPoint = 0; nPoint < 2; ++nPoint) {
        float mV = 0;
        float value = 0;
        if (comm.RdAdapterCalPoint(nPoint, nGain, mV, value, m_nLoggerAddr, nAddr, pBox)) {
            *mVs[nPoint] = FormatGenValue("%1.3f", mV);
            *values[nPoint] = FormatGenValue("%1.3f", value);
        } else {
            *mVs[nPoint] = *values[nPoint] = kGenUnknown;
        }
        if (Cancelled(pBox))
            return FALSE;
    }
    int nGainIdx = -1;
    m_nGainIdx = comm.RdAdapterGain(nGainIdx, m_nLoggerAddr, nAddr, pBox) ? nGainIdx : -1;
    if (Cancelled(pBox))
        return FALSE;
    if (m_nFirmware < PolyFirmware) {
        GetDebugObj().DiagLine(OldFirmwareText("Old firmware V%d.%02d. Skip reading polynomial coefficient."));
    } else {
        float a = 0;
        float b = 0;
        float c = 0;
        if (comm.RdAdapterPoly(a, b, c, m_nLoggerAddr, nAddr, pBox)) {
            m_strCoefA = FormatGenValue("%1.4e", a);
            m_strCoefB = FormatGenValue("%1.4e", b);
            m_strCoefC = FormatGenValue("%1.4e", c);
        } else {
            m_strCoefA = m_strCoefB = m_strCoefC = kGenUnknown;
        }
        if (Cancelled(pBox))
            return FALSE;
    }
    UpdateData(FALSE);
    return TRUE;
}

// ---- writing

BOOL CAX485ProgGenPg::OnApply()
{
    if (!IsConnected())
        return CPelkBasePg::OnApply();
    UpdateData(TRUE);
    CCommOrra* pComm = GetCommOrra();
    BOOL bDone = pComm != nullptr;
    {
        CPelkReadFrame frame(*this, CAX485ProgSht::BoxCaption, "Applying Z-Node FR/Ax-RS485 setting...", FALSE);
        CProgressDisplay* pBox = frame.GetBox();
        // In this order, stopping at the first failure; a step that
        // succeeded is disarmed.
        struct Step {
            int* pArmed;
            BOOL (CAX485ProgGenPg::*run)(CCommOrra&, CProgressDisplay*);
        };
        const Step steps[] = {
            {&m_bEditAddr, &CAX485ProgGenPg::ApplyAddress},
            {&m_bEditSensor, &CAX485ProgGenPg::ApplySensor},
            {&m_bEditPt1, &CAX485ProgGenPg::ApplyPoint1},
            {&m_bEditPt2, &CAX485ProgGenPg::ApplyPoint2},
            {&m_bEditGain, &CAX485ProgGenPg::ApplyGain},
            {&m_bEditPoly, &CAX485ProgGenPg::ApplyPoly},
        };
        for (size_t i = 0; bDone && i < std::size(steps); ++i) {
            // A copy of the step: GCC 12's bounds check misreads a call
            // through a member pointer read straight out of the array.
            const Step step = steps[i];
            if (!*step.pArmed)
                continue;
            const BOOL bStep = (this->*step.run)(*pComm, pBox);
            if (bStep)
                *step.pArmed = 0;
            bDone = bStep;
        }
    }
    if (!bDone) {
        UpdateData(FALSE);
        return FALSE;
    }
    UpdateData(FALSE);
    RunEditHandlers();
    UpdateModified();
    return CPelkBasePg::OnApply();
}

BOOL CAX485ProgGenPg::ApplyAddress(CCommOrra& comm, CProgressDisplay* pBox)
{
    if (m_nNewAddr < 1 || m_nNewAddr > 251)
        return Fail("Invalid address.  Pelk address must be from 1 to 251.");
    const int nCurrent = ModbusAddr();
    if (m_nNewAddr == nCurrent)
        return Fail("Same Modbus address.");
    if (!comm.WrAdapterModbusAddr(m_nNewAddr, m_nLoggerAddr, nCurrent, pBox))
        return Fail("Fail to change Modbus address.");
    if (CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this))
        pSheet->GetConnPage().SetModbusAddr(m_nNewAddr);
    return TRUE;
}

BOOL CAX485ProgGenPg::ApplySensor(CCommOrra& comm, CProgressDisplay* pBox)
{
    const long long sensor = SelectedSensor();
    if (sensor < 0)
        return FALSE;
    if (sensor == PolySensorID && m_nFirmware < PolyFirmware)
        return Fail(OldFirmwareText(kGenOldFirmwareSensor));
    if (!comm.WrAdapterSensorID(static_cast<DWORD>(sensor), m_nLoggerAddr, ModbusAddr(), pBox))
        return Fail("Fail to change sensor ID.");
    return TRUE;
}

BOOL CAX485ProgGenPg::ApplyPoint(CCommOrra& comm, CProgressDisplay* pBox, int nPoint)
{
    const CString& mVText = nPoint == 0 ? m_strPt1mV : m_strPt2mV;
    const CString& valueText = nPoint == 0 ? m_strPt1Val : m_strPt2Val;
    float mV = 0;
    float value = 0;
    if (!CheckAx485NumberField(nPoint == 0 ? "Point1 mV" : "Point2 mV", mVText, 0, 5000, mV) ||
        !CheckAx485NumberField(nPoint == 0 ? "Point1 value" : "Point2 value", valueText, 0, 0, value))
        return FALSE;
    const int nGain = CalibrationGain();
    if (nGain == 0)
        return FALSE;
    if (!comm.WrAdapterCalPoint(nPoint, nGain, mV, value, m_nLoggerAddr, ModbusAddr(), pBox))
        return Fail(nPoint == 0 ? "Fail to change point1 scale." : "Fail to change point2 scale.");
    return TRUE;
}

BOOL CAX485ProgGenPg::ApplyPoint1(CCommOrra& comm, CProgressDisplay* pBox)
{
    return ApplyPoint(comm, pBox, 0);
}

BOOL CAX485ProgGenPg::ApplyPoint2(CCommOrra& comm, CProgressDisplay* pBox)
{
    return ApplyPoint(comm, pBox, 1);
}

BOOL CAX485ProgGenPg::ApplyGain(CCommOrra& comm, CProgressDisplay* pBox)
{
    if (m_nGainIdx < 0)
        return FALSE;
    if (!comm.WrAdapterGain(m_nGainIdx, m_nLoggerAddr, ModbusAddr(), pBox))
        return Fail("Fail to set gain.");
    return TRUE;
}

BOOL CAX485ProgGenPg::ApplyPoly(CCommOrra& comm, CProgressDisplay* pBox)
{
    float a = 0;
    float b = 0;
    float c = 0;
    if (!CheckAx485NumberField("Coefficient a", m_strCoefA, 0, 0, a) ||
        !CheckAx485NumberField("Coefficient b", m_strCoefB, 0, 0, b) ||
        !CheckAx485NumberField("Coefficient c", m_strCoefC, 0, 0, c))
        return FALSE;
    if (m_nFirmware < PolyFirmware) {
        GetDebugObj().DiagLine(OldFirmwareText("Old firmware V%d.%02d. Skip setting polynomial coefficient."));
        return FALSE;
    }
    if (!comm.WrAdapterPoly(a, b, c, m_nLoggerAddr, ModbusAddr(), pBox))
        return Fail("Fail to change polynomial coefficient.");
    return TRUE;
}

// ---- the logger's switched power and Modbus scale

void CAX485ProgGenPg::OnSwitchA()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    UpdateData(TRUE);
    if (!pComm->SwitchPower(0, static_cast<BYTE>(m_bSwitchA), 1, m_nLoggerAddr)) {
        m_bSwitchA = !m_bSwitchA;
        UpdateData(FALSE);
        Fail("Fail to turn toggle switched power.");
    }
}

BOOL CAX485ProgGenPg::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier;
        if (key->key() == Qt::Key_B && (key->modifiers() & chord) == chord && IsConnected()) {
            if (CCommOrra* pComm = GetCommOrra())
                SetModbusScale(*pComm);
        }
    }
    // The key goes on to the page's own handling in every case.
    return CPelkBasePg::OnQtEvent(event);
}

void CAX485ProgGenPg::SetModbusScale(CCommOrra& comm)
{
    CModbusScaleDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    BOOL bSet = FALSE;
    {
        CPelkReadFrame frame(*this, "Pelk Setup", "Setting Modbus scale...", FALSE);
        const int nLogger = static_cast<int>(GetParmSrc() != nullptr ? GetParmSrc()->GetDevAddr() : 0);
        bSet = comm.SetModbusScale(dlg.m_bEnabled, dlg.m_fLowValue, dlg.m_fHighValue,
                                   static_cast<WORD>(dlg.m_nLowReg), static_cast<WORD>(dlg.m_nHighReg), nLogger);
    }
    if (bSet)
        Info("Successfully set Modbus scale.");
    else
        Fail("Fail to set Modbus scale.");
}
