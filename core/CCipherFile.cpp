#include "core/CCipherFile.h"

#include "core/CFileHeadBatch.h"
#include "core/UnnamedFilePlacement.h"

#include "platform/afx/CException.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr BYTE kHeaderTag[4] = {'Q', 'X', 'C', 'F'};
constexpr BYTE kLayoutVersion = 1;
constexpr int kNonceOffset = 8;

bool InitSodium()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Random bytes for new files' nonces, drawn from the system a few kilobytes
// at a time: a month's thousands of new data files would otherwise make a
// system call each for their 24 bytes. A child of fork starts with an empty
// pool, so it never hands out the nonces its parent does.
class CNoncePool {
public:
    void Take(BYTE* out, std::size_t count)
    {
        static const bool watching = pthread_atfork(nullptr, nullptr, [] { s_forkGeneration.fetch_add(1); }) == 0;
        if (!watching || count > m_bytes.size()) {
            randombytes_buf(out, count);
            return;
        }
        const unsigned generation = s_forkGeneration.load();
        if (generation != m_generation || m_used + count > m_bytes.size()) {
            randombytes_buf(m_bytes.data(), m_bytes.size());
            m_used = 0;
            m_generation = generation;
        }
        std::memcpy(out, m_bytes.data() + m_used, count);
        sodium_memzero(m_bytes.data() + m_used, count);
        m_used += count;
    }

private:
    static inline std::atomic<unsigned> s_forkGeneration{0};
    static constexpr std::size_t kPoolSize = 4096;
    std::array<BYTE, kPoolSize> m_bytes{};
    std::size_t m_used = kPoolSize; // nothing drawn yet
    unsigned m_generation = 0;
};

thread_local CNoncePool t_noncePool;

// A file's key is the hash of its pass phrase. A project's start opens
// thousands of files under one phrase, so each thread keeps the key of the
// last phrase it hashed (no more sensitive than the phrase, which the
// program holds anyway), cleared when the thread ends.
class CLastPhraseKey {
public:
    ~CLastPhraseKey()
    {
        sodium_memzero(m_key.data(), m_key.size());
        sodium_memzero(m_phrase.data(), m_phrase.size());
    }

    void Derive(const CString& phrase, std::array<BYTE, CCipherFile::kKeySize>& key)
    {
        const std::string& text = phrase.GetStdString();
        if (!m_valid || m_phrase.size() != text.size() ||
            sodium_memcmp(m_phrase.data(), text.data(), text.size()) != 0) {
            sodium_memzero(m_phrase.data(), m_phrase.size());
            m_phrase = text;
            crypto_generichash(m_key.data(), m_key.size(), reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<unsigned long long>(text.size()), nullptr, 0);
            m_valid = true;
        }
        key = m_key;
    }

private:
    std::string m_phrase;
    std::array<BYTE, CCipherFile::kKeySize> m_key{};
    bool m_valid = false;
};

thread_local CLastPhraseKey t_lastPhraseKey;

