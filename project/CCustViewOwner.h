#pragma once
// What a custom-view record needs of the project that owns it: the folder
// its page files lie in, and the parameter references by which the project
// file names parameters. The project document implements it and tells each
// record it owns (CCustViewInfo::SetProjectDoc) before the record is stored
// or loaded.
//
// A parameter reference is (data-source index << 16) | parameter index,
// both positions counted from 0 in the project's data-source list and in the
// data source's parameter list; kNoParmRef names no parameter.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CParmObj;

class CCustViewOwner {
public:
    static constexpr LONG kNoParmRef = -1;

    static constexpr LONG MakeParmRef(int nDataSrc, int nParm)
    {
        return static_cast<LONG>((static_cast<DWORD>(nDataSrc) << 16) | (static_cast<DWORD>(nParm) & 0xFFFF));
    }
    // The two positions of a reference; a negative reference gives a
    // negative data-source index, which names no data source.
    static constexpr int ParmRefDataSrc(LONG lRef) { return static_cast<int>(lRef >> 16); }
    static constexpr int ParmRefParm(LONG lRef) { return static_cast<int>(lRef & 0xFFFF); }

    virtual ~CCustViewOwner() = default;

    // The project's view folder (the project path with its extension
    // replaced by ".View"), without a trailing separator.
    virtual CString GetCustViewFolder() const = 0;
    // The reference of a parameter of the project; kNoParmRef when the
    // parameter belongs to no data source of the project.
    virtual LONG GetParmRef(const CParmObj* pParm) const = 0;
    // The parameter at the two positions; null when either is out of range.
    virtual CParmObj* GetParmAt(int nDataSrc, int nParm) const = 0;
};
