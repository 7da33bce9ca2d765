#include "reports/output/NdbcXmlWriter.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"
#include "reports/output/ReportOutputMessage.h"
#include "reports/output/XmlOutputText.h"

#include <pugixml.hpp>

#include <array>
#include <sstream>
#include <set>
#include <string>

namespace {

constexpr DWORD NdbcNid(DWORD parm, DWORD unit) { return (parm << 16) | unit; }

struct NdbcTagGroup {
    std::vector<DWORD> members;
    const char* tag;
};

// Searched in this order; the tag applies to the group's first member.
const std::vector<NdbcTagGroup>& NdbcTagGroups()
{
    static const std::vector<NdbcTagGroup> groups = {
        {{NdbcNid(0x30, 0), NdbcNid(0x34, 0), NdbcNid(0x36, 0), NdbcNid(0x32, 0)}, "wdir%d"},
        {{NdbcNid(0x2F, 0), NdbcNid(0x33, 0), NdbcNid(0x35, 0), NdbcNid(0x31, 0), NdbcNid(0xC0, 0),
         NdbcNid(0xC1, 0)}, "wspd%d"},
        {{NdbcNid(0xC3, 0)}, "gust%d"},
        {{NdbcNid(0x29, 1), NdbcNid(0x440, 1)}, "baro%d"},
        {{NdbcNid(0x26, 0), NdbcNid(0xBD, 0), NdbcNid(0xBE, 0), NdbcNid(0xBF, 0), NdbcNid(0x45D, 0),
         NdbcNid(0x45E, 0)}, "atmp%d"},
        {{NdbcNid(0x03, 0), NdbcNid(0x97, 0), NdbcNid(0x98, 0), NdbcNid(0x99, 0), NdbcNid(0x9A, 0)}, "wtmp%d"},
        {{NdbcNid(0x3A, 0)}, "dewpt%d"},
        {{NdbcNid(0x2B7, 0), NdbcNid(0x2EC, 0)}, "wvhgt"},
        {{NdbcNid(0x2B8, 0), NdbcNid(0x2ED, 0)}, "dompd"},
        {{NdbcNid(0x09, 0), NdbcNid(0xB7, 0), NdbcNid(0xB8, 0), NdbcNid(0xB9, 0), NdbcNid(0x269, 0),
         NdbcNid(0x422, 0), NdbcNid(0x423, 0), NdbcNid(0x424, 0), NdbcNid(0x425, 0)},
         "zox3|zox10"},
        {{NdbcNid(0x0A, 0), NdbcNid(0xBA, 0), NdbcNid(0xBB, 0), NdbcNid(0xBC, 0), NdbcNid(0x26A, 0),
         NdbcNid(0x2E5, 0), NdbcNid(0x426, 0), NdbcNid(0x427, 0), NdbcNid(0x428, 0), NdbcNid(0x429, 0)},
         "zox4|zox9"},
        {{NdbcNid(0x26F, 0), NdbcNid(0x1C, 0), NdbcNid(0xA1, 0), NdbcNid(0xA2, 0), NdbcNid(0xA3, 0),
         NdbcNid(0x76, 0)}, "ztrb%d"},
        {{NdbcNid(0x1D, 0), NdbcNid(0x223, 0)}, "zchl%d"},
        {{NdbcNid(0x3C, 0)}, "tide%d"},
        {{NdbcNid(0x37, 0)}, "srad%d"},
        {{NdbcNid(0x261, 0), NdbcNid(0x50, 0), NdbcNid(0x190, 0)}, "uv%03d"},
        {{NdbcNid(0x262, 0), NdbcNid(0x51, 0), NdbcNid(0x191, 0)}, "vv%03d"},
        {{NdbcNid(0x08, 0)}, "sp%03d"},
        {{NdbcNid(0x28, 0), NdbcNid(0x45F, 0), NdbcNid(0x460, 0)}, "rh%d"},
    };
    return groups;
}

const NdbcTagGroup* FindNdbcTagGroup(DWORD canonicalNid)
{
    for (const NdbcTagGroup& group : NdbcTagGroups()) {
        if (group.members.front() == canonicalNid)
            return &group;
    }
    return nullptr;
}

CString FormatNdbcUtc(LONG time, const char* format) { return CTime(static_cast<__time64_t>(time)).FormatGmt(format); }

CString FormatNdbcLocal(LONG time, const char* format) { return CTime(static_cast<__time64_t>(time)).Format(format); }

// Adds an element with a text when its name is a valid one; a name that is
// not is logged once per file and its element left out. Texts are made fit
// for XML first.
class NdbcElementWriter {
public:
    void AddText(pugi::xml_node parent, const char* name, const CString& text)
    {
        parent.append_child(name).text().set(m_text.Make(text).GetString());
    }

    void Add(pugi::xml_node parent, const CString& name, const CString& text)
    {
        if (!IsValidXmlElementName(name)) {
            if (m_refused.insert(name.GetString()).second) {
                CString line;
                line.Format("XML output: the tag '%s' is not a valid element name; its values are left out.",
                            name.GetString());
                GetLogFile().Log(line);
                GetDebugObj().DiagLine(line);
            }
            return;
        }
        AddText(parent, name.GetString(), text);
    }

private:
    std::set<std::string> m_refused;
    CXmlOutputText m_text;
};

} // namespace

