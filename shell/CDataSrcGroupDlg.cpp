#include "shell/CDataSrcGroupDlg.h"

#include "datasrc/CBaseDataSrc.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/win/WinUser.h"
#include "shell/CEnterDescriptionDlg.h"

#include <memory>

IMPLEMENT_DYNAMIC(CDataSrcGroupDlg, CDialog)

BEGIN_MESSAGE_MAP(CDataSrcGroupDlg, CDialog)
    ON_CBN_SELCHANGE(CDataSrcGroupDlg::IDC_GROUP, OnSelChangeGroup)
    ON_LBN_SELCHANGE(CDataSrcGroupDlg::IDC_AVAILABLE, OnSelChangeList)
    ON_LBN_SELCHANGE(CDataSrcGroupDlg::IDC_MEMBERS, OnSelChangeList)
    ON_BN_CLICKED(CDataSrcGroupDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CDataSrcGroupDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CDataSrcGroupDlg::IDC_NEW, OnNewGroup)
    ON_BN_CLICKED(CDataSrcGroupDlg::IDC_DELETE, OnDeleteGroup)
    ON_BN_CLICKED(CDataSrcGroupDlg::IDC_RENAME, OnRenameGroup)
    ON_BN_CLICKED(CDataSrcGroupDlg::IDC_OK_BUTTON, OnOKButton)
    ON_BN_CLICKED(CDataSrcGroupDlg::IDC_CANCEL_BUTTON, OnCancelButton)
END_MESSAGE_MAP()

namespace {

// The texts that differ between the two modes, sites first.
struct ModeTexts {
    const char* title;
    const char* groupLabel;
    const char* rename;
    const char* remove;
    const char* add;
    const char* nameTitle;
};
constexpr ModeTexts kModeTexts[] = {
    {"Site Setup", "&Site", "R&ename Site", "&Delete Site", "&New Site", "Site Name"},
    {"Group Interrogation Setup", "&Group", "R&ename Group", "&Delete Group", "&New Group", "Group Name"},
};

const ModeTexts& TextsOf(int nMode)
{
    return kModeTexts[nMode == CDataSrcGroupDlg::kModeGroups ? 1 : 0];
}

// The selection after an item went from a list of nCount items: the same
// place, or one up when the last item went.
int SelectionAfterRemoval(int nRemoved, int nCount)
{
    return nRemoved < nCount ? nRemoved : nCount - 1;
}

} // namespace

CDataSrcGroupDlg::CDataSrcGroupDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    SetCloseBoxButton(IDC_CANCEL_BUTTON);
}

CComboBox& CDataSrcGroupDlg::GroupCombo() const { return *static_cast<CComboBox*>(GetDlgItem(IDC_GROUP)); }
CListBox& CDataSrcGroupDlg::AvailableList() const { return *static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE)); }
CListBox& CDataSrcGroupDlg::MemberList() const { return *static_cast<CListBox*>(GetDlgItem(IDC_MEMBERS)); }

CGroupDataSrcObj* CDataSrcGroupDlg::SelectedGroup() const
{
    const int nSel = GroupCombo().GetCurSel();
    if (nSel < 0 || nSel >= m_GroupArray.GetSize())
        return nullptr;
    return m_GroupArray.GetAt(nSel);
}

BOOL CDataSrcGroupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A dialog object run again starts with no group on show.
    m_pShownGroup = nullptr;
    ApplyModeTexts();
    DropInvalidMembers();
    MarkAvailable();
    FillAvailableList();
    if (AvailableList().GetCount() > 0)
        AvailableList().SetCurSel(0);
    FillGroupCombo();
    ShowSelectedGroup();
    return TRUE;
}

