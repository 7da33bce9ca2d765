#include "datasrc/CDataFile.h"

#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CException.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace {

// File header fields.
constexpr int kFhVersion = 0;
constexpr int kFhSize = 2;
constexpr int kFhCreated = 4;
constexpr int kFhSampleInterval = 8;
constexpr int kFhDevType = 12;
constexpr int kFhDevUniqueID = 16;
constexpr int kFhDevName = 18;
constexpr int kFhDevNameSize = 62;
constexpr int kFhParmSlots = 80;
constexpr int kFhParmHeaderSize = 82;
constexpr int kFhRecordSize = 84;

// Parameter header fields.
constexpr int kPhVersion = 0;
constexpr int kPhSize = 2;
constexpr int kPhNID = 4;
constexpr int kPhItemID = 8;
constexpr int kPhName = 10;
constexpr int kPhNameSize = 32;
constexpr int kPhUnit = 42;
constexpr int kPhUnitSize = 16;
constexpr int kPhHeaderCode = 74;
constexpr int kPhPrecision = 75;
constexpr int kPhFlag = 76;

constexpr int kChecksumByte = CDataFile::kHeaderSize - 1;
constexpr int kParmSlotGroup = 8;

// At most size - 1 characters, then NUL; the rest of the field stays zero.
void PutText(BYTE* at, int size, const CString& text)
{
    const int length = std::min(text.GetLength(), size - 1);
    std::memcpy(at, text.GetString(), static_cast<std::size_t>(length));
}

// The size of the file on disk, or -1; bMissing tells a file that does not
// exist from one that cannot be looked at.
long long DiskSize(LPCTSTR path, bool& bMissing)
{
    struct stat st {};
    bMissing = false;
    if (path == nullptr || ::stat(path, &st) != 0) {
        bMissing = path != nullptr && errno == ENOENT;
        return -1;
    }
    return static_cast<long long>(st.st_size);
}

CString DataFileFormatted(const char* format, LPCTSTR path)
{
    CString text;
    text.Format(format, path);
    return text;
}

} // namespace

CDataFile::CDataFile(LPCTSTR lpszPath) : CCryptoBaseFile(lpszPath) {}

CDataFile::~CDataFile() = default;

void CDataFile::StatusMessage(const char* format) const
{
    GetDebugObj().StatusText(DataFileFormatted(format, m_strPath));
}

BYTE CDataFile::HeaderChecksum(const HeaderBlock& block)
{
    BYTE sum = 0;
    for (int i = 0; i < kChecksumByte; ++i)
        sum = static_cast<BYTE>(sum + block[static_cast<std::size_t>(i)]);
    return static_cast<BYTE>(-sum);
}

BOOL CDataFile::HeaderSumIsZero(const HeaderBlock& block)
{
    BYTE sum = 0;
    for (BYTE byte : block)
        sum = static_cast<BYTE>(sum + byte);
    return sum == 0;
}

CDataFile::HeaderBlock CDataFile::MakeFileHeader(const CBaseDataSrc& src, LONG creationTime)
{
    HeaderBlock block{};
    BYTE* at = block.data();
    PutLE16(at + kFhVersion, kHeaderVersion);
    PutLE16(at + kFhSize, kHeaderSize);
    PutLE32(at + kFhCreated, static_cast<DWORD>(creationTime));
    PutLE32(at + kFhSampleInterval, static_cast<DWORD>(src.GetSampleInterval()));
    PutLE32(at + kFhDevType, src.GetDevType());
    PutLE16(at + kFhDevUniqueID, static_cast<WORD>(src.GetDevUniqueID()));
    PutText(at + kFhDevName, kFhDevNameSize, src.GetName());
    // Always more slots than parameters, in groups of eight.
    const int slots = (src.GetParmObjCount() / kParmSlotGroup) * kParmSlotGroup + kParmSlotGroup;
    PutLE16(at + kFhParmSlots, static_cast<WORD>(slots));
    PutLE16(at + kFhParmHeaderSize, kHeaderSize);
    PutLE16(at + kFhRecordSize, kRecordSize);
    block[kChecksumByte] = HeaderChecksum(block);
    return block;
}

