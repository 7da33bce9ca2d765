#include "settings/CBaseProfile.h"

#include "comm/CCommConnection.h"
#include "comm/CCommPortInfo.h"
#include "core/CLogFile.h"
#include "core/CParser.h"
#include "core/ShellServices.h"
#include "settings/ProfileValueText.h"
#include "platform/afx/CGeometry.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/WinError.h"

#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CBaseProfile, CObject, 0)

namespace {

// The number reads take at most 30 characters.
constexpr DWORD kNumberBufferSize = 31;
constexpr DWORD kValueBufferSize = CBaseProfile::MaxValueLength + 1;

// Connection hop layouts: the position of the first string token.
constexpr int kHopStringsAfterFourNumbers = 4;
constexpr int kHopStringsAfterThreeNumbers = 3;
constexpr int kHopStringsAfterType = 1;
// A hop's strings go through the tokenizer, whose tokens stop short of this.
constexpr int kMaxHopStringLength = CParseToken::MaxText - 1;

thread_local CString t_lastWriteError;

CString ReadRaw(LPCTSTR path, LPCTSTR section, LPCTSTR key, DWORD nBufferSize)
{
    std::vector<char> buffer(nBufferSize, '\0');
    GetPrivateProfileString(section, key, "", buffer.data(), nBufferSize, path);
    return CString(buffer.data());
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// What a read gives back for a stored value: blanks around it and one pair
// of matching quotes removed.
CString AsRead(const CString& stored)
{
    CString text = stored;
    text.Trim(" \t");
    int n = text.GetLength();
    if (n >= 2 && (text[0] == '"' || text[0] == '\'') && text[n - 1] == text[0])
        text = text.Mid(1, n - 2);
    return text;
}

// A text stored so that the read gives it back: quoted when the read would
// otherwise strip something from it.
CString StoredForm(const CString& text)
{
    int n = text.GetLength();
    bool edgeBlank = n > 0 && (IsBlank(text[0]) || IsBlank(text[n - 1]));
    bool enclosed = n >= 2 && (text[0] == '"' || text[0] == '\'') && text[n - 1] == text[0];
    if (edgeBlank || enclosed)
        return "\"" + text + "\"";
    return text;
}

bool HasLineBreak(const CString& text)
{
    return text.FindOneOf("\r\n") >= 0;
}

template <class Array, class Format>
CString JoinNumbers(const Array& values, Format format)
{
    CString text;
    for (int i = 0; i < values.GetSize(); ++i)
        text += format(values[i]) + " ";
    return text;
}

CString UnsignedText(DWORD value)
{
    CString text;
    text.Format("%u", value);
    return text;
}

BOOL ReadWordsFixed(LPCTSTR path, LPCTSTR section, LPCTSTR key, int nCount, CWordArray& words)
{
    words.SetSize(nCount);
    return CBaseProfile::GetWordList(path, section, key, words);
}

} // namespace

bool CDWordRecord::operator==(const CDWordRecord& other) const
{
    return std::memcmp(m_dwField, other.m_dwField, sizeof m_dwField) == 0;
}

void CBaseProfile::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

CString CBaseProfile::GetLastWriteError()
{
    return t_lastWriteError;
}

BOOL CBaseProfile::CanStoreText(LPCTSTR text, CString* pReason)
{
    CString value(text);
    CString reason;
    if (HasLineBreak(value))
        reason = "the text holds a line break";
    else if (value.GetLength() > MaxValueLength)
        reason.Format("the text is %d characters long; a setting holds at most %d", value.GetLength(), MaxValueLength);
    if (pReason != nullptr)
        *pReason = reason;
    return reason.IsEmpty() ? TRUE : FALSE;
}

BOOL CBaseProfile::RefuseWrite(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CString& reason)
{
    t_lastWriteError.Format("Setting [%s] %s not written to '%s': %s", section, key, path, reason.GetString());
    GetLogFile().Log(t_lastWriteError);
    return FALSE;
}

BOOL CBaseProfile::CommitWrites(CProfileWriteBatch& batch, LPCTSTR path)
{
    if (batch.Commit())
        return TRUE;
    t_lastWriteError.Format("Settings not written to '%s': %s", path, DescribeWin32Error(GetLastError()).c_str());
    return FALSE;
}

BOOL CBaseProfile::WriteValue(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CString& text, bool bAsIs)
{
    t_lastWriteError.Empty();
    CString stored = bAsIs ? text : StoredForm(text);
    CString reason;
    if (HasLineBreak(stored))
        return RefuseWrite(path, section, key, "the value holds a line break");
    if (AsRead(stored).GetLength() > MaxValueLength) {
        reason.Format("the value is longer than the %d characters a read takes back", MaxValueLength);
        return RefuseWrite(path, section, key, reason);
    }
    if (!WritePrivateProfileString(section, key, stored, path)) {
        // Not logged here: a file that cannot be written fails every key,
        // and the owner reports the save once.
        t_lastWriteError.Format("Setting [%s] %s not written to '%s': %s", section, key, path,
                                DescribeWin32Error(GetLastError()).c_str());
        return FALSE;
    }
    return TRUE;
}

CString CBaseProfile::GetString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR def)
{
    CString value = ReadRaw(path, section, key, kValueBufferSize);
    if (value.IsEmpty())
        return CString(def);
    return value;
}

