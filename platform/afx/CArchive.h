#pragma once
// CArchive: reads and writes the class library's persistent object format,
// byte for byte, because project, report and view files are such archives
// and files written by earlier releases must keep loading.
//
// The format, as this class writes and expects it:
// - Scalars little-endian at their Windows sizes: BYTE 1, WORD and short 2,
//   int/LONG/DWORD/UINT/float 4, double and the 64-bit integers 8. Note that
//   `long` (and so time_t) is 64 bits on this platform and archives as 8
//   bytes: fields that files hold as 32 bits are declared LONG, int or DWORD,
//   and times go through CTime.
// - CString: the length (below 255: one byte; below 0xFFFE: 0xFF then a WORD;
//   else 0xFF, 0xFFFF, then a DWORD), then the bytes. Strings from a Unicode
//   build (0xFF 0xFFFE, the length, UTF-16LE characters) are read and
//   converted to UTF-8; strings are always written in the byte form.
// - CTime and CTimeSpan: 32 bits of seconds, as every stored file holds them.
// - Objects (WriteObject/ReadObject): 0 for null; a new class is 0xFFFF, the
//   schema WORD, the name length WORD and the name; a class already seen is
//   0x8000 | index; an object already seen is its index. Classes and objects
//   share one index sequence that starts at 1. Indexes from 0x7FFF up are
//   written as 0x7FFF followed by a DWORD (class references then carry
//   0x80000000 in the DWORD).
// - Counts (WriteCount): a WORD, or 0xFFFF then a DWORD.
//
// Reading never trusts the stream: a stream that ends early, a reference to
// something it never defined, an unknown class or an unreadable schema raise
// CArchiveException, and a stored length only makes the reader take as many
// bytes as the stream really holds.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CException.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

class CFile;
class CDocument;
class CTime;
class CTimeSpan;

class CArchive
{
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // nBufSize is how much the archive reads ahead or collects before it
    // writes; lpBuf is accepted for compatibility and not used.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive unless it was created with bNoFlushOnDelete. Errors
    // cannot leave a destructor: call Close to see them.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_nBufCur == m_nBufMax; }
    // Whether a class or object has been entered in the reference tables:
    // until then what is written next does not depend on what came before,
    // and bytes written by another archive in that state may be copied in.
    BOOL HasMappedObjects() const { return m_nMapCount > 1 || !m_storeMap.empty(); }
    CFile* GetFile() const { return m_pFile; }

    // While an object's Serialize runs under ReadObject: the schema its class
    // was stored with. The value is handed out once; the next call gives
    // (UINT)-1, as does any call outside such a load.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns how many it got (fewer only at the end).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Loading: when the next bytes are exactly these, passes over them and
    // returns TRUE; else (other bytes, or fewer left) delivers nothing.
    // Lets a reader recognise a record it knows by heart without building
    // the object it describes.
    BOOL SkipIfNext(const void* lpBytes, UINT nBytes);

    // Storing: writes what is collected to the file. Loading: gives back to
    // the file what was read ahead, so the file stands after the last byte
    // the archive delivered (a file that cannot seek stays where it is).
    void Flush();
    void Close();
    // Detaches from the file without writing anything still collected.
    void Abort();

    // Text lines. WriteString writes the text as given, with no line end.
    // ReadString(CString&) reads up to the next "\n" and drops "\n" or
    // "\r\n"; FALSE at the end of the stream. The buffer form keeps the line
    // end as "\n" and stores at most nMax characters plus the NUL (nMax + 1
    // bytes); it returns null at the end of the stream.
    void WriteString(LPCTSTR lpsz);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void WriteClass(const CRuntimeClass* pClassRef);
    void SerializeClass(const CRuntimeClass* pClassRef);

    // pClassRefRequested (may be null) is the class the caller expects; an
    // object of another class raises badClass. An object whose Serialize
    // throws is deleted before the exception leaves ReadObject.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteObject(const CObject* pOb);
    // Enters an object that the caller stores or restores itself (typically
    // the document) so that later references to it become object indexes.
    void MapObject(const CObject* pOb);

    DWORD ReadCount();
    void WriteCount(DWORD dwCount);

    // Scalars are read and written in the header: a document's load and
    // save pass millions of small fields, nearly all of them within the
    // buffer, where a field costs a bounds test and a copy.
    CArchive& operator<<(BYTE by) { WriteLittleEndian(by); return *this; }
    CArchive& operator<<(char ch) { WriteLittleEndian(ch); return *this; }
    CArchive& operator<<(WORD w) { WriteLittleEndian(w); return *this; }
    CArchive& operator<<(short n) { WriteLittleEndian(n); return *this; }
    CArchive& operator<<(int n) { WriteLittleEndian(n); return *this; }
    CArchive& operator<<(unsigned int n) { WriteLittleEndian(n); return *this; }
    CArchive& operator<<(long n) { WriteLittleEndian(n); return *this; }
    CArchive& operator<<(unsigned long n) { WriteLittleEndian(n); return *this; }
    CArchive& operator<<(long long n) { WriteLittleEndian(n); return *this; }
    CArchive& operator<<(unsigned long long n) { WriteLittleEndian(n); return *this; }
    CArchive& operator<<(float f) { WriteLittleEndian(std::bit_cast<std::uint32_t>(f)); return *this; }
    CArchive& operator<<(double d) { WriteLittleEndian(std::bit_cast<std::uint64_t>(d)); return *this; }
    // A C string archives in the CString form.
    CArchive& operator<<(const char* psz);
    // The stored files hold flags as 32-bit BOOLs; a C++ bool has no
    // archive form, so the caller has to choose one.
    CArchive& operator<<(bool) = delete;