CDataFile::HeaderBlock CDataFile::MakeParmHeader(const CParmObj& parm)
{
    const CParmDB& library = GetParmDB();
    const DWORD nid = parm.GetDevParmNID();
    HeaderBlock block{};
    BYTE* at = block.data();
    PutLE16(at + kPhVersion, kHeaderVersion);
    PutLE16(at + kPhSize, kHeaderSize);
    PutLE32(at + kPhNID, nid);
    PutLE16(at + kPhItemID, library.GetParmID(nid));
    PutText(at + kPhName, kPhNameSize, library.GetNIDGroupName(nid));
    PutText(at + kPhUnit, kPhUnitSize, library.GetNIDItemName(nid));
    at[kPhHeaderCode] = parm.GetHeaderCode();
    at[kPhPrecision] = static_cast<BYTE>(library.GetPrecision(nid));
    PutLE32(at + kPhFlag, 1);
    block[kChecksumByte] = HeaderChecksum(block);
    return block;
}

BOOL CDataFile::WriteFileHeader(const CBaseDataSrc& src)
{
    m_fileHeader = std::make_unique<HeaderBlock>(MakeFileHeader(src, static_cast<LONG>(std::time(nullptr))));
    return WriteHeaderBlock(m_fileHeader->data());
}

BOOL CDataFile::WriteParmHeader(const CParmObj& parm)
{
    if (!m_fileHeader) {
        StatusMessage("File header must be constructed before parm header - '%s'.");
        return FALSE;
    }
    m_parmHeader = std::make_unique<HeaderBlock>(MakeParmHeader(parm));
    return WriteHeaderBlock(m_parmHeader->data());
}

// The magic words and both headers reach the file system in one piece,
// and the file gets its name only when whole: a process killed while it is
// written leaves nothing at the path, where a half file would make every
// later open of the month fail. An existing file is never replaced.
BOOL CDataFile::Create(const CBaseDataSrc& src, const CParmObj& parm)
{
    const std::array<BYTE, 2 * kHeaderSize> headers = MakeHeaders(src, parm);
    if (CreateWholeFile(headers.data(), static_cast<UINT>(headers.size())))
        return TRUE;
    if (GetLastOpenErrno() == EEXIST)
        ReportExisting();
    return FALSE;
}

std::vector<BYTE> CDataFile::MakeNewFile(const CBaseDataSrc& src, const CParmObj& parm)
{
    const std::array<BYTE, 2 * kHeaderSize> headers = MakeHeaders(src, parm);
    return MakeWholeFile(headers.data(), static_cast<UINT>(headers.size()));
}

std::array<BYTE, 2 * CDataFile::kHeaderSize> CDataFile::MakeHeaders(const CBaseDataSrc& src, const CParmObj& parm)
{
    m_fileHeader = std::make_unique<HeaderBlock>(MakeFileHeader(src, static_cast<LONG>(std::time(nullptr))));
    m_parmHeader = std::make_unique<HeaderBlock>(MakeParmHeader(parm));
    std::array<BYTE, 2 * kHeaderSize> headers;
    std::copy(m_fileHeader->begin(), m_fileHeader->end(), headers.begin());
    std::copy(m_parmHeader->begin(), m_parmHeader->end(), headers.begin() + kHeaderSize);
    return headers;
}

BOOL CDataFile::IsCutNewFile()
{
    return IsCutWhenMade(2 * kHeaderSize);
}

BOOL CDataFile::RemakeCutNewFile(const CBaseDataSrc& src, const CParmObj& parm)
{
    const std::array<BYTE, 2 * kHeaderSize> headers = MakeHeaders(src, parm);
    return RemakeCutFile(headers.data(), static_cast<UINT>(headers.size()));
}

