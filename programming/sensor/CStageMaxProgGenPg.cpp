#include "programming/sensor/CStageMaxProgGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/sensor/CSensorProgSht.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdio>
#include <iterator>

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Info;

namespace {

constexpr const char* kStageMaxCaption = "StageMax Sensor Setup";
constexpr const char* kStageMaxReading = "Reading StageMax Sensor general configuration.";
constexpr const char* kStageMaxUnread = "???";
constexpr const char* kStageMaxUnknown = "Unknown";
// The addresses a StageMax takes.
constexpr int kMaxStageMaxAddr = 249;
constexpr const char* kPressureName = "Current Pressure";

// Each change check and what it enables.
struct StageMaxCheck {
    int nCheck;
    int nEnables[3];
};
constexpr StageMaxCheck kStageMaxChecks[] = {
    {CStageMaxProgGenPg::IDC_EDIT_ADDR, {CStageMaxProgGenPg::IDC_ADDR, 0, 0}},
    {CStageMaxProgGenPg::IDC_EDIT_PRESSURE,
     {CStageMaxProgGenPg::IDC_PRESSURE, CStageMaxProgGenPg::IDC_SET_PRESSURE, CStageMaxProgGenPg::IDC_ZERO_PRESSURE}},
    {CStageMaxProgGenPg::IDC_EDIT_OFFSET, {CStageMaxProgGenPg::IDC_OFFSET, 0, 0}},
    {CStageMaxProgGenPg::IDC_EDIT_SCALE, {CStageMaxProgGenPg::IDC_SCALE, 0, 0}},
};

} // namespace

IMPLEMENT_DYNAMIC(CStageMaxProgGenPg, CSensorGenPg)

BEGIN_MESSAGE_MAP(CStageMaxProgGenPg, CSensorGenPg)
    ON_BN_CLICKED(CStageMaxProgGenPg::IDC_EDIT_ADDR, OnEditAddrCheck)
    ON_BN_CLICKED(CStageMaxProgGenPg::IDC_EDIT_PRESSURE, OnEditPressureCheck)
    ON_BN_CLICKED(CStageMaxProgGenPg::IDC_EDIT_OFFSET, OnEditOffsetCheck)
    ON_BN_CLICKED(CStageMaxProgGenPg::IDC_EDIT_SCALE, OnEditScaleCheck)
    ON_BN_CLICKED(CStageMaxProgGenPg::IDC_SET_PRESSURE, OnSetPressure)
    ON_BN_CLICKED(CStageMaxProgGenPg::IDC_ZERO_PRESSURE, OnZeroPressure)
END_MESSAGE_MAP()

CStageMaxProgGenPg::CStageMaxProgGenPg() : CSensorGenPg(IDD, 0)
{
}

CSensorProgSht* CStageMaxProgGenPg::OwnSheet()
{
    return CStageMaxProgSht::FromPage(this);
}

void CStageMaxProgGenPg::DoDataExchange(CDataExchange* pDX)
{
    CSensorGenPg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EDIT_ADDR, m_bEditAddr);
    DDX_Text(pDX, IDC_ADDR, m_nAddrEdit);
    DDX_Text(pDX, IDC_ID, m_strID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_SERIAL_NO, m_strSerialNo);
    DDX_Check(pDX, IDC_EDIT_PRESSURE, m_bEditPressure);
    DDX_Check(pDX, IDC_EDIT_OFFSET, m_bEditOffset);
    DDX_Check(pDX, IDC_EDIT_SCALE, m_bEditScale);
    DDX_Text(pDX, IDC_OFFSET, m_strOffset);
    DDX_Text(pDX, IDC_MIN_PRESSURE, m_strMinPressure);
    DDX_Text(pDX, IDC_SCALE, m_strScale);
    DDX_Text(pDX, IDC_MAX_PRESSURE, m_strMaxPressure);
    DDX_Text(pDX, IDC_PRESSURE, m_strPressure);
    DDX_Text(pDX, IDC_TEMPERATURE, m_strTemperature);
}