bool ReadFully(int fd, BYTE* bytes, std::size_t count, off_t offset, std::size_t& got)
{
    got = 0;
    while (got < count) {
        const ssize_t n = pread(fd, bytes + got, count - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFully(int fd, const BYTE* bytes, std::size_t count, off_t offset)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = pwrite(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A new file made beside the path under ".new" and renamed without
// replacing a file that is there; where the file system cannot rename so,
// renamed as any rename.
int PlaceByRename(const char* path, const BYTE* bytes, std::size_t count)
{
    const std::string building = std::string(path) + ".new";
    const int fd = ::open(building.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = WriteFully(fd, bytes, count, 0) ? 0 : (errno != 0 ? errno : EIO);
    ::close(fd);
    if (error == 0 && ::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, path, RENAME_NOREPLACE) != 0) {
        error = errno;
        if (error == EINVAL)
            error = ::rename(building.c_str(), path) == 0 ? 0 : errno;
    }
    if (error != 0)
        ::unlink(building.c_str());
    return error;
}

} // namespace

CCipherFile::~CCipherFile()
{
    Close();
}

BOOL CCipherFile::Fail(const CString& reason)
{
    m_strOpenError = reason;
    if (m_fd >= 0 && !CFileHeadBatch::CloseLater(m_fromBatch, m_fd))
        ::close(m_fd);
    m_fd = -1;
    m_fromBatch = 0;
    DropReadAhead();
    DropKeyStream();
    sodium_memzero(m_key.data(), m_key.size());
    sodium_memzero(m_streamKey.data(), m_streamKey.size());
    return FALSE;
}

BOOL CCipherFile::Open(LPCTSTR path, const CString& passPhrase, Mode mode)
{
    Close();
    m_strOpenError.Empty();
    m_nOpenErrno = 0;
    m_strPath = path;
    m_position = 0;
    if (!InitSodium())
        return Fail("the cipher library could not be initialised");

    int flags = O_RDONLY;
    if (mode == Mode::Append)
        flags = O_RDWR;
    else if (mode == Mode::Create)
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    // A file of the thread's batch comes opened, its first bytes read.
    std::optional<CFileHeadBatch::Head> head;
    if (mode == Mode::Read && CFileHeadBatch::Current() != nullptr)
        head = CFileHeadBatch::Current()->Take(path);
    m_fd = head ? head->fd : ::open(path, flags | O_CLOEXEC, 0666);
    m_fromBatch = head ? head->batch : 0;
    if (m_fd < 0) {
        m_nOpenErrno = errno;
        return Fail(CString(std::strerror(m_nOpenErrno)));
    }

    t_lastPhraseKey.Derive(passPhrase, m_key);
    m_bForReading = mode == Mode::Read;
    if (mode == Mode::Create)
        return WriteHeader();
    if (mode == Mode::Read && head)
        return TakeHeaderAndReadAhead(head->bytes, std::min(head->count, kFirstReadSize));
    if (mode == Mode::Read)
        return ReadHeaderAndReadAhead();
    if (!ReadHeader())
        return FALSE;
    SeekToEnd();
    return TRUE;
}

BOOL CCipherFile::ReadHeader()
{
    BYTE header[kHeaderSize];
    std::size_t got = 0;
    if (!ReadFully(m_fd, header, sizeof header, 0, got))
        return Fail(CString(std::strerror(errno)));
    return CheckHeader(header, got);
}

BOOL CCipherFile::CheckHeader(const BYTE* header, std::size_t got)
{
    if (got >= sizeof kHeaderTag && std::memcmp(header, kHeaderTag, sizeof kHeaderTag) != 0)
        return Fail("not an enciphered file of this program");
    if (got < static_cast<std::size_t>(kHeaderSize))
        return Fail("the enciphered-file header is cut short");
    if (header[4] != kLayoutVersion)
        return Fail("unknown enciphered-file layout version");
    SetNonce(header + kNonceOffset);
    return TRUE;
}

// A file opened for reading is read from its start at once: the header and
// the first stretch of the stream come in one read, which holds the whole
// of a small file (a data file's headers and its first records) and tells
// its length without asking the file system again.
BOOL CCipherFile::ReadHeaderAndReadAhead()
{
    std::array<BYTE, kFirstReadSize> first;
    std::size_t got = 0;
    if (!ReadFully(m_fd, first.data(), first.size(), 0, got))
        return Fail(CString(std::strerror(errno)));
    return TakeHeaderAndReadAhead(first.data(), got);
}

BOOL CCipherFile::TakeHeaderAndReadAhead(const BYTE* first, std::size_t got)
{
    if (!CheckHeader(first, got))
        return FALSE;
    const std::size_t stream = got - kHeaderSize;
    std::memcpy(m_readAhead.data(), first + kHeaderSize, stream);
    XorKeyStream(m_readAhead.data(), stream, 0);
    m_readAheadStart = 0;
    m_readAheadCount = stream;
    if (got < kFirstReadSize)
        m_lengthAsOpened = static_cast<LONGLONG>(stream);
    return TRUE;
}

BOOL CCipherFile::RereadUnder(const CString& passPhrase)
{
    if (m_fd < 0 || !m_bForReading || m_readAheadStart != 0 || m_readAheadCount == 0)
        return FALSE;
    // The same key stream again turns the plain bytes back into the file's.
    XorKeyStream(m_readAhead.data(), m_readAheadCount, 0);
    t_lastPhraseKey.Derive(passPhrase, m_key);
    const std::array<BYTE, kNonceSize> nonce = m_nonce;
    SetNonce(nonce.data());
    XorKeyStream(m_readAhead.data(), m_readAheadCount, 0);
    m_position = 0;
    return TRUE;
}

void CCipherFile::MakeHeader(BYTE* header)
{
    std::memset(header, 0, kHeaderSize);
    std::memcpy(header, kHeaderTag, sizeof kHeaderTag);
    header[4] = kLayoutVersion;
    BYTE nonce[kNonceSize];
    t_noncePool.Take(nonce, sizeof nonce);
    SetNonce(nonce);
    std::memcpy(header + kNonceOffset, nonce, kNonceSize);
}

// XChaCha20 is ChaCha20 under a key derived from the key and the nonce's
// first 16 bytes, with the nonce's last 8 bytes as ChaCha20's nonce: the
// derivation is done once per file instead of at every call.
void CCipherFile::SetNonce(const BYTE* nonce)
{
    std::memcpy(m_nonce.data(), nonce, kNonceSize);
    crypto_core_hchacha20(m_streamKey.data(), m_nonce.data(), m_key.data(), nullptr);
    DropKeyStream();
}

BOOL CCipherFile::WriteHeader()
{
    BYTE header[kHeaderSize];
    MakeHeader(header);
    if (!WriteFully(m_fd, header, sizeof header, 0))
        return Fail(CString(std::strerror(errno)));
    return TRUE;
}

std::vector<BYTE> CCipherFile::EncipherWhole(const CString& passPhrase, const void* stream, std::size_t count)
{
    std::vector<BYTE> bytes;
    if (!InitSodium())
        return bytes;
    CCipherFile file;
    t_lastPhraseKey.Derive(passPhrase, file.m_key);
    bytes.resize(kHeaderSize + count);
    file.MakeHeader(bytes.data());
    std::memcpy(bytes.data() + kHeaderSize, stream, count);
    file.XorKeyStream(bytes.data() + kHeaderSize, count, 0);
    return bytes;
}

int CCipherFile::PlaceWhole(LPCTSTR path, const std::vector<BYTE>& bytes)
{
    const int error = PlaceUnnamedFile(AT_FDCWD, path, bytes.data(), bytes.size());
    return error == ENOTSUP ? PlaceByRename(path, bytes.data(), bytes.size()) : error;
}

bool CCipherFile::StartsAsHeader(const BYTE* bytes, std::size_t count)
{
    const BYTE fixed[kNonceOffset] = {kHeaderTag[0], kHeaderTag[1], kHeaderTag[2], kHeaderTag[3], kLayoutVersion, 0, 0, 0};
    return std::memcmp(bytes, fixed, std::min(count, sizeof fixed)) == 0;
}

BOOL CCipherFile::CreateWhole(LPCTSTR path, const CString& passPhrase, const void* stream, std::size_t count)
{
    Close();
    m_strOpenError.Empty();
    m_nOpenErrno = 0;
    m_strPath = path;
    const std::vector<BYTE> bytes = EncipherWhole(passPhrase, stream, count);
    if (bytes.empty())
        return Fail("the cipher library could not be initialised");
    const int error = PlaceWhole(path, bytes);
    if (error != 0) {
        m_nOpenErrno = error;
        return Fail(CString(std::strerror(error)));
    }
    return TRUE;
}

// ChaCha20 counts 64-byte blocks. Whole blocks are enciphered in place;
// a block that the range covers only in part is served from the key stream
// of that one block, kept for the next call: records of 16 bytes appended
// one at a time share each block four times.
void CCipherFile::XorKeyStream(BYTE* bytes, std::size_t count, ULONGLONG streamOffset) const
{
    while (count > 0) {
        const ULONGLONG block = streamOffset / kKeyStreamBlockSize;
        const std::size_t skip = static_cast<std::size_t>(streamOffset % kKeyStreamBlockSize);
        if (skip == 0 && count >= kKeyStreamBlockSize) {
            const std::size_t whole = count - count % kKeyStreamBlockSize;
            crypto_stream_chacha20_xor_ic(bytes, bytes, whole, m_nonce.data() + crypto_core_hchacha20_INPUTBYTES,
                                          block, m_streamKey.data());
            bytes += whole;
            count -= whole;
            streamOffset += whole;
            continue;
        }
        const BYTE* keyStream = KeyStreamBlock(block);
        const std::size_t take = std::min(count, kKeyStreamBlockSize - skip);
        for (std::size_t i = 0; i < take; ++i)
            bytes[i] ^= keyStream[skip + i];
        bytes += take;
        count -= take;
        streamOffset += take;
    }
}

const BYTE* CCipherFile::KeyStreamBlock(ULONGLONG block) const
{
    if (!m_keyStreamValid || m_keyStreamBlockIndex != block) {
        std::memset(m_keyStreamBlock.data(), 0, m_keyStreamBlock.size());
        crypto_stream_chacha20_xor_ic(m_keyStreamBlock.data(), m_keyStreamBlock.data(), kKeyStreamBlockSize,
                                      m_nonce.data() + crypto_core_hchacha20_INPUTBYTES, block,
                                      m_streamKey.data());
        m_keyStreamBlockIndex = block;
        m_keyStreamValid = true;
    }
    return m_keyStreamBlock.data();
}

void CCipherFile::DropKeyStream()
{
    sodium_memzero(m_keyStreamBlock.data(), m_keyStreamBlock.size());
    m_keyStreamValid = false;
}

void CCipherFile::ThrowErrno(int error) const
{
    CFileException::ThrowErrno(error, m_strPath);
}

UINT CCipherFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
    auto* bytes = static_cast<BYTE*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const LONGLONG offsetInBuffer = m_position - m_readAheadStart;
        if (offsetInBuffer < 0 || offsetInBuffer >= static_cast<LONGLONG>(m_readAheadCount)) {
            if (count - done >= kReadAheadSize) {
                done += ReadDirect(bytes + done, count - done);
                break;
            }
            FillReadAhead(m_position);
            if (m_readAheadCount == 0)
                break; // end of the file
            continue;
        }
        const std::size_t from = static_cast<std::size_t>(offsetInBuffer);
        const std::size_t take = std::min<std::size_t>(count - done, m_readAheadCount - from);
        std::memcpy(bytes + done, m_readAhead.data() + from, take);
        done += take;
        m_position += static_cast<LONGLONG>(take);
    }
    return static_cast<UINT>(done);
}

// A read of at least a read-ahead's worth goes straight into the caller's
// memory and is deciphered there: a report reading a year of records would
// otherwise copy every byte once more through the read-ahead.
std::size_t CCipherFile::ReadDirect(BYTE* bytes, std::size_t count)
{
    std::size_t got = 0;
    if (!ReadFully(m_fd, bytes, count, static_cast<off_t>(kHeaderSize + m_position), got))
        ThrowErrno(errno);
    XorKeyStream(bytes, got, static_cast<ULONGLONG>(m_position));
    m_position += static_cast<LONGLONG>(got);
    return got;
}

void CCipherFile::FillReadAhead(LONGLONG streamOffset)
{
    DropReadAhead();
    std::size_t got = 0;
    if (!ReadFully(m_fd, m_readAhead.data(), m_readAhead.size(), static_cast<off_t>(kHeaderSize + streamOffset), got))
        ThrowErrno(errno);
    XorKeyStream(m_readAhead.data(), got, static_cast<ULONGLONG>(streamOffset));
    m_readAheadStart = streamOffset;
    m_readAheadCount = got;
}

void CCipherFile::DropReadAhead()
{
    sodium_memzero(m_readAhead.data(), m_readAheadCount);
    m_readAheadCount = 0;
}

void CCipherFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
    if (count == 0)
        return;
    DropReadAhead();
    // A record or a header is enciphered on the stack; larger writes get a
    // buffer of their own. Either way the bytes go out in one write, so a
    // process killed around it leaves the whole record or none of it.
    std::array<BYTE, kSmallWrite> small;
    std::vector<BYTE> large;
    BYTE* copy = small.data();
    if (count > kSmallWrite) {
        large.resize(count);
        copy = large.data();
    }
    std::memcpy(copy, buffer, count);
    XorKeyStream(copy, count, static_cast<ULONGLONG>(m_position));
    const bool written = WriteFully(m_fd, copy, count, static_cast<off_t>(kHeaderSize + m_position));
    const int error = errno;
    sodium_memzero(copy, count);
    if (!written)
        ThrowErrno(error ? error : EIO);
    m_position += count;
}

