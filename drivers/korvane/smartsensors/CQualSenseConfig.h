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
// block of version 0 or 1 holds one byte in place of bytes 0-3 (dropped:
// the record keeps its own head); configuration and calibration blocks of
// version 0 or 1 hold five bytes in place of their head (see the .cpp).
// Later block forms are not known to this program and are refused, as are
// counts past what a record holds.

#include "drivers/korvane/smartsensors/QualSenseIdentity.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <array>
#include <cstdint>

// One sensor type (byte 9 of the ID record) and the parameters it offers,
// in order; the main parameter gets property flag 2 when the device is
// created (-1: none).
struct CQualSenseType {
    int nCode;
    LPCTSTR name;
    int nParmCount;
    DWORD nids[3];
    int nMainParm;
};

// The sensor type of the code; null for a code that is not one.
const CQualSenseType* FindQualSenseType(int nCode);

// Degrees C of a thermistor count, from the sensor's table of -5 to 58
// degrees C by linear interpolation; counts past either end give that end.
float QualSenseCountToTemp(long nCount);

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
    using GLPHead = std::array<BYTE, kGLPHeadSize>;

    // The value of a reading that cannot be computed.
    static constexpr float kNoData = -9999999.0f;
    static constexpr BYTE kValidMarker = 'V';
    static constexpr int kTypeCodeOffset = 9;
    static constexpr int kSerialOffset = 20;
    static constexpr int kSerialLength = 16;
    static constexpr int kTempCoefficientOffset = 20;
    static constexpr int kSalinityOffset = 24;
    enum : int {
        TypeTemperature = 1,
        TypePH = 2,
        TypeORP = 3,
        TypeDO = 4,
        TypeFirstISE = 5,
        TypeLastISE = 11,
    };

    // One point of a calibration record.
    struct CalPoint {
        DWORD dwTime = 0;
        DWORD dwTempCount = 0;
        float fValue = 0.0f;
        int32_t nCount = 0;
    };
    static CalPoint GetCalPoint(const CalRecord& record, int k);
    static void SetCalPoint(CalRecord& record, int k, const CalPoint& point);

    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    // Every field of the other, as a new detection takes them.
    void CopyFrom(const CQualSenseConfig& other);

    int GetSensorType() const { return m_IDRecord[kTypeCodeOffset]; }
    // The serial number text of the ID record.
    CString GetSerialNumber() const;
    // % per degree C.
    float GetTempCoefficient() const;
    float GetSalinity() const;
    void SetSalinity(float fSalinity);
    // A fresh header: valid, capacity 16, nothing stored.
    static GLPHead MakeFreshGLPHead();
    static BOOL IsGLPHeadValid(const GLPHead& head);
    BOOL IsGLPHeadValid() const { return IsGLPHeadValid(m_GLPHead); }

    // The readings from the current calibration record's points (Vk the
    // reference value, Nk the electrode count of point k). A reading that
    // the points cannot give (equal counts, a logarithm of a value that is
    // not positive, a zero divisor) is kNoData.
    // pH: piecewise linear through point 1, from point 0 above N1 and
    // point 2 below.
    float calcPH(int32_t nD) const;
    // ORP: D x V0 / N0.
    float calcORP(int32_t nD) const;
    // Ion-selective: log-linear between two points.
    float calcISE(int32_t nD) const;
    // DO from the temperature count and the electrode count, after the DO
    // point index of the record (0 barometric, 1 mg/L; any other is made
    // 0, in the record too): % saturation and mg/L.
    void calcDO(DWORD dwC0, DWORD dwC4, float& fSaturation, float& fMgL);
    // Records calibration point p of a reading into the current
    // calibration record, stamped now; for DO a salinity of 0 or more also
    // becomes the configuration record's. FALSE for a type that is not
    // calibrated so or a point it does not take.
    BOOL setCalPoint(int p, DWORD dwC0, DWORD dwC4, DWORD dwC8, float fValue, double dSalinity);

    QualSenseIdentity m_IDRecord{};
    std::array<BYTE, kConfigRecordSize> m_ConfigRecord{};
    CalRecord m_FactoryCal{};
    CalRecord m_CurrentCal{};
    GLPHead m_GLPHead{};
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
