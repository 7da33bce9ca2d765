#include "modbusserver/ui/CDorevorCfgParmDlg.h"

#include "modbusserver/CModbusServer.h"
#include "modbusserver/ModbusRegisterLists.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/CColorProp.h"
#include "settings/SettingsServices.h"

#include <QString>
#include <QWidget>

BEGIN_MESSAGE_MAP(CDorevorCfgParmDlg, CDialog)
    ON_BN_CLICKED(CDorevorCfgParmDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CDorevorCfgParmDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CDorevorCfgParmDlg::IDC_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(CDorevorCfgParmDlg::IDC_MOVE_DOWN, OnMoveDown)
    ON_LBN_SELCHANGE(CDorevorCfgParmDlg::IDC_AVAILABLE, OnSelchangeAvailable)
    ON_LBN_SELCHANGE(CDorevorCfgParmDlg::IDC_SELECTED, OnSelchangeSelected)
    ON_BN_CLICKED(CDorevorCfgParmDlg::IDC_OK, OnOkButton)
    ON_BN_CLICKED(CDorevorCfgParmDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kPickerGroupShift = 16;
constexpr COLORREF kTitleText = RGB(255, 255, 255);
constexpr int kTitleOpaque = 256;

WORD GroupOf(DWORD dwNID)
{
    return static_cast<WORD>(dwNID >> kPickerGroupShift);
}

} // namespace

void CopyRegisterArray(const CModbusRegArray& from, CModbusRegArray& to)
{
    if (&from == &to)
        return;
    to.DeleteAll();
    for (int i = 0; i < from.GetSize(); ++i) {
        auto* pReg = new CModbusReg;
        pReg->Copy(*from.GetAt(i));
        to.Add(pReg);
    }
}

CDorevorCfgParmDlg::CDorevorCfgParmDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CDorevorCfgParmDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECTED, m_lbSelected);
    DDX_Control(pDX, IDC_AVAILABLE, m_lbAvailable);
    DDX_Text(pDX, IDC_CUST_NAME, m_strCustName);
    DDX_Text(pDX, IDC_CUST_UNIT, m_strCustUnit);
    DDX_Text(pDX, IDC_XML_TAG, m_strXMLTag);
    if (pDX->m_bSaveAndValidate)
        m_nUnit = GetChosenUnit();
}

void CDorevorCfgParmDlg::SetupTitle(CMyStatic& title, UINT nID, LPCTSTR tip)
{
    if (title.m_hWnd == nullptr && !title.SubclassDlgItem(nID, this))
        return;
    CColorProp colors;
    colors.m_crText = kTitleText;
    colors.m_crBack = kTitleBack;
    colors.m_nOpaque = kTitleOpaque;
    title.SetColors(colors);
    if (GetAppProfile().m_bEnableTooltip)
        title.m_hWnd->setToolTip(QString::fromUtf8(tip));
}

BOOL CDorevorCfgParmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetupTitle(m_stAvailableTitle, IDC_AVAILABLE_TITLE, "Select parameter and unit to add");
    SetupTitle(m_stSelectedTitle, IDC_SELECTED_TITLE, "Select parameter to remove");

    CopyRegisterNIDs(m_RegArray, m_SelNIDs);
    const CParmDB& parmDB = GetParmDB();
    m_AvailGroups.Copy(m_nServerKind == kServerDorevor ? parmDB.GetDorevorGroupIDScope()
                                                        : parmDB.GetBivioGroupIDScope());
    // A group already served is not offered again (group 0 always is).
    for (int i = m_AvailGroups.GetSize() - 1; i >= 0; --i) {
        const WORD wGroup = m_AvailGroups.GetAt(i);
        for (int j = 0; wGroup != 0 && j < m_SelNIDs.GetSize(); ++j) {
            if (GroupOf(m_SelNIDs.GetAt(j)) == wGroup) {
                m_AvailGroups.RemoveAt(i);
                break;
            }
        }
    }
    for (int i = 0; i < m_AvailGroups.GetSize(); ++i) {
        const int nItem = m_lbAvailable.AddString(parmDB.GetGroupName(m_AvailGroups.GetAt(i)));
        if (nItem < 0 || m_lbAvailable.SetItemData(nItem, m_AvailGroups.GetAt(i)) < 0)
            break;
        m_lbAvailable.SetCurSel(nItem);
    }
    for (int i = 0; i < m_SelNIDs.GetSize(); ++i) {
        const int nItem = m_lbSelected.AddString(parmDB.GetNIDLabel(m_SelNIDs.GetAt(i)));
        if (nItem < 0 || m_lbSelected.SetItemData(nItem, m_SelNIDs.GetAt(i)) < 0)
            break;
        m_lbSelected.SetCurSel(nItem);
    }
    m_lbAvailable.SetCurSel(m_lbAvailable.GetCount() > 0 ? 0 : -1);
    ShowUnitButtons();
    m_lbAvailable.SetFocus();
    UpdateData(FALSE);
    UpdateButtons();
    SwitchEditedRegister();
    SetWindowText(m_nServerKind == kServerDorevor ? "Dorevor Parameter" : "Bivio Parameter");
    return FALSE;
}

