#include "core/CCryptoBaseFile.h"

#include "core/ByteOrder.h"
#include "core/CCipherFile.h"
#include "core/CDebugObj.h"
#include "core/ExclusiveFileCreation.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr UINT IDS_READ_UNOPENED_FILE = 62475;
constexpr UINT IDS_WRITE_UNOPENED_FILE = 62476;
constexpr const char* kReadUnopenedText = "Attemp to read from an unopened  file '%s'.";
constexpr const char* kWriteUnopenedText = "Attempt to write to an unopened file '%s'.";

constexpr int kMagicBytes = 8;

// The pass phrases every build has enciphered its files with; the order
// matters, because opening tries them first to last.
const char* const kDefaultPassPhrases[] = {
    "Seven herons over Lake Varn, 1987!",
    "tide gauge #42 reads 3.14 at dawn",
    "Quiet: the logger sleeps until 06:00",
    "Brackish water; salinity 12.5 ppt?",
    "north wind, 270 deg & rising - hold",
    "The sonde came back with 9 (nine) mussels",
    "probe_offset = -0.25 / gain = 1.07",
    "Sample at noon; cap the vials [A-F]",
    "Dissolved O2 at 8.1 mg/L, temp 14 C",
    "bridge pier 3 -> radio relay -> base",
    "Rain bucket tipped 117 times, ok.",
    "Ice on the intake again; check 2x!",
    "Keep the desiccant dry, swap @ 90 days",
    "Station 5 moved 40 m upstream in May",
    "flow = k * (stage - 0.31)^1.62 ; fit",
    "Last reading before the storm: 2.9 m",
};

std::vector<CString>& PassPhraseList()
{
    static std::vector<CString> phrases = CCryptoBaseFile::GetDefaultPassPhrases();
    return phrases;
}

CCipherFile::Mode CipherModeOf(UINT nOpenFlags)
{
    if ((nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite)) == 0)
        return CCipherFile::Mode::Read;
    if ((nOpenFlags & CFile::modeCreate) && !(nOpenFlags & CFile::modeNoTruncate))
        return CCipherFile::Mode::Create;
    return CCipherFile::Mode::Append;
}

} // namespace

// Open flags as the layer passes them: every open shares the file with all
// others; appending and creating only write.
static constexpr UINT kReadFlags = CFile::modeRead | CFile::shareDenyNone;
static constexpr UINT kAppendFlags = CFile::modeWrite | CFile::shareDenyNone;
static constexpr UINT kCreateFlags = CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone;

CCryptoBaseFile::CCryptoBaseFile() = default;

CCryptoBaseFile::CCryptoBaseFile(LPCTSTR lpszFileName) : CCfgFile(lpszFileName) {}

CCryptoBaseFile::~CCryptoBaseFile()
{
    Close();
}

std::vector<CString> CCryptoBaseFile::GetDefaultPassPhrases()
{
    return std::vector<CString>(std::begin(kDefaultPassPhrases), std::end(kDefaultPassPhrases));
}

const std::vector<CString>& CCryptoBaseFile::GetPassPhrases()
{
    return PassPhraseList();
}

BOOL CCryptoBaseFile::SetPassPhrases(const std::vector<CString>& phrases)
{
    if (phrases.empty())
        return FALSE;
    for (const CString& phrase : phrases)
        if (phrase.IsEmpty())
            return FALSE;
    PassPhraseList() = phrases;
    return TRUE;
}

BOOL CCryptoBaseFile::OpenFile(int nMode, BOOL bAppend)
{
    m_nLineCount = 0;
    if (m_strPath.IsEmpty())
        return FALSE;
    if (nMode == OpenRead)
        return OpenForRead();
    if (nMode != OpenWrite)
        return FALSE;
    if (bAppend == 1 && ::FileExists(m_strPath))
        return OpenForAppend();
    return OpenForCreate();
}

