#include "reports/sidebar/CReportToolbar.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptProperty.h"
#include "reports/sidebar/CReptSummary.h"

#include <climits>

namespace {

// The five time-limit buttons, in the order of the types.
constexpr UINT kReportToolbarTimeButtons[CReportToolbar::kTimeLimitCount] = {
    CReportToolbar::IDC_TIME_ALL, CReportToolbar::IDC_TIME_DAY, CReportToolbar::IDC_TIME_MONTH,
    CReportToolbar::IDC_TIME_YEAR, CReportToolbar::IDC_TIME_SPAN};

// How each time-limit type shows the pickers: the From picker's format
// (null: the picker's own short date) and whether To is shown.
struct ReportTimeLimitLook {
    BOOL bShowFrom;
    const char* fromFormat;
    BOOL bShowTo;
};
constexpr ReportTimeLimitLook kReportTimeLimitLooks[CReportToolbar::kTimeLimitCount] = {
    {FALSE, nullptr, FALSE},
    {TRUE, nullptr, FALSE},
    {TRUE, "MM/yyyy", FALSE},
    {TRUE, "yyyy", FALSE},
    {TRUE, "MM/dd/yyyy hh:mm tt", TRUE},
};
constexpr const char* kReportSpanToFormat = "MM/dd/yyyy hh:mm tt";

// The Statistics combo's items and the statistic each one stands for.
struct ReportStatItem {
    const char* text;
    int nStat;
};
constexpr ReportStatItem kReportStatItems[] = {
    {"Avg", CReptStatOpt::kStatAvg},         {"Max", CReptStatOpt::kStatMax}, {"Min", CReptStatOpt::kStatMin},
    {"Samples", CReptStatOpt::kStatSamples}, {"Std", CReptStatOpt::kStatStd}, {"Sum", CReptStatOpt::kStatSum},
};

constexpr const char* kReportToolbarSource = "ReportToolbar";

CTime WithoutSeconds(const CTime& time)
{
    return CTime(time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute(), 0);
}

} // namespace

IMPLEMENT_DYNAMIC(CReportToolbar, CReportToolEx)

BEGIN_MESSAGE_MAP(CReportToolbar, CReportToolEx)
    ON_BN_CLICKED(IDC_TIME_ALL, OnTimeAll)
    ON_BN_CLICKED(IDC_TIME_DAY, OnTimeDay)
    ON_BN_CLICKED(IDC_TIME_MONTH, OnTimeMonth)
    ON_BN_CLICKED(IDC_TIME_YEAR, OnTimeYear)
    ON_BN_CLICKED(IDC_TIME_SPAN, OnTimeSpan)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_FROM, OnRangeChange)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_TO, OnRangeChange)
    ON_BN_CLICKED(IDC_INCLUDE_SUMMARY, OnIncludeChange)
    ON_BN_CLICKED(IDC_INCLUDE_STAT, OnIncludeChange)
    ON_BN_CLICKED(IDC_INCLUDE_GRAPH, OnIncludeChange)
    ON_BN_CLICKED(IDC_INCLUDE_DATA, OnIncludeChange)
    ON_BN_CLICKED(IDC_DISJOINT, OnIncludeChange)
    ON_CBN_CLOSEUP(IDC_STAT_COMBO, OnStatCloseUp)
    ON_CBN_SELCHANGE(IDC_RESOLUTION, OnResolutionChange)
    ON_EN_KILLFOCUS(IDC_INTERVAL, OnIntervalKillFocus)
    ON_EN_KILLFOCUS(IDC_TRACES, OnTracesKillFocus)
    ON_BN_CLICKED(IDC_COMBINE_YAXIS, OnCombineYAxis)
    ON_BN_CLICKED(IDC_SUMMARY_SETTINGS, OnSummarySettings)
    ON_MESSAGE(WM_SITETREE_CHECKCHANGED, OnTreeCheckChanged)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CReportToolbar::CReportToolbar()
{
    m_vars.nTracesPerGraph = 1;
    m_vars.nInterval = 0;
}

