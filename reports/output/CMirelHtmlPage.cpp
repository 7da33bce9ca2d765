#include "reports/output/CMirelHtmlPage.h"

#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/TextEscape.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/win/WinFiles.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/output/CReportPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kHtmlPageTitle = "Korvane Quorix Report";
constexpr const char* kHtmlPageDefaultImage = "korvane_report_header.jpg";
constexpr const char* kHtmlPageDefImageCopy = "IMG/DEFIMAGEFILE";
constexpr const char* kHtmlPageBreak = "<br style=\"page-break-after:always;\">";
constexpr const char* kHtmlBottomRule = "border-bottom-width: 1; border-bottom-color: A3A3A3; border-bottom-style: solid;";

// printf into a CString; the formats here are all the writer's own.
template <class... Args>
void HtmlAppendf(CString& out, const char* format, Args... args)
{
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n >= 0 && n < static_cast<int>(sizeof buffer)) {
        out += buffer;
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, args...);
    big.resize(static_cast<size_t>(n));
    out += big.c_str();
}

CAppProfile& HtmlProfile() { return GetAppProfile(); }

// Writes text as the whole content of path, beside it and renamed over it,
// so a failed write keeps the previous page; FALSE when it cannot.
BOOL HtmlWriteWholeFile(const CString& path, const CString& text)
{
    return ReplaceFileContent(path.GetString(), text.GetString()) ? TRUE : FALSE;
}

BOOL HtmlCopyFile(const CString& source, const CString& target)
{
    return CopyFileBlocks(target, source, FALSE, FALSE) == 1 ? TRUE : FALSE;
}

} // namespace

CMirelHtmlPage::CMirelHtmlPage(CReportPageSource& source) : m_source(source) {}

CString CMirelHtmlPage::HtmlText(const CString& text)
{
    return EscapeXmlText(text);
}

CString CMirelHtmlPage::HtmlLines(const CString& text, BOOL bBlanks)
{
    CString out = EscapeXmlText(text);
    out.Replace("\r\n", "\n");
    out.Replace("\n", "<br>");
    if (bBlanks)
        out.Replace(" ", "&nbsp;");
    return out;
}

const char* CMirelHtmlPage::IslandScript()
{
    // For each <xml id src> island: read its file, and in every table bound
    // to it (datasrc="#id") repeat the body's template row once per record,
    // setting each span[datafld] to the text of the record's element of that
    // name. Text goes in as text, never as markup. A record is an element
    // whose children are all plain fields: the data file's rows under its
    // root, or the notes of a note file, which has no enclosing element.
    return "<script>\n"
           "function quorixIslandRecords(text) {\n"
           " var body = text.replace(/^\\s*<\\?xml[^>]*\\?>/, '');\n"
           " var doc = new DOMParser().parseFromString('<island>' + body + '</island>', 'text/xml');\n"
           " if (doc.getElementsByTagName('parsererror').length) return [];\n"
           " return Array.prototype.filter.call(doc.getElementsByTagName('*'), function (e) {\n"
           "  return e.children.length > 0 && Array.prototype.every.call(e.children,\n"
           "   function (c) { return c.children.length === 0; });\n"
           " });\n"
           "}\n"
           "document.addEventListener('DOMContentLoaded', function () {\n"
           " var islands = document.getElementsByTagName('xml');\n"
           " for (var i = 0; i < islands.length; i++) {\n"
           "  var island = islands[i];\n"
           "  var records = [];\n"
           "  try {\n"
           "   var request = new XMLHttpRequest();\n"
           "   request.open('GET', island.getAttribute('src'), false);\n"
           "   request.send(null);\n"
           "   records = quorixIslandRecords(request.responseText);\n"
           "  } catch (e) { records = []; }\n"
           "  var tables = document.querySelectorAll('table[datasrc=\"#' + island.id + '\"]');\n"
           "  for (var j = 0; j < tables.length; j++) {\n"
           "   var template = null;\n"
           "   var rows = tables[j].rows;\n"
           "   for (var k = 0; k < rows.length; k++)\n"
           "    if (rows[k].parentNode.tagName !== 'THEAD' && rows[k].querySelector('[datafld]')) {\n"
           "     template = rows[k]; break; }\n"
           "   if (!template) continue;\n"
           "   var fragment = document.createDocumentFragment();\n"
           "   records.forEach(function (record) {\n"
           "    var row = template.cloneNode(true);\n"
           "    row.querySelectorAll('[datafld]').forEach(function (span) {\n"
           "     var field = record.getElementsByTagName(span.getAttribute('datafld'))[0];\n"
           "     span.textContent = field ? field.textContent : '';\n"
           "    });\n"
           "    fragment.appendChild(row);\n"
           "   });\n"
           "   template.parentNode.replaceChild(fragment, template);\n"
           "  }\n"
           " }\n"
           "});\n"
           "</script>";
}

