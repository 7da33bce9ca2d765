#include "core/CCfgFile.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CParser.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The longest count an array line can carry: every element needs at least
// one character and a blank on a line of LineBufferSize characters. A larger
// stored count is damage, not data.
constexpr int kMaxLineArrayCount = CBaseFile::LineBufferSize / 2;

// Decimal text as the 32-bit atol converts it: leading blanks, an optional
// sign, digits up to the first other character, clamped to the LONG range.
LONG Atol32(const char* text)
{
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<LONG>(value);
}

// "0x" and hex digits; false when no digit follows the prefix.
bool ScanHex(const char* text, DWORD& value)
{
    if (std::strncmp(text, "0x", 2) != 0 || text[2] == '\0')
        return false;
    char* end = nullptr;
    unsigned long long parsed = std::strtoull(text + 2, &end, 16);
    if (end == text + 2)
        return false;
    value = static_cast<DWORD>(parsed);
    return true;
}

// The text of a failure message as one log line.
CString AsLogLine(CString message)
{
    message.Replace('\n', ' ');
    return message;
}

} // namespace

CCfgFile::CCfgFile() : CBaseFile("")
{
}

CCfgFile::CCfgFile(LPCTSTR lpszFileName) : CBaseFile(lpszFileName != nullptr ? lpszFileName : "")
{
}

template <class... Args>
void CCfgFile::Fail(const char* format, const Args&... args)
{
    CString message;
    message.Format(format, m_strPath.GetString(), static_cast<int>(m_nLineCount), args...);
    GetLogFile().Log(AsLogLine(message));
    GetDebugObj().DebugMsgBox("%s", message.GetString());
}

void CCfgFile::FailAt(const char* format, const char* pos, LPCTSTR name)
{
    const char* rest = pos != nullptr ? pos : "";
    if (name != nullptr)
        Fail(format, rest, name);
    else
        Fail(format, rest);
}

BOOL CCfgFile::NextLine()
{
    char* line = GetLineBuffer();
    m_pReadCursor = line;
    if (!ReadLine(line, LineBufferSize, ';'))
        return FALSE;
    m_pReadCursor = line;
    return TRUE;
}

BOOL CCfgFile::TakeVarHead(LPCTSTR name, const VarTexts& texts)
{
    if (!NextLine()) {
        Fail(texts.readFail, name);
        return FALSE;
    }
    CParseToken token;
    m_pReadCursor = ParseToken(token, m_pReadCursor, ' ');
    if (token.m_nKind == TOKEN_NONE) {
        Fail(texts.noToken, name);
        return FALSE;
    }
    if (std::strcmp(token.m_szText, name) != 0) {
        if (texts.hasFound)
            Fail(texts.wrongName, name, token.m_szText);
        else
            Fail(texts.wrongName, name);
        return FALSE;
    }
    m_pReadCursor = ParseToken(token, m_pReadCursor, ' ');
    if (token.m_nKind != TOKEN_EQUAL) {
        Fail(texts.noEquals, name);
        return FALSE;
    }
    return TRUE;
}

namespace {

constexpr const char* kNumericExpected = "File '%s', line '%d', var '%s=n'\nExpecting numeric";

} // namespace

BOOL CCfgFile::ReadIntVar(LONG& value, LPCTSTR name)
{
    static constexpr VarTexts texts{
        "File '%s', line '%d', var '%s'\nReadVar() fail reading line",
        "File '%s', line '%d', var '%s'\nExpecting var token",
        "File '%s', line '%d', var '%s'\nExpecting var",
        false,
        "File '%s', line '%d', var '%s='\nExpecting var",
    };
    if (!TakeVarHead(name, texts))
        return FALSE;
    CParseToken token;
    m_pReadCursor = ParseToken(token, m_pReadCursor, ' ');
    if (token.m_nKind == TOKEN_INTEGER) {
        value = Atol32(token.m_szText);
        return TRUE;
    }
    DWORD hex = 0;
    if (token.m_nKind == TOKEN_HEX && ScanHex(token.m_szText, hex)) {
        value = static_cast<LONG>(hex);
        return TRUE;
    }
    Fail(kNumericExpected, name);
    return FALSE;
}

template <class T>
BOOL CCfgFile::ReadIntVarAs(T& value, LPCTSTR name)
{
    LONG v = 0;
    if (!ReadIntVar(v, name))
        return FALSE;
    value = static_cast<T>(v);
    return TRUE;
}

BOOL CCfgFile::ReadVar(LONG& value, LPCTSTR name)
{
    return ReadIntVar(value, name);
}

BOOL CCfgFile::ReadVar(DWORD& value, LPCTSTR name)
{
    return ReadIntVarAs(value, name);
}

BOOL CCfgFile::ReadVar(SHORT& value, LPCTSTR name)
{
    return ReadIntVarAs(value, name);
}