CReportToolbar::~CReportToolbar() = default;

void CReportToolbar::DoDataExchange(CDataExchange* pDX)
{
    CReportToolEx::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_INCLUDE_SUMMARY, m_vars.bIncludeSummary);
    DDX_Check(pDX, IDC_INCLUDE_STAT, m_vars.bIncludeStat);
    DDX_Check(pDX, IDC_INCLUDE_GRAPH, m_vars.bIncludeGraph);
    DDX_Check(pDX, IDC_INCLUDE_DATA, m_vars.bIncludeData);
    DDX_Text(pDX, IDC_INTERVAL, m_nIntervalMinutes);
    DDX_Text(pDX, IDC_TRACES, m_vars.nTracesPerGraph);
    DDV_MinMaxInt(pDX, m_vars.nTracesPerGraph, kMinTraces, kMaxTraces);
    DDX_Check(pDX, IDC_COMBINE_YAXIS, m_vars.bCombineYAxis);
    DDX_Check(pDX, IDC_DISJOINT, m_vars.bDisjointGraph);
    DDX_CBIndex(pDX, IDC_RESOLUTION, m_vars.nResolution);
}

// ---------------------------------------------------------------------------
// Controls

BOOL CReportToolbar::AttachTree()
{
    if (m_tree.m_hWnd != nullptr)
        return TRUE;
    if (m_hWnd == nullptr || !m_tree.SubclassDlgItem(IDC_SITE_TREE, this))
        return FALSE;
    m_tree.m_pNotifyWnd = this;
    m_tree.m_bParmCheckBox = TRUE;
    // The project's commands on an item do not belong to a report.
    m_tree.m_bContextMenu = FALSE;
    return TRUE;
}

void CReportToolbar::InitControls()
{
    if (!AttachTree())
        return;
    if (m_pDoc == nullptr) {
        const CReptProperty defaults;
        m_vars.bIncludeSummary = defaults.GetIncludeSummary();
        m_vars.bIncludeStat = defaults.GetIncludeStat();
        m_vars.bIncludeGraph = defaults.GetIncludeGraph();
        m_vars.bIncludeData = defaults.GetIncludeData();
    }
    if (m_fromPicker.m_hWnd == nullptr)
        m_fromPicker.SubclassDlgItem(IDC_FROM, this);
    if (m_toPicker.m_hWnd == nullptr)
        m_toPicker.SubclassDlgItem(IDC_TO, this);
    WatchEditKeys(IDC_INTERVAL);
    WatchEditKeys(IDC_TRACES);
    if (m_statCombo.m_hWnd == nullptr && m_statCombo.SubclassDlgItem(IDC_STAT_COMBO, this)) {
        for (const ReportStatItem& item : kReportStatItems)
            m_statCombo.AddString(item.text);
    }
    LoadStatCombo();
    m_nIntervalMinutes = m_vars.nInterval / 60;
    UpdateData(FALSE);
    ShowIntervalEdit();
    // The pickers and buttons show the current time limit, without a commit.
    DataUp(TRUE);
}

void CReportToolbar::LoadStatCombo()
{
    if (m_statCombo.m_hWnd == nullptr)
        return;
    for (int i = 0; i < static_cast<int>(std::size(kReportStatItems)); ++i)
        m_statCombo.SetCheck(i, m_vars.statOpt.GetFlag(kReportStatItems[i].nStat) != 0);
}

void CReportToolbar::ShowIntervalEdit()
{
    if (m_hWnd == nullptr)
        return;
    const int nShow = m_vars.nResolution == kResUserDefined ? SW_SHOW : SW_HIDE;
    for (UINT nID : {IDC_INTERVAL, IDC_INTERVAL_UNIT}) {
        if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
            pWnd->ShowWindow(nShow);
    }
}

