#include "setup/CKiv2_SetupImportBasePg.h"

#include "core/ui/CImportFilterDlg.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"

#include <memory>

IMPLEMENT_DYNAMIC(CKiv2_SetupImportBasePg, CKiv2_SetupParmSelPg)

BEGIN_MESSAGE_MAP(CKiv2_SetupImportBasePg, CKiv2_SetupParmSelPg)
    ON_BN_CLICKED(CKiv2_SetupImportBasePg::IDC_FILTER, OnFilter)
END_MESSAGE_MAP()

namespace {

// The parameter group of the date and time parameters.
constexpr int kDateTimeGroup = 1;

// The filter of a column as the filter dialog edits it, and back.
void TakeFilter(CImportParm& column, const CImportColumn& edited)
{
    column.m_nFilterFlags = 0;
    for (int bit = 0; bit < CImportColumn::FilterBitCount; ++bit) {
        if (edited.GetFilterBit(bit))
            column.m_nFilterFlags |= 1 << bit;
    }
    column.m_dEqual = edited.GetLimit(CImportColumn::LimitEqual);
    column.m_dNotEqual = edited.GetLimit(CImportColumn::LimitNotEqual);
    column.m_dLowerLimit = edited.GetLimit(CImportColumn::LimitLessThan);
    column.m_dUpperLimit = edited.GetLimit(CImportColumn::LimitGreaterThan);
    column.m_dBandLow = edited.GetLimit(CImportColumn::LimitRangeLow);
    column.m_dBandHigh = edited.GetLimit(CImportColumn::LimitRangeHigh);
}

// Whether the columns' NIDs are the list, in order; with bDataOnly, only
// those of the data columns count. A source in the project keeps only its
// data columns' parameters in its entry: its date, time and skipped columns
// (and every column's filter) must survive opening its sheet again.
bool ColumnsMatch(const CImportParmArray& columns, const CDWordArray& nids, bool bDataOnly)
{
    int j = 0;
    for (int i = 0; i < columns.GetSize(); ++i) {
        const DWORD dwNID = columns.GetAt(i)->m_dwNID;
        if (bDataOnly && CGenImportConfig::DateTimePartCode(dwNID) < 0)
            continue;
        if (j >= nids.GetSize() || nids.GetAt(j) != dwNID)
            return false;
        ++j;
    }
    return j == nids.GetSize();
}

} // namespace

CKiv2_SetupImportBasePg::CKiv2_SetupImportBasePg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                                                 const CRuntimeClass* pSheetClass)
    : CKiv2_SetupParmSelPg(nIDTemplate, nIDHeaderTitle, nIDHeaderSubTitle, pSheetClass,
                           SelectedOption::kImportColumns)
{
}

void CKiv2_SetupImportBasePg::InitPageControls()
{
    SetSectionHeader(IDC_AVAILABLE_LABEL, "Select parameter and unit to add");
    SetSectionHeader(IDC_SELECTED_LABEL, "Select parameter to remove");
    MatchColumnMap();
}

void CKiv2_SetupImportBasePg::MatchColumnMap()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return;
    CDWordArray nids;
    pWork->GetParmNIDList(nids);
    CImportParmArray& columns = m_ImportConfig.m_Columns;
    if (ColumnsMatch(columns, nids, false) || ColumnsMatch(columns, nids, true))
        return;
    columns.DeleteAll();
    for (int i = 0; i < nids.GetSize(); ++i)
        OnNIDAppended(nids.GetAt(i));
}

void CKiv2_SetupImportBasePg::InitialNIDs(CDWordArray& nids) const
{
    nids.RemoveAll();
    const CImportParmArray& columns = m_ImportConfig.m_Columns;
    for (int i = 0; i < columns.GetSize(); ++i)
        nids.Add(columns.GetAt(i)->m_dwNID);
}

void CKiv2_SetupImportBasePg::OnNIDAppended(DWORD dwNID)
{
    auto pColumn = std::make_unique<CImportParm>();
    pColumn->m_dwNID = dwNID;
    m_ImportConfig.m_Columns.Add(pColumn.release());
}

void CKiv2_SetupImportBasePg::OnNIDRemoved(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_ImportConfig.m_Columns.GetSize())
        m_ImportConfig.m_Columns.DeleteAt(nIndex);
}

void CKiv2_SetupImportBasePg::OnNIDMoved(int nFrom, int nTo)
{
    CImportParmArray& columns = m_ImportConfig.m_Columns;
    if (nFrom < 0 || nTo < 0 || nFrom >= columns.GetSize() || nTo >= columns.GetSize())
        return;
    CImportParm* pColumn = columns.DetachAt(nFrom);
    columns.InsertAt(nTo, pColumn);
}

void CKiv2_SetupImportBasePg::UpdatePageButtons()
{
    EnableItem(IDC_FILTER, SelectedCount() > 0);
}

BOOL CKiv2_SetupImportBasePg::CheckColumnsPresent()
{
    if (SelectedCount() > 0 && m_ImportConfig.m_Columns.GetSize() > 0)
        return TRUE;
    AfxMessageBox("Empty parameter list.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

bool CKiv2_SetupImportBasePg::HasDateTimeColumn() const
{
    const CImportParmArray& columns = m_ImportConfig.m_Columns;
    for (int i = 0; i < columns.GetSize(); ++i) {
        if (GetNIDGroupIndex(columns.GetAt(i)->m_dwNID) == kDateTimeGroup)
            return true;
    }
    return false;
}

void CKiv2_SetupImportBasePg::ReplaceColumns(const CDWordArray& nids)
{
    ClearNIDs();
    m_ImportConfig.m_Columns.DeleteAll();
    for (int i = 0; i < nids.GetSize(); ++i)
        AppendNID(nids.GetAt(i));
}

// The filters are edited on a copy of the columns: Cancel keeps them all.
void CKiv2_SetupImportBasePg::OnFilter()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    CImportParmArray& columns = m_ImportConfig.m_Columns;
    CImportFilterDlg dialog(this);
    dialog.m_parmLabel = [](DWORD dwNID) { return GetParmDB().GetNIDLabel(dwNID); };
    for (int i = 0; i < columns.GetSize(); ++i)
        dialog.m_columns.Add(new CImportColumn(columns.GetAt(i)->ToImportColumn()));
    if (dialog.DoModal() != IDOK || dialog.m_columns.GetSize() != columns.GetSize())
        return;
    for (int i = 0; i < columns.GetSize(); ++i)
        TakeFilter(*columns.GetAt(i), *dialog.m_columns.GetAt(i));
}