CString CMirelHtmlPage::ProjectNoteFile() const
{
    CString folder = GetProjectNoteFolder(m_source.GetProjectPath());
    if (!folder.IsEmpty() && folder.Right(1) != "/")
        folder += "/";
    return folder + "fieldnote.xml";
}

int CMirelHtmlPage::OutputToHTMLFile()
{
    const CString path = m_source.GetHtmlPath();
    {
        // Open first, as the page always did: an unwritable page leaves the
        // previous one in place and says so.
        std::FILE* probe = std::fopen(path, "ab");
        if (probe == nullptr) {
            GetShellServices().GetDebugObj().DiagPrintf("OutputToHTMLFile(): Fail to open HTML file '%s'.",
                                                        path.GetString());
            return 0;
        }
        std::fclose(probe);
    }
    CAppProfile& profile = HtmlProfile();
    const CReptProperty& property = m_source.GetReportProperty();

    CString page;
    HtmlAppendf(page, "<html>\n<head>\n<title>%s</title>\n<style>\n", kHtmlPageTitle);
    WriteStyleSheet(page);
    page += "</style>";
    page += IslandScript();
    page += "</head>\n<body leftmargin=0>";
    page += "<BODY oncontextmenu=\"return false\">\n";
    const CString image = ChooseHeaderImage();
    HtmlAppendf(page,
                "\n<center>\n<!-- Begin Main Body Table -->\n<table border=0 cellspacing=0 cellpadding=0 width=%d>\n"
                "<tr valign=top>\n<!-- Begin Main Body Content Cell -->\n<td class=\"MAIN\">\n"
                "<!-- Begin Header Table -->\n",
                kMainWidth);
    HtmlAppendf(page,
                "\n<table border=0 cellspacing=0 cellpadding=0 width=%d>\n<tr>\n<td class=HEADER height=%d "
                "valign=top >\n<img border=0 src='",
                kMainWidth, kHeaderHeight);
    page += HtmlText(image);
    HtmlAppendf(page, "' width=%d height=%d>\n</td>\n</tr>\n</table>\n", kMainWidth, kHeaderHeight);
    profile.m_strLogoImage = image;

    const BOOL bEpate = profile.m_bEPATE;
    if (property.GetIncludeSummary()) {
        WriteSiteSummary(page);
        if (m_source.GetBreakAfterSummary() || bEpate)
            page += kHtmlPageBreak;
    }
    if (property.GetIncludeStat()) {
        WriteDataSummary(page);
        if (m_source.GetBreakAfterStatistics() || bEpate)
            page += kHtmlPageBreak;
    }
    if (property.GetIncludeGraph()) {
        WriteGraphImages(page);
        if (m_source.GetBreakAfterGraph() || bEpate)
            page += kHtmlPageBreak;
    }
    if (property.GetIncludeData()) {
        const CString noteFile = ProjectNoteFile();
        if (FileExists(noteFile))
            m_source.ReadFieldNotes(noteFile);
        WriteDataTable(page);
    }
    page += "</table>\n<!-- End Main Body Table -->\n</center>\n</body>\n</html>";

    if (!HtmlWriteWholeFile(path, page)) {
        GetShellServices().GetDebugObj().DiagPrintf("OutputToHTMLFile(): Fail to write HTML file '%s'.",
                                                    path.GetString());
        return 0;
    }
    return 1;
}