BOOL CStageMaxProgGenPg::OnInitDialog()
{
    CSensorGenPg::OnInitDialog();
    RunChecks();
    EnableChecks(FALSE);
    return FALSE;
}

void CStageMaxProgGenPg::RunChecks()
{
    UpdateData(TRUE);
    const int states[] = {m_bEditAddr, m_bEditPressure, m_bEditOffset, m_bEditScale};
    for (size_t i = 0; i < std::size(kStageMaxChecks); ++i)
        for (int nID : kStageMaxChecks[i].nEnables)
            if (nID != 0)
                EnableControl(nID, states[i]);
    UpdateModified();
}

void CStageMaxProgGenPg::EnableChecks(BOOL bConnected)
{
    for (const StageMaxCheck& check : kStageMaxChecks)
        EnableControl(check.nCheck, bConnected);
    // The offset is a service setting.
    if (!GetAppProfile().m_bAdvanceInterface)
        EnableControl(IDC_EDIT_OFFSET, FALSE);
}

// Pressure is written by its buttons, not by Apply: its check does not
// count.
void CStageMaxProgGenPg::UpdateModified()
{
    SetModified(IsConnected() && (m_bEditAddr || m_bEditOffset || m_bEditScale));
}

void CStageMaxProgGenPg::OnEditAddrCheck()
{
    RunChecks();
}

void CStageMaxProgGenPg::OnEditPressureCheck()
{
    RunChecks();
}

void CStageMaxProgGenPg::OnEditOffsetCheck()
{
    RunChecks();
}

void CStageMaxProgGenPg::OnEditScaleCheck()
{
    RunChecks();
}

BOOL CStageMaxProgGenPg::OnSetActive()
{
    const BOOL bResult = CSensorGenPg::OnSetActive();
    EnableChecks(IsConnected());
    if (!IsConnected())
        return bResult;
    m_nAddrEdit = GetSensorAddr();
    m_nLoggerAddr = GetLoggerAddr();
    UpdateData(FALSE);
    if (m_bRefresh) {
        RunReadFrame(kStageMaxCaption, kStageMaxReading, [this](CProgressDisplay* pBox) { ReadSensor(pBox); });
        m_bRefresh = 0;
    }
    return bResult;
}

void CStageMaxProgGenPg::ReadSensor(CProgressDisplay* pBox)
{
    if (!ReadChecks(pBox))
        return;
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    if (Cancelled(pBox)) {
        m_strID = m_strFirmware = m_strSerialNo = kStageMaxUnread;
        UpdateData(FALSE);
        return;
    }
    ReadIdentity(*pComm, pBox);
    if (Cancelled(pBox))
        return;
    ReadCoefficients(*pComm, pBox);
    if (Cancelled(pBox))
        return;
    ReadValues(*pComm, pBox);
    if (Cancelled(pBox))
        return;
    UpdateData(FALSE);
}

void CStageMaxProgGenPg::ReadIdentity(CCommOrra& comm, CProgressDisplay* pBox)
{
    DWORD deviceID = 0;
    DWORD firmware = 0;
    DWORD serialNo = 0;
    if (!comm.RdStageMaxInfo(deviceID, firmware, serialNo, m_nLoggerAddr, m_nAddrEdit, pBox)) {
        m_strID = m_strFirmware = m_strSerialNo = kStageMaxUnread;
        return;
    }
    m_strID.Format("%d.%d", static_cast<int>(deviceID >> 16), static_cast<int>(deviceID & 0xFFFF));
    m_strFirmware.Format("%d.%02d", static_cast<int>(firmware >> 16), static_cast<int>(firmware & 0xFFFF));
    m_strSerialNo.Format("%u", static_cast<unsigned>(serialNo));
    // The connection page follows an address the sensor reported.
    SyncSensorAddr(m_nAddrEdit);
}

