#include "core/CParser.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

bool IsBlank(char ch)
{
    return ch != '\0' && std::isspace(static_cast<unsigned char>(ch)) != 0;
}

bool IsDigit(char ch)
{
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

bool IsAlpha(char ch)
{
    return std::isalpha(static_cast<unsigned char>(ch)) != 0;
}

bool IsHexDigit(char ch)
{
    return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
}

bool IsLineBreakOrTab(char ch)
{
    return ch == '\t' || ch == '\r' || ch == '\n';
}

// Collects the characters of one token, never more than the token holds.
// Once the text is full nothing more is taken, so the position stays on the
// first character not taken.
class CTokenWriter {
public:
    CTokenWriter(CParseToken& token, const char* pos) : m_token(token), m_pos(pos) {}

    const char* Pos() const { return m_pos; }
    char Cur() const { return *m_pos; }
    char Next() const { return *m_pos == '\0' ? '\0' : m_pos[1]; }
    bool Full() const { return m_nLen >= CParseToken::MaxText; }

    // Takes the current character into the text; false when the text is full
    // or the end of the input is reached.
    bool Take()
    {
        if (*m_pos == '\0' || Full())
            return false;
        m_token.m_szText[m_nLen++] = *m_pos++;
        return true;
    }

    // Steps over the current character without storing it.
    void Skip()
    {
        if (*m_pos != '\0')
            ++m_pos;
    }

    template <class Pred>
    void TakeWhile(Pred pred)
    {
        while (*m_pos != '\0' && pred(*m_pos) && Take()) {
        }
    }

    // Replaces the whole text by one character (the "?=" form).
    void SetText(char ch)
    {
        m_token.m_szText[0] = ch;
        m_nLen = 1;
    }

    // Terminates the text and settles the kind: a text that reached the limit
    // is unusable whatever the rules said.
    void Finish(int nKind)
    {
        m_token.m_szText[m_nLen] = '\0';
        m_token.m_nKind = Full() ? TOKEN_TOO_LONG : nKind;
    }

private:
    CParseToken& m_token;
    const char* m_pos;
    int m_nLen = 0;
};

// A character that ends a token: the delimiter, the end of the text, and
// with a blank delimiter any blank.
bool EndsToken(char ch, char chDelim)
{
    if (ch == '\0' || ch == chDelim)
        return true;
    return IsBlank(chDelim) && IsBlank(ch);
}

void TakeToTokenEnd(CTokenWriter& w, char chDelim)
{
    w.TakeWhile([chDelim](char ch) { return !EndsToken(ch, chDelim); });
}

void TakeDigits(CTokenWriter& w)
{
    w.TakeWhile(IsDigit);
}

// Takes an exponent when the "E" is followed by a digit or a sign. Returns
// the kind: real with an exponent, none when the "E" stands alone.
int TakeExponent(CTokenWriter& w)
{
    w.Take(); // the E
    char ch = w.Cur();
    if (!(IsDigit(ch) || ch == '+' || ch == '-'))
        return TOKEN_NONE;
    w.Take();
    TakeDigits(w);
    return TOKEN_REAL;
}

// A number with a delimiter other than the tab: sign or first digit, digits,
// then the character after them decides the kind.
int TakeNumber(CTokenWriter& w, char chDelim)
{
    w.Take();
    TakeDigits(w);
    char ch = w.Cur();
    if (ch == '.') {
        w.Take();
        TakeDigits(w);
        ch = w.Cur();
        if (ch == 'E' || ch == 'e') {
            char after = w.Next();
            if (IsDigit(after) || after == '+' || after == '-')
                return TakeExponent(w);
            w.Take();
            return TOKEN_NONE;
        }
        if (EndsToken(ch, chDelim))
            return TOKEN_REAL;
        TakeToTokenEnd(w, chDelim);
        return TOKEN_OTHER;
    }
    if (ch == 'E' || ch == 'e')
        return TakeExponent(w);
    if (EndsToken(ch, chDelim))
        return TOKEN_INTEGER;
    if (IsBlank(ch)) {
        // Only reachable with a delimiter that is not a blank: trailing
        // blanks before the delimiter stay with an integer.
        w.TakeWhile(IsBlank);
        if (EndsToken(w.Cur(), chDelim))
            return TOKEN_INTEGER;
        TakeToTokenEnd(w, chDelim);
        return TOKEN_OTHER;
    }
    TakeToTokenEnd(w, chDelim);
    return TOKEN_OTHER;
}

// The rules by the first character, after the "?" has been dealt with.
int TakeByFirstChar(CTokenWriter& w, char chDelim)
{
    char ch = w.Cur();
    if (ch == '=') {
        w.Skip();
        w.SetText('=');
        return TOKEN_EQUAL;
    }
    if (ch == '"') {
        w.Skip();
        w.TakeWhile([](char c) { return c != '"'; });
        if (w.Cur() == '"' && !w.Full())
            w.Skip();
        return TOKEN_STRING;
    }
    if (ch == '[') {
        w.Skip();
        w.TakeWhile([](char c) { return c != ']'; });
        if (w.Cur() == ']' && !w.Full())
            w.Skip();
        return TOKEN_BRACKET;
    }
    if (IsAlpha(ch) || ch == '_') {
        if (chDelim == '\t')
            w.TakeWhile([](char c) { return !IsLineBreakOrTab(c); });
        else
            w.TakeWhile([](char c) { return IsAlpha(c) || IsDigit(c) || c == '_' || c == ':' || c == '.'; });
        return TOKEN_IDENT;
    }
    if (ch == '0' && w.Next() == 'x') {
        w.Take();
        w.Take();
        w.TakeWhile(IsHexDigit);
        return TOKEN_HEX;
    }
    if (!(IsDigit(ch) || ch == '-' || ch == '+' || ch == '.')) {
        // Runs to the next blank, not to the delimiter.
        w.TakeWhile([](char c) { return !IsBlank(c); });
        return TOKEN_OTHER;
    }
    if (chDelim == '\t') {
        w.TakeWhile([](char c) { return !IsLineBreakOrTab(c); });
        return TOKEN_REAL;
    }
    return TakeNumber(w, chDelim);
}

} // namespace

