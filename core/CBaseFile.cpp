#include "core/CBaseFile.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace {

bool IsBlankByte(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

// The file name rule: a bare name lands in the program folder.
CString PlaceFileName(LPCTSTR lpszFileName)
{
    return MakeProgramPath(lpszFileName, 0);
}

} // namespace

CBaseFile::CBaseFile() : CBaseFile(nullptr)
{
}

CBaseFile::CBaseFile(LPCTSTR lpszFileName)
{
    if (lpszFileName != nullptr)
        SetFileName(lpszFileName);
}

char* CBaseFile::GetLineBuffer()
{
    if (!m_pLineBuf) {
        m_pLineBuf = std::make_unique<char[]>(LineBufferSize);
        m_pLineBuf[0] = '\0';
    }
    return m_pLineBuf.get();
}

CBaseFile::~CBaseFile() = default;

void CBaseFile::SetFileName(LPCTSTR lpszFileName)
{
    m_strPath = PlaceFileName(lpszFileName);
}

void CBaseFile::Close()
{
    if (!IsOpen())
        return;
    try {
        CFile::Close();
    } catch (CFileException* e) {
        e->Delete();
        GetShellServices().MessageBox("Error closing file.", MB_OK | MB_ICONEXCLAMATION);
    }
}

BOOL CBaseFile::OpenFile(int nMode, BOOL bAppend)
{
    m_nLineCount = 0;
    if (IsOpen())
        Abort();
    const UINT share = shareDenyNone;
    switch (nMode) {
    case OpenRead:
        if (!::FileExists(m_strPath))
            return FALSE;
        return Open(m_strPath, modeRead | share);
    case OpenWrite:
        if (bAppend == 1 && ::FileExists(m_strPath)) {
            if (!Open(m_strPath, modeWrite | share | modeCreate | modeNoTruncate))
                return FALSE;
            try {
                SeekToEnd();
            } catch (CFileException* e) {
                e->Delete();
                Abort();
                return FALSE;
            }
            return TRUE;
        }
        return Open(m_strPath, modeWrite | share | modeCreate);
    default:
        return FALSE;
    }
}

bool CBaseFile::ReadByte(char& ch)
{
    BYTE byte = 0;
    if (m_bBytesFromReadAhead && TakeReadAheadByte(byte)) {
        ch = static_cast<char>(byte);
        return true;
    }
    try {
        return Read(&ch, 1) == 1;
    } catch (CFileException* e) {
        // A failing read ends the text like the end of the file does.
        e->Delete();
        return false;
    }
}

int CBaseFile::TakeLineRun(char* dest, int nRoom)
{
    if (!m_bBytesFromReadAhead || nRoom <= 0)
        return 0;
    UINT nLeft = 0;
    const BYTE* ahead = PeekReadAhead(nLeft);
    // An empty read-ahead has no buffer to scan: the byte just taken was its
    // last, or the file was read in larger blocks past it.
    if (ahead == nullptr || nLeft == 0)
        return 0;
    const UINT nLimit = nLeft < static_cast<UINT>(nRoom) ? nLeft : static_cast<UINT>(nRoom);
    UINT n = nLimit;
    if (const void* lf = std::memchr(ahead, '\n', n))
        n = static_cast<UINT>(static_cast<const BYTE*>(lf) - ahead);
    if (const void* cr = std::memchr(ahead, '\r', n))
        n = static_cast<UINT>(static_cast<const BYTE*>(cr) - ahead);
    if (n == 0)
        return 0;
    std::memcpy(dest, ahead, n);
    if (std::memchr(ahead, '\0', n) != nullptr)
        m_bLineHasNul = TRUE;
    DropReadAheadBytes(n);
    return static_cast<int>(n);
}

char* CBaseFile::GetNextLine()
{
    char* line = GetLineBuffer();
    if (!ReadLine(line, LineBufferSize, ';'))
        return nullptr;
    return line;
}

