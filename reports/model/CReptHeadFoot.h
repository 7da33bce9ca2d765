#pragma once
// A report header or footer: a grid of 10 rows by 3 texts.
//
// Archive (version 1): version, rows (10), columns (3), then rows x columns
// texts row by row. A load keeps the cells inside the grid and reads past
// the others.

#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CArchive;

class CReptHeadFoot : public CObject {
    DECLARE_SERIAL(CReptHeadFoot)
public:
    static constexpr int Version = 1;
    static constexpr int kRows = 10;
    static constexpr int kColumns = 3;

    CReptHeadFoot();

    // Row 0 to 9, column 0 to 2.
    const CString& GetText(int nRow, int nColumn) const;
    void SetText(int nRow, int nColumn, const CString& text);

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);

    std::array<std::array<CString, kColumns>, kRows> m_cells{};
};
