#pragma once
// How an instrument's source relates the values the instrument delivers to
// the project's parameters: the NIDs the instrument offers, in its own
// order, and one pairing per entry once the parameter list is built (id:
// the device NID; NID: the NID the project keeps the value in; unit id 1
// when the entry is in use, 0 when not). The two lists are stored one after
// the other, each in its own array form.

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "model/CKVParm.h"

class CArchive;

struct CDeviceParmMap {
    void Serialize(CArchive& ar)
    {
        m_DevNIDs.Serialize(ar);
        m_ParmRefs.Serialize(ar);
    }

    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_ParmRefs;
};
