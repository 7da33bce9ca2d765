#pragma once
// What an ISCO 67xx sampler or 42xx flow logger reports about itself: its
// status (CISCOConfig), its memory partitions (CISCOPartition in a
// CISCOPartitionArray), its primary device record (CISCODevice) and the
// blocks of partition memory (CISCODataBlock), each kept byte for byte as
// the instrument sends it.
//
// Records (4-byte integers):
// - CISCODevice: version 1, the size 32, the 32 bytes;
// - CISCOPartition: version 2, the size 56, the 56 bytes, (from 2) the last
//   interrogated block (older records: -1);
// - CISCOPartitionArray: version 1, the count, each partition;
// - CISCOConfig, version 5: version, model text, firmware version, device
//   time, status word, site text, partition count (byte), three status
//   words, three status bytes, scaled status value (float), status short
//   (16-bit), configuration valid, (from 2) the attach flag, the partitions,
//   the device record, flow computation enabled, (from 3) the log-to-PC
//   interval, (from 4) the level offset and the reserved double, (from 5)
//   the daily volume.
// A device or partition record whose stored size differs from the
// record's is refused with an archive error naming it.

#include "core/ByteOrder.h"
#include "core/COwnedPtrArray.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <array>

// ISCO time: a count of minutes since 1977-01-01 00:00, with a separate
// seconds count. 220924800 s lie between 1970-01-01 and 1977-01-01.
constexpr __time64_t kISCOEpochSeconds = 220924800;
// Seconds since 1970. With bWallClock the instrument's clock is taken as
// local wall-clock time (daylight saving decided by the zone's rules), so
// the count is read as a local date and time; -1 when that fails.
__time64_t ISCOTimeToSeconds(DWORD dwMinutes, int nSeconds, BOOL bWallClock);
// The same with the program's "ISCOUTCAdj" setting as bWallClock.
CTime ISCOTime(DWORD dwMinutes, int nSeconds = 0);

class CISCODevice : public CObject {
    DECLARE_SERIAL(CISCODevice)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kSize = 32;

    CISCODevice() = default;
    void Serialize(CArchive& ar) override;

    int GetRainUnit() const { return m_Record[3]; }
    int GetConversionType() const { return m_Record[5]; }
    int GetConversionCategory() const { return m_Record[6]; }
    // The four floats at 16, 20, 24 and 28; the third is the pipe diameter.
    float GetFloat(int nIndex) const;
    float GetPipeDiameter() const { return GetFloat(2); }

    std::array<BYTE, kSize> m_Record{};
};

class CISCOPartition : public CObject {
    DECLARE_SERIAL(CISCOPartition)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr int kSize = 56;

    // Log types.
    enum { kPeriodic = 0, kEvent = 1 };
    static constexpr int kDescriptionLength = 10;

    CISCOPartition() = default;
    void Serialize(CArchive& ar) override;

    int GetPartitionNumber() const { return m_Status[0]; }
    int GetLogType() const { return m_Status[1]; }
    int GetDataWidth() const { return GetLE16(&m_Status[2]); }
    int GetLogIntervalSec() const { return static_cast<int>(GetLE32(&m_Status[4]) * 60); }
    int GetMemorySize() const { return GetLE16(&m_Status[8]); }
    // The newest block of the partition.
    int GetLastBlock() const { return GetLE16(&m_Status[10]); }
    // How far the last block is filled: its samples lie below this + 4.
    int GetLastBlockFill() const { return m_Status[22]; }
    CString GetDescription() const;
    CTime GetLastInterrogationTime() const { return ISCOTime(GetLE32(&m_Status[18])); }
    // Also the base time of an event partition's records.
    CTime GetCreationTime() const { return ISCOTime(GetLE32(&m_Status[36])); }
    CTime GetLastReadingTime() const { return ISCOTime(GetLE32(&m_Status[44])); }
    int GetLastInterrogatedBlock() const { return m_nLastInterrogatedBlock; }
    void SetLastInterrogatedBlock(int nBlock) { m_nLastInterrogatedBlock = nBlock; }
    // The next upload starts at block 0 again.
    void Reset() { m_nLastInterrogatedBlock = -1; }

