#include "model/CParmDB.h"

#include "core/CParser.h"
#include "core/CoreStrings.h"
#include "core/ProgramPaths.h"
#include "model/ParmStrings.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// The oldest group file layout this reader knows, and the versions that
// added lines to a group.
constexpr LONG kMinNIDFileVersion = 2;
constexpr LONG kAbbrVersion = 3;
constexpr LONG kParmTypeVersion = 4;
constexpr LONG kMinMaxVersion = 5;
constexpr LONG kGUIDVersion = 6;

// Groups that stand for the same quantity under different group ids.
// Compatibility of two parameters looks them up in this order.
constexpr std::array<std::initializer_list<WORD>, 20> kEquivGroupLists{{
    {28, 118, 161, 162, 163},
    {3, 151, 152, 153, 154},
    {60, 124, 424, 425},
    {16, 155},
    {62, 158},
    {133, 134},
    {147, 148, 149, 150},
    {4, 159, 175, 177},
    {5, 160, 176, 178},
    {20, 180, 181, 182},
    {9, 183, 184, 185},
    {10, 186, 187, 188},
    {38, 189, 190, 191},
    {39, 413, 414, 415, 462, 463, 464, 465},
    {438, 439, 440, 441, 466, 467, 468, 469},
    {426, 427, 428, 429, 474, 475, 476, 477},
    {434, 435, 436, 437, 470, 471, 472, 473},
    {130, 404, 407, 410},
    {131, 405, 408, 411},
    {132, 406, 409, 412},
}};

// The library's thousands of keys are put together at each start: plainly,
// not through the checked formatter.
CString KeyOf(const char* prefix, int nIndex)
{
    return CString((prefix + std::to_string(nIndex)).c_str());
}

// Column readers of a ParmID line: columns are separated by commas with
// optional blanks around them.
const char* TakeColumn(CParseToken& token, const char* pos)
{
    pos = SkipSpaces(pos);
    if (*pos == ',' || *pos == '\0') {
        token.m_szText[0] = '\0';
        token.m_nKind = TOKEN_NONE;
        return pos;
    }
    return ParseToken(token, pos, ',');
}

// The position after the next comma, or nullptr when the next non-blank
// character is not one.
const char* TakeComma(const char* pos)
{
    pos = SkipSpaces(pos);
    return *pos == ',' ? pos + 1 : nullptr;
}

