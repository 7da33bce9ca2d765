#pragma once
// The source of the generic file import: the NIDs of the value columns
// with their pairings (CDeviceParmMap) and the import configuration
// (CGenImportConfig).
//
// Project record: the base's record, a version word (2), the configuration,
// then (from 2) the NID list and the pairings. A loaded configuration
// without a column map gets one column per NID, value index by position.
// On loading every parameter gets a sample queue.
//
// The import's own readers are not part of the program yet: importing
// through the column map and interrogating refuse
// (drivers/korvane/base/DriverPending.h); a CSV file imports through the base.

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "drivers/instruments/import/CGenImportConfig.h"

class CGenImportParmSrc : public CInstrumentParmSrc<CGenImportConfig> {
    DECLARE_SERIAL(CGenImportParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "generic file import"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    // One column per NID when the configuration has none.
    void MapColumnsByPosition();

    CDeviceParmMap m_Map;
};
