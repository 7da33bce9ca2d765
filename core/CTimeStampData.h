#pragma once
// The sample: status flags, time and value. 16 bytes, in files and queues
// alike, with the layout of the data-file records (little-endian status,
// 32-bit time in seconds since 1970, IEEE double).

#include "platform/afx/AfxTypes.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/CTime.h"

#include <bit>
#include <cstdint>
#include <memory>

class CArchive;

class CTimeStampData {
public:
    // Status bits with their report labels.
    enum : DWORD {
        kNotValid = 0x1,    // "-Empty-": no reading in this record
        kNoData = 0x2,      // "-Invalid-": the no-data value, or a disabled parameter
        kError = 0x4,       // "-Error-"
        kDeleted = 0x8,     // "-Delete-"
        kNoComm = 0x10,     // "-NoComm-"
        kDisabled = 0x20,   // "-Disable-"
        kSuspect = 0x40,    // "-Suspect-"
        kBad = 0x80,        // "-Bad-"
        kNew = 0x80000000u  // new, not yet stored; not a status
    };

    CTimeStampData() = default;
    CTimeStampData(DWORD status, CTime time, double value);

    // Version 1: version (int), status, time, value. Not a CObject: owners
    // call it directly.
    void Serialize(CArchive& ar);
    // Status, time and value the same, the value to the bit (a negative
    // zero or a NaN's payload tells apart).
    bool IsIdentical(const CTimeStampData& other) const
    {
        return m_dwStatus == other.m_dwStatus && m_time == other.m_time &&
            std::bit_cast<std::uint64_t>(m_dValue) == std::bit_cast<std::uint64_t>(other.m_dValue);
    }

    DWORD GetStatus() const { return m_dwStatus; }
    void SetStatus(DWORD status) { m_dwStatus = status; }
    // 1 when status bit n (0 to 31) is set.
    int TestFlag(int bit) const { return (m_dwStatus >> (bit & 31)) & 1; }

    CTime GetTime() const { return CTime(static_cast<__time64_t>(m_time)); }
    void SetTime(CTime time) { m_time = static_cast<LONG>(time.GetTime()); }
    double GetValue() const { return m_dValue; }
    void SetValue(double value) { m_dValue = value; }
    // Stores time and value and clears the not-valid bit.
    void Set(CTime time, double value);
    // Local day of the month of the time.
    int GetDay() const { return GetTime().GetDay(); }

    // Each test returns the masked bit.
    DWORD IsInvalid() const { return m_dwStatus & kNotValid; }
    void SetInvalid() { m_dwStatus |= kNotValid; }
    void ClearInvalid() { m_dwStatus &= ~kNotValid; }
    DWORD IsNoData() const { return m_dwStatus & kNoData; }
    void SetNoData() { m_dwStatus |= kNoData; }
    void ClearNoData() { m_dwStatus &= ~kNoData; }
    DWORD IsError() const { return m_dwStatus & kError; }
    DWORD IsDeleted() const { return m_dwStatus & kDeleted; }
    void SetDeleted() { m_dwStatus |= kDeleted; }
    DWORD IsDisabled() const { return m_dwStatus & kDisabled; }
    void SetDisabled() { m_dwStatus |= kDisabled; }
    void ClearDisabled() { m_dwStatus &= ~kDisabled; }
    DWORD IsSuspect() const { return m_dwStatus & kSuspect; }
    DWORD IsBad() const { return m_dwStatus & kBad; }
    DWORD IsNew() const { return m_dwStatus & kNew; }
    void SetNew() { m_dwStatus |= kNew; }
    void ClearNew() { m_dwStatus &= ~kNew; }
    // Good when no bit other than the new mark is set.
    BOOL IsGood() const { return (m_dwStatus & ~kNew) == 0; }

private:
    DWORD m_dwStatus = 0;
    LONG m_time = 0;
    double m_dValue = -1.0;
};

static_assert(sizeof(CTimeStampData) == 16, "CTimeStampData is the 16-byte record of the data files");

// Owns its samples.
class CTimeStampDataArray : public COwnedPtrArray<CTimeStampData> {
    DECLARE_SERIAL(CTimeStampDataArray)
public:
    CTimeStampDataArray() = default;

    // DeleteAll, then n new not-valid samples (status 0x1, time 0, value -1.0).
    int Allocate(int n);
    // Every sample: time 0, value -1.0, status exactly 0x1.
    void InvalidateAll();
};

// One row of a multi-parameter upload: a time and one value per parameter.
class CMultiTimeStampData {
public:
    explicit CMultiTimeStampData(int numParm);

    CTime GetTime() const { return m_time; }
    void SetTime(CTime time) { m_time = time; }
    int GetNumParm() const { return m_nNumParm; }
    double* GetValues() { return m_pValues.get(); }
    const double* GetValues() const { return m_pValues.get(); }

private:
    CTime m_time;
    int m_nNumParm = 0;
    std::unique_ptr<double[]> m_pValues;
};

// Owns its rows.
class CMultiTimeStampDataArray : public COwnedPtrArray<CMultiTimeStampData> {
    DECLARE_SERIAL(CMultiTimeStampDataArray)
public:
    CMultiTimeStampDataArray() = default;
};
