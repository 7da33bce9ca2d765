#pragma once
// The data source of the maker's Hoistrel profiling winch. No device type
// and no project class code selects it yet; it is complete all the same.
// Record: the base's and its version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/korvane/smartsensors/CHoistrelParmSrc.h"

class CHoistrelDataSrc : public CDataSrcKind<CBaseDataSrc, CHoistrelParmSrc> {
    DECLARE_SERIAL(CHoistrelDataSrc)
};