// A missing file is refused without a word: storages look for files of
// months that have none yet. It is told by the failed open itself, so a
// file that is there costs no look of its own.
BOOL CCryptoBaseFile::OpenForRead()
{
    if (!OpenTryPassPhrases(kReadFlags)) {
        if (m_nLastOpenErrno != 0 && !::FileExists(m_strPath))
            return FALSE;
        LogOpenFailure(LastOpenError());
        return FALSE;
    }
    m_nPos = 0;
    return TRUE;
}

BOOL CCryptoBaseFile::OpenForAppend()
{
    const std::optional<CString> phrase = OpenTryPassPhrases(kReadFlags);
    if (!phrase) {
        LogOpenFailure(LastOpenError());
        return FALSE;
    }
    Close();
    m_pCryptFile = std::make_unique<CCipherFile>();
    if (!m_pCryptFile->Open(m_strPath, *phrase, CipherModeOf(kAppendFlags))) {
        LogOpenFailure(m_pCryptFile->GetOpenError());
        m_pCryptFile.reset();
        return FALSE;
    }
    m_pCryptFile->SeekToEnd();
    m_nPos = static_cast<LONG>(m_pCryptFile->GetLength());
    return TRUE;
}

// The phrase is drawn from a generator seeded with the current second, so
// files created within one second share a phrase; each still gets its own
// nonce, so they never share a key stream.
const CString& CCryptoBaseFile::DrawPhrase()
{
    const std::vector<CString>& phrases = GetPassPhrases();
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    return phrases[generator() % phrases.size()];
}

std::vector<BYTE> CCryptoBaseFile::MakeWholeFile(const void* body, UINT nCount) const
{
    std::vector<BYTE> stream(kMagicBytes + nCount);
    PutLE32(stream.data(), m_dwMagic1);
    PutLE32(stream.data() + 4, m_dwMagic2);
    std::memcpy(stream.data() + kMagicBytes, body, nCount);
    std::vector<BYTE> bytes = CCipherFile::EncipherWhole(DrawPhrase(), stream.data(), stream.size());
    sodium_memzero(stream.data(), stream.size());
    return bytes;
}

BOOL CCryptoBaseFile::CreateWholeFile(const void* body, UINT nCount)
{
    return PlaceWholeFile(body, nCount, CCipherFile::PlaceWhole);
}

BOOL CCryptoBaseFile::PlaceWholeFile(const void* body, UINT nCount, int (*place)(LPCTSTR, const std::vector<BYTE>&))
{
    Close();
    m_nLastOpenErrno = 0;
    if (m_strPath.IsEmpty())
        return FALSE;
    const std::vector<BYTE> bytes = MakeWholeFile(body, nCount);
    m_nLastOpenErrno = bytes.empty() ? EIO : place(m_strPath, bytes);
    if (m_nLastOpenErrno == 0)
        return TRUE;
    // An existing file is the caller's to report.
    if (m_nLastOpenErrno != EEXIST)
        LogOpenFailure(CString(std::strerror(m_nLastOpenErrno)));
    return FALSE;
}

