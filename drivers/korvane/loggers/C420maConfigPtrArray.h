#pragma once
// The sensor list of a logger: its channels (owned; a slot may be empty
// after a program read back from the logger) and the logger-wide settings
// that go with them: intervals, the internal temperature, battery and rain
// records, the maintenance switch and the GOES satellite output.
//
// Archive form, version 13: version; the channel count and each channel's
// record; then, from the version in brackets: log interval, logger-attached,
// temperature record, battery record (2); rain record (3); second rain
// switch (4); sample interval (5); rain mode (6; derived from the rain
// switches before); maintenance switch and its input (7); spare setting 1
// (8); spare setting 2 (9); text (10); GOES enable, omit format ID, port,
// format (11); GOES decimal places (12); GOES interval and offset (13).
// An unknown version, a channel count beyond MaxChannels, a bad channel or
// a record cut short raises CArchiveException and leaves the list as it
// was.

#include "drivers/korvane/loggers/C420maConfig.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

struct CPelkChannelList;

class C420maConfigPtrArray : public COwnedPtrArray<C420maConfig> {
    DECLARE_SERIAL(C420maConfigPtrArray)
public:
    static constexpr int RecordVersion = 13;
    // The logger numbers its program records in one byte.
    static constexpr DWORD MaxChannels = 255;

    // The internal records' NIDs.
    static constexpr DWORD TemperatureNID = 0x30000;
    static constexpr DWORD RainNID = 0x2E0002;
    static constexpr DWORD BatteryNID = 0x230000;

    // Rain input modes that older records imply by their switches.
    enum RainMode : int { RainNone = 0, RainOnly = 1, RainWithSecondSwitch = 5 };

    C420maConfigPtrArray() = default;

    // The list owns its channels: emptying it deletes them.
    void RemoveAll() { DeleteAll(); }

    // A deep copy of the channels (an empty slot stays empty) and every
    // setting.
    void CopyFrom(const C420maConfigPtrArray& other);
    // What CopyFrom gives from a list read aside, without copying each
    // channel: this list takes over the other's channels (the other is left
    // empty) and copies its settings.
    void TakeFrom(C420maConfigPtrArray& other);
    void Serialize(CArchive& ar) override;

    // ---- Parameters over the whole list
    // The channels' NIDs plus one for each internal record that is on.
    int CountParms() const;
    // The channels' NIDs in order, then the temperature, rain and battery
    // records that are on.
    void GetParmNIDList(CDWordArray& nids) const;
    // The flat index of the channel's first NID; -1 when it is not listed.
    int FirstParmIndexOf(const C420maConfig* pEntry) const;
    BOOL HasRainChannel() const { return m_dwRainRecord != 0; }

    // ---- Input banks, for all channels or those of one type
    BOOL AnyLowBank() const;
    BOOL AnyLowDiff() const;
    BOOL AnyHighBank() const;
    BOOL AnyLowBankOfType(int nType) const;
    BOOL AnyLowDiffOfType(int nType) const;
    BOOL AnyHighBankOfType(int nType) const;

    // ---- Program records
    // The channels as the record builder takes them (empty slots left
    // out) with the internal records the list asks for.
    void FillChannelList(CPelkChannelList& list) const;
    // The channels of a program read back from the logger, an empty slot
    // for each record the logger did not fill; the settings stay.
    void TakeReadBack(const CPelkChannelList& list);

    // ---- Settings
    DWORD GetLogInterval() const { return m_dwLogInterval; }
    void SetLogInterval(DWORD dwSeconds) { m_dwLogInterval = dwSeconds; }
    DWORD GetSampleInterval() const { return m_dwSampleInterval; }
    void SetSampleInterval(DWORD dwSeconds) { m_dwSampleInterval = dwSeconds; }

    DWORD m_dwLogInterval = 1800;    // seconds
    DWORD m_dwSampleInterval = 1800; // seconds
    DWORD m_dwLoggerAttached = 0;    // the device's own intervals go as 0
    // The channels describe their sensors themselves, bound to no sensor
    // of the project tree (the new-device wizard's list); neither copied
    // nor saved.
    BOOL m_bUnboundSensors = FALSE;
    DWORD m_dwTemperatureRecord = 0;
    DWORD m_dwBatteryRecord = 0;
    int m_nRainMode = RainNone;
    DWORD m_dwRainRecord = 0;
    DWORD m_dwSecondRainSwitch = 0;
    DWORD m_dwRainBucketKind = 0; // 0 a 0.1 mm bucket, 1 a 0.01 in bucket; not in the record
    DWORD m_dwMaintSwitch = 0;
    DWORD m_dwMaintSwitchInput = 0; // 0 "DIO0", 1 "DIO1"
    DWORD m_dwSpare1 = 0;
    DWORD m_dwSpare2 = 0;
    CString m_strText;
    DWORD m_dwGOESEnable = 0;
    DWORD m_dwGOESOmitFormatID = 0;
    DWORD m_dwGOESPort = 1;
    DWORD m_dwGOESFormat = 0; // 0 CSV floating point, 1 CSV fixed-point
    DWORD m_dwGOESDecimals = 2;
    DWORD m_dwGOESInterval = 60; // minutes
    DWORD m_dwGOESOffset = 0;    // seconds

private:
    void CopySettingsFrom(const C420maConfigPtrArray& other);
    // Moves the other's channels here, deleting this list's own.
    void TakeChannelsFrom(C420maConfigPtrArray& other);
    // Empties the list without deleting the channels (they moved on).
    void ReleaseAll() { CPtrArray::RemoveAll(); }
    void ReadRecord(CArchive& ar);
    BOOL AnyChannel(BOOL (C420maConfig::*test)() const, const int* pType) const;
};