// Members that name no data source of the list, or one that another member
// holds already, would show as empty rows or let one data source into two
// groups; they are removed, and the user is told which.
void CDataSrcGroupDlg::DropInvalidMembers()
{
    const std::vector<CString> removed = m_GroupArray.RemoveInvalidMembers(static_cast<int>(m_DataSrcList.size()));
    if (removed.empty())
        return;
    const CString text = DescribeRemovedMembers(IsSiteMode() ? "sites" : "interrogation groups", removed);
    GetLogFile().Log(text);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CDataSrcGroupDlg::ApplyModeTexts()
{
    const ModeTexts& texts = TextsOf(m_nMode);
    SetWindowText(texts.title);
    SetDlgItemText(IDC_GROUP_LABEL, texts.groupLabel);
    SetDlgItemText(IDC_RENAME, texts.rename);
    SetDlgItemText(IDC_DELETE, texts.remove);
    SetDlgItemText(IDC_NEW, texts.add);
}

void CDataSrcGroupDlg::MarkAvailable()
{
    m_bAvailable.assign(m_DataSrcList.size(), true);
    for (int g = 0; g < m_GroupArray.GetSize(); ++g) {
        const CGroupDataSrcObj& group = *m_GroupArray.GetAt(g);
        for (int m = 0; m < group.GetNumMembers(); ++m) {
            const int nIndex = group.GetMemberID(m);
            if (nIndex >= 0 && nIndex < static_cast<int>(m_bAvailable.size()))
                m_bAvailable[static_cast<std::size_t>(nIndex)] = false;
        }
    }
}

CString CDataSrcGroupDlg::ItemText(int nIndex) const
{
    const CBaseDataSrc* pDataSrc = m_DataSrcList[static_cast<std::size_t>(nIndex)];
    if (pDataSrc == nullptr)
        return CString();
    CString text = pDataSrc->GetNameWithID();
    if (pDataSrc->IsDeleted())
        text += "*";
    return text;
}

void CDataSrcGroupDlg::FillAvailableList()
{
    CListBox& list = AvailableList();
    list.ResetContent();
    for (std::size_t i = 0; i < m_bAvailable.size(); ++i) {
        if (!m_bAvailable[i] || m_DataSrcList[i] == nullptr)
            continue;
        const int nItem = list.AddString(ItemText(static_cast<int>(i)));
        list.SetItemData(nItem, i);
    }
}

void CDataSrcGroupDlg::FillGroupCombo()
{
    CComboBox& combo = GroupCombo();
    combo.ResetContent();
    for (int g = 0; g < m_GroupArray.GetSize(); ++g)
        combo.AddString(m_GroupArray.GetAt(g)->GetName());
    if (combo.GetCount() > 0)
        combo.SetCurSel(0);
}

// Writes the check box and the member list back to the group on show.
void CDataSrcGroupDlg::StoreShownGroup()
{
    if (m_pShownGroup == nullptr)
        return;
    m_pShownGroup->SetCommonComm(IsDlgButtonChecked(IDC_COMMON_COMM) == BST_CHECKED);
    m_pShownGroup->ClearMembers();
    CListBox& members = MemberList();
    for (int i = 0; i < members.GetCount(); ++i) {
        const int nIndex = static_cast<int>(members.GetItemData(i));
        CBaseDataSrc* pDataSrc = nIndex >= 0 && nIndex < static_cast<int>(m_DataSrcList.size())
                                     ? m_DataSrcList[static_cast<std::size_t>(nIndex)]
                                     : nullptr;
        m_pShownGroup->AddDataSrc(nIndex, pDataSrc);
    }
}

void CDataSrcGroupDlg::ShowSelectedGroup()
{
    CGroupDataSrcObj* pSelected = SelectedGroup();
    if (pSelected == nullptr) {
        StoreShownGroup();
        MemberList().ResetContent();
        m_pShownGroup = nullptr;
        UpdateButtons();
        return;
    }
    if (pSelected == m_pShownGroup) {
        m_pShownGroup->SetCommonComm(IsDlgButtonChecked(IDC_COMMON_COMM) == BST_CHECKED);
        return;
    }
    StoreShownGroup();
    CheckDlgButton(IDC_COMMON_COMM, pSelected->GetCommonComm() ? BST_CHECKED : BST_UNCHECKED);
    CListBox& members = MemberList();
    members.ResetContent();
    for (int m = 0; m < pSelected->GetNumMembers(); ++m) {
        const int nIndex = pSelected->GetMemberID(m);
        const CBaseDataSrc* pDataSrc = pSelected->GetMemberDataSrc(m);
        const int nItem = members.AddString(pDataSrc != nullptr ? pDataSrc->GetNameWithID() : CString());
        members.SetItemData(nItem, static_cast<DWORD_PTR>(nIndex));
    }
    m_pShownGroup = pSelected;
    UpdateButtons();
}

void CDataSrcGroupDlg::UpdateButtons()
{
    const BOOL bGroup = SelectedGroup() != nullptr;
    GetDlgItem(IDC_ADD)->EnableWindow(AvailableList().GetCurSel() >= 0);
    GetDlgItem(IDC_REMOVE)->EnableWindow(MemberList().GetCurSel() >= 0);
    GetDlgItem(IDC_NEW)->EnableWindow(AvailableList().GetCount() > 0);
    GetDlgItem(IDC_DELETE)->EnableWindow(bGroup);
    GetDlgItem(IDC_RENAME)->EnableWindow(bGroup);
    GetDlgItem(IDC_COMMON_COMM)->EnableWindow(bGroup);
}

void CDataSrcGroupDlg::OnSelChangeGroup()
{
    ShowSelectedGroup();
}

void CDataSrcGroupDlg::OnSelChangeList()
{
    UpdateButtons();
}

void CDataSrcGroupDlg::OnAdd()
{
    CGroupDataSrcObj* pGroup = SelectedGroup();
    if (pGroup == nullptr) {
        AfxMessageBox("Please select an existing or create a new site.", MB_OK);
        return;
    }
    CListBox& available = AvailableList();
    const int nSel = available.GetCurSel();
    if (nSel < 0)
        return;
    // The member list holds the group on show; store it before adding, so
    // that a member removed there is not brought back.
    StoreShownGroup();
    const int nIndex = static_cast<int>(available.GetItemData(nSel));
    pGroup->AddDataSrc(nIndex, m_DataSrcList[static_cast<std::size_t>(nIndex)]);
    m_bAvailable[static_cast<std::size_t>(nIndex)] = false;
    available.DeleteString(static_cast<UINT>(nSel));
    available.SetCurSel(SelectionAfterRemoval(nSel, available.GetCount()));
    m_pShownGroup = nullptr;
    ShowSelectedGroup();
}

void CDataSrcGroupDlg::OnRemove()
{
    CGroupDataSrcObj* pGroup = SelectedGroup();
    CListBox& members = MemberList();
    const int nSel = members.GetCurSel();
    if (pGroup == nullptr || nSel < 0)
        return;
    const int nIndex = static_cast<int>(members.GetItemData(nSel));
    pGroup->RemoveAt(nSel);
    members.DeleteString(static_cast<UINT>(nSel));
    members.SetCurSel(SelectionAfterRemoval(nSel, members.GetCount()));
    if (nIndex >= 0 && nIndex < static_cast<int>(m_bAvailable.size()))
        m_bAvailable[static_cast<std::size_t>(nIndex)] = true;
    FillAvailableList();
    UpdateButtons();
}

BOOL CDataSrcGroupDlg::NameExists(const CString& strName) const
{
    for (int g = 0; g < m_GroupArray.GetSize(); ++g) {
        if (m_GroupArray.GetAt(g)->GetName() == strName)
            return TRUE;
    }
    return FALSE;
}

BOOL CDataSrcGroupDlg::AskNewName(CString& strName)
{
    for (;;) {
        CEnterDescriptionDlg dialog(this);
        dialog.m_strTitle = TextsOf(m_nMode).nameTitle;
        dialog.m_strName = strName;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        strName = dialog.m_strName;
        if (!NameExists(strName))
            return TRUE;
        CString message;
        message.Format("Group name '%s' already exist.", strName.GetString());
        AfxMessageBox(message, MB_OK);
    }
}

void CDataSrcGroupDlg::OnNewGroup()
{
    CString strName;
    if (!AskNewName(strName))
        return;
    auto pGroup = std::make_unique<CGroupDataSrcObj>();
    pGroup->SetName(strName);
    pGroup->SetCommonComm(IsDlgButtonChecked(IDC_COMMON_COMM) == BST_CHECKED);
    CComboBox& combo = GroupCombo();
    const int nItem = combo.AddString(strName);
    if (nItem < 0) {
        AfxMessageBox("Fail adding new site.", MB_OK);
        return;
    }
    m_GroupArray.Add(pGroup.release());
    if (IsSiteMode())
        m_WebInfoArray.Add(nullptr);
    combo.SetCurSel(nItem);
    ShowSelectedGroup();
}

void CDataSrcGroupDlg::OnDeleteGroup()
{
    CComboBox& combo = GroupCombo();
    const int nSel = combo.GetCurSel();
    CGroupDataSrcObj* pGroup = SelectedGroup();
    if (pGroup == nullptr)
        return;
    CString question;
    question.Format("Are you sure you want to delete site '%s'?", pGroup->GetName().GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    // The member list may hold changes not yet in the group.
    StoreShownGroup();
    m_pShownGroup = nullptr;
    combo.DeleteString(static_cast<UINT>(nSel));
    for (int m = 0; m < pGroup->GetNumMembers(); ++m) {
        const int nIndex = pGroup->GetMemberID(m);
        if (nIndex >= 0 && nIndex < static_cast<int>(m_bAvailable.size()))
            m_bAvailable[static_cast<std::size_t>(nIndex)] = true;
    }
    if (IsSiteMode()) {
        if (pGroup->IsDefaultSite() && m_GroupArray.GetSize() == 1)
            m_WebInfoArray.DeleteAll();
        else
            m_WebInfoArray.DeleteAt(nSel);
    }
    m_GroupArray.DeleteAt(nSel);
    combo.SetCurSel(SelectionAfterRemoval(nSel, combo.GetCount()));
    FillAvailableList();
    ShowSelectedGroup();
}

void CDataSrcGroupDlg::OnRenameGroup()
{
    CComboBox& combo = GroupCombo();
    const int nSel = combo.GetCurSel();
    CGroupDataSrcObj* pGroup = SelectedGroup();
    if (pGroup == nullptr)
        return;
    CString strName = pGroup->GetName();
    if (!AskNewName(strName))
        return;
    pGroup->SetName(strName);
    combo.DeleteString(static_cast<UINT>(nSel));
    combo.InsertString(nSel, strName);
    combo.SetCurSel(nSel);
}

void CDataSrcGroupDlg::OnOKButton()
{
    ShowSelectedGroup();
    StoreShownGroup();
    EndDialog(IDOK);
}

void CDataSrcGroupDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