BOOL CCfgFile::ReadVar(WORD& value, LPCTSTR name)
{
    return ReadIntVarAs(value, name);
}

BOOL CCfgFile::ReadVar(BYTE& value, LPCTSTR name)
{
    return ReadIntVarAs(value, name);
}

BOOL CCfgFile::ReadVar(float& value, LPCTSTR name)
{
    static constexpr VarTexts texts{
        "File '%s', line '%d', var '%s'\nReadVar() fail reading line",
        "File '%s', line '%d', var '%s'\nExpecting var token",
        "File '%s', line '%d', var '%s'\nExpecting var",
        false,
        "File '%s', line '%d', var '%s='\nExpecting var",
    };
    if (!TakeVarHead(name, texts))
        return FALSE;
    CParseToken token;
    m_pReadCursor = ParseToken(token, m_pReadCursor, ' ');
    if (token.m_nKind != TOKEN_INTEGER) {
        Fail(kNumericExpected, name);
        return FALSE;
    }
    value = static_cast<float>(std::atof(token.m_szText));
    return TRUE;
}

BOOL CCfgFile::ReadStringVar(CString& value, LPCTSTR name, BOOL bRaw)
{
    static constexpr VarTexts texts{
        "File '%s', line '%d'\nFail reading String var '%s'",
        "File '%s', line '%d'\nExpecting String var '%s'",
        "File '%s', line '%d'\nExpecting String var '%s' but found '%s'",
        true,
        "File '%s', line '%d'\nExpecting String var '%s='",
    };
    if (!TakeVarHead(name, texts))
        return FALSE;
    if (bRaw) {
        value = m_pReadCursor;
        m_pReadCursor += std::strlen(m_pReadCursor);
        return TRUE;
    }
    // The quoted value is taken straight from the line rather than as a
    // token: a token stops at 128 characters, and a longer value that the
    // writer stored must read back instead of ending the load.
    const char* open = SkipSpaces(m_pReadCursor);
    if (*open != '"') {
        Fail("File '%s', line '%d'\nExpecting String for String var '%s=s'", name);
        return FALSE;
    }
    const char* close = std::strchr(open + 1, '"');
    if (close == nullptr) {
        // Unterminated, as a line cut by the writer: the rest of the line.
        value = open + 1;
        m_pReadCursor = open + std::strlen(open);
        return TRUE;
    }
    value = CString(open + 1, static_cast<int>(close - open - 1));
    m_pReadCursor = close + 1;
    return TRUE;
}

BOOL CCfgFile::ReadArrayCount(int& nCount, LPCTSTR name, const char* sizeText)
{
    if (nCount == -1) {
        CParseToken token;
        m_pReadCursor = ParseToken(token, m_pReadCursor, ' ');
        if (token.m_nKind != TOKEN_INTEGER) {
            Fail(sizeText, name);
            return FALSE;
        }
        nCount = Atol32(token.m_szText);
        if (nCount < 0 || nCount > kMaxLineArrayCount) {
            Fail(sizeText, name);
            return FALSE;
        }
        return TRUE;
    }
    if (nCount < 0) {
        Fail(sizeText, name);
        return FALSE;
    }
    return TRUE;
}

namespace {

// Reads count elements of one kind into an array that already has its size.
template <class Array, class Accept, class Convert>
bool ReadElements(const char*& cursor, Array& values, int nCount, Accept accept, Convert convert)
{
    for (int i = 0; i < nCount; ++i) {
        CParseToken token;
        cursor = ParseToken(token, cursor, ' ');
        if (!accept(token.m_nKind))
            return false;
        values[i] = convert(token.m_szText);
    }
    return true;
}

bool IsInteger(int kind)
{
    return kind == TOKEN_INTEGER;
}

} // namespace

BOOL CCfgFile::ReadWordArray(CWordArray& values, LPCTSTR name, int nCount)
{
    static constexpr VarTexts texts{
        "File '%s', line '%d'\nFail reading w array var '%s'",
        "File '%s', line '%d'\nExpecting w array var '%s'",
        "File '%s', line '%d'\nExpecting w array var '%s' but found '%s'",
        true,
        "File '%s', line '%d'\nExpecting w array var '%s='",
    };
    if (!TakeVarHead(name, texts))
        return FALSE;
    if (!ReadArrayCount(nCount, name, "File '%s', line '%d'\nExpecting size in w Array var '%s=n'"))
        return FALSE;
    values.SetSize(nCount);
    if (!ReadElements(m_pReadCursor, values, nCount, IsInteger,
                      [](const char* t) { return static_cast<WORD>(Atol32(t)); })) {
        Fail("File '%s', line '%d'\nExpecting w in w array var '%s'", name);
        return FALSE;
    }
    return TRUE;
}

