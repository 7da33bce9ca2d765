#include "shell/CDataMarkingDlg.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDBFile.h"
#include "datasrc/CParmObj.h"
#include "datasrc/MonthDataFiles.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <QGridLayout>
#include <QWidget>

IMPLEMENT_DYNAMIC(CDataMarkingDlg, CDialog)

BEGIN_MESSAGE_MAP(CDataMarkingDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGING, IDC_PARM_TREE, OnTreeSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PARM_TREE, OnTreeSelChanged)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_MONTH, OnMonthChange)
    ON_BN_CLICKED(IDC_MARK, OnMark)
    ON_BN_CLICKED(IDC_UNMARK, OnUnmark)
    ON_BN_CLICKED(IDC_TOGGLE, OnToggle)
    ON_BN_CLICKED(IDC_SAVE, OnSaveMarks)
    ON_BN_CLICKED(IDC_CLOSE, OnClose)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSourceName = "DataMarkingDlg";
constexpr const char* kMonthFormat = "MM/yyyy";

// The report settings the month is loaded under: every kind of record is
// shown while the dialog loads, and the user's choice comes back after.
class CShowAllRecords {
public:
    CShowAllRecords() : m_profile(GetAppProfile())
    {
        for (std::size_t i = 0; i < std::size(kFlags); ++i) {
            m_saved[i] = m_profile.*kFlags[i];
            m_profile.*kFlags[i] = 1;
        }
    }
    ~CShowAllRecords()
    {
        for (std::size_t i = 0; i < std::size(kFlags); ++i)
            m_profile.*kFlags[i] = m_saved[i];
    }
    CShowAllRecords(const CShowAllRecords&) = delete;
    CShowAllRecords& operator=(const CShowAllRecords&) = delete;

private:
    static constexpr BOOL CAppProfile::*kFlags[] = {&CAppProfile::m_bShowDeleteData, &CAppProfile::m_bShowBadData,
                                                    &CAppProfile::m_bShowSuspectData, &CAppProfile::m_bShowInvalidData,
                                                    &CAppProfile::m_bShowErrorData};
    CAppProfile& m_profile;
    BOOL m_saved[std::size(kFlags)] = {};
};

void DiagSource(LPCTSTR text, int nLine)
{
    CString line;
    line.Format("%s (file: %s; line: %d)", text, kSourceName, nLine);
    GetDebugObj().DiagLine(line);
}

} // namespace

CDataMarkingDlg::CDataMarkingDlg(CQuorixDoc* pDoc, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pDoc(pDoc), m_tMonth(CTime::GetCurrentTime())
{
    SetCloseBoxButton(IDC_CLOSE);
}

CDataMarkingDlg::~CDataMarkingDlg() = default;

BOOL CDataMarkingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tMonth = CTime::GetCurrentTime();
    m_tree.SubclassDlgItem(IDC_PARM_TREE, this);
    m_month.SubclassDlgItem(IDC_MONTH, this);
    ParmTreeFirstBuild();
    m_month.SetFormat(kMonthFormat);
    m_month.SetTime(&m_tMonth);
    AttachGrid();
    return TRUE;
}

// The grid takes the placeholder's place in the dialog's layout.
void CDataMarkingDlg::AttachGrid()
{
    switch (m_grid.CreateInPlaceOf(this, IDC_GRID)) {
    case CUGCtrl::EPlaceResult::kNoPlaceholder:
        DiagSource("Grid placeholder missing.", __LINE__);
        break;
    case CUGCtrl::EPlaceResult::kNotCreated:
        DiagSource("Grid not created.", __LINE__);
        break;
    case CUGCtrl::EPlaceResult::kPlaced:
        break;
    }
}

// ---------------------------------------------------------------------------
// The site tree: sites, their devices with their own parameters, then
// their sensors with theirs. Each item's data is its address's index.

HTREEITEM CDataMarkingDlg::InsertAddrItem(LPCTSTR text, HTREEITEM hParent, const CKiv2_SiteTreeAddr& addr)
{
    HTREEITEM hItem = m_tree.InsertItem(text, hParent);
    m_tree.SetItemData(hItem, m_treeAddrs.size());
    m_treeAddrs.push_back(addr);
    m_treeItems.push_back(hItem);
    return hItem;
}

void CDataMarkingDlg::InsertParmItems(const CKiv_DevNode& node, HTREEITEM hParent, CKiv2_SiteTreeAddr addr)
{
    for (int n = 0; n < node.GetParmAddrCount(); ++n) {
        const CKiv_ParmAddr* pAddr = node.GetParmAddr(n);
        const CBaseDataSrc* pSrc = pAddr != nullptr ? m_pDoc->GetDataSrc(pAddr->m_nDataSrcIdx) : nullptr;
        const CParmObj* pParm = pSrc != nullptr ? pSrc->GetParmObj(pAddr->m_nParmIdx) : nullptr;
        addr.m_nParmIdx = n;
        InsertAddrItem(pParm != nullptr ? pParm->GetNameUnit() : CString("[NULL]"), hParent, addr);
    }
}