    CArchive& operator>>(BYTE& by) { by = ReadLittleEndian<BYTE>(); return *this; }
    CArchive& operator>>(char& ch) { ch = ReadLittleEndian<char>(); return *this; }
    CArchive& operator>>(WORD& w) { w = ReadLittleEndian<WORD>(); return *this; }
    CArchive& operator>>(short& n) { n = ReadLittleEndian<short>(); return *this; }
    CArchive& operator>>(int& n) { n = ReadLittleEndian<int>(); return *this; }
    CArchive& operator>>(unsigned int& n) { n = ReadLittleEndian<unsigned int>(); return *this; }
    CArchive& operator>>(long& n) { n = ReadLittleEndian<long>(); return *this; }
    CArchive& operator>>(unsigned long& n) { n = ReadLittleEndian<unsigned long>(); return *this; }
    CArchive& operator>>(long long& n) { n = ReadLittleEndian<long long>(); return *this; }
    CArchive& operator>>(unsigned long long& n) { n = ReadLittleEndian<unsigned long long>(); return *this; }
    CArchive& operator>>(float& f) { f = std::bit_cast<float>(ReadLittleEndian<std::uint32_t>()); return *this; }
    CArchive& operator>>(double& d) { d = std::bit_cast<double>(ReadLittleEndian<std::uint64_t>()); return *this; }
    CArchive& operator>>(bool&) = delete;

    CDocument* m_pDocument = nullptr;
    CString m_strFileName;

private:
    struct LoadEntry {
        enum class Kind : BYTE { Null, Class, Object } kind;
        void* p;
    };

    friend CArchive& operator<<(CArchive& ar, const CString& str);
    friend CArchive& operator>>(CArchive& ar, CString& str);

    void CheckLoading() const;
    void CheckStoring() const;
    void CheckOpen() const;
    [[noreturn]] void Throw(int cause) const;
    DWORD NextMapIndex();

    void FillBuffer(size_t nBytesNeeded);
    // False when the file ends before that many bytes are read ahead.
    bool TryFillBuffer(size_t nBytesNeeded);
    void ReadExact(void* lpBuf, size_t nBytes);
    bool ReadByteOrEnd(char& ch);
    void WriteBuffer(const void* lpBuf, size_t nBytes);
    void ReadBounded(std::string& out, unsigned long long nBytes);
    unsigned long long ReadStringLength(bool& bUnicode);
    void WriteStringLength(size_t nLength);

    // The stored files are little-endian, as is every host this builds for:
    // a scalar is its own bytes in the buffer.
    static_assert(std::endian::native == std::endian::little);

    template <class T>
    void WriteLittleEndian(T value)
    {
        if (m_pFile == nullptr || !IsStoring() || m_buffer.size() - m_nBufCur < sizeof(T)) {
            WriteOutsideBuffer(&value, sizeof(T));
            return;
        }
        std::memcpy(m_buffer.data() + m_nBufCur, &value, sizeof(T));
        m_nBufCur += sizeof(T);
    }

    template <class T>
    T ReadLittleEndian()
    {
        if (m_pFile == nullptr || !IsLoading() || m_nBufMax - m_nBufCur < sizeof(T))
            PrepareRead(sizeof(T));
        T value;
        std::memcpy(&value, m_buffer.data() + m_nBufCur, sizeof(T));
        m_nBufCur += sizeof(T);
        return value;
    }

    // The slow paths of the scalars: the archive's state checked, the buffer
    // refilled or written out (each raises CArchiveException as it must).
    void PrepareRead(size_t nBytes);
    void WriteOutsideBuffer(const void* lpBuf, size_t nBytes);

    CObject* LoadedObject(DWORD nIndex, const CRuntimeClass* pClassRefRequested) const;
    CRuntimeClass* LoadedClass(DWORD nIndex) const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    size_t m_nBufCur = 0;   // loading: next byte to deliver; storing: bytes collected
    size_t m_nBufMax = 0;   // loading: end of the bytes read ahead
    UINT m_nObjectSchema = static_cast<UINT>(-1);

    DWORD m_nMapCount = 1;  // index 0 is the null object
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    std::unordered_map<const CRuntimeClass*, UINT> m_loadedSchemas;
};

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);

CArchive& operator<<(CArchive& ar, const CString& str);
CArchive& operator>>(CArchive& ar, CString& str);

// Times archive as 32 bits: CTime as seconds since 1970 read unsigned (so
// dates up to 2106 load), with 0xFFFFFFFF standing for the invalid time -1;
// CTimeSpan as a signed count of seconds. A value that does not fit raises
// CArchiveException::genericException rather than storing a wrong time.
CArchive& operator<<(CArchive& ar, const CTime& time);
CArchive& operator>>(CArchive& ar, CTime& time);
CArchive& operator<<(CArchive& ar, const CTimeSpan& span);
CArchive& operator>>(CArchive& ar, CTimeSpan& span);
