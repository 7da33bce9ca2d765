#pragma once
// The rows of one query on an open database. Only snapshots are offered:
// every row is fetched at Open, so the record count is known at once and
// the set can be walked forwards and backwards.

#include "platform/db/CDBParam.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <vector>

class CDatabase;
class COdbcStatement;

class CRecordset : public CObject {
    DECLARE_DYNAMIC(CRecordset)
public:
    enum OpenType { dynaset = 0, snapshot = 1, forwardOnly = 3, dynamic = 2 };
    enum : DWORD { none = 0, readOnly = 0x0004 };

    explicit CRecordset(CDatabase* pDatabase);
    ~CRecordset() override;

    // Runs the query (with one bound value per '?' marker); the database's
    // CDBException on a refusal. Every type is opened as a snapshot.
    virtual BOOL Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD dwOptions = none,
                      const std::vector<CDBParam>& params = {});
    virtual void Close();
    BOOL IsOpen() const { return m_bOpen; }

    long GetRecordCount() const { return static_cast<long>(m_rows.size()); }
    BOOL IsBOF() const;
    BOOL IsEOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrev();
    void MoveLast();

    short GetODBCFieldCount() const { return static_cast<short>(m_columns.size()); }
    CString GetFieldName(short nIndex) const;
    // The field's SQL data type as the driver described the result, time
    // types with their ODBC 2 codes (9 date, 10 time, 11 timestamp).
    short GetFieldSQLType(short nIndex) const;
    // The field of the current row as text (the stored bytes of a binary
    // field); empty for SQL NULL. A name matches in any case.
    void GetFieldValue(short nIndex, CString& strValue) const;
    void GetFieldValue(LPCTSTR lpszName, CString& strValue) const;
    BOOL IsFieldNull(short nIndex) const;

protected:
    // The catalog function's result as the set's rows: SQLTables of every
    // table, or SQLColumns of the table. The database's CDBException on a
    // refusal.
    enum class Catalog { Tables, Columns };
    BOOL OpenCatalog(Catalog kind, LPCTSTR lpszTableName = nullptr);
    // Called whenever a row becomes current (after Open and each move onto
    // a row): a derived set copies the row into its own members.
    virtual void DoFieldExchange() {}

    CDatabase* m_pDatabase;

private:
    // Misuse raises CDBException without a state: a move on an empty or
    // closed set, past either end, or a field of no current row.
    void RequireRecords() const;
    short FieldIndex(LPCTSTR lpszName) const;
    // Reads the column names and every row of the executed statement.
    short ReadResult(void* hstmt);
    // Allocates a statement on the open database; its CDBException when
    // closed or refused.
    void* NewStatementHandle(COdbcStatement& statement);
    void Opened();

    struct Cell {
        CString m_strText;
        bool m_bNull = true;
    };
    const Cell& CurrentCell(short nIndex) const;

    std::vector<CString> m_columns;
    std::vector<short> m_columnTypes;
    std::vector<std::vector<Cell>> m_rows;
    long m_nCurrent = -1;
    BOOL m_bOpen = FALSE;
};
