#pragma once
// The file under every text and record file the program reads or writes
// itself: a fixed line buffer, a line reader with ";" comment lines and
// backslash continuation, a line counter for error messages, and line
// writers. All line operations go through the virtual byte Read and Write,
// so they work unchanged on enciphered files.
//
// A file name without a separator is placed in the program folder, never in
// the current directory.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"

#include <memory>

class CBaseFile : public CFile {
public:
    // The line buffer; a longer physical line comes back as several lines.
    static constexpr int LineBufferSize = 2048;

    enum OpenMode : int { OpenRead = 0, OpenWrite = 1 };

    CBaseFile();
    explicit CBaseFile(LPCTSTR lpszFileName);
    ~CBaseFile() override;

    CBaseFile(const CBaseFile&) = delete;
    CBaseFile& operator=(const CBaseFile&) = delete;

    void SetFileName(LPCTSTR lpszFileName);
    const CString& GetPathName() const { return m_strPath; }

    // Closes the file; a failure while closing is shown to the user and
    // otherwise ignored.
    void Close() override;

    // The next logical line with comment character ";" in the line buffer, or
    // nullptr at the end of the file.
    virtual char* GetNextLine();

    // Reads the next logical line into dest (nLen bytes with the NUL): blank
    // lines and comment lines are skipped (a comment line too long for dest
    // with all of its bytes), a line whose last character before its CR is a
    // backslash continues on the next line. 1 with the line stored, 0 at the
    // end of the file.
    virtual BOOL ReadLine(char* dest, int nLen, char chComment);

    // Mode 0 reads an existing file; mode 1 writes, appending to an existing
    // file when bAppend is 1, else creating or emptying it. Resets the line
    // counter. Nonzero when the file is open; no message on failure.
    virtual BOOL OpenFile(int nMode, BOOL bAppend = FALSE);

    // Writes the text (nothing when empty) and CR LF, or a single LF when
    // bCrLf is 0. FALSE when the file refused the bytes.
    virtual BOOL WriteLine(LPCTSTR text, BOOL bCrLf = TRUE);
    // Writes the text with no line end. FALSE when the file refused it.
    virtual BOOL WriteString(LPCTSTR text);

    // True when the position is at or beyond the length of the file.
    virtual BOOL IsEOF();

    // What the last ReadLine met in the line it returned: the line filled
    // the buffer before its physical line ended (the rest comes back as the
    // next line), or it holds a NUL byte (its text ends there).
    BOOL WasLineCut() const { return m_bLineCut; }
    BOOL HasNulByte() const { return m_bLineHasNul; }
    // Reads and drops the rest of the current physical line with its line
    // end. Returns how many bytes other than CR and LF it dropped, so that 0
    // after a cut line means the line had ended right at the buffer's end.
    LONG SkipRestOfLine();

    // Reads the next physical line as it stands (no comment, blank or
    // continuation handling; CRs dropped, the LF not stored). Returns 1 even
    // at the end of the file, so callers test IsEOF.
    virtual BOOL ReadRawLine(char* dest, int nLen);
    char* GetNextRawLine();

    BOOL FileExists() const;

    // Takes a double-quoted string off the front of line: 1 with the text
    // between the quotes in out and line keeping what follows the closing
    // quote; 0 after a message (shown only while the debug switch is on).
    BOOL CutQuotedString(CString& out, CString& line);

    // Line ends met since the file was opened; quoted in parse errors.
    LONG GetLineCount() const { return m_nLineCount; }

    // Made at first use: a file read in records, not lines, has none.
    char* GetLineBuffer();

protected:
    // Reads one byte through the virtual Read; false at the end of the file
    // or when the read fails.
    bool ReadByte(char& ch);
    // With the bytes taken from the read-ahead: copies the bytes up to the
    // next CR or LF that are already read ahead into dest, at most nRoom,
    // and returns how many; 0 otherwise.
    int TakeLineRun(char* dest, int nRoom);

    // For a class whose Read is the plain file's (no deciphering or other
    // Read below it): the line readers take their bytes straight from the
    // file's read-ahead, a call through the virtual Read only when it is
    // empty. A library of several hundred kilobytes read a byte at a time
    // spent most of its load in those calls.
    void TakeLineBytesFromReadAhead() { m_bBytesFromReadAhead = true; }

    std::unique_ptr<char[]> m_pLineBuf;
    const char* m_pReadCursor = "";
    LONG m_nLineCount = 0;
    BOOL m_bLineCut = FALSE;
    BOOL m_bLineHasNul = FALSE;
    bool m_bBytesFromReadAhead = false;
    CString m_strPath;
};