BOOL CCryptoBaseFile::IsCutWhenMade(UINT nCount)
{
    if (m_strPath.IsEmpty())
        return FALSE;
    const std::size_t whole = CCipherFile::kHeaderSize + kMagicBytes + static_cast<std::size_t>(nCount);
    std::vector<BYTE> bytes(whole);
    std::size_t got = 0;
    const int fd = ::open(m_strPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat st {};
    bool plainAndShort = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < static_cast<off_t>(whole);
    while (plainAndShort && got < whole) {
        const ssize_t n = ::pread(fd, bytes.data() + got, whole - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            plainAndShort = false;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!plainAndShort || got >= whole)
        return FALSE;
    // A file system that lost the write after the size can leave zeros.
    if (std::all_of(bytes.begin(), bytes.begin() + static_cast<long>(got), [](BYTE b) { return b == 0; }))
        return TRUE;
    if (!CCipherFile::StartsAsHeader(bytes.data(), got))
        return FALSE;
    if (got < CCipherFile::kHeaderSize + kMagicBytes)
        return TRUE;
    // The magic words are there: ours only when a phrase reads them.
    const BOOL ours = OpenTryPassPhrases(kReadFlags).has_value();
    Close();
    return ours;
}

BOOL CCryptoBaseFile::RemakeCutFile(const void* body, UINT nCount)
{
    return PlaceWholeFile(body, nCount, [](LPCTSTR path, const std::vector<BYTE>& bytes) {
        return RewriteShorterFile(path, bytes.data(), bytes.size());
    });
}

BOOL CCryptoBaseFile::OpenForCreate()
{
    const CString& phrase = DrawPhrase();

    Close();
    m_pCryptFile = std::make_unique<CCipherFile>();
    if (!m_pCryptFile->Open(m_strPath, phrase, CipherModeOf(kCreateFlags))) {
        LogOpenFailure(m_pCryptFile->GetOpenError());
        m_pCryptFile.reset();
        return FALSE;
    }
    m_nPos = 0;
    return WriteMagicWords();
}

BOOL CCryptoBaseFile::WriteMagicWords()
{
    BYTE magic[kMagicBytes];
    PutLE32(magic, m_dwMagic1);
    PutLE32(magic + 4, m_dwMagic2);
    try {
        Write(magic, kMagicBytes);
    } catch (CFileException* e) {
        e->Delete();
        LogOpenFailure("the magic words could not be written");
        Close();
        return FALSE;
    }
    return TRUE;
}

CString CCryptoBaseFile::LastOpenError() const
{
    if (m_pOpenRefusal)
        return *m_pOpenRefusal;
    return "no pass phrase yields the file's magic words "
           "(a wrong pass phrase, another kind of file, or a damaged file)";
}

// Files made together share their phrase (see OpenForCreate), so the phrase
// that opened the last file is tried first: opening a project's many data
// files then takes one attempt each instead of half the list.
std::optional<CString> CCryptoBaseFile::OpenTryPassPhrases(UINT nOpenFlags)
{
    static std::atomic<std::size_t> lastOpened{0};
    m_pOpenRefusal.reset();
    m_nLastOpenErrno = 0;
    const std::vector<CString>& phrases = GetPassPhrases();
    if (phrases.empty())
        return std::nullopt;
    const std::size_t first = lastOpened.load(std::memory_order_relaxed) % phrases.size();
    for (std::size_t n = 0; n < phrases.size(); ++n) {
        const std::size_t index = (first + n) % phrases.size();
        const PhraseOutcome outcome = TryPhrase(phrases[index], nOpenFlags);
        if (outcome == PhraseOutcome::Opened) {
            lastOpened.store(index, std::memory_order_relaxed);
            return phrases[index];
        }
        if (outcome == PhraseOutcome::FileRefused)
            break;
    }
    Close();
    return std::nullopt;
}

BOOL CCryptoBaseFile::OpenWithPhrase(const CString& phrase, UINT nOpenFlags)
{
    if (TryPhrase(phrase, nOpenFlags) == PhraseOutcome::Opened)
        return TRUE;
    Close();
    return FALSE;
}

// A wrong phrase leaves the file open, so that the next phrase tried
// deciphers the bytes already read instead of opening and reading the file
// again; the callers close it when no phrase fits.
CCryptoBaseFile::PhraseOutcome CCryptoBaseFile::TryPhrase(const CString& phrase, UINT nOpenFlags)
{
    const CCipherFile::Mode mode = CipherModeOf(nOpenFlags);
    const bool bReread = m_pCryptFile && mode == CCipherFile::Mode::Read && m_pCryptFile->RereadUnder(phrase);
    if (!bReread) {
        Close();
        m_pCryptFile = std::make_unique<CCipherFile>();
        if (!m_pCryptFile->Open(m_strPath, phrase, mode)) {
            m_pOpenRefusal = std::make_unique<CString>(m_pCryptFile->GetOpenError());
            m_nLastOpenErrno = m_pCryptFile->GetOpenErrno();
            m_pCryptFile.reset();
            return PhraseOutcome::FileRefused;
        }
    }
    BYTE magic[kMagicBytes];
    if (Read(magic, 4) == 4 && Read(magic + 4, 4) == 4 && GetLE32(magic) == m_dwMagic1 &&
        GetLE32(magic + 4) == m_dwMagic2)
        return PhraseOutcome::Opened;
    return PhraseOutcome::WrongMagic;
}

UINT CCryptoBaseFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_pCryptFile) {
        ReportUnopened(IDS_READ_UNOPENED_FILE, kReadUnopenedText);
        return 0;
    }
    const UINT got = m_pCryptFile->Read(lpBuf, nCount);
    m_nPos += static_cast<LONG>(got);
    return got;
}

