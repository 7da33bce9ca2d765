#pragma once
// A parameter reference: the NID a device reports a value in, paired with
// the NID the project wants it in (another unit of the same group), and a
// per-pair switch the device families read.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CKVParm : public CObject {
    DECLARE_SERIAL(CKVParm)
public:
    CKVParm() = default;
    CKVParm(int nID, int nNID, int nUnitID) : m_ID(nID), m_NID(nNID), m_UnitID(nUnitID) {}

    void Copy(const CKVParm& other);

    int GetID() const { return m_ID; }
    int GetNID() const { return m_NID; }
    int GetUnitID() const { return m_UnitID; }
    void SetNID(int nNID) { m_NID = nNID; }
    void SetUnitID(int nUnitID) { m_UnitID = nUnitID; }

    // A value in the device's unit (m_ID) converted into the project's unit
    // (m_NID) by the registered parameter library.
    double ConvertValue(double x) const;

    // Four 32-bit integers: the version 1, m_ID, m_NID, m_UnitID. The stored
    // version is read and not tested.
    void Serialize(CArchive& ar) override;

    int m_ID = 0;
    int m_NID = 0;
    int m_UnitID = 1;
};
