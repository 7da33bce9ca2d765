#pragma once
// The tokenizer under every text reader: configuration files, device
// replies, instrument and import files. A parser holds one line of text and
// hands out tokens (text and kind) or delimited fields from it.
//
// The kind numbers are part of the interface: readers all over the program
// compare against them.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <memory>

enum TokenKind : int {
    TOKEN_TOO_LONG = 0,   // reached 128 characters; the text is cut there
    TOKEN_NONE = 1,       // nothing matched, or a number with a broken exponent
    TOKEN_INTEGER = 2,
    TOKEN_STRING = 3,     // text between double quotes, without them
    TOKEN_IDENT = 4,
    TOKEN_EQUAL = 5,
    TOKEN_REAL = 6,
    TOKEN_QUESTION = 7,   // "?" alone or in front of the token after it
    TOKEN_BRACKET = 8,    // text between "[" and "]"
    TOKEN_HEX = 9,        // "0x" and hexadecimal digits
    TOKEN_ENCLOSED = 10,  // text between the characters given to GetEnclosed
    TOKEN_OTHER = 11,     // other word, plain field or empty field
};

// One token: at most 128 characters and a terminating zero.
struct CParseToken {
    static constexpr int MaxText = 128;

    char m_szText[MaxText + 1] = {};
    int m_nKind = TOKEN_NONE;
};

// True when the token is a number: an integer or a real.
BOOL IsNumericToken(const CParseToken* pToken);

// The first position at or after pos that is not a blank (isspace).
const char* SkipSpaces(const char* pos);

// Takes one token from pos, with chDelim as the field delimiter; returns the
// position after it.
const char* ParseToken(CParseToken& token, const char* pos, char chDelim);

// Takes the next delimited field from pos; returns the position after it.
const char* ParseField(CParseToken& token, const char* pos, char chDelim);

// Takes the text between chOpen and chClose, searching forward from pos.
const char* ParseEnclosed(CParseToken& token, const char* pos, char chOpen, char chClose);

class CParser : public CObject {
public:
    explicit CParser(int nBufferSize = 1024, char chDelim = ' ');
    ~CParser() override;

    CParser(const CParser&) = delete;
    CParser& operator=(const CParser&) = delete;

    // Replaces the buffer with one of nSize bytes. On failure the parser
    // holds no text and the recorded size is 0.
    BOOL AllocBuffer(int nSize);

    // Loads a text, growing the buffer when it is too small. 0 when the
    // buffer cannot be grown; no token may be taken until a load succeeds.
    BOOL SetString(LPCTSTR lpszText);

    void SetDelimiter(char chDelim) { m_chDelim = chDelim; }
    char GetDelimiter() const { return m_chDelim; }

    // The next token, or nullptr once the end of the text was reached.
    virtual const CParseToken* GetNextToken();

    // The next delimited field. Does not test the end flag: at the end it
    // returns an empty field.
    virtual const CParseToken* GetNextField();

    // The text between chOpen and chClose, or nullptr at the end.
    const CParseToken* GetEnclosed(char chOpen, char chClose);

    // Typed getters: they consume the next token in any case and leave the
    // out value unchanged when it does not convert.
    BOOL GetHex(DWORD& dwValue);
    BOOL GetHexDigits(DWORD& dwValue);
    BOOL GetFloat(float& fValue);
    BOOL IsNextToken(LPCTSTR lpszText);

    const CParseToken& GetToken() const { return m_token; }
    BOOL IsEnd() const { return m_bEnd; }
    int GetBufferSize() const { return m_nBufferSize; }

protected:
    // Moves the position to pos and sets the end flag when it reached the
    // terminating zero.
    void Advance(const char* pos);
    BOOL HasText() const { return m_pszPos != nullptr; }

    int m_nBufferSize = 0;
    std::unique_ptr<char[]> m_pBuffer;
    CParseToken m_token;
    const char* m_pszPos = nullptr;
    BOOL m_bEnd = FALSE;
    char m_chDelim = ' ';
};

// The token rules of the text that MAWS weather stations print in answer to
// their log commands: a name runs up to a colon, so "T:12.3" gives the name
// and then the rest.
class CMAWSParser : public CParser {
public:
    CMAWSParser();

    // Never returns nullptr: at the end it returns an empty token of kind 11,
    // at which its users stop.
    const CParseToken* GetNextToken() override;
};
