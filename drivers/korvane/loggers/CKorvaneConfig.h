#pragma once
// The configuration of one device of the logger family: what was read from
// it (model, firmware, clock, rain gauge, elevation), what is to be
// programmed (intervals, log modes, alarm lists, the sensor list with its
// channels, temperature-string and sonar settings) and the requests that
// the next programming carries out (flags). Every logger-family parameter
// source holds one; the property pages and wizards edit copies of it.
//
// Archive form, version 21: version; model, firmware, hardware revision
// (u16); log interval, flags; then, from the version in brackets: device
// time, last reading (2); rain per tip, rain unit (3); the attach flag (4);
// sample interval (5); the sensor list: one channel record that becomes the
// only channel (6), the sensor list's record (7 on); logger-attached (8);
// KS230 sensors (9); probe count (10); sonar attached, sonar cut-off, sonar
// port, mounting depth (11); elevation value (float), elevation (12); the
// alert rule (13); log memory mode (14); build (15); alarms 1 (16); alarms
// 2 and 3 (17); KS230 table written (18); log mode (19); log-mode text
// (20); the DWORD list (21). An unknown version or a refused member record
// raises CArchiveException and leaves the configuration as it was.

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CAlertLogic.h"
#include "drivers/korvane/loggers/CPelkAlarm.h"

