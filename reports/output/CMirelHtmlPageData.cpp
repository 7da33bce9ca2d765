// The data section of the report page: the data table, its rows written into
// the page or into the XML data file beside it, and the note column.

#include "reports/output/CMirelHtmlPage.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/TextEscape.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/win/WinUser.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CReportPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace {

constexpr int kDataTableMarkers = 8;

template <class TText>
void DataAppendInt(TText& out, const char* format, long value)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

constexpr size_t kDataXmlPiece = 256 * 1024;

// Writes out and empties the text; FALSE when the file took less.
bool DataFlush(std::string& text, std::FILE* file)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    text.clear();
    return written;
}

// Appends text with the XML markup characters as references; most cell
// texts have none and are appended as they are.
void DataAppendEscaped(std::string& out, const CString& text)
{
    if (std::strpbrk(text.GetString(), "&<>\"'") == nullptr)
        out.append(text.GetString(), static_cast<size_t>(text.GetLength()));
    else
        out += EscapeXmlText(text).GetString();
}

// Appends the value text of an unflagged sample ("%1.*f"), without the
// formatting machinery a flagged one needs.
void DataAppendValue(std::string& out, double value, int nDecimals)
{
    char buffer[352];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      nDecimals < 0 ? 0 : nDecimals);
    if (result.ec != std::errc()) {
        CString text;
        text.Format("%1.*f", nDecimals, value);
        out += text.GetString();
        return;
    }
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

// The date or time texts of the rows. A format made only of date codes
// gives the same text for every time of one local day, and one made only of
// time codes the same text for one time of day; such texts are formatted
// once and then taken from the cache. Other formats are formatted each time.
class CDataTimeTextCache {
public:
    explicit CDataTimeTextCache(const CString& format) : m_format(format), m_kind(Classify(format)) {}

    CString Text(CTime time)
    {
        if (m_kind == kAny)
            return time.Format(m_format);
        const std::time_t value = static_cast<std::time_t>(time.GetTime());
        struct tm local {};
        if (::localtime_r(&value, &local) == nullptr)
            return time.Format(m_format);
        const long key = m_kind == kDate ? (local.tm_year + 1900L) * 400L + local.tm_yday
                                         : local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
        auto found = m_texts.find(key);
        if (found == m_texts.end())
            found = m_texts.emplace(key, time.Format(m_format)).first;
        return found->second;
    }

private:
    enum Kind { kAny, kDate, kTime };

    static Kind Classify(const CString& format)
    {
        bool date = false;
        bool clock = false;
        const char* p = format.GetString();
        while (*p != '\0') {
            if (*p++ != '%')
                continue;
            if (*p == '#')
                ++p;
            if (*p == '\0')
                break;
            const char code = *p++;
            if (std::strchr("dmyYbBaAjUWw", code) != nullptr)
                date = true;
            else if (std::strchr("HIMSp", code) != nullptr)
                clock = true;
            else if (code != '%')
                return kAny;
        }
        if (date && clock)
            return kAny;
        return date ? kDate : clock ? kTime : kAny;
    }