void CMirelHtmlPage::WriteStyleSheet(CString& page) const
{
    static const char* const kRules[] = {
        ".MAIN { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 1; "
        "border-left-style: solid; border-left-color: #A3A3A3; border-left-width: 1; border-top-style: solid; "
        "border-top-color: #A3A3A3; border-top-width: 1; border-bottom-style: solid; border-bottom-color: #A3A3A3; "
        "border-bottom-width: 1; background-color: #FFFFFF; padding: 4px }\n",
        ".HEADER { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 0; "
        "border-left-style: solid; border-left-color: #A3A3A3; border-left-width: 0; border-top-style: solid; "
        "border-top-color: #A3A3A3; border-top-width: 0; border-bottom-style: solid; border-bottom-color: #A3A3A3; "
        "border-bottom-width: 0; background-color: #FFFFFF }\n",
        ".INFO { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 1; "
        "border-left-style: solid; border-left-color: #A3A3A3; border-left-width: 1; border-top-style: solid; "
        "border-top-color: #A3A3A3; border-top-width: 1; border-bottom-style: solid; border-bottom-color: #A3A3A3; "
        "border-bottom-width: 1; background-color: #FFFFFF }\n",
        ".DPROFILE { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 1; "
        "border-left-style: solid; border-left-color: #A3A3A3; border-left-width: 1; border-bottom-style: solid; "
        "border-bottom-color: #A3A3A3; border-bottom-width: 1; background-color: #FFFFFF }\n",
        ".SITE_INFO { padding-top: 6px; padding-bottom: 6px; padding-left: 3px; padding-right: 3px; "
        "background-color: #FFFFFF }\n",
        ".SITE_HEADER { padding-top: 6px; padding-bottom: 6px; padding-left: 3px; padding-right: 3px; "
        "background-color: #ECECEC; font-weight: bold; border-bottom-style: solid; border-bottom-color: #A3A3A3; "
        "border-bottom-width: 1 }\n",
        ".SITE_MISC { padding-top: 6px; padding-bottom: 6px; padding-left: 3px; padding-right: 3px; "
        "background-color: #ECECEC; font-weight: bold; border-top-style: solid; border-top-color: #A3A3A3; "
        "border-top-width: 1; border-bottom-style: solid; border-bottom-color: #A3A3A3; border-bottom-width: 1 }\n",
        ".SUMMARY { border-left-style: solid; border-left-color: #A3A3A3; border-left-width: 1; "
        "border-top-style: solid; border-top-color: #A3A3A3; border-top-width: 1; background-color: #FFFFFF }\n",
        ".SUMMARY_CELL_TOP { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 1; "
        "border-bottom-style: solid; border-bottom-color: #A3A3A3; border-bottom-width: 1; padding-top: 6px; "
        "padding-bottom: 6px; padding-left: 3px; padding-right: 3px; background-color: #ECECEC; "
        "font-weight: bold }\n",
        ".SUMMARY_CELL { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 1; "
        "border-bottom-style: solid; border-bottom-color: #A3A3A3; border-bottom-width: 1; padding-top: 3px; "
        "padding-bottom: 3px; padding-left: 3px; padding-right: 3px; background-color: #FFFFFF }\n",
        ".SUMMARY_CELL_INS { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 1; "
        "border-bottom-style: solid; border-bottom-color: #A3A3A3; border-bottom-width: 1; padding-top: 3px; "
        "padding-bottom: 3px; padding-left: 3px; padding-right: 3px; background-color: #FFFFFF; "
        "font-weight: bold }\n",
        ".SUMMARY_CELL_PARA { border-right-style: solid; border-right-color: #A3A3A3; border-right-width: 1; "
        "border-bottom-style: solid; border-bottom-color: #A3A3A3; border-bottom-width: 1; padding-top: 3px; "
        "padding-bottom: 3px; padding-left: 15px; padding-right: 3px; background-color: #FFFFFF }\n",
        ".FOOTER { border-bottom-style: solid; border-bottom-color: #A3A3A3; border-bottom-width: 1; "
        "padding-top: 3px; padding-bottom: 6px; padding-left: 3px; padding-right: 3px; background-color: #FFFFFF }\n",
        ".DATA { border-left-style: solid; border-left-color: #A3A3A3; border-left-width: 1; border-top-style: solid; "
        "border-top-color: #A3A3A3; border-top-width: 1 }\n",
        ".DATA_CELL { background-color: #EFEFEF; padding: 3px; border-right-style: solid; "
        "border-right-color: #A3A3A3; border-right-width: 1; border-bottom-style: solid; "
        "border-bottom-color: #A3A3A3; border-bottom-width: 1 }\n",
        ".TEXTENTRY { border-top: thin; width: 80px; color: black; border-bottom: 1px dotted; "
        "border-right-style: none; border-left-style: none; height: 10px; text-align: left; "
        "background-color: white; font-family: Helvetica; font-size: 11px }\n",
        ".DATA_CELL2 { background-color: #E2E2E2; padding: 3px; border-right-style: solid; "
        "border-right-color: #A3A3A3; border-right-width: 1; border-bottom-style: solid; "
        "border-bottom-color: #A3A3A3; border-bottom-width: 1 }\n",
        "body { margin-top: 6; margin-bottom: 6; padding: 0; background-color: #FFFFFF }\n",
    };
    for (const char* rule : kRules)
        page += rule;
    HtmlAppendf(page, "td { font-family:Verdana;\n font-size:%ldpx;\n }", 11L);
}

