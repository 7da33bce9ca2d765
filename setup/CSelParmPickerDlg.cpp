#include "setup/CSelParmPickerDlg.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "settings/CColorProp.h"
#include "setup/ParmUnitButtons.h"
#include "widgets/CMyStatic.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CSelParmPickerDlg, CDialog)

BEGIN_MESSAGE_MAP(CSelParmPickerDlg, CDialog)
    ON_BN_CLICKED(CSelParmPickerDlg::IDC_CANCEL, OnCancelButton)
    ON_LBN_SELCHANGE(CSelParmPickerDlg::IDC_AVAILABLE, OnSelChangeAvailable)
    ON_LBN_SELCHANGE(CSelParmPickerDlg::IDC_SELECTED, OnSelChangeSelected)
    ON_BN_CLICKED(CSelParmPickerDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CSelParmPickerDlg::IDC_REMOVE, OnRemove)
END_MESSAGE_MAP()

namespace sel_parm_picker {

constexpr const char* kLabelFace = "MS San Serif";
constexpr int kLabelPoints = 8;
constexpr DWORD_PTR kNoData = static_cast<DWORD_PTR>(-1);

} // namespace sel_parm_picker

using namespace sel_parm_picker;

CSelParmPickerDlg::CSelParmPickerDlg(UINT nIDTemplate, int nGroupMode, bool bGroup0Stays, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nGroupMode(nGroupMode), m_bGroup0Stays(bGroup0Stays)
{
}

CSelParmPickerDlg::~CSelParmPickerDlg() = default;

void CSelParmPickerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kUnitButtonIDs[0], m_nUnit);
}

void CSelParmPickerDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}

CListBox& CSelParmPickerDlg::AvailableList() const
{
    return *static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE));
}

CListBox& CSelParmPickerDlg::SelectedList() const
{
    return *static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
}

