#include "reports/grid/CReportGridPdf.h"

#include "core/ProgramPaths.h"
#include "platform/win/WinUser.h"
#include "reports/grid/CReptPdfLayout.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/output/CPDFObj.h"
#include "reports/output/CReportPageSource.h"
#include "reports/output/CPdfReportWriter.h"
#include "reports/output/ReportOutputMessage.h"

#include <algorithm>

namespace {

constexpr float kGridPdfPointsPerInch = 72.0f;
constexpr const char* kGridPdfFooterTimeFormat = "%A, %B %d, %Y %H:%M:%S";
// The logo fills the head's frame: 540 points wide in portrait, 720 in
// landscape, 40 high.
constexpr float kGridPdfLogoWidth = 540.0f;
constexpr float kGridPdfLogoWidthLandscape = 720.0f;
constexpr float kGridPdfLogoHeight = 40.0f;
constexpr float kGridPdfBandGrayDark = 0.8f;
constexpr float kGridPdfBandGrayLight = 0.9f;
// The banded lines behind the data table's heading: device, name and unit.
constexpr int kGridPdfHeaderBands = 3;

// The statistics columns' titles, in column order.
constexpr const char* kGridPdfStatTitles[CReportGridPdf::kStatColumnCount] = {
    "Samples", "Total", "Avg", "Max", "Min", "Std",
};

// Flag texts of the data table, tested in this order.
struct GridPdfFlagText {
    DWORD bit;
    const char* text;
};
constexpr GridPdfFlagText kGridPdfFlagTexts[] = {
    {0x01, "-----"}, {0x02, "-Invalid-"}, {0x04, "-Error-"}, {0x08, "-Delete-"}, {0x20, "-Disable-"},
    {0x10, "-NoComm-"},
};

CString GridPdfFixed(double dValue, int nDecimals)
{
    CString text;
    text.Format("%1.*f ", nDecimals, dValue);
    return text;
}

// The graph of a report item's title: long name and unit.
CString GridPdfParameterText(const CReportPageColumn& column)
{
    const CString unit = column.GetLongUnit();
    if (unit.IsEmpty())
        return column.GetLongName() + " ";
    return column.GetLongName() + " (" + unit + " ) ";
}

CString GridPdfExtension(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const int slash = path.ReverseFind('/');
    if (dot < 0 || dot < slash)
        return CString();
    CString ext = path.Mid(dot + 1);
    ext.MakeLower();
    return ext;
}

}  // namespace

CReportGridPdf::CReportGridPdf(const CReportPageSource& source, const CReptHeadFoot& footer)
    : m_source(source), m_footer(footer)
{
}

BOOL CReportGridPdf::IsStatisticsMode() const
{
    return m_source.GetReportMode() == 1 ? TRUE : FALSE;
}

void CReportGridPdf::Report(const CString& text) const
{
    ReportOutputMessage(text, m_bInteractive, MB_OK);
}

BOOL CReportGridPdf::BeginPage(CPDFObj& pdf, CReptPdfLayout& layout)
{
    layout.m_fCursor = 0.0f;
    if (pdf.NewPage(*layout.m_pProp) == 0)
        return FALSE;
    ++layout.m_nPageCount;
    return TRUE;
}

std::vector<int> CReportGridPdf::GroupStarts() const
{
    std::vector<int> starts;
    const void* previous = nullptr;
    for (int i = 0; i < m_source.GetColumnCount(); ++i) {
        const void* key = m_source.GetColumn(i).GetDataKey();
        if (i == 0 || key != previous)
            starts.push_back(i);
        previous = key;
    }
    return starts;
}

