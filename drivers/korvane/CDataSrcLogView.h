#pragma once
// What the sample logging path and the CSV import need to know of the data
// source they log for: its name and, per parameter, whether it is enabled,
// its decimals and its texts. The data sources, above this library,
// register their view when the first one is made; tests register their own.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CBaseDataSrc;

class CDataSrcLogView {
public:
    virtual ~CDataSrcLogView() = default;

    virtual CString GetName(CBaseDataSrc* pDataSrc) const = 0;
    // The device's unique id in the project (the key of its database rows).
    virtual int GetUniqueID(CBaseDataSrc* pDataSrc) const = 0;
    virtual BOOL IsParmEnabled(CBaseDataSrc* pDataSrc, int nParm) const = 0;
    virtual int GetParmPrecision(CBaseDataSrc* pDataSrc, int nParm) const = 0;
    virtual CString GetParmLongName(CBaseDataSrc* pDataSrc, int nParm) const = 0;
    virtual CString GetParmLongUnit(CBaseDataSrc* pDataSrc, int nParm) const = 0;
    // The name followed by the unit in parentheses.
    virtual CString GetParmNameUnit(CBaseDataSrc* pDataSrc, int nParm) const = 0;
};

// The registered view, or null.
CDataSrcLogView* GetDataSrcLogView();
// Registers a view (null unregisters); the caller keeps ownership.
void SetDataSrcLogView(CDataSrcLogView* pView);
