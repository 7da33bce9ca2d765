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
#include "platform/afx/CString.h"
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

    // ---- the configuration block
    // Block offsets; values of more than one byte are big-endian.
    static constexpr int kNameOffset = 0;
    static constexpr int kNameLength = 10;
    static constexpr int kStorageIntervalOffset = 14;
    static constexpr int kPulleyOffset = 16;
    static constexpr int kLevelOffset = 19;
    static constexpr int kBaudOffset = 21;
    static constexpr int kDecimalsOffset = 22;
    static constexpr int kUnitOffset = 24;
    static constexpr int kTimeOffset = 36;
    static constexpr int kTimeLength = 6;
    static constexpr int kCommandOffset = 42;
    static constexpr int kBatteryOffset = 42;
    static constexpr int kFirmwareOffset = 43;
    // The part of a read block that a write sends back unchanged or edited.
    static constexpr int kEditableLength = 42;
    // Unit codes: metres, centimetres, feet.
    static constexpr int kUnitMetres = 0;
    static constexpr int kUnitCentimetres = 1;
    static constexpr int kUnitFeet = 2;
    // Command flags of a write block.
    static constexpr BYTE kCommandErase = 0x01;
    static constexpr BYTE kCommandCalibrate = 0x02;
    static constexpr BYTE kCommandRotation = 0x08;

    // The station name of the read block.
    CString GetStationID() const;
    // Into the write block: a name of more than 10 characters keeps its
    // first 7 and last 3, a shorter one is padded with spaces.
    void SetStationName(LPCTSTR name);
    // Feet, from and to the unit the block's unit code names.
    double GetPulleyCircumference() const;
    void SetPulleyCircumference(double dFeet);
    double GetLevel() const;
    void SetLevel(double dFeet);
    void SetWriteTime(const CTime& time);
    void ClearWriteTime();
    // The write block's command byte from the command fields.
    void SetWriteCommands();
    // The level parameter's NID (group 60) for the read block's unit.
    DWORD GetLevelNID() const;
    // Starts the write block from the read block's editable part.
    void CopyReadToWriteBlock();
    // Whether the write block's editable part equals the read block's.
    BOOL WriteMatchesRead() const;

    // ---- the settings the device page shows and writes
    int GetStorageIntervalIndex() const { return m_ReadBlock[kStorageIntervalOffset]; }
    void SetStorageIntervalIndex(int nIndex) { m_WriteBlock[kStorageIntervalOffset] = static_cast<BYTE>(nIndex); }
    // Byte 18 counts tenths: the page shows and writes the same unit.
    double GetStorageDelta() const { return m_ReadBlock[18] / 10.0; }
    void SetStorageDelta(double dDelta);
    int GetBaudIndex() const { return m_ReadBlock[kBaudOffset]; }
    void SetBaudIndex(int nIndex) { m_WriteBlock[kBaudOffset] = static_cast<BYTE>(nIndex); }
    int GetUnitCode() const { return m_ReadBlock[kUnitOffset]; }
    char GetSdi12Address() const { return static_cast<char>(m_ReadBlock[25]); }
    void SetSdi12Address(char address) { m_WriteBlock[25] = static_cast<BYTE>(address); }
    // Activation time n (1-4) in minutes of the day.
    int GetActivationTime(int n) const;
    void SetActivationTime(int n, int nMinutes);
    int GetDtrDuration() const { return m_ReadBlock[34]; }
    void SetDtrDuration(int nMinutes) { m_WriteBlock[34] = static_cast<BYTE>(nMinutes); }
    int GetSampleIntervalIndex() const { return m_ReadBlock[35]; }
    void SetSampleIntervalIndex(int nIndex) { m_WriteBlock[35] = static_cast<BYTE>(nIndex); }
    double GetBatteryVolts() const { return m_ReadBlock[kBatteryOffset] / 10.0; }
    int GetFirmwareNumber() const { return m_ReadBlock[kFirmwareOffset]; }
    CTime GetBlockTime() const;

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

// Fills the K-record fields and times of the configuration from the text of
// its K records; FALSE when a record is missing or malformed (the records
// read before it stay).
BOOL ParseKRecords(COTTThaliConfig& config, const CString& text);
