#pragma once
// The data source of the generic file import. Record: the base's and its
// version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/CGenImportParmSrc.h"

class CGenImportDataSrc : public CDataSrcKind<CBaseDataSrc, CGenImportParmSrc> {
    DECLARE_SERIAL(CGenImportDataSrc)
};