    std::array<BYTE, kSize> m_Status{};
    int m_nLastInterrogatedBlock = -1;
    // Upload bookkeeping; not saved.
    int m_bProcessed = 0;
    int m_nFirstBlockInFile = 0;
};

class CISCOPartitionArray : public CSerialPtrArray<CISCOPartition> {
    DECLARE_SERIAL(CISCOPartitionArray)
};

// One block of a partition's memory as the instrument sends it. In a
// request, bytes 0-1 hold the partition number and bytes 2-3 the block
// number; the reply overwrites the whole block.
class CISCODataBlock : public CObject {
    DECLARE_SERIAL(CISCODataBlock)
public:
    static constexpr int kSize = 132;

    CISCODataBlock() = default;
    static constexpr int kFirstSample = 8;
    static constexpr int kFirstEvent = 4;
    // Samples of a full block lie below this position.
    static constexpr int kFullBlockEnd = 131;

    int GetSize() const { return kSize; }
    CTime GetStartTime() const { return ISCOTime(GetLE32(&m_Block[4])); }

    std::array<BYTE, kSize> m_Block{};
};

class CISCOConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CISCOConfig)
public:
    static constexpr int kRecordVersion = 5;

    CISCOConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return m_bConfigValid; }
    void SetConfigValid(BOOL bValid) override { m_bConfigValid = bValid; }
    // In log-to-PC mode its own interval; otherwise the interval of the
    // second partition, 0 without one.
    int GetLogInterval() const override;
    void Serialize(CArchive& ar) override;

    int GetPartitionCount() const { return m_Partitions.GetSize(); }
    CISCOPartition* GetPartition(int nIndex) const { return m_Partitions.GetAt(nIndex); }
    // "<type>,<category>" and, for category 0, ",Diameter=<m>m".
    CString GetFlowConversionText() const;
    // The NID of a partition from its description; an unknown description
    // or rain unit is reported in a message box and gets a fallback NID.
    DWORD NIDFromDescription(LPCTSTR description) const;
    void SetLogToPCInterval(int nSeconds) { m_nLogToPCInterval = nSeconds; }
    void SetFlowComputation(BOOL bOn) { m_bFlowComputation = bOn ? 1 : 0; }
    BOOL IsFlowComputation() const { return m_bFlowComputation; }

    // The conversion type and category names; "Unknown" outside the tables.
    static CString ConversionTypeName(int nType);
    static CString ConversionCategoryName(int nType, int nCategory);
    // NIDs of the partitions.
    static constexpr DWORD kTemperatureNID = 0x00030000;
    static constexpr DWORD kConductivityNID = 0x00050001;
    static constexpr DWORD kDissolvedOxygenNID = 0x000A0000;
    static constexpr DWORD kPHNID = 0x00120000;
    static constexpr DWORD kRainNID = 0x002D0000;
    static constexpr DWORD kLevelNID = 0x003C0000;
    static constexpr DWORD kVelocityNID = 0x003E0003;
    static constexpr DWORD kLevel2NID = 0x007C0000;
    static constexpr DWORD kSampleEventNID = 0x007A0000;
    static constexpr DWORD kGenericNID = 0x007B0000;

    CString m_strModel;
    int m_nFirmware = 0;
    CTime m_DeviceTime;
    DWORD m_dwStatusWord = 0;
    CString m_strSite;
    BYTE m_byPartitionCount = 0;
    std::array<int, 3> m_StatusWords{};
    std::array<BYTE, 3> m_StatusBytes{};
    float m_fScaledStatus = 0.0f;
    WORD m_wStatusShort = 0;
    int m_bConfigValid = 0;
    CISCOPartitionArray m_Partitions;
    CISCODevice m_Device;
    int m_bFlowComputation = 0;
    int m_nLogToPCInterval = 0;
    double m_dLevelOffset = 0.0;
    double m_dReserved = 0.0;
    double m_dDailyVolume = 0.0;
};
