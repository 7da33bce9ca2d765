#pragma once
// The catalog of a database as record sets: its tables (CODBCTable) and the
// columns of one table (CODBCColumn). The fields are read from the catalog
// function's result by position, in the order ODBC defines for it; the
// data type carries the ODBC 2 codes of the time types (9, 10, 11). Texts
// are cut to 255 characters.

#include "platform/db/CRecordset.h"

#include "platform/afx/CString.h"

class CODBCTable : public CRecordset {
public:
    static constexpr int kMaxTextLength = 255;

    explicit CODBCTable(CDatabase* pDatabase) : CRecordset(pDatabase) {}

    // Lists the tables through SQLTables: every table while the name filter
    // is empty, else the one of that name. The SQL text is not used.
    BOOL Open(UINT nOpenType = forwardOnly, LPCTSTR lpszSQL = nullptr, DWORD dwOptions = readOnly,
              const std::vector<CDBParam>& params = {}) override;
    static CString GetDefaultConnect() { return "ODBC;"; }
    static CString GetDefaultSQL() { return "!"; }

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strTableType;
    CString m_strRemarks;

    // Filters; the catalog call takes the name filter, and every one is
    // empty for the browsing objects, so every table is listed.
    CString m_strQualifierParam;
    CString m_strOwnerParam;
    CString m_strNameParam;
    CString m_strTypeParam;

protected:
    void DoFieldExchange() override;
};

class CODBCColumn : public CRecordset {
public:
    static constexpr int kMaxTextLength = 255;

    explicit CODBCColumn(CDatabase* pDatabase) : CRecordset(pDatabase) {}

    // Lists the columns of the table through SQLColumns.
    BOOL OpenColumns(LPCTSTR lpszTableName);
    static CString GetDefaultConnect() { return "ODBC;"; }
    static CString GetDefaultSQL() { return "!"; }

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strColumnName;
    int m_nDataType = 0;
    CString m_strTypeName;
    long m_lPrecision = 0;
    long m_lLength = 0;
    int m_nScale = 0;
    int m_nRadix = 0;
    int m_nNullable = 0;
    CString m_strRemarks;

protected:
    void DoFieldExchange() override;

private:
    long NumberField(short nIndex) const;
};