void CDataFile::ReportExisting() const
{
    GetShellServices().MessageBox(DataFileFormatted("Attempt to create an existing file '%s'.", m_strPath),
                                  MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDataFile::Verify(const CParmObj* parm)
{
    // Opening for reading refuses a missing file itself, without a message.
    if (!OpenFile(OpenRead))
        return FALSE;
    const BOOL good = CheckHeadersOfOpenFile(parm);
    Close();
    return good;
}

BOOL CDataFile::CheckHeadersOfOpenFile(const CParmObj* parm)
{
    try {
        return CheckFileHeader(parm) && CheckParmHeader(parm);
    } catch (...) {
        Close();
        throw;
    }
}

BOOL CDataFile::VerifyReadingTail(const CParmObj* parm, Tail& tail)
{
    tail = Tail{};
    if (!OpenFile(OpenRead))
        return FALSE;
    const BOOL good = CheckHeadersOfOpenFile(parm);
    if (good) {
        tail.streamSize = static_cast<LONG>(GetLengthAsOpened());
        const LONG count = (tail.streamSize - kFirstRecordPos) / kRecordSize;
        // The position stands after the headers, as in ReadLastLogData.
        try {
            CTimeStampData last;
            if (count >= 1) {
                Seek(static_cast<LONGLONG>(count - 1) * kRecordSize, CFile::current);
                if (Read(&last, kRecordSize) == static_cast<UINT>(kRecordSize)) {
                    tail.last = last;
                    tail.bHasLast = TRUE;
                    m_lastRec = last;
                }
            }
        } catch (CFileException* e) {
            e->Delete();
        }
    }
    Close();
    return good;
}

BOOL CDataFile::Tail::IsTorn() const
{
    return streamSize >= kFirstRecordPos && (streamSize - kFirstRecordPos) % kRecordSize != 0;
}

BOOL CDataFile::ReadHeaderBlock(std::unique_ptr<HeaderBlock>& block)
{
    if (!block)
        block = std::make_unique<HeaderBlock>();
    return Read(block->data(), kHeaderSize) == static_cast<UINT>(kHeaderSize);
}

BOOL CDataFile::CheckFileHeader(const CParmObj*)
{
    if (!ReadHeaderBlock(m_fileHeader)) {
        StatusMessage("Error reading data file header '%s'.");
        return FALSE;
    }
    const BYTE* at = m_fileHeader->data();
    if (GetLE16(at + kFhSize) != kHeaderSize || GetLE16(at + kFhParmHeaderSize) != kHeaderSize
        || !HeaderSumIsZero(*m_fileHeader)) {
        StatusMessage("Bad data file header '%s'.");
        return FALSE;
    }
    if (GetLE16(at + kFhVersion) > kHeaderVersion) {
        StatusMessage("Bad file version in file header - '%s'.");
        return FALSE;
    }
    return TRUE;
}

// A damaged parameter header is reported but does not stop the file from
// opening: its records are still good.
BOOL CDataFile::CheckParmHeader(const CParmObj* parm)
{
    if (!ReadHeaderBlock(m_parmHeader)) {
        StatusMessage("Error reading data file Parm Header '%s'.");
        return FALSE;
    }
    const BYTE* at = m_parmHeader->data();
    if (GetLE16(at + kPhSize) != kHeaderSize || !HeaderSumIsZero(*m_parmHeader)) {
        const CString text = DataFileFormatted("Bad parm header in file '%s'.", m_strPath);
        GetDebugObj().DiagLine(text);
        GetDebugObj().StatusText(text);
        return TRUE;
    }
    if (GetLE16(at + kPhVersion) > kHeaderVersion) {
        StatusMessage("Bad parm header version in  file '%s'.");
        return TRUE;
    }
    return parm == nullptr || GetLE32(at + kPhNID) == parm->GetDevParmNID();
}

// A file that does not exist yet and one that holds its two headers and no
// record yet (a month's new file) count -1 without a word: the storages
// look for them month after month. The log line is for a file whose count
// cannot be told: empty, cut inside its headers, or not readable.
LONG CDataFile::GetNumRec(LPCTSTR path)
{
    LONG result = -1;
    bool bNothingWrong = false;
    bool bMissing = false;
    const long long diskSize = DiskSize(path, bMissing);
    const LONG streamSize = CCryptoBaseFile::GetStreamFileSize(path);
    if (diskSize == 0 || streamSize == 0) {
        GetLogFile().Log("Empty data file.");
        GetDebugObj().DiagLine("Empty data file.");
    } else if (streamSize > 0) {
        const LONG d = streamSize - kFirstRecordPos;
        if (d > 0) {
            if (d % kRecordSize != 0)
                GetLogFile().LogPrintf("Odd QDT file size: %ld, '%s'", d, path);
            result = d / kRecordSize;
        }
        bNothingWrong = d == 0;
    } else {
        bNothingWrong = bMissing;
    }
    if (result == -1 && !bNothingWrong)
        GetLogFile().LogPrintf("Unable to determine num data rec: '%s'", path);
    return result;
}

BOOL CDataFile::HasTornTail(LPCTSTR path)
{
    const LONG streamSize = CCryptoBaseFile::GetStreamFileSize(path);
    return streamSize >= kFirstRecordPos && (streamSize - kFirstRecordPos) % kRecordSize != 0;
}

BOOL CDataFile::ReadLastLogData(CTimeStampData& rec)
{
    const LONG count = GetNumRec(m_strPath);
    if (count < 1)
        return FALSE;
    if (!OpenFile(OpenRead))
        return FALSE;
    BOOL read = FALSE;
    try {
        if (CheckFileHeader(nullptr) && CheckParmHeader(nullptr)) {
            Seek(static_cast<LONGLONG>(count - 1) * kRecordSize, CFile::current);
            CTimeStampData last;
            if (Read(&last, kRecordSize) == static_cast<UINT>(kRecordSize)) {
                rec = last;
                m_lastRec = last;
                read = TRUE;
            }
        }
    } catch (CFileException* e) {
        e->Delete();
        read = FALSE;
    }
    Close();
    return read;
}

// Only to a file that exists: opening a missing one for appending would
// create it without headers, and its records could never be read.
BOOL CDataFile::AppendRecord(const CTimeStampData& rec)
{
    if (!::FileExists(m_strPath)) {
        GetLogFile().LogPrintf("Cannot append to the missing data file '%s'.", m_strPath.GetString());
        return FALSE;
    }
    if (!OpenFile(OpenWrite, TRUE))
        return FALSE;
    try {
        Write(&rec, kRecordSize);
    } catch (CFileException* e) {
        e->Delete();
        Close();
        return FALSE;
    }
    m_lastRec = rec;
    Close();
    return TRUE;
}

BOOL CDataFile::AppendLatest(const CParmObj& parm)
{
    return AppendRecord(parm.GetLatestSample());
}

BOOL CDataFile::WriteRec(const CTimeStampData& rec)
{
    if (!WriteRawRec(rec))
        return FALSE;
    m_lastRec = rec;
    return TRUE;
}

BOOL CDataFile::WriteRecs(const CTimeStampData* recs, int count)
{
    if (count <= 0)
        return TRUE;
    if (!WriteBytes(recs, static_cast<UINT>(count) * kRecordSize))
        return FALSE;
    m_lastRec = recs[count - 1];
    return TRUE;
}

BOOL CDataFile::WriteHeaderBlock(const BYTE* block)
{
    return WriteBytes(block, kHeaderSize);
}

BOOL CDataFile::WriteRawRec(const CTimeStampData& rec)
{
    return WriteBytes(&rec, kRecordSize);
}

// The layer reports a write to a file that is not open and does nothing
// more. Here that write fails, so no caller counts records as stored that
// never reached the file.
BOOL CDataFile::WriteBytes(const void* data, UINT nCount)
{
    const BOOL bOpen = m_pCryptFile != nullptr;
    try {
        Write(data, nCount);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return bOpen;
}

BOOL CDataFile::ReadRec(CTimeStampData& rec)
{
    try {
        return Read(&rec, kRecordSize) == static_cast<UINT>(kRecordSize);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
}

int CDataFile::ReadRecs(CTimeStampData* recs, int count)
{
    if (count <= 0)
        return 0;
    try {
        return static_cast<int>(Read(recs, static_cast<UINT>(count) * kRecordSize) / kRecordSize);
    } catch (CFileException* e) {
        e->Delete();
        return -1;
    }
}

WORD CDataFile::GetDeviceID() const
{
    return m_fileHeader ? GetLE16(m_fileHeader->data() + kFhDevUniqueID) : 0;
}

CString CDataFile::GetDevName() const
{
    if (!m_fileHeader)
        return CString();
    const char* name = reinterpret_cast<const char*>(m_fileHeader->data() + kFhDevName);
    return CString(name, static_cast<int>(strnlen(name, kFhDevNameSize)));
}

DWORD CDataFile::GetParmNID() const
{
    return m_parmHeader ? GetLE32(m_parmHeader->data() + kPhNID) : 0;
}
