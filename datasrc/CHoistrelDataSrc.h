#pragma once
// The data source of the maker's Hoistrel profiling winch. No device type
// selects it and no wizard page makes one; a project holds it under a
// class code of its own.
// Record: the base's and its version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/korvane/smartsensors/CHoistrelParmSrc.h"

class CHoistrelDataSrc : public CDataSrcKind<CBaseDataSrc, CHoistrelParmSrc> {
    DECLARE_SERIAL(CHoistrelDataSrc)
public:
    // The device type a winch is kept under: the catalogue lists none, and
    // a project refuses a data source without one.
    static constexpr DWORD kDevType = 0x10087;
};
