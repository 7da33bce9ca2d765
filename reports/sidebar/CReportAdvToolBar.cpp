#include "reports/sidebar/CReportAdvToolBar.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "graphics/charts/ui/CGraphMarkerDlg.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "reports/document/CReportShellLink.h"
#include "reports/sidebar/ReportPageExchange.h"
#include "widgets/DateTimeCtrlAt.h"

namespace {

constexpr int kAdvPagePrecisions = 8;

BOOL AdvPageHasTime(const CDateTimeCtrl& picker, CTime& t)
{
    return picker.GetSafeHwnd() != nullptr && picker.GetTime(t) == GDT_VALID;
}

} // namespace

IMPLEMENT_DYNAMIC(CReportAdvToolBar, CReportItemTreePage)

BEGIN_MESSAGE_MAP(CReportAdvToolBar, CReportItemTreePage)
    ON_BN_CLICKED(IDC_FILTER_ALL, OnFilterAll)
    ON_BN_CLICKED(IDC_FILTER_BELOW, OnFilterBelow)
    ON_BN_CLICKED(IDC_FILTER_ABOVE, OnFilterAbove)
    ON_BN_CLICKED(IDC_FILTER_BETWEEN, OnFilterBetween)
    ON_CBN_SELCHANGE(IDC_PRECISION, OnPrecisionChange)
    ON_BN_CLICKED(IDC_AVG, OnAvg)
    ON_BN_CLICKED(IDC_MIN, OnMin)
    ON_BN_CLICKED(IDC_MAX, OnMax)
    ON_BN_CLICKED(IDC_STD, OnStd)
    ON_BN_CLICKED(IDC_SUM, OnSum)
    ON_BN_CLICKED(IDC_SAMPLES, OnSamples)
    ON_BN_CLICKED(IDC_MORE, OnMore)
    ON_EN_KILLFOCUS(IDC_BELOW_BOUND, OnKillFocusBelow)
    ON_EN_KILLFOCUS(IDC_ABOVE_BOUND, OnKillFocusAbove)
    ON_EN_KILLFOCUS(IDC_LOWER, OnKillFocusLower)
    ON_EN_KILLFOCUS(IDC_UPPER, OnKillFocusUpper)
    ON_EN_KILLFOCUS(IDC_MARK_TEXT1, OnKillFocusText1)
    ON_EN_KILLFOCUS(IDC_MARK_TEXT1 + 1, OnKillFocusText2)
    ON_EN_KILLFOCUS(IDC_MARK_TEXT1 + 2, OnKillFocusText3)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CReportAdvToolBar::CReportAdvToolBar() : CReportItemTreePage(IDC_ITEM_TREE) {}

CReportAdvToolBar::~CReportAdvToolBar()
{
    CMirelReportDoc::FreeSettingGroups(m_Groups);
}

void CReportAdvToolBar::DoDataExchange(CDataExchange* pDX)
{
    CReportItemTreePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PRECISION, m_nPrecision);
    DDX_Check(pDX, IDC_AVG, m_bAvg);
    DDX_Check(pDX, IDC_MIN, m_bMin);
    DDX_Check(pDX, IDC_MAX, m_bMax);
    DDX_Check(pDX, IDC_STD, m_bStd);
    DDX_Check(pDX, IDC_SUM, m_bSum);
    DDX_Check(pDX, IDC_SAMPLES, m_bSamples);
    DDX_Radio(pDX, IDC_FILTER_ALL, m_nFilterMode);
    DDX_FiniteReal(pDX, IDC_BELOW_BOUND, m_dBelowBound);
    DDX_FiniteReal(pDX, IDC_ABOVE_BOUND, m_dAboveBound);
    DDX_FiniteReal(pDX, IDC_LOWER, m_dLower);
    DDX_FiniteReal(pDX, IDC_UPPER, m_dUpper);
    for (int i = 0; i < kShownMarkers; ++i)
        DDX_Text(pDX, IDC_MARK_TEXT1 + i, m_strMarkText.at(static_cast<std::size_t>(i)));
}

