#include "setup/CAddSDI12Dlg.h"

#include "model/BuiltinSensorTables.h"
#include "model/CDevLibDB.h"
#include "model/CParmNID.h"
#include "model/DevLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

#include <span>

IMPLEMENT_DYNAMIC(CAddSDI12Dlg, CSelParmPickerDlg)

BEGIN_MESSAGE_MAP(CAddSDI12Dlg, CSelParmPickerDlg)
    ON_BN_CLICKED(CSelParmPickerDlg::IDC_OK, OnOKButton)
    ON_CBN_SELCHANGE(CAddSDI12Dlg::IDC_SENSOR, OnSelChangeSensor)
END_MESSAGE_MAP()

namespace add_sdi12_dlg {

struct ArgRow {
    const char* caption;
    double value;
};

constexpr ArgRow kWindAverageArgs[] = {
    {"Avg method\n(0:Scalar; 1:Vector)", 0},
    {"Wind dir coasting\nthreshold (0.0 to 9.9)", 0},
    {"Gust wind samples\n(from 1 to 9)", 5},
    {"Avg window\n(3 to 3600 seconds)", 300},
};

constexpr ArgRow kWeatherArgs[] = {
    {"Wind Avg interval\n(1 to 600 seconds)", 5},
    {"Wind dir correction\n(-180 to 180 degree)", 0},
};

bool IsWeatherType(WORD wType)
{
    return wType == CAddSDI12Dlg::kTypeWeatherRain || wType == CAddSDI12Dlg::kTypeWeatherHail;
}

bool Outside(double fValue, double fMin, double fMax)
{
    return fValue < fMin || fValue > fMax;
}

// Shows the message and answers FALSE, so a refusal reads as one line.
BOOL RefuseInput(const char* message)
{
    AfxMessageBox(message, MB_OK);
    return FALSE;
}

} // namespace add_sdi12_dlg

using namespace add_sdi12_dlg;

CAddSDI12Dlg::CAddSDI12Dlg(CWnd* pParent) : CSelParmPickerDlg(IDD, 0, /*bGroup0Stays=*/false, pParent) {}

void CAddSDI12Dlg::DoDataExchange(CDataExchange* pDX)
{
    CSelParmPickerDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
    DDX_Check(pDX, IDC_OPTION1, m_bOption1);
    DDX_Check(pDX, IDC_OPTION2, m_bOption2);
    for (int i = 0; i < ArgCount; ++i)
        DDX_Text(pDX, kArgEditIDs[i], m_fArgs[i]);
}

CComboBox& CAddSDI12Dlg::SensorCombo() const
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
}

const CSDI12Dev* CAddSDI12Dlg::SelectedSensor() const
{
    const CComboBox& combo = SensorCombo();
    const int nSel = combo.GetCurSel();
    if (nSel < 0 || combo.GetItemData(nSel) == static_cast<DWORD_PTR>(-1))
        return nullptr;
    return GetAppDevLibDB().GetSDI12Sensor(static_cast<int>(combo.GetItemData(nSel)));
}

BOOL CAddSDI12Dlg::OnInitDialog()
{
    CSelParmPickerDlg::OnInitDialog();
    CComboBox& combo = SensorCombo();
    GetAppDevLibDB().FillSDI12SensorCombo(combo);
    combo.SetCurSel(m_nSensorIndex);
    ApplySensor();
    CListBox& available = AvailableList();
    if (available.GetCount() > 0)
        available.SetCurSel(0);
    if (m_bPickerShown)
        ShowSelectedGroupUnits();
    available.SetFocus();
    UpdateData(FALSE);
    UpdateAddButton();
    UpdateRemoveButton();
    return FALSE; // the focus is on the available list
}

void CAddSDI12Dlg::OnSelChangeSensor()
{
    UpdateData(TRUE);
    ApplySensor();
    UpdateData(FALSE);
    UpdateAddButton();
    UpdateRemoveButton();
}

void CAddSDI12Dlg::ApplySensor()
{
    const CDevLibDB& devLib = GetAppDevLibDB();
    if (const CSDI12Dev* pPrevious = devLib.GetSDI12Sensor(m_nAppliedSensor);
        pPrevious != nullptr && pPrevious->m_wID == kTypeGeneric)
        m_CustomNIDs.Copy(m_SelNIDs);

    const CSDI12Dev* pSensor = SelectedSensor();
    m_nAppliedSensor = -1;
    if (pSensor != nullptr)
        m_nAppliedSensor = static_cast<int>(SensorCombo().GetItemData(SensorCombo().GetCurSel()));
    const WORD wType = pSensor != nullptr ? pSensor->m_wID : kTypeGeneric;
    if (pSensor != nullptr && wType != kTypeGeneric)
        m_SelNIDs.Copy(pSensor->m_ParmNIDs);
    else
        m_SelNIDs.Copy(m_CustomNIDs);

    LoadSensorGroups(wType);
    RemoveSelectedGroups();
    FillAvailableList();
    FillSelectedList();

    ShowItem(IDC_OPTION1, false);
    ShowItem(IDC_OPTION2, false);
    int nArgs = 0;
    bool bPicker = true;
    ConfigureArguments(wType, nArgs, bPicker);
    for (int i = 0; i < ArgCount; ++i) {
        ShowItem(kArgLabelIDs[i], i < nArgs);
        ShowItem(kArgEditIDs[i], i < nArgs);
    }
    ShowPicker(bPicker);
}

