// The report grid view: layout, the cells answered from the report, the
// chart cell and the view's life with its document.

#include "reports/grid/CMirelReportView.h"

#include "graphics/charts/ui/CCtrlSRChart.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CPrintInfo.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptItemRef.h"
#include "reports/output/ui/CReportDocPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CMyGXWndWrapper.h"

#include <algorithm>
#include <limits>

IMPLEMENT_DYNCREATE(CMirelReportView, CMyGXGridView)

namespace {

// Texts of the grid.
constexpr const char* kReportGridContentText = "Content";
constexpr const char* kReportGridProjectText = "Project";
constexpr const char* kReportGridSiteText = "Site";
constexpr const char* kReportGridNoteText = "Note";
constexpr const char* kReportGridGraphText = "Graph";
constexpr const char* kReportGridDataText = "Data";
constexpr const char* kReportGridSampleText = " Sample";
constexpr const char* kReportGridTimeText = "Time";
constexpr const char* kReportGridChartFailText = "Fail creating chart!";
constexpr const char* kReportGridRecordFmt = "%-5ld";
constexpr int kReportGridTitlePoints = 16;

// The statistic kinds' texts, by kind 0 to 5.
constexpr const char* kReportGridStatNames[] = {"Samples", "Sum", "Avg", "Max", "Min", "Std"};

// Flag texts, tested in this order on a record's status.
struct CReportGridFlagText {
    DWORD dwBit;
    const char* text;
};
constexpr CReportGridFlagText kReportGridFlagTexts[] = {
    {CTimeStampData::kNotValid, "-----"}, {CTimeStampData::kNoData, "-Invalid-"},
    {CTimeStampData::kError, "-Error-"},  {CTimeStampData::kDeleted, "-Delete-"},
    {CTimeStampData::kDisabled, "-Disable-"}, {CTimeStampData::kNoComm, "-NoComm-"},
};

// Header rows of the header block.
constexpr int kReportGridContentRow = 3;
constexpr int kReportGridProjectRow = 4;
constexpr int kReportGridSiteRow = 5;
constexpr int kReportGridNoteRow = 6;
constexpr int kReportGridGapRow = 7;

// The flag text of a record, or null for a value.
const char* ReportGridFlagText(const CTimeStampData& sample)
{
    for (const CReportGridFlagText& flag : kReportGridFlagTexts) {
        if (sample.GetStatus() & flag.dwBit)
            return flag.text;
    }
    return nullptr;
}

CGXStyle ReportGridTitleStyle(LPCTSTR lpszText)
{
    CGXStyle style;
    style.SetValue(lpszText)
        .SetInterior(CMirelReportView::kTitleInterior)
        .SetBold(TRUE)
        .SetFontSize(kReportGridTitlePoints)
        .SetHorizontalAlignment(DT_CENTER)
        .SetReadOnly(TRUE)
        .SetEnabled(FALSE);
    return style;
}

} // namespace

BEGIN_MESSAGE_MAP(CMirelReportView, CMyGXGridView)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_REPORT_PRINT_SETUP, OnPrintSetup)
    ON_COMMAND(ID_REPORT_EXPORT, OnExport)
    ON_COMMAND(ID_REPORT_DATA_FONT, OnDataFont)
    ON_COMMAND(ID_REPORT_SEND_MAIL, OnSendToMail)
    ON_COMMAND(ID_REPORT_SEND_FTP, OnSendToFtp)
    ON_COMMAND(ID_REPORT_SEND_FOLDER, OnSendToFolder)
    ON_COMMAND(ID_REPORT_EXPORT_EXCEL, OnExportToExcel)
    ON_MESSAGE(WM_REPORT_AUTO_OUTPUT, OnAutoSendToFolder)
END_MESSAGE_MAP()

CMirelReportView::CMirelReportView() = default;

CMirelReportView::~CMirelReportView() = default;

