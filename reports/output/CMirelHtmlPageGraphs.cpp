// The graph section of the report page: the report's columns grouped into
// graphs of the report's traces per graph, each drawn by CHtmlGraph into a
// PNG file in the work folder's "IMG" folder, or a placeholder image where a
// graph has too little to plot.
//
// The colours a graph is drawn with go back into the report's copy of the
// parameters, so the report keeps them when it is saved: blue for a trace
// without a colour of the user's, and, when traces are made distinct, the
// colours of the second and later traces of each graph.

#include "reports/output/CMirelHtmlPage.h"

#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/TextHelpers.h"
#include "graphics/charts/CGraphData.h"
#include "graphics/charts/CHtmlGraph.h"
#include "model/ParmFunctions.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CReportPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr DWORD kGraphUnplottable = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20;
constexpr long kGraphFirstUsableTime = 20000;
constexpr COLORREF kGraphDefaultTrace = 0xFF0000;

bool GraphPlottable(const CTimeStampData& sample)
{
    return (sample.GetStatus() & kGraphUnplottable) == 0;
}

} // namespace

void CMirelHtmlPage::WritePlaceholderCell(CString& page) const
{
    const CString program = MakeShippedProgramPath("temp.png", PATH_SYSTEM);
    const CString copy = m_source.GetWorkFolder() + "IMG/temp.png";
    CString source = "IMG/temp.png";
    if (!FileExists(copy) && CopyFileBlocks(copy, program, FALSE, FALSE) != 1)
        source = program;
    page += "<td class=INFO valign=top><img border=0 src=\"";
    page += HtmlText(source);
    page += "\"></td></tr>";
}

CString CMirelHtmlPage::GraphImageName(int column, const CString& statText) const
{
    const CReportPageColumn& item = m_source.GetColumn(column);
    CString name;
    name.Format("%s_%s_%s_%d_%s_%d", m_source.GetAutoReportName().GetString(),
                m_source.GetProjectText().GetString(), MakeIdentifier(item.GetSourceName()).GetString(),
                item.GetDeviceId(), item.GetLongName().GetString(), item.GetParmNo());
    if (m_source.GetReportMode() == 1)
        name = statText + "_" + name;
    return MakeIdentifier(name);
}

