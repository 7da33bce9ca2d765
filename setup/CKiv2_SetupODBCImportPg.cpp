#include "setup/CKiv2_SetupODBCImportPg.h"

#include "core/CDebugObj.h"
#include "datasrc/ConnectString.h"
#include "datasrc/ODBCReport.h"
#include "model/CParmNID.h"
#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "project/CProjectServices.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CKiv2_SetupODBCImportPg, CKiv2_SetupImportBasePg)
IMPLEMENT_DYNAMIC(CKiv2_SetupODBCImportSht, CKiv2_SetupParmSelSht)

BEGIN_MESSAGE_MAP(CKiv2_SetupODBCImportPg, CKiv2_SetupImportBasePg)
    ON_BN_CLICKED(CKiv2_SetupODBCImportPg::IDC_BROWSE, OnBrowse)
    ON_CBN_SELCHANGE(CKiv2_SetupODBCImportPg::IDC_TABLE, OnSelChangeTable)
END_MESSAGE_MAP()

namespace {

constexpr int kDateTimeGroup = 1;
constexpr const char* kCatalogueTableType = "TABLE";
constexpr const char* kConnectPrefix = "ODBC;";

const CKiv2_SetupODBCImportPg::CItemToolTip kODBCImportTips[] = {
    {2609, "Select the table to import"},
    {2389, "Full ODBC connection string"},
    {2607, "Click to browse ODBC connection"},
    {2610, "Number of columns in selected table"},
    {979, "Available parameter list.  Select _None to skip a field."},
    {1271, "Define value-based filter to exclude unwanted record"},
    {997, "Move the highlighted parameter from the 'Available' to the 'Selected' list"},
    {998, "Remove the highlighted parameter from the 'Selected' list"},
    {981, "Parameter in the 'Selected' list will be logged"},
    {1555, "Move a parameter in the 'Selected' list UP"},
    {1556, "Move a parameter in the 'Selected' list DOWN"},
};

CString WithoutConnectPrefix(const CString& connect)
{
    return connect.Left(5).CompareNoCase(kConnectPrefix) == 0 ? connect.Mid(5) : connect;
}

void TellNoTimestamp(const CString& table, const char* tail)
{
    CString text;
    text.Format("Table '%s' does not have an 'SQL_TIMESTAMP' column.  %s", table.GetString(), tail);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CKiv2_SetupODBCImportPg::CKiv2_SetupODBCImportPg()
    : CKiv2_SetupImportBasePg(IDD, IDS_TITLE, IDS_SUBTITLE, RUNTIME_CLASS(CKiv2_SetupODBCImportSht))
{
    m_ImportConfig.m_bODBCImport = 1;
}

void CKiv2_SetupODBCImportPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupImportBasePg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_TABLE, m_nTableSel);
    DDX_Text(pDX, IDC_NUM_COLUMNS, m_strNumColumns);
    // The field only shows the string; a password in it stays masked.
    m_strShownConnection = MaskConnectSecrets(m_ImportConfig.m_strODBCConnection);
    DDX_Text(pDX, IDC_CONNECTION, m_strShownConnection);
}

BOOL CKiv2_SetupODBCImportPg::OnInitDialog()
{
    CKiv2_SetupImportBasePg::OnInitDialog();
    SetItemToolTips(kODBCImportTips);
    return TRUE;
}

// The program's data source chooser stands in for the driver manager's
// dialog of an open with an empty connection string.
void CKiv2_SetupODBCImportPg::OnBrowse()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    try {
        CString chosen;
        if (!GetProjectServices().ChooseODBCDataSource(chosen) || !m_db.OpenEx(chosen, CDatabase::noOdbcDialog)) {
            AfxMessageBox("Fail to create new ODBC connection.", MB_OK | MB_ICONEXCLAMATION);
        } else {
            const CString connect = WithoutConnectPrefix(m_db.GetConnect());
            GetDebugObj().DiagLine(MaskConnectSecrets(connect));
            CString dsnPart;
            CString connectPart;
            if (IsolateDSN(connect, dsnPart, connectPart))
                m_ImportConfig.m_strODBCConnection = connect;
            else
                AfxMessageBox("Unable to get ODBC connection string.", MB_OK | MB_ICONEXCLAMATION);
        }
    } catch (CDBException* e) {
        LogDBException(e);
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Fail to open database [CA exception]", MB_OK | MB_ICONEXCLAMATION);
    }
    if (m_db.IsOpen()) {
        if (ListTables())
            FillTableCombo();
        m_db.Close();
    }
    UpdateData(FALSE);
}

