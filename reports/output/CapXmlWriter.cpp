#include "reports/output/CapXmlWriter.h"

#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinTime.h"
#include "reports/output/ReportOutputMessage.h"
#include "reports/output/XmlOutputText.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace {

CString FormatCapUtc(LONG time, const char* format) { return CTime(static_cast<__time64_t>(time)).FormatGmt(format); }

CString FormatCapLocal(LONG time, const char* format) { return CTime(static_cast<__time64_t>(time)).Format(format); }

CString OrFallback(const CString& text, const CString& fallback) { return text.IsEmpty() ? fallback : text; }

// The identifier of an alert: the report's own when set, else one made of
// the project, the device, a counter value and the row.
CString MakeCapIdentifier(const CReportExportTable& table, const CReportExportItem& item, int row)
{
    if (!table.strCapIdentifier.IsEmpty())
        return table.strCapIdentifier;
    CString identifier;
    identifier.Format("%s_0x%04hx", table.strProjectUuid.GetString(), item.wDeviceId);
    CString unique;
    LARGE_INTEGER counter{};
    if (QueryPerformanceCounter(&counter))
        unique.Format("_0x%08x%08x", static_cast<unsigned>(counter.HighPart), static_cast<unsigned>(counter.LowPart));
    else
        unique = CTime::GetCurrentTime().Format("_%y%m%d%H%M%S");
    CString rowPart;
    rowPart.Format("_%ld", static_cast<long>(row));
    return identifier + unique + rowPart;
}

void AppendCapText(pugi::xml_node parent, const char* name, const CString& text, CXmlOutputText& xmlText)
{
    parent.append_child(name).text().set(xmlText.Make(text).GetString());
}

// Starts the alert document of a row whose header item is item.
pugi::xml_node StartCapAlert(pugi::xml_document& doc, const CReportExportTable& table, const CReportExportItem& item,
                             int row, LONG time, CXmlOutputText& xmlText)
{
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node alert = doc.append_child("alert");
    alert.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    alert.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    alert.append_attribute("xmlns") = kCapNamespace;
    AppendCapText(alert, "sender", table.strCapSender, xmlText);
    AppendCapText(alert, "identifier", MakeCapIdentifier(table, item, row), xmlText);
    const CString source = OrFallback(table.strCapInstrumentType, item.strDeviceName) + "," +
                           OrFallback(table.strCapStreamId, item.strSensorNodeName) + "," + table.strCapProjectId +
                           "," + table.strCapUserDefined;
    AppendCapText(alert, "source", source, xmlText);
    AppendCapText(alert, "sent", FormatCapUtc(time, "%Y-%m-%dT%H:%M:%S+00:00"), xmlText);
    return alert.append_child("info");
}

} // namespace

CString MakeCapAlertPath(LPCTSTR path, int nIndex)
{
    if (nIndex == 0)
        return path;
    const std::string full = path;
    const size_t slash = full.find_last_of("/\\");
    size_t dot = full.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = full.size();
    CString suffix;
    suffix.Format("_%d", nIndex + 1);
    return (full.substr(0, dot) + suffix.GetString() + full.substr(dot)).c_str();
}

int WriteCapXml(LPCTSTR path, CReportExportTable& table, const CReportExportOptions& options, BOOL bInteractive,
                std::vector<CString>& written)
{
    written.clear();
    CWaitCursor wait;
    LONG last = table.lastDataTime;
    GetDebugObj().DiagLine(FormatCapLocal(last, "Previous rept last data timestamp: %Y-%m-%d %H:%M:%S"));
    const int recordCount = table.GetRecordCount();
    // Alert files are named by the schedule's time or by their place in
    // the run ("_312"): one killed while being written leaves a temporary
    // that no later run of the same names may meet. Each run clears those
    // of every file of its kind (its extension) in its folder.
    RemoveStaleTemporariesOfKind(NormalizeWinPath(path));
    CXmlOutputText xmlText;
    for (int row = table.nFirstRow; row < recordCount; ++row) {
        bool first = true;
        LONG newLast = last;
        pugi::xml_document doc;
        pugi::xml_node info;
        CString headline;
        for (const CReportExportItem& item : table.items) {
            CTimeStampData sample = item.GetSample(row);
            const LONG time = static_cast<LONG>(sample.GetTime().GetTime());
            if (table.bContinueFromLast && time <= last)
                continue;
            if (first) {
                first = false;
                if (time > last)
                    newLast = time;
            }
            if (time < kExportEarliestTime)
                sample.SetNoData();
            if (!info && !sample.IsNoData())
                info = StartCapAlert(doc, table, item, row, time, xmlText);
            BOOL bNumeric = FALSE;
            const CString value = FormatExportValue(sample, item.nDecimals, options, bNumeric);
            if (!info || !bNumeric)
                continue;
            CString name = OrFallback(item.strCapSensorName, item.strLongName);
            if (name.IsEmpty())
                name = "unkonwn";
            const CString unit = OrFallback(item.strCapSensorUnit, item.strLongUnit);
            const CString level = item.strCapLevel.IsEmpty() ? CString("Green") : item.strCapLevel;
            headline += "\n\t\t\t" + name + ";" + value + ";" + unit + ";" + level + ";";
        }
        last = newLast;
        if (!info)
            continue;
        AppendCapText(info, "headline", headline + "\n\t\t", xmlText);
        CString circle;
        circle.Format("%1.7f,%1.7f 0", table.dCapLatitude, table.dCapLongitude);
        info.append_child("area").append_child("circle").text().set(circle.GetString());

        const CString alertPath = MakeCapAlertPath(path, static_cast<int>(written.size()));
        // Written beside and renamed: a failed or killed save keeps the old
        // alert file whole.
        std::ostringstream alertText;
        doc.save(alertText, "\t", pugi::format_indent, pugi::encoding_utf8);
        if (!ReplaceFileContent(NormalizeWinPath(alertPath), alertText.str())) {
            CString text;
            text.Format("Unable to create file '%s'.", alertPath.GetString());
            ReportOutputMessage(text, bInteractive);
            return 0;
        }
        written.push_back(alertPath);
    }
    table.lastDataTime = last;
    GetDebugObj().DiagLine(FormatCapLocal(last, "Current rept last data timestamp: %Y-%m-%d %H:%M:%S"));
    return 1;
}
