#pragma once
// The value part of a data source's filter record. Its fields are stored
// and handed to the parameter sources; no code gives them a meaning yet, so
// they keep neutral names.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CValFilter : public CObject {
    DECLARE_SERIAL(CValFilter)
public:
    CValFilter() = default;

    // Version 1: version (int), the two 32-bit words, the three ints, the
    // two doubles. The loader reads the same fields whatever the version.
    void Serialize(CArchive& ar) override;

    DWORD m_dwWord[2] = {0, 0};
    int m_nValue[3] = {0, 0, 0};
    double m_dValue[2] = {0.0, 0.0};
};