CString CMirelHtmlPage::ChooseHeaderImage()
{
    CAppProfile& profile = HtmlProfile();
    const CString work = m_source.GetWorkFolder();
    const CString defaultImage = MakeShippedProgramPath(kHtmlPageDefaultImage, PATH_SYSTEM);
    CString image = defaultImage;

    const CString defCopy = work + kHtmlPageDefImageCopy;
    if (!FileExists(defCopy)) {
        if (HtmlCopyFile(defaultImage, defCopy))
            image = kHtmlPageDefImageCopy;
    } else {
        image = kHtmlPageDefImageCopy;
    }
    const CString logoSetting = profile.m_strLogoImage;
    if (!logoSetting.IsEmpty()) {
        if (FileExists(logoSetting))
            image = logoSetting;
        if (FileExists(work + logoSetting))
            image = logoSetting;
    }
    const CString logo = m_source.GetSummary().GetText(CSummaryProperty::kLogoFile);
    if (!logo.IsEmpty()) {
        image = logo;
        const CString name = ExtractFileName(logo);
        const CString target = work + "IMG/" + name;
        if (!FileExists(target)) {
            if (HtmlCopyFile(logo, target))
                image = "IMG/" + name;
        } else {
            // A fresh copy each page, so a changed logo of the same name shows.
            DeleteFile(target);
            HtmlCopyFile(logo, target);
            image = "IMG/" + name;
        }
    }
    return image;
}

