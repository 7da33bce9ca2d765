#pragma once
// The calculated parameters of a parameter source, one slot per wanted
// parameter; a slot is null when that parameter cannot be computed. The
// array owns its objects.

#include "platform/afx/CPtrArray.h"

class CCalcParm;

class CCalcParmPtrArray : public CPtrArray {
public:
    CCalcParmPtrArray() = default;
    ~CCalcParmPtrArray() override;

    CCalcParmPtrArray(const CCalcParmPtrArray&) = delete;
    CCalcParmPtrArray& operator=(const CCalcParmPtrArray&) = delete;

    CCalcParm* GetAt(int i) const { return static_cast<CCalcParm*>(CPtrArray::GetAt(i)); }
    int Add(CCalcParm* pParm) { return CPtrArray::Add(pParm); }
    // Deletes every object, last to first, then empties the array.
    void DeleteAll();
};