int CReportGridPdf::OutputToPDFFile(const CString& path, CPDFReptProp& prop)
{
    const CReptProperty& property = m_source.GetReportProperty();
    CPDFObj pdf;
    pdf.SetInteractive(m_bInteractive);
    CReptPdfLayout layout(&prop);
    layout.m_nLeadingColumns =
        IsStatisticsMode() ? CReptPdfLayout::kLeadingColumnsCondensed : CReptPdfLayout::kLeadingColumns;
    pdf.ApplyPageProp(prop);
    if (!pdf.Open(path)) {
        CString text;
        text.Format(kInitFailText, path.GetString());
        Report(text);
        return 0;
    }
    pdf.SetSubject(m_strReportTitle);

    BeginPage(pdf, layout);
    WritePdfSummaryHead(pdf, layout);
    if (property.GetIncludeStat()) {
        if (prop.GetPdfBreak(CPDFReptProp::kBreakBeforeStat))
            BeginPage(pdf, layout);
        WritePdfStatistics(pdf, layout);
        prop.SetPdfBreak(CPDFReptProp::kBreakBeforeGraph, TRUE);
        prop.SetPdfBreak(CPDFReptProp::kBreakBeforeData, TRUE);
    }
    layout.Rescale();
    if (property.GetIncludeGraph()) {
        BOOL bFresh = FALSE;
        if (prop.GetPdfBreak(CPDFReptProp::kBreakBeforeGraph)) {
            BeginPage(pdf, layout);
            bFresh = TRUE;
        }
        if (WritePdfGraphs(pdf, layout, bFresh))
            prop.SetPdfBreak(CPDFReptProp::kBreakBeforeData, TRUE);
    }
    if (property.GetIncludeData()) {
        if (prop.GetPdfBreak(CPDFReptProp::kBreakBeforeData))
            BeginPage(pdf, layout);
        WritePdfDataTable(pdf, layout);
    }
    WritePdfFooters(pdf, layout);
    if (!pdf.Finish()) {
        CString text;
        text.Format(kWriteFailText, path.GetString());
        Report(text);
        return 0;
    }
    pdf.ViewFile();
    return 1;
}

CString CReportGridPdf::ChooseLogoPath() const
{
    const CString logo = m_source.GetSummary().GetText(CSummaryProperty::kLogoFile);
    if (!logo.IsEmpty())
        return logo;
    return CPdfReportWriter::ChooseSettingLogo(m_source.GetWorkFolder());
}

void CReportGridPdf::DrawLogo(CPDFObj& pdf)
{
    const CString path = ChooseLogoPath();
    const CString ext = GridPdfExtension(path);
    int kind = -1;
    if (ext == "jpg" || ext == "jpeg")
        kind = CPDFObj::kImageJpeg;
    else if (ext == "gif")
        kind = CPDFObj::kImageGif;
    if (kind < 0)
        return;
    const bool landscape = pdf.GetPageWidth() > pdf.GetPageHeight();
    float width = landscape ? kGridPdfLogoWidthLandscape : kGridPdfLogoWidth;
    float height = kGridPdfLogoHeight;
    float xScale = 1.0f;
    float yScale = 1.0f;
    // A logo that cannot be read is logged by the writer; the page goes on
    // without it.
    pdf.ImportImage(path, kind, 0.2f, -kGridPdfLogoHeight, 0.0f, width, height, xScale, yScale, 1, TRUE);
}

