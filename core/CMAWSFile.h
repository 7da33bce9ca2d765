#pragma once
// The MAWS log file: what the weather-station link downloads from a MAWS
// station, written here and read back record by record by the station's
// parameter source. Integers and reals are big-endian.
//
//   header:  count N (4), then N descriptors: text, text, one byte (2)
//   records: a tag byte; 251 a data record, 253 and 254 thirteen 4-byte
//            station words each, any other byte is skipped
//   data:    time (4, the station's clock time counted as UTC), two 4-byte
//            words, a count byte, then N entries: status (2), parameter
//            index (1), value (4, single precision)
//   text:    a 4-byte length and that many characters
//
// The reader keeps 32 descriptors and 32 value slots: descriptors past the
// 32nd are read and dropped, and an entry whose index has no slot is read
// and dropped with a diagnostic line.

#include "core/CBaseFile.h"
#include "core/CTimeStampData.h"

#include <array>

// One data record to write.
struct CMAWSRecord {
    static constexpr int kMaxValues = 16;

    int nCount = 0; // values used, 0 to 16
    CTime time;
    float values[kMaxValues] = {};
    BOOL valid[kMaxValues] = {};
};

class CMAWSFile : public CBaseFile {
public:
    static constexpr int kMaxParms = 32;
    static constexpr int kMaxTextLen = 31;
    static constexpr int kStationInfoCount = 26;

    enum Tag : BYTE { TagData = 251, TagStationInfo1 = 253, TagStationInfo2 = 254 };

    CMAWSFile();
    explicit CMAWSFile(LPCTSTR lpszFileName);

    // Reads exactly nCount bytes; a short read (the end of the file or a
    // failing read) throws CErrHandler with code 4.
    UINT Read(void* lpBuf, UINT nCount) override;

    // 1 after reading the header; 0 on a read failure, with the parameter
    // count then 0. The data-record head is cleared either way.
    int ReadHeader();
    // Reads forward to the next data record and stores it. 1 when a data
    // record was read, 0 at the end of the file or on a read failure.
    int ReadRecords();

    // Writes the header from texts taken in pairs (name, second text);
    // returns the number of descriptors written.
    int WriteHeader(const CStringArray& texts);
    // Writes one data record; FALSE when the file refused the bytes.
    BOOL WriteRecord(const CMAWSRecord& record);

    int GetParmCount() const { return m_nParmCount; }
    // Empty for an index without a stored descriptor.
    CString GetParmName(int nIndex) const;
    CString GetParmText(int nIndex) const;
    int GetStationInfo(int nIndex) const;
    CTime GetRecordTime() const { return m_recordTime; }
    int GetRecordWord1() const { return m_nRecordWord1; }
    int GetRecordWord2() const { return m_nRecordWord2; }
    int GetRecordCount() const { return m_nRecordCount; }
    // The value slot of a parameter index; nullptr outside 0..31.
    const CTimeStampData* GetValue(int nIndex) const;

    // Primitives; the readers throw CErrHandler (code 4) on a short read,
    // the writers CFileException when the file refuses the bytes.
    int ReadBigEndianLong();
    WORD ReadBigEndianShort();
    float ReadBigEndianFloat();
    BYTE ReadOneByte();
    // Keeps at most nMaxLen characters and skips the rest of the text.
    CString ReadText(int nMaxLen);
    void WriteBigEndianLong(int nValue);
    void WriteBigEndianShort(WORD wValue);
    void WriteBigEndianFloat(float fValue);
    void WriteOneByte(BYTE byValue);
    void WriteText(const CString& text);

private:
    struct Descriptor {
        CString name;
        CString text;
    };

    void ClearRecordHead();
    void ReadDataEntries();
    // The time of a record as the station's clock time turned into local
    // time; false when the stored time cannot be broken down.
    static bool StationTimeToLocal(int nStored, CTime& result);
    void SkipBytes(ULONGLONG nCount);

    int m_nParmCount = 0;
    std::array<Descriptor, kMaxParms> m_parms;
    std::array<int, kStationInfoCount> m_stationInfo = {};
    int m_nRecordWord1 = 0;
    int m_nRecordWord2 = 0;
    CTime m_recordTime;
    int m_nRecordCount = 0;
    std::array<CTimeStampData, kMaxParms> m_values;
};