void CCryptoBaseFile::Write(const void* lpBuf, UINT nCount)
{
    if (!m_pCryptFile) {
        ReportUnopened(IDS_WRITE_UNOPENED_FILE, kWriteUnopenedText);
        return;
    }
    m_pCryptFile->Write(lpBuf, nCount);
}

ULONGLONG CCryptoBaseFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (!m_pCryptFile) {
        ReportUnopened(IDS_READ_UNOPENED_FILE, kReadUnopenedText);
        AfxThrowFileException(CFileException::none, -1, m_strPath);
    }
    m_nPos = static_cast<LONG>(m_pCryptFile->Seek(lOff, nFrom));
    return static_cast<ULONGLONG>(m_nPos);
}

void CCryptoBaseFile::Flush()
{
    if (!m_pCryptFile) {
        ReportUnopened(IDS_READ_UNOPENED_FILE, kReadUnopenedText);
        return;
    }
    m_pCryptFile->Flush();
}

void CCryptoBaseFile::Close()
{
    if (!m_pCryptFile)
        return;
    m_pCryptFile->Close();
    m_pCryptFile.reset();
}

LONG CCryptoBaseFile::GetCurPos()
{
    if (!m_pCryptFile) {
        ReportUnopened(IDS_READ_UNOPENED_FILE, kReadUnopenedText);
        return 0;
    }
    return m_nPos;
}

LONG CCryptoBaseFile::GetFileSize()
{
    if (!m_pCryptFile) {
        ReportUnopened(IDS_READ_UNOPENED_FILE, kReadUnopenedText);
        return 0;
    }
    const LONG size = GetStreamFileSize(m_strPath);
    return size < 0 ? 0 : size;
}

ULONGLONG CCryptoBaseFile::GetPosition() const
{
    return m_pCryptFile ? static_cast<ULONGLONG>(m_pCryptFile->GetPosition()) : 0;
}

ULONGLONG CCryptoBaseFile::GetLength() const
{
    return m_pCryptFile ? static_cast<ULONGLONG>(m_pCryptFile->GetLength()) : 0;
}

ULONGLONG CCryptoBaseFile::GetLengthAsOpened() const
{
    return m_pCryptFile ? static_cast<ULONGLONG>(m_pCryptFile->GetLengthAsOpened()) : 0;
}

LONG CCryptoBaseFile::GetStreamFileSize(LPCTSTR path)
{
    return static_cast<LONG>(CCipherFile::GetStreamLength(path));
}

void CCryptoBaseFile::ReportUnopened(UINT nID, const char* fallback) const
{
    CString format;
    if (!format.LoadString(nID))
        format = fallback;
    CString text;
    text.Format(format.GetString(), m_strPath.GetString());
    GetDebugObj().StatusText(text);
}

void CCryptoBaseFile::LogOpenFailure(const CString& reason) const
{
    GetLogFile().LogPrintf("Cannot open enciphered file '%s': %s.", m_strPath.GetString(), reason.GetString());
}
