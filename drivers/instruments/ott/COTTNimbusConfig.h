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
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <array>

class COTTNimbusConfig : public CBaseDevConfig {
    DECLARE_SERIAL(COTTNimbusConfig)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr int kReadBlockSize = 61;
    static constexpr int kWriteBlockSize = 50;

    static constexpr DWORD kFlagTextRead = 1;
    static constexpr DWORD kFlagBlockRead = 2;
    // Firmware above this one knows the reading's decimals and the second
    // interval.
    static constexpr int kLastPlainFirmware = 203;
    // Option byte bits.
    static constexpr BYTE kOptionErase = 0x01;
    static constexpr BYTE kOptionCalibrate = 0x02;

    COTTNimbusConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return (m_dwFlags & 3) == 3; }
    // The interval of the block's log interval code.
    int GetLogInterval() const override;
    void Serialize(CArchive& ar) override;
    // Copies everything but the logger-attached flag and the station-ID
    // check.
    void CopyFrom(const COTTNimbusConfig& other);

    // Displayed value = raw x factor; raw = value x inverse factor.
    static double UnitFactor(int nUnitCode);
    static double InverseUnitFactor(int nUnitCode);

    // ---- the read block
    CString GetStationID() const;
    int GetLogChannelNumber() const;
    int GetIntervalIndex() const { return m_ReadBlock[14]; }
    BOOL GetSwitch() const { return (m_ReadBlock[21] & 0x01) != 0; }
    int GetUnitCode() const { return (m_ReadBlock[21] >> 4) & 0x03; }
    double GetTubeLength() const;
    BOOL HasReading() const;
    double GetReading() const;
    int GetBaudRate() const;
    CTime GetDeviceClock() const;
    double GetVoltage() const { return m_ReadBlock[56] / 10.0; }
    int GetFirmware() const { return m_ReadBlock[57]; }
    BOOL IsExtendedFirmware() const { return GetFirmware() > kLastPlainFirmware; }
    // The NID the sensor reports in: level (15) or, with the switch, group
    // 60, in the unit of the unit code.
    DWORD GetReportedNID() const;

    // ---- the settings the device page shows
    int GetStorageIntervalIndex() const { return GetIntervalIndex(); }
    // Byte 18 counts tenths: the page shows and writes the same unit.
    double GetStorageDelta() const { return m_ReadBlock[18] / 10.0; }
    int GetMeasuringMode() const { return m_ReadBlock[21] & 0x01; }
    int GetBaudIndex() const { return m_ReadBlock[24]; }
    char GetSdi12Address() const { return static_cast<char>(m_ReadBlock[25]); }
    // Activation time n (1-4) in minutes of the day.
    int GetActivationTime(int n) const;
    int GetDtrDuration() const { return m_ReadBlock[34]; }
    // -1 for firmware 203 and below, which has no sample interval.
    int GetSampleIntervalIndex() const { return IsExtendedFirmware() ? m_ReadBlock[37] : -1; }

    // ---- the write block
    // Bytes 0-39 and the clock of the read block; options cleared.
    void CopyReadToWrite();
    // Whether the write block holds the read block's settings and clock.
    BOOL WriteMatchesRead() const;
    // At most 10 characters: a longer ID keeps its first 7 and last 3.
    void SetStationID(LPCTSTR id);
    void SetLogChannel(int nChannel);
    void SetIntervalIndex(int nIndex) { m_WriteBlock[14] = static_cast<BYTE>(nIndex); }
    // Keeps the switch bit.
    void SetUnitCode(int nUnitCode);
    void SetTubeLength(double dLength);
    // The reading to calibrate to, in the write block's unit.
    void EncodeCalibration(double dValue);
    // Null clears the clock bytes.
    void SetClock(const CTime* pTime);
    void SetStorageIntervalIndex(int nIndex) { SetIntervalIndex(nIndex); }
    // Tenths, rounded, kept to one byte.
    void SetStorageDelta(double dDelta);
    void SetBaudIndex(int nIndex) { m_WriteBlock[24] = static_cast<BYTE>(nIndex); }
    void SetUnitAndMode(int nUnitCode, int nMode)
    {
        m_WriteBlock[21] = static_cast<BYTE>((nUnitCode & 0x03) * 16 + (nMode & 0x01));
    }
    // Firmware 203 and below keeps none.
    void SetSampleIntervalIndex(int nIndex)
    {
        if (IsExtendedFirmware())
            m_WriteBlock[37] = static_cast<BYTE>(nIndex);
    }
    void SetSdi12Address(char address) { m_WriteBlock[25] = static_cast<BYTE>(address); }
    void SetActivationTime(int n, int nMinutes);
    void SetDtrDuration(int nMinutes) { m_WriteBlock[34] = static_cast<BYTE>(nMinutes); }
    void SetOptionByte(BYTE option) { m_WriteBlock[46] = option; }
    // Firmware 203 and below knows nothing of bytes 37 and 39.
    void ClearGatedBytes();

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