CString CMirelReportView::GetStatKindText(int nKind)
{
    return nKind >= 0 && nKind < 6 ? CString(kReportGridStatNames[nKind]) : CString();
}

CMirelReportDoc* CMirelReportView::GetDocument() const
{
    return dynamic_cast<CMirelReportDoc*>(m_pDocument);
}

// ---------------------------------------------------------------------------
// The report as the view reads it

void CMirelReportView::SetReportSource(std::unique_ptr<CReportPageSource> pSource)
{
    m_pGivenSource = std::move(pSource);
}

const CReportPageSource* CMirelReportView::GetReportSource() const
{
    if (m_pGivenSource != nullptr)
        return m_pGivenSource.get();
    // A report closed under the view takes its items with it.
    return GetDocument() != nullptr ? m_pDocSource.get() : nullptr;
}

void CMirelReportView::RefreshDocSource()
{
    m_pDocSource.reset();
    if (CMirelReportDoc* pDoc = GetDocument())
        m_pDocSource = std::make_unique<CReportDocPageSource>(*pDoc);
}

int CMirelReportView::GetItemCount() const
{
    const CReportPageSource* pSource = GetReportSource();
    return pSource != nullptr ? pSource->GetColumnCount() : 0;
}

const CReportPageColumn& CMirelReportView::GetItem(int nItem) const
{
    return GetReportSource()->GetColumn(nItem);
}

std::vector<CMirelReportView::CItemGroup> CMirelReportView::GetItemGroups() const
{
    std::vector<CItemGroup> groups;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (!groups.empty() && GetItem(i).GetDataKey() == GetItem(groups.back().nLast).GetDataKey()) {
            groups.back().nLast = i;
            continue;
        }
        groups.push_back(CItemGroup{i, i});
    }
    return groups;
}

int CMirelReportView::GetRecordCount() const
{
    int nRecords = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        nRecords = std::max(nRecords, GetItem(i).GetRowCount());
    return nRecords;
}

BOOL CMirelReportView::IsStatMode() const
{
    const CReportPageSource* pSource = GetReportSource();
    return pSource != nullptr && pSource->GetReportMode() == 1 ? TRUE : FALSE;
}

BOOL CMirelReportView::ShowsGraph() const
{
    const CMirelReportDoc* pDoc = GetDocument();
    return pDoc != nullptr && pDoc->GetReptProperty().GetIncludeGraph() ? TRUE : FALSE;
}