LONGLONG CCipherFile::Seek(LONGLONG offset, UINT origin)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
    LONGLONG base = 0;
    if (origin == 1)
        base = m_position;
    else if (origin == 2)
        base = GetLength();
    else if (origin != 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strPath);
    const LONGLONG target = base + offset;
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strPath);
    m_position = target;
    return m_position;
}

LONGLONG CCipherFile::SeekToEnd()
{
    return Seek(0, 2);
}

LONGLONG CCipherFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return 0;
    return st.st_size > kHeaderSize ? st.st_size - kHeaderSize : 0;
}

LONGLONG CCipherFile::GetLengthAsOpened() const
{
    return m_fd >= 0 && m_lengthAsOpened >= 0 ? m_lengthAsOpened : GetLength();
}

void CCipherFile::Flush()
{
    if (m_fd >= 0 && fdatasync(m_fd) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

void CCipherFile::Close()
{
    if (m_fd >= 0 && !CFileHeadBatch::CloseLater(m_fromBatch, m_fd))
        ::close(m_fd);
    m_fd = -1;
    m_fromBatch = 0;
    m_bForReading = false;
    m_position = 0;
    m_lengthAsOpened = -1;
    DropReadAhead();
    DropKeyStream();
    sodium_memzero(m_key.data(), m_key.size());
    sodium_memzero(m_streamKey.data(), m_streamKey.size());
}

LONGLONG CCipherFile::GetStreamLength(LPCTSTR path)
{
    struct stat st {};
    if (!path || stat(path, &st) != 0 || st.st_size < kHeaderSize)
        return -1;
    return st.st_size - kHeaderSize;
}
