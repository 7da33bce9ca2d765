#pragma once
// What a QualSense water-quality sensor keeps in its EE memory, as last read
// from it: the ID record, the configuration record, the manufacturer and
// current calibration records and the calibration history (GLP file), with
// the answer to the device-ID command and the sensor's log interval.
//
// Project record, version 4: version; the logger-attached flag; the log
// interval and the two stored values; (from 2) the GLP block; (from 3) model
// code, firmware version and device id (16-bit each) and the device address
// (32-bit); (from 4) the hardware revision (16-bit); then the ID,
// configuration, manufacturer calibration and current calibration blocks.
//
// Each block has a version of its own (2 for the records, 1 for the GLP
// file), then the record's bytes field by field, which is the record's
// memory order: the ID block bytes 0-35, the configuration block bytes
// 0-35, a calibration block its head (bytes 0-3), a point count (3) and per
// point a version word (1) and the point's 16 bytes; the GLP block its
// 8-byte head, an entry count (16) and that many calibration blocks. An ID
// block of version 1 holds one byte in place of bytes 0-3. The older forms
// of the other blocks are not known to this program and are refused, as
// are counts past what a record holds.

#include "model/CBaseDevConfig.h"
#include "platform/afx/AfxTypes.h"

#include <array>

class CQualSenseConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CQualSenseConfig)
public:
    static constexpr int kRecordVersion = 4;
    static constexpr int kIDRecordSize = 40;
    static constexpr int kConfigRecordSize = 36;
    static constexpr int kCalRecordSize = 52;
    static constexpr int kCalPoints = 3;
    static constexpr int kCalPointSize = 16;
    static constexpr int kGLPHeadSize = 8;
    static constexpr int kGLPEntries = 16;

    using CalRecord = std::array<BYTE, kCalRecordSize>;

    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    std::array<BYTE, kIDRecordSize> m_IDRecord{};
    std::array<BYTE, kConfigRecordSize> m_ConfigRecord{};
    CalRecord m_FactoryCal{};
    CalRecord m_CurrentCal{};
    std::array<BYTE, kGLPHeadSize> m_GLPHead{};
    std::array<CalRecord, kGLPEntries> m_GLPEntries{};
    int m_nLogInterval = 0;
    int m_nValue2 = 0;
    int m_nValue3 = 1;
    WORD m_wModel = 102;
    WORD m_wFirmware = 1;
    WORD m_wDeviceID = 9000;
    DWORD m_dwDevAddr = 1;
    WORD m_wHardwareRev = 0;

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};
