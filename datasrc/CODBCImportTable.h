#pragma once
// The generic import's table reader over CODBCObj: the database opened
// read-only with the cursor library, one record set over the named table
// in the given sort order. Registered as the import's table opener at
// start-up.

#include "drivers/instruments/import/CImportTable.h"

#include <memory>

class CODBCObj;
class CODBCParm;

class CODBCImportTable : public CImportTable {
public:
    // Takes the open object; pSet is its table set.
    CODBCImportTable(std::unique_ptr<CODBCObj> pObj, CODBCParm* pSet);
    ~CODBCImportTable() override;

    int GetColumnCount() const override;
    CString GetColumnName(int nColumn) const override;
    BOOL IsEOF() const override;
    void MoveNext() override;
    ImportTableField GetField(int nColumn) const override;

private:
    std::unique_ptr<CODBCObj> m_pObj;
    CODBCParm* m_pSet;
};

// The opener: null, reported and logged, when the database or the table
// does not open.
std::unique_ptr<CImportTable> OpenODBCImportTable(const CString& connect, const CString& table,
                                                  const CString& sortOrder);
