#include "drivers/instruments/lab/QRParser.h"

#include "drivers/instruments/lab/LabResultRegisters.h"

#include <sys/stat.h>

#include <optional>

using namespace labresult;

namespace {

constexpr const char* kReportElement = "QuantitationReport";
constexpr const char* kBlockElement = "QRData";

// "month/day/year hour:minute:second AM|PM"; the year as written.
std::optional<CTime> ReadReportDate(const CString& text)
{
    int n[6] = {};
    const char* p = nullptr;
    if (ScanInts(text, "%d/%d/%d %d:%d:%d ", n, 6, &p) < 6 || *p == '\0')
        return std::nullopt;
    int nHour = n[3];
    if (*p == 'P') {
        if (nHour >= 1 && nHour <= 11)
            nHour += 12;
    } else if (nHour == 12) {
        nHour = 0;
    }
    return MakeCheckedTime(n[2], n[0], n[1], nHour, n[4], n[5]);
}

// The file's last-write time, for a report whose own date does not read.
std::optional<CTime> FileWriteTime(LPCTSTR lpszPath)
{
    struct stat st {};
    if (lpszPath == nullptr || ::stat(lpszPath, &st) != 0)
        return std::nullopt;
    return CTime(static_cast<__time64_t>(st.st_mtime));
}

}  // namespace

BOOL QRParser::ReadFileDate(pugi::xml_node report)
{
    const pugi::xml_node fileList = CLabXmlDocument::FindElement(report, "FileList");
    if (!fileList) {
        DiagLine("Can't find 'QuantitationReport/FileList' tag");
        return FALSE;
    }
    const pugi::xml_node fileDate = CLabXmlDocument::FindElement(fileList, "FileDate");
    if (!fileDate) {
        DiagLine("Can't find 'QuantitationReport/FileList'/FileDate tag");
        return FALSE;
    }
    CString text;
    if (!CLabXmlDocument::ElementText(fileDate, text)) {
        DiagLine("Invalid 'FileDate' value in 'QuantitationReport/FileList/FileDate' tag");
        return FALSE;
    }
    const std::optional<CTime> date = ReadReportDate(text);
    if (!date)
        return FALSE;
    m_FileDate = *date;
    return TRUE;
}

pugi::xml_node QRParser::NextQRData(pugi::xml_node report, pugi::xml_node block)
{
    return block ? block.next_sibling(kBlockElement) : report.child(kBlockElement);
}

pugi::xml_node QRParser::FindComponent(pugi::xml_node report, const CString& name)
{
    for (pugi::xml_node block = NextQRData(report, {}); block; block = NextQRData(report, block)) {
        CString component;
        const pugi::xml_node element = CLabXmlDocument::FindElement(block, "Component");
        if (element && CLabXmlDocument::ElementText(element, component) && component == name)
            return block;
    }
    return {};
}

void QRParser::FillRegister(pugi::xml_node report, CModbusReg& reg)
{
    const CString& tag = reg.m_strXMLTag;
    const int nSlash = tag.Find('/');
    const CString component = nSlash < 0 ? CString() : tag.Left(nSlash);
    const CString elementName = nSlash < 0 ? tag : tag.Mid(nSlash + 1);
    const pugi::xml_node block = FindComponent(report, component);
    const pugi::xml_node element = block ? CLabXmlDocument::FindElement(block, elementName) : pugi::xml_node();
    CString text;
    if (!element || !element.first_child()) {
        reg.m_Value.Set(m_FileDate, kNoResultValue);
        reg.m_Value.SetStatus(kNoResultStatus);
        return;
    }
    double dValue = 0.0;
    if (CLabXmlDocument::ElementText(element, text) && ScanFloat(text, dValue, FALSE)) {
        reg.m_Value.ClearInvalid();
        reg.m_Value.Set(m_FileDate, dValue);
        return;
    }
    MarkResultError(reg, m_FileDate);
}

void QRParser::FillRegisters(pugi::xml_node report, CModbusRegArray& regs)
{
    for (int i = 0; i < regs.GetSize(); ++i) {
        CModbusReg& reg = *regs.GetAt(i);
        if (reg.m_strXMLTag.GetLength() > 1)
            FillRegister(report, reg);
    }
}

int QRParser::ParseQRFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    if (regs.GetSize() == 0) {
        DiagLine("Empty modbus register array");
        return 0;
    }
    CLabXmlDocument document;
    if (!document.Load(lpszPath))
        return 0;
    const pugi::xml_node report = CLabXmlDocument::FindFromRoot(document.Root(), kReportElement);
    if (!report)
        return 0;
    const CTime now = CTime::GetCurrentTime();
    ResetResultRegisters(regs, now, kNoResultValue, kNoResultStatus);
    if (!ReadFileDate(report))
        m_FileDate = FileWriteTime(lpszPath).value_or(now);
    FillRegisters(report, regs);
    WriteLastDataTimestamp(regs);
    return 1;
}