void CReportGridPdf::WritePdfSummaryHead(CPDFObj& pdf, CReptPdfLayout& layout)
{
    const float w = pdf.GetContentWidth();
    const float panel = w / 2.02f;
    const float right = panel + 0.075f;
    const float rightText = w / 1.98f;
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.DrawRect(0.0f, 0.0f, w, -0.55f);
    DrawLogo(pdf);
    pdf.DrawRect(0.0f, 0.0f, w, -0.55f);

    pdf.DrawRect(0.0f, 0.6f, panel, -2.5f);
    pdf.DrawRect(right, 0.6f, panel, -2.5f);
    pdf.DrawGrayBar(0.0f, 0.6f, panel, -0.36f);
    pdf.DrawGrayBar(right, 0.6f, panel, -0.36f);

    layout.m_fCursor = 0.73f;
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, TRUE, FALSE);
    pdf.Text(" Site Information", 0.0f, layout.m_fCursor);
    pdf.Text(" Report Summary", rightText, layout.m_fCursor);
    layout.m_fCursor += 0.36f;
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, FALSE, FALSE);

    float y = layout.m_fCursor;
    pdf.Text(" Monitoring Area:", 0.0f, y);
    pdf.Text(m_strAreaName, 1.5f, y);
    pdf.Text("Content", rightText + 0.05f, y);
    pdf.Text(m_source.GetReportPeriodText(), rightText + 0.75f, y);
    pdf.DrawRect(0.0f, 0.6f, panel, -0.72f);
    pdf.DrawRect(right, 0.6f, panel, -0.72f);

    y += 0.36f;
    pdf.Text(" Monitoring Site:", 0.0f, y);
    pdf.Text(m_source.GetProjectText(), 1.5f, y);
    pdf.Text(" Report Author:", rightText, y);
    pdf.Text(m_strAuthor, rightText + 0.75f, y);
    pdf.DrawRect(0.0f, 0.6f, panel, -1.08f);
    pdf.DrawRect(right, 0.6f, panel, -1.08f);

    y += 0.36f;
    pdf.DrawGrayBar(0.0f, 1.68f, panel, -0.36f);
    pdf.DrawRect(right, 1.68f, panel, -0.36f);
    pdf.Text(" Site Notes:", 0.0f, y);
    pdf.Text(" Recipient:", rightText, y);
    pdf.Text(m_strRecipient, rightText + 0.75f, y);

    y += 0.36f;
    pdf.DrawGrayBar(right, 2.04f, panel, -0.36f);
    pdf.Text(" Report Notes:", rightText, y);

    layout.m_fCursor = 2.81f;
}

int CReportGridPdf::WritePdfStatisticsHeader(CPDFObj& pdf, CReptPdfLayout& layout)
{
    const float w = pdf.GetContentWidth();
    int columns = 1;
    for (BOOL shown : m_statColumns)
        columns += shown ? 1 : 0;
    const float first = w * 1.25f / static_cast<float>(columns);
    const float other = columns > 1 ? (w - first) / static_cast<float>(columns - 1) : 0.0f;
    layout.m_fColumnWidth = other;
    pdf.DrawHeaderBand(0.0f, layout.m_fCursor, w, 1.5f * layout.m_fRowHeight, columns);
    layout.m_fCursor += layout.m_fRowHeight / 2.0f;
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, TRUE, FALSE);
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.Text("Parameter", 0.05f, layout.m_fCursor);
    int k = 0;
    for (int c = 0; c < kStatColumnCount; ++c) {
        if (!m_statColumns[static_cast<std::size_t>(c)])
            continue;
        pdf.Text(kGridPdfStatTitles[c], first + static_cast<float>(k) * other + 0.05f, layout.m_fCursor);
        ++k;
    }
    layout.m_fCursor += 1.5f * layout.m_fRowHeight;
    return columns;
}

void CReportGridPdf::WritePdfStatistics(CPDFObj& pdf, CReptPdfLayout& layout)
{
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, TRUE, FALSE);
    pdf.Text("Statistical Summary", 0.0f, layout.m_fCursor);
    layout.m_fCursor += layout.m_fRowHeight / 2.0f;
    const int columns = WritePdfStatisticsHeader(pdf, layout);
    const float first = pdf.GetContentWidth() * 1.25f / static_cast<float>(columns);
    CString previousDevice;
    bool firstGroup = true;
    for (int start : GroupStarts()) {
        const CReportPageColumn& column = m_source.GetColumn(start);
        if (pdf.GetContentHeight() - layout.m_fRowHeight < layout.m_fCursor) {
            BeginPage(pdf, layout);
            WritePdfStatisticsHeader(pdf, layout);
        }
        const CString device = column.GetSourceName() + " ";
        if (firstGroup || device != previousDevice) {
            pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, TRUE, FALSE);
            pdf.Text(device, 0.05f, layout.m_fCursor);
            pdf.DrawRowBox(0.0f, layout.m_fCursor - layout.m_fRowHeight / 2.0f, pdf.GetContentWidth(),
                           layout.m_fRowHeight, columns);
            layout.m_fCursor += layout.m_fRowHeight;
        }
        previousDevice = device;
        firstGroup = false;
        WriteStatisticsRow(pdf, layout, column, columns, first);
    }
}