BOOL IsNumericToken(const CParseToken* pToken)
{
    if (pToken == nullptr)
        return FALSE;
    return (pToken->m_nKind == TOKEN_INTEGER || pToken->m_nKind == TOKEN_REAL) ? TRUE : FALSE;
}

const char* SkipSpaces(const char* pos)
{
    while (IsBlank(*pos))
        ++pos;
    return pos;
}

const char* ParseToken(CParseToken& token, const char* pos, char chDelim)
{
    pos = SkipSpaces(pos);
    if (*pos != '\0' && *pos == chDelim) {
        pos = SkipSpaces(pos + 1);
        if (*pos != '\0' && *pos == chDelim) {
            // Two delimiters with only blanks between: an empty field. The
            // position stays on the second one for the next call.
            token.m_szText[0] = '\0';
            token.m_nKind = TOKEN_OTHER;
            return pos;
        }
    }

    CTokenWriter w(token, pos);
    if (w.Cur() != '?') {
        w.Finish(TakeByFirstChar(w, chDelim));
        return w.Pos();
    }
    w.Take();
    char ch = w.Cur();
    if (ch != '\0' && !IsBlank(ch))
        TakeByFirstChar(w, chDelim);
    w.Finish(TOKEN_QUESTION);
    return w.Pos();
}

const char* ParseField(CParseToken& token, const char* pos, char chDelim)
{
    if (chDelim != '\t') {
        pos = SkipSpaces(pos);
        if (*pos != '\0' && *pos == chDelim)
            ++pos;
    }
    CTokenWriter w(token, pos);
    if (w.Cur() == '"') {
        w.Skip();
        w.TakeWhile([](char c) { return c != '"'; });
        if (w.Cur() == '"' && !w.Full())
            w.Skip();
        w.Finish(TOKEN_STRING);
        pos = w.Pos();
        if (chDelim == '\t') {
            // Whatever follows the closing quote belongs to this column.
            while (*pos != '\0' && *pos != '\t')
                ++pos;
            if (*pos == '\t')
                ++pos;
        }
        return pos;
    }

    // A tab separates columns; only a blank delimiter also splits at blanks.
    bool blankDelim = chDelim != '\t' && IsBlank(chDelim);
    w.TakeWhile([chDelim, blankDelim](char c) { return c != chDelim && !(blankDelim && IsBlank(c)); });
    w.Finish(TOKEN_OTHER);
    pos = w.Pos();
    // A field cut at the length limit drops its remainder, so that the
    // fields that follow keep their columns.
    while (*pos != '\0' && *pos != chDelim && !(blankDelim && IsBlank(*pos)))
        ++pos;
    if (chDelim == '\t' && *pos == '\t')
        ++pos;
    return pos;
}

const char* ParseEnclosed(CParseToken& token, const char* pos, char chOpen, char chClose)
{
    const char* open = std::strchr(pos, chOpen);
    if (chOpen == '\0' || open == nullptr) {
        token.m_nKind = TOKEN_NONE;
        return pos + std::strlen(pos);
    }
    CTokenWriter w(token, open + 1);
    w.TakeWhile([chClose](char c) { return c != chClose; });
    if (w.Cur() == chClose && chClose != '\0' && !w.Full()) {
        w.Skip();
        w.Finish(TOKEN_ENCLOSED);
        return w.Pos();
    }
    w.Finish(TOKEN_NONE);
    const char* end = w.Pos();
    return end + std::strlen(end);
}