void CSelParmPickerDlg::ShowItem(int nID, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// ---- Building the lists

void CSelParmPickerDlg::LoadGroupList()
{
    if (m_nGroupMode != kCallerGroups)
        GetParmDB().GetGroupIDList(m_GroupList);
}

void CSelParmPickerDlg::RemoveSelectedGroups()
{
    for (int i = 0; i < m_SelNIDs.GetSize(); ++i) {
        const WORD wGroup = GetNIDGroupIndex(m_SelNIDs.GetAt(i));
        if (wGroup == 0 && m_bGroup0Stays)
            continue;
        for (int g = m_GroupList.GetSize() - 1; g >= 0; --g)
            if (m_GroupList.GetAt(g) == wGroup)
                m_GroupList.RemoveAt(g);
    }
}

BOOL CSelParmPickerDlg::FillAvailableList()
{
    CListBox& list = AvailableList();
    list.ResetContent();
    for (int i = 0; i < m_GroupList.GetSize(); ++i) {
        const WORD wGroup = m_GroupList.GetAt(i);
        const int nItem = list.AddString(GetParmDB().GetGroupName(wGroup));
        if (nItem < 0 || list.SetItemData(nItem, wGroup) < 0)
            return FALSE;
        list.SetCurSel(nItem);
    }
    return TRUE;
}

BOOL CSelParmPickerDlg::FillSelectedList()
{
    CListBox& list = SelectedList();
    list.ResetContent();
    for (int i = 0; i < m_SelNIDs.GetSize(); ++i) {
        const DWORD dwNID = m_SelNIDs.GetAt(i);
        const int nItem = list.AddString(GetParmDB().GetNIDLabel(dwNID));
        if (nItem < 0 || list.SetItemData(nItem, dwNID) < 0)
            return FALSE;
        list.SetCurSel(nItem);
    }
    return TRUE;
}

// ---- The units

void CSelParmPickerDlg::HideUnitButtons()
{
    HideParmUnitButtons(*this);
}

void CSelParmPickerDlg::ShowGroupUnits(WORD wGroup)
{
    ShowParmUnitButtons(*this, wGroup, GetParmDB().GetGroupItemCount(wGroup));
    m_nUnit = 0;
}

int CSelParmPickerDlg::SelectedGroup() const
{
    const CListBox& list = AvailableList();
    const int nSel = list.GetCurSel();
    if (nSel < 0 || list.GetItemData(nSel) == kNoData)
        return -1;
    return static_cast<int>(list.GetItemData(nSel) & 0xFFFF);
}

void CSelParmPickerDlg::ShowSelectedGroupUnits()
{
    const int nGroup = SelectedGroup();
    if (nGroup < 0)
        HideUnitButtons();
    else
        ShowGroupUnits(static_cast<WORD>(nGroup));
}

// ---- Add and Remove

void CSelParmPickerDlg::UpdateAddButton()
{
    if (CWnd* pAdd = GetDlgItem(IDC_ADD))
        pAdd->EnableWindow(AvailableList().GetCurSel() >= 0);
}

void CSelParmPickerDlg::UpdateRemoveButton()
{
    if (CWnd* pRemove = GetDlgItem(IDC_REMOVE))
        pRemove->EnableWindow(SelectedList().GetCurSel() >= 0);
}

void CSelParmPickerDlg::OnSelChangeAvailable()
{
    UpdateData(TRUE);
    UpdateAddButton();
    ShowSelectedGroupUnits();
    UpdateData(FALSE);
}

void CSelParmPickerDlg::OnSelChangeSelected()
{
    UpdateData(TRUE);
    UpdateRemoveButton();
    UpdateData(FALSE);
}

void CSelParmPickerDlg::SelectNear(CListBox& list, int nIndex)
{
    const int nCount = list.GetCount();
    if (nCount > 0)
        list.SetCurSel(std::min(nIndex, nCount - 1));
}

void CSelParmPickerDlg::OnAdd()
{
    UpdateData(TRUE);
    CListBox& available = AvailableList();
    const int nSel = available.GetCurSel();
    const int nGroup = SelectedGroup();
    if (nGroup < 0)
        return;
    const WORD wGroup = static_cast<WORD>(nGroup);
    // Showing the next group's units resets the unit index: keep the chosen one.
    const int nUnit = std::max(m_nUnit, 0);
    if (wGroup != 0 || !m_bGroup0Stays)
        available.DeleteString(nSel);
    SelectNear(available, nSel);
    if (available.GetCount() == 0)
        HideUnitButtons();
    else
        ShowSelectedGroupUnits();
    UpdateAddButton();

    for (int g = 0; g < m_GroupList.GetSize(); ++g) {
        if (m_GroupList.GetAt(g) == wGroup) {
            m_GroupList.RemoveAt(g);
            break;
        }
    }
    const DWORD dwNID = MakeParmNID(wGroup, nUnit);
    CListBox& selected = SelectedList();
    const int nItem = selected.AddString(GetParmDB().GetNIDLabel(dwNID));
    if (nItem >= 0 && selected.SetItemData(nItem, dwNID) >= 0) {
        selected.SetCurSel(nItem);
        m_SelNIDs.Add(dwNID);
    }
    UpdateRemoveButton();
    available.SetFocus();
    UpdateData(FALSE);
}

void CSelParmPickerDlg::OnRemove()
{
    UpdateData(TRUE);
    CListBox& selected = SelectedList();
    const int nSel = selected.GetCurSel();
    if (nSel < 0 || selected.GetItemData(nSel) == kNoData)
        return;
    const DWORD dwNID = static_cast<DWORD>(selected.GetItemData(nSel));
    selected.DeleteString(nSel);
    if (nSel < m_SelNIDs.GetSize())
        m_SelNIDs.RemoveAt(nSel);
    SelectNear(selected, nSel);
    UpdateRemoveButton();

    const WORD wGroup = GetNIDGroupIndex(dwNID);
    if (wGroup != 0 || !m_bGroup0Stays) {
        CListBox& available = AvailableList();
        const int nItem = available.AddString(GetParmDB().GetGroupName(wGroup));
        if (nItem >= 0 && available.SetItemData(nItem, wGroup) >= 0)
            available.SetCurSel(nItem);
        m_GroupList.Add(wGroup);
        ShowGroupUnits(wGroup);
        // The list may have been empty, with Add disabled: the group is
        // selected now, so Add can take it at once.
        UpdateAddButton();
    }
    AvailableList().SetFocus();
    UpdateData(FALSE);
}

// ---- Labels

void CSelParmPickerDlg::MakeBoldLabels(std::initializer_list<std::pair<int, const char*>> labels)
{
    m_labelFont = QFont(kLabelFace);
    m_labelFont.setPointSize(kLabelPoints);
    m_labelFont.setWeight(QFont::Bold);
    CColorProp colors;
    colors.m_crText = RGB(0, 0, 0);
    colors.m_crBack = RGB(255, 255, 0);
    colors.m_nOpaque = 1;
    for (const auto& [nID, text] : labels) {
        auto pLabel = std::make_unique<CMyStatic>();
        if (!pLabel->SubclassDlgItem(nID, this))
            continue;
        pLabel->SetColors(colors);
        pLabel->SetWindowText(text);
        pLabel->m_hWnd->setFont(m_labelFont);
        m_labels.push_back(std::move(pLabel));
    }
}
