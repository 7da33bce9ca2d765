#include "setup/device/CDevImportPage.h"

#include "core/ui/CImportFilterDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CDevImportPage, CDevSpecificBasePage)

BEGIN_MESSAGE_MAP(CDevImportPage, CDevSpecificBasePage)
    ON_BN_CLICKED(CDevImportPage::IDC_FILTER, OnFilter)
END_MESSAGE_MAP()

namespace {

// The filter dialog edits import columns; a column record keeps its
// conditions as bits and its limits in these fields.
void TakeImportFilterColumn(const CImportColumn& column, CImportParm& parm)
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

CDevImportPage::CDevImportPage(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD, 0) {}

CGenImportConfig* CDevImportPage::GetImportConfig() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<CGenImportConfig*>(m_pDataSrc->GetDevConfig()) : nullptr;
}

void CDevImportPage::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AUTO_FILE, m_Config.m_strAutoImportFile);
    DDX_Radio(pDX, IDC_DATE_FORMAT, m_Config.m_nDateLayout);
    DDX_Radio(pDX, IDC_TIME_FORMAT, m_Config.m_nTimeLayout);
    DDX_Radio(pDX, IDC_HOUR_FORMAT, m_Config.m_nHourFormat);
    DDX_Radio(pDX, IDC_AFTER_IMPORT, m_Config.m_nAfterImportAction);
}

BOOL CDevImportPage::OnInitDialog()
{
    CDevSpecificBasePage::OnInitDialog();
    if (const CGenImportConfig* pConfig = GetImportConfig())
        m_Config.Copy(*pConfig);
    if (m_FileEdit.Initialize(IDC_AUTO_FILE, this)) {
        m_FileEdit.SetDialogTitle("Auto Import File");
        m_FileEdit.SetFileFilter(
            "Comma delimited files (*.csv)|*.csv|Text files (*.txt)|*.txt|All Files (*.*)|*.*||");
        m_FileEdit.SetDefaultExtension("csv");
    }
    return TRUE;
}

BOOL CDevImportPage::OnSetActive()
{
    if (IsLoaded())
        return CDevSpecificBasePage::OnSetActive();
    UpdateData(FALSE);
    SetLoaded(TRUE);
    return TRUE;
}

BOOL CDevImportPage::OnApply()
{
    if (!UpdateData(TRUE) || !CDevSpecificBasePage::OnApply())
        return FALSE;
    if (CGenImportConfig* pConfig = GetImportConfig())
        pConfig->Copy(m_Config);
    return TRUE;
}

void CDevImportPage::OnFilter()
{
    if (!UpdateData(TRUE))
        return;
    CImportFilterDlg dlg(this);
    dlg.m_parmLabel = [](DWORD dwNID) { return GetParmDB().GetNIDLabel(dwNID); };
    for (int i = 0; i < m_Config.m_Columns.GetSize(); ++i)
        dlg.m_columns.Add(new CImportColumn(m_Config.m_Columns.GetAt(i)->ToImportColumn()));
    if (dlg.DoModal() != IDOK)
        return;
    for (int i = 0; i < m_Config.m_Columns.GetSize() && i < dlg.m_columns.GetSize(); ++i)
        TakeImportFilterColumn(*dlg.m_columns.GetAt(i), *m_Config.m_Columns.GetAt(i));
}
