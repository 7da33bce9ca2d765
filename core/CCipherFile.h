#pragma once
// The enciphering file under CCryptoBaseFile: a file whose bytes are stored
// enciphered and can still be read, written and sought at any position.
//
// Cipher: XChaCha20 as a stream cipher addressed by block counter, so any
// byte range can be enciphered or deciphered on its own; this is what lets
// data files be appended to and read record by record. The key is the
// BLAKE2b-256 hash of the pass phrase; every file gets a fresh random nonce
// when it is created, so two files under one phrase never share a key stream.
//
// On disk: a 32-byte header of ours, then the enciphered stream, byte for
// byte as long as the plain stream.
//
//   offset 0   4 bytes  "QXCF"
//   offset 4   1 byte   layout version (1)
//   offset 5   3 bytes  0
//   offset 8  24 bytes  nonce
//
// There is no authentication tag: a wrong pass phrase is not detected here
// but yields bytes that the caller's own check (CCryptoBaseFile's magic
// words) rejects.
//
// Positions and lengths are those of the plain stream; the header is never
// seen by callers. Read, write and seek errors raise CFileException.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CCipherFile {
public:
    enum class Mode {
        Read,   // an existing file, read only
        Append, // an existing file, written at its end
        Create  // a new or emptied file, written from its start
    };

    static constexpr int kHeaderSize = 32;
    static constexpr int kNonceSize = 24;
    static constexpr int kKeySize = 32;
    // What an open for reading reads at once: the header and the first
    // stretch of the stream (a data file's headers and first records).
    static constexpr std::size_t kFirstReadSize = kHeaderSize + 4096;

    CCipherFile() = default;
    ~CCipherFile();
    CCipherFile(const CCipherFile&) = delete;
    CCipherFile& operator=(const CCipherFile&) = delete;

    // Opens path under the pass phrase. FALSE with a reason in GetOpenError
    // when the file cannot be opened or, for Read and Append, its header is
    // missing, cut short or not ours; the file is then left as it was.
    BOOL Open(LPCTSTR path, const CString& passPhrase, Mode mode);
    // A new file at path holding the plain stream bytes, made whole or not
    // at all: enciphered under the pass phrase, written in one piece to a
    // file without a name in the path's folder and only then given the
    // path, so that nothing is ever at the path but the whole file. A file
    // already at the path is left as it is and the call fails with
    // GetOpenErrno EEXIST. Where the file system has no files without a
    // name, the file is written beside the path and renamed. The object is
    // closed afterwards; FALSE with a reason in GetOpenError.
    BOOL CreateWhole(LPCTSTR path, const CString& passPhrase, const void* stream, std::size_t count);
    // The two halves of CreateWhole, for callers that make many files
    // together: the bytes on disk of a new file holding the plain stream,
    // and the placing of such bytes at path (0, or the errno of the step
    // that failed; EEXIST when a file is there).
    static std::vector<BYTE> EncipherWhole(const CString& passPhrase, const void* stream, std::size_t count);
    static int PlaceWhole(LPCTSTR path, const std::vector<BYTE>& bytes);
    // A file open for reading whose magic words did not come out under its
    // phrase is deciphered again from the start under another, from the
    // bytes its open read: no second open and read of the file for each
    // phrase tried. FALSE when the file is not open for reading or those
    // bytes are no longer at hand; the caller then opens it again.
    BOOL RereadUnder(const CString& passPhrase);
    // TRUE when the count bytes agree with the start of a header of ours as
    // far as they go (tag, layout version and the zeros after it; nothing
    // is known of the nonce): what a file cut inside its header holds.
    static bool StartsAsHeader(const BYTE* bytes, std::size_t count);
    const CString& GetOpenError() const { return m_strOpenError; }
    // The errno of the last Open when the system refused to open the file
    // itself (missing, a folder on its path, no permission); 0 otherwise.
    int GetOpenErrno() const { return m_nOpenErrno; }
    BOOL IsOpen() const { return m_fd >= 0; }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // origin: 0 from the start, 1 from the current position, 2 from the end.
    // Returns the new position.
    LONGLONG Seek(LONGLONG offset, UINT origin);
    LONGLONG SeekToEnd();
    LONGLONG GetPosition() const { return m_position; }
    // The length of the plain stream.
    LONGLONG GetLength() const;
    // The length of the plain stream as the open for reading found it when
    // its first read reached the end of the file (a file shorter than the
    // read-ahead); otherwise, as GetLength, from the file system now.
    LONGLONG GetLengthAsOpened() const;
    void Flush();
    void Close();

    // The plain-stream length of an enciphered file on disk, from its size
    // alone; -1 when the file cannot be examined or is shorter than the
    // header.
    static LONGLONG GetStreamLength(LPCTSTR path);

private:
    BOOL Fail(const CString& reason);
    BOOL ReadHeader();
    BOOL CheckHeader(const BYTE* header, std::size_t got);
    BOOL ReadHeaderAndReadAhead();
    // Checks the header among the file's first got bytes and keeps the
    // rest, deciphered, as the read-ahead.
    BOOL TakeHeaderAndReadAhead(const BYTE* first, std::size_t got);
    BOOL WriteHeader();
    // The file header with a fresh nonce.
    void MakeHeader(BYTE* header);
    // Takes the file's nonce and derives its stream key from the key.
    void SetNonce(const BYTE* nonce);
    void XorKeyStream(BYTE* bytes, std::size_t count, ULONGLONG streamOffset) const;
    [[noreturn]] void ThrowErrno(int error) const;
    // Deciphers the stretch of the file from streamOffset into the
    // read-ahead buffer; callers read records a few bytes at a time.
    void FillReadAhead(LONGLONG streamOffset);
    // Reads up to count bytes from the position on into bytes, deciphered,
    // past the read-ahead; the number read, fewer only at the end.
    std::size_t ReadDirect(BYTE* bytes, std::size_t count);
    void DropReadAhead();
    // The key stream of one 64-byte cipher block, computed once per block.
    const BYTE* KeyStreamBlock(ULONGLONG block) const;
    void DropKeyStream();

    static constexpr std::size_t kReadAheadSize = kFirstReadSize - kHeaderSize;
    static constexpr std::size_t kSmallWrite = 256;
    // XChaCha20 block: the unit of the stream counter.
    static constexpr std::size_t kKeyStreamBlockSize = 64;

    int m_fd = -1;
    CString m_strPath;
    CString m_strOpenError;
    LONGLONG m_position = 0;
    std::array<BYTE, kNonceSize> m_nonce{};
    std::array<BYTE, kKeySize> m_key{};
    // The ChaCha20 key of this file's nonce, which XChaCha20 would derive
    // from the key again at every call.
    std::array<BYTE, kKeySize> m_streamKey{};
    // Plain bytes of the stream from m_readAheadStart on.
    std::array<BYTE, kReadAheadSize> m_readAhead{};
    LONGLONG m_readAheadStart = 0;
    std::size_t m_readAheadCount = 0;
    mutable std::array<BYTE, kKeyStreamBlockSize> m_keyStreamBlock{};
    mutable ULONGLONG m_keyStreamBlockIndex = 0;
    mutable bool m_keyStreamValid = false;
    int m_nOpenErrno = 0;
    // -1 unless the open for reading saw the end of the file.
    LONGLONG m_lengthAsOpened = -1;
    // The serial of the batch the descriptor came from, 0 for our own open.
    std::uint64_t m_fromBatch = 0;
    bool m_bForReading = false;
};