int CReportToolbar::GetPressedTimeButton() const
{
    for (int nType = 0; nType < kTimeLimitCount; ++nType) {
        auto* pButton = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(kReportToolbarTimeButtons[nType])));
        if (pButton != nullptr && (pButton->GetState() & 0x0004) != 0)
            return nType;
    }
    return -1;
}

void CReportToolbar::SetPickerFormats(int nType)
{
    const ReportTimeLimitLook& look = kReportTimeLimitLooks[nType];
    if (m_fromPicker.m_hWnd != nullptr) {
        m_fromPicker.SetFormat(look.fromFormat);
        m_fromPicker.ShowWindow(look.bShowFrom ? SW_SHOW : SW_HIDE);
    }
    if (m_toPicker.m_hWnd != nullptr) {
        m_toPicker.SetFormat(kReportSpanToFormat);
        m_toPicker.ShowWindow(look.bShowTo ? SW_SHOW : SW_HIDE);
    }
}

// ---------------------------------------------------------------------------
// Time limit

void CReportToolbar::OnTimeLimitButton(int nType)
{
    if (nType < 0 || nType >= kTimeLimitCount)
        return;
    for (int i = 0; i < kTimeLimitCount; ++i) {
        if (auto* pButton = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(kReportToolbarTimeButtons[i]))))
            pButton->SetState(i == nType);
    }
    if (!UpdateData(TRUE)) {
        m_bCallerGenerates = FALSE;
        return;
    }
    const BOOL bTypeChanged = m_vars.nTimeLimitType != nType;
    m_vars.nTimeLimitType = nType;
    SetPickerFormats(nType);
    if (nType == kTimeDay || nType == kTimeMonth || nType == kTimeYear) {
        CTime from;
        if (ReadPicker(m_fromPicker, from))
            m_vars.from = from;
        m_vars.refTime = m_vars.from;
    }
    if (nType == kTimeAll && !bTypeChanged)
        return;
    if (m_bCallerGenerates) {
        m_bCallerGenerates = FALSE;
        return;
    }
    if (m_pDoc == nullptr)
        return;
    GetTimeRange();
    CommitToReport();
}

BOOL CReportToolbar::ReadPicker(CDateTimeCtrl& picker, CTime& time)
{
    if (picker.m_hWnd == nullptr || picker.GetTime(time) != GDT_VALID)
        return FALSE;
    const time_t t = time.GetTime();
    return t != 0 && t != static_cast<time_t>(-1);
}

BOOL CReportToolbar::GetTimeRange()
{
    const CTime oldFrom = m_vars.from;
    const CTime oldTo = m_vars.to;
    CTime from;
    CTime to;
    if (!ReadPicker(m_fromPicker, from) || !ReadPicker(m_toPicker, to)) {
        AfxMessageBox(kInvalidTimeText);
        return FALSE;
    }
    m_vars.from = WithoutSeconds(from);
    m_vars.to = WithoutSeconds(to);
    return m_vars.from != oldFrom || m_vars.to != oldTo;
}

void CReportToolbar::OnRangeChange(NMHDR*, LRESULT* pResult)
{
    if (pResult != nullptr)
        *pResult = 0;
    if (!UpdateData(TRUE))
        return;
    CTime from;
    if (ReadPicker(m_fromPicker, from))
        m_vars.refTime = WithoutSeconds(from);
    if (m_pDoc != nullptr && GetTimeRange())
        CommitToReport();
}