BOOL CCfgFile::ReadDWordArray(CDWordArray& values, LPCTSTR name, int nCount)
{
    static constexpr VarTexts texts{
        "File '%s', line '%d'\nFail reading dw array var '%s'",
        "File '%s', line '%d'\nExpecting dw array var '%s'",
        "File '%s', line '%d'\nExpecting dw array var '%s' but found '%s'",
        true,
        "File '%s', line '%d'\nExpecting dw array var '%s='",
    };
    if (!TakeVarHead(name, texts))
        return FALSE;
    if (!ReadArrayCount(nCount, name, "File '%s', line '%d'\nExpecting size in dw Array var '%s=n'"))
        return FALSE;
    values.SetSize(nCount);
    if (!ReadElements(m_pReadCursor, values, nCount, IsInteger,
                      [](const char* t) { return static_cast<DWORD>(Atol32(t)); })) {
        Fail("File '%s', line '%d'\nExpecting dw in dw array var '%s'", name);
        return FALSE;
    }
    return TRUE;
}

BOOL CCfgFile::ReadFloatArray(CArray<float, float>& values, LPCTSTR name, int nCount)
{
    static constexpr VarTexts texts{
        "File '%s', line '%d'\nFail reading float array var '%s'",
        "File '%s', line '%d'\nExpecting float array var '%s'",
        "File '%s', line '%d'\nExpecting float array var '%s' but found '%s'",
        true,
        "File '%s', line '%d'\nExpecting float array var '%s='",
    };
    if (!TakeVarHead(name, texts))
        return FALSE;
    if (!ReadArrayCount(nCount, name, "File '%s', line '%d'\nExpecting size in float Array var '%s=n'"))
        return FALSE;
    values.SetSize(nCount);
    auto isNumber = [](int kind) { return kind == TOKEN_INTEGER || kind == TOKEN_REAL; };
    if (!ReadElements(m_pReadCursor, values, nCount, isNumber,
                      [](const char* t) { return static_cast<float>(std::atof(t)); })) {
        Fail("File '%s', line '%d'\nExpecting float in float array var '%s'", name);
        return FALSE;
    }
    return TRUE;
}

BOOL CCfgFile::ReadStringArray(CStringArray& values, LPCTSTR name, int nCount)
{
    static constexpr VarTexts texts{
        "File '%s', line '%d'\nFail reading StringArray var '%s'",
        "File '%s', line '%d'\nExpecting StringArray var token '%s'",
        "File '%s', line '%d'\nExpecting StringArray var '%s' but found '%s'",
        true,
        "File '%s', line '%d'\nExpecting StringArray var '%s='",
    };
    if (!TakeVarHead(name, texts))
        return FALSE;
    if (!ReadArrayCount(nCount, name, "File '%s', line '%d'\nExpecting size StringArray var '%s=n'"))
        return FALSE;
    values.SetSize(nCount);
    auto isString = [](int kind) { return kind == TOKEN_STRING; };
    if (!ReadElements(m_pReadCursor, values, nCount, isString, [](const char* t) { return CString(t); })) {
        Fail("File '%s', line '%d'\nExpecting string in StringArray var '%s'", name);
        return FALSE;
    }
    return TRUE;
}

BOOL CCfgFile::ExpectVar(LPCTSTR name)
{
    if (!NextLine()) {
        Fail("File '%s', line '%d'\nFail reading var '%s'", name);
        return FALSE;
    }
    CParseToken token;
    const char* after = ParseToken(token, m_pReadCursor, ' ');
    if (token.m_nKind != TOKEN_IDENT) {
        // No message box here; the log still tells where the file went wrong.
        CString message;
        message.Format("File '%s', line '%d': '%s'\nExpecting var '%s'", m_strPath.GetString(),
                       static_cast<int>(m_nLineCount), m_pReadCursor, name);
        GetLogFile().Log(AsLogLine(message));
        return FALSE;
    }
    if (std::strcmp(token.m_szText, name) != 0) {
        Fail("File '%s', line '%d'\nExpecting var '%s'", name);
        return FALSE;
    }
    m_pReadCursor = after;
    return TRUE;
}

BOOL CCfgFile::ReadSection(CString& section)
{
    for (;;) {
        if (!NextLine()) {
            Fail("File '%s', line '%d' can't read Section");
            return FALSE;
        }
        CParseToken token;
        const char* after = ParseToken(token, m_pReadCursor, ' ');
        if (token.m_nKind == TOKEN_BRACKET) {
            m_pReadCursor = after;
            section = token.m_szText;
            return TRUE;
        }
    }
}

BOOL CCfgFile::ReadFileVersion()
{
    if (ReadIntVar(m_nFileVersion, "FileVersion"))
        return TRUE;
    Fail("File '%s', line '%d'\nUnable to read FileVersion");
    return FALSE;
}

