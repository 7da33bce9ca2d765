#pragma once
// The named arrays: CPtrArray, CObArray, CStringArray, CDWordArray,
// CWordArray, CByteArray and CUIntArray.
//
// Archive forms (schema 0): CObArray writes its count then each object with
// WriteObject; CStringArray its count then each string; CDWordArray,
// CWordArray and CByteArray their count then the values as little-endian
// raw words or bytes. CPtrArray and CUIntArray have no archive form of their
// own (their Serialize is CObject's), so classes derived from them write
// their own.
//
// No array deletes what its pointer elements point to; owners do.

#include "platform/afx/CArray.h"

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    void Serialize(CArchive& ar) override;
};

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};

// UINT is not a stored width, so this array is not serialisable.
class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    void Serialize(CArchive& ar) override;
};
