#pragma once
// The configuration of an OTT Nimbus level sensor: the station's K-record
// values and its 61-byte raw configuration block as last read.
//
// Project record, version 2: version, flags, K80 values 1-3, channel count,
// K06 kind and value, log channel, device time, first-data and last-data
// dates, (from 2) the station-ID check and the logger-attached flag, then
// the read block as a record of its own: version 1 and its 61 bytes in
// memory order. A version-1 record loads the station-ID check as 1 and the
// logger-attached flag as 0. The write block and the write options are not
// saved.

#include "model/CBaseDevConfig.h"
#include "platform/afx/CTime.h"

#include <array>

class COTTNimbusConfig : public CBaseDevConfig {
    DECLARE_SERIAL(COTTNimbusConfig)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr int kReadBlockSize = 61;
    static constexpr int kWriteBlockSize = 50;

    COTTNimbusConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return (m_dwFlags & 3) == 3; }
    // The interval of the block's log interval code.
    int GetLogInterval() const override;
    void Serialize(CArchive& ar) override;

    DWORD m_dwFlags = 0;
    int m_bStationIDCheck = 1;
    std::array<BYTE, kReadBlockSize> m_ReadBlock{};
    std::array<BYTE, kWriteBlockSize> m_WriteBlock{};
    std::array<int, 3> m_K80{};
    int m_nChannelCount = 0;
    int m_nK06Kind = 0;
    int m_nK06Value = 0;
    int m_nLogChannel = 0;
    CTime m_DeviceTime;
    CTime m_FirstDataDate;
    CTime m_LastDataDate;
    int m_bSetClock = 0;
    std::array<int, 3> m_OptionBits{};
};
