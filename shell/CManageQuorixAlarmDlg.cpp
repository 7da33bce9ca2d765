#include "shell/CManageQuorixAlarmDlg.h"

#include "project/CQuorixDoc.h"

#include "alarms/AlarmReport.h"
#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"

#include "platform/ui/AfxMessageBox.h"


namespace alarmmanager {

constexpr const char* kNoAddToAdd = "Please enter an address to add.";
constexpr const char* kAskAdd = "Are you sure you want to add the following contacts to the checked alarms?\n\n%s";
constexpr const char* kNoAddToDelete = "Please enter an address to delete.";
constexpr const char* kAskDelete =
    "Are you sure you want to delete the following contacts from the checked alarms?\n\n'%s'";
constexpr const char* kNoAddress = "Please enter at least 1 address.";
constexpr const char* kNoSelection = "No alarm is being selected.";
constexpr const char* kNotAlarm = "Selected item is not alarm or alert item.";
constexpr const char* kDone = "Done!";
constexpr const char* kCannotOpen = "Unable to open file %s file.";
constexpr const char* kSaved = "Quorix alarms for project '%s' have been saved to file '%s'.";

CString AlarmItemText(const CParmObj& parm, const CAlarmObj& alarm)
{
    CString text;
    const LPCTSTR type = GetAlarmTypeName(alarm.GetCondType());
    const LPCTSTR category = GetAlarmCategoryName(alarm.GetCategory());
    text.Format("%s.%s %s", parm.GetNameUnit(), type != nullptr ? type : "", category != nullptr ? category : "");
    return text;
}

} // namespace alarmmanager

using namespace alarmmanager;

IMPLEMENT_DYNAMIC(CManageQuorixAlarmDlg, CDialog)

BEGIN_MESSAGE_MAP(CManageQuorixAlarmDlg, CDialog)
    ON_BN_CLICKED(CManageQuorixAlarmDlg::IDC_CLOSE, OnClose)
    ON_BN_CLICKED(CManageQuorixAlarmDlg::IDC_EMAIL, OnFilterClicked)
    ON_BN_CLICKED(CManageQuorixAlarmDlg::IDC_SMS, OnFilterClicked)
    ON_BN_CLICKED(CManageQuorixAlarmDlg::IDC_DUMP_ALL, OnDumpAll)
    ON_BN_CLICKED(CManageQuorixAlarmDlg::IDC_ADD_ADDRESS, OnAddAddress)
    ON_BN_CLICKED(CManageQuorixAlarmDlg::IDC_DEL_ADDRESS, OnDelAddress)
    ON_BN_CLICKED(CManageQuorixAlarmDlg::IDC_UPDATE_ADDRESS, OnUpdateAddress)
    ON_NOTIFY(TVN_SELCHANGED, CManageQuorixAlarmDlg::IDC_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CManageQuorixAlarmDlg::CManageQuorixAlarmDlg(CQuorixDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc)
{
    // Enter and Escape leave the dialog open; the window manager's close
    // request is a click on Close, so the window is never without a way out.
    SetCloseBoxButton(IDC_CLOSE);
}

BOOL CManageQuorixAlarmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Tree.SubclassDlgItem(IDC_TREE, this);
    CheckDlgButton(IDC_EMAIL, m_Filter.bEmail ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SMS, m_Filter.bSMS ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OTHERS, BST_UNCHECKED);
    BuildTree();
    return TRUE;
}

void CManageQuorixAlarmDlg::OnClose() { EndDialog(IDC_CLOSE); }

void CManageQuorixAlarmDlg::ReadFilter()
{
    m_Filter.bEmail = IsDlgButtonChecked(IDC_EMAIL) == BST_CHECKED;
    m_Filter.bSMS = IsDlgButtonChecked(IDC_SMS) == BST_CHECKED;
}

void CManageQuorixAlarmDlg::OnFilterClicked()
{
    ReadFilter();
    BuildTree();
}

void CManageQuorixAlarmDlg::BuildTree()
{
    m_Tree.DeleteAllItems();
    for (int d = 0; d < m_pDoc->GetDataSrcCount(); ++d) {
        const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(d);
        if (pDataSrc == nullptr || pDataSrc->IsDeleted())
            continue;
        const HTREEITEM hDevice = m_Tree.InsertItem(pDataSrc->GetNameWithID());
        m_Tree.SetItemData(hDevice, kDeviceMark | static_cast<DWORD>(d & 0xFFFF));
        for (int p = 0; p < pDataSrc->GetParmObjCount(); ++p) {
            const CParmObj* pParm = pDataSrc->GetParmObj(p);
            const CAlarmObjArray* pAlarms = GetParmAlarms(pParm);
            for (int a = 0; pAlarms != nullptr && a < pAlarms->GetSize(); ++a) {
                const CAlarmObj* pAlarm = pAlarms->GetAt(a);
                if (pAlarm == nullptr) {
                    GetDebugObj().DiagLine("NULL alarmObj");
                    continue;
                }
                if (!m_Filter.Lists(*pAlarm))
                    continue;
                const HTREEITEM hAlarm = m_Tree.InsertItem(AlarmItemText(*pParm, *pAlarm), hDevice);
                m_Tree.SetItemData(hAlarm, (static_cast<DWORD>(a) << 16) | static_cast<DWORD>(p & 0xFFFF));
            }
        }
        m_Tree.Expand(hDevice, TVE_EXPAND);
    }
}

