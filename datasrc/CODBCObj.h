#pragma once
// Browsing a database that is not the project's: opens it read-only, lists
// its tables, reads a table's columns and opens a record set over any table
// (CODBCParm). The generic import of other programs' databases reads its
// rows through it.
//
// It owns the three sets it opens and closes them, and the database, when
// it closes or is destroyed; at most one table set is open at a time.
// Failures are reported on the diagnostic output and returned as FALSE or
// null, never shown in a message box.

#include "datasrc/CODBCCatalogSets.h"
#include "datasrc/CODBCParm.h"

#include "platform/db/CDatabase.h"

#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <memory>

class CArchive;

// The name in square brackets when "BracketODBCName" is set and it is not
// already enclosed in them (an empty name gives "[]"); otherwise as it is.
CString BracketName(const CString& name);

class CODBCObj : public CObject {
    DECLARE_SERIAL(CODBCObj)
public:
    CODBCObj();
    ~CODBCObj() override;
    CODBCObj(const CODBCObj&) = delete;
    CODBCObj& operator=(const CODBCObj&) = delete;

    // Stored in name only: nothing is written or read.
    void Serialize(CArchive& ar) override;

    // Opens m_strConnect read-only and its table list. FALSE, reported,
    // when either fails.
    BOOL Open();
    // The open table list, or null.
    BOOL OpenTableList();
    // The table's column list and a record set over the table, sorted by
    // m_strSort and filtered by m_strFilter; replaces the set open before.
    // Null when the table cannot be read (reported). A refusal of the
    // column catalog reaches the caller as CDBException.
    CODBCParm* OpenTable(LPCTSTR lpszTableName);
    // The table set, the column list, the table list and the database, in
    // that order.
    void CloseAll();

    CDatabase& GetDatabase() { return m_DB; }
    CODBCTable* GetTableList() const { return m_pTableSet.get(); }
    CODBCColumn* GetColumnList() const { return m_pColumnSet.get(); }
    CODBCParm* GetTableSet() const { return m_pParmSet.get(); }

    CString m_strName; // not used
    CString m_strConnect;
    CString m_strSort;
    CString m_strFilter;

private:
    CDatabase m_DB;
    std::unique_ptr<CODBCTable> m_pTableSet;
    std::unique_ptr<CODBCColumn> m_pColumnSet;
    std::unique_ptr<CODBCParm> m_pParmSet;
};