CParser::CParser(int nBufferSize, char chDelim) : m_chDelim(chDelim)
{
    AllocBuffer(nBufferSize);
}

CParser::~CParser() = default;

BOOL CParser::AllocBuffer(int nSize)
{
    m_pBuffer.reset();
    m_nBufferSize = 0;
    m_pszPos = nullptr;
    m_bEnd = FALSE;
    if (nSize <= 0)
        return FALSE;
    m_pBuffer.reset(new (std::nothrow) char[static_cast<size_t>(nSize)]);
    if (!m_pBuffer)
        return FALSE;
    m_pBuffer[0] = '\0';
    m_nBufferSize = nSize;
    return TRUE;
}

BOOL CParser::SetString(LPCTSTR lpszText)
{
    if (lpszText == nullptr)
        lpszText = "";
    size_t needed = std::strlen(lpszText) + 1;
    if (needed > static_cast<size_t>(m_nBufferSize) && !AllocBuffer(static_cast<int>(needed)))
        return FALSE;
    std::memcpy(m_pBuffer.get(), lpszText, needed);
    m_pszPos = m_pBuffer.get();
    m_bEnd = FALSE;
    return TRUE;
}

void CParser::Advance(const char* pos)
{
    m_pszPos = pos;
    if (*pos == '\0')
        m_bEnd = TRUE;
}

const CParseToken* CParser::GetNextToken()
{
    if (m_bEnd || !HasText())
        return nullptr;
    Advance(ParseToken(m_token, m_pszPos, m_chDelim));
    return &m_token;
}

const CParseToken* CParser::GetNextField()
{
    if (!HasText())
        return nullptr;
    Advance(ParseField(m_token, m_pszPos, m_chDelim));
    return &m_token;
}

const CParseToken* CParser::GetEnclosed(char chOpen, char chClose)
{
    if (m_bEnd || !HasText())
        return nullptr;
    Advance(ParseEnclosed(m_token, m_pszPos, chOpen, chClose));
    return &m_token;
}

BOOL CParser::GetHex(DWORD& dwValue)
{
    const CParseToken* pToken = GetNextToken();
    if (pToken == nullptr || pToken->m_nKind != TOKEN_HEX)
        return FALSE;
    unsigned long value = 0;
    if (std::sscanf(pToken->m_szText, "0x%lx", &value) != 1)
        return FALSE;
    dwValue = static_cast<DWORD>(value);
    return TRUE;
}

BOOL CParser::GetHexDigits(DWORD& dwValue)
{
    const CParseToken* pToken = GetNextToken();
    if (pToken == nullptr)
        return FALSE;
    for (const char* p = pToken->m_szText; *p != '\0'; ++p) {
        if (!IsHexDigit(*p))
            return FALSE;
    }
    unsigned long value = 0;
    if (std::sscanf(pToken->m_szText, "%lx", &value) != 1)
        return FALSE;
    dwValue = static_cast<DWORD>(value);
    return TRUE;
}

BOOL CParser::GetFloat(float& fValue)
{
    const CParseToken* pToken = GetNextToken();
    if (!IsNumericToken(pToken))
        return FALSE;
    float value = 0.0f;
    if (std::sscanf(pToken->m_szText, "%f", &value) != 1)
        return FALSE;
    fValue = value;
    return TRUE;
}

BOOL CParser::IsNextToken(LPCTSTR lpszText)
{
    const CParseToken* pToken = GetNextToken();
    if (pToken == nullptr || lpszText == nullptr)
        return FALSE;
    return std::strcmp(pToken->m_szText, lpszText) == 0 ? TRUE : FALSE;
}

CMAWSParser::CMAWSParser() : CParser(1024, ' ')
{
}

const CParseToken* CMAWSParser::GetNextToken()
{
    if (!HasText())
        return nullptr;
    CTokenWriter w(m_token, SkipSpaces(m_pszPos));
    char ch = w.Cur();
    int nKind = TOKEN_OTHER;
    if (IsAlpha(ch) || (ch == '-' && !IsDigit(w.Next()))) {
        w.TakeWhile([](char c) { return c != ':' && !IsBlank(c); });
        nKind = TOKEN_IDENT;
    } else if (IsDigit(ch) || ch == '-' || ch == '+') {
        nKind = TakeNumber(w, ' ');
    } else {
        w.TakeWhile([](char c) { return !IsBlank(c); });
    }
    w.Finish(nKind);
    Advance(w.Pos());
    return &m_token;
}