void CMirelHtmlPage::WriteSiteSummary(CString& page)
{
    const CSummaryProperty& summary = m_source.GetSummary();
    HtmlAppendf(page,
                "\n<p style=\"margin-top: -2; margin-bottom: -6\">&nbsp;</p>\n<!-- Begin Report Information Table "
                "-->\n<table border=0 cellspacing=0 cellpadding=0 width=%d>\n<tr>\n",
                kMainWidth);
    HtmlAppendf(page,
                "<td class=INFO valign=top width=%d>\n<!-- Site Information Table -->\n<table border=0 "
                "cellspacing=0 cellpadding=0 width=%d>\n<tr>\n",
                344, 344);
    HtmlAppendf(page,
                "<td width=%d class=SITE_HEADER colspan=2>Site Information</td>\n</tr>\n<tr>\n<td width=%d "
                "class=SITE_INFO valign=top style=\"%s\">Project:</td>\n",
                344, 95, kHtmlBottomRule);
    HtmlAppendf(page, "<td width=%d valign=middle style=\"%s\">", 247, kHtmlBottomRule);
    page += HtmlText(summary.GetText(CSummaryProperty::kProject));
    page += "</td>\n</tr>\n";
    HtmlAppendf(page, "<tr>\n<td width=%d class=SITE_INFO valign=top>Site:</td>\n<td width=%d class=SITE_INFO>", 95,
                247);
    page += HtmlText(summary.GetText(CSummaryProperty::kSite));
    page += "</td>\n</tr>";
    HtmlAppendf(page,
                "<tr>\n<td width=%d class=SITE_MISC colspan=2>Device Profile:</td>\n</tr>\n<tr>\n<td width=%d "
                "class=SITE_INFO colspan=2 valign=top>",
                342, 342);
    page += HtmlLines(summary.GetText(CSummaryProperty::kDeviceProfile), TRUE);
    page += "</td>\n</tr>\n</table> <!-- End Site Information Table --></td>";
    HtmlAppendf(page,
                "<td width=4>&nbsp;</td><td class=INFO valign=top width=%d>\n<!-- Report Summary Table -->\n<table "
                "border=0 cellspacing=0 cellpadding=0 width=%d>",
                344, 342);
    HtmlAppendf(page, "<tr><td width=%d class=SITE_HEADER colspan=2>Report Summary</td></tr>", 342);
    HtmlAppendf(page, "<tr><td width=%d class=SITE_INFO valign=top style=\"%s\">Content:</td>", 75, kHtmlBottomRule);
    HtmlAppendf(page, "<td width=%d class=SITE_INFO valign=top style=\"%s\">", 267, kHtmlBottomRule);
    page += HtmlText(m_source.GetReportPeriodText());
    page += "</td></tr>";
    HtmlAppendf(page, "<tr><td width=%d class=SITE_INFO valign=top >Author:</td><td width=%d class=SITE_INFO valign=top > ",
                75, 267);
    page += HtmlText(summary.GetText(CSummaryProperty::kAuthor));
    page += " </td></tr>";
    HtmlAppendf(page,
                "<tr><td width=%d class=SITE_MISC colspan=2>Site Description:</td></tr><tr><td width=%d "
                "class=SITE_INFO colspan=2 valign=top>",
                342, 342);
    page += HtmlLines(summary.GetText(CSummaryProperty::kSiteDescription), TRUE);
    page += "</td></tr>";
    page += "</table> <!-- End Report Summary Table --></td></tr></table>";
    HtmlAppendf(page,
                "<p style=\"margin-top: -3; margin-bottom: -6\">&nbsp;</p><table border=0 cellpadding=0 "
                "cellspacing=0 width=%d><tr><td class=INFO style=\"background-color: #ECECEC; padding: 3px;\" "
                "valign=top><p style=\"margin-top: 3; margin-bottom: 3\"><b>Report Notes:</b></p></td></tr>",
                kMainWidth);
    page += "<tr><td class=DPROFILE style=\"padding: 3px;\" valign=top> ";
    page += HtmlLines(summary.GetText(CSummaryProperty::kReportNotes), FALSE);
    page += " &nbsp; </td> </tr></table>";
    if (m_source.GetReportProperty().GetShowFieldNote())
        WriteFieldLog(page);
}

