// The field notes of a report: the project's note file read into the
// document, and the report's own copy of the notes of its period in its
// work folder, which the HTML page binds.
//
// The project's note file has no enclosing element: it is read as the
// children of one. A note is kept only with a time that reads as a date:
// its time and text stay paired, one per Note element.

#include "reports/document/CMirelReportDoc.h"

#include "core/CDebugObj.h"
#include "core/FieldNoteFile.h"
#include "core/ShellServices.h"
#include "platform/afx/AtomicReplace.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <numeric>
#include <sstream>

namespace {

constexpr const char* kNoteElement = "Note";
constexpr const char* kTimeElement = "Time";
constexpr const char* kDescElement = "Desc";
constexpr const char* kWrapElement = "Korvane";

// Date and time forms a note's time may take, the written one first.
constexpr const char* kNoteTimeForms[] = {
    "%m/%d/%Y %H:%M:%S", "%m/%d/%Y %H:%M", "%m/%d/%Y", "%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d",
};

// A local time of the text's year, month, day, hour, minute and second;
// FALSE when the text is no date this program writes or reads.
BOOL ParseNoteTime(const CString& text, CTime& time)
{
    CString trimmed = text;
    trimmed.Trim();
    for (const char* form : kNoteTimeForms) {
        std::tm parts{};
        std::istringstream in(trimmed.GetString());
        in >> std::get_time(&parts, form);
        if (in.fail())
            continue;
        in >> std::ws;
        if (!in.eof())
            continue;
        const CTime value(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                          parts.tm_sec);
        if (value.GetTime() <= 0)
            continue;
        time = value;
        return TRUE;
    }
    return FALSE;
}

// The text and CDATA children of an element, joined.
CString ElementText(const pugi::xml_node& element)
{
    CString text;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return text;
}

BOOL ReadWholeFile(LPCTSTR lpszPath, std::string& content)
{
    std::ifstream in(lpszPath, std::ios::binary);
    if (!in)
        return FALSE;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return TRUE;
}

// The file's top-level nodes as the children of one wrapping element.
BOOL ParseWrappedNotes(LPCTSTR lpszPath, pugi::xml_document& doc)
{
    std::string content;
    if (!ReadWholeFile(lpszPath, content))
        return FALSE;
    const std::string wrapped = std::string("<") + kWrapElement + ">\n" + content + "</" + kWrapElement + ">";
    return doc.load_string(wrapped.c_str(), pugi::parse_default).status == pugi::status_ok;
}

int DaysInMonth(int nYear, int nMonth)
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const BOOL bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nMonth == 2 && bLeap ? 29 : kDays[(nMonth - 1) % 12];
}

} // namespace

BOOL CMirelReportDoc::ReadFieldNotes(LPCTSTR lpszSource, CString& resultPath)
{
    resultPath = m_strWorkFolder + kFieldNoteFileName;
    m_noteTimes.clear();
    m_noteTexts.clear();
    m_noteOrder.clear();

    pugi::xml_document doc;
    if (!ParseWrappedNotes(lpszSource, doc)) {
        // A missing or damaged note file is a report without notes.
        GetDebugObj().DiagPrintf("Field notes '%s' could not be read.", lpszSource);
        doc.reset();
        doc.append_child(kWrapElement);
    }
    pugi::xml_node root = doc.child(kWrapElement);
    // The project's identification and creation date open the file.
    for (int i = 0; i < 2; ++i) {
        pugi::xml_node first = root.first_child();
        while (first && first.type() != pugi::node_element)
            first = first.next_sibling();
        if (!first || CString(first.name()) == kNoteElement)
            break;
        root.remove_child(first);
    }
    for (const pugi::xpath_node& found : root.select_nodes(".//Note")) {
        const pugi::xml_node note = found.node();
        CTime time;
        if (!ParseNoteTime(ElementText(note.child(kTimeElement)), time))
            continue;
        m_noteTimes.push_back(time);
        m_noteTexts.push_back(ElementText(note.child(kDescElement)));
    }
    m_noteOrder.resize(m_noteTimes.size());
    std::iota(m_noteOrder.begin(), m_noteOrder.end(), 0);
    std::stable_sort(m_noteOrder.begin(), m_noteOrder.end(),
                     [this](int a, int b) { return m_noteTimes[static_cast<size_t>(a)] < m_noteTimes[static_cast<size_t>(b)]; });

    if (!doc.save_file(resultPath.GetString(), "  ", pugi::format_default | pugi::format_no_declaration)) {
        GetDebugObj().DiagPrintf("Fail opening file '%s'.", resultPath.GetString());
        return FALSE;
    }
    WriteReportFieldNotes(resultPath);
    return TRUE;
}

void CMirelReportDoc::WriteReportFieldNotes(LPCTSTR lpszPath)
{
    const CTimeSpan offset(::GetAppProfile().m_nBeginDayOffsetSec);
    const CTime ref = m_ReptProperty.GetRefTime();
    const int nYear = ref.GetYear();
    const int nMonth = ref.GetMonth();
    CTime from;
    CTime to;
    switch (m_ReptProperty.GetTimeLimitType()) {
    case CReptProperty::kTimeLimitDay:
        from = CTime(nYear, nMonth, ref.GetDay(), 0, 0, 0);
        to = CTime(nYear, nMonth, ref.GetDay(), 23, 59, 59);
        break;
    case CReptProperty::kTimeLimitMonth:
        from = CTime(nYear, nMonth, 1, 0, 0, 0);
        to = CTime(nYear, nMonth, DaysInMonth(nYear, nMonth), 23, 59, 59);
        break;
    case CReptProperty::kTimeLimitYear:
        from = CTime(nYear, 1, 1, 0, 0, 0);
        to = CTime(nYear, 12, 31, 23, 59, 59);
        break;
    case CReptProperty::kTimeLimitCustom:
        WriteFieldNotesXml(lpszPath, m_ReptProperty.GetFrom(), m_ReptProperty.GetTo());
        return;
    default:
        return;
    }
    WriteFieldNotesXml(lpszPath, from + offset, to + offset);
}

BOOL CMirelReportDoc::WriteFieldNotesXml(LPCTSTR lpszPath, CTime from, CTime to)
{
    CString content = "<korvane>\n";
    for (const int nNote : m_noteOrder) {
        const size_t n = static_cast<size_t>(nNote);
        const CTime time = m_noteTimes[n];
        if (!(from < time && time <= to))
            continue;
        content += "<Note>\n<Time>" + FieldNoteCData(time.Format("%m/%d/%Y %H:%M:%S")) + "</Time>\n<Desc>" +
                   FieldNoteCData(m_noteTexts[n]) + "</Desc>\n</Note>\n";
    }
    content += "</korvane>\n";
    // Written beside and renamed over the old copy, so a failed write keeps it.
    if (!ReplaceFileContent(lpszPath, content.GetString())) {
        GetDebugObj().DiagPrintf("Fail writing file '%s'.", lpszPath);
        return FALSE;
    }
    return TRUE;
}
