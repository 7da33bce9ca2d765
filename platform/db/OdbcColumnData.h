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
// returned and the statement's diagnostics say why.
SQLRETURN ReadColumnText(SQLHSTMT hstmt, SQLUSMALLINT column, OdbcTextValue& value);

// The column's name in the result.
SQLRETURN ReadColumnName(SQLHSTMT hstmt, SQLUSMALLINT column, CString& name);

#include <vector>

using OdbcRow = std::vector<OdbcTextValue>;

// Fetches every remaining row of the statement's result, its first
// nColumns columns as text.
SQLRETURN FetchAllRows(SQLHSTMT hstmt, SQLSMALLINT nColumns, std::vector<OdbcRow>& rows);