void CReportAdvToolBar::InitControls()
{
    AttachTree();
    for (int i = 0; i < kShownMarkers; ++i) {
        if (MarkerPicker(i).GetSafeHwnd() == nullptr &&
            CreateDateTimeCtrlAt(this, IDC_MARK_TIME1 + i, MarkerPicker(i), m_MarkTime.at(static_cast<std::size_t>(i)),
                                 0))
            MarkerPicker(i).SetFormat(kMarkerTimeFormat);
    }
    m_bControlsReady = TRUE;
    for (UINT nID : {IDC_BELOW_BOUND, IDC_ABOVE_BOUND, IDC_LOWER, IDC_UPPER})
        WatchEditKeys(nID);
    for (int i = 0; i < kShownMarkers; ++i)
        WatchEditKeys(IDC_MARK_TEXT1 + i);
    EnableBoundEdits();
    // A report may have attached before the page had its controls.
    if (m_pDoc != nullptr) {
        const CGraphProperty& graph = m_pDoc->GetGraphProperty();
        for (int i = 0; i < kMarkers; ++i) {
            m_MarkTime.at(static_cast<std::size_t>(i)) = graph.GetMarkerTime(i);
            m_strMarkText.at(static_cast<std::size_t>(i)) = graph.GetMarkerText(i);
        }
        ShowMarkerPickers();
        UpdateData(FALSE);
    }
}

void CReportAdvToolBar::OnDestroy()
{
    CMirelReportDoc::FreeSettingGroups(m_Groups);
    CReportItemTreePage::OnDestroy();
}

// ---------------------------------------------------------------------------
// The report

void CReportAdvToolBar::AttachReport(CMirelReportDoc& doc)
{
    CReportItemTreePage::AttachReport(doc);
    CMirelReportDoc::CopySettingGroups(m_Groups, doc.GetSettingGroups());
    LoadTree();
    std::array<CTime, kMarkers> times;
    std::array<CString, kMarkers> texts;
    for (int i = 0; i < kMarkers; ++i) {
        times.at(static_cast<std::size_t>(i)) = doc.GetGraphProperty().GetMarkerTime(i);
        texts.at(static_cast<std::size_t>(i)) = doc.GetGraphProperty().GetMarkerText(i);
    }
    SetMarkerTimes(times.data());
    SetMarkerTexts(texts.data());
}

void CReportAdvToolBar::DetachReport(CMirelReportDoc& doc)
{
    if (m_pDoc != &doc)
        return;
    CReportItemTreePage::DetachReport(doc);
    CMirelReportDoc::FreeSettingGroups(m_Groups);
}

void CReportAdvToolBar::SetMarkerTimes(const CTime* pTimes)
{
    if (!m_bControlsReady || pTimes == nullptr)
        return;
    for (int i = 0; i < kMarkers; ++i)
        m_MarkTime.at(static_cast<std::size_t>(i)) = pTimes[i];
    ShowMarkerPickers();
    UpdateData(FALSE);
}

void CReportAdvToolBar::SetMarkerTexts(const CString* pTexts)
{
    if (!m_bControlsReady || pTexts == nullptr)
        return;
    for (int i = 0; i < kMarkers; ++i)
        m_strMarkText.at(static_cast<std::size_t>(i)) = pTexts[i];
    UpdateData(FALSE);
}

void CReportAdvToolBar::ShowMarkerPickers()
{
    for (int i = 0; i < kShownMarkers; ++i) {
        if (MarkerPicker(i).GetSafeHwnd() != nullptr)
            MarkerPicker(i).SetTime(&m_MarkTime.at(static_cast<std::size_t>(i)));
    }
}

