#pragma once
// The companion viewer's texts of a data source: two string lists that the
// viewer link fills. Each list starts with one empty string.
//
// Archive (version 1): version, then each list as the archive's standard
// string-array record (count, then the strings). Loading reads the same.

#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"

class CZentroInfo : public CObject {
    DECLARE_SERIAL(CZentroInfo)
public:
    static constexpr int Version = 1;

    CZentroInfo();

    void Serialize(CArchive& ar) override;

    CStringArray m_Texts1;
    CStringArray m_Texts2;
};
