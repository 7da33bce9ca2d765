#pragma once
// What the data files and the data storage need of one parameter of a data
// source. The per-parameter object of the data sources implements it; tests
// plug in a small one of their own.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"

class CStorageParm {
public:
    virtual ~CStorageParm() = default;

    // The NID the parameter's data are stored in; it names its data files.
    virtual DWORD GetDataNID() const = 0;
    // The parameter's unique id inside its data source.
    virtual DWORD GetUniqueID() const = 0;
    // The header code written into the parameter header of a new file.
    virtual BYTE GetHeaderCode() const = 0;
    // FALSE when the parameter's last acquisition failed: the storage then
    // opens no file for it.
    virtual BOOL IsLastAcquisitionGood() const = 0;
    // The newest sample of the parameter's data cache.
    virtual CTimeStampData GetLatestSample() const = 0;
};