BOOL CBaseFile::ReadLine(char* dest, int nLen, char chComment)
{
    m_bLineCut = FALSE;
    m_bLineHasNul = FALSE;
    if (dest == nullptr || nLen <= 1)
        return FALSE;
    int len = 0;
    bool atEnd = false;
    while (!atEnd) {
        // Skip blanks and blank lines; blank lines count by their LF.
        char ch = '\0';
        bool haveChar = false;
        while ((haveChar = ReadByte(ch)) && IsBlankByte(ch)) {
            if (ch == '\n')
                ++m_nLineCount;
        }
        if (!haveChar)
            break; // also drops a continued line that meets the end

        bool continued = false;
        bool sawCR = false;
        while (haveChar) {
            if (ch == '\n') {
                // A bare-LF line end counts here; after a CR it was counted.
                if (!sawCR)
                    ++m_nLineCount;
                break;
            }
            if (ch == '\r') {
                ++m_nLineCount;
                sawCR = true;
                if (len > 0 && dest[len - 1] == '\\') {
                    dest[len - 1] = ' ';
                    continued = true;
                }
            } else {
                if (ch == '\0')
                    m_bLineHasNul = TRUE;
                dest[len++] = ch;
            }
            // The rest of the line's text as far as it is read ahead, in
            // one copy: the bytes the branch above stores one by one.
            len += TakeLineRun(dest + len, nLen - 1 - len);
            if (len >= nLen - 1) {
                m_bLineCut = TRUE;
                break;
            }
            haveChar = ReadByte(ch);
            atEnd = !haveChar;
        }
        dest[len] = '\0';

        // A continued line that already fills the buffer comes back as it
        // is; appending to it would write past the buffer.
        if (continued && len < nLen - 1)
            continue; // the next physical line is appended
        if (len > 0 && dest[0] != chComment)
            return TRUE;
        // An empty or comment line is dropped; the tail of a comment too
        // long for the buffer goes with it rather than passing for a line.
        if (m_bLineCut)
            SkipRestOfLine();
        len = 0;
        m_bLineCut = FALSE;
        m_bLineHasNul = FALSE;
    }
    dest[0] = '\0';
    return FALSE;
}

LONG CBaseFile::SkipRestOfLine()
{
    LONG dropped = 0;
    bool sawCR = false;
    char ch = '\0';
    while (ReadByte(ch)) {
        if (ch == '\n') {
            if (!sawCR)
                ++m_nLineCount;
            break;
        }
        if (ch == '\r') {
            ++m_nLineCount;
            sawCR = true;
            continue;
        }
        sawCR = false;
        ++dropped;
    }
    return dropped;
}

BOOL CBaseFile::ReadRawLine(char* dest, int nLen)
{
    if (dest == nullptr || nLen <= 0)
        return TRUE;
    int len = 0;
    char ch = '\0';
    bool sawCR = false;
    // The length is tested before each read, so no byte is read and lost.
    while (len < nLen - 1 && ReadByte(ch)) {
        if (ch == '\n') {
            if (!sawCR)
                ++m_nLineCount;
            break;
        }
        if (ch == '\r') {
            ++m_nLineCount;
            sawCR = true;
            continue;
        }
        dest[len++] = ch;
    }
    dest[len] = '\0';
    return TRUE;
}

char* CBaseFile::GetNextRawLine()
{
    char* line = GetLineBuffer();
    ReadRawLine(line, LineBufferSize);
    return line;
}

BOOL CBaseFile::WriteString(LPCTSTR text)
{
    if (text == nullptr || *text == '\0')
        return TRUE;
    try {
        Write(text, static_cast<UINT>(std::strlen(text)));
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseFile::WriteLine(LPCTSTR text, BOOL bCrLf)
{
    if (!WriteString(text))
        return FALSE;
    return WriteString(bCrLf ? "\r\n" : "\n");
}

BOOL CBaseFile::IsEOF()
{
    try {
        return GetPosition() >= GetLength() ? TRUE : FALSE;
    } catch (CFileException* e) {
        e->Delete();
        return TRUE;
    }
}

BOOL CBaseFile::FileExists() const
{
    return ::FileExists(m_strPath);
}

BOOL CBaseFile::CutQuotedString(CString& out, CString& line)
{
    line.TrimLeft();
    if (line.IsEmpty() || line[0] != '"') {
        GetDebugObj().DebugMsgBox("File '%s', line %d, '%s': missing string delimiter", m_strPath.GetString(),
                                  m_nLineCount, line.GetString());
        return FALSE;
    }
    int close = line.Find('"', 1);
    if (close < 0) {
        GetDebugObj().DebugMsgBox("File '%s', line %d, '%s': missing string terminator", m_strPath.GetString(),
                                  m_nLineCount, line.GetString());
        return FALSE;
    }
    out = line.Mid(1, close - 1);
    line = line.Mid(close + 1);
    return TRUE;
}
