#include "drivers/instruments/lab/CESRFile.h"

#include "drivers/instruments/lab/LabResultRegisters.h"

#include "core/FileOperations.h"

#include <algorithm>
#include <sstream>

using namespace labresult;

namespace {

// Lines of the file, counted from 0.
constexpr std::size_t kTimeHeadingLine = 0;
constexpr std::size_t kTimeValueLine = 1;
constexpr std::size_t kTableHeadingLine = 2;
constexpr std::size_t kFirstRowLine = 3;

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The column (from 1, one more at each tab) in which the letters of word
// have all appeared in order since the start of the line; 0 when they
// never do.
int FindSpreadWord(const std::string& line, const char* word)
{
    int nColumn = 1;
    const char* next = word;
    for (char ch : line) {
        if (ch == '\t')
            ++nColumn;
        if (ch == *next && *++next == '\0')
            return nColumn;
    }
    return 0;
}

bool HasWord(const std::string& field)
{
    return field.find_first_not_of(" \t") != std::string::npos;
}

// "h:m:s word", the word saying AM or PM.
bool ReadClock(const std::string& field, int (&hms)[3], char& chHalf)
{
    const char* p = nullptr;
    if (ScanInts(field.c_str(), "%d:%d:%d ", hms, 3, &p) < 3 || *p == '\0')
        return false;
    chHalf = *p;
    return true;
}

void ApplyHalf(int& nHour, char chHalf)
{
    if ((chHalf == 'P' || chHalf == 'p') && nHour >= 1 && nHour <= 11)
        nHour += 12;
    else if ((chHalf == 'A' || chHalf == 'a') && nHour == 12)
        nHour = 0;
}

// A row holds the element when one of its cells is the element's name:
// "Pb" is not found in the row of "Pbx".
bool RowHoldsElement(const std::vector<std::string>& cells, const CString& element)
{
    for (std::string cell : cells) {
        const std::size_t first = cell.find_first_not_of(' ');
        const std::size_t last = cell.find_last_not_of(' ');
        cell = first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
        if (cell == element.GetString())
            return true;
    }
    return false;
}

}  // namespace

