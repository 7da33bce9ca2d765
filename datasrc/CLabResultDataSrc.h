#pragma once
// The data sources of the laboratory instruments whose result files the
// program fetches: the Inficon DOREVOR and the Sentex Scentograph. Record:
// the base's and the kind's version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/lab/CInficonParmSrc.h"
#include "drivers/instruments/lab/CSentexParmSrc.h"

class CInficonDataSrc : public CDataSrcKind<CBaseDataSrc, CInficonParmSrc> {
    DECLARE_SERIAL(CInficonDataSrc)
public:
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return ReadResultFiles(pFrom, nLogInterval, bForce, nArg3, pStorage);
    }
};

class CSentexDataSrc : public CDataSrcKind<CBaseDataSrc, CSentexParmSrc> {
    DECLARE_SERIAL(CSentexDataSrc)
public:
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return ReadResultFiles(pFrom, nLogInterval, bForce, nArg3, pStorage);
    }
};
