#include "platform/db/OdbcColumnData.h"

#include "platform/db/OdbcApi.h"

#include <string>

namespace {

// Most values fit in one read; longer ones come in pieces of this size.
constexpr size_t kPieceSize = 512;
constexpr SQLSMALLINT kNameBufferSize = 256;

} // namespace

SQLRETURN ReadColumnText(SQLHSTMT hstmt, SQLUSMALLINT column, OdbcTextValue& value, bool bBinary)
{
    std::string text;
    char piece[kPieceSize];
    // Text pieces end in a NUL that is not part of the value; byte pieces
    // use the whole buffer.
    const size_t nPieceData = bBinary ? sizeof piece : sizeof piece - 1;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(hstmt, column, bBinary ? SQL_C_BINARY : SQL_C_CHAR, piece, sizeof piece, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            return rc;
        if (indicator == SQL_NULL_DATA) {
            value = OdbcTextValue{};
            return SQL_SUCCESS;
        }
        // A piece that does not hold the rest fills the buffer but for the
        // terminating NUL; SQL_NO_TOTAL says the same when the length is
        // unknown.
        const bool truncated = indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(nPieceData);
        if (!truncated) {
            text.append(piece, static_cast<size_t>(indicator));
            break;
        }
        text.append(piece, nPieceData);
    }
    value.m_text = CString(std::move(text));
    value.m_isNull = false;
    return SQL_SUCCESS;
}

SQLRETURN ReadColumnName(SQLHSTMT hstmt, SQLUSMALLINT column, CString& name)
{
    SQLCHAR buffer[kNameBufferSize] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT dataType = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimalDigits = 0;
    SQLSMALLINT nullable = 0;
    const SQLRETURN rc = SQLDescribeCol(hstmt, column, buffer, kNameBufferSize, &nameLength, &dataType, &columnSize,
                                        &decimalDigits, &nullable);
    if (SQL_SUCCEEDED(rc))
        name = reinterpret_cast<const char*>(buffer);
    return rc;
}

SQLRETURN ReadColumnDescription(SQLHSTMT hstmt, SQLUSMALLINT column, CString& name, SQLSMALLINT& dataType)
{
    SQLCHAR buffer[kNameBufferSize] = {};
    SQLSMALLINT nameLength = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimalDigits = 0;
    SQLSMALLINT nullable = 0;
    dataType = 0;
    const SQLRETURN rc = SQLDescribeCol(hstmt, column, buffer, kNameBufferSize, &nameLength, &dataType, &columnSize,
                                        &decimalDigits, &nullable);
    if (SQL_SUCCEEDED(rc))
        name = reinterpret_cast<const char*>(buffer);
    return rc;
}

bool IsBinarySQLType(SQLSMALLINT dataType)
{
    return dataType == SQL_BINARY || dataType == SQL_VARBINARY || dataType == SQL_LONGVARBINARY;
}

SQLRETURN FetchAllRows(SQLHSTMT hstmt, SQLSMALLINT nColumns, std::vector<OdbcRow>& rows,
                       const std::vector<bool>* binaryColumns)
{
    for (;;) {
        SQLRETURN rc = SQLFetch(hstmt);
        if (rc == SQL_NO_DATA)
            return SQL_SUCCESS;
        if (!SQL_SUCCEEDED(rc))
            return rc;
        OdbcRow row(static_cast<size_t>(nColumns));
        for (SQLSMALLINT column = 1; column <= nColumns; ++column) {
            const size_t index = static_cast<size_t>(column - 1);
            const bool bBinary = binaryColumns != nullptr && index < binaryColumns->size() && (*binaryColumns)[index];
            rc = ReadColumnText(hstmt, static_cast<SQLUSMALLINT>(column), row[index], bBinary);
            if (!SQL_SUCCEEDED(rc))
                return rc;
        }
        rows.push_back(std::move(row));
    }
}
