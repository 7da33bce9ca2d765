#include "model/CDevLibDB.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kMaxNIDDigits = 15;

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// A decimal number at p; false when there is no digit.
bool TakeDecimal(const char*& p, int& nValue)
{
    p = SkipBlanks(p);
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    nValue = static_cast<int>(n);
    p = end;
    return true;
}

// The NID of a device line: "0x" and 1 to 15 hex digits, or up to 15
// decimal digits (none gives 0). Sixteen or more digits are refused.
bool TakeNID(const char*& p, DWORD& dwNID)
{
    p = SkipBlanks(p);
    const bool bHex = p[0] == '0' && p[1] == 'x';
    const char* digits = bHex ? p + 2 : p;
    int nDigits = 0;
    while (bHex ? std::isxdigit(static_cast<unsigned char>(digits[nDigits]))
                : std::isdigit(static_cast<unsigned char>(digits[nDigits])))
        ++nDigits;
    if (nDigits > kMaxNIDDigits || (bHex && nDigits == 0))
        return false;
    dwNID = nDigits == 0 ? 0 : static_cast<DWORD>(std::strtoull(digits, nullptr, bHex ? 16 : 10));
    p = digits + nDigits;
    return true;
}

// Folder text from the catalogue: '/' separators and a trailing '/'.
CString NormalizeFolder(CString folder)
{
    folder.Replace('\\', '/');
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += '/';
    return folder;
}

} // namespace

CString CDevLibGroup::GetImagePath(const CDevLibItem& item) const
{
    return IsAbsolutePath(item.m_strImage) ? item.m_strImage : m_strFolder + item.m_strImage;
}

int CDevLibGroup::GetFirstDocPosition(const CDevLibItem& item) const
{
    return item.m_DocFiles.GetSize() > 0 ? 0 : -1;
}

CString CDevLibGroup::GetNextDocPath(const CDevLibItem& item, int& nPosition) const
{
    if (nPosition < 0 || nPosition >= item.m_DocFiles.GetSize()) {
        nPosition = -1;
        return CString();
    }
    const CString& doc = item.m_DocFiles.GetAt(nPosition);
    ++nPosition;
    if (nPosition >= item.m_DocFiles.GetSize())
        nPosition = -1;
    return IsAbsolutePath(doc) ? doc : m_strFolder + doc;
}

CDevLibDB::CDevLibDB()
{
    SetFileName(MakeShippedFilePath(FileName));
}

CDevLibDB::~CDevLibDB() = default;

const CDevLibGroup* CDevLibDB::GetGroup(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_Groups.GetSize()) ? m_Groups.GetAt(nIndex) : nullptr;
}

BOOL CDevLibDB::Load()
{
    SetFileName(MakeShippedFilePath(FileName));
    if (!OpenFile(OpenRead)) {
        GetLogFile().LogPrintf("Unable to open file '%s'.", GetPathName());
        return FALSE;
    }
    m_Groups.DeleteAll();
    m_bEndOfLib = FALSE;
    if (ReadVersionLine())
        ReadGroups();
    Close();
    LoadRainGaugeTable();
    LoadSDI12Table();
    LoadRS232Table();
    LoadModbusTable();
    return TRUE;
}

BOOL CDevLibDB::ReadVersionLine()
{
    char buf[VersionLineSize];
    while (ReadLine(buf, sizeof(buf), ';')) {
        if (std::strstr(buf, "[Version") == nullptr)
            continue;
        const char* pEqual = std::strchr(buf, '=');
        int nVersion = 0;
        if (pEqual == nullptr)
            return FALSE;
        const char* p = SkipBlanks(pEqual + 1);
        if (*p == '-' || *p == '+') {
            const int nSign = *p == '-' ? -1 : 1;
            ++p;
            if (!TakeDecimal(p, nVersion))
                return FALSE;
            nVersion *= nSign;
        } else if (!TakeDecimal(p, nVersion)) {
            return FALSE;
        }
        m_nVersion = nVersion;
        return TRUE;
    }
    return FALSE;
}