DWORD GetCanonicalNid(DWORD dwNid)
{
    for (const NdbcTagGroup& group : NdbcTagGroups()) {
        for (DWORD member : group.members) {
            if (member == dwNid)
                return group.members.front();
        }
    }
    return dwNid;
}

std::vector<CString> MakeNdbcTags(const CReportExportTable& table)
{
    std::vector<CString> tags;
    std::vector<int> counters(NdbcTagGroups().size(), 0);
    for (const CReportExportItem& item : table.items) {
        CString tag;
        const NdbcTagGroup* group = FindNdbcTagGroup(GetCanonicalNid(item.dwNid));
        if (group != nullptr) {
            int& counter = counters[static_cast<size_t>(group - NdbcTagGroups().data())];
            ++counter;
            const std::string pattern = group->tag;
            const size_t bar = pattern.find('|');
            if (bar != std::string::npos)
                tag = (counter == 1 ? pattern.substr(0, bar) : pattern.substr(bar + 1)).c_str();
            else if (pattern.find('%') != std::string::npos)
                tag.Format(pattern.c_str(), counter);
            else
                tag = pattern.c_str();
        } else if (item.dwNid >= NdbcNid(0xC8, 0) && item.dwNid <= NdbcNid(0x12B, 0)) {
            tag.Format("tp%03d", static_cast<int>(item.dwNid >> 16) - 0xC8 + 1);
        }
        tags.push_back(tag);
    }
    return tags;
}

int WriteNdbcXml(LPCTSTR path, int nFormat, CReportExportTable& table, const CReportExportOptions& options,
                 BOOL bInteractive)
{
    (void)nFormat; // both formats wrap several messages in one root
    CWaitCursor wait;
    // The file is written beside the old one, which it replaces only once
    // whole: a failed or killed save keeps the old file.
    CAtomicReplace replace(NormalizeWinPath(path));
    CString failure;
    failure.Format("Unable to create file '%s'.", path);
    if (!replace.Begin()) {
        ReportOutputMessage(failure, bInteractive);
        return 0;
    }

    const std::vector<CString> autoTags = MakeNdbcTags(table);
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "ISO-8859-1";

    const int recordCount = table.GetRecordCount();
    const int rows = recordCount - table.nFirstRow;
    // A file without rows still holds one (empty) root element.
    pugi::xml_node root = rows != 1 ? doc.append_child("messages") : doc;

    LONG last = table.lastDataTime;
    GetDebugObj().DiagLine(FormatNdbcLocal(last, "Previous rept last data timestamp: %Y-%m-%d %H:%M:%S"));
    NdbcElementWriter writer;
    const bool globalTagsPaired = table.globalTagNames.size() == table.globalTagValues.size();
    for (int row = table.nFirstRow; row < recordCount; ++row) {
        bool headerWritten = false;
        bool first = true;
        LONG newLast = last;
        pugi::xml_node message = root.append_child("message");
        writer.AddText(message, "station", table.strStationId);
        pugi::xml_node met;
        for (size_t i = 0; i < table.items.size(); ++i) {
            const CReportExportItem& item = table.items[i];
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
            if (!headerWritten && !sample.IsNoData()) {
                message.append_child("date").text().set(
                    (FormatNdbcUtc(time, "%m/%d/%Y") + " " + FormatNdbcUtc(time, "%H:%M:%S")).GetString());
                met = message.append_child("met");
                if (globalTagsPaired) {
                    for (size_t t = 0; t < table.globalTagNames.size(); ++t)
                        writer.Add(met, table.globalTagNames[t], table.globalTagValues[t]);
                }
                headerWritten = true;
            }
            BOOL bNumeric = FALSE;
            const CString value = FormatExportValue(sample, item.nDecimals, options, bNumeric);
            if (!item.strNdbcDepthTag.IsEmpty() && !item.strNdbcDepthValue.IsEmpty())
                writer.Add(headerWritten ? met : message, item.strNdbcDepthTag, item.strNdbcDepthValue);
            CString tag = item.strNdbcTag.IsEmpty() ? autoTags[i] : item.strNdbcTag;
            if (tag.IsEmpty())
                tag = "undefined_parameter";
            if (headerWritten && (bNumeric || options.bIncludeFlaggedValueTag)) {
                writer.Add(met, tag, value);
                if (options.bDuplicateWtmp1ForTp001 && tag == "tp001")
                    writer.Add(met, "wtmp1", value);
            }
        }
        last = newLast;
    }

    std::ostringstream text;
    doc.save(text, "", pugi::format_indent, pugi::encoding_latin1);
    const std::string bytes = text.str();
    if (!replace.Write(bytes.data(), bytes.size()) || !replace.Commit()) {
        ReportOutputMessage(failure, bInteractive);
        return 0;
    }
    table.lastDataTime = last;
    GetDebugObj().DiagLine(FormatNdbcLocal(last, "Current rept last data timestamp: %Y-%m-%d %H:%M:%S"));
    return 1;
}