BOOL CBaseProfile::WriteString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR text)
{
    return WriteValue(path, section, key, CString(text), false);
}

int CBaseProfile::GetInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int def)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, def, path));
}

BOOL CBaseProfile::WriteInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int value)
{
    CString text;
    text.Format("%d", value);
    return WriteValue(path, section, key, text, true);
}

LONG CBaseProfile::GetLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG def)
{
    CString text = ReadRaw(path, section, key, kNumberBufferSize);
    LONG value = 0;
    if (text.IsEmpty() || !ProfileText::ScanLong(text, value))
        return def;
    return value;
}

BOOL CBaseProfile::WriteLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG value)
{
    CString text;
    text.Format("%ld", static_cast<long>(value));
    return WriteValue(path, section, key, text, true);
}

float CBaseProfile::GetFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float def)
{
    CString text = ReadRaw(path, section, key, kNumberBufferSize);
    float value = 0;
    if (text.IsEmpty() || !ProfileText::ScanFloat(text, value))
        return def;
    return value;
}

BOOL CBaseProfile::WriteFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float value)
{
    return WriteValue(path, section, key, ProfileText::FormatFloat(value), true);
}

BOOL CBaseProfile::GetWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CWordArray& values)
{
    return ProfileText::ParseWordList(GetString(path, section, key, nullptr), values) ? TRUE : FALSE;
}

BOOL CBaseProfile::WriteWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CWordArray& values)
{
    return WriteValue(path, section, key, JoinNumbers(values, [](WORD w) { return UnsignedText(w); }), true);
}

BOOL CBaseProfile::GetDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& values)
{
    return ProfileText::ParseDWordList(GetString(path, section, key, nullptr), values) ? TRUE : FALSE;
}

BOOL CBaseProfile::WriteDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& values)
{
    return WriteValue(path, section, key, JoinNumbers(values, UnsignedText), true);
}

BOOL CBaseProfile::GetColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& colors)
{
    CWordArray words;
    if (!GetWordList(path, section, key, words))
        return FALSE;
    if (words.GetSize() == 0 || words.GetSize() % 3 != 0)
        return FALSE;
    for (int i = 0; i < words.GetSize(); i += 3)
        colors.Add(RGB(static_cast<BYTE>(words[i]), static_cast<BYTE>(words[i + 1]), static_cast<BYTE>(words[i + 2])));
    return TRUE;
}

BOOL CBaseProfile::WriteColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& colors)
{
    CWordArray words;
    for (int i = 0; i < colors.GetSize(); ++i) {
        words.Add(GetRValue(colors[i]));
        words.Add(GetGValue(colors[i]));
        words.Add(GetBValue(colors[i]));
    }
    return WriteWordList(path, section, key, words);
}

BOOL CBaseProfile::GetStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CStringArray& values)
{
    return ProfileText::ParseStringList(GetString(path, section, key, nullptr), values) ? TRUE : FALSE;
}

