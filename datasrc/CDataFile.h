#pragma once
// One monthly data file of one parameter: a 128-byte file header that
// describes the device, a 128-byte parameter header that describes the
// parameter, then one 16-byte record per reading, oldest first. Every byte
// goes through the enciphered-file layer, whose plain stream starts with the
// two magic words "Korv" and "qDT1"; positions below are in that stream.
//
//   0    8        magic words
//   8    128      file header
//   136  128      parameter header
//   264  16 x n   records (CTimeStampData as stored)
//
// Operations return TRUE or FALSE. Appending and reading records catch the
// file exceptions of the layer; creating, verifying and the header checks
// let them reach the caller. Writing a file that is not open fails.

#include "core/CCryptoBaseFile.h"
#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"

#include <array>
#include <memory>
#include <vector>

class CBaseDataSrc;
class CParmObj;

class CDataFile : public CCryptoBaseFile {
public:
    static constexpr int kHeaderSize = 128;
    static constexpr int kRecordSize = 16;
    // Magic words and both headers: where the first record begins.
    static constexpr int kFirstRecordPos = 8 + 2 * kHeaderSize;
    static constexpr WORD kHeaderVersion = 1;

    using HeaderBlock = std::array<BYTE, kHeaderSize>;

    explicit CDataFile(LPCTSTR lpszPath);
    ~CDataFile() override;

    // A new file for parm of src, given its name only once it holds both
    // headers (CCryptoBaseFile::CreateWholeFile); FALSE, with a message,
    // when a file is at the path already.
    BOOL Create(const CBaseDataSrc& src, const CParmObj& parm);
    // The bytes on disk of such a new file, for a caller that makes many
    // together (CFileHeadBatch::CreateWhole), and the message Create gives
    // when a file is at the path already.
    std::vector<BYTE> MakeNewFile(const CBaseDataSrc& src, const CParmObj& parm);
    void ReportExisting() const;
    // TRUE when the file is a new one cut between its creation and the
    // write of its headers (CCryptoBaseFile::IsCutWhenMade): it holds no
    // record, and is written whole again by RemakeCutNewFile.
    BOOL IsCutNewFile();
    BOOL RemakeCutNewFile(const CBaseDataSrc& src, const CParmObj& parm);
    // Checks an existing file's headers, and its parameter NID against parm
    // when parm is given.
    BOOL Verify(const CParmObj* parm);

    // What a verifying open saw at the end of the stream: its length, and
    // its last whole record when it holds one.
    struct Tail {
        LONG streamSize = -1;
        BOOL bHasLast = FALSE;
        CTimeStampData last{CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), -1.0};
        // A tail cut inside a record (see HasTornTail).
        BOOL IsTorn() const;
    };
    // Verify, and in the same open what ReadLastLogData and HasTornTail
    // would find: a project's many files are each opened once, not three
    // times.
    BOOL VerifyReadingTail(const CParmObj* parm, Tail& tail);

    // The number of whole records of the file at path, from its size on
    // disk through the layer's stream length; -1 when the file is missing,
    // empty or holds no record.
    static LONG GetNumRec(LPCTSTR path);
    // FALSE, with nothing said, unless the stream length of the file at path
    // is two headers and whole records: a tail cut inside a record is torn.
    static BOOL HasTornTail(LPCTSTR path);

    BOOL ReadLastLogData(CTimeStampData& rec);
    BOOL AppendRecord(const CTimeStampData& rec);
    BOOL AppendLatest(const CParmObj& parm);
    BOOL WriteRec(const CTimeStampData& rec);
    // Writes count records in one piece: all of them reach the file
    // system together, or the call fails.
    BOOL WriteRecs(const CTimeStampData* recs, int count);
    BOOL WriteHeaderBlock(const BYTE* block);
    BOOL WriteRawRec(const CTimeStampData& rec);
    BOOL ReadRec(CTimeStampData& rec);
    // Reads up to count whole records in one call through the layer: the
    // number read, fewer than count only at the end of the file (a torn
    // tail is no record), or -1 when the file cannot be read on: what this
    // call read is then lost, the records of earlier calls stand.
    int ReadRecs(CTimeStampData* recs, int count);

    BOOL CheckFileHeader(const CParmObj* parm);
    BOOL CheckParmHeader(const CParmObj* parm);
    // Both header checks on the file just opened; a throw closes it first.
    BOOL CheckHeadersOfOpenFile(const CParmObj* parm);
    BOOL WriteFileHeader(const CBaseDataSrc& src);
    BOOL WriteParmHeader(const CParmObj& parm);

    WORD GetDeviceID() const;
    CString GetDevName() const;
    DWORD GetParmNID() const;
    const CTimeStampData& GetLastRec() const { return m_lastRec; }
    void SetLastRec(const CTimeStampData& rec) { m_lastRec = rec; }
    const HeaderBlock* GetFileHeader() const { return m_fileHeader.get(); }
    const HeaderBlock* GetParmHeader() const { return m_parmHeader.get(); }

    // The header builders, apart from writing; the creation time is given.
    static HeaderBlock MakeFileHeader(const CBaseDataSrc& src, LONG creationTime);
    static HeaderBlock MakeParmHeader(const CParmObj& parm);
    // Byte 127 that makes the 8-bit sum of the header 0.
    static BYTE HeaderChecksum(const HeaderBlock& block);
    static BOOL HeaderSumIsZero(const HeaderBlock& block);

private:
    // Both headers for a new file, kept as this file's.
    std::array<BYTE, 2 * kHeaderSize> MakeHeaders(const CBaseDataSrc& src, const CParmObj& parm);
    // FALSE when the file is not open or the layer fails.
    BOOL WriteBytes(const void* data, UINT nCount);
    BOOL ReadHeaderBlock(std::unique_ptr<HeaderBlock>& block);
    void StatusMessage(const char* format) const;

    std::unique_ptr<HeaderBlock> m_fileHeader;
    std::unique_ptr<HeaderBlock> m_parmHeader;
    CTimeStampData m_lastRec{CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), -1.0};
};

// Owns its files; removing them deletes and so closes each.
class CDataFilePtrArray : public COwnedPtrArray<CDataFile> {
public:
    CDataFilePtrArray() = default;
    CDataFilePtrArray(const CDataFilePtrArray&) = delete;
    CDataFilePtrArray& operator=(const CDataFilePtrArray&) = delete;
    void RemoveAll() { DeleteAll(); }
};
