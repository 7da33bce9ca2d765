// The graph section of the report grid's PDF: one graph per report item,
// three to a page.

#include "reports/grid/CReportGridPdf.h"

#include "graphics/charts/CGraphData.h"
#include "reports/grid/CReptPdfLayout.h"
#include "reports/grid/GridPdfGraphPoints.h"
#include "reports/output/CPDFObj.h"
#include "reports/output/CReportPageSource.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kGridGraphSlots = 3;

// "Long name ( unit )", or the long name alone.
CString GridGraphTitle(const CReportPageColumn& column)
{
    const CString unit = column.GetLongUnit();
    if (unit.IsEmpty())
        return column.GetLongName() + " ";
    return column.GetLongName() + " " + " ( " + unit + " " + " )";
}

}  // namespace

void CReportGridPdf::GraphRange(const CReportPageColumn& column, double& dLow, double& dHigh) const
{
    const CReportGraphLook look = column.GetGraphLook();
    if (look.bGraphAutoscale && look.bReportAutoscale) {
        const CStatisticObj& stats = column.GetStatistics();
        const double maximum = stats.GetMax().GetValue();
        const double minimum = stats.GetMin().GetValue();
        const double margin = (maximum - minimum) * 0.1;
        dLow = minimum - margin;
        dHigh = maximum + margin;
        return;
    }
    dLow = look.dLower;
    dHigh = look.dUpper;
}

int CReportGridPdf::WritePdfGraphs(CPDFObj& pdf, CReptPdfLayout& layout, BOOL bFreshPage)
{
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    pdf.SetFont(CPDFObj::kHelvetica, layout.m_fFontSize, TRUE, FALSE);
    pdf.Text("Data Graph", 0.0f, layout.m_fCursor);
    // Whatever follows on this page starts below the title.
    layout.m_fCursor += layout.m_fRowHeight;

    const int records = m_source.GetMaxRowCount();
    const CString timeLabel = m_source.GetColumnCount() > 0 ? m_source.GetColumn(0).GetTimeAxisLabel() : CString();
    const float slotHeight = pdf.GetContentHeight() / static_cast<float>(kGridGraphSlots);
    int slot = bFreshPage ? kGridGraphSlots : kGridGraphSlots - 1;
    bool pageFull = false;
    int drawn = 0;
    std::vector<CTimeStampData> samples;
    for (int i = 0; i < m_source.GetColumnCount(); ++i) {
        const CReportPageColumn& column = m_source.GetColumn(i);
        double low = 0.0;
        double high = 0.0;
        GraphRange(column, low, high);
        samples.clear();
        samples.reserve(static_cast<std::size_t>(std::max(records, 0)));
        for (int k = 0; k < records; ++k)
            samples.push_back(column.GetSample(k));
        const std::vector<CGridGraphPoint> points = GridPdfGraphPoints(samples, low, high);
        // An item without a value gets no graph; the others still do.
        if (points.empty())
            continue;
        if (pageFull) {
            BeginPage(pdf, layout);
            pageFull = false;
        }
        slot = slot % kGridGraphSlots + 1;

        CGraphData data(1, static_cast<int>(points.size()));
        const CReportGraphLook look = column.GetGraphLook();
        data.m_nAxisCount = 1;
        data.m_colors[0] = look.crTrace;
        data.m_crBackground = look.crBackground;
        data.m_crGrid = look.crGrid2;
        data.m_thickness[0] = look.nTraceWidth;
        data.m_decimals[0] = column.GetDecimals();
        data.m_legends[0] = GridGraphTitle(column);
        data.m_dStartTime = points.front().time;
        data.m_dEndTime = points.front().time;
        for (const CGridGraphPoint& point : points) {
            data.m_times[0].push_back(point.time);
            data.m_values[0].push_back(point.value);
            data.m_flags[0].push_back(0);
            data.m_dStartTime = std::min(data.m_dStartTime, point.time);
            data.m_dEndTime = std::max(data.m_dEndTime, point.time);
        }
        data.m_pointCounts[0] = static_cast<int>(points.size());
        data.m_minima[0] = low;
        data.m_maxima[0] = high;
        const CString caption = m_source.GetProjectText() + "  " + column.GetSourceName();
        pdf.DrawGraph(data, timeLabel, GridGraphTitle(column), caption, {}, {},
                      static_cast<float>(slot - 1) * slotHeight);
        ++drawn;
        // The next graph begins a page of its own.
        if (slot == kGridGraphSlots)
            pageFull = true;
    }
    return drawn > 0 ? 1 : 0;
}
