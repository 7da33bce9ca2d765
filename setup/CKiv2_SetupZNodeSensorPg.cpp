#include "setup/CKiv2_SetupZNodeSensorPg.h"

#include "comm/CCommOrra.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CParmNID.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CComboBox.h"
#include "setup/CKiv2_SetupZNodeSensorSht.h"
#include "setup/CZNodeSNInputDlg.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CKiv2_SetupZNodeSensorPg, CKiv2_SetupSmartSensorPg)

BEGIN_MESSAGE_MAP(CKiv2_SetupZNodeSensorPg, CKiv2_SetupSmartSensorPg)
    ON_BN_CLICKED(CKiv2_SetupParmSelPg::IDC_ADD, OnAddSerial)
    ON_BN_CLICKED(CKiv2_SetupParmSelPg::IDC_REMOVE, OnRemoveSerial)
END_MESSAGE_MAP()

namespace {

using Pg = CKiv2_SetupZNodeSensorPg;

const char* const kZNodePortNames[] = {"P0", "P1", "P2", "P3", "P4", "P5", "RS-485", "SDI-12", "1-Wire"};
constexpr int kZNodePortTypes[] = {1, 1, 1, 1, 0, 0, 3, 2, 14};
constexpr int kZNodeAdvancedPortTypes[] = {1, 1, 1, 1, 1, 1, 3, 2, 14};

const SmartSensorLayout kZNodeLayout = {
    Pg::IDD, Pg::IDS_TITLE, Pg::IDS_SUBTITLE, kZNodePortNames, kZNodePortTypes, kZNodeAdvancedPortTypes, {}, 1,
    false};

// The only string whose nodes the logger can list.
constexpr DWORD kZNodeStringNID = 0x00100108;
// Node i of the string reads parameter group 200 + i.
constexpr WORD kFirstNodeGroup = 200;

CString SerialText(DWORD dwSerial)
{
    CString text;
    text.Format("%06d", static_cast<int>(dwSerial));
    return text;
}

void Tell(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK);
}

struct WaitCursor {
    WaitCursor() { AfxBeginWaitCursor(); }
    ~WaitCursor() { AfxEndWaitCursor(); }
};

} // namespace

CKiv2_SetupZNodeSensorPg::CKiv2_SetupZNodeSensorPg()
    : CKiv2_SetupSmartSensorPg(kZNodeLayout, RUNTIME_CLASS(CKiv2_SetupZNodeSensorSht))
{
}

BOOL CKiv2_SetupZNodeSensorPg::OnInitDialog()
{
    CKiv2_SetupSmartSensorPg::OnInitDialog();
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return TRUE;
    SetDlgItemText(IDC_SELECTED_LABEL, "Z-Node Serial Number");
    if (CListBox* pAvail = AvailableList())
        pAvail->ResetContent();
    m_offeredGroups.RemoveAll();
    ShowItem(IDC_AVAILABLE, false);
    ShowItem(IDC_AVAILABLE_LABEL, false);
    HideUnitRadios();
    m_selectedNIDs.RemoveAll();
    for (int i = 0; i < pWork->m_dwValueList.GetSize(); ++i)
        m_selectedNIDs.Add(pWork->m_dwValueList.GetAt(i));
    RebuildSerialList();
    UpdateData(FALSE);
    UpdateListButtons();
    return TRUE;
}

void CKiv2_SetupZNodeSensorPg::RebuildSerialList()
{
    CListBox* pSelected = SelectedList();
    if (pSelected == nullptr)
        return;
    pSelected->ResetContent();
    for (int i = 0; i < m_selectedNIDs.GetSize(); ++i) {
        const int nItem = pSelected->AddString(SerialText(m_selectedNIDs.GetAt(i)));
        if (nItem < 0)
            break;
        pSelected->SetItemData(nItem, m_selectedNIDs.GetAt(i));
        pSelected->SetCurSel(nItem);
    }
}

void CKiv2_SetupZNodeSensorPg::UpdateListButtons()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    CListBox* pSelected = SelectedList();
    const bool bAllowed = pWork != nullptr && pSelected != nullptr && pWork->GetDevNID() == kZNodeStringNID;
    const int nSel = bAllowed ? pSelected->GetCurSel() : -1;
    EnableItem(IDC_ADD, bAllowed);
    EnableItem(IDC_REMOVE, nSel >= 0);
    EnableItem(IDC_MOVE_UP, nSel > 0);
    EnableItem(IDC_MOVE_DOWN, nSel >= 0 && nSel < pSelected->GetCount() - 1);
}

bool CKiv2_SetupZNodeSensorPg::ShowsAddress(int nType) const
{
    return nType == DEVCONN_SDI12;
}

BOOL CKiv2_SetupZNodeSensorPg::CheckTextArgument(const CString& text, std::shared_ptr<CKS230Profile>& profile)
{
    (void)text;
    (void)profile;
    return TRUE;
}

void CKiv2_SetupZNodeSensorPg::ApplySensorCount(int nCount)
{
    // The nodes come from their serial numbers; a count names none.
    (void)nCount;
}