BOOL CMirelReportView::ShowsData() const
{
    const CMirelReportDoc* pDoc = GetDocument();
    return pDoc != nullptr && pDoc->GetReptProperty().GetIncludeData() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// The view

void CMirelReportView::OnInitialUpdate()
{
    CMirelReportDoc* pDoc = GetDocument();
    BuildFormatTexts();
    RefreshDocSource();
    BOOL bNewParam = FALSE;
    if (pDoc != nullptr) {
        if (pDoc->GetGridParam() == nullptr) {
            pDoc->SetGridParam(std::make_shared<CGXGridParam>());
            bNewParam = TRUE;
        }
        m_pSharedParam = pDoc->ShareGridParam();
        SetParam(m_pSharedParam.get(), FALSE);
    } else if (GetParam() == nullptr) {
        SetParam(new CGXGridParam, TRUE);
        bNewParam = TRUE;
    }
    const int n = GetItemCount();
    m_nChartLastOffset = 5 * n + 2;
    m_nChartRows = m_nChartLastOffset + 1;
    if (GetParam()->GetStylesMap() == nullptr) {
        auto* pStylesMap = new CGXStylesMap;
        pStylesMap->CreateStandardStyles();
        GetParam()->SetStylesMap(pStylesMap, TRUE);
    }
    if (GetParam()->GetProperties() == nullptr)
        GetParam()->SetProperties(new CGXProperties, TRUE);
    LoadPrintProperties();
    CMyGXGridView::OnInitialUpdate();
    LayoutSections();
    // The grid is built for every view: a view's cells, merges and chart
    // are its own, only the styles and print properties are shared.
    (void)bNewParam;
    const BOOL bOldLock = LockUpdate(TRUE);
    HideRows(0, 0);
    HideCols(0, 0);
    ApplyReportFont(FALSE);
    BuildGrid();
    LockUpdate(bOldLock);
    Redraw();
    m_bInitialised = TRUE;
}

void CMirelReportView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_bInitialised) {
        LockUpdate(TRUE);
        switch (lHint) {
        case 0: break;
        case 1:
            // No statistics block in the grid: the statistics reach the
            // user through the PDF output.
            break;
        case 2: ShowChartBlock(ShowsGraph()); break;
        case 3:
            if (ShowsData()) {
                if (m_nDataRow <= 0) {
                    LayoutSections();
                    StyleDataBlock();
                }
                ShowDataBlock(TRUE);
            } else if (m_nDataRow > 0) {
                ShowDataBlock(FALSE);
            }
            if (m_pChart != nullptr)
                m_pChart->RefreshChart();
            break;
        default:
            // The report changed: its items, their records or its mode.
            RefreshDocSource();
            m_nChartLastOffset = 5 * GetItemCount() + 2;
            m_nChartRows = m_nChartLastOffset + 1;
            // The old layout's merges and hidden rows go with it.
            ClearCoveredCells();
            HideRows(1, std::numeric_limits<ROWCOL>::max() - 1, FALSE);
            LayoutSections();
            BuildGrid();
            break;
        }
        LockUpdate(FALSE);
        Redraw();
    }
    CMyGXGridView::OnUpdate(pSender, lHint, pHint);
}

void CMirelReportView::OnDraw(CDC* pDC)
{
    CMyGXGridView::OnDraw(pDC);
}

BOOL CMirelReportView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return CMyGXGridView::OnPreparePrinting(pInfo);
}

void CMirelReportView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CMyGXGridView::OnBeginPrinting(pDC, pInfo);
}

void CMirelReportView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CMyGXGridView::OnEndPrinting(pDC, pInfo);
}

void CMirelReportView::BuildFormatTexts()
{
    const CAppProfile& profile = ::GetAppProfile();
    m_strDateFmt.Format(" %s ", profile.m_strDateFmtLong.GetString());
    if (profile.m_bUseTimeFmt) {
        m_strDateTimeFmt.Format(" %s ", profile.m_strDateTimeFmtLong.GetString());
        m_strTimeFmt.Format(" %s ", profile.m_strTimeFmtLong.GetString());
    } else {
        m_strDateTimeFmt.Format(" %s %s ", profile.m_strDateFmtLong.GetString(),
                                profile.m_strTimeFmtShort.GetString());
        m_strTimeFmt.Format(" %s ", profile.m_strTimeFmtShort.GetString());
    }
    const CDWordArray& highlight = profile.m_HightlightMinMax;
    m_bHighlight = highlight.GetSize() > 0 && highlight[0] != 0 ? TRUE : FALSE;
    for (int i = 0; i < 3 && i + 1 < highlight.GetSize(); ++i)
        m_crHighlight[i] = static_cast<COLORREF>(highlight[i + 1]);
}

void CMirelReportView::LoadPrintProperties()
{
    CGXProperties* pProps = GetParam() != nullptr ? GetParam()->GetProperties() : nullptr;
    if (pProps == nullptr)
        return;
    pProps->SetDisplayRowHeaders(FALSE);
    pProps->SetDisplayColHeaders(FALSE);
    pProps->SetSection(kPrintPropertiesSection);
    pProps->ReadProfile();
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    for (int r = 0; r < CReptHeadFoot::kRows; ++r) {
        for (int c = 0; c < CReptHeadFoot::kColumns; ++c) {
            pProps->SetHeaderText(r + 1, c + 1, pDoc->GetHeader().GetText(r, c));
            pProps->SetFooterText(r + 1, c + 1, pDoc->GetFooter().GetText(r, c));
        }
    }
}

