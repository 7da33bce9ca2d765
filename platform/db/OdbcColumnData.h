#pragma once
// Reading the columns of a fetched row as text. Internal to the database
// classes.

#include "platform/afx/CString.h"

#include "platform/db/OdbcApi.h"

struct OdbcTextValue {
    CString m_text;
    bool m_isNull = true;
};

// The column of the current row as text, however long; a failure's code is
// returned and the statement's diagnostics say why. With bBinary the bytes
// come as they are stored (binary columns), not as the driver's text form.
SQLRETURN ReadColumnText(SQLHSTMT hstmt, SQLUSMALLINT column, OdbcTextValue& value, bool bBinary = false);

// The column's name in the result.
SQLRETURN ReadColumnName(SQLHSTMT hstmt, SQLUSMALLINT column, CString& name);
// The column's name and SQL data type in the result.
SQLRETURN ReadColumnDescription(SQLHSTMT hstmt, SQLUSMALLINT column, CString& name, SQLSMALLINT& dataType);
// Whether values of the SQL data type are bytes rather than text.
bool IsBinarySQLType(SQLSMALLINT dataType);

#include <vector>

using OdbcRow = std::vector<OdbcTextValue>;

// Fetches every remaining row of the statement's result, its first
// nColumns columns as text; the columns binaryColumns marks (when given)
// as bytes.
SQLRETURN FetchAllRows(SQLHSTMT hstmt, SQLSMALLINT nColumns, std::vector<OdbcRow>& rows,
                       const std::vector<bool>* binaryColumns = nullptr);