BOOL CDevLibDB::ReadGroupHead(CString& mfgName, CString& folder)
{
    char buf[HeadLineSize];
    bool bFound = false;
    while (!bFound && ReadLine(buf, sizeof(buf), ';'))
        bFound = std::strcmp(buf, "[Device Library]") == 0;
    if (!bFound)
        return FALSE;

    // The keyword is written at the start of the line; the quoted text
    // follows it.
    if (!ReadLine(buf, sizeof(buf), ';') || std::strstr(buf, "Manufacturer=") == nullptr ||
        std::strlen(buf) < 13)
        return FALSE;
    CString rest(buf + 13);
    if (!CutQuotedString(mfgName, rest))
        return FALSE;

    if (!ReadLine(buf, sizeof(buf), ';') || std::strstr(buf, "Dir=") == nullptr || std::strlen(buf) < 4)
        return FALSE;
    rest = buf + 4;
    CString dir;
    if (!CutQuotedString(dir, rest))
        return FALSE;
    dir.Replace('\\', '/');
    folder = NormalizeFolder(MakeShippedFilePath(dir));
    return TRUE;
}

CString CDevLibDB::GetDefaultImage() const
{
    return ExtractFileFolder(GetPathName()) + "generic.bmp";
}

void CDevLibDB::ReadGroups()
{
    for (;;) {
        auto pGroup = std::make_unique<CDevLibGroup>();
        if (!ReadGroupHead(pGroup->m_strMfgName, pGroup->m_strFolder))
            return;
        int nResult = 0;
        for (;;) {
            auto pItem = std::make_unique<CDevLibItem>();
            nResult = ReadDeviceLine(*pItem);
            if (nResult != 1)
                break;
            if (pItem->m_strImage.IsEmpty())
                pItem->m_strImage = GetDefaultImage();
            pGroup->m_Devices.Add(pItem.release());
        }
        m_bEndOfLib = nResult == 0;
        if (!m_bEndOfLib)
            return; // the group is dropped, and nothing after it is read
        m_Groups.Add(pGroup.release());
    }
}

int CDevLibDB::ReadDeviceLine(CDevLibItem& item)
{
    char buf[DeviceLineSize];
    if (!ReadLine(buf, sizeof(buf), ';'))
        return -1;
    if (std::strstr(buf, "%endlib") != nullptr)
        return 0;
    if (std::strstr(buf, "Dev=") == nullptr || std::strlen(buf) < 4)
        return -1;
    return ParseDeviceLine(CString(buf + 4), item) ? 1 : -1;
}

BOOL CDevLibDB::ParseDeviceLine(const CString& line, CDevLibItem& item)
{
    const char* p = line.GetString();
    if (!TakeNID(p, item.m_dwNID))
        return FALSE;
    p = SkipBlanks(p);
    if (*p == '(') {
        ++p;
        if (!TakeDecimal(p, item.m_nImageWidth))
            return FALSE;
        p = SkipBlanks(p);
        if (*p++ != ',')
            return FALSE;
        if (!TakeDecimal(p, item.m_nImageHeight))
            return FALSE;
        p = SkipBlanks(p);
        if (*p++ != ')')
            return FALSE;
    }
    int nDocs = 1;
    const char* pCount = p;
    if (!TakeDecimal(pCount, nDocs))
        nDocs = 1;
    else
        p = pCount;

    CString rest(p);
    for (int i = 0; i < nDocs; ++i) {
        CString doc;
        if (!CutQuotedString(doc, rest))
            return FALSE;
        doc.Replace('\\', '/');
        item.m_DocFiles.Add(doc);
    }
    if (!CutQuotedString(item.m_strName, rest) || !CutQuotedString(item.m_strImage, rest))
        return FALSE;
    item.m_strImage.Replace('\\', '/');
    if (m_nVersion >= 1)
        return CutQuotedString(item.m_strDesc, rest);
    item.m_strDesc = item.m_strName;
    return TRUE;
}

BOOL CDevLibDB::LoadRainGaugeTable()
{
    BuildRainGaugeTable(m_RainGauges);
    return TRUE;
}

BOOL CDevLibDB::LoadSDI12Table()
{
    BuildSDI12Table(m_SDI12Devs);
    return TRUE;
}

BOOL CDevLibDB::LoadRS232Table()
{
    BuildRS232Table(m_RS232Devs);
    return TRUE;
}

BOOL CDevLibDB::LoadModbusTable()
{
    BuildModbusTable(m_ModbusDevs);
    return TRUE;
}
