#pragma once
// The sample logging path's view of a data source: its name and unique id,
// and per parameter the settings of its CParmObj. Registered by the first
// data source made, unless a view is registered already.

#include "drivers/base/sampledb/CDataSrcLogView.h"

class CParmObj;

class CBaseDataSrcLogView : public CDataSrcLogView {
public:
    // Registers the one view of the data sources when no view is registered.
    static void Register();

    // A null data source has an empty name and unique id 0; a parameter it
    // does not have is disabled, with no decimals and empty texts.
    CString GetName(CBaseDataSrc* pDataSrc) const override;
    int GetUniqueID(CBaseDataSrc* pDataSrc) const override;
    BOOL IsParmEnabled(CBaseDataSrc* pDataSrc, int nParm) const override;
    int GetParmPrecision(CBaseDataSrc* pDataSrc, int nParm) const override;
    CString GetParmLongName(CBaseDataSrc* pDataSrc, int nParm) const override;
    CString GetParmLongUnit(CBaseDataSrc* pDataSrc, int nParm) const override;
    CString GetParmNameUnit(CBaseDataSrc* pDataSrc, int nParm) const override;
    DWORD GetParmDataNID(CBaseDataSrc* pDataSrc, int nParm) const override;
    DWORD GetParmDispNID(CBaseDataSrc* pDataSrc, int nParm) const override;
    BOOL IsOutsideLoggingWindow(CBaseDataSrc* pDataSrc, const CTime& time) const override;
    BOOL IsOutsideFilterWindow(CBaseDataSrc* pDataSrc, const CTime& time) const override;
    double TranslateParmValue(CBaseDataSrc* pDataSrc, int nParm, double x) const override;
    void ApplyParmDataFlags(CBaseDataSrc* pDataSrc, int nParm, CTimeStampData& sample) const override;
    const CParmObj* GetParmObj(CBaseDataSrc* pDataSrc, int nParm) const override { return FindParm(pDataSrc, nParm); }

private:
    static const CParmObj* FindParm(CBaseDataSrc* pDataSrc, int nParm);
};
