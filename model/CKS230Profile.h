#pragma once
// A KS230 temperature string as the project keeps it: the sensors of one
// string with their 8-byte ids, positions and correction coefficients, and
// the profile that holds such a list (a device-library entry of the string
// device carries one).
//
// Archive forms (little-endian, ints 32-bit):
// - sensor, version 2: position, id length (8), the id bytes, coefficients
//   a, b, c as doubles, then the two option bytes (version 2 and later);
// - sensor list, version 2: count, each sensor's record, the name (version 2
//   and later);
// - profile, version 1: the sensor list's record.
//
// Profile file (.ks1), text read a line at a time (blank and ';' lines
// skipped): FileVersion=, ProgVersion=, NumSensor=n, then n lines
//   Sensor=<position> <a> <b> <c> <id>
// fields separated by blanks or tabs, the coefficients real literals, the
// id 16 hex digits with byte 7 first.

#include "core/CCfgFile.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CKS230SensorCfg : public CObject {
    DECLARE_SERIAL(CKS230SensorCfg)
public:
    static constexpr int RecordVersion = 2;
    static constexpr int IdLength = 8;

    CKS230SensorCfg() = default;

    void Serialize(CArchive& ar) override;

    void Copy(const CKS230SensorCfg& other);
    BOOL HasSameId(const CKS230SensorCfg& other) const { return m_Id == other.m_Id; }
    BOOL IsEqual(const CKS230SensorCfg& other) const;
    BOOL IsDifferent(const CKS230SensorCfg& other) const { return !IsEqual(other); }
    // Sixteen upper-case hex digits, byte 7 first.
    CString FormatId() const;

    int m_nPosition = 0;
    std::array<BYTE, IdLength> m_Id{};
    double m_fCoefA = 0.0;
    double m_fCoefB = 0.0;
    double m_fCoefC = 0.0;
    BYTE m_byOption1 = 0;
    BYTE m_byOption2 = 0;
};

class CKS230SensorCfgArray : public COwnedPtrArray<CKS230SensorCfg> {
    DECLARE_SERIAL(CKS230SensorCfgArray)
public:
    static constexpr int RecordVersion = 2;

    // Copies of the other's sensors, in order, and its name.
    void Copy(const CKS230SensorCfgArray& other);
    BOOL IsEqual(const CKS230SensorCfgArray& other) const;

    void Serialize(CArchive& ar) override;

    // For a loaded profile, the full path of its file.
    CString m_strName;
};

class CKS230Profile : public CCfgFile {
public:
    static constexpr int RecordVersion = 1;

    // How LoadFile places the sensors it reads.
    enum Placement : int {
        PlaceInFileOrder = 0,  // slot i takes the file's sensor i
        PlaceByPosition = 1,   // each sensor takes the slot of its position
    };

    CKS230Profile() = default;

    void Serialize(CArchive& ar);

    // Reads a .ks1 profile into the sensor list; a name without a folder
    // is taken from the program's System folder. Every position must lie
    // inside the string (0 to n - 1) and appear once. On success the list's
    // name is the file's path; on any failure the user is told why (a box)
    // and the list is left empty.
    BOOL LoadFile(LPCTSTR path, int nPlacement);

    CKS230SensorCfgArray& GetSensorArray() { return m_Sensors; }
    const CKS230SensorCfgArray& GetSensorArray() const { return m_Sensors; }

    CKS230SensorCfgArray m_Sensors;

private:
    BOOL ReadSensors(int nPlacement);
    BOOL ReadSensorLine(CKS230SensorCfg& sensor, int nIndex);
    // A sensor already read holds the position.
    BOOL HasPosition(int nPosition) const;
};
