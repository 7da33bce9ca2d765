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

#include "core/COwnedPtrArray.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <array>

class CISCODevice : public CObject {
    DECLARE_SERIAL(CISCODevice)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kSize = 32;

    CISCODevice() = default;
    void Serialize(CArchive& ar) override;

    std::array<BYTE, kSize> m_Record{};
};

class CISCOPartition : public CObject {
    DECLARE_SERIAL(CISCOPartition)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr int kSize = 56;

    CISCOPartition() = default;
    void Serialize(CArchive& ar) override;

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
    int GetSize() const { return kSize; }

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