BOOL CDataMarkingDlg::ParmTreeFirstBuild()
{
    if (m_pDoc == nullptr) {
        DiagSource("NULL document object.", __LINE__);
        return FALSE;
    }
    if (m_tree.m_hWnd == nullptr) {
        DiagSource("Site tree control not created.", __LINE__);
        return FALSE;
    }
    m_tree.DeleteAllItems();
    m_treeAddrs.clear();
    m_treeItems.clear();
    for (int i = 0; i < m_pDoc->m_SiteArray.GetSize(); ++i) {
        const CKiv2_SiteObj* pSite = m_pDoc->m_SiteArray.GetSiteAt(i);
        CKiv2_SiteTreeAddr addr;
        addr.m_nSiteIdx = i;
        HTREEITEM hSite = InsertAddrItem(pSite->GetName(), TVI_ROOT, addr);
        for (int j = 0; j < pSite->GetDevCount(); ++j) {
            const CKiv_DevNode* pDev = pSite->GetDev(j);
            addr.m_nDevIdx = j;
            addr.m_nSensorIdx = -1;
            HTREEITEM hDev = InsertAddrItem(CKiv2_SiteTreeCtrl::DeviceText(*m_pDoc, *pDev), hSite, addr);
            InsertParmItems(*pDev, hDev, addr);
            for (int k = 0; k < pDev->GetChildCount(); ++k) {
                const CKiv_DevNode* pSensor = pDev->GetChild(k);
                addr.m_nSensorIdx = k;
                const CString sensorText = CKiv2_SiteTreeCtrl::SensorText(*m_pDoc, *pDev, *pSensor);
                InsertParmItems(*pSensor, InsertAddrItem(sensorText, hDev, addr), addr);
            }
        }
    }
    HTREEITEM hRoot = m_tree.GetRootItem();
    if (hRoot != nullptr) {
        m_tree.Expand(hRoot, TVE_EXPAND);
        HTREEITEM hFirst = m_tree.GetChildItem(hRoot);
        if (hFirst != nullptr) {
            m_tree.Expand(hFirst, TVE_EXPAND);
            m_tree.SelectItem(hFirst);
        }
    }
    return TRUE;
}

// The parameter address a tree address names: one of a device's own
// parameters, or one of its sensor's; null for any other item.
const CKiv_ParmAddr* CDataMarkingDlg::ParmAddrOf(const CKiv2_SiteTreeAddr& addr) const
{
    if (addr.m_nParmIdx < 0)
        return nullptr;
    const CKiv2_SiteObj* pSite = m_pDoc->m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    const CKiv_DevNode* pNode = pSite != nullptr && addr.m_nDevIdx >= 0 ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    if (pNode != nullptr && addr.m_nSensorIdx >= 0)
        pNode = pNode->GetChild(addr.m_nSensorIdx);
    return pNode != nullptr ? pNode->GetParmAddr(addr.m_nParmIdx) : nullptr;
}

HTREEITEM CDataMarkingDlg::FindParmItem(int nDataSrc, int nParm)
{
    for (std::size_t i = 0; i < m_treeAddrs.size(); ++i) {
        const CKiv2_SiteTreeAddr& addr = m_treeAddrs[i];
        const CKiv_ParmAddr* pAddr = ParmAddrOf(addr);
        if (pAddr == nullptr || pAddr->m_nDataSrcIdx != nDataSrc || pAddr->m_nParmIdx != nParm)
            continue;
        return m_treeItems[i];
    }
    return nullptr;
}

void CDataMarkingDlg::OnTreeSelChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = MayDropChanges() ? 0 : 1;
}

void CDataMarkingDlg::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    const DWORD_PTR index = m_tree.GetItemData(hItem);
    if (index < m_treeAddrs.size())
        SelectParm(m_treeAddrs[index]);
}

// Only an item that names a parameter loads anything.
void CDataMarkingDlg::SelectParm(const CKiv2_SiteTreeAddr& addr)
{
    if (addr.m_nSiteIdx < 0 || addr.m_nDevIdx < 0 || addr.m_nParmIdx < 0 || addr.m_nSensorIdx < -1)
        return;
    const CKiv_ParmAddr* pAddr = ParmAddrOf(addr);
    if (pAddr == nullptr)
        return;
    m_nDataSrcIdx = static_cast<short>(pAddr->m_nDataSrcIdx);
    m_nParmIdx = static_cast<short>(pAddr->m_nParmIdx);
    ReloadSelection();
}

void CDataMarkingDlg::ReloadSelection()
{
    const CParmObj* pParm = SelectedParm();
    LoadData();
    LoadGrid(pParm != nullptr ? pParm->GetPrecision() : 0);
}

CParmObj* CDataMarkingDlg::SelectedParm() const
{
    const CBaseDataSrc* pSrc = m_pDoc != nullptr ? m_pDoc->GetDataSrc(m_nDataSrcIdx) : nullptr;
    return pSrc != nullptr && m_nParmIdx >= 0 ? pSrc->GetParmObj(m_nParmIdx) : nullptr;
}