void CMirelHtmlPage::WriteFieldLog(CString& page)
{
    HtmlAppendf(page,
                "<p style=\"margin-top: 6; margin-bottom: 6\"><b>Field Log </b></p><table border=0 cellpadding=0 "
                "cellspacing=0 width=%d><tr><td class=SUMMARY valign=top width=%d>",
                kMainWidth, kMainWidth);
    const CString noteFile = ProjectNoteFile();
    const CString copy = FileExists(noteFile) ? m_source.ReadFieldNotes(noteFile) : CString();
    if (!copy.IsEmpty()) {
        page += "<xml id=\"korvane\" src=\"";
        page += HtmlText(ExtractFileName(copy));
        page += "\"></xml>";
        HtmlAppendf(page,
                    "<table border=0 cellpadding=0 cellspacing=0 width=%d datasrc=\"#korvane\"><THEAD><tr><td "
                    "class=SUMMARY_CELL_TOP width=%d valign=top>Date</td><td class=SUMMARY_CELL_TOP width=%d "
                    "valign=top>Comment</td></tr></THEAD>",
                    kTableWidth, kColumnWidth, kNoteColumnWidth);
        HtmlAppendf(page, "<tr><td class=SUMMARY_CELL width=%d valign=top>&nbsp;<span datafld=\"Time\"></span></td>",
                    kColumnWidth);
        HtmlAppendf(page,
                    "<td class=SUMMARY_CELL width=%d valign=top>&nbsp;<span datafld=\"Desc\"></span></td></tr>"
                    "</table></td></tr></table>",
                    kNoteColumnWidth);
        return;
    }
    HtmlAppendf(page,
                "<table border=0 cellpadding=0 cellspacing=0 width=%d><tr><td class=SUMMARY_CELL_TOP width=%d "
                "valign=top>Date</td><td class=SUMMARY_CELL_TOP width=%d valign=top>Comment</td></tr>",
                kTableWidth, kColumnWidth, kNoteColumnWidth);
    HtmlAppendf(page,
                "<tr><td class=SUMMARY_CELL width=%d valign=top>&nbsp;</td><td class=SUMMARY_CELL width=%d "
                "valign=top>&nbsp; </td></tr></table></td></tr></table>",
                kColumnWidth, kNoteColumnWidth);
}

void CMirelHtmlPage::WriteDataSummary(CString& page)
{
    static const char* const kHeadings[6] = {"Samples", "Total", "Avg", "Max", "Min", "Std"};
    const CReptStatOpt& options = m_source.GetStatOpt();
    for (int i = 0; i < 6; ++i)
        m_statColumns[i] = options.GetFlag(i);

    HtmlAppendf(page, "<p style=\"margin-top: 6; margin-bottom: 6\"><b>%s</b></p>", "Statistical Summary");
    HtmlAppendf(page, "<!-- Begin Data Summary Table --><table border=0 cellpadding=0 cellspacing=0 width=%d>",
                kMainWidth);
    HtmlAppendf(page,
                "<tr><td class=SUMMARY valign=top width=%d><table border=0 cellpadding=0 cellspacing=0 width=%d>",
                kMainWidth, kTableWidth);
    HtmlAppendf(page, "<tr><td class=SUMMARY_CELL_TOP width=%d valign=top>Parameter</td>", kColumnWidth);
    int nShown = 0;
    for (int i = 0; i < 6; ++i) {
        if (m_statColumns[i] == 0)
            continue;
        HtmlAppendf(page, "<td class=SUMMARY_CELL_TOP width=%d valign=top>%s</td>", kColumnWidth, kHeadings[i]);
        ++nShown;
    }
    page += "</tr>";

    const CString dateFmt = m_source.GetDateFormat();
    const CString timeFmt = m_source.GetTimeFormat();
    CString lastDevice;
    const void* lastKey = nullptr;
    for (int c = 0; c < m_source.GetColumnCount(); ++c) {
        const CReportPageColumn& column = m_source.GetColumn(c);
        if (c > 0 && column.GetDataKey() == lastKey)
            continue;
        lastKey = column.GetDataKey();
        const CString device = column.GetSourceName() + " ";
        if (c == 0 || device != lastDevice) {
            page += "<tr>";
            HtmlAppendf(page, "<td class=SUMMARY_CELL_INS width=%d valign=top>", kColumnWidth);
            page += HtmlText(device);
            page += "</td>";
            for (int i = 0; i < nShown; ++i)
                HtmlAppendf(page, "<td class=SUMMARY_CELL width=%d valign=top>&nbsp;</td>", kColumnWidth);
            page += "</tr>";
            lastDevice = device;
        }
        const CString unit = column.GetLongUnit();
        const CString parm = unit.IsEmpty() ? column.GetLongName() + " "
                                            : column.GetLongName() + " (" + unit + " ) ";
        page += "<tr>";
        HtmlAppendf(page, "<td class=SUMMARY_CELL_PARA width=%d valign=top>", kColumnWidth);
        page += HtmlText(parm);
        page += "</td>";
        const CStatisticObj& stats = column.GetStatistics();
        const int decimals = column.GetDecimals();
        for (int i = 0; i < 6; ++i) {
            if (m_statColumns[i] == 0)
                continue;
            switch (i) {
            case 0:
                HtmlAppendf(page, "<td class=SUMMARY_CELL width=%d valign=top>%ld</td>", kColumnWidth,
                            static_cast<long>(stats.GetCount()));
                break;
            case 1:
            case 2:
            case 5: {
                const double value = i == 1 ? stats.GetSum() : i == 2 ? stats.GetMean() : stats.GetStdDev();
                HtmlAppendf(page, "<td class=SUMMARY_CELL width=%d valign=top>%1.*f </td>", kColumnWidth, decimals,
                            value);
                break;
            }
            default: {
                const CTimeStampData& extreme = i == 3 ? stats.GetMax() : stats.GetMin();
                HtmlAppendf(page, "<td class=SUMMARY_CELL width=%d valign=top>%1.*f ", kColumnWidth, decimals,
                            extreme.GetValue());
                const CTime when = extreme.GetTime();
                const CString dateText = when.GetTime() == 0 ? CString("n/a") : when.Format(dateFmt);
                const CString timeText = when.GetTime() == 0 ? CString() : when.Format(timeFmt);
                page += "<p style=\"margin-top: 2; margin-bottom: 2\">";
                page += HtmlText(dateText);
                page += "</p><p style=\"margin-top: 2; margin-bottom: 2\">";
                page += HtmlText(timeText);
                page += "</p></td>";
                break;
            }
            }
        }
        page += "</tr>";
    }
    page += "</table></td></tr></table> <!-- End Data Summary Table -->";
}

