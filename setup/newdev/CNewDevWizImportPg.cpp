#include "setup/newdev/CNewDevWizImportPg.h"

#include "core/ui/CImportFilterDlg.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/CSelParmPickerDlg.h"
#include "setup/newdev/NewDevWizParmList.h"

IMPLEMENT_DYNAMIC(CNewDevWizImportPg, CNewDevWizDevPg)

BEGIN_MESSAGE_MAP(CNewDevWizImportPg, CNewDevWizDevPg)
    ON_BN_CLICKED(CNewDevWizImportPg::IDC_EDIT_COLUMNS, OnEditColumns)
    ON_BN_CLICKED(CNewDevWizImportPg::IDC_FILTER, OnFilter)
END_MESSAGE_MAP()

namespace {

// Parameter groups whose values are a date or a time.
bool IsDateOrTimeGroup(DWORD dwNID)
{
    const WORD wGroup = static_cast<WORD>(dwNID >> 16);
    return wGroup == 1 || wGroup == 2 || wGroup == 36;
}

// The filter dialog edits import columns; a column record keeps its
// conditions as bits and its limits in these fields.
void FromFilterColumn(const CImportColumn& column, CImportParm& parm)
{
    parm.m_nFilterFlags = static_cast<int>(column.GetFilterBits());
    parm.m_dEqual = column.GetLimit(CImportColumn::LimitEqual);
    parm.m_dNotEqual = column.GetLimit(CImportColumn::LimitNotEqual);
    parm.m_dLowerLimit = column.GetLimit(CImportColumn::LimitLessThan);
    parm.m_dUpperLimit = column.GetLimit(CImportColumn::LimitGreaterThan);
    parm.m_dBandLow = column.GetLimit(CImportColumn::LimitRangeLow);
    parm.m_dBandHigh = column.GetLimit(CImportColumn::LimitRangeHigh);
}

} // namespace

CNewDevWizImportPg::CNewDevWizImportPg() : CNewDevWizDevPg(IDD) {}

BOOL CNewDevWizImportPg::OnInitDialog()
{
    m_AutoImportEdit.Initialize(IDC_AUTO_IMPORT_FILE, this);
    m_AutoImportEdit.SetDialogTitle("Auto Import File");
    m_AutoImportEdit.SetFileFilter("Comma delimited files (*.csv)|*.csv|Text files (*.txt)|*.txt|All Files (*.*)|*.*||");
    m_AutoImportEdit.SetDefaultExtension("csv");
    return CNewDevWizDevPg::OnInitDialog();
}

void CNewDevWizImportPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CSI_ARRAY, m_bCSIArray);
    DDX_Radio(pDX, IDC_DATE_FORMAT, m_nDateLayout);
    DDX_Radio(pDX, IDC_TIME_FORMAT, m_nTimeLayout);
    DDX_Radio(pDX, IDC_HOUR_FORMAT, m_nHourFormat);
    DDX_Radio(pDX, IDC_AFTER_IMPORT, m_nAfterImport);
    DDX_Text(pDX, IDC_AUTO_IMPORT_FILE, m_strAutoImportFile);
}

void CNewDevWizImportPg::LoadPage()
{
    m_bCSIArray = m_Config.m_nFileFormat == kFormatCSIArray ? 1 : 0;
    m_nDateLayout = m_Config.m_nDateLayout;
    m_nTimeLayout = m_Config.m_nTimeLayout;
    m_nHourFormat = m_Config.m_nHourFormat;
    m_nAfterImport = m_Config.m_nAfterImportAction;
    m_strAutoImportFile = m_Config.m_strAutoImportFile;
}

void CNewDevWizImportPg::ColumnNIDs(CDWordArray& nids) const
{
    nids.RemoveAll();
    for (int i = 0; i < m_Config.m_Columns.GetSize(); ++i)
        nids.Add(m_Config.m_Columns.GetAt(i)->m_dwNID);
}

void CNewDevWizImportPg::UpdateLayout()
{
    CDWordArray nids;
    ColumnNIDs(nids);
    if (auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_PARM_LIST)))
        newdevwiz::FillParmList(*pList, nids);
}

void CNewDevWizImportPg::OnEditColumns()
{
    CDWordArray nids;
    ColumnNIDs(nids);
    if (!newdevwiz::ChooseParms(*this, nids))
        return;
    // The chosen order is the file's column order.
    m_Config.m_Columns.DeleteAll();
    for (int i = 0; i < nids.GetSize(); ++i) {
        auto* pColumn = new CImportParm;
        pColumn->m_dwNID = nids.GetAt(i);
        m_Config.m_Columns.Add(pColumn);
    }
    UpdateLayout();
}

void CNewDevWizImportPg::OnFilter()
{
    CImportFilterDlg dlg(this);
    dlg.m_parmLabel = [](DWORD dwNID) { return GetParmDB().GetNIDLabel(dwNID); };
    for (int i = 0; i < m_Config.m_Columns.GetSize(); ++i) {
        dlg.m_columns.Add(new CImportColumn(m_Config.m_Columns.GetAt(i)->ToImportColumn()));
    }
    if (dlg.DoModal() != IDOK)
        return;
    for (int i = 0; i < m_Config.m_Columns.GetSize() && i < dlg.m_columns.GetSize(); ++i)
        FromFilterColumn(*dlg.m_columns.GetAt(i), *m_Config.m_Columns.GetAt(i));
}

const char* CNewDevWizImportPg::MissingCSIColumn() const
{
    static constexpr struct {
        DWORD dwNID;
        const char* message;
    } kNeeded[] = {
        {kNIDDay, "Missing day parameter."},
        {kNIDYear, "Missing year parameter."},
        {kNIDHourMinute, "Missing hhmm parameter."},
        {kNIDArrayNo, "Missing CSI array no parameter."},
    };
    for (const auto& needed : kNeeded) {
        bool bFound = false;
        for (int i = 0; i < m_Config.m_Columns.GetSize() && !bFound; ++i)
            bFound = m_Config.m_Columns.GetAt(i)->m_dwNID == needed.dwNID;
        if (!bFound)
            return needed.message;
    }
    return nullptr;
}

BOOL CNewDevWizImportPg::HasDateOrTimeColumn() const
{
    for (int i = 0; i < m_Config.m_Columns.GetSize(); ++i) {
        if (IsDateOrTimeGroup(m_Config.m_Columns.GetAt(i)->m_dwNID))
            return TRUE;
    }
    return FALSE;
}

BOOL CNewDevWizImportPg::CheckPage()
{
    if (m_Config.m_Columns.GetSize() == 0)
        return Refuse(CSelParmPickerDlg::kEmptyListMessage);
    if (m_strAutoImportFile.IsEmpty() &&
        !AskYes("Empty autoimport file name.  Do you want to disable autoimport?"))
        return FALSE;
    if (m_bCSIArray) {
        if (const char* missing = MissingCSIColumn())
            return Refuse(missing);
    } else if (!HasDateOrTimeColumn()) {
        return Refuse("No time or date in parameter list.");
    }
    return TRUE;
}

void CNewDevWizImportPg::StorePage()
{
    m_Config.m_nDateLayout = m_nDateLayout;
    m_Config.m_nTimeLayout = m_nTimeLayout;
    m_Config.m_nHourFormat = m_nHourFormat;
    m_Config.m_nAfterImportAction = m_nAfterImport;
    m_Config.m_strAutoImportFile = m_strAutoImportFile;
    m_Config.m_nFileFormat = m_bCSIArray ? kFormatCSIArray : kFormatPlain;
}