BOOL CReportAdvToolBar::ReadMarkerPickers()
{
    std::array<CTime, kShownMarkers> read;
    for (int i = 0; i < kShownMarkers; ++i) {
        read.at(static_cast<std::size_t>(i)) = m_MarkTime.at(static_cast<std::size_t>(i));
        if (MarkerPicker(i).GetSafeHwnd() == nullptr)
            continue;
        if (!AdvPageHasTime(MarkerPicker(i), read.at(static_cast<std::size_t>(i)))) {
            AfxMessageBox(kInvalidTime, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    for (int i = 0; i < kShownMarkers; ++i)
        m_MarkTime.at(static_cast<std::size_t>(i)) = read.at(static_cast<std::size_t>(i));
    return TRUE;
}

// The report reads the main page's choice of parameters with the groups,
// so without one (a page outside the bar) nothing is handed over.
void CReportAdvToolBar::HandToReport()
{
    if (m_pDoc != nullptr && m_pMainPage != nullptr)
        m_pDoc->SetAdvVars(m_Groups, m_MarkTime.data(), m_strMarkText.data(), *m_pMainPage);
}

// ---------------------------------------------------------------------------
// Settings of the selection

CReptParmSetting* CReportAdvToolBar::FindSetting(int nDataSrc, int nParm) const
{
    if (nDataSrc < 0 || nDataSrc >= static_cast<int>(m_Groups.size()) || nParm < 0)
        return nullptr;
    const CReptParmSettingGroup* pGroup = m_Groups[static_cast<std::size_t>(nDataSrc)].get();
    return pGroup != nullptr && nParm < pGroup->GetSize() ? pGroup->GetAt(nParm) : nullptr;
}

CReptParmSetting* CReportAdvToolBar::SettingOf(const CParmObj& parm) const
{
    if (m_pDoc == nullptr)
        return nullptr;
    for (int d = 0; d < m_pDoc->GetDataSrcCount(); ++d) {
        const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(d);
        for (int p = 0; pDataSrc != nullptr && p < pDataSrc->GetParmObjCount(); ++p) {
            if (pDataSrc->GetParmObj(p) == &parm)
                return FindSetting(d, p);
        }
    }
    return nullptr;
}

int& CReportAdvToolBar::StatField(int nKind)
{
    switch (nKind) {
    case CReptStatOpt::kStatSamples:
        return m_bSamples;
    case CReptStatOpt::kStatSum:
        return m_bSum;
    case CReptStatOpt::kStatAvg:
        return m_bAvg;
    case CReptStatOpt::kStatMax:
        return m_bMax;
    case CReptStatOpt::kStatMin:
        return m_bMin;
    default:
        return m_bStd;
    }
}

void CReportAdvToolBar::LoadParmValues(CParmObj& parm)
{
    const CReptParmSetting* pSetting = SettingOf(parm);
    if (pSetting == nullptr)
        return;
    m_nPrecision = pSetting->GetPrecision();
    m_nFilterMode = pSetting->GetFilterType();
    switch (m_nFilterMode) {
    case CReptProperty::kFilterBelow:
        m_dBelowBound = pSetting->GetUpperBound();
        break;
    case CReptProperty::kFilterAbove:
        m_dAboveBound = pSetting->GetLowerBound();
        break;
    case CReptProperty::kFilterBetween:
        m_dLower = pSetting->GetLowerBound();
        m_dUpper = pSetting->GetUpperBound();
        break;
    default:
        break;
    }
    for (int k = 0; k < CReptStatOpt::kNumStat; ++k)
        StatField(k) = pSetting->GetStatOpt().GetFlag(k) ? 1 : 0;
    EnableBoundEdits();
}

// ---------------------------------------------------------------------------
// Value filter

void CReportAdvToolBar::EnableBoundEdits()
{
    const struct {
        int nID;
        int nMode;
    } edits[] = {{IDC_BELOW_BOUND, CReptProperty::kFilterBelow},
                 {IDC_ABOVE_BOUND, CReptProperty::kFilterAbove},
                 {IDC_LOWER, CReptProperty::kFilterBetween},
                 {IDC_UPPER, CReptProperty::kFilterBetween}};
    for (const auto& edit : edits) {
        if (CWnd* pEdit = GetDlgItem(edit.nID))
            pEdit->EnableWindow(edit.nMode == m_nFilterMode);
    }
}

void CReportAdvToolBar::ApplyFilter()
{
    const int nMode = m_nFilterMode;
    const double dBelow = m_dBelowBound;
    const double dAbove = m_dAboveBound;
    const double dLower = m_dLower;
    const double dUpper = m_dUpper;
    ApplyToSelection([&](CParmObj& parm) {
        CReptParmSetting* pSetting = SettingOf(parm);
        if (pSetting == nullptr)
            return;
        pSetting->SetFilterType(nMode);
        if (nMode == CReptProperty::kFilterBelow) {
            pSetting->SetUpperBound(dBelow);
        } else if (nMode == CReptProperty::kFilterAbove) {
            pSetting->SetLowerBound(dAbove);
        } else if (nMode == CReptProperty::kFilterBetween) {
            pSetting->SetLowerBound(dLower);
            pSetting->SetUpperBound(dUpper);
        }
    });
}

void CReportAdvToolBar::OnFilterMode(int nMode)
{
    m_nFilterMode = nMode;
    EnableBoundEdits();
    if (!UpdateData(TRUE))
        return;
    m_nFilterMode = nMode;
    ApplyFilter();
}

void CReportAdvToolBar::OnFilterAll()
{
    OnFilterMode(CReptProperty::kFilterAll);
}

void CReportAdvToolBar::OnFilterBelow()
{
    OnFilterMode(CReptProperty::kFilterBelow);
}

void CReportAdvToolBar::OnFilterAbove()
{
    OnFilterMode(CReptProperty::kFilterAbove);
}

void CReportAdvToolBar::OnFilterBetween()
{
    OnFilterMode(CReptProperty::kFilterBetween);
}

void CReportAdvToolBar::CommitBound(UINT nID)
{
    m_pendingEdit.Clear();
    const double dOldBelow = m_dBelowBound;
    const double dOldAbove = m_dAboveBound;
    const double dOldLower = m_dLower;
    const double dOldUpper = m_dUpper;
    if (!UpdateData(TRUE) || !ReadMarkerPickers())
        return;
    BOOL bChanged = FALSE;
    switch (nID) {
    case IDC_BELOW_BOUND:
        bChanged = m_nFilterMode == CReptProperty::kFilterBelow && m_dBelowBound != dOldBelow;
        break;
    case IDC_ABOVE_BOUND:
        bChanged = m_nFilterMode == CReptProperty::kFilterAbove && m_dAboveBound != dOldAbove;
        break;
    default:
        bChanged = m_nFilterMode == CReptProperty::kFilterBetween && (m_dLower != dOldLower || m_dUpper != dOldUpper);
        break;
    }
    if (bChanged)
        ApplyFilter();
}

// ---------------------------------------------------------------------------
// Precision and statistics

void CReportAdvToolBar::OnPrecisionChange()
{
    const int nOld = m_nPrecision;
    UpdateData(TRUE);
    if (m_nPrecision == nOld || m_nPrecision < 0 || m_nPrecision >= kAdvPagePrecisions)
        return;
    const int nPrecision = m_nPrecision;
    ApplyToSelection([&](CParmObj& parm) {
        if (CReptParmSetting* pSetting = SettingOf(parm))
            pSetting->SetPrecision(nPrecision);
    });
}

void CReportAdvToolBar::OnStatCheck(int nKind)
{
    UpdateData(TRUE);
    const int nValue = StatField(nKind) ? 1 : 0;
    ApplyToSelection([&](CParmObj& parm) {
        if (CReptParmSetting* pSetting = SettingOf(parm))
            pSetting->GetStatOpt().SetFlag(nKind, nValue);
    });
}

// ---------------------------------------------------------------------------
// Markers

void CReportAdvToolBar::CommitMarkText(int nRow)
{
    if (m_pDoc == nullptr)
        return;
    m_pendingEdit.Clear();
    const std::size_t row = static_cast<std::size_t>(nRow);
    const CString old = m_strMarkText.at(row);
    if (!UpdateData(TRUE) || !ReadMarkerPickers())
        return;
    const BOOL bTimeChanged = m_pDoc->GetGraphProperty().GetMarkerTime(nRow) != m_MarkTime.at(row);
    if (bTimeChanged || m_strMarkText.at(row) != old) {
        HandToReport();
        m_pDoc->GenerateHtmlReport();
    }
    if (nRow == 0)
        GetReportShellLink().ShowHelpPage(kMarkTextHelp);
}

void CReportAdvToolBar::OnMore()
{
    if (m_pDoc == nullptr)
        return;
    UpdateData(TRUE);
    CGraphMarkerDlg dialog(this);
    for (int i = 0; i < kMarkers; ++i) {
        dialog.m_strText[i] = m_strMarkText.at(static_cast<std::size_t>(i));
        dialog.m_Time[i] = m_MarkTime.at(static_cast<std::size_t>(i));
    }
    if (dialog.DoModal() == IDOK) {
        BOOL bChanged = FALSE;
        for (int i = 0; i < kMarkers; ++i) {
            const std::size_t m = static_cast<std::size_t>(i);
            if (dialog.m_strText[i] != m_strMarkText.at(m)) {
                m_strMarkText.at(m) = dialog.m_strText[i];
                bChanged = TRUE;
            }
            if (dialog.m_Time[i] != m_MarkTime.at(m)) {
                m_MarkTime.at(m) = dialog.m_Time[i];
                bChanged = TRUE;
            }
        }
        if (bChanged) {
            ShowMarkerPickers();
            HandToReport();
            m_pDoc->GenerateHtmlReport();
        }
    }
    UpdateData(FALSE);
}

BOOL CReportAdvToolBar::CommitEdit(UINT nID)
{
    switch (nID) {
    case IDC_BELOW_BOUND:
    case IDC_ABOVE_BOUND:
    case IDC_LOWER:
    case IDC_UPPER:
        CommitBound(nID);
        return TRUE;
    case IDC_MARK_TEXT1:
    case IDC_MARK_TEXT1 + 1:
    case IDC_MARK_TEXT1 + 2:
        CommitMarkText(static_cast<int>(nID) - IDC_MARK_TEXT1);
        return TRUE;
    default:
        return FALSE;
    }
}
