// The PDF report's graph section: the report's columns, traces-per-graph to
// a graph, each drawn by CPDFObj::DrawGraph over one time span.

#include "reports/output/CPdfReportWriter.h"

#include "core/CTimeStampData.h"
#include "graphics/charts/CGraphData.h"
#include "model/ParmFunctions.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CMirelHtmlPage.h"
#include "reports/output/CReportPageSource.h"
#include "reports/output/PdfTracePoints.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Samples with any of these bits are left out of the graphs (suspect and
// bad ones are drawn).
constexpr DWORD kPdfGraphExcluded = CTimeStampData::kNotValid | CTimeStampData::kNoData | CTimeStampData::kError |
                                    CTimeStampData::kDeleted | CTimeStampData::kNoComm | CTimeStampData::kDisabled;

bool PdfGraphPlottable(const CTimeStampData& sample)
{
    return (sample.GetStatus() & kPdfGraphExcluded) == 0 &&
           static_cast<double>(sample.GetTime().GetTime()) >= kPdfTraceEarliestTime;
}

CString PdfGraphStatName(const CReportPageSource& source, const CReportPageColumn& column)
{
    return source.GetReportMode() == 1 ? CReptStatOpt::GetStatName(column.GetStatKind()) : CString();
}

}  // namespace

bool CPdfReportWriter::GraphTimeSpan(double& dStart, double& dEnd) const
{
    bool found = false;
    for (int c = 0; c < m_source.GetColumnCount(); ++c) {
        const CReportPageColumn& column = m_source.GetColumn(c);
        for (int r = 0; r < column.GetRowCount(); ++r) {
            const CTimeStampData sample = column.GetSample(r);
            if (!PdfGraphPlottable(sample))
                continue;
            const double t = static_cast<double>(sample.GetTime().GetTime());
            if (!found) {
                dStart = dEnd = t;
                found = true;
            }
            dStart = std::min(dStart, t);
            dEnd = std::max(dEnd, t);
        }
    }
    return found;
}

void CPdfReportWriter::AddGraphTrace(CGraphData& data, int nSlot, int nColumn, int nRecords)
{
    const CReportPageColumn& column = m_source.GetColumn(nColumn);
    const CReportGraphLook look = column.GetGraphLook();
    const auto s = static_cast<std::size_t>(nSlot);
    data.m_colors[s] = look.crTrace;
    data.m_thickness[s] = look.nTraceWidth;
    data.m_rounded[s] = look.bGraphAutoscale ? 1 : 0;
    data.m_decimals[s] = column.GetDecimals();
    data.m_parmIds.push_back(column.GetDispUnit());

    CString legend = column.GetSourceName() + "   " + PdfGraphStatName(m_source, column) + " -- " +
                     column.GetLongName() + " ";
    const CString unit = column.GetLongUnit();
    if (!unit.IsEmpty())
        legend += " ( " + unit + " " + " )";
    data.m_legends[s] = legend;
    data.m_names[s] = look.strYLabel.IsEmpty() ? legend : look.strYLabel;

    double low = look.dLower;
    double high = look.dUpper;
    if (look.bGraphAutoscale && look.bReportAutoscale)
        CMirelHtmlPage(m_source).GetItemValueRange(nColumn, low, high);
    std::vector<CPdfTracePoint> samples;
    samples.reserve(static_cast<std::size_t>(column.GetRowCount()));
    for (int r = 0; r < column.GetRowCount(); ++r) {
        const CTimeStampData sample = column.GetSample(r);
        if ((sample.GetStatus() & kPdfGraphExcluded) != 0)
            continue;
        double value = sample.GetValue();
        // A NaN stays one: the trace is broken there.
        if (low <= high)
            value = value < low ? low : value > high ? high : value;
        samples.push_back({static_cast<double>(sample.GetTime().GetTime()), value});
    }
    for (const CPdfTracePoint& point : PdfTracePoints(samples, nRecords)) {
        data.m_times[s].push_back(point.time);
        data.m_values[s].push_back(point.value);
        data.m_flags[s].push_back(0);
    }
    data.m_pointCounts[s] = static_cast<int>(data.m_values[s].size());
    if (data.m_pointCounts[s] > 0) {
        data.m_maxima[s] = high;
        data.m_minima[s] = low;
    }
}

