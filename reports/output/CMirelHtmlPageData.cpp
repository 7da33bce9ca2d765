// The data section of the report page: the data table, its rows written into
// the page or into the XML data file beside it, and the note column.

#include "reports/output/CMirelHtmlPage.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/TextEscape.h"
#include "platform/win/WinUser.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CReportPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace {

constexpr int kDataTableMarkers = 8;

void DataAppendInt(CString& out, const char* format, long value)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

BOOL DataWriteWholeFile(const CString& path, const CString& text)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return FALSE;
    const size_t size = static_cast<size_t>(text.GetLength());
    const bool written = std::fwrite(text.GetString(), 1, size, file) == size;
    return (std::fclose(file) == 0 && written) ? TRUE : FALSE;
}

} // namespace

void CMirelHtmlPage::WriteDataHeading(CString& page) const
{
    const int count = m_source.GetColumnCount();
    page += "<THEAD>";
    page += "<tr><td class=DATA_CELL2 valign=top>&nbsp;</td><td class=DATA_CELL2 valign=top>&nbsp;</td>";
    for (int c = 0; c < count; ++c) {
        page += "<td class=DATA_CELL2 valign=top>";
        page += HtmlText(m_source.GetColumn(c).GetSourceName() + " ");
        page += "</td>";
    }
    page += "<td class=DATA_CELL2 valign=top>&nbsp;</td></tr>";
    if (m_source.GetReportMode() == 1) {
        page += "<tr><td class=DATA_CELL valign=top>&nbsp;</td><td class=DATA_CELL valign=top>&nbsp;</td>";
        for (int c = 0; c < count; ++c) {
            page += "<td class=DATA_CELL valign=top>";
            page += HtmlText(CReptStatOpt::GetStatName(m_source.GetColumn(c).GetStatKind()) + " ");
            page += "</td>";
        }
        page += "<td class=DATA_CELL valign=top>&nbsp;</td></tr>";
    }
    page += "<tr><td class=DATA_CELL valign=top> Sample</td><td class=DATA_CELL valign=top>Date/Time</td>";
    for (int c = 0; c < count; ++c) {
        page += "<td class=DATA_CELL valign=top>";
        page += HtmlText(m_source.GetColumn(c).GetShortName() + " ");
        page += "</td>";
    }
    page += "<td class=DATA_CELL valign=top>Note</td>";
    page += "</tr><tr><td class=DATA_CELL2 valign=top>&nbsp;</td><td class=DATA_CELL2 valign=top>&nbsp;</td>";
    for (int c = 0; c < count; ++c) {
        page += "<td class=DATA_CELL2 valign=top>";
        page += HtmlText(m_source.GetColumn(c).GetLongUnit());
        page += "&nbsp;</td>";
    }
    page += "<td class=DATA_CELL2 valign=top>&nbsp;</td></tr>";
    page += "</THEAD>";
}

void CMirelHtmlPage::WriteDataTable(CString& page)
{
    const BOOL bInline = GetAppProfile().m_nGenerateReportMode == 1;
    page += "<p style=\"margin-top: 12; margin-bottom: 12\"><b>Data</b></p><!-- Begin Data Table -->";
    const CString xmlPath = ReplaceFileExt(m_source.GetHtmlPath(), ".xml");
    if (!bInline) {
        page += "<xml id=\"report\" src=\"";
        page += HtmlText(ExtractFileName(xmlPath));
        page += "\"></xml>";
    }
    page += "<table border=0 cellpadding=0 cellspacing=0 width=691><tr><td class=DATA><table border=0 cellpadding=0 "
            "cellspacing=0 width=691 datasrc=\"#report\">";
    WriteDataHeading(page);

    if (bInline) {
        WriteDataRows(page, nullptr);
    } else {
        CString xml;
        WriteDataRows(page, &xml);
        if (!DataWriteWholeFile(xmlPath, xml)) {
            GetShellServices().MessageBox("Unable to initialize XML file object.", MB_OK | MB_ICONSTOP);
            return;
        }
        page += "<tr><td class=DATA_CELL valign=top>&nbsp;<span datafld=\"s\"></span></td>";
        page += "<td class=DATA_CELL valign=top>&nbsp;<span datafld=\"t\"></span></td>";
        for (int c = 0; c < m_source.GetColumnCount(); ++c)
            DataAppendInt(page, "<td class=DATA_CELL valign=top>&nbsp;<span datafld=\"P%ld\"></span></td>", c);
        page += "<td class=DATA_CELL valign=top>&nbsp;<span datafld=\"N\"></span></td>";
        page += "</tr>";
    }
    page += "</table></td></tr></table><p style=\"margin-top: -3; margin-bottom: -6\"> <!-- End Data Table -->";
}

