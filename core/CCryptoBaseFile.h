#pragma once
// A key=value, line or record file stored enciphered on disk. Every byte goes
// through an enciphering file (CCipherFile); the outer CFile handle is never
// opened. The deciphered stream starts with two 32-bit little-endian magic
// words, "Korv" and one naming the kind of file, and the owner's content
// follows from byte 8.
//
// Each file is enciphered under one phrase of the pass-phrase list. Creating
// a file draws one; opening tries them in list order until the first eight
// deciphered bytes are the two magic words, so a wrong phrase, a damaged
// file and a file of another kind are all refused alike.
//
// Positions and sizes are those of the deciphered stream (magic words
// included); the few bytes of cipher header on disk are never counted.

#include "core/CCfgFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>
#include <optional>
#include <vector>

class CCipherFile;

class CCryptoBaseFile : public CCfgFile {
public:
    // The first magic word and the second ones in use.
    static constexpr DWORD MagicKorv = 0x4B6F7276;       // "Korv"
    static constexpr DWORD MagicDataFile = 0x71445431;   // "qDT1"
    static constexpr DWORD MagicAppCfg = 0x71434631;     // "qCF1"
    static constexpr DWORD MagicIridiumCfg = 0x71524431; // "qRD1"
    static constexpr DWORD MagicWebpost = 0x71575031;    // "qWP1"

    CCryptoBaseFile();
    explicit CCryptoBaseFile(LPCTSTR lpszFileName);
    ~CCryptoBaseFile() override;

    // Set by an owner before opening; the defaults are "Korv" and "qDT1".
    void SetMagicWords(DWORD first, DWORD second)
    {
        m_dwMagic1 = first;
        m_dwMagic2 = second;
    }
    DWORD GetFirstMagic() const { return m_dwMagic1; }
    DWORD GetSecondMagic() const { return m_dwMagic2; }

    // Mode 0 reads an existing file; mode 1 with bAppend 1 and an existing
    // file appends under the file's own phrase; mode 1 otherwise creates or
    // empties the file under a drawn phrase and writes the magic words.
    // Nonzero when the file is open. A file that exists but cannot be opened
    // (wrong phrase, damaged, another kind, cut short) is left untouched and
    // named in the log file.
    BOOL OpenFile(int nMode, BOOL bAppend = FALSE) override;

    // A new file at the path holding the magic words and then body, made
    // whole or not at all under a drawn phrase (CCipherFile::CreateWhole)
    // and not left open. FALSE when it cannot be made, and with
    // GetLastOpenErrno EEXIST when a file is at the path already, which is
    // then left as it is.
    BOOL CreateWholeFile(const void* body, UINT nCount);
    // The bytes on disk of such a file, for a caller that places many
    // together (CFileHeadBatch::CreateWhole).
    std::vector<BYTE> MakeWholeFile(const void* body, UINT nCount) const;
    // TRUE when the file at the path is what the making of a file of
    // nCount bytes of body leaves when cut between its creation and its
    // write (CFileHeadBatch::CreateWhole): a plain file shorter than the
    // whole one, empty, all zeros, or this layer's header and magic words
    // as far as they go. A file of anything else, or long enough to hold a
    // record, is never taken for one.
    BOOL IsCutWhenMade(UINT nCount);
    // Writes such a cut file whole in its place, the magic words and then
    // body under a drawn phrase. FALSE, with GetLastOpenErrno EEXIST when
    // the file has meanwhile grown to a whole file's size, which is then
    // left as it is.
    BOOL RemakeCutFile(const void* body, UINT nCount);
    int GetLastOpenErrno() const { return m_nLastOpenErrno; }

    // Opens the file with each phrase, starting with the one that opened the
    // last file, until its first eight bytes are the magic words; the file then stays open after them and the
    // phrase is returned. Without a match nothing is open.
    std::optional<CString> OpenTryPassPhrases(UINT nOpenFlags);
    // Opens the file with one phrase; TRUE when its magic words read back.
    BOOL OpenWithPhrase(const CString& phrase, UINT nOpenFlags);

    // Adds the bytes read to the position.
    UINT Read(void* lpBuf, UINT nCount) override;
    // Leaves the position alone.
    void Write(const void* lpBuf, UINT nCount) override;
    // The position becomes the new stream position, counted from the start
    // of the stream (magic words included). On a closed file: a status-bar
    // message and a CFileException.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void Flush() override;
    void Close() override;

    // The layer's position: 0 after opening for reading (the magic words
    // already read), the stream size after opening for append, 0 after
    // creating; reads add to it, seeks replace it, writes leave it.
    LONG GetCurPos();
    // The size of the deciphered stream of the file on disk; 0 when it
    // cannot be had.
    LONG GetFileSize();

    // Where the stream really stands, for the line readers' end-of-file test.
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    // The stream's length as the open for reading found it (see
    // CCipherFile::GetLengthAsOpened); 0 on a closed file.
    ULONGLONG GetLengthAsOpened() const;

    // The deciphered-stream size of an enciphered file from its size on
    // disk, without opening it (magic words included, so a data file of n
    // records gives 264 + 16n); -1 when the file cannot be examined or is
    // too short to be one.
    static LONG GetStreamFileSize(LPCTSTR path);

    // The pass phrases are a setting. The default list is the one every
    // build has used, so files written before stay readable; a store that
    // replaces the list must keep every phrase its files were written with.
    static std::vector<CString> GetDefaultPassPhrases();
    static const std::vector<CString>& GetPassPhrases();
    // FALSE, with the list unchanged, for an empty list or an empty phrase.
    static BOOL SetPassPhrases(const std::vector<CString>& phrases);

protected:
    BOOL OpenForRead();
    BOOL OpenForAppend();
    BOOL OpenForCreate();
    BOOL WriteMagicWords();
    // The magic words and body, enciphered under a drawn phrase, handed to
    // place with the path (0 or an errno, kept as GetLastOpenErrno; a
    // failure other than EEXIST is logged).
    BOOL PlaceWholeFile(const void* body, UINT nCount, int (*place)(LPCTSTR, const std::vector<BYTE>&));
    // The phrase a new file is written under.
    static const CString& DrawPhrase();
    // How one phrase fared: a file that cannot be opened or is not an
    // enciphered file at all fares the same under every phrase.
    enum class PhraseOutcome { Opened, WrongMagic, FileRefused };
    PhraseOutcome TryPhrase(const CString& phrase, UINT nOpenFlags);
    void ReportUnopened(UINT nID, const char* fallback) const;
    void LogOpenFailure(const CString& reason) const;

    std::unique_ptr<CCipherFile> m_pCryptFile;
    LONG m_nPos = 0;
    DWORD m_dwMagic1 = MagicKorv;
    DWORD m_dwMagic2 = MagicDataFile;
    // Why the last phrase search failed, for the log line.
    CString LastOpenError() const;
    // The cipher layer's reason when it refused the file itself; null when
    // no phrase fitted (a project holds tens of thousands of these files).
    std::unique_ptr<CString> m_pOpenRefusal;
    // The errno when the system refused to open the file itself; 0 else.
    int m_nLastOpenErrno = 0;
};