void CReportGridPdf::WriteStatisticsRow(CPDFObj& pdf, CReptPdfLayout& layout, const CReportPageColumn& column,
                                        int nColumns, float fFirstWidth)
{
    const float y = layout.m_fCursor;
    const float rowHeight = layout.m_fRowHeight;
    const int decimals = column.GetDecimals();
    const CStatisticObj& stats = column.GetStatistics();
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, FALSE, FALSE);
    pdf.Text(GridPdfParameterText(column), 0.05f, y);
    bool extremes = false;
    int k = 0;
    for (int c = 0; c < kStatColumnCount; ++c) {
        if (!m_statColumns[static_cast<std::size_t>(c)])
            continue;
        const float x = fFirstWidth + static_cast<float>(k++) * layout.m_fColumnWidth + 0.05f;
        CString text;
        switch (c) {
        case kStatSamples:
            text.Format("%ld ", static_cast<long>(stats.GetCount()));
            break;
        case kStatTotal:
            text = GridPdfFixed(stats.GetSum(), decimals);
            break;
        case kStatAvg:
            text = GridPdfFixed(stats.GetMean(), decimals);
            break;
        case kStatStd:
            text = GridPdfFixed(stats.GetStdDev(), decimals);
            break;
        default: {
            const CTimeStampData& extreme = c == kStatMax ? stats.GetMax() : stats.GetMin();
            text = GridPdfFixed(extreme.GetValue(), decimals);
            const CTime when = extreme.GetTime();
            pdf.Text(when.GetTime() == 0 ? CString("n/a") : when.Format("%x "), x, y + rowHeight / 2.0f);
            pdf.Text(when.Format("%X "), x, y + rowHeight);
            extremes = true;
            break;
        }
        }
        pdf.Text(text, x, y);
    }
    const float w = pdf.GetContentWidth();
    if (extremes) {
        layout.m_fCursor += 2.0f * rowHeight;
        pdf.DrawRowBox(0.0f, layout.m_fCursor - 2.5f * rowHeight, w, 2.0f * rowHeight, nColumns);
    } else {
        layout.m_fCursor += rowHeight;
        pdf.DrawRowBox(0.0f, layout.m_fCursor - 1.5f * rowHeight, w, rowHeight, nColumns);
    }
}

CString CReportGridPdf::FormatPdfValue(const CTimeStampData& record, int nDecimals)
{
    for (const GridPdfFlagText& flag : kGridPdfFlagTexts) {
        if ((record.GetStatus() & flag.bit) != 0)
            return flag.text;
    }
    return GridPdfFixed(record.GetValue(), nDecimals);
}

void CReportGridPdf::DrawDataBand(CPDFObj& pdf, CReptPdfLayout& layout, float fY)
{
    const float gray = layout.m_bBandToggle ? kGridPdfBandGrayLight : kGridPdfBandGrayDark;
    layout.m_bBandToggle = !layout.m_bBandToggle;
    pdf.DrawStripedBand(0.0f, fY - layout.m_fLineSpacing / kGridPdfPointsPerInch, pdf.GetContentWidth(),
                        layout.m_fRowHeight, layout.m_fColumnWidth, m_source.GetColumnCount() + 4, gray);
}

