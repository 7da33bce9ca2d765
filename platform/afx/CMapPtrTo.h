#pragma once
// The pointer-keyed maps: CMapPtrToPtr and CMapPtrToWord. Pointers mean
// nothing in a file, so neither has an archive form of its own (their
// Serialize is CObject's).
//
// No map deletes what its pointer keys or values point to; owners do.

#include "platform/afx/CMap.h"

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(int nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