void CReportToolbar::DataUp(BOOL bReptGen)
{
    if (m_fromPicker.m_hWnd != nullptr)
        m_fromPicker.SetFormat(kRangeFormat);
    if (m_toPicker.m_hWnd != nullptr)
        m_toPicker.SetFormat(kRangeFormat);
    m_bCallerGenerates = bReptGen;
    const CTime from = m_vars.nTimeLimitType == kTimeSpan ? m_vars.from : m_vars.refTime;
    if (m_fromPicker.m_hWnd != nullptr && from.GetTime() > 0)
        m_fromPicker.SetTime(&from);
    if (m_toPicker.m_hWnd != nullptr && m_vars.to.GetTime() > 0)
        m_toPicker.SetTime(&m_vars.to);
    m_nIntervalMinutes = m_vars.nInterval / 60;
    UpdateData(FALSE);
    const int nType = m_vars.nTimeLimitType >= 0 && m_vars.nTimeLimitType < kTimeLimitCount
                          ? m_vars.nTimeLimitType
                          : static_cast<int>(kTimeAll);
    OnTimeLimitButton(nType);
    // The all button with an unchanged type commits nothing: the flag must
    // not swallow a later change.
    m_bCallerGenerates = FALSE;
}

// ---------------------------------------------------------------------------
// Sections, statistics, resolution, graph layout

void CReportToolbar::CommitToReport()
{
    if (m_pDoc == nullptr)
        return;
    m_pDoc->SetVars(static_cast<CReportMainPage&>(*this));
    m_pDoc->GenerateHtmlReport();
}

void CReportToolbar::CommitWithRange()
{
    if (m_pDoc == nullptr)
        return;
    GetTimeRange();
    CommitToReport();
}

void CReportToolbar::OnIncludeChange()
{
    if (UpdateData(TRUE))
        CommitWithRange();
}

void CReportToolbar::OnStatCloseUp()
{
    if (m_statCombo.m_hWnd != nullptr) {
        for (int i = 0; i < static_cast<int>(std::size(kReportStatItems)); ++i)
            m_vars.statOpt.SetFlag(kReportStatItems[i].nStat, m_statCombo.GetCheck(i) ? 1 : 0);
    }
    OnIncludeChange();
}

void CReportToolbar::OnResolutionChange()
{
    const int nOld = m_vars.nResolution;
    if (!UpdateData(TRUE))
        return;
    ShowIntervalEdit();
    if (m_vars.nResolution == nOld)
        return;
    m_vars.nStatMode = m_vars.nResolution != kResNone ? 1 : 0;
    // "UserDefined" waits for its interval.
    if (m_vars.nResolution != kResUserDefined)
        CommitWithRange();
}

void CReportToolbar::OnIntervalKillFocus()
{
    m_pendingEdit.Clear();
    const int nOldInterval = m_vars.nInterval;
    const int nOldMinutes = m_nIntervalMinutes;
    if (!UpdateData(TRUE))
        return;
    if (m_vars.nResolution != kResUserDefined)
        return;
    const long long llInterval = static_cast<long long>(m_nIntervalMinutes) * 60;
    if (llInterval <= 0 || llInterval > INT_MAX) {
        m_nIntervalMinutes = nOldMinutes;
        AfxMessageBox(kInvalidIntervalText);
        return;
    }
    m_vars.nInterval = static_cast<int>(llInterval);
    if (m_vars.nInterval != nOldInterval)
        CommitWithRange();
}

void CReportToolbar::OnTracesKillFocus()
{
    m_pendingEdit.Clear();
    const int nOld = m_vars.nTracesPerGraph;
    if (!UpdateData(TRUE)) {
        // The framework's range message was shown; the report keeps the
        // old value.
        m_vars.nTracesPerGraph = nOld;
        return;
    }
    const int nNew = m_vars.nTracesPerGraph;
    if (nNew == nOld || nNew < kMinTraces || nNew > kMaxTraces || m_pDoc == nullptr)
        return;
    CommitWithRange();
    if (nNew == 2)
        GetReportShellLink().ShowHelpPage(kTracesHelpPage);
}

void CReportToolbar::OnCombineYAxis()
{
    if (!UpdateData(TRUE))
        return;
    if (m_vars.nTracesPerGraph >= kMinTraces && m_vars.nTracesPerGraph <= kMaxTraces)
        CommitWithRange();
}

