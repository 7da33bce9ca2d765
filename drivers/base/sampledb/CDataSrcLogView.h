#pragma once
// What the sample logging path and the CSV import need to know of the data
// source they log for: its name and, per parameter, whether it is enabled,
// its decimals and its texts. The data sources, above this library,
// register their view when the first one is made; tests register their own.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CBaseDataSrc;
class CParmObj;
class CTime;
class CTimeStampData;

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

    // What a logger upload applies to each decoded value. A view that
    // knows nothing of them keeps the value as it is.
    // Whether the data source interrogates on a daily schedule whose
    // weekday and time-of-day window leaves the time out.
    virtual BOOL IsOutsideLoggingWindow(CBaseDataSrc* /*pDataSrc*/, const CTime& /*time*/) const { return FALSE; }
    // Whether the data source's filter is in time-window mode and its daily
    // window leaves the time out.
    virtual BOOL IsOutsideFilterWindow(CBaseDataSrc* /*pDataSrc*/, const CTime& /*time*/) const { return FALSE; }
    // The parameter's data translation a + b·x.
    virtual double TranslateParmValue(CBaseDataSrc* /*pDataSrc*/, int /*nParm*/, double x) const { return x; }
    // The NID the parameter's data are stored in; 0 when the view does not
    // know the parameter.
    virtual DWORD GetParmDataNID(CBaseDataSrc* /*pDataSrc*/, int /*nParm*/) const { return 0; }
    // The NID of the unit the parameter is shown in; 0 when the view does
    // not know the parameter.
    virtual DWORD GetParmDispNID(CBaseDataSrc* /*pDataSrc*/, int /*nParm*/) const { return 0; }
    // The parameter's data-flag rules on the sample.
    virtual void ApplyParmDataFlags(CBaseDataSrc* /*pDataSrc*/, int /*nParm*/, CTimeStampData& /*sample*/) const {}
    // The parameter object itself, for the alarms of a logged sample; null
    // when the view does not know it.
    virtual const CParmObj* GetParmObj(CBaseDataSrc* /*pDataSrc*/, int /*nParm*/) const { return nullptr; }
};

// The registered view, or null.
CDataSrcLogView* GetDataSrcLogView();
// Registers a view (null unregisters); the caller keeps ownership.
void SetDataSrcLogView(CDataSrcLogView* pView);