CAlarmObj* CManageQuorixAlarmDlg::AlarmOfItem(HTREEITEM hItem) const
{
    const HTREEITEM hParent = hItem != nullptr ? m_Tree.GetParentItem(hItem) : nullptr;
    if (hParent == nullptr)
        return nullptr;
    const auto dwDevice = static_cast<DWORD>(m_Tree.GetItemData(hParent));
    const auto dwAlarm = static_cast<DWORD>(m_Tree.GetItemData(hItem));
    const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(static_cast<int>(dwDevice & 0xFFFF));
    const int nParm = static_cast<int>(dwAlarm & 0xFFFF);
    const int nAlarm = static_cast<int>(dwAlarm >> 16);
    if (pDataSrc == nullptr || nParm >= pDataSrc->GetParmObjCount())
        return nullptr;
    CAlarmObjArray* pAlarms = GetParmAlarms(pDataSrc->GetParmObj(nParm));
    return pAlarms != nullptr && nAlarm < pAlarms->GetSize() ? pAlarms->GetAt(nAlarm) : nullptr;
}

void CManageQuorixAlarmDlg::ForEachTickedAlarm(const std::function<void(CAlarmObj&)>& action)
{
    for (HTREEITEM hDevice = m_Tree.GetRootItem(); hDevice != nullptr; hDevice = m_Tree.GetNextSiblingItem(hDevice)) {
        const BOOL bDeviceTicked = m_Tree.GetCheck(hDevice);
        for (HTREEITEM hItem = m_Tree.GetChildItem(hDevice); hItem != nullptr;
             hItem = m_Tree.GetNextSiblingItem(hItem)) {
            CAlarmObj* pAlarm = (bDeviceTicked || m_Tree.GetCheck(hItem)) ? AlarmOfItem(hItem) : nullptr;
            if (pAlarm != nullptr)
                action(*pAlarm);
        }
    }
}

std::vector<CString> CManageQuorixAlarmDlg::AskBulkLines(LPCTSTR emptyText, LPCTSTR questionFormat)
{
    CString text;
    GetDlgItemText(IDC_ADDRESSES, text);
    text.Trim();
    if (text.IsEmpty()) {
        AfxMessageBox(emptyText);
        return {};
    }
    CString question;
    question.Format(questionFormat, text);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return {};
    return SplitAddressLines(text, false);
}

void CManageQuorixAlarmDlg::OnAddAddress()
{
    const std::vector<CString> lines = AskBulkLines(kNoAddToAdd, kAskAdd);
    if (lines.empty())
        return;
    for (const CString& line : lines)
        ForEachTickedAlarm([&](CAlarmObj& alarm) { AddAlarmAddress(alarm, line, m_Filter); });
    AfxMessageBox(kDone, MB_OK | MB_ICONINFORMATION);
}

void CManageQuorixAlarmDlg::OnDelAddress()
{
    const std::vector<CString> lines = AskBulkLines(kNoAddToDelete, kAskDelete);
    if (lines.empty())
        return;
    for (const CString& line : lines)
        ForEachTickedAlarm([&](CAlarmObj& alarm) { DeleteAlarmAddress(alarm, line, m_Filter); });
    AfxMessageBox(kDone, MB_OK | MB_ICONINFORMATION);
}

void CManageQuorixAlarmDlg::OnUpdateAddress()
{
    CString text;
    GetDlgItemText(IDC_ADDRESSES, text);
    const std::vector<CString> lines = SplitAddressLines(text, true);
    if (lines.empty()) {
        AfxMessageBox(kNoAddress);
        return;
    }
    const HTREEITEM hItem = m_Tree.GetSelectedItem();
    if (hItem == nullptr) {
        AfxMessageBox(kNoSelection);
        return;
    }
    CAlarmObj* pAlarm = AlarmOfItem(hItem);
    if (pAlarm == nullptr) {
        AfxMessageBox(kNotAlarm);
        return;
    }
    ReplaceAlarmAddresses(*pAlarm, lines);
}

void CManageQuorixAlarmDlg::OnTreeSelChanged(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    const CAlarmObj* pAlarm = AlarmOfItem(m_Tree.GetSelectedItem());
    if (pAlarm != nullptr)
        SetDlgItemText(IDC_ADDRESSES, JoinAlarmAddresses(*pAlarm, m_Filter));
}

void CManageQuorixAlarmDlg::OnDumpAll()
{
    const CString path = MakeAlarmReportPath(m_pDoc->GetPathName());
    const CString title = ExtractFileTitle(ExtractFileName(m_pDoc->GetPathName()));
    std::vector<CBaseDataSrc*> dataSrcs;
    for (int i = 0; i < m_pDoc->GetDataSrcCount(); ++i)
        dataSrcs.push_back(m_pDoc->GetDataSrc(i));
    if (!WriteAlarmReport(path, FormatAlarmReport(title, dataSrcs, CTime::GetCurrentTime()))) {
        CString text;
        text.Format(kCannotOpen, path);
        AfxMessageBox(text);
        return;
    }
    CString text;
    text.Format(kSaved, title, path);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
