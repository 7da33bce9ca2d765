#pragma once
// What the project tree needs of the project document's data sources. The
// document and the data sources live in higher layers; they implement these
// interfaces (a data source is a CProjTreeDataSrc, its parameter objects are
// CProjTreeParm, the document is a CProjTreeDoc), and tests plug in their
// own.

#include "platform/afx/AfxTypes.h"

class CKiv2_SiteArray;

class CProjTreeParm {
public:
    virtual ~CProjTreeParm() = default;
    virtual void SetEnabled(BOOL bEnabled) = 0;
};

class CProjTreeDataSrc {
public:
    virtual ~CProjTreeDataSrc() = default;
    virtual void SetEnabled(BOOL bEnabled) = 0;
    // The 16-bit device id of the data source's device, 0 to 65535.
    virtual int GetDeviceID() const = 0;
    // The parameter object at a position, or null out of range.
    virtual CProjTreeParm* GetParmObj(int nIndex) = 0;
};

class CProjTreeDoc {
public:
    virtual ~CProjTreeDoc() = default;
    // The data source at a position of the document's array, or null when
    // the index is negative or not below the count.
    virtual CProjTreeDataSrc* GetDataSource(int nIndex) = 0;
    // The project's sites, or null when the document has none.
    virtual CKiv2_SiteArray* GetSiteArray() = 0;
};