void CReportGridPdf::WritePdfDataTableHeader(CPDFObj& pdf, CReptPdfLayout& layout)
{
    const bool statistics = IsStatisticsMode() != FALSE;
    const float r = layout.m_fRowHeight;
    const float c = layout.m_fColumnWidth;
    for (int i = 0; i < kGridPdfHeaderBands; ++i)
        DrawDataBand(pdf, layout, layout.m_fCursor + static_cast<float>(i) * r);
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, TRUE, FALSE);
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.Text(" Sample", 0.0f, layout.m_fCursor + r);
    pdf.Text("Date", c, layout.m_fCursor + r);
    if (!statistics)
        pdf.Text("Time", 2.0f * c, layout.m_fCursor + r);
    WritePdfItemHeaders(pdf, layout);
    const int items = m_source.GetColumnCount();
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.Text("Note", static_cast<float>(items + layout.m_nLeadingColumns) * c + layout.m_fFontSize / 72.0f,
             layout.m_fCursor + r);
    layout.m_fCursor += 3.0f * r;
    // The statistic kinds go on a line of their own below the units, which
    // they would otherwise overwrite.
    if (statistics) {
        pdf.SetTextAlign(CPDFObj::kAnchorUpperRight);
        for (int i = 0; i < items; ++i) {
            const float x = static_cast<float>(layout.m_nLeadingColumns + i + 1) * c;
            pdf.Text(CReptStatOpt::GetStatName(m_source.GetColumn(i).GetStatKind()) + " ", x, layout.m_fCursor);
        }
        layout.m_fCursor += r;
        pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    }
}

void CReportGridPdf::WritePdfItemHeaders(CPDFObj& pdf, CReptPdfLayout& layout)
{
    const bool statistics = IsStatisticsMode() != FALSE;
    const float r = layout.m_fRowHeight;
    const float c = layout.m_fColumnWidth;
    const int items = m_source.GetColumnCount();
    const std::vector<int> starts = GroupStarts();
    pdf.SetTextAlign(statistics ? CPDFObj::kAnchorUpperMiddle : CPDFObj::kAnchorUpperRight);
    bool firstName = true;
    for (std::size_t g = 0; g < starts.size(); ++g) {
        const int first = starts[g];
        const int last = g + 1 < starts.size() ? starts[g + 1] - 1 : items - 1;
        const float left = static_cast<float>(layout.m_nLeadingColumns + first) * c;
        const float rightEdge = static_cast<float>(layout.m_nLeadingColumns + last + 1) * c;
        const float x = statistics ? (left + rightEdge) / 2.0f : rightEdge;
        const CReportPageColumn& column = m_source.GetColumn(first);
        CString name = column.GetLongName() + " ";
        if (name == "Temperature ")
            name = column.GetShortName() + " ";
        if (firstName && name == "Time ")
            name = "Date";
        firstName = false;
        pdf.Text(column.GetSourceName() + " ", x, layout.m_fCursor);
        pdf.Text(name, x, layout.m_fCursor + r);
        pdf.Text(column.GetLongUnit() + " ", x, layout.m_fCursor + 2.0f * r);
    }
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
}

void CReportGridPdf::WritePdfDataTable(CPDFObj& pdf, CReptPdfLayout& layout)
{
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, TRUE, FALSE);
    pdf.Text("Data", 0.05f, layout.m_fCursor);
    layout.m_fCursor += layout.m_fRowHeight;
    const float zoom = layout.ZoomFactor();
    layout.m_fColumnWidth = 0.75f * zoom;
    layout.m_fRowHeight = (layout.m_fFontSize * 1.5f + layout.m_fLineSpacing) / kGridPdfPointsPerInch * zoom;
    WritePdfDataTableHeader(pdf, layout);
    const int records = m_source.GetMaxRowCount();
    for (int k = 0; k < records; ++k) {
        WriteDataRow(pdf, layout, k);
        layout.m_fCursor += layout.m_fRowHeight;
        if (layout.m_fCursor <= pdf.GetContentHeight() || k + 1 >= records)
            continue;
        if (layout.m_nPageCount >= kMaxPages) {
            Report(kMaxPagesText);
            return;
        }
        if (!BeginPage(pdf, layout))
            return;
        WritePdfDataTableHeader(pdf, layout);
    }
}