void CMirelHtmlPage::WriteGraphImages(CString& page)
{
    page += "<p style=\"margin-top: 12; margin-bottom: 12\"><b>Data Graph</b></p><!-- Begin Graph Table -->";
    const int count = m_source.GetColumnCount();
    const CGraphProperty& options = m_source.GetGraphProperty();
    const int traces = std::max(1, options.GetTracesPerGraph());
    const BOOL bStatistics = m_source.GetReportMode() == 1;

    int recordCount = 0;
    for (int c = 0; c < count; ++c)
        recordCount = std::max(recordCount, m_source.GetColumn(c).GetRowCount());

    // One time range for every graph of the report.
    double start = 0.0;
    double end = 0.0;
    bool haveRange = false;
    for (int c = 0; c < count; ++c) {
        const CReportPageColumn& column = m_source.GetColumn(c);
        for (int r = 0; r < column.GetRowCount(); ++r) {
            const CTimeStampData sample = column.GetSample(r);
            if (!GraphPlottable(sample))
                continue;
            const double t = static_cast<double>(sample.GetTime().GetTime());
            if (t < kGraphFirstUsableTime)
                break;
            if (!haveRange) {
                start = end = t;
                haveRange = true;
            }
            start = std::min(start, t);
            end = std::max(end, t);
        }
    }

    std::vector<CTime> markerTimes;
    std::vector<CString> markerLabels;
    for (int i = 0; i < 8; ++i) {
        markerTimes.push_back(options.GetMarkerTime(i));
        markerLabels.push_back(options.GetMarkerText(i));
    }

    char open[80];
    std::snprintf(open, sizeof open, "<table border=0 cellpadding=0 cellspacing=0 width=%d><tr>", kGraphTableWidth);
    page += open;

    if (recordCount == 0) {
        for (int c = 0; c < count; c += traces)
            WritePlaceholderCell(page);
        page += " </table> <!-- End Graph Table -->";
        return;
    }

    const CString project = m_source.GetProjectText();
    CString folder = m_source.GetWorkFolder();
    if (folder.Right(1) != "/")
        folder += "/";
    CHtmlGraph graph;
    for (int first = 0; first < count; first += traces) {
        const int size = std::min(traces, count - first);
        CGraphData data(size, recordCount);
        const CReportPageColumn& lead = m_source.GetColumn(first);
        const CReportGraphLook leadLook = lead.GetGraphLook();
        data.m_crGrid = leadLook.crGrid2;
        data.m_crBackground = leadLook.crBackground;
        data.m_dStartTime = start;
        data.m_dEndTime = end;
        data.m_bShareCompatible = options.GetCombineYAxis() ? 1 : 0;
        data.m_bBrokenLines = options.GetDisjointGraph() ? 1 : 0;
        const CString timeTitle = leadLook.strXLabel.IsEmpty() ? lead.GetTimeAxisLabel() : leadLook.strXLabel;
        CString title1 = leadLook.strTitle1;
        const CString title2 = leadLook.strTitle2;
        if (title1.IsEmpty())
            title1 = traces == 1 ? project + "  " + lead.GetSourceName() : project;
        CString path;
        BOOL bDrawable = FALSE;
        for (int s = 0; s < size; ++s) {
            const int c = first + s;
            const CReportPageColumn& column = m_source.GetColumn(c);
            const CReportGraphLook look = column.GetGraphLook();
            const CString statText = bStatistics ? CReptStatOpt::GetStatName(column.GetStatKind()) : CString();
            COLORREF trace = look.crTrace;
            if (!look.bUserColor) {
                trace = kGraphDefaultTrace;
                m_source.SetColumnTraceColor(c, trace);
            }
            data.m_colors[s] = trace;
            data.m_callerFlags[s] = look.bUserColor ? 1 : 0;
            data.m_parmIds.push_back(column.GetDispUnit());
            data.m_decimals[s] = column.GetDecimals();
            data.m_thickness[s] = look.nTraceWidth;
            data.m_rounded[s] = look.bReportAutoscale ? 1 : 0;
            CString legend = column.GetSourceName() + "   " + statText + " -- " + column.GetLongName();
            const CString unit = column.GetLongUnit();
            legend += unit.IsEmpty() ? CString(" ") : " (" + unit + ")";
            data.m_legends[s] = legend;
            data.m_names[s] = look.strYLabel.IsEmpty() ? legend : look.strYLabel;

            const BOOL bAuto = look.bGraphAutoscale && look.bReportAutoscale;
            double lower = look.dLower;
            double upper = look.dUpper;
            if (bAuto)
                GetItemValueRange(c, lower, upper);
            for (int r = 0; r < recordCount; ++r) {
                const CTimeStampData sample = column.GetSample(r);
                if (!GraphPlottable(sample) || sample.GetTime().GetTime() < kEarliestTime)
                    continue;
                double value = sample.GetValue();
                if (!bAuto)
                    value = std::min(std::max(value, lower), upper);
                data.m_times[s].push_back(static_cast<double>(sample.GetTime().GetTime()));
                data.m_values[s].push_back(value);
                data.m_flags[s].push_back(static_cast<int>(sample.GetStatus()));
            }
            data.m_pointCounts[s] = static_cast<int>(data.m_values[s].size());
            if (data.m_pointCounts[s] > 0) {
                data.m_maxima[s] = upper;
                data.m_minima[s] = lower;
            }
            if (data.m_pointCounts[s] >= 3)
                bDrawable = TRUE;
            if (bStatistics && traces == 1) {
                title1 = look.strTitle1.IsEmpty() ? project + "  " + MakeIdentifier(column.GetSourceName()) + "   " +
                                                        statText + " -- " + column.GetLongName()
                                                  : look.strTitle1;
            }
            path = folder + "IMG/" + GraphImageName(c, statText);
        }
        // Compatible series share one axis and one range.
        int ownAxes = size;
        if (options.GetCombineYAxis()) {
            for (int i = 0; i < size; ++i) {
                for (int j = i + 1; j < size; ++j) {
                    if (!IsCompatibleParmNID(data.m_parmIds[i], data.m_parmIds[j]))
                        continue;
                    data.m_ownAxis[j] = 0;
                    if (data.m_pointCounts[i] > 0 && data.m_pointCounts[j] > 0) {
                        const double top = std::max(data.m_maxima[i], data.m_maxima[j]);
                        const double bottom = std::min(data.m_minima[i], data.m_minima[j]);
                        data.m_maxima[i] = data.m_maxima[j] = top;
                        data.m_minima[i] = data.m_minima[j] = bottom;
                    } else if (data.m_pointCounts[j] > 0) {
                        data.m_ownAxis[j] = 1;
                        data.m_ownAxis[i] = 0;
                    }
                }
            }
            ownAxes = 0;
            for (int i = 0; i < size; ++i)
                ownAxes += data.m_ownAxis[i] != 0 ? 1 : 0;
        }
        data.m_nAxisCount = size > 1 ? ownAxes : 0;
        if (!bDrawable) {
            WritePlaceholderCell(page);
            continue;
        }
        if (GetAppProfile().m_bGraphAutoTraceColor) {
            data.MakeColorsDistinct();
            for (int s = 1; s < size; ++s)
                m_source.SetColumnTraceColor(first + s, data.m_colors[s]);
        }
        graph.DrawGraph(path, timeTitle, title1, title2, &data, markerTimes, markerLabels, CHtmlGraph::FormatPng,
                        m_source.GetGraphTimeFormat(), m_source.GetGraphDateFormat());
        page += "<td class=INFO valign=top><img border=0 src=\"IMG/";
        page += HtmlText(ExtractFileName(path));
        page += ".png\"></td></tr>";
    }
    page += " </table> <!-- End Graph Table -->";
}
