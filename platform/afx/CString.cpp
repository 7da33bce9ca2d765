#include "platform/afx/CString.h"

#include "platform/afx/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool IsAsciiSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

char AsciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

std::string_view SafeView(const char* text)
{
    return text == nullptr ? std::string_view() : std::string_view(text);
}

bool InSet(const char* charSet, char ch)
{
    return charSet != nullptr && ch != '\0' && std::strchr(charSet, ch) != nullptr;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

int CompareFolded(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and assignment

CString::CString(const char* text) : m_str(SafeView(text)) {}

CString::CString(const char* text, int nLength)
{
    if (text != nullptr && nLength > 0)
        m_str.assign(text, static_cast<std::size_t>(nLength));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString::CString(const std::string& text) : m_str(text) {}

CString::CString(std::string&& text) noexcept : m_str(std::move(text)) {}

CString::CString(std::string_view text) : m_str(text) {}

CString& CString::operator=(const char* text)
{
    m_str = SafeView(text); // safe when text points into m_str itself
    return *this;
}

CString& CString::operator=(const unsigned char* text)
{
    return *this = reinterpret_cast<const char*>(text);
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(const std::string& text)
{
    m_str = text;
    return *this;
}

// ---------------------------------------------------------------------------
// Element access

char CString::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_str[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch)
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    if (nIndex < 0 || nIndex >= GetLength())
        return;
    m_str[static_cast<std::size_t>(nIndex)] = ch;
}

// ---------------------------------------------------------------------------
// Appending

CString& CString::operator+=(const CString& text)
{
    m_str += text.m_str;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    Append(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

CString& CString::operator+=(const std::string& text)
{
    m_str += text;
    return *this;
}

void CString::Append(const char* text)
{
    m_str.append(SafeView(text));
}

void CString::Append(const char* text, int nLength)
{
    if (text != nullptr && nLength > 0)
        m_str.append(text, static_cast<std::size_t>(nLength));
}

void CString::AppendChar(char ch)
{
    m_str += ch;
}

void CString::SetString(const char* text)
{
    m_str = SafeView(text);
}

void CString::SetString(const char* text, int nLength)
{
    if (text == nullptr || nLength <= 0) {
        m_str.clear();
        return;
    }
    m_str.assign(text, static_cast<std::size_t>(nLength));
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

// ---------------------------------------------------------------------------
// Comparison

int CString::Compare(const char* text) const
{
    return Sign(std::strcmp(m_str.c_str(), text == nullptr ? "" : text));
}

int CString::CompareNoCase(const char* text) const
{
    return CompareFolded(std::string_view(m_str.c_str()), SafeView(text));
}

int CString::Collate(const char* text) const
{
    return Sign(std::strcoll(m_str.c_str(), text == nullptr ? "" : text));
}

int CString::CollateNoCase(const char* text) const
{
    CString a(*this);
    CString b(text);
    return a.MakeLower().Collate(b.MakeLower());
}

bool operator==(const CString& a, const CString& b) { return a.GetStdString() == b.GetStdString(); }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// ---------------------------------------------------------------------------
// Extraction. Counts and positions outside the string are clamped.

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    nFirst = std::max(nFirst, 0);
    nCount = std::max(nCount, 0);
    if (nFirst >= GetLength())
        return CString();
    nCount = std::min(nCount, GetLength() - nFirst);
    return CString(m_str.substr(static_cast<std::size_t>(nFirst), static_cast<std::size_t>(nCount)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(const char* charSet) const
{
    int n = 0;
    while (n < GetLength() && InSet(charSet, m_str[static_cast<std::size_t>(n)]))
        ++n;
    return Left(n);
}

CString CString::SpanExcluding(const char* charSet) const
{
    int n = 0;
    while (n < GetLength() && !InSet(charSet, m_str[static_cast<std::size_t>(n)]))
        ++n;
    return Left(n);
}

// ---------------------------------------------------------------------------
// Searching

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const auto pos = m_str.find(ch, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int nStart) const
{
    if (sub == nullptr || nStart < 0 || nStart > GetLength())
        return -1;
    const auto pos = m_str.find(sub, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    const auto pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* charSet) const
{
    if (charSet == nullptr || *charSet == '\0')
        return -1;
    const auto pos = m_str.find_first_of(charSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// ---------------------------------------------------------------------------
// In-place changes

CString& CString::MakeUpper()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const char* charSet)
{
    return TrimRight(charSet).TrimLeft(charSet);
}

CString& CString::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_str.size() && IsAsciiSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    std::size_t n = 0;
    while (n < m_str.size() && m_str[n] == ch)
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* charSet)
{
    std::size_t n = 0;
    while (n < m_str.size() && InSet(charSet, m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsAsciiSpace(m_str.back()))
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(char ch)
{
    while (!m_str.empty() && m_str.back() == ch)
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* charSet)
{
    while (!m_str.empty() && InSet(charSet, m_str.back()))
        m_str.pop_back();
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int count = 0;
    for (char& c : m_str) {
        if (c != chOld)
            continue;
        c = chNew;
        ++count;
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    const std::string_view from = SafeView(oldText);
    if (from.empty())
        return 0;
    const std::string_view to = SafeView(newText);
    std::string result;
    int count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = m_str.find(from, start);
        if (pos == std::string::npos)
            break;
        result.append(m_str, start, pos - start);
        result.append(to);
        start = pos + from.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(m_str, start, std::string::npos);
    m_str = std::move(result);
    return count;
}

int CString::Remove(char ch)
{
    const auto before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, char ch)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* text)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    const std::string inserted(SafeView(text)); // text may point into m_str
    m_str.insert(static_cast<std::size_t>(nIndex), inserted);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    nIndex = std::max(nIndex, 0);
    if (nCount <= 0 || nIndex >= GetLength())
        return GetLength();
    m_str.erase(static_cast<std::size_t>(nIndex), static_cast<std::size_t>(nCount));
    return GetLength();
}

void CString::Truncate(int nNewLength)
{
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_str.resize(static_cast<std::size_t>(nNewLength));
}

// ---------------------------------------------------------------------------
// Buffer access

char* CString::GetBuffer()
{
    return m_str.data();
}

char* CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<std::size_t>(nMinBufLength), '\0');
    return m_str.data();
}

char* CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<std::size_t>(std::max(nNewLength, 0)), '\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    std::size_t length = 0;
    if (nNewLength < 0)
        length = ::strnlen(m_str.data(), m_str.size());
    else
        length = std::min(static_cast<std::size_t>(nNewLength), m_str.size());
    m_str.resize(length);
}

// ---------------------------------------------------------------------------
// Resources and tokens

BOOL CString::LoadString(UINT nID)
{
    auto text = AfxResolveString(nID);
    if (!text)
        return FALSE;
    m_str = std::move(*text);
    return TRUE;
}

CString CString::Tokenize(const char* tokens, int& nStart) const
{
    if (nStart < 0 || nStart >= GetLength()) {
        nStart = -1;
        return CString();
    }
    if (tokens == nullptr || *tokens == '\0') {
        // Without separators the rest is one token; moving past it keeps a
        // caller's loop from returning the same token forever.
        CString rest = Mid(nStart);
        nStart = GetLength();
        return rest;
    }
    int from = nStart;
    while (from < GetLength() && InSet(tokens, m_str[static_cast<std::size_t>(from)]))
        ++from;
    if (from >= GetLength()) {
        nStart = -1;
        return CString();
    }
    int to = from;
    while (to < GetLength() && !InSet(tokens, m_str[static_cast<std::size_t>(to)]))
        ++to;
    nStart = to + 1;
    return Mid(from, to - from);
}

void CString::FormatV(const char* format, va_list args)
{
    m_str = AfxFormatVaList(format, args);
}

void CString::AppendFormatV(const char* format, va_list args)
{
    m_str += AfxFormatVaList(format, args);
}

std::string AfxFormatVaList(const char* format, va_list args)
{
    if (format == nullptr)
        return std::string();
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(needed));
}