// ---------------------------------------------------------------------------
// Unit buttons, edits and button states

void CDorevorCfgParmDlg::ShowUnitButtons()
{
    for (int nID : kUnitButtons) {
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->ShowWindow(SW_HIDE);
    }
    const int nSel = m_lbAvailable.GetCurSel();
    if (nSel < 0)
        return;
    const auto wGroup = static_cast<WORD>(m_lbAvailable.GetItemData(nSel));
    const int nUnits = std::min(GetParmDB().GetGroupItemCount(wGroup), kUnitButtonCount);
    for (int i = 0; i < nUnits; ++i) {
        SetDlgItemText(kUnitButtons[i], GetParmDB().GetNIDItemName((static_cast<DWORD>(wGroup) << kPickerGroupShift) + i));
        if (CWnd* pButton = GetDlgItem(kUnitButtons[i]))
            pButton->ShowWindow(SW_SHOW);
    }
    CheckRadioButton(kUnitButtons[0], kUnitButtons[kUnitButtonCount - 1], kUnitButtons[0]);
    m_nUnit = 0;
    if (CWnd* pAdd = GetDlgItem(IDC_ADD))
        pAdd->EnableWindow(TRUE);
}

int CDorevorCfgParmDlg::GetChosenUnit() const
{
    for (int i = 0; i < kUnitButtonCount; ++i) {
        if (IsDlgButtonChecked(kUnitButtons[i]))
            return i;
    }
    return -1;
}

void CDorevorCfgParmDlg::UpdateButtons()
{
    const int nSel = m_lbSelected.GetCurSel();
    const int nCount = m_lbSelected.GetCount();
    auto enable = [this](int nID, bool bOn) {
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bOn ? TRUE : FALSE);
    };
    enable(IDC_REMOVE, nSel >= 0);
    enable(IDC_ADD, m_lbAvailable.GetCurSel() >= 0);
    enable(IDC_MOVE_DOWN, nSel >= 0 && nSel < nCount - 1);
    enable(IDC_MOVE_UP, nSel > 0);
}

void CDorevorCfgParmDlg::StoreEdits()
{
    if (m_nEditedReg < 0 || m_nEditedReg >= m_RegArray.GetSize())
        return;
    CString name;
    CString unit;
    CString tag;
    GetDlgItemText(IDC_CUST_NAME, name);
    GetDlgItemText(IDC_CUST_UNIT, unit);
    GetDlgItemText(IDC_XML_TAG, tag);
    CModbusReg& reg = *m_RegArray.GetAt(m_nEditedReg);
    reg.m_strCustName = name;
    reg.m_strCustUnit = unit;
    reg.m_strXMLTag = tag;
}

void CDorevorCfgParmDlg::SwitchEditedRegister()
{
    StoreEdits();
    const int nSel = m_lbSelected.GetCurSel();
    m_nEditedReg = nSel >= 0 && nSel < m_RegArray.GetSize() ? nSel : -1;
    const CModbusReg* pReg = m_nEditedReg >= 0 ? m_RegArray.GetAt(m_nEditedReg) : nullptr;
    SetDlgItemText(IDC_CUST_NAME, pReg != nullptr ? pReg->m_strCustName : CString());
    SetDlgItemText(IDC_CUST_UNIT, pReg != nullptr ? pReg->m_strCustUnit : CString());
    SetDlgItemText(IDC_XML_TAG, pReg != nullptr ? pReg->m_strXMLTag : CString());
    UpdateButtons();
}

void CDorevorCfgParmDlg::OnSelchangeAvailable()
{
    ShowUnitButtons();
    UpdateButtons();
}

void CDorevorCfgParmDlg::OnSelchangeSelected()
{
    SwitchEditedRegister();
}

// ---------------------------------------------------------------------------
// Add, Remove, Move

