#pragma once
// The named lists: CPtrList, CObList and CStringList.
//
// Archive forms (schema 0): CObList writes its count then each object with
// WriteObject; CStringList its count then each string. CPtrList has no
// archive form of its own (its Serialize is CObject's).
//
// No list deletes what its pointer elements point to; owners do.

#include "platform/afx/CList.h"

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int nBlockSize = 10) : CList(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int nBlockSize = 10) : CList(nBlockSize) {}
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int nBlockSize = 10) : CList(nBlockSize) {}
};
