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
    // The field of the current row as text; empty for SQL NULL. A name
    // matches in any case.
    void GetFieldValue(short nIndex, CString& strValue) const;
    void GetFieldValue(LPCTSTR lpszName, CString& strValue) const;
    BOOL IsFieldNull(short nIndex) const;

protected:
    CDatabase* m_pDatabase;

private:
    // Misuse raises CDBException without a state: a move on an empty or
    // closed set, past either end, or a field of no current row.
    void RequireRecords() const;
    short FieldIndex(LPCTSTR lpszName) const;
    // Reads the column names and every row of the executed statement.
    short ReadResult(void* hstmt);

    struct Cell {
        CString m_strText;
        bool m_bNull = true;
    };
    const Cell& CurrentCell(short nIndex) const;

    std::vector<CString> m_columns;
    std::vector<std::vector<Cell>> m_rows;
    long m_nCurrent = -1;
    BOOL m_bOpen = FALSE;
};
