#pragma once
// The data source of the generic file import. Record: the base's and its
// version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/import/CGenImportParmSrc.h"

class CGenImportDataSrc : public CDataSrcKind<CBaseDataSrc, CGenImportParmSrc> {
    DECLARE_SERIAL(CGenImportDataSrc)
public:
    // Imports run through importDataFile; there is nothing to read.
    BOOL acquireLogData(CTime* /*pFrom*/, int /*nLogInterval*/, BOOL /*bForce*/, int /*nArg3*/,
                        CDataStorage* /*pStorage*/) override
    {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
};