// ---------------------------------------------------------------------------
// The month

// Unsaved marks belong to the month shown: a new month asks before it
// replaces them, as a new parameter does, and a No keeps the month.
void CDataMarkingDlg::OnMonthChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bRestoringMonth)
        return;
    CTime picked;
    if (m_month.GetTime(picked) != GDT_VALID || picked.GetTime() == 0 || picked.GetTime() == -1) {
        AfxMessageBox(IDS_INVALID_TIME, MB_OK);
        return;
    }
    if (!MayDropChanges()) {
        m_bRestoringMonth = TRUE;
        m_month.SetTime(&m_tMonth);
        m_bRestoringMonth = FALSE;
        return;
    }
    m_tMonth = picked;
    if (m_nDataSrcIdx >= 0 && m_nParmIdx >= 0)
        ReloadSelection();
}

BOOL CDataMarkingDlg::MayDropChanges()
{
    return !m_grid.IsModified() || AfxMessageBox(kUnsavedQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ---------------------------------------------------------------------------
// Loading

void CDataMarkingDlg::LoadData()
{
    const CParmObj* pParm = SelectedParm();
    if (pParm == nullptr)
        return;
    m_dataFiles.clear();
    m_dataset.RemoveAll();
    m_bDataLoaded = FALSE;
    const CBaseDataSrc& src = *m_pDoc->GetDataSrc(m_nDataSrcIdx);
    m_dataFiles = ListMonthDataFiles(m_pDoc->GetPathName(), src, *pParm, m_tMonth);
    m_bDataLoaded = TRUE;
    if (m_dataFiles.empty())
        return;
    CShowAllRecords showAll;
    if (!m_dataset.LoadDataFiles(m_dataFiles)) {
        AfxMessageBox(m_dataset.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
        m_dataFiles.clear();
        m_bDataLoaded = FALSE;
    }
}

void CDataMarkingDlg::LoadGrid(int nDecimals)
{
    const CString timeFormat = " " + GetAppProfile().m_strDateTimeFmtLong + " ";
    m_grid.SetNumberRows(m_dataset.GetCount());
    for (int i = 0; i < m_dataset.GetCount(); ++i) {
        CTimeStampData rec;
        m_dataset.GetRecord(i, rec);
        CString value;
        value.Format("%1.*f", nDecimals, rec.GetValue());
        m_grid.SetRow(i, rec.GetTime().Format(timeFormat), value, rec.GetStatus());
    }
    m_grid.FitTimeColumn();
    m_grid.SetModified(FALSE);
}

// ---------------------------------------------------------------------------
// Marking and saving

void CDataMarkingDlg::OnMark()
{
    m_grid.MarkSelection(CDataMarkingGrid::MARK);
}

void CDataMarkingDlg::OnUnmark()
{
    m_grid.MarkSelection(CDataMarkingGrid::UNMARK);
}

void CDataMarkingDlg::OnToggle()
{
    m_grid.MarkSelection(CDataMarkingGrid::TOGGLE);
}

BOOL CDataMarkingDlg::UpdateDataset()
{
    if (m_grid.GetNumberRows() != m_dataset.GetCount()) {
        AfxMessageBox("Number of rows in Grid does not match number of rows in the dataset.", MB_OK);
        return FALSE;
    }
    constexpr int kMarkColumns[] = {CDataMarkingGrid::COL_DELETE, CDataMarkingGrid::COL_BAD,
                                    CDataMarkingGrid::COL_SUSPECT};
    for (int i = 0; i < m_dataset.GetCount(); ++i) {
        CTimeStampData rec;
        m_dataset.GetRecord(i, rec);
        DWORD status = rec.GetStatus();
        for (int col : kMarkColumns) {
            const DWORD bit = CDataMarkingGrid::StatusBitOfColumn(col);
            status = m_grid.IsMarked(col, i) ? (status | bit) : (status & ~bit);
        }
        rec.SetStatus(status);
        if (!m_dataset.SetRecord(rec, i)) {
            AfxMessageBox("Fail updating dataset.", MB_OK);
            return FALSE;
        }
    }
    return TRUE;
}

void CDataMarkingDlg::OnSaveMarks()
{
    if (!m_bDataLoaded || SelectedParm() == nullptr)
        return;
    if (AfxMessageBox("Are you sure you want to save the marking data?  ", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_dataFiles.size() != 1) {
        AfxMessageBox("Only single parameter can be saved.", MB_OK);
        return;
    }
    if (!UpdateDataset()) {
        AfxMessageBox("Fail updating dataset.  Skip saving data.", MB_OK);
        return;
    }
    CDBFile rewriter;
    if (!rewriter.SaveDataset(m_dataFiles.front(), m_dataset.GetRecords())) {
        AfxMessageBox("Fail saving dataset.", MB_OK);
        return;
    }
    m_grid.SetModified(FALSE);
    AfxMessageBox("Successfully saved dataset.", MB_OK | MB_ICONINFORMATION);
}

void CDataMarkingDlg::OnClose()
{
    if (MayDropChanges())
        EndDialog(IDOK);
}