void CMirelReportView::LayoutSections()
{
    m_nHeaderRow = kHeaderRow;
    m_nChartRow = m_nHeaderRow + 7;
    int nNextRow = m_nChartRow + m_nChartRows;
    if (ShowsData()) {
        m_nDataRow = nNextRow;
        nNextRow += 6;
    } else {
        m_nDataRow = -1;
    }
    m_nLastFixedRow = nNextRow - 1;
    m_nFirstRecordRow = m_nDataRow > 0 ? m_nDataRow + 6 : -1;
    m_nFirstItemColumn = kFirstItemColumn;
    m_nExtraColumns = kExtraColumns;
}

void CMirelReportView::BuildGrid()
{
    const int n = GetItemCount();
    SetColCount(static_cast<ROWCOL>(n + 3));
    ClearColStyles();
    CGXStyle fixed;
    fixed.SetReadOnly(TRUE).SetEnabled(FALSE);
    for (int c = 1; c <= n + 2; ++c) {
        CGXStyle column = fixed;
        if (c >= kFirstItemColumn)
            column.SetHorizontalAlignment(DT_RIGHT);
        SetColStyle(static_cast<ROWCOL>(c), column);
    }
    MakeChart();
    CGXStyle bold;
    bold.SetBold(TRUE);
    SetColStyle(1, bold);
    StyleHeaderBlock();
    if (m_nChartRow > 0)
        StyleChartBlock();
    ShowChartBlock(ShowsGraph());
    if (m_nDataRow > 0)
        StyleDataBlock();
}

void CMirelReportView::MakeChart()
{
    // The old chart's cell control goes with the chart it wraps.
    RegisterControl(kChartControlId, nullptr);
    m_pChart.reset();
    m_pChart = std::make_unique<CCtrlSRChart>();
    if (!m_pChart->Create("", WS_CHILD, CRect(0, 0, 0, 0), this, 0xFFFF)) {
        m_pChart.reset();
        AfxMessageBox(kReportGridChartFailText);
        return;
    }
    RegisterControl(kChartControlId, std::make_unique<CMyGXWndWrapper>(this, m_pChart.get(), FALSE, FALSE, TRUE));
    FillChartReport();
    m_pChart->SetReportDoc(&m_chartReport);
    if (!m_pChart->BuildChart())
        AfxMessageBox(kReportGridChartFailText);
}

// The chart reads this report: one chart item per report item, over the
// item's own report parameter.
void CMirelReportView::FillChartReport()
{
    m_chartReport.RemoveAllItems();
    m_chartReport.SetReportChartLayout(0);
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr || m_pGivenSource != nullptr)
        return;
    const CReptItemRefPtrArray& columns = pDoc->GetColumns();
    for (int i = 0; i < columns.GetSize(); ++i) {
        const CReptItemRef* pRef = columns[i];
        if (pRef != nullptr && pRef->GetItem() != nullptr)
            m_chartReport.AddBorrowedItem(pRef->GetStatKind(), pRef->GetItem(), pRef->GetStatName());
    }
}

void CMirelReportView::StyleHeaderBlock()
{
    const ROWCOL nLastCol = GetColCount();
    SetCoveredCellsRowCol(1, 1, 2, nLastCol);
    for (ROWCOL nRow = kReportGridContentRow; nRow <= kReportGridNoteRow; ++nRow) {
        SetCoveredCellsRowCol(nRow, 1, nRow, 2);
        if (nLastCol >= 3)
            SetCoveredCellsRowCol(nRow, 3, nRow, nLastCol);
    }
    SetCoveredCellsRowCol(kReportGridGapRow, 1, kReportGridGapRow, nLastCol);
}

