#pragma once
// The logged-data file of a YSI 6-series sonde as its PC6000 software writes
// it, and as the sonde uploads it. All numbers are little-endian:
//
//   [HP header]   13 bytes, present when the file starts with "HPHP48"
//   header        'A', then 110 bytes; bytes 2..5 of them the signature
//                 85 9E E2 33 (0x33E29E85)
//   channels      1 to 32 records of 'B' and 14 bytes; bytes 2..3 of the 14
//                 are the channel's parameter code
//   logged        records of 'D' or 'C', a 32-bit time (seconds since
//                 1 March 1984 00:00, the sonde's local time) and one 32-bit
//                 float per channel, in channel order
//
// Logged records are served by index out of a window of whole records kept
// in memory (at most 1024 of them, always under 10240 bytes), so reading
// forward through a file reads it a window at a time. A trailing partial
// record is left out (with a line in the application log).
//
// The reader never shows a message. Every operation that can fail returns
// or stores one of the codes below; GetLoggedRec returns null when it cannot
// give the record and its code is then in GetLastError. A pointer it gives
// always holds a whole record of GetLoggedSize bytes and stays valid until
// the next call.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CObject.h"

#include <memory>

class CPC6File : public CObject {
    DECLARE_DYNAMIC(CPC6File)
public:
    enum EError : WORD {
        PC6_OK = 0,
        PC6_BAD_FILE = 1,        // cannot be opened, or header or channels missing or invalid
        PC6_NO_FIRST_LOGGED = 4, // the first logged record cannot be read
        PC6_BAD_INDEX = 5,       // record index outside 0 .. count - 1
        PC6_SEEK_FAILED = 6,
        PC6_NO_LOGGED_ID = 7,    // a logged record's id byte cannot be read
        PC6_BAD_LOGGED_ID = 8,   // a logged record's id byte is neither 'D' nor 'C'
        PC6_SHORT_LOGGED = 9,    // fewer bytes than a whole logged record
        PC6_NO_MEMORY = 10,      // no memory for the record window
        PC6_NO_LOGGED = 11,      // the file holds no logged record
    };

    static constexpr int kHPHeaderSize = 13;
    static constexpr int kHeaderSize = 0x6E;
    static constexpr DWORD kHeaderSignature = 0x33E29E85;
    static constexpr int kSignatureOffset = 2;
    static constexpr int kChannelSize = 14;
    static constexpr int kMaxChannels = 32;
    static constexpr int kParmCodeOffset = 2;
    static constexpr BYTE kHeaderId = 'A';
    static constexpr BYTE kChannelId = 'B';
    static constexpr BYTE kDataId = 'D';
    static constexpr BYTE kCalibrationId = 'C';
    // A logged record: id byte, time, then one float per channel.
    static constexpr int kLoggedTimeOffset = 1;
    static constexpr int kLoggedValuesOffset = 5;
    static constexpr int kMaxLoggedSize = kLoggedValuesOffset + 4 * kMaxChannels;
    // The window holds at most this many records, and always fewer bytes
    // than kWindowByteLimit.
    static constexpr WORD kMaxWindowRecords = 1024;
    static constexpr DWORD kWindowByteLimit = 10240;

    CPC6File();
    ~CPC6File() override;
    CPC6File(const CPC6File&) = delete;
    CPC6File& operator=(const CPC6File&) = delete;

    // Opens the file and checks its structure; PC6_OK when its logged records
    // can be read. A file already open is closed first.
    virtual int OpenFile(LPCTSTR lpszPath);
    void Close();
    BOOL IsOpen() const { return m_file.IsOpen(); }

    DWORD GetNumLogged() const { return m_nNumLogged; }
    int GetNumChannels() const { return m_nNumChannels; }
    // Bytes of one logged record: 5 + 4 per channel.
    int GetLoggedSize() const { return m_nLoggedSize; }
    WORD GetLastError() const { return m_nLastError; }

    // The 14 bytes of channel record i, null when i is not a channel.
    const BYTE* GetChannelRec(int i) const;
    // The parameter code of channel i; 0 when i is not a channel.
    WORD GetChannelParmCode(int i) const;

    // Logged record i (id byte first) inside the window, loading the window
    // that holds it when needed; null when the index is outside the records,
    // the window cannot be read (the previous one stays) or the record's id
    // is neither 'D' nor 'C'. Callers check the pointer before reading.
    const BYTE* GetLoggedRec(long nIndex);

    // The fields of a logged record that GetLoggedRec gave.
    static DWORD GetLoggedTime(const BYTE* pRecord);
    static float GetLoggedValue(const BYTE* pRecord, int nChannel);

    // Where the window stands and what it holds; for the tests of its sizing.
    WORD GetWindowCapacity() const { return m_nWindowCapacity; }
    long GetWindowFirst() const { return m_nWindowFirst; }
    long GetWindowLast() const { return m_nWindowLast; }

protected:
    virtual int ReadDFheader();
    virtual int ReadDFchanel();
    virtual int SkipHPheader();
    virtual int CalcNumLogged();

    // Reads logged record nIndex at the file position into m_LoggedBody.
    int ReadDFlogged(long nIndex);
    int AbsSeekDFlogged(long nIndex);
    // Loads the window so that it holds nIndex (moved back to end at the last
    // record); the window's first index, or -1 with the code stored.
    long LoadWindow(long nIndex);

private:
    void ResetState();
    int Fail(int nError);
    // Reads up to nCount bytes; fewer at the end of the file or on an error.
    UINT ReadUpTo(void* pBuffer, UINT nCount);
    BOOL SeekTo(ULONGLONG nOffset);
    // The file's length, or -1 when it cannot be had.
    LONGLONG FileLength();
    WORD WindowCapacityFor(DWORD nNumLogged) const;

    CFile m_file;
    DWORD m_nStartOfs = 0;       // after the optional HP header: 0 or 13
    ULONGLONG m_nChannelOfs = 0; // first channel record
    ULONGLONG m_nLoggedOfs = 0;  // first logged record
    long m_nNextLogged = 0;      // the logged record at the file position
    BYTE m_Header[kHeaderSize] = {};
    BYTE m_Channels[kMaxChannels][kChannelSize] = {};
    BYTE m_LoggedBody[kMaxLoggedSize - 1] = {};
    WORD m_nNumChannels = 0;
    WORD m_nLoggedSize = 0;
    DWORD m_nNumLogged = 0;

    std::unique_ptr<BYTE[]> m_pWindow;
    // A window is read here first, so a failed read leaves m_pWindow whole.
    std::unique_ptr<BYTE[]> m_pSpareWindow;
    WORD m_nWindowCapacity = kMaxWindowRecords;
    long m_nWindowFirst = -1;
    long m_nWindowLast = -2; // empty: no index lies in [first, last]
    DWORD m_nWindowBytes = 0;

    WORD m_nLastError = PC6_OK;
};