void CAddSDI12Dlg::LoadSensorGroups(WORD wType)
{
    m_GroupList.RemoveAll();
    if (!IsWeatherType(wType)) {
        LoadGroupList();
        return;
    }
    for (const auto& entry : kWeatherNIDs)
        m_GroupList.Add(entry[0]);
}

void CAddSDI12Dlg::ConfigureArguments(WORD wType, int& nArgs, bool& bPicker)
{
    std::span<const ArgRow> args;
    bPicker = wType == kTypeGeneric;
    if (wType == kTypeWindAverage) {
        args = kWindAverageArgs;
    } else if (IsWeatherType(wType)) {
        args = kWeatherArgs;
        bPicker = true;
        SetDlgItemText(IDC_OPTION1, "Measure total rain");
        SetDlgItemText(IDC_OPTION2, "Sensor offline");
        m_bOption1 = 0;
        m_bOption2 = 0;
        ShowItem(IDC_OPTION1, true);
        ShowItem(IDC_OPTION2, true);
    }
    nArgs = static_cast<int>(args.size());
    for (int i = 0; i < ArgCount; ++i)
        m_fArgs[i] = 0;
    for (int i = 0; i < nArgs; ++i) {
        SetDlgItemText(kArgLabelIDs[i], args[i].caption);
        m_fArgs[i] = args[i].value;
    }
}

void CAddSDI12Dlg::ShowPicker(bool bShow)
{
    m_bPickerShown = bShow;
    for (int nID : {IDC_AVAILABLE_LABEL, IDC_AVAILABLE, IDC_HELP_TEXT, IDC_ADD, IDC_REMOVE})
        ShowItem(nID, bShow);
    if (bShow)
        ShowSelectedGroupUnits();
    else
        HideUnitButtons();
}

// ---- OK

void CAddSDI12Dlg::OnOKButton()
{
    if (!UpdateData(TRUE) || !CheckAddress())
        return;
    if (m_SelNIDs.GetSize() == 0) {
        RefuseInput(kEmptyListMessage);
        return;
    }
    const CComboBox& combo = SensorCombo();
    const int nSel = combo.GetCurSel();
    if (nSel < 0 || combo.GetItemData(nSel) == static_cast<DWORD_PTR>(-1))
        return;
    m_nSensorIndex = static_cast<int>(combo.GetItemData(nSel));
    const CSDI12Dev* pSensor = GetAppDevLibDB().GetSDI12Sensor(m_nSensorIndex);
    if (pSensor == nullptr) {
        RefuseInput(kNoSensorEntryMessage);
        return;
    }
    m_wSensorType = pSensor->m_wID;
    if (m_wSensorType == kTypeWindAverage && !CheckWindAverageArgs())
        return;
    if (IsWeatherType(m_wSensorType)) {
        if (!CheckWeatherArgs())
            return;
        RebuildWeatherNIDs();
    }
    if (m_wSensorType == kTypeGeneric)
        m_CustomNIDs.Copy(m_SelNIDs);
    m_bSensorOffline = m_bOption2;
    EndDialog(IDOK);
}

BOOL CAddSDI12Dlg::CheckAddress()
{
    m_strAddress.Trim();
    if (m_strAddress.GetLength() != 1 || m_strAddress.GetAt(0) < '0' || m_strAddress.GetAt(0) > '9')
        return RefuseInput(kInvalidAddressMessage);
    return TRUE;
}

BOOL CAddSDI12Dlg::CheckWindAverageArgs()
{
    const double fMethod = m_fArgs[0], fCoasting = m_fArgs[1], fGust = m_fArgs[2], fWindow = m_fArgs[3];
    if (Outside(fMethod, 0, 1))
        return RefuseInput("Averaging method must be either 0 or 1.");
    if (Outside(fCoasting, 0, 9.9))
        return RefuseInput("Coasting speed must be from 0.0 to 9.9");
    if (Outside(fWindow, 3, 3600))
        return RefuseInput("Averaging window must be from 3 to 3600 seconds.");
    if (Outside(fGust, 1, 9))
        return RefuseInput("Gust wind samples must be from 1 to 9");
    if (fWindow < fGust)
        return RefuseInput("Gust wind samples must be less than averaging window.");
    if (fMethod != 0 && fCoasting != 0) {
        AfxMessageBox("Coasting speed only valid for scalar averaging.  Set to 0.0 for vector averaging.", MB_OK);
        m_fArgs[1] = 0;
    }
    return TRUE;
}

BOOL CAddSDI12Dlg::CheckWeatherArgs()
{
    const double fInterval = m_fArgs[0], fCorrection = m_fArgs[1];
    if (Outside(fInterval, 1, 600))
        return RefuseInput("Wind averaging interval must be from 1 to 600 seconds.");
    if (Outside(fCorrection, -180, 180))
        return RefuseInput("Wind direction correction must be from -180 to 180 degree.");
    if (fInterval > m_lSampleInterval / 4)
        return RefuseInput("Wind averaging interval must be less than or equal to 1/4 of sample interval.");
    return TRUE;
}

void CAddSDI12Dlg::RebuildWeatherNIDs()
{
    CMyDWordArray kept;
    for (const auto& entry : kWeatherNIDs) {
        bool bChosen = false;
        for (int i = 0; i < m_SelNIDs.GetSize() && !bChosen; ++i)
            bChosen = GetNIDGroupIndex(m_SelNIDs.GetAt(i)) == entry[0];
        if (!bChosen)
            continue;
        const WORD wGroup = (m_bOption1 && entry[0] == kRainGroup) ? kTotalRainGroup : entry[0];
        kept.Add(MakeParmNID(wGroup, entry[1]));
    }
    m_SelNIDs.Copy(kept);
}