void CMirelReportView::StyleChartBlock()
{
    const ROWCOL nLastCol = GetColCount();
    const ROWCOL nChartRow = static_cast<ROWCOL>(m_nChartRow);
    SetCoveredCellsRowCol(nChartRow, 1, nChartRow + 1, nLastCol);
    const ROWCOL nCellTop = nChartRow + static_cast<ROWCOL>(m_nChartCellOffset);
    const ROWCOL nCellBottom = nChartRow + static_cast<ROWCOL>(m_nChartLastOffset);
    SetCoveredCellsRowCol(nCellTop, 1, nCellBottom, nLastCol);
    CGXStyle chart;
    chart.SetControl(kChartControlId).SetReadOnly(FALSE);
    SetStyleRange(CGXRange(nCellTop, 1), chart);
}

void CMirelReportView::StyleDataBlock()
{
    const ROWCOL nLastCol = GetColCount();
    const ROWCOL d = static_cast<ROWCOL>(m_nDataRow);
    SetCoveredCellsRowCol(d, 1, d + 1, nLastCol);
    SetCoveredCellsRowCol(d + 2, nLastCol, d + 5, nLastCol);
    HideRows(d + 5, d + 5, !IsStatMode());
    for (const CItemGroup& group : GetItemGroups()) {
        const ROWCOL nLeft = static_cast<ROWCOL>(kFirstItemColumn + group.nFirst);
        const ROWCOL nRight = static_cast<ROWCOL>(kFirstItemColumn + group.nLast);
        for (ROWCOL nRow = d + 2; nRow <= d + 4; ++nRow)
            SetCoveredCellsRowCol(nRow, nLeft, nRow, nRight);
    }
    SetCoveredCellsRowCol(d + 2, 1, d + 5, 1);
    SetCoveredCellsRowCol(d + 2, 2, d + 5, 2);
}

void CMirelReportView::ShowChartBlock(BOOL bShow)
{
    if (m_nChartRow <= 0)
        return;
    const ROWCOL nFrom = static_cast<ROWCOL>(m_nChartRow);
    HideRows(nFrom, nFrom + static_cast<ROWCOL>(m_nChartLastOffset), !bShow);
    if (m_pChart != nullptr && m_pChart->m_hWnd != nullptr && !bShow)
        m_pChart->ShowWindow(SW_HIDE);
}

void CMirelReportView::ShowDataBlock(BOOL bShow)
{
    if (m_nDataRow <= 0)
        return;
    const ROWCOL nFrom = static_cast<ROWCOL>(m_nDataRow);
    const ROWCOL nLast = std::max<ROWCOL>(GetGridRowCount(), nFrom + 5);
    HideRows(nFrom, nLast, !bShow);
    if (bShow)
        HideRows(nFrom + 5, nFrom + 5, !IsStatMode());
}

void CMirelReportView::ApplyReportFont(BOOL bWithColor)
{
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    const CFontProp& font = pDoc->GetReportFont();
    CGXStyle table;
    table.SetFaceName(font.m_LogFont.lfFaceName)
        .SetFontSize(std::max(1, font.m_nPointSize / 10))
        .SetBold(font.m_LogFont.lfWeight >= 700)
        .SetItalic(font.m_LogFont.lfItalic != 0)
        .SetUnderline(font.m_LogFont.lfUnderline != 0)
        .SetStrikeOut(font.m_LogFont.lfStrikeOut != 0);
    if (bWithColor)
        table.SetTextColor(font.m_Colors.m_crText);
    SetTableStyle(table);
}

// ---------------------------------------------------------------------------
// The grid's queries

ROWCOL CMirelReportView::GetGridRowCount() const
{
    if (m_nDataRow > 0)
        return static_cast<ROWCOL>(m_nDataRow + 5 + GetRecordCount());
    return static_cast<ROWCOL>(std::max(0, m_nLastFixedRow));
}