// A decimal integer that may be followed by anything after a blank or a
// comma (the rest of a ParmID line is ignored).
bool TakeTrailingInt(const char* pos, int& value)
{
    pos = SkipSpaces(pos);
    char* end = nullptr;
    long parsed = std::strtol(pos, &end, 10);
    if (end == pos)
        return false;
    if (*end != '\0' && *end != ',' && *end != ' ' && *end != '\t')
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

template <class... Args>
void CParmDB::ReportReadFailure(const char* format, const Args&... args)
{
    CString message;
    message.Format(format, GetPathName().GetString(), static_cast<int>(GetLineCount()), args...);
    ReportParmReadFailure(message);
}

CParmDB::CParmDB() : CCfgFile()
{
    TakeLineBytesFromReadAhead();
}

CParmDB::~CParmDB()
{
    Reset();
}

BOOL CParmDB::Load()
{
    Reset();
    if (LoadYIDFile() && LoadNIDFile() && LoadCfgFile() && BuildEquivLists()) {
        BuildParmIDIndex();
        return TRUE;
    }
    Reset();
    return FALSE;
}

void CParmDB::Reset()
{
    m_ParmIDTable.DeleteAll();
    m_ParmIDScope.RemoveAll();
    m_Groups.DeleteAll();
    m_GroupIDScope.RemoveAll();
    m_AllGroupIDScope.RemoveAll();
    m_DorevorGroupIDScope.RemoveAll();
    m_BivioGroupIDScope.RemoveAll();
    m_EquivGroupLists.DeleteAll();
    m_ParmIDIndex.clear();
}

BOOL CParmDB::LoadYIDFile()
{
    return LoadSystemFile(YIDFileName, &CParmDB::ReadYIDFile);
}

BOOL CParmDB::LoadNIDFile()
{
    return LoadSystemFile(NIDFileName, &CParmDB::ReadNIDFile);
}

BOOL CParmDB::LoadCfgFile()
{
    return LoadSystemFile(CfgFileName, &CParmDB::ReadCfgFile);
}

BOOL CParmDB::LoadSystemFile(LPCTSTR lpszName, Reader reader)
{
    SetFileName(MakeShippedProgramPath(lpszName, PATH_SYSTEM));
    if (!OpenFile(OpenRead)) {
        ShowParmFileMessage(IDS_UNABLE_TO_OPEN_FILE, GetPathName());
        return FALSE;
    }
    BOOL bRead = (this->*reader)();
    Close();
    if (!bRead)
        ShowParmFileMessage(IDS_ERROR_READING_FILE, GetPathName());
    return bRead;
}

BOOL CParmDB::BuildEquivLists()
{
    m_EquivGroupLists.DeleteAll();
    for (const auto& groups : kEquivGroupLists) {
        auto pList = std::make_unique<CWordArray>();
        for (WORD group : groups)
            pList->Add(group);
        m_EquivGroupLists.Add(pList.release());
    }
    return TRUE;
}

// ---------------------------------------------------------------- _parm.yid

BOOL CParmDB::ReadYIDFile()
{
    if (!ReadFileVersion() || !ReadProgVersion())
        return FALSE;
    LONG nCount = 0;
    if (!ReadVar(nCount, "NumParm")) {
        ReportReadFailure("File '%s', line '%d'\nUnable to read NumParm");
        return FALSE;
    }
    for (int i = 0; i < nCount; ++i) {
        CParmIDRec* pRec = ReadParmIDLine(i);
        if (pRec == nullptr) {
            ReportReadFailure("File '%s', line '%d'\nFail creating parm '%d'", i);
            return FALSE;
        }
        m_ParmIDTable.Add(pRec);
    }
    return TRUE;
}

CParmIDRec* CParmDB::ReadParmIDLine(int nPosition)
{
    char* line = GetLineBuffer();
    if (!ReadLine(line, LineBufferSize, ';')) {
        ReportReadFailure("File '%s', line '%d'\nUnable to read line.");
        return nullptr;
    }
    auto pRec = std::make_unique<CParmIDRec>();
    CParseToken token;
    const char* pos = TakeColumn(token, line);
    if (token.m_nKind != TOKEN_INTEGER) {
        ReportReadFailure("File '%s', line '%d': %s\nExpecting integer in first column.", line);
        return nullptr;
    }
    int nID = std::atoi(token.m_szText);
    if (nID != nPosition) {
        ReportReadFailure("File '%s', line '%d': %s\nInvalid ID or ID out of sequence.Expecting '%d' found '%d'",
                          line, nPosition, nID);
        return nullptr;
    }
    pRec->m_nID = nID;
    for (CString& text : pRec->m_Texts) {
        const char* afterComma = TakeComma(pos);
        if (afterComma == nullptr) {
            ReportReadFailure("File '%s', line '%d': %s\nExpecting comma delimited column.", pos);
            return nullptr;
        }
        pos = TakeColumn(token, afterComma);
        if (token.m_nKind != TOKEN_STRING) {
            ReportReadFailure("File '%s', line '%d': %s\nExpecting string.", afterComma);
            return nullptr;
        }
        text = token.m_szText;
    }
    const char* afterComma = TakeComma(pos);
    if (afterComma == nullptr) {
        ReportReadFailure("File '%s', line '%d': %s\nExpecting comma delimited column.", pos);
        return nullptr;
    }
    if (!TakeTrailingInt(afterComma, pRec->m_nNumDP)) {
        ReportReadFailure("File '%s', line '%d': %s\nExpecting integer as NUM DP.", afterComma);
        return nullptr;
    }
    return pRec.release();
}

// ---------------------------------------------------------------- _parm.nid

BOOL CParmDB::ReadNIDFile()
{
    if (!ReadFileVersion())
        return FALSE;
    if (GetFileVersion() < kMinNIDFileVersion) {
        ShowParmFileMessage(IDS_OBSOLETE_NID_FILE);
        return FALSE;
    }
    if (!ReadProgVersion())
        return FALSE;
    LONG nCount = 0;
    if (!ReadVar(nCount, "NumGroup")) {
        ReportReadFailure("File '%s', line '%d'\nUnable to read NumGroup");
        return FALSE;
    }
    for (int g = 0; g < nCount; ++g) {
        CParmNID* pGroup = ReadGroup(g);
        if (pGroup == nullptr)
            return FALSE;
        m_Groups.Add(pGroup);
    }
    return TRUE;
}

CParmNID* CParmDB::ReadGroup(int nGroup)
{
    const LONG nVersion = GetFileVersion();
    CWordArray parmIDs;
    if (!ReadWordArray(parmIDs, KeyOf("Group", nGroup)) || parmIDs.GetSize() < 1) {
        ReportReadFailure("File '%s', line '%d'\nFail creating group '%d'", nGroup);
        return nullptr;
    }
    const int nUnits = parmIDs.GetSize();
    auto pGroup = std::make_unique<CParmNID>();
    pGroup->m_nIndex = nGroup;
    for (int u = 0; u < nUnits; ++u) {
        auto pUnit = std::make_unique<CUnitNID>();
        pUnit->m_wParmID = parmIDs[u];
        pGroup->m_Units.Add(pUnit.release());
    }

    CStringArray texts;
    if (!ReadStringArray(texts, KeyOf("Desc", nGroup), nUnits + 1)) {
        ReportReadFailure("File '%s', line '%d'\nFail reading desc for group '%d'", nGroup);
        return nullptr;
    }
    pGroup->m_strName = pGroup->m_strShortName = texts[0];
    for (int u = 0; u < nUnits; ++u) {
        CUnitNID* pUnit = pGroup->m_Units[u];
        pUnit->m_strName = pUnit->m_strShortName = texts[u + 1];
    }

    if (nVersion >= kAbbrVersion) {
        if (!ReadStringArray(texts, KeyOf("Abbr", nGroup), nUnits + 1)) {
            ReportReadFailure("File '%s', line '%d'\nFail reading abbr for group '%d'", nGroup);
            return nullptr;
        }
        pGroup->m_strShortName = texts[0];
        for (int u = 0; u < nUnits; ++u)
            pGroup->m_Units[u]->m_strShortName = texts[u + 1];
    }

    CDWordArray precisions;
    if (!ReadDWordArray(precisions, KeyOf("Prec", nGroup), nUnits)) {
        ReportReadFailure("File '%s', line '%d'\nFail reading prec for group '%d'", nGroup);
        return nullptr;
    }
    for (int u = 0; u < nUnits; ++u)
        pGroup->m_Units[u]->m_nPrecision = static_cast<int>(precisions[u]);

    if (!ReadVar(pGroup->m_dwAttrib, KeyOf("Attrib", nGroup))) {
        ReportReadFailure("File '%s', line '%d'\nFail reading Attrib for group '%d'", nGroup);
        return nullptr;
    }
    // A bad coefficient carries the real reader's own message only.
    if ((pGroup->m_dwAttrib & CParmNID::AttribHasCoefficients) != 0 && !ReadGroupCoefficients(*pGroup))
        return nullptr;

    if (nVersion >= kParmTypeVersion) {
        LONG nType = 0;
        if (!ReadVar(nType, "ParmType")) {
            ReportReadFailure("File '%s', line '%d'\nFail reading parmtype for group '%d'", nGroup);
            return nullptr;
        }
        pGroup->m_nParmType = nType;
    }

    if (nVersion >= kMinMaxVersion) {
        CArray<float, float> limits;
        if (!ReadFloatArray(limits, KeyOf("Min", nGroup), nUnits)) {
            ReportReadFailure("File '%s', line '%d'\nFail reading Min for group '%d'", nGroup);
            return nullptr;
        }
        for (int u = 0; u < nUnits; ++u)
            pGroup->m_Units[u]->m_fMin = limits[u];
        if (!ReadFloatArray(limits, KeyOf("Max", nGroup), nUnits)) {
            ReportReadFailure("File '%s', line '%d'\nFail reading Max for group '%d'", nGroup);
            return nullptr;
        }
        for (int u = 0; u < nUnits; ++u)
            pGroup->m_Units[u]->m_fMax = limits[u];
    }

    if (nVersion >= kGUIDVersion) {
        CWordArray guids;
        if (!ReadWordArray(guids, "GUID", nUnits)) {
            ReportReadFailure("File '%s', line '%d'\nFail reading GUID for group '%d'", nGroup);
            return nullptr;
        }
        for (int u = 0; u < nUnits; ++u)
            pGroup->m_Units[u]->m_wGUID = guids[u];
    }
    return pGroup.release();
}

BOOL CParmDB::ReadGroupCoefficients(CParmNID& group)
{
    const char* pos = GetReadCursor();
    for (int u = 1; u < group.m_Units.GetSize(); ++u) {
        double c[4] = {};
        for (double& value : c) {
            pos = ParseReal(value, pos);
            if (pos == nullptr)
                return FALSE;
        }
        CUnitNID* pUnit = group.m_Units[u];
        pUnit->m_ToBase.SetCoefficients(2, c[0], c[1]);
        pUnit->m_FromBase.SetCoefficients(2, c[2], c[3]);
    }
    return TRUE;
}

// ---------------------------------------------------------------- _parm.cfg

BOOL CParmDB::ReadCfgFile()
{
    if (!ReadFileVersion() || !ReadProgVersion())
        return FALSE;
    const int nParmIDs = m_ParmIDTable.GetSize();
    const int nGroups = m_Groups.GetSize();
    if (!ReadScope(m_ParmIDScope, "ParmIDScope", nParmIDs))
        return FALSE;
    if (!ReadScope(m_GroupIDScope, "GroupIDScope", nGroups))
        return FALSE;
    if (!ReadScope(m_AllGroupIDScope, "AllGroupIDScope", nGroups))
        return FALSE;
    ReadOptionalScope(m_DorevorGroupIDScope, "DorevorGroupIDScope", nGroups);
    ReadOptionalScope(m_BivioGroupIDScope, "BivioGroupIDScope", nGroups);
    return TRUE;
}

BOOL CParmDB::ReadScope(CMyWordArray& scope, LPCTSTR lpszName, int nLimit)
{
    CDWordArray values;
    if (!ReadDWordArray(values, lpszName)) {
        ReportReadFailure("File '%s', line '%d'\nUnable to read '%s'", lpszName);
        return FALSE;
    }
    // Values outside the table are dropped without a word; the list keeps
    // the others in file order, duplicates included.
    for (int i = 0; i < values.GetSize(); ++i) {
        if (values[i] < static_cast<DWORD>(nLimit))
            scope.Add(static_cast<WORD>(values[i]));
    }
    return TRUE;
}

void CParmDB::ReadOptionalScope(CMyWordArray& scope, LPCTSTR lpszName, int nLimit)
{
    // An absent optional line must leave the line in its place for the next
    // reader, so the key is looked at before the line is taken.
    if (!NextLineHasKey(lpszName)) {
        ReportReadFailure("File '%s', line '%d'\nUnable to read '%s'", lpszName);
        return;
    }
    CMyWordArray values;
    if (ReadScope(values, lpszName, nLimit))
        scope.Copy(values);
}

BOOL CParmDB::NextLineHasKey(LPCTSTR lpszName)
{
    const ULONGLONG position = GetPosition();
    const LONG nLineCount = m_nLineCount;
    char* line = GetLineBuffer();
    BOOL bHasKey = FALSE;
    if (ReadLine(line, LineBufferSize, ';')) {
        CParseToken token;
        ParseToken(token, line, ' ');
        bHasKey = token.m_nKind == TOKEN_IDENT && CString(token.m_szText) == lpszName;
    }
    Seek(static_cast<LONGLONG>(position), begin);
    m_nLineCount = nLineCount;
    return bHasKey;
}

// ---------------------------------------------------------------- ParmID index

void CParmDB::BuildParmIDIndex()
{
    m_ParmIDIndex.assign(0x10000, 0xFFFFFFFF);
    // Walk backwards so that the first unit carrying a ParmID is the one
    // left in the index.
    for (int g = m_Groups.GetSize() - 1; g >= 0; --g) {
        const CParmNID* pGroup = m_Groups[g];
        for (int u = pGroup->m_Units.GetSize() - 1; u >= 0; --u)
            m_ParmIDIndex[pGroup->m_Units[u]->m_wParmID] = MakeParmNID(g, u);
    }
}
