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
#include "platform/afx/CString.h"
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

    static constexpr DWORD kFlagTextRead = 1;
    static constexpr DWORD kFlagBlockRead = 2;

    BOOL IsConfigValid() const override { return (m_dwFlags & 3) == 3; }
    int GetLogInterval() const override;
    void Serialize(CArchive& ar) override;
    void CopyFrom(const COTTOrphiConfig& other);

    // The earliest start of a log read.
    CTime GetFirstDataTime() const { return m_Times[1]; }

    // ---- the read block
    CString GetStationID() const;
    int GetLogChannelNumber() const;
    int GetIntervalIndex() const { return m_ReadBlock[14]; }
    BOOL GetSwitch() const { return (m_ReadBlock[20] & 0x01) != 0; }
    int GetUnitCode() const { return (m_ReadBlock[20] >> 4) & 0x03; }
    double GetLength() const;
    BOOL HasReading() const;
    double GetReading() const;
    CTime GetDeviceClock() const;
    double GetVoltage() const { return m_ReadBlock[31] / 10.0; }
    int GetFirmware() const { return m_ReadBlock[32]; }
    // Level (15) or, with the switch, group 60, in the unit of the unit
    // code.
    DWORD GetReportedNID() const;

    // ---- the write block
    // Settings and clock of the read block; options cleared.
    void CopyReadToWrite();
    BOOL WriteMatchesRead() const;
    // At most 10 characters, blank-padded.
    void SetStationID(LPCTSTR id);
    void SetLogChannel(int nChannel);
    void SetIntervalIndex(int nIndex) { m_WriteBlock[14] = static_cast<BYTE>(nIndex); }
    void SetUnitAndSwitch(int nUnitCode, BOOL bSwitch);
    int GetWriteUnitCode() const { return (m_WriteBlock[20] >> 4) & 0x03; }
    void SetLength(double dLength);
    // The reading to calibrate to, in the write block's unit.
    void SetCalibrationReading(double dValue);
    // Null clears the clock bytes.
    void SetClock(const CTime* pTime);
    void SetOptionByte(BYTE option) { m_WriteBlock[29] = option; }

    DWORD m_dwFlags = 0;
    std::array<BYTE, kReadBlockSize> m_ReadBlock{};
    std::array<BYTE, kWriteBlockSize> m_WriteBlock{};
    std::array<int, 3> m_K80{};
    int m_nSpare = 1;
    std::array<CTime, 3> m_Times{};
    int m_bSetClock = 0;
    std::array<int, 2> m_OptionBits{};
};
