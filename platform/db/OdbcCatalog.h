#pragma once
// The catalog functions' result sets read into the database's table and
// column rows. Internal to the database classes.

#include "platform/db/CDatabase.h"

#include "platform/db/OdbcApi.h"

#include <vector>

// SQLTables for one table, or every table when the name is null or empty.
// The connection tells how to keep '_' and '%' in a name from matching
// other names.
SQLRETURN ReadCatalogTables(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName,
                            std::vector<CDatabase::CTableInfo>& tables);
// SQLColumns for the columns of one table.
SQLRETURN ReadCatalogColumns(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName,
                             std::vector<CDatabase::CColumnInfo>& columns);

// Runs the catalog function alone, its result left on the statement for
// the caller to fetch: SQLTables for one table or every table, SQLColumns
// for the columns of one table (no qualifier, owner or column filter).
SQLRETURN ExecCatalogTables(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName);
SQLRETURN ExecCatalogColumns(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName);

// The ODBC 2 code of a time type (9 date, 10 time, 11 timestamp) for the
// ODBC 3 code a driver reports (91, 92, 93); other codes as they are.
short OdbcTwoDataType(short nDataType);
