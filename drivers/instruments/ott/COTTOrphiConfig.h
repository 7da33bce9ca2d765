#pragma once
// The configuration of an OTT Orphimedes level sensor: the K80 values of
// its configuration text and its 36-byte raw configuration block as last
// read.
//
// Project record, version 1: version, flags, K80 values 1-3, the spare
// integer, three times, then the read block as a record of its own:
// version 1 and its 36 bytes in memory order. The write block and the write
// options are not saved.

#include "model/CBaseDevConfig.h"
#include "platform/afx/CTime.h"

#include <array>

// The seconds of an Orphimedes interval code 0-11; -1 for any other code.
int OrphiIntervalFromIndex(int nIndex);

class COTTOrphiConfig : public CBaseDevConfig {
    DECLARE_SERIAL(COTTOrphiConfig)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kReadBlockSize = 36;
    static constexpr int kWriteBlockSize = 33;

    BOOL IsConfigValid() const override { return (m_dwFlags & 3) == 3; }
    int GetLogInterval() const override;
    void Serialize(CArchive& ar) override;

    DWORD m_dwFlags = 0;
    std::array<BYTE, kReadBlockSize> m_ReadBlock{};
    std::array<BYTE, kWriteBlockSize> m_WriteBlock{};
    std::array<int, 3> m_K80{};
    int m_nSpare = 1;
    std::array<CTime, 3> m_Times{};
    int m_bSetClock = 0;
    std::array<int, 2> m_OptionBits{};
};