CString CMirelHtmlPage::FormatFlaggedValue(const CTimeStampData& sample, int nDecimals)
{
    const DWORD flags = sample.GetStatus() & 0x7FFFFFFFu;
    const CAppProfile& profile = HtmlProfile();
    struct FlagTest {
        DWORD bit;
        BOOL bShow;
        const char* text;
    };
    const FlagTest tests[] = {
        {0x02, profile.m_bShowInvalidData, "-Invalid-"},
        {0x04, profile.m_bShowErrorData, "-Error-"},
        {0x08, profile.m_bShowDeleteData, "-Delete-"},
        {0x10, profile.m_bShowNoSensorCommData, "-NoComm-"},
        {0x20, profile.m_bShowDisableData, "-Disable-"},
        {0x40, profile.m_bShowSuspectData, "-Suspect-"},
        {0x80, profile.m_bShowBadData, "-Bad-"},
    };
    if (flags != 0) {
        for (const FlagTest& test : tests) {
            if ((flags & test.bit) == 0)
                continue;
            if (!test.bShow)
                return test.text;
            break;
        }
    }
    CString text;
    HtmlAppendf(text, "%1.*f", nDecimals, sample.GetValue());
    return text;
}

void CMirelHtmlPage::GetItemValueRange(int column, double& dMin, double& dMax) const
{
    const CReportPageColumn& item = m_source.GetColumn(column);
    const CStatisticObj& stats = item.GetStatistics();
    dMin = stats.GetMin().GetValue();
    dMax = stats.GetMax().GetValue();
    int d = item.GetDecimals() % 8;
    if (d < 0)
        d += 8;
    double resolution = 1.0;
    for (int i = 0; i < d; ++i)
        resolution /= 10.0;
    const double margin = (dMax - dMin) > resolution ? (dMax - dMin) * 0.1 : 2.0 * resolution;
    dMin -= margin;
    dMax += margin;
}

BOOL CMirelHtmlPage::CollectDataFiles(std::vector<CString>& files, const std::vector<CString>& folders)
{
    for (const CString& folder : folders) {
        CString upper = folder;
        upper.MakeUpper();
        if (upper.Find(".DATA/") <= 0)
            return FALSE;
        // The listing works on the real path: on this file system case
        // matters, so an upper-cased copy would name another folder.
        CString base = folder;
        if (base.Right(1) != "/")
            base += "/";
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(base.GetString()), error)) {
            std::error_code typeError;
            if (entry.is_regular_file(typeError))
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            files.push_back(base + name.c_str());
    }
    return TRUE;
}
