#pragma once
// The source of a Vaisala WXT510 weather transmitter: the device parameter
// map (CDeviceParmMap) with, per entry, the two-letter field name of the
// transmitter's composite message and the unit letter it is expected in,
// and the transmitter's settings (CWXT510Config).
//
// Project record: the base's record, a version word (1), the
// configuration, the NID list, the pairings, the field names and the unit
// letters.
//
// The transmitter's driver is not part of the program yet: operations that
// talk to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

#include "core/CMyArrays.h"
#include "model/CWXT510Config.h"

class CWXT510ParmSrc : public CInstrumentParmSrc<CWXT510Config> {
    DECLARE_SERIAL(CWXT510ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Vaisala WXT510 weather transmitter"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }
    CMyStringArray& GetFieldNames() { return m_FieldNames; }
    CMyStringArray& GetUnitLetters() { return m_UnitLetters; }

private:
    CDeviceParmMap m_Map;
    CMyStringArray m_FieldNames;
    CMyStringArray m_UnitLetters;
};
