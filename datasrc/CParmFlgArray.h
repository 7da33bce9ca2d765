#pragma once
// The data-flag rules of one parameter, in the order they are tested. Owns
// its rules.
//
// Archive (version 1): version, count, then each rule's own record. A stored
// count is not trusted: rules are created as their records arrive, so a
// corrupt count ends in the archive's end-of-file error instead of a huge
// allocation.

#include "core/COwnedPtrArray.h"
#include "datasrc/CParmFlg.h"

class CParmFlgArray : public CSerialPtrArray<CParmFlg> {
    DECLARE_SERIAL(CParmFlgArray)
public:
    CParmFlgArray() = default;
    CParmFlgArray(const CParmFlgArray&) = delete;
    CParmFlgArray& operator=(const CParmFlgArray&) = delete;
};