    CString m_format;
    Kind m_kind;
    std::unordered_map<long, CString> m_texts;
};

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
        std::string rows;
        WriteDataRows(rows, nullptr);
        page += rows;
    } else {
        // Written beside the previous data file and renamed over it once
        // whole, so a failed or killed write keeps the previous one.
        CAtomicReplace replace(xmlPath.GetString());
        std::FILE* file = replace.Begin() ? std::fopen(replace.TemporaryPath().c_str(), "wb") : nullptr;
        std::string unused;
        const BOOL bWritten = file != nullptr && WriteDataRows(unused, file);
        if (file != nullptr && std::fclose(file) != 0)
            file = nullptr;
        if (!bWritten || file == nullptr || !replace.Commit()) {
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

BOOL CMirelHtmlPage::WriteDataRows(std::string& page, std::FILE* xmlFile)
{
    std::string xmlText;
    std::string* pXml = xmlFile != nullptr ? &xmlText : nullptr;
    bool bWritten = true;
    const auto started = std::chrono::steady_clock::now();
    const CAppProfile& profile = GetAppProfile();
    const CReptFlagOutput& flagOutput = m_source.GetFlagOutput();
    const CGraphProperty& graph = m_source.GetGraphProperty();
    CDataTimeTextCache dateTexts(m_source.GetDateFormat());
    CDataTimeTextCache timeTexts(m_source.GetTimeFormat());
    const int count = m_source.GetColumnCount();

    std::vector<std::pair<long, CString>> markers;
    for (int i = 0; i < kDataTableMarkers; ++i) {
        const long t = static_cast<long>(graph.GetMarkerTime(i).GetTime());
        if (t > kEarliestTime)
            markers.emplace_back(t - t % 60, graph.GetMarkerText(i));
    }

    const int first = profile.m_bShowPreEmptyRecord ? 0 : m_source.GetLeadingEmptyRows();
    const int last = m_source.GetMaxRowCount() - 1;
    // Room for the rows at once: a month of minutes runs to megabytes, and
    // growing by doubling would copy them over and over. The XML file's text
    // goes out in pieces, so it needs room for one piece.
    const size_t rowGuess = static_cast<size_t>(std::max(0, last - first + 1)) * (static_cast<size_t>(count) * 24 + 96);
    if (pXml != nullptr)
        pXml->reserve(kDataXmlPiece + 4096);
    else
        page.reserve(rowGuess);
    if (pXml != nullptr)
        *pXml += "<Report>\n  ";
    const BOOL bDescending = m_source.GetReportProperty().GetDescending();
    long p = 0;
    int cursor = 0;
    // Per column: its samples of the row, its decimals, and the text of a
    // flagged sample (an unflagged one is written straight as its number).
    std::vector<const CReportPageColumn*> columns;
    std::vector<int> decimals;
    for (int c = 0; c < count; ++c) {
        columns.push_back(&m_source.GetColumn(c));
        decimals.push_back(columns.back()->GetDecimals());
    }
    std::vector<CTimeStampData> samples(static_cast<size_t>(count));
    std::vector<char> plain(static_cast<size_t>(count), 0);
    std::vector<CString> cells(static_cast<size_t>(count));
    // The item elements' tags, "<P0>" and "</P0>" and so on, made once.
    std::vector<std::string> openTags;
    std::vector<std::string> closeTags;
    for (int c = 0; c < count; ++c) {
        openTags.push_back("<P" + std::to_string(c) + ">");
        closeTags.push_back("</P" + std::to_string(c) + ">");
    }
    auto appendCell = [&](std::string& out, int c) {
        const size_t i = static_cast<size_t>(c);
        if (plain[i])
            DataAppendValue(out, samples[i].GetValue(), decimals[i]);
        else
            DataAppendEscaped(out, cells[i]);
    };
    CString flagText;
    for (int step = 0; step <= last - first; ++step) {
        const int r = bDescending ? last - step : first + step;
        int timeColumn = -1;
        CString dateText;
        CString timeText;
        CString note;
        int nonEmpty = 0;
        for (int c = 0; c < count; ++c) {
            const size_t i = static_cast<size_t>(c);
            CTimeStampData& sample = samples[i];
            sample = columns[i]->GetSample(r);
            const long t = static_cast<long>(sample.GetTime().GetTime());
            if (t < kEarliestTime)
                sample.SetStatus(sample.GetStatus() | CTimeStampData::kNoData);
            if (timeColumn < 0 && !(sample.IsNoData() && !profile.m_bShowInvalidData) && t != 0) {
                timeColumn = c;
                dateText = dateTexts.Text(sample.GetTime());
                timeText = timeTexts.Text(sample.GetTime());
                note = BuildNoteText(t, p, cursor, markers);
                p = t;
            }
            plain[i] = (sample.GetStatus() & 0x7FFFFFFFu) == 0 ? 1 : 0;
            if (plain[i]) {
                ++nonEmpty;
            } else {
                flagOutput.FormatSample(sample, decimals[i], cells[i], flagText);
                if (!cells[i].IsEmpty())
                    ++nonEmpty;
            }
        }
        if (nonEmpty == 0)
            continue;
        const long number = r - first + 1;
        if (pXml == nullptr) {
            page += "<tr>";
            DataAppendInt(page, "<td class=DATA_CELL valign=top>%-5ld</td>", number);
            page += "<td class=DATA_CELL valign=top>";
            if (timeColumn >= 0) {
                DataAppendEscaped(page, dateText);
                page += " ";
                DataAppendEscaped(page, timeText);
            } else {
                page += "&nbsp;";
            }
            page += "</td>";
            for (int c = 0; c < count; ++c) {
                page += "<td class=DATA_CELL valign=top>";
                appendCell(page, c);
                page += "</td>";
            }
            CString trimmed = note;
            trimmed.Trim();
            page += "<td class=DATA_CELL valign=top>";
            if (trimmed.IsEmpty())
                page += "&nbsp;";
            else
                DataAppendEscaped(page, trimmed);
            page += "</td></tr>";
            continue;
        }
        std::string& xml = *pXml;
        xml += "<D> ";
        DataAppendInt(xml, "<s>%-5ld</s>", number);
        xml += "<t>";
        if (timeColumn >= 0) {
            // A row without a time gets an empty element, not text that only
            // a browser page would read as a blank.
            DataAppendEscaped(xml, dateText);
            xml += "  ";
            DataAppendEscaped(xml, timeText);
        }
        xml += "</t>";
        for (int c = 0; c < count; ++c) {
            if (c == timeColumn) {
                xml += "<N>";
                DataAppendEscaped(xml, note);
                xml += "</N>";
            }
            xml += openTags[static_cast<size_t>(c)];
            appendCell(xml, c);
            xml += closeTags[static_cast<size_t>(c)];
        }
        if (timeColumn < 0)
            xml += "<N></N>";
        xml += "</D>\n";
        if (xml.size() >= kDataXmlPiece)
            bWritten = DataFlush(xml, xmlFile) && bWritten;
    }
    if (pXml != nullptr) {
        *pXml += "</Report>\n ";
        bWritten = DataFlush(*pXml, xmlFile) && bWritten;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    if (pXml == nullptr)
        GetShellServices().GetDebugObj().DiagPrintf("Report generation time (seconds): %d", static_cast<int>(seconds));
    return bWritten ? TRUE : FALSE;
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
