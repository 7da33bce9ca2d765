#include "platform/db/OdbcCatalog.h"

#include "platform/db/OdbcColumnData.h"

#include "platform/db/OdbcApi.h"

#include <cstdlib>
#include <string>

namespace {

// Result columns of SQLTables, numbered from 1.
enum TableResult : SQLSMALLINT { kTableCat = 1, kTableSchem, kTableName, kTableType, kTableRemarks };
constexpr SQLSMALLINT kTableResultColumns = 5;

// Result columns of SQLColumns, numbered from 1.
enum ColumnResult : SQLSMALLINT {
    kColTableCat = 1,
    kColTableSchem,
    kColTableName,
    kColColumnName,
    kColDataType,
    kColTypeName,
    kColColumnSize,
    kColBufferLength,
    kColDecimalDigits,
    kColRadix,
    kColNullable,
    kColRemarks
};
constexpr SQLSMALLINT kColumnResultColumns = 12;

constexpr SQLSMALLINT kEscapeBufferSize = 8;

const CString& Text(const OdbcRow& row, SQLSMALLINT column)
{
    return row[static_cast<size_t>(column - 1)].m_text;
}

long Number(const OdbcRow& row, SQLSMALLINT column)
{
    return std::strtol(Text(row, column), nullptr, 10);
}

short ShortNumber(const OdbcRow& row, SQLSMALLINT column)
{
    return static_cast<short>(Number(row, column));
}

// The name as a search pattern that matches only itself: the catalog
// functions read '_' and '%' as wildcards, so a table named A_B would also
// list the columns of a table AxB. A driver without an escape character
// gets the name as it stands.
std::string ExactPattern(SQLHDBC hdbc, const std::string& name)
{
    SQLCHAR escape[kEscapeBufferSize] = {};
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_SEARCH_PATTERN_ESCAPE, escape, kEscapeBufferSize, nullptr)) ||
        escape[0] == '\0')
        return name;
    const std::string escapeText = reinterpret_cast<const char*>(escape);
    std::string pattern;
    for (char ch : name) {
        if (ch == '_' || ch == '%' || escapeText.find(ch) == 0)
            pattern += escapeText;
        pattern += ch;
    }
    return pattern;
}

SQLCHAR* SqlText(std::string& text)
{
    return reinterpret_cast<SQLCHAR*>(text.data());
}

} // namespace

short OdbcTwoDataType(short nDataType)
{
    switch (nDataType) {
    case SQL_TYPE_DATE:
        return SQL_DATE;
    case SQL_TYPE_TIME:
        return SQL_TIME;
    case SQL_TYPE_TIMESTAMP:
        return SQL_TIMESTAMP;
    default:
        return nDataType;
    }
}

SQLRETURN ExecCatalogTables(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName)
{
    const bool all = lpszTableName == nullptr || *lpszTableName == '\0';
    std::string pattern = all ? std::string() : ExactPattern(hdbc, lpszTableName);
    return SQLTables(hstmt, nullptr, 0, nullptr, 0, all ? nullptr : SqlText(pattern), all ? 0 : SQL_NTS, nullptr, 0);
}

SQLRETURN ExecCatalogColumns(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName)
{
    std::string pattern = ExactPattern(hdbc, lpszTableName != nullptr ? lpszTableName : "");
    return SQLColumns(hstmt, nullptr, 0, nullptr, 0, SqlText(pattern), SQL_NTS, nullptr, 0);
}

SQLRETURN ReadCatalogTables(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName,
                            std::vector<CDatabase::CTableInfo>& tables)
{
    SQLRETURN rc = ExecCatalogTables(hdbc, hstmt, lpszTableName);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    std::vector<OdbcRow> rows;
    rc = FetchAllRows(hstmt, kTableResultColumns, rows);
    for (const OdbcRow& row : rows) {
        tables.push_back({Text(row, kTableCat), Text(row, kTableSchem), Text(row, kTableName), Text(row, kTableType),
                          Text(row, kTableRemarks)});
    }
    return rc;
}

SQLRETURN ReadCatalogColumns(SQLHDBC hdbc, SQLHSTMT hstmt, LPCTSTR lpszTableName,
                             std::vector<CDatabase::CColumnInfo>& columns)
{
    SQLRETURN rc = ExecCatalogColumns(hdbc, hstmt, lpszTableName);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    std::vector<OdbcRow> rows;
    rc = FetchAllRows(hstmt, kColumnResultColumns, rows);
    for (const OdbcRow& row : rows) {
        CDatabase::CColumnInfo column;
        column.m_strQualifier = Text(row, kColTableCat);
        column.m_strOwner = Text(row, kColTableSchem);
        column.m_strTable = Text(row, kColTableName);
        column.m_strName = Text(row, kColColumnName);
        column.m_nDataType = OdbcTwoDataType(ShortNumber(row, kColDataType));
        column.m_strTypeName = Text(row, kColTypeName);
        column.m_nPrecision = Number(row, kColColumnSize);
        column.m_nLength = Number(row, kColBufferLength);
        column.m_nScale = ShortNumber(row, kColDecimalDigits);
        column.m_nRadix = ShortNumber(row, kColRadix);
        column.m_nNullable = ShortNumber(row, kColNullable);
        column.m_strRemarks = Text(row, kColRemarks);
        columns.push_back(std::move(column));
    }
    return rc;
}
