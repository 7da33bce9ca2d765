#include "setup/newdev/CAddSerialSensorDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CAddSerialSensorDlg, CSelParmPickerDlg)

BEGIN_MESSAGE_MAP(CAddSerialSensorDlg, CSelParmPickerDlg)
    ON_BN_CLICKED(CAddSerialSensorDlg::IDC_OK, OnOKButton)
END_MESSAGE_MAP()

namespace {
// The library's full group list; a group added to the sensor leaves it.
constexpr int kLibraryGroups = 0;
} // namespace

CAddSerialSensorDlg::CAddSerialSensorDlg(UINT nIDTemplate, int nSensorComboID, int nPortComboID, CWnd* pParentWnd)
    : CSelParmPickerDlg(nIDTemplate, kLibraryGroups, false, pParentWnd), m_nSensorComboID(nSensorComboID),
      m_nPortComboID(nPortComboID)
{
}

void CAddSerialSensorDlg::DoDataExchange(CDataExchange* pDX)
{
    CSelParmPickerDlg::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, kArgEditIDs[i], m_dArg[i]);
    DDX_Check(pDX, IDC_ARG5, m_bArg5);
    DDX_CBIndex(pDX, m_nPortComboID, m_nPort);
    DDX_CBIndex(pDX, IDC_POWER, m_nPowerIndex);
    DDX_Text(pDX, IDC_DURATION, m_nDuration);
}

CComboBox& CAddSerialSensorDlg::SensorCombo() const
{
    return *static_cast<CComboBox*>(GetDlgItem(m_nSensorComboID));
}

BOOL CAddSerialSensorDlg::OnInitDialog()
{
    CSelParmPickerDlg::OnInitDialog();
    FillSensorCombo(SensorCombo());
    SensorCombo().SetCurSel(m_nSensorIndex);
    OnSelChangeSensor();
    if (AvailableList().GetCount() > 0)
        AvailableList().SetCurSel(0);
    ShowSelectedGroupUnits();
    AvailableList().SetFocus();
    UpdateData(FALSE);
    UpdateAddButton();
    UpdateRemoveButton();
    return FALSE;
}

void CAddSerialSensorDlg::OnSelChangeSensor()
{
    UpdateData(TRUE);
    Entry shown;
    if (GetEntry(m_nShownSensor, shown) && shown.nKind == 0)
        m_GenericNIDs.Copy(m_SelNIDs);
    const int nSel = SensorCombo().GetCurSel();
    if (nSel < 0)
        return;
    const auto nIndex = static_cast<int>(SensorCombo().GetItemData(nSel));
    Entry entry;
    if (!GetEntry(nIndex, entry))
        return;
    m_nSensorIndex = nSel;
    m_nPowerIndex = entry.nPower;
    m_nDuration = entry.nDuration;
    if (entry.nKind != 0 && entry.pNIDs != nullptr)
        m_SelNIDs.Copy(*entry.pNIDs);
    else
        m_SelNIDs.Copy(m_GenericNIDs);
    TakeEntrySettings(nIndex);
    LoadGroupList();
    RemoveSelectedGroups();
    FillAvailableList();
    FillSelectedList();
    for (int i = 0; i < 4; ++i) {
        ShowItem(kArgLabelIDs[i], false);
        ShowItem(kArgEditIDs[i], false);
    }
    ShowItem(IDC_ARG5, false);
    const bool bPicker = ShowsPicker(entry.nKind);
    for (int nID : {IDC_AVAILABLE, IDC_AVAILABLE_LABEL, IDC_ADD, IDC_REMOVE})
        ShowItem(nID, bPicker);
    UpdateData(FALSE);
    if (bPicker)
        ShowSelectedGroupUnits();
    else
        HideUnitButtons();
    m_nShownSensor = nIndex;
}

void CAddSerialSensorDlg::OnOKButton()
{
    if (!UpdateData(TRUE))
        return;
    if (m_SelNIDs.GetSize() == 0) {
        AfxMessageBox("Empty parameter list.", MB_OK);
        return;
    }
    const int nSel = SensorCombo().GetCurSel();
    if (nSel < 0 || SensorCombo().GetItemData(nSel) == static_cast<DWORD_PTR>(-1))
        return;
    Entry entry;
    if (!GetEntry(static_cast<int>(SensorCombo().GetItemData(nSel)), entry)) {
        AfxMessageBox("Fail referencing RS-232 device lib.", MB_OK);
        return;
    }
    m_nSensorKind = entry.nKind;
    if (KeepsGenericPicks(entry.nKind))
        m_GenericNIDs.Copy(m_SelNIDs);
    if (!FinishOK())
        return;
    EndDialog(IDOK);
}
