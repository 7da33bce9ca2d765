#pragma once
// The tables of an ODBC data source as the ODBC import page lists them:
// each table's name, its columns' names and SQL type codes in catalogue
// order, and its time stamp column (the last one of a timestamp type, -1
// when there is none). The array owns its records.

#include "core/COwnedPtrArray.h"
#include "platform/afx/CString.h"

#include <vector>

class CKiv2_TableInfo {
public:
    // The timestamp type codes: ODBC 2 drivers report 11, ODBC 3 drivers
    // 93 for the same type.
    static constexpr int kSQLTimestamp = 11;
    static constexpr int kSQLTypeTimestamp = 93;
    static bool IsTimestampType(long nType) { return nType == kSQLTimestamp || nType == kSQLTypeTimestamp; }
    // The SQL type codes a data column may have: real, float, double,
    // integer, tinyint, smallint and bit.
    static constexpr long kImportableTypes[] = {7, 6, 8, 4, -6, 5, -7};
    static bool IsImportableType(long nType);

    // Appends a column; a timestamp column becomes the time stamp column.
    void AddColumn(const CString& name, long nType);
    int GetColumnCount() const { return static_cast<int>(m_columnNames.size()); }

    CString m_strName;
    std::vector<CString> m_columnNames;
    std::vector<long> m_columnTypes;
    int m_nTimeStampColumn = -1;
};

class CKiv2_TablePtrArray : public COwnedPtrArray<CKiv2_TableInfo> {};