BOOL CCfgFile::ReadProgVersion()
{
    if (ReadIntVar(m_nProgVersion, "ProgVersion"))
        return TRUE;
    Fail("File '%s', line '%d'\nUnable to read ProgVersion");
    return FALSE;
}

const char* CCfgFile::ParseInt(LONG& value, const char* pos)
{
    if (pos == nullptr)
        return nullptr;
    CParseToken token;
    const char* after = ParseToken(token, pos, ' ');
    if (token.m_nKind != TOKEN_INTEGER) {
        FailAt("File '%s', line '%d': '%s'\nExpecting integer", pos);
        return nullptr;
    }
    value = Atol32(token.m_szText);
    return after;
}

const char* CCfgFile::ParseHex(DWORD& value, const char* pos)
{
    if (pos == nullptr)
        return nullptr;
    CParseToken token;
    const char* after = ParseToken(token, pos, ' ');
    if (token.m_nKind != TOKEN_HEX) {
        FailAt("File '%s', line '%d': '%s'\nExpecting hex", pos);
        return nullptr;
    }
    DWORD parsed = 0;
    if (!ScanHex(token.m_szText, parsed))
        return nullptr;
    value = parsed;
    return after;
}

const char* CCfgFile::ParseReal(double& value, const char* pos)
{
    if (pos == nullptr)
        return nullptr;
    CParseToken token;
    const char* after = ParseToken(token, pos, ' ');
    if (token.m_nKind != TOKEN_REAL) {
        FailAt("File '%s', line '%d': '%s'\nExpecting real", pos);
        return nullptr;
    }
    value = std::atof(token.m_szText);
    return after;
}

const char* CCfgFile::ParseString(CString& value, const char* pos)
{
    if (pos == nullptr)
        return nullptr;
    CParseToken token;
    const char* after = ParseToken(token, pos, ' ');
    if (token.m_nKind != TOKEN_STRING) {
        FailAt("File '%s', line '%d': '%s'\nExpecting string", pos);
        return nullptr;
    }
    value = token.m_szText;
    return after;
}

const char* CCfgFile::ParseName(LPCTSTR name, const char* pos)
{
    if (pos == nullptr)
        return nullptr;
    CParseToken token;
    const char* after = ParseToken(token, pos, ' ');
    if (token.m_nKind != TOKEN_IDENT || std::strcmp(token.m_szText, name) != 0) {
        FailAt("File '%s', line '%d': '%s'\nExpecting '%s'", pos, name);
        return nullptr;
    }
    after = ParseToken(token, after, ' ');
    if (token.m_nKind != TOKEN_EQUAL) {
        FailAt("File '%s', line '%d': '%s'\nExpecting '%s'=", pos, name);
        return nullptr;
    }
    return after;
}

const char* CCfgFile::ParseArraySize(LONG& count, LPCTSTR name, const char* pos)
{
    const char* afterName = ParseName(name, pos);
    if (afterName == nullptr)
        return nullptr;
    const char* after = ParseInt(count, afterName);
    if (after == nullptr) {
        FailAt("File '%s', line '%d': '%s'\nExpecting VarAndArraySize '%s=n'", afterName, name);
        return nullptr;
    }
    return after;
}

BOOL CCfgFile::WriteFileVersion(int nVersion)
{
    return WriteIntVar(nVersion, "FileVersion");
}

BOOL CCfgFile::WriteProgVersion(int nVersion)
{
    return WriteIntVar(nVersion, "ProgVersion");
}

BOOL CCfgFile::WriteIntVar(int value, LPCTSTR name)
{
    CString line;
    line.Format("%s=%d", name, value);
    return WriteLine(line, FALSE);
}

BOOL CCfgFile::WriteLongVar(LONG value, LPCTSTR name)
{
    CString line;
    line.Format("%s=%ld", name, static_cast<long>(value));
    return WriteLine(line, FALSE);
}

BOOL CCfgFile::WriteStringVar(LPCTSTR value, LPCTSTR name)
{
    CString text(value);
    int changed = text.Replace('"', '\'') + text.Replace('\r', ' ') + text.Replace('\n', ' ');
    if (changed > 0) {
        CString message;
        message.Format("File '%s': value of '%s' held quotes or line breaks; written with them replaced",
                       m_strPath.GetString(), name);
        GetLogFile().Log(message);
    }
    CString line;
    line.Format("%s=\"%s\"", name, text.GetString());
    if (line.GetLength() > MaxStringLine) {
        line.Truncate(MaxStringLine);
        CString message;
        message.Format("File '%s': value of '%s' cut to a line of %d characters", m_strPath.GetString(), name,
                       MaxStringLine);
        GetLogFile().Log(message);
    }
    return WriteLine(line, FALSE);
}
