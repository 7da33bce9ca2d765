#pragma once
// The ODBC import page: the data source (chosen with "..."), one of its
// tables, and one parameter per table column in the table's order. Finish
// maps column i of the map to column i of the table: the date and time
// parameter needs a timestamp column, a data parameter a numeric one, and
// "_None" skips any column. The connection string is shown with its
// password masked.

#include "datasrc/CODBCDBase.h"
#include "setup/CKiv2_SetupImportBasePg.h"
#include "setup/CKiv2_SetupImportShtOf.h"
#include "setup/CKiv2_TablePtrArray.h"

class CKiv2_SetupODBCImportPg : public CKiv2_SetupImportBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupODBCImportPg)
public:
    enum { IDD = 23224 };
    static constexpr UINT IDS_TITLE = 63033;
    static constexpr UINT IDS_SUBTITLE = 63034;
    static constexpr int IDC_CONNECTION = 2389;
    static constexpr int IDC_BROWSE = 2607;
    static constexpr int IDC_TABLE = 2609;
    static constexpr int IDC_NUM_COLUMNS = 2610;

    CKiv2_SetupODBCImportPg();

    const CKiv2_TablePtrArray& GetTables() const { return m_tables; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL ValidatePageSettings() override;

    // Lists the tables of the open database with their columns; FALSE when
    // the catalogue cannot be read (the list is then empty).
    BOOL ListTables();
    void FillTableCombo();
    // The chosen table, or null (after the message when bTell).
    const CKiv2_TableInfo* ChosenTable(bool bTell) const;
    BOOL MapColumns(const CKiv2_TableInfo& table);

    afx_msg void OnBrowse();
    afx_msg void OnSelChangeTable();
    DECLARE_MESSAGE_MAP()

    CODBCDBase m_db;
    CKiv2_TablePtrArray m_tables;
    int m_nTableSel = -1;
    CString m_strNumColumns;
    CString m_strShownConnection;
};

class CKiv2_SetupODBCImportSht : public CKiv2_SetupImportShtOf<CKiv2_SetupODBCImportPg> {
    DECLARE_DYNAMIC(CKiv2_SetupODBCImportSht)
public:
    using CKiv2_SetupImportShtOf::CKiv2_SetupImportShtOf;
};