void CKiv2_SetupZNodeSensorPg::OnPortChange()
{
    CKiv2_SetupSmartSensorPg::OnPortChange();
    ShowItem(IDC_AVAILABLE_LABEL, false);
    ShowItem(IDC_AVAILABLE, false);
    HideUnitRadios();
}

void CKiv2_SetupZNodeSensorPg::OnAddSerial()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    // The same dialog each round shows the number last typed.
    CZNodeSNInputDlg dialog(this);
    while (dialog.DoModal() == IDOK) {
        const DWORD dwSerial = dialog.m_nSerial;
        bool bKnown = false;
        for (int i = 0; i < m_selectedNIDs.GetSize() && !bKnown; ++i)
            bKnown = m_selectedNIDs.GetAt(i) == dwSerial;
        if (bKnown) {
            CString text;
            text.Format("Z-Node serial number '%06d' already exist.", static_cast<int>(dwSerial));
            Tell(text);
            continue;
        }
        CListBox* pSelected = SelectedList();
        const int nItem = pSelected->AddString(SerialText(dwSerial));
        if (nItem < 0) {
            CString text;
            text.Format("Fail adding Z-Node serial number '%06d'.", static_cast<int>(dwSerial));
            Tell(text);
            break;
        }
        pSelected->SetItemData(nItem, dwSerial);
        pSelected->SetCurSel(nItem);
        m_selectedNIDs.Add(dwSerial);
        UpdateListButtons();
        UpdateData(FALSE);
        break;
    }
}

void CKiv2_SetupZNodeSensorPg::OnRemoveSerial()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    CListBox* pSelected = SelectedList();
    const int nSel = pSelected->GetCurSel();
    if (nSel < 0)
        return;
    if (static_cast<int>(pSelected->GetItemData(nSel)) != -1 && pSelected->DeleteString(nSel) >= 0) {
        if (nSel < m_selectedNIDs.GetSize())
            m_selectedNIDs.RemoveAt(nSel);
        const int nCount = pSelected->GetCount();
        pSelected->SetCurSel(nCount > 0 ? std::min(nSel, nCount - 1) : -1);
    }
    UpdateListButtons();
    UpdateData(FALSE);
}

void CKiv2_SetupZNodeSensorPg::OnDetect()
{
    if (AfxMessageBox("Warning: current Z-Node serial number list will be replaced with the newly detected serial "
                      "numbers.\n\nWould you like to continue?",
                      MB_YESNO) != IDYES)
        return;
    if (!StoreSettings() || WorkLib() == nullptr)
        return;
    CCommOption* pOption = nullptr;
    CCommPortInfo* pPortInfo = nullptr;
    if (!CheckCommSettings(pOption, pPortInfo))
        return;
    if (WorkLib()->GetDevNID() != kZNodeStringNID) {
        Tell("No parameter detection procedure is defined.");
        return;
    }
    CDWordArray serials;
    if (!ReadNodeSerials(*pOption, *pPortInfo, serials))
        return;
    m_selectedNIDs.Copy(serials);
    RebuildSerialList();
    UpdateListButtons();
    UpdateData(FALSE);
}

BOOL CKiv2_SetupZNodeSensorPg::ReadNodeSerials(CCommOption& option, CCommPortInfo& portInfo, CDWordArray& serials)
{
    WaitCursor wait;
    CCommOrra link;
    int nRelay = 1;
    if (!OpenLoggerLink(link, option, portInfo, nRelay))
        return FALSE;
    std::vector<DWORD> read;
    const BOOL bRead = link.DetectZNodeSN(read, WorkLib()->GetDevAddr(), nRelay);
    CloseLoggerLink(link, option);
    if (!bRead) {
        Tell("Fail to read Z-Node serial number.");
        return FALSE;
    }
    std::sort(read.begin(), read.end());
    serials.RemoveAll();
    for (DWORD dwSerial : read)
        serials.Add(dwSerial);
    return TRUE;
}

BOOL CKiv2_SetupZNodeSensorPg::FinishList()
{
    CKiv_DevLibNode& work = *WorkLib();
    if (!IsRS232AltConn(work.GetConnType())) {
        if (SelectedCount() == 0 || m_selectedNIDs.GetSize() == 0) {
            Tell("Error: Empty Z-Node serial number list.\n\nPlease either manually enter Z-Node serial number by "
                 "clicking the 'Add' button or connect all Z-Nodes then click the 'Detect' button.");
            return FALSE;
        }
        if (SelectedCount() != m_selectedNIDs.GetSize()) {
            Tell("Fatal error: mismatch Z-Node serial number list.");
            return FALSE;
        }
    }
    work.m_dwValueList.RemoveAll();
    CDWordArray nids;
    for (int i = 0; i < m_selectedNIDs.GetSize(); ++i) {
        work.m_dwValueList.Add(m_selectedNIDs.GetAt(i));
        nids.Add(MakeParmNID(static_cast<WORD>(kFirstNodeGroup + i), 0));
    }
    work.SetParmNIDList(nids);
    return TRUE;
}