BOOL CReportToolbar::CommitEdit(UINT nID)
{
    if (nID == IDC_INTERVAL) {
        OnIntervalKillFocus();
        return TRUE;
    }
    if (nID == IDC_TRACES) {
        OnTracesKillFocus();
        return TRUE;
    }
    return FALSE;
}

void CReportToolbar::OnSummarySettings()
{
    if (m_pDoc == nullptr)
        return;
    CMirelReportDoc* pDoc = m_pDoc;
    CReptSummary dialog(pDoc, this);
    dialog.LoadFrom(*pDoc);
    if (dialog.DoModal() == IDOK && m_pDoc == pDoc)
        dialog.StoreTo(*pDoc);
    CommitToReport();
}

// ---------------------------------------------------------------------------
// Site tree

LRESULT CReportToolbar::OnTreeCheckChanged(WPARAM wParam, LPARAM)
{
    if (!UpdateData(TRUE))
        return 0;
    m_vars.bRefreshOtherTrees = TRUE;
    if (m_pDoc == nullptr)
        return 0;
    CMirelReportDoc* pDoc = m_pDoc;
    CommitWithRange();
    pDoc->SetLastTreeItem(static_cast<int>(wParam));
    return 0;
}

void CReportToolbar::GetCheckedItems()
{
    if (m_tree.m_hWnd == nullptr)
        return;
    CDWordArray checked;
    m_tree.GetCheckedParmItems(checked);
    m_checkedItems.RemoveAll();
    for (int i = 0; i < checked.GetSize(); ++i) {
        const CKiv2_SiteTreeAddr* pAddr = m_tree.GetItemAddr(static_cast<int>(checked.GetAt(i)));
        if (pAddr != nullptr && pAddr->IsParmItemAddr())
            m_checkedItems.Add(checked.GetAt(i));
    }
}

BOOL CReportToolbar::GetCheckedParm(CMirelReportDoc& doc, int i, int& nDataSrc, int& nParm)
{
    if (i < 0 || i >= GetCheckedCount())
        return FALSE;
    const CKiv2_SiteTreeAddr* pAddr = m_tree.GetItemAddr(static_cast<int>(m_checkedItems.GetAt(i)));
    if (pAddr == nullptr || !pAddr->IsParmItemAddr())
        return FALSE;
    const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
    const CKiv_DevNode* pNode = pSite != nullptr ? pSite->GetDev(pAddr->m_nDevIdx) : nullptr;
    if (pNode != nullptr && pAddr->m_nSensorIdx >= 0)
        pNode = pNode->GetChild(pAddr->m_nSensorIdx);
    const CKiv_ParmAddr* pParm = pNode != nullptr ? pNode->GetParmAddr(pAddr->m_nParmIdx) : nullptr;
    if (pParm == nullptr)
        return FALSE;
    nDataSrc = pParm->m_nDataSrcIdx;
    nParm = pParm->m_nParmIdx;
    return TRUE;
}

void CReportToolbar::ReloadOtherTrees()
{
    if (m_loadOtherTrees)
        m_loadOtherTrees();
}

BOOL CReportToolbar::LoadTree()
{
    if (m_pDoc == nullptr) {
        GetDebugObj().DiagSourceMsg("NULL document object.", kReportToolbarSource, __LINE__);
        return FALSE;
    }
    if (m_tree.m_hWnd == nullptr) {
        GetDebugObj().DiagSourceMsg("Site tree control not created.", kReportToolbarSource, __LINE__);
        return FALSE;
    }
    m_tree.DeleteAllItems();
    const BOOL bBuilt = m_tree.BuildTree(m_pDoc, &m_pDoc->m_SiteArray, 0);
    if (!m_tree.SelectTreeItem(m_pDoc->GetLastTreeItem()))
        m_pDoc->SetLastTreeItem(-1);
    if (m_tree.GetSelectedItem() == nullptr) {
        if (HTREEITEM hRoot = m_tree.GetRootItem()) {
            m_tree.Expand(hRoot, TVE_EXPAND);
            if (HTREEITEM hChild = m_tree.GetChildItem(hRoot)) {
                m_tree.Expand(hChild, TVE_EXPAND);
                m_tree.SelectItem(hChild);
                m_pDoc->SetLastTreeItem(static_cast<int>(m_tree.GetItemData(hChild)));
            }
        }
    }
    return bBuilt;
}