BOOL CBaseProfile::WriteStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CStringArray& values)
{
    CString text = "\"";
    for (int i = 0; i < values.GetSize(); ++i) {
        if (values[i].Find('"') >= 0) {
            CString reason;
            reason.Format("element %d holds a double quote, which a string list cannot carry", i);
            return RefuseWrite(path, section, key, reason);
        }
        text += "\"" + values[i] + "\" ";
    }
    text += "\"";
    return WriteValue(path, section, key, text, true);
}

BOOL CBaseProfile::GetDoubleList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CArray<double, double>& values)
{
    return ProfileText::ParseDoubleList(GetString(path, section, key, nullptr), values) ? TRUE : FALSE;
}

BOOL CBaseProfile::WriteDoubleList(LPCTSTR path, LPCTSTR section, LPCTSTR key,
                                   const CArray<double, double>& values)
{
    auto format = [](double d) { return ProfileText::FormatFloat(static_cast<float>(d)); };
    return WriteValue(path, section, key, JoinNumbers(values, format), true);
}

BOOL CBaseProfile::GetFloatList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CArray<float, float>& values)
{
    CArray<double, double> doubles;
    doubles.SetSize(values.GetSize());
    if (!GetDoubleList(path, section, key, doubles))
        return FALSE;
    values.SetSize(doubles.GetSize());
    for (int i = 0; i < doubles.GetSize(); ++i)
        values[i] = static_cast<float>(doubles[i]);
    return TRUE;
}

BOOL CBaseProfile::WriteFloatList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CArray<float, float>& values)
{
    return WriteValue(path, section, key, JoinNumbers(values, ProfileText::FormatFloat), true);
}

COLORREF CBaseProfile::GetColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF def)
{
    CWordArray words;
    if (!ReadWordsFixed(path, section, key, 3, words))
        return def;
    return RGB(static_cast<BYTE>(words[0]), static_cast<BYTE>(words[1]), static_cast<BYTE>(words[2]));
}

BOOL CBaseProfile::WriteColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF color)
{
    CWordArray words;
    words.Add(GetRValue(color));
    words.Add(GetGValue(color));
    words.Add(GetBValue(color));
    return WriteWordList(path, section, key, words);
}

BOOL CBaseProfile::GetRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, CRect& rect)
{
    CWordArray words;
    if (!ReadWordsFixed(path, section, key, 4, words))
        return FALSE;
    rect.SetRect(static_cast<SHORT>(words[0]), static_cast<SHORT>(words[1]), static_cast<SHORT>(words[2]),
                 static_cast<SHORT>(words[3]));
    return TRUE;
}

BOOL CBaseProfile::WriteRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CRect& rect)
{
    CWordArray words;
    words.Add(static_cast<WORD>(rect.left));
    words.Add(static_cast<WORD>(rect.top));
    words.Add(static_cast<WORD>(rect.right));
    words.Add(static_cast<WORD>(rect.bottom));
    return WriteWordList(path, section, key, words);
}

BOOL CBaseProfile::GetSize(LPCTSTR path, LPCTSTR section, LPCTSTR key, CSize& size)
{
    CWordArray words;
    if (!ReadWordsFixed(path, section, key, 2, words))
        return FALSE;
    size.cx = words[0];
    size.cy = words[1];
    return TRUE;
}

BOOL CBaseProfile::WriteSize(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CSize& size)
{
    CWordArray words;
    words.Add(static_cast<WORD>(size.cx));
    words.Add(static_cast<WORD>(size.cy));
    return WriteWordList(path, section, key, words);
}

BOOL CBaseProfile::GetDWordRecord(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordRecord& record)
{
    for (int nCount : {CDWordRecord::NumFields, CDWordRecord::NumFields - 1}) {
        CDWordArray values;
        values.SetSize(nCount);
        if (!GetDWordList(path, section, key, values))
            continue;
        for (int i = 0; i < nCount; ++i)
            record.m_dwField[i] = values[i];
        return TRUE;
    }
    return FALSE;
}

