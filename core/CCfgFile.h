#pragma once
// Key=value configuration files: one variable per line (name, "=", value),
// typed scalars, quoted strings, one-line arrays, bracketed section heads,
// ";" comment lines, and a file and program version at the head.
//
// A file is read strictly in the order it was written: every reader takes
// the next non-comment line and expects its variable there. There is no
// lookup by name, no skipping and no default; a reader that fails has
// consumed its line and returns 0, and the owner decides (normally: the load
// ends there). Each failure writes one line to the log, and shows its
// message in a box while the debug switch is on.
//
// The writers end every line with a single LF.

#include "core/CBaseFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CCfgFile : public CBaseFile {
public:
    // A string variable line is formatted into this many characters.
    static constexpr int MaxStringLine = 1023;

    CCfgFile();
    explicit CCfgFile(LPCTSTR lpszFileName);

    LONG GetFileVersion() const { return m_nFileVersion; }
    LONG GetProgVersion() const { return m_nProgVersion; }

    // Integer variables: a decimal integer (converted as 32-bit atol does)
    // or "0x" and hex digits. Narrower types take the low bits.
    BOOL ReadVar(LONG& value, LPCTSTR name);
    BOOL ReadVar(DWORD& value, LPCTSTR name);
    BOOL ReadVar(SHORT& value, LPCTSTR name);
    BOOL ReadVar(WORD& value, LPCTSTR name);
    BOOL ReadVar(BYTE& value, LPCTSTR name);
    // A 32-bit real variable accepts only a whole number.
    BOOL ReadVar(float& value, LPCTSTR name);

    // A quoted string; with bRaw the rest of the line right after the "=",
    // unparsed and untrimmed.
    BOOL ReadStringVar(CString& value, LPCTSTR name, BOOL bRaw = FALSE);

    // Arrays on one line: with nCount -1 the count comes first on the line.
    // The array takes the count before the elements are read; a missing or
    // wrong element leaves the elements before it filled.
    BOOL ReadWordArray(CWordArray& values, LPCTSTR name, int nCount = -1);
    BOOL ReadDWordArray(CDWordArray& values, LPCTSTR name, int nCount = -1);
    BOOL ReadFloatArray(CArray<float, float>& values, LPCTSTR name, int nCount = -1);
    BOOL ReadStringArray(CStringArray& values, LPCTSTR name, int nCount = -1);

    // Reads a line whose first token is the identifier name; the read cursor
    // is left after the name for the position parsers.
    BOOL ExpectVar(LPCTSTR name);
    // Skips lines up to the next "[...]" head and returns its text.
    BOOL ReadSection(CString& section);

    BOOL ReadFileVersion();
    BOOL ReadProgVersion();

    // Position parsers on the current line: each takes one or two tokens
    // from pos and returns the position after them, or nullptr after a
    // message.
    const char* ParseInt(LONG& value, const char* pos);
    const char* ParseHex(DWORD& value, const char* pos);
    const char* ParseReal(double& value, const char* pos);
    const char* ParseString(CString& value, const char* pos);
    const char* ParseName(LPCTSTR name, const char* pos);
    const char* ParseArraySize(LONG& count, LPCTSTR name, const char* pos);

    const char* GetReadCursor() const { return m_pReadCursor; }

    BOOL WriteFileVersion(int nVersion);
    BOOL WriteProgVersion(int nVersion);
    BOOL WriteIntVar(int value, LPCTSTR name);
    BOOL WriteLongVar(LONG value, LPCTSTR name);
    // A value holding a double quote or a line break could not be read back
    // (the format has no escape): such characters are written as "'" and a
    // blank, and the change is logged.
    BOOL WriteStringVar(LPCTSTR value, LPCTSTR name);

private:
    // Reads the next logical line into the line buffer and puts the read
    // cursor at its start.
    BOOL NextLine();
    // Takes "name =" off the current line. On failure the message of the
    // failing step (read, token, name, equals) has been given.
    struct VarTexts {
        const char* readFail;
        const char* noToken;
        const char* wrongName;  // with the found token as a fourth argument when hasFound
        bool hasFound;
        const char* noEquals;
    };
    BOOL TakeVarHead(LPCTSTR name, const VarTexts& texts);
    BOOL ReadIntVar(LONG& value, LPCTSTR name);
    // ReadIntVar narrowed to the variable's own width.
    template <class T>
    BOOL ReadIntVarAs(T& value, LPCTSTR name);
    BOOL ReadArrayCount(int& nCount, LPCTSTR name, const char* sizeText);

    // Reports a failure: one log line always, the message box while the
    // debug switch is on. Arguments are the path, the line counter, then
    // the given texts.
    template <class... Args>
    void Fail(const char* format, const Args&... args);
    // The same for the position parsers, which quote the rest of the line.
    void FailAt(const char* format, const char* pos, LPCTSTR name = nullptr);

    LONG m_nFileVersion = 0;
    LONG m_nProgVersion = 0;
};