BOOL CMirelReportView::IsGridRowShown(ROWCOL nRow) const
{
    return !IsRowHidden(nRow);
}

BOOL CMirelReportView::IsItemColumn(ROWCOL nCol) const
{
    const int c = static_cast<int>(nCol);
    return c >= m_nFirstItemColumn && c < m_nFirstItemColumn + GetItemCount() ? TRUE : FALSE;
}

BOOL CMirelReportView::IsRecordRow(ROWCOL nRow) const
{
    const long r = static_cast<long>(nRow);
    return m_nFirstRecordRow > 0 && r >= m_nFirstRecordRow && r < m_nFirstRecordRow + GetRecordCount() ? TRUE
                                                                                                       : FALSE;
}

void CMirelReportView::PrepareGridDC(CDC* pDC, BOOL bPrinting)
{
    // Cells are laid out in screen pixels; the printing path scales the
    // painter from the screen's density to the printer's (CMyGXGridView).
    CMyGXGridView::PrepareGridDC(pDC, bPrinting);
}

BOOL CMirelReportView::FillCellStyle(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int nType) const
{
    const BOOL bOwn = CMyGXGridView::FillCellStyle(nRow, nCol, style, nType);
    if (nType < 0 || nRow == 0 || nCol == 0)
        return bOwn;
    const long r = static_cast<long>(nRow);
    if (m_nDataRow > 0 && r >= m_nDataRow)
        FillDataCell(nRow, nCol, style);
    else if (m_nChartRow > 0 && r >= m_nChartRow)
        FillChartCell(nRow, nCol, style);
    else
        FillHeaderCell(nRow, nCol, style);
    return TRUE;
}