BOOL CESRFile::LoadLines()
{
    if (m_bLoaded)
        return TRUE;
    std::string text;
    const RegularFileRead read = ReadRegularFile(m_strPath, kMaxFileBytes, text);
    if (read == REGULAR_FILE_NOT_REGULAR)
        DiagLine("ESR input file '%s' is not a regular file.", m_strPath);
    if (read != REGULAR_FILE_READ) {
        DiagLine("Unable to open ESR input file '%s'\n", m_strPath);
        return FALSE;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_Lines.push_back(line);
    }
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CESRFile::ReadSampleTime()
{
    if (!LoadLines())
        return FALSE;
    if (m_Lines.size() <= kTimeHeadingLine) {
        DiagLine("Error reading time information in ESR inputfile '%s'\n", m_strPath);
        return FALSE;
    }
    const std::string& headings = m_Lines[kTimeHeadingLine];
    const int nDateColumn = FindSpreadWord(headings, "Date");
    const int nTimeColumn = FindSpreadWord(headings, "Time");
    // Without both columns there is no sample time to use.
    if (nDateColumn == 0 || nTimeColumn == 0 || m_Lines.size() <= kTimeValueLine) {
        DiagLine("Error reading sample time from file '%s'\n", m_strPath);
        return FALSE;
    }
    const std::vector<std::string> values = SplitTabs(m_Lines[kTimeValueLine]);
    int date[3] = {};
    int hms[3] = {};
    char chHalf = ' ';
    for (int nColumn = 1; nColumn <= std::max(nDateColumn, nTimeColumn); ++nColumn) {
        const std::string field = nColumn <= static_cast<int>(values.size()) ? values[nColumn - 1] : std::string();
        bool bRead = false;
        if (nColumn == nTimeColumn)
            bRead = ReadClock(field, hms, chHalf);
        else if (nColumn == nDateColumn)
            bRead = ScanInts(field.c_str(), "%d/%d/%d", date, 3) == 3;
        else
            bRead = HasWord(field);
        if (!bRead) {
            const bool bTimeField = nColumn == nTimeColumn || nColumn == nDateColumn;
            DiagLine(bTimeField ? "Error reading sample time from file '%s'\n"
                                : "Error reading misc. data from file '%s'\n",
                     m_strPath);
            return FALSE;
        }
    }
    ApplyHalf(hms[0], chHalf);
    const std::optional<CTime> time = MakeCheckedTime(date[2], date[0], date[1], hms[0], hms[1], hms[2]);
    if (!time) {
        DiagLine("Error reading sample time from file '%s'\n", m_strPath);
        return FALSE;
    }
    m_SampleTime = *time;
    return TRUE;
}

BOOL CESRFile::ReadHeader()
{
    if (!LoadLines())
        return FALSE;
    if (m_Lines.size() <= kTableHeadingLine) {
        DiagLine("Error reading header information in ESR inputfile '%s'\n", m_strPath);
        return FALSE;
    }
    m_Headings.clear();
    for (const std::string& heading : SplitTabs(m_Lines[kTableHeadingLine]))
        m_Headings.emplace_back(heading.c_str());
    return TRUE;
}

double CESRFile::GetElementValue(const CString& element, const CString& heading, BOOL& bNotANumber)
{
    bNotANumber = FALSE;
    int nColumn = -1;
    for (int i = 0; i < static_cast<int>(m_Headings.size()) && nColumn < 0; ++i) {
        if (m_Headings[i] == heading)
            nColumn = i;
    }
    if (nColumn < 0)
        return kNoValue;
    for (std::size_t nLine = kFirstRowLine; nLine < m_Lines.size(); ++nLine) {
        const std::vector<std::string> cells = SplitTabs(m_Lines[nLine]);
        // An element without a name takes the table's first row.
        if (!element.IsEmpty() && !RowHoldsElement(cells, element))
            continue;
        if (nColumn >= static_cast<int>(cells.size()))
            return kNoValue;
        double dValue = 0.0;
        if (ScanWholeNumber(cells[nColumn].c_str(), dValue))
            return dValue;
        bNotANumber = TRUE;
        return kNoValue;
    }
    DiagLine("Problem in file '%s' finding element '%s' \n", m_strPath, element);
    return kNoValue;
}

void CESRFile::FillRegisters(CModbusRegArray& regs)
{
    for (int i = 0; i < regs.GetSize(); ++i) {
        CModbusReg& reg = *regs.GetAt(i);
        if (reg.m_strXMLTag.GetLength() <= 1)
            continue;
        const int nSlash = reg.m_strXMLTag.Find('/');
        const CString element = nSlash < 0 ? CString() : reg.m_strXMLTag.Left(nSlash);
        const CString heading = nSlash < 0 ? reg.m_strXMLTag : reg.m_strXMLTag.Mid(nSlash + 1);
        BOOL bNotANumber = FALSE;
        const double dValue = GetElementValue(element, heading, bNotANumber);
        if (bNotANumber) {
            MarkResultError(reg, m_SampleTime);
        } else if (dValue > -99998.0) {
            reg.m_Value.ClearInvalid();
            reg.m_Value.Set(m_SampleTime, dValue);
        } else {
            reg.m_Value.Set(m_SampleTime, kNoResultValue);
            reg.m_Value.SetStatus(kNoResultStatus);
        }
    }
}

int CESRFile::Read(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    m_strPath = lpszPath != nullptr ? lpszPath : "";
    m_Lines.clear();
    m_bLoaded = FALSE;
    if (regs.GetSize() == 0) {
        DiagLine("Empty modbus register array");
        return 0;
    }
    if (!ReadSampleTime() || !ReadHeader())
        return 0;
    ResetResultRegisters(regs, CTime::GetCurrentTime(), kNoResultValue, kNoResultStatus);
    FillRegisters(regs);
    WriteLastDataTimestamp(regs);
    return 1;
}