#include "model/CBaseDevConfig.h"
#include "model/CKS230Profile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CKorvaneConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CKorvaneConfig)
public:
    static constexpr int RecordVersion = 21;

    // Bits of the flag word: what was read, and requests the next
    // programming of the device carries out and then clears.
    enum Flag : DWORD {
        FlagConfigRead = 0x1,
        FlagSyncClock = 0x4,
        FlagResetRain = 0x8,
        FlagEraseMemory = 0x10,
        FlagFromProjectWizard = 0x20,
        FlagWriteIntervals = 0x40,
        FlagWriteLogMemoryMode = 0x80,
        FlagWriteLogMode = 0x100,
        FlagWriteGOES = 0x200,
    };

    // The reading of a rain gauge not read yet.
    static constexpr double RainPerTipNotRead = -1.0;
    enum RainUnit : int { RainUnitNotRead = -1, RainUnitMillimetre = 0, RainUnitInch = 1 };

    // Defaults; the KS230 port from the application setting KS230Port.
    CKorvaneConfig();
    ~CKorvaneConfig() override;

    CKorvaneConfig(const CKorvaneConfig&) = delete;
    CKorvaneConfig& operator=(const CKorvaneConfig&) = delete;

    // Every field except the attach flag, the spare text, the probe count,
    // the alarm-update flag and the sensor list (which callers copy with
    // C420maConfigPtrArray::CopyFrom).
    void CopyFrom(const CKorvaneConfig& other);
    void Serialize(CArchive& ar) override;

    // ---- CBaseDevConfig
    BOOL IsConfigValid() const override { return (m_dwFlags & FlagConfigRead) != 0; }
    void SetConfigValid(BOOL bValid) override { SetFlag(FlagConfigRead, bValid); }
    int GetLogInterval() const override { return static_cast<int>(m_dwLogInterval); }

    // ---- Intervals in seconds, as the next programming writes them
    void SetLogInterval(DWORD dwSeconds) { m_dwLogInterval = dwSeconds; }
    void SetSampleInterval(DWORD dwSeconds) { m_dwSampleInterval = dwSeconds; }
    DWORD GetLogIntervalValue() const { return m_dwLogInterval; }
    DWORD GetSampleInterval() const { return m_dwSampleInterval; }

    // ---- Read with the configuration
    // The rain total in inches.
    double GetRainTotal() const { return m_dLastReading; }
    CTime GetDeviceTime() const { return m_DeviceTime; }

    // ---- Flags
    void SetFlag(DWORD dwMask, BOOL bOn);
    void SetSyncClock(BOOL bOn) { SetFlag(FlagSyncClock, bOn); }
    void SetResetRain(BOOL bOn) { SetFlag(FlagResetRain, bOn); }
    void SetEraseMemory(BOOL bOn) { SetFlag(FlagEraseMemory, bOn); }
    DWORD IsSyncClock() const { return m_dwFlags & FlagSyncClock; }
    DWORD IsResetRain() const { return m_dwFlags & FlagResetRain; }
    DWORD IsEraseMemory() const { return m_dwFlags & FlagEraseMemory; }

    // ---- Identity
    CString GetModelText() const;
    // "V7.16.56" for firmware 716, build 56.
    CString GetFirmwareText() const;
    CString GetHardwareRevText() const;
    // Whether the firmware (and build) is strictly later than
    // major.minor.build, in the 16-bit words the device reports.
    BOOL IsFirmwareLaterThan(int nMajor, int nMinor, int nBuild) const;
    // A logger's answer to the identification: its model code, which is
    // its firmware version (major x 100 + minor), the firmware build and
    // the hardware revision. Every road that identifies a logger stores it
    // here, so that every window shows the same firmware and programming
    // picks the program generation from the same word.
    void TakeLoggerIdentity(WORD wModel, WORD wBuild, WORD wHardware);

    // ---- Channels
    C420maConfigPtrArray& Get420maConfigs() { return m_Channels; }
    const C420maConfigPtrArray& Get420maConfigs() const { return m_Channels; }
    CKS230SensorCfgArray& GetKS230SensorCfgArray() { return m_KS230Sensors; }
    BOOL HasChannelType23Or24() const;
    // A sonar is wired to the logger (a channel of the sonar type).
    void SetSonarEnabled(BOOL bEnabled) { m_dwSonarAttached = bEnabled ? 1 : 0; }
    // A channel of type 11 lists NID 0x43F0000.
    BOOL HasParmNID43F0000() const;

    // ---- Fields, in the order of the configuration's description
    DWORD m_dwFlags = 0;
    WORD m_wModel = 0;
    WORD m_wFirmware = 0; // major * 100 + minor
    WORD m_wBuild = 0;
    WORD m_wHardwareRev = 0;
    DWORD m_dwLogInterval = 1800;    // seconds
    DWORD m_dwSampleInterval = 1800; // seconds
    DWORD m_dwLoggerAttached = 0;    // copy of the sensor list's setting
    int m_nElevation = 0;            // integer part of the elevation record
    float m_fElevation = 0.0f;       // real part of the elevation record
    CAlertLogic m_AlertLogic;
    DWORD m_dwLogMemoryMode = 0;
    DWORD m_dwLogMode = 0;
    CString m_strLogModeText;
    CPelkAlarmArray m_Alarms1; // the control outputs
    CPelkAlarmArray m_Alarms2;
    CPelkAlarmArray m_Alarms3; // the alarms
    DWORD m_dwKS230TableWritten = 0;
    CString m_strSpare; // neither saved nor copied
    CTime m_DeviceTime{0};
    // Read with the configuration: the rain total in inches, or the
    // current temperature of a smart temperature sensor or string.
    double m_dLastReading = 0.0;
    double m_dRainPerTip = RainPerTipNotRead;
    int m_nRainUnit = RainUnitNotRead;
    C420maConfigPtrArray m_Channels;
    CKS230SensorCfgArray m_KS230Sensors;
    DWORD m_dwKS230Port = 0; // not saved
    CDWordArray m_DWordList;
    DWORD m_dwProbeCount = 0;
    DWORD m_dwSonarAttached = 0;
    // With a sonar, string samples above the measured depth are stored
    // marked deleted.
    DWORD m_dwSonarCutOff = 1;
    DWORD m_dwSonarPort = 0;
    double m_dMountingDepth = 0.0;
    DWORD m_dwAlarmUpdatePending = 0; // set by the alarm pages, not saved

private:
    void ReadRecord(CArchive& ar);
    void WriteRecord(CArchive& ar);
};