BOOL CBaseProfile::WriteDWordRecord(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordRecord& record)
{
    CDWordArray values;
    for (DWORD field : record.m_dwField)
        values.Add(field);
    return WriteDWordList(path, section, key, values);
}

BOOL CBaseProfile::GetPortInfo(LPCTSTR path, LPCTSTR section, LPCTSTR key, CCommPortInfo& info)
{
    CDWordArray values;
    values.SetSize(7);
    if (!GetDWordList(path, section, key, values))
        return FALSE;
    info.SetPortIndex(static_cast<int>(values[0]));
    info.SetBaudRate(static_cast<int>(values[1]));
    info.SetParity(static_cast<char>(values[2]));
    info.SetDataBits(static_cast<int>(values[3]));
    info.SetStopBits(static_cast<int>(values[4]));
    info.SetHandshake(static_cast<int>(values[5]));
    info.SetXferProtocol(static_cast<int>(values[6]));
    return TRUE;
}

BOOL CBaseProfile::WritePortInfo(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CCommPortInfo& info)
{
    CDWordArray values;
    values.Add(static_cast<DWORD>(info.GetPortIndex()));
    values.Add(static_cast<DWORD>(info.GetBaudRate()));
    values.Add(static_cast<BYTE>(info.GetParity()));
    values.Add(static_cast<DWORD>(info.GetDataBits()));
    values.Add(static_cast<DWORD>(info.GetStopBits()));
    values.Add(static_cast<DWORD>(info.GetHandshake()));
    values.Add(static_cast<DWORD>(info.GetXferProtocol()));
    return WriteDWordList(path, section, key, values);
}

BOOL CBaseProfile::GetConnection(LPCTSTR path, LPCTSTR section, LPCTSTR key, CCommConnection& connection)
{
    CString text = GetString(path, section, key, nullptr);
    if (text.IsEmpty())
        return FALSE;
    CParser parser(1024, ' ');
    if (!parser.SetString(text))
        return FALSE;

    // Numbers up to the first string, then the second string.
    std::vector<long> numbers;
    const CParseToken* token = nullptr;
    while ((token = parser.GetNextToken()) != nullptr && IsNumericToken(token))
        numbers.push_back(std::strtol(token->m_szText, nullptr, 10));
    if (token == nullptr || token->m_nKind != TOKEN_STRING)
        return FALSE;
    CString typeName = token->m_szText;
    token = parser.GetNextToken();
    if (token == nullptr || token->m_nKind != TOKEN_STRING)
        return FALSE;
    CString number = token->m_szText;

    int nNumbers = static_cast<int>(numbers.size());
    if (nNumbers != kHopStringsAfterFourNumbers && nNumbers != kHopStringsAfterThreeNumbers
        && nNumbers != kHopStringsAfterType)
        return FALSE;
    const long* field = numbers.data();
    if (nNumbers == kHopStringsAfterFourNumbers)
        connection.SetIPPort(static_cast<int>(*field++));
    int nType = static_cast<int>(*field++);
    if (nType != connection.GetType())
        connection.SetType(nType);
    if (nNumbers != kHopStringsAfterType) {
        connection.SetPortNo(static_cast<int>(field[0]));
        connection.SetPortParam(static_cast<int>(field[1]));
    }
    connection.SetTypeName(typeName);
    connection.SetNumber(number);
    connection.UpdateRelayFlags();
    return TRUE;
}

BOOL CBaseProfile::WriteConnection(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CCommConnection& connection)
{
    for (const CString* text : {&connection.GetTypeName(), &connection.GetNumber()}) {
        if (text->Find('"') >= 0)
            return RefuseWrite(path, section, key, "a text of the connection holds a double quote");
        if (text->GetLength() > kMaxHopStringLength) {
            CString reason;
            reason.Format("a text of the connection is longer than %d characters", kMaxHopStringLength);
            return RefuseWrite(path, section, key, reason);
        }
    }
    CString text;
    text.Format("%d %d %d %d \"%s\" \"%s\"", connection.GetIPPort(), connection.GetType(), connection.GetPortNo(),
                connection.GetLoggerPort(), connection.GetTypeName().GetString(), connection.GetNumber().GetString());
    return WriteValue(path, section, key, text, true);
}