void CDorevorCfgParmDlg::OnAdd()
{
    m_nUnit = GetChosenUnit();
    const int nSel = m_lbAvailable.GetCurSel();
    if (nSel < 0 || m_nUnit < 0)
        return;
    const auto wGroup = static_cast<WORD>(m_lbAvailable.GetItemData(nSel));
    if (wGroup != 0) {
        m_lbAvailable.DeleteString(static_cast<UINT>(nSel));
        const int nCount = m_lbAvailable.GetCount();
        m_lbAvailable.SetCurSel(nCount == 0 ? -1 : std::min(nSel, nCount - 1));
        for (int i = 0; i < m_AvailGroups.GetSize(); ++i) {
            if (m_AvailGroups.GetAt(i) == wGroup) {
                m_AvailGroups.RemoveAt(i);
                break;
            }
        }
    }
    const DWORD dwNID = (static_cast<DWORD>(wGroup) << kPickerGroupShift) + static_cast<DWORD>(m_nUnit);
    ShowUnitButtons();
    const int nItem = m_lbSelected.AddString(GetParmDB().GetNIDLabel(dwNID));
    if (nItem >= 0 && m_lbSelected.SetItemData(nItem, dwNID) >= 0) {
        m_SelNIDs.Add(dwNID);
        m_RegArray.Add(new CModbusReg(dwNID));
        m_lbSelected.SetCurSel(nItem);
    }
    SwitchEditedRegister();
    m_lbAvailable.SetFocus();
}

void CDorevorCfgParmDlg::AddAvailableGroup(WORD wGroup)
{
    const int nItem = m_lbAvailable.AddString(GetParmDB().GetGroupName(wGroup));
    if (nItem < 0)
        return;
    m_lbAvailable.SetItemData(nItem, wGroup);
    m_lbAvailable.SetCurSel(nItem);
    m_AvailGroups.Add(wGroup);
    ShowUnitButtons();
}

void CDorevorCfgParmDlg::OnRemove()
{
    const int nSel = m_lbSelected.GetCurSel();
    if (nSel < 0 || nSel >= m_RegArray.GetSize() || nSel >= m_SelNIDs.GetSize())
        return;
    const DWORD dwNID = m_SelNIDs.GetAt(nSel);
    if (m_lbSelected.DeleteString(static_cast<UINT>(nSel)) < 0)
        return;
    // The removed register's edits go with it.
    m_nEditedReg = -1;
    m_SelNIDs.RemoveAt(nSel);
    m_RegArray.DeleteAt(nSel);
    const int nCount = m_lbSelected.GetCount();
    m_lbSelected.SetCurSel(nCount == 0 ? -1 : std::min(nSel, nCount - 1));
    if (GroupOf(dwNID) != 0)
        AddAvailableGroup(GroupOf(dwNID));
    SwitchEditedRegister();
    m_lbAvailable.SetFocus();
}

void CDorevorCfgParmDlg::SwapSelected(int nFrom, int nTo)
{
    StoreEdits();
    CString fromText;
    CString toText;
    m_lbSelected.GetText(nFrom, fromText);
    m_lbSelected.GetText(nTo, toText);
    const DWORD dwFrom = m_SelNIDs.GetAt(nFrom);
    const DWORD dwTo = m_SelNIDs.GetAt(nTo);
    m_lbSelected.DeleteString(static_cast<UINT>(nFrom));
    m_lbSelected.InsertString(nFrom, toText);
    m_lbSelected.SetItemData(nFrom, dwTo);
    m_lbSelected.DeleteString(static_cast<UINT>(nTo));
    m_lbSelected.InsertString(nTo, fromText);
    m_lbSelected.SetItemData(nTo, dwFrom);
    m_SelNIDs.SetAt(nFrom, dwTo);
    m_SelNIDs.SetAt(nTo, dwFrom);
    CModbusReg* pFrom = m_RegArray.GetAt(nFrom);
    m_RegArray.CPtrArray::SetAt(nFrom, m_RegArray.GetAt(nTo));
    m_RegArray.CPtrArray::SetAt(nTo, pFrom);
    // The edits were stored; the register they belong to now sits at nTo.
    m_nEditedReg = -1;
    m_lbSelected.SetCurSel(nTo);
    SwitchEditedRegister();
}

void CDorevorCfgParmDlg::OnMoveUp()
{
    const int nSel = m_lbSelected.GetCurSel();
    if (nSel > 0 && nSel < m_RegArray.GetSize())
        SwapSelected(nSel, nSel - 1);
}

void CDorevorCfgParmDlg::OnMoveDown()
{
    const int nSel = m_lbSelected.GetCurSel();
    if (nSel >= 0 && nSel < m_lbSelected.GetCount() - 1 && nSel + 1 < m_RegArray.GetSize())
        SwapSelected(nSel, nSel + 1);
}

// ---------------------------------------------------------------------------
// Closing

void CDorevorCfgParmDlg::OnOkButton()
{
    UpdateData(TRUE);
    if (m_lbSelected.GetCount() == 0 || m_SelNIDs.GetSize() == 0) {
        AfxMessageBox(kEmptyListText, MB_OK);
        return;
    }
    StoreEdits();
    for (int i = 0; i < m_RegArray.GetSize(); ++i)
        m_RegArray.GetAt(i)->m_wPos = static_cast<WORD>(i);
    EndDialog(IDOK);
}

void CDorevorCfgParmDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}

// Enter and Escape close nothing by themselves.
void CDorevorCfgParmDlg::OnOK() {}
void CDorevorCfgParmDlg::OnCancel() {}
