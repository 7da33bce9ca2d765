#pragma once
// How project records store their version words and the raw blocks that
// devices send.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArchive.h"

// A class level's 32-bit version word: writes nVersion when storing, reads
// the stored word when loading; returns the record's version.
inline int SerializeRecordVersion(CArchive& ar, int nVersion)
{
    if (ar.IsStoring()) {
        ar << nVersion;
        return nVersion;
    }
    int nStored = 0;
    ar >> nStored;
    return nStored;
}

// n bytes one at a time in memory order: how the records store the raw
// blocks that devices send.
inline void SerializeBytes(CArchive& ar, BYTE* p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (ar.IsStoring())
            ar << p[i];
        else
            ar >> p[i];
    }
}
