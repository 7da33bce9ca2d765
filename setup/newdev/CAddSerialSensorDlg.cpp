#include "setup/newdev/CAddSerialSensorDlg.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"

#include <algorithm>
#include <iterator>

namespace {

DWORD MakeNID(WORD wGroup, int nUnit)
{
    return (static_cast<DWORD>(wGroup) << 16) | static_cast<DWORD>(nUnit & 0xFFFF);
}

WORD GroupOf(DWORD dwNID)
{
    return static_cast<WORD>(dwNID >> 16);
}

} // namespace

IMPLEMENT_DYNAMIC(CAddSerialSensorDlg, CDialog)

BEGIN_MESSAGE_MAP(CAddSerialSensorDlg, CDialog)
    ON_LBN_SELCHANGE(CAddSerialSensorDlg::IDC_AVAILABLE, OnSelChangeAvailable)
    ON_LBN_SELCHANGE(CAddSerialSensorDlg::IDC_SELECTED, OnSelChangeSelected)
    ON_BN_CLICKED(CAddSerialSensorDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CAddSerialSensorDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CAddSerialSensorDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CAddSerialSensorDlg::IDC_CANCEL, OnCancelButton)
    ON_CONTROL_RANGE(BN_CLICKED, 980, 996, OnUnitButton)
END_MESSAGE_MAP()

CAddSerialSensorDlg::CAddSerialSensorDlg(UINT nIDTemplate, int nSensorComboID, int nPortComboID, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_nSensorComboID(nSensorComboID), m_nPortComboID(nPortComboID)
{
}

void CAddSerialSensorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kUnitButtonIDs[0], m_nUnit);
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

CListBox& CAddSerialSensorDlg::AvailableList() const
{
    return *static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE));
}

CListBox& CAddSerialSensorDlg::SelectedList() const
{
    return *static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
}

BOOL CAddSerialSensorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillSensorCombo(SensorCombo());
    SensorCombo().SetCurSel(m_nSensorIndex);
    OnSelChangeSensor();
    if (AvailableList().GetCount() > 0)
        AvailableList().SetCurSel(0);
    ShowUnitsOfSelection();
    AvailableList().SetFocus();
    UpdateData(FALSE);
    UpdateButtons();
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
    // Every group of the library that no selected parameter belongs to.
    CWordArray groups;
    GetParmDB().GetGroupIDList(groups);
    m_AvailGroups.RemoveAll();
    for (int i = 0; i < groups.GetSize(); ++i) {
        const WORD wGroup = groups.GetAt(i);
        const DWORD* pBegin = m_SelNIDs.GetData();
        const DWORD* pEnd = pBegin + m_SelNIDs.GetSize();
        if (std::none_of(pBegin, pEnd, [wGroup](DWORD dwNID) { return GroupOf(dwNID) == wGroup; }))
            m_AvailGroups.Add(wGroup);
    }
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
        ShowUnitsOfSelection();
    else
        HideUnitButtons();
    m_nShownSensor = nIndex;
}

void CAddSerialSensorDlg::FillAvailableList()
{
    CListBox& list = AvailableList();
    list.ResetContent();
    int nItem = -1;
    for (int i = 0; i < m_AvailGroups.GetSize(); ++i) {
        const WORD wGroup = m_AvailGroups.GetAt(i);
        nItem = list.AddString(GetParmDB().GetGroupName(wGroup));
        list.SetItemData(nItem, wGroup);
    }
    list.SetCurSel(nItem);
}

void CAddSerialSensorDlg::FillSelectedList()
{
    CListBox& list = SelectedList();
    list.ResetContent();
    int nItem = -1;
    for (int i = 0; i < m_SelNIDs.GetSize(); ++i) {
        nItem = list.AddString(GetParmDB().GetNIDLabel(m_SelNIDs.GetAt(i)));
        list.SetItemData(nItem, m_SelNIDs.GetAt(i));
    }
    list.SetCurSel(nItem);
}

void CAddSerialSensorDlg::HideUnitButtons()
{
    for (int nID : kUnitButtonIDs)
        ShowItem(nID, false);
}

