#pragma once
// What the data files and the data storage need of a data source: its
// parameters in order and the fields of a data file's file header. The data
// sources implement it; tests plug in a small one of their own.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CStorageParm;

class CStorageDataSrc {
public:
    virtual ~CStorageDataSrc() = default;

    virtual int GetParmCount() const = 0;
    // Parameter i, 0 <= i < GetParmCount().
    virtual CStorageParm* GetParm(int i) const = 0;

    // The sample interval in seconds; 0 when the sample schedule is off.
    virtual LONG GetSampleInterval() const = 0;
    // Manufacturer id in the high 16 bits, device id in the low 16 bits.
    virtual DWORD GetDevType() const = 0;
    virtual WORD GetDevUniqueID() const = 0;
    virtual CString GetName() const = 0;
};
