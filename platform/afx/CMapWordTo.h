#pragma once
// The 16-bit-keyed maps: CMapWordToPtr and CMapWordToOb.
//
// Archive form of CMapWordToOb (schema 0), associations in enumeration
// order: the count, then each key as a WORD and its object (WriteObject).
// CMapWordToPtr has no archive form of its own (its Serialize is CObject's).
//
// No map deletes what its pointer values point to; owners do.

#include "platform/afx/CMap.h"

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(int nBlockSize = 10) : CMap(nBlockSize) {}
};