void CAddSerialSensorDlg::ShowUnitsOfSelection()
{
    HideUnitButtons();
    const int nSel = AvailableList().GetCurSel();
    if (nSel < 0)
        return;
    const auto wGroup = static_cast<WORD>(AvailableList().GetItemData(nSel));
    const int nUnits = std::min(GetParmDB().GetNIDUnitCount(MakeNID(wGroup, 0)), UnitButtonCount);
    for (int i = 0; i < nUnits; ++i) {
        SetDlgItemText(kUnitButtonIDs[i], GetParmDB().GetNIDItemName(MakeNID(wGroup, i)));
        ShowItem(kUnitButtonIDs[i], true);
    }
    m_nUnit = 0;
    CheckRadioButton(kUnitButtonIDs[0], kUnitButtonIDs[UnitButtonCount - 1], kUnitButtonIDs[0]);
}

void CAddSerialSensorDlg::UpdateButtons()
{
    if (CWnd* pAdd = GetDlgItem(IDC_ADD))
        pAdd->EnableWindow(AvailableList().GetCurSel() >= 0);
    if (CWnd* pRemove = GetDlgItem(IDC_REMOVE))
        pRemove->EnableWindow(SelectedList().GetCurSel() >= 0);
}

void CAddSerialSensorDlg::ShowItem(int nID, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CAddSerialSensorDlg::OnSelChangeAvailable()
{
    UpdateData(TRUE);
    UpdateButtons();
    ShowUnitsOfSelection();
    UpdateData(FALSE);
}

void CAddSerialSensorDlg::OnSelChangeSelected()
{
    UpdateButtons();
}

void CAddSerialSensorDlg::OnUnitButton(UINT nID)
{
    const int* pEnd = std::end(kUnitButtonIDs);
    const int* pFound = std::find(std::begin(kUnitButtonIDs), pEnd, static_cast<int>(nID));
    if (pFound != pEnd)
        m_nUnit = static_cast<int>(pFound - std::begin(kUnitButtonIDs));
}

void CAddSerialSensorDlg::OnAdd()
{
    UpdateData(TRUE);
    CListBox& avail = AvailableList();
    const int nSel = avail.GetCurSel();
    if (nSel < 0)
        return;
    const auto wGroup = static_cast<WORD>(avail.GetItemData(nSel));
    avail.DeleteString(static_cast<UINT>(nSel));
    avail.SetCurSel(nSel < avail.GetCount() ? nSel : avail.GetCount() - 1);
    for (int i = 0; i < m_AvailGroups.GetSize(); ++i) {
        if (m_AvailGroups.GetAt(i) == wGroup) {
            m_AvailGroups.RemoveAt(i);
            break;
        }
    }
    const DWORD dwNID = MakeNID(wGroup, std::max(m_nUnit, 0));
    m_SelNIDs.Add(dwNID);
    const int nItem = SelectedList().AddString(GetParmDB().GetNIDLabel(dwNID));
    SelectedList().SetItemData(nItem, dwNID);
    SelectedList().SetCurSel(nItem);
    ShowUnitsOfSelection();
    UpdateButtons();
    avail.SetFocus();
    UpdateData(FALSE);
}

void CAddSerialSensorDlg::OnRemove()
{
    UpdateData(TRUE);
    CListBox& selected = SelectedList();
    const int nSel = selected.GetCurSel();
    if (nSel < 0 || nSel >= m_SelNIDs.GetSize())
        return;
    const WORD wGroup = GroupOf(m_SelNIDs.GetAt(nSel));
    selected.DeleteString(static_cast<UINT>(nSel));
    m_SelNIDs.RemoveAt(nSel);
    selected.SetCurSel(nSel < selected.GetCount() ? nSel : selected.GetCount() - 1);
    const int nItem = AvailableList().AddString(GetParmDB().GetGroupName(wGroup));
    AvailableList().SetItemData(nItem, wGroup);
    AvailableList().SetCurSel(nItem);
    m_AvailGroups.Add(wGroup);
    ShowUnitsOfSelection();
    UpdateButtons();
    AvailableList().SetFocus();
    UpdateData(FALSE);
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

void CAddSerialSensorDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