void CStageMaxProgGenPg::ReadCoefficients(CCommOrra& comm, CProgressDisplay* pBox)
{
    float fOffset = 0;
    float fScale = 0;
    float fMin = 0;
    float fMax = 0;
    if (!comm.RdStageMaxConfig(fOffset, fScale, fMin, fMax, m_nLoggerAddr, m_nAddrEdit, pBox)) {
        m_strOffset = m_strScale = m_strMinPressure = m_strMaxPressure = kStageMaxUnknown;
        return;
    }
    m_strOffset.Format("%1.3f", fOffset);
    m_strScale.Format("%1.3f", fScale);
    m_strMinPressure.Format("%1.3f", fMin);
    m_strMaxPressure.Format("%1.3f", fMax);
}

void CStageMaxProgGenPg::ReadValues(CCommOrra& comm, CProgressDisplay* pBox)
{
    float fPressure = 0;
    float fTemperature = 0;
    if (!comm.RdStageMaxReadings(fPressure, fTemperature, m_nLoggerAddr, m_nAddrEdit, pBox)) {
        m_strPressure = m_strTemperature = kStageMaxUnread;
        return;
    }
    m_strPressure.Format("%1.3f", fPressure);
    m_strTemperature.Format("%1.2f", fTemperature);
}

BOOL CStageMaxProgGenPg::ApplyAddress()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (m_nAddrEdit < 1 || m_nAddrEdit > kMaxStageMaxAddr)
        return Fail("Invalid address.  StageMax address must be from 1 to 249.");
    const int nCurrent = GetSensorAddr();
    if (m_nAddrEdit == nCurrent)
        return Fail("Please enter new StageMax address.");
    if (!pComm->SetStageMaxAddr(m_nAddrEdit, m_nLoggerAddr, nCurrent, nullptr))
        return Fail("Fail to change StageMax address.");
    SyncSensorAddr(m_nAddrEdit);
    m_bEditAddr = 0;
    return TRUE;
}

BOOL CStageMaxProgGenPg::OnApply()
{
    if (!IsConnected())
        return CSensorGenPg::OnApply();
    if (!UpdateData(TRUE))
        return FALSE;
    BOOL bOK = TRUE;
    RunDisabled([&] {
        if (m_bEditAddr)
            bOK = ApplyAddress();
        // No device write exists for the coefficients.
        if (bOK && (m_bEditOffset || m_bEditScale))
            bOK = FALSE;
    });
    if (!bOK)
        return FALSE;
    UpdateData(FALSE);
    RunChecks();
    return CSensorGenPg::OnApply();
}

void CStageMaxProgGenPg::WritePressure(float fPressure, LPCTSTR successText, LPCTSTR failText)
{
    CCommOrra* pComm = GetCommOrra();
    BOOL bDone = FALSE;
    RunReadFrame(kStageMaxCaption, "Zeroing StageMax pressure...", [&](CProgressDisplay* pBox) {
        bDone = pComm->ZeroStageMaxPressure(fPressure, m_nLoggerAddr, m_nAddrEdit, pBox);
        if (bDone)
            ReadValues(*pComm, pBox);
    });
    if (bDone)
        Info(successText);
    else
        Fail(failText);
    m_bEditPressure = 0;
    UpdateData(FALSE);
    RunChecks();
}

void CStageMaxProgGenPg::OnSetPressure()
{
    if (GetCommOrra() == nullptr)
        return;
    UpdateData(TRUE);
    float fPressure = 0;
    CString text;
    // Only the whole text as a number: "12 psi", a blank field and "nan"
    // are none.
    if (!AfxParseFloat(m_strPressure, fPressure)) {
        text.Format("%s: Please enter a valid number.", kPressureName);
        Fail(text);
        return;
    }
    if (fPressure < MinSetPressure || fPressure > MaxSetPressure) {
        text.Format("%s: Out of range.  Please enter a number between %f and %f.", kPressureName,
                    static_cast<double>(MinSetPressure), static_cast<double>(MaxSetPressure));
        Fail(text);
        return;
    }
    WritePressure(fPressure, "Successfully set StageMax pressure.", "Fail to set StageMax pressure.");
}

void CStageMaxProgGenPg::OnZeroPressure()
{
    if (GetCommOrra() == nullptr)
        return;
    UpdateData(TRUE);
    WritePressure(0.0F, "Successfully zeroed StageMax pressure.", "Fail to zero StageMax pressure.");
}
