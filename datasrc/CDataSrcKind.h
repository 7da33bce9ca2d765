#pragma once
// One device kind's class level over its base: it makes the kind's
// parameter source, deletes it again before the base destructor runs, and
// adds its version word (1) after the base's record. A simulated kind over
// its real kind's class makes its own parameter source the same way and
// deletes it itself; the real kind's destructor then finds nothing left to
// delete.

#include "datasrc/CBaseDataSrc.h"

template <class TBase, class TParmSrc>
class CDataSrcKind : public TBase {
public:
    ~CDataSrcKind() override { this->DeleteParmSrc(); }

    void createParmSrc() override { this->template MakeParmSrc<TParmSrc>(); }

    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        CBaseDataSrc::SerializeClassVersion(ar);
    }
};

// An intermediate base of a family that makes no parameter source of its
// own: only its version word.
template <class TBase>
class CDataSrcFamily : public TBase {
public:
    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        CBaseDataSrc::SerializeClassVersion(ar);
    }
};