void CReportGridPdf::WriteDataRow(CPDFObj& pdf, CReptPdfLayout& layout, int nRecord)
{
    const bool statistics = IsStatisticsMode() != FALSE;
    const float c = layout.m_fColumnWidth;
    const float y = layout.m_fCursor;
    DrawDataBand(pdf, layout, y);
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, FALSE, FALSE);
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    CString number;
    number.Format("%-5ld", static_cast<long>(nRecord) + 1);
    pdf.Text(number, 0.0f, y);

    CString date;
    CString time;
    bool timed = false;
    pdf.SetTextAlign(CPDFObj::kAnchorUpperRight);
    for (int i = 0; i < m_source.GetColumnCount(); ++i) {
        const CReportPageColumn& column = m_source.GetColumn(i);
        const CTimeStampData record = column.GetSample(nRecord);
        if (!timed) {
            if (record.IsGood()) {
                timed = true;
                // A condensed row is an interval: its start with the hour.
                date = statistics ? record.GetTime().Format(" %x %H:%M") : record.GetTime().Format(" %x");
                time = statistics ? CString() : record.GetTime().Format(" %X");
            } else {
                date = (record.GetStatus() & CTimeStampData::kNotValid) != 0 ? "-----" : "?????";
                time = date;
            }
        }
        const float x = static_cast<float>(layout.m_nLeadingColumns + i + 1) * c;
        pdf.Text(FormatPdfValue(record, column.GetDecimals()), x, y);
    }
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.Text(date, c, y);
    if (!statistics)
        pdf.Text(time, 2.0f * c, y);
}

CString CReportGridPdf::ExpandPdfFooterTokens(const CString& text, int nPage, int nPageCount, const CTime& now)
{
    return CPdfReportWriter::ExpandFooterText(text, nPage, nPageCount, now, kGridPdfFooterTimeFormat);
}

void CReportGridPdf::DrawPdfPageFrame(CPDFObj& pdf, const CReptPdfLayout& layout)
{
    const float f = layout.m_fFontSize / 144.0f;
    const float below = layout.m_fFontSize / kGridPdfPointsPerInch;
    const float ch = pdf.GetContentHeight();
    pdf.DrawRect(-f, ch + f + below, pdf.GetContentWidth() + 2.0f * f, ch + 2.0f * f + below);
}

void CReportGridPdf::WritePdfFooters(CPDFObj& pdf, CReptPdfLayout& layout)
{
    const CTime now = CTime::GetCurrentTime();
    const int pages = std::min(layout.m_nPageCount, pdf.GetPageCount());
    const float w = pdf.GetContentWidth();
    // The centre of the paper, from the left margin.
    const float leftMargin = static_cast<float>(layout.m_pProp->GetMargin(CPDFReptProp::kMarginLeft)) / 1000.0f;
    const float centre = pdf.GetPageWidth() / 2.0f - leftMargin;
    for (int p = 1; p <= pages; ++p) {
        if (!pdf.SetCurrentPage(p))
            continue;
        pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFooterFontSize, FALSE, FALSE);
        float y = pdf.GetFooterStart();
        bool framed = false;
        for (int row = 0; row < CReptHeadFoot::kRows; ++row) {
            const CString left = ExpandPdfFooterTokens(m_footer.GetText(row, 0), p, pages, now);
            const CString middle = ExpandPdfFooterTokens(m_footer.GetText(row, 1), p, pages, now);
            const CString right = ExpandPdfFooterTokens(m_footer.GetText(row, 2), p, pages, now);
            if (left.IsEmpty() && middle.IsEmpty() && right.IsEmpty())
                break;
            pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
            pdf.Text(left, 0.0f, y);
            pdf.SetTextAlign(CPDFObj::kAnchorUpperMiddle);
            pdf.Text(middle, centre, y);
            pdf.SetTextAlign(CPDFObj::kAnchorUpperRight);
            pdf.Text(right, w, y);
            if (!framed)
                DrawPdfPageFrame(pdf, layout);
            framed = true;
            y += (layout.m_fLineSpacing + layout.m_fFooterFontSize) / kGridPdfPointsPerInch;
            if (y > pdf.GetPageFoot())
                break;
        }
    }
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
}