BOOL CMirelHtmlPage::WriteDataRows(CString& page, CString* pXml)
{
    const auto started = std::chrono::steady_clock::now();
    const CAppProfile& profile = GetAppProfile();
    const CReptFlagOutput& flagOutput = m_source.GetFlagOutput();
    const CGraphProperty& graph = m_source.GetGraphProperty();
    const CString dateFmt = m_source.GetDateFormat();
    const CString timeFmt = m_source.GetTimeFormat();
    const int count = m_source.GetColumnCount();

    std::vector<std::pair<long, CString>> markers;
    for (int i = 0; i < kDataTableMarkers; ++i) {
        const long t = static_cast<long>(graph.GetMarkerTime(i).GetTime());
        if (t > kEarliestTime)
            markers.emplace_back(t - t % 60, graph.GetMarkerText(i));
    }

    if (pXml != nullptr)
        *pXml += "<Report>\n  ";
    const int first = profile.m_bShowPreEmptyRecord ? 0 : m_source.GetLeadingEmptyRows();
    const int last = m_source.GetMaxRowCount() - 1;
    const BOOL bDescending = m_source.GetReportProperty().GetDescending();
    long p = 0;
    int cursor = 0;
    std::vector<CString> cells(static_cast<size_t>(count));
    CString valueText;
    CString flagText;
    for (int step = 0; step <= last - first; ++step) {
        const int r = bDescending ? last - step : first + step;
        long rowTime = 0;
        int timeColumn = -1;
        CString dateText;
        CString timeText;
        CString note;
        int nonEmpty = 0;
        for (int c = 0; c < count; ++c) {
            const CReportPageColumn& column = m_source.GetColumn(c);
            CTimeStampData sample = column.GetSample(r);
            const long t = static_cast<long>(sample.GetTime().GetTime());
            if (t < kEarliestTime)
                sample.SetStatus(sample.GetStatus() | CTimeStampData::kNoData);
            if (timeColumn < 0 && !(sample.IsNoData() && !profile.m_bShowInvalidData) && t != 0) {
                rowTime = t;
                timeColumn = c;
                dateText = sample.GetTime().Format(dateFmt);
                timeText = sample.GetTime().Format(timeFmt);
                note = BuildNoteText(t, p, cursor, markers);
                p = t;
            }
            flagOutput.FormatSample(sample, column.GetDecimals(), valueText, flagText);
            cells[static_cast<size_t>(c)] = valueText;
            if (!valueText.IsEmpty())
                ++nonEmpty;
        }
        (void)rowTime;
        if (nonEmpty == 0)
            continue;
        const long number = r - first + 1;
        if (pXml == nullptr) {
            page += "<tr>";
            DataAppendInt(page, "<td class=DATA_CELL valign=top>%-5ld</td>", number);
            page += "<td class=DATA_CELL valign=top>";
            if (timeColumn >= 0) {
                page += HtmlText(dateText);
                page += " ";
                page += HtmlText(timeText);
            } else {
                page += "&nbsp;";
            }
            page += "</td>";
            for (const CString& cell : cells) {
                page += "<td class=DATA_CELL valign=top>";
                page += HtmlText(cell);
                page += "</td>";
            }
            CString trimmed = note;
            trimmed.Trim();
            page += "<td class=DATA_CELL valign=top>";
            page += trimmed.IsEmpty() ? CString("&nbsp;") : HtmlText(trimmed);
            page += "</td></tr>";
            continue;
        }
        CString& xml = *pXml;
        xml += "<D> ";
        DataAppendInt(xml, "<s>%-5ld</s>", number);
        xml += "<t>";
        if (timeColumn >= 0) {
            // A row without a time gets an empty element, not text that only
            // a browser page would read as a blank.
            xml += EscapeXmlText(dateText);
            xml += "  ";
            xml += EscapeXmlText(timeText);
        }
        xml += "</t>";
        for (int c = 0; c < count; ++c) {
            if (c == timeColumn) {
                xml += "<N>";
                xml += EscapeXmlText(note);
                xml += "</N>";
            }
            DataAppendInt(xml, "<P%ld>", c);
            xml += EscapeXmlText(cells[static_cast<size_t>(c)]);
            DataAppendInt(xml, "</P%ld>", c);
        }
        if (timeColumn < 0)
            xml += "<N></N>";
        xml += "</D>\n";
    }
    if (pXml != nullptr)
        *pXml += "</Report>\n ";
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    if (pXml == nullptr)
        GetShellServices().GetDebugObj().DiagPrintf("Report generation time (seconds): %d", static_cast<int>(seconds));
    return TRUE;
}

CString CMirelHtmlPage::BuildNoteText(long t, long& p, int& cursor,
                                      const std::vector<std::pair<long, CString>>& markers) const
{
    CString note = " ";
    for (const auto& marker : markers) {
        if (marker.second.IsEmpty())
            continue;
        if ((p != 0 && p < marker.first && marker.first <= t) || (p == 0 && marker.first == t))
            note = marker.second + " ;";
    }
    long from = p != 0 ? p : t - 1;
    const int noteCount = m_source.GetFieldNoteCount();
    while (cursor < noteCount && static_cast<long>(m_source.GetFieldNoteTime(cursor).GetTime()) < from)
        ++cursor;
    const int maxLength = GetAppProfile().m_nMaxReportNoteDisplayLength;
    while (cursor < noteCount) {
        const long n = static_cast<long>(m_source.GetFieldNoteTime(cursor).GetTime());
        if (!(from < n && n <= t))
            break;
        note += m_source.GetFieldNoteText(cursor) + " ; ";
        ++cursor;
        if (note.GetLength() >= maxLength) {
            note = note.Left(maxLength > 3 ? maxLength - 3 : 0) + "...";
            break;
        }
    }
    return note;
}
