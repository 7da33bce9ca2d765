#pragma once
// The string-keyed maps: CMapStringToPtr, CMapStringToOb and
// CMapStringToString.
//
// Archive forms (schema 0), associations in enumeration order:
// CMapStringToString writes its count then each key and value string;
// CMapStringToOb its count then each key string and object (WriteObject).
// CMapStringToPtr has no archive form of its own (its Serialize is
// CObject's).
//
// No map deletes what its pointer values point to; owners do.

#include "platform/afx/CMap.h"

class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapStringToOb : public CMap<CString, const CString&, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(int nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(int nBlockSize = 10) : CMap(nBlockSize) {}
};
