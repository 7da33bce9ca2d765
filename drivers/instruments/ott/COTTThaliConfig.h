#pragma once
// The configuration of an OTT Thalimedes water-level logger: the values of
// its K-record text and its 47-byte configuration block as last read.
//
// Project record, version 3: version, valid flags, K80 values 1-3, K05
// value, K06 values 1-2, log channel, device time, K25 and K26 dates, (from
// 2) the station-ID check, (from 3) the logger-attached flag (older
// records: 0), then the read block as a record of its own: version 1 and
// its 47 bytes. The write block and the write commands are not saved.

#include "model/CBaseDevConfig.h"
#include "platform/afx/CTime.h"

#include <array>

class COTTThaliConfig : public CBaseDevConfig {
    DECLARE_SERIAL(COTTThaliConfig)
public:
    static constexpr int kRecordVersion = 3;
    static constexpr int kReadBlockSize = 47;
    static constexpr int kWriteBlockSize = 46;

    COTTThaliConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return (m_nValidFlags & 3) == 3; }
    // The interval of the block's storage interval code.
    int GetLogInterval() const override;
    void Serialize(CArchive& ar) override;

    int m_nValidFlags = 0;
    int m_bStationIDCheck = 1;
    std::array<BYTE, kReadBlockSize> m_ReadBlock{};
    std::array<BYTE, kWriteBlockSize> m_WriteBlock{};
    std::array<int, 3> m_K80{};
    int m_nK05 = 0;
    std::array<int, 2> m_K06{};
    int m_nLogChannel = 0;
    CTime m_DeviceTime;
    CTime m_K25Date;
    CTime m_K26Date;
    int m_bSetDeviceTime = 0;
    int m_bChangeRotation = 0;
    int m_bCalibrate = 0;
    int m_bEraseStorage = 0;
};