BOOL CKiv2_SetupODBCImportPg::ListTables()
{
    m_tables.DeleteAll();
    std::vector<CDatabase::CTableInfo> tables;
    try {
        tables = m_db.GetTables();
    } catch (CDBException* e) {
        LogDBException(e);
        e->Delete();
        return FALSE;
    }
    for (const CDatabase::CTableInfo& info : tables) {
        if (info.m_strType.CompareNoCase(kCatalogueTableType) != 0)
            continue;
        auto pTable = std::make_unique<CKiv2_TableInfo>();
        pTable->m_strName = info.m_strName;
        // A table whose columns do not read is listed without columns.
        try {
            for (const CDatabase::CColumnInfo& column : m_db.GetColumns(info.m_strName))
                pTable->AddColumn(column.m_strName, column.m_nDataType);
        } catch (CDBException* e) {
            LogDBException(e);
            e->Delete();
            pTable->m_columnNames.clear();
            pTable->m_columnTypes.clear();
            pTable->m_nTimeStampColumn = -1;
        }
        m_tables.Add(pTable.release());
    }
    return TRUE;
}

void CKiv2_SetupODBCImportPg::FillTableCombo()
{
    CComboBox* pCombo = ComboItem(IDC_TABLE);
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    for (int i = 0; i < m_tables.GetSize(); ++i) {
        const int nItem = pCombo->AddString(m_tables.GetAt(i)->m_strName);
        if (nItem >= 0)
            pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
    m_nTableSel = -1;
    m_strNumColumns.Empty();
}

const CKiv2_TableInfo* CKiv2_SetupODBCImportPg::ChosenTable(bool bTell) const
{
    CComboBox* pCombo = ComboItem(IDC_TABLE);
    if (pCombo == nullptr || m_nTableSel < 0 || m_nTableSel >= pCombo->GetCount()) {
        if (bTell)
            AfxMessageBox("Please select a table.", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    const auto nIndex = static_cast<int>(pCombo->GetItemData(m_nTableSel));
    if (nIndex < 0 || nIndex >= m_tables.GetSize()) {
        if (bTell)
            AfxMessageBox("Invalid table.", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return m_tables.GetAt(nIndex);
}

void CKiv2_SetupODBCImportPg::OnSelChangeTable()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    m_strNumColumns.Empty();
    if (const CKiv2_TableInfo* pTable = ChosenTable(false)) {
        m_strNumColumns.Format("%d", pTable->GetColumnCount());
        UpdateData(FALSE);
        if (pTable->m_nTimeStampColumn < 0)
            TellNoTimestamp(pTable->m_strName, "Please select another table.");
        return;
    }
    UpdateData(FALSE);
}

BOOL CKiv2_SetupODBCImportPg::ValidatePageSettings()
{
    if (!CheckColumnsPresent())
        return FALSE;
    if (m_ImportConfig.m_strODBCConnection.IsEmpty()) {
        AfxMessageBox("Empty ODBC connection.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CKiv2_TableInfo* pTable = ChosenTable(true);
    if (pTable == nullptr)
        return FALSE;
    if (m_ImportConfig.m_Columns.GetSize() != pTable->GetColumnCount()) {
        CString text;
        text.Format("The number of selected parameters does not match the number of columns in table '%s'.",
                    pTable->m_strName.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (pTable->m_nTimeStampColumn < 0) {
        TellNoTimestamp(pTable->m_strName, "");
        return FALSE;
    }
    if (!MapColumns(*pTable))
        return FALSE;
    if (!HasDateTimeColumn()) {
        AfxMessageBox("Missing time/date parameter.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Whatever configuration the caller handed in, an accepted ODBC sheet
    // makes an import of the table.
    m_ImportConfig.m_bODBCImport = 1;
    return TRUE;
}

// Column i of the map reads column i of the table; the records keep what
// was written even when a later column is refused.
BOOL CKiv2_SetupODBCImportPg::MapColumns(const CKiv2_TableInfo& table)
{
    CImportParmArray& columns = m_ImportConfig.m_Columns;
    for (int i = 0; i < columns.GetSize(); ++i) {
        CImportParm& column = *columns.GetAt(i);
        const long nType = table.m_columnTypes[static_cast<size_t>(i)];
        column.m_strColumn = table.m_columnNames[static_cast<size_t>(i)];
        column.m_strTable = table.m_strName;
        column.m_nSQLType = static_cast<int>(nType);
        CString text;
        if (GetNIDGroupIndex(column.m_dwNID) == kDateTimeGroup) {
            if (CKiv2_TableInfo::IsTimestampType(nType))
                continue;
            text.Format("Column '%s' in table '%s' corresponds to parameter '%d' is not SQL_TIMESTAMP datatype.",
                        column.m_strColumn.GetString(), table.m_strName.GetString(), i);
        } else if (column.m_dwNID == 0 || CKiv2_TableInfo::IsImportableType(nType)) {
            continue;
        } else {
            text.Format("Column '%d' table '%s' datatype is not importable.  Only SQL_REAL, SQL_FLOAT, SQL_DOUBLE, "
                        "SQL_INTEGER, SQL_TINYINT, SQL_SMALLINT, and SQL_BIT datatypes can be imported.",
                        i, table.m_strName.GetString());
        }
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