BOOL CReportToolbar::BuildParmTree(BOOL bCheckPendingPairs)
{
    m_nIntervalMinutes = m_vars.nInterval / 60;
    UpdateData(FALSE);
    m_vars.bRefreshOtherTrees = FALSE;
    if (!AttachTree())
        return FALSE;
    if (!LoadTree())
        return FALSE;
    if (bCheckPendingPairs && !m_vars.checked.empty()) {
        CDWordArray items;
        for (DWORD dwPair : m_vars.checked) {
            const int nItem = m_tree.FindParmItem(m_pDoc, static_cast<int>(dwPair & 0xFFFF),
                                                  static_cast<int>(dwPair >> 16));
            // A report parameter missing from the tree: nothing is checked
            // and the pairs stay for a later build.
            if (nItem < 0)
                return FALSE;
            items.Add(static_cast<DWORD>(nItem));
        }
        m_checkedItems.RemoveAll();
        for (int i = 0; i < items.GetSize(); ++i)
            m_checkedItems.Add(items.GetAt(i));
        m_vars.checked.clear();
    }
    for (int i = 0; i < m_checkedItems.GetSize(); ++i) {
        if (HTREEITEM hItem = m_tree.SearchTreeItem(static_cast<int>(m_checkedItems.GetAt(i))))
            m_tree.SetCheck(hItem, TRUE);
    }
    m_bTreeLoaded = TRUE;
    return TRUE;
}

BOOL CReportToolbar::ParmTreeFirstBuild()
{
    return BuildParmTree(FALSE);
}

BOOL CReportToolbar::ParmTreeBuild()
{
    return BuildParmTree(TRUE);
}

void CReportToolbar::OnShowWindow(BOOL bShow, UINT)
{
    if (bShow && m_bTreeLoaded && m_pDoc != nullptr && m_tree.m_hWnd != nullptr)
        m_tree.SelectTreeItem(m_pDoc->GetLastTreeItem());
}

// ---------------------------------------------------------------------------
// Attaching a report

void CReportToolbar::AttachReport(CMirelReportDoc& doc)
{
    m_bOtherReport = m_pDoc != &doc;
    if (m_bOtherReport)
        m_checkedItems.RemoveAll();
    CReportToolEx::AttachReport(doc);
}

void CReportToolbar::LoadReport(const CReportMainPageValues& values, BOOL bNewTree)
{
    m_vars = values;
    m_vars.bRefreshOtherTrees = FALSE;
    m_nIntervalMinutes = m_vars.nInterval / 60;
    m_bTreeLoaded = FALSE;
    // The combo shows the report's own statistics choice.
    LoadStatCombo();
    // The checked items kept by the page belong to the report attached
    // before: another report's tree is checked from its own parameters.
    if (bNewTree && !m_bOtherReport)
        ParmTreeFirstBuild();
    else
        ParmTreeBuild();
    ShowIntervalEdit();
    DataUp(TRUE);
}

void CReportToolbar::DetachReport(CMirelReportDoc& doc)
{
    if (m_pDoc != &doc)
        return;
    CReportToolEx::DetachReport(doc);
    // The items address the closed report's sites.
    if (m_tree.m_hWnd != nullptr)
        m_tree.DeleteAllItems();
    m_checkedItems.RemoveAll();
    m_vars.checked.clear();
    m_bTreeLoaded = FALSE;
}