void CPdfReportWriter::CombineGraphAxes(CGraphData& data, int nTraces) const
{
    for (int i = 0; i < nTraces; ++i) {
        for (int j = i + 1; j < nTraces; ++j) {
            if (data.m_ownAxis[i] == 0 || data.m_ownAxis[j] == 0)
                continue;
            if (!IsCompatibleParmNID(data.m_parmIds[i], data.m_parmIds[j]))
                continue;
            data.m_ownAxis[j] = 0;
            const bool emptyI = data.m_pointCounts[i] <= 0;
            const bool emptyJ = data.m_pointCounts[j] <= 0;
            if ((emptyI || emptyJ) && !emptyJ) {
                data.m_ownAxis[j] = 1;
                data.m_ownAxis[i] = 0;
            } else if (!emptyI && !emptyJ) {
                const double top = std::max(data.m_maxima[i], data.m_maxima[j]);
                const double bottom = std::min(data.m_minima[i], data.m_minima[j]);
                data.m_maxima[i] = data.m_maxima[j] = top;
                data.m_minima[i] = data.m_minima[j] = bottom;
            }
        }
    }
}

bool CPdfReportWriter::GraphFits(int nTraces) const
{
    const float ch = m_pdf.GetContentHeight();
    const float plot = (ch - 3.4f) / 3.0f;
    const float needed = nTraces < 2 ? plot + 1.1f : plot + 1.3f + 0.15f * static_cast<float>(nTraces);
    return ch - m_layout.y >= needed;
}

bool CPdfReportWriter::WriteGraphs()
{
    Bold();
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    m_pdf.Text("Data Graph", 0.0f, m_layout.y);
    const int count = m_source.GetColumnCount();
    // A section of its title alone keeps the next one off that title.
    const float afterTitle = m_layout.y + m_layout.fRowHeight;
    if (count == 0) {
        m_layout.y = afterTitle;
        return false;
    }

    int records = 0;
    for (int c = 0; c < count; ++c)
        records = std::max(records, m_source.GetColumn(c).GetRowCount());
    const int traces = std::max(1, m_source.GetGraphProperty().GetTracesPerGraph());
    double start = 0.0;
    double end = 0.0;
    if (records == 0 || !GraphTimeSpan(start, end)) {
        m_layout.y = afterTitle;
        return false;
    }

    const CGraphProperty& options = m_source.GetGraphProperty();
    m_markerTimes.clear();
    m_markerLabels.clear();
    for (int i = 0; i < CGraphProperty::kNumMarkers; ++i) {
        const double t = static_cast<double>(options.GetMarkerTime(i).GetTime());
        if (t > start && t < end) {
            m_markerTimes.push_back(options.GetMarkerTime(i));
            m_markerLabels.push_back(options.GetMarkerText(i));
        }
    }

    const bool statistics = m_source.GetReportMode() == 1;
    const CString project = m_source.GetProjectText();
    CGraphData data(traces, records);
    bool drew = false;
    for (int firstColumn = 0; firstColumn < count && !PageLimitReached(); firstColumn += traces) {
        data.Reset();
        data.m_nAxisCount = traces;
        data.m_dStartTime = start;
        data.m_dEndTime = end;
        data.m_bShareCompatible = options.GetCombineYAxis() ? 1 : 0;
        data.m_bBrokenLines = options.GetDisjointGraph() ? 1 : 0;
        const CReportPageColumn& lead = m_source.GetColumn(firstColumn);
        const CReportGraphLook leadLook = lead.GetGraphLook();
        data.m_crGrid = leadLook.crGrid2;
        data.m_crBackground = leadLook.crBackground;
        const CString timeLabel = leadLook.strXLabel.IsEmpty() ? lead.GetTimeAxisLabel() : leadLook.strXLabel;
        const CString title1 = leadLook.strTitle1;
        CString title2 = leadLook.strTitle2;
        if (title2.IsEmpty())
            title2 = traces == 1 ? project + "  " + lead.GetSourceName() : project;

        const int size = std::min(traces, count - firstColumn);
        for (int s = 0; s < size; ++s) {
            const int c = firstColumn + s;
            AddGraphTrace(data, s, c, records);
            const CReportPageColumn& column = m_source.GetColumn(c);
            if (statistics && traces == 1 && column.GetGraphLook().strTitle2.IsEmpty()) {
                title2 = project + "  " + column.GetSourceName() + "   " + PdfGraphStatName(m_source, column) +
                         " -- " + column.GetLongName();
            }
        }
        if (options.GetCombineYAxis())
            CombineGraphAxes(data, size);
        if (GetAppProfile().m_bGraphAutoTraceColor)
            data.MakeColorsDistinct();
        if (!drew && !GraphFits(traces) && !NewPage())
            break;
        m_layout.y = m_pdf.DrawGraph(data, timeLabel, title1, title2, m_markerTimes, m_markerLabels, m_layout.y);
        drew = true;
        if (!GraphFits(traces) && firstColumn + traces < count && !NewPage())
            break;
    }
    return drew;
}