void CMirelReportView::FillHeaderCell(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const
{
    const CMirelReportDoc* pDoc = GetDocument();
    if (nRow <= 2) {
        style.ChangeStyle(ReportGridTitleStyle(pDoc != nullptr ? pDoc->GetTitleText().GetString() : ""));
        return;
    }
    if (nRow == kReportGridGapRow)
        return;
    style.SetInterior(kHeaderInterior).SetHorizontalAlignment(DT_LEFT);
    if (nCol < 3) {
        static constexpr const char* kLabels[] = {kReportGridContentText, kReportGridProjectText,
                                                  kReportGridSiteText, kReportGridNoteText};
        style.SetValue(kLabels[nRow - kReportGridContentRow]).SetBold(TRUE);
        return;
    }
    if (pDoc == nullptr)
        return;
    switch (nRow) {
    case kReportGridContentRow:
        style.SetValue(pDoc->GetReportPeriodText()).SetBold(TRUE);
        break;
    case kReportGridProjectRow: style.SetValue(pDoc->GetReportProjectName()); break;
    case kReportGridSiteRow: style.SetValue(pDoc->GetText1()); break;
    default: style.SetValue(pDoc->GetText2()); break;
    }
    style.SetReadOnly(FALSE).SetEnabled(TRUE);
}

void CMirelReportView::FillChartCell(ROWCOL nRow, ROWCOL, CGXStyle& style) const
{
    const long offset = static_cast<long>(nRow) - m_nChartRow;
    if (offset == m_nChartTitleOffset || offset == m_nChartTitleOffset + 1) {
        style.ChangeStyle(ReportGridTitleStyle(kReportGridGraphText));
        return;
    }
    style.SetReadOnly(FALSE);
}

void CMirelReportView::FillDataCell(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const
{
    const long offset = static_cast<long>(nRow) - m_nDataRow;
    const ROWCOL nLastCol = GetColCount();
    if (offset <= 1) {
        style.ChangeStyle(ReportGridTitleStyle(kReportGridDataText));
        return;
    }
    if (offset <= 5) {
        style.SetInterior(kHeaderInterior);
        if (nCol == 1)
            style.SetValue(kReportGridSampleText);
        else if (nCol == 2)
            style.SetValue(kReportGridTimeText);
        else if (nCol == nLastCol) {
            style.SetValue(kReportGridNoteText);
            if (offset == 5)
                style.SetReadOnly(TRUE).SetEnabled(FALSE);
        } else if (IsItemColumn(nCol)) {
            const CReportPageColumn& item = GetItem(static_cast<int>(nCol) - m_nFirstItemColumn);
            CString text;
            switch (offset) {
            case 2: text = item.GetSourceName(); break;
            case 3: text = item.GetLongName(); break;
            case 4: text = item.GetLongUnit(); break;
            default: text = GetStatKindText(item.GetStatKind()); break;
            }
            style.SetValue(text + " ");
            if (IsStatMode())
                style.SetHorizontalAlignment(DT_CENTER);
        }
        return;
    }
    const int nRecord = static_cast<int>(offset - 6);
    if (nCol == nLastCol)
        return;
    style.SetValue(GetRecordText(nRecord, nCol));
    if (!m_bHighlight || !IsItemColumn(nCol))
        return;
    const CReportPageColumn& item = GetItem(static_cast<int>(nCol) - m_nFirstItemColumn);
    const CTimeStampData sample = item.GetSample(nRecord);
    if (ReportGridFlagText(sample) != nullptr)
        return;
    const CStatisticObj& stats = item.GetStatistics();
    const double value = sample.GetValue();
    if (value <= stats.GetMin().GetValue())
        style.SetInterior(m_crHighlight[0]);
    else if (value >= stats.GetMax().GetValue())
        style.SetInterior(m_crHighlight[2]);
    else
        style.SetInterior(m_crHighlight[1]);
}

CString CMirelReportView::GetRecordText(int nRecord, ROWCOL nCol) const
{
    CString text;
    if (nCol == 1) {
        text.Format(kReportGridRecordFmt, static_cast<long>(nRecord) + 1);
        return text;
    }
    const int nItems = GetItemCount();
    if (nCol == 2) {
        for (int i = 0; i < nItems; ++i) {
            const CTimeStampData sample = GetItem(i).GetSample(nRecord);
            if (ReportGridFlagText(sample) == nullptr)
                return sample.GetTime().Format(m_strDateTimeFmt);
        }
        if (nItems == 0)
            return text;
        const char* flag = ReportGridFlagText(GetItem(nItems - 1).GetSample(nRecord));
        return flag != nullptr ? CString(flag) : text;
    }
    if (!IsItemColumn(nCol))
        return text;
    const CReportPageColumn& item = GetItem(static_cast<int>(nCol) - m_nFirstItemColumn);
    // Records beyond the item's own read as empty ones.
    if (nRecord >= item.GetRowCount())
        return kReportGridFlagTexts[0].text;
    const CTimeStampData sample = item.GetSample(nRecord);
    if (const char* flag = ReportGridFlagText(sample))
        return flag;
    text.Format("%1.*f ", item.GetDecimals(), sample.GetValue());
    return text;
}

BOOL CMirelReportView::StoreCellStyle(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, int nType)
{
    CMirelReportDoc* pDoc = GetDocument();
    const long r = static_cast<long>(nRow);
    if (pDoc != nullptr && nCol == 3 && r >= kReportGridProjectRow && r <= kReportGridNoteRow &&
        style.GetIncludeValue()) {
        const CString text = style.GetValue();
        if (r == kReportGridProjectRow)
            pDoc->SetReportProjectName(text);
        else if (r == kReportGridSiteRow)
            pDoc->SetText1(text);
        else
            pDoc->SetText2(text);
        pDoc->SetModifiedFlag(TRUE);
        return TRUE;
    }
    const BOOL bChartRow = m_nChartRow > 0 && r >= m_nChartRow && r < m_nChartRow + m_nChartRows;
    if (nType == -1 || bChartRow)
        return CMyGXGridView::StoreCellStyle(nRow, nCol, style, nType);
    return FALSE;
}
