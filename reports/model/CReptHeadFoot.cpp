#include "reports/model/CReptHeadFoot.h"

#include "reports/model/ReptRecordArchive.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptHeadFoot, CObject, 1)

namespace {

bool IsGridCell(int nRow, int nColumn)
{
    return nRow >= 0 && nRow < CReptHeadFoot::kRows && nColumn >= 0 && nColumn < CReptHeadFoot::kColumns;
}

} // namespace

CReptHeadFoot::CReptHeadFoot() = default;

const CString& CReptHeadFoot::GetText(int nRow, int nColumn) const
{
    static const CString empty;
    return IsGridCell(nRow, nColumn) ? m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)] : empty;
}

void CReptHeadFoot::SetText(int nRow, int nColumn, const CString& text)
{
    if (IsGridCell(nRow, nColumn))
        reptrecord::Change(m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)], text);
}

void CReptHeadFoot::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << kRows << kColumns;
    for (const auto& row : m_cells) {
        for (const CString& text : row)
            ar << text;
    }
}

// Read into a copy, so that a short record leaves the grid as it was. The
// cells are counted as one run, so that a grid of many rows and no columns
// costs nothing.
void CReptHeadFoot::Load(CArchive& ar)
{
    auto loaded = m_cells;
    int nVersion = 0;
    ar >> nVersion;
    const int nRows = reptrecord::ReadCount(ar, "CReptHeadFoot");
    const int nColumns = reptrecord::ReadCount(ar, "CReptHeadFoot");
    const long long nCells = static_cast<long long>(nRows) * nColumns;
    for (long long i = 0; i < nCells; ++i) {
        CString text;
        ar >> text;
        const auto nRow = static_cast<int>(i / nColumns);
        const auto nColumn = static_cast<int>(i % nColumns);
        if (IsGridCell(nRow, nColumn))
            loaded[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)] = text;
    }
    m_cells = loaded;
}
