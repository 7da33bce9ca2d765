#include "PlainOdbcInsertLoop.h"

#include <sql.h>
#include <sqlext.h>

#include <chrono>

namespace {

std::string InsertText(const std::string& table, const std::vector<std::string>& columns)
{
    std::string sql = "INSERT INTO " + table + "(_DevUniqueID,_Time";
    for (const std::string& column : columns)
        sql += "," + column;
    sql += ") VALUES(?,?";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += ",?";
    return sql + ")";
}

double RunPrepared(SQLHDBC dbc, const std::string& sql, int nUniqueID, std::size_t nColumns, int nRows,
                   const PlainRowFiller& fill, std::string& failure)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    SQLINTEGER uniqueID = nUniqueID;
    char timeText[32] = {};
    SQLLEN timeLength = SQL_NTS;
    std::vector<double> values(nColumns);
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &uniqueID, 0, nullptr);
    SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19, 0, timeText, sizeof timeText,
                     &timeLength);
    for (std::size_t i = 0; i < nColumns; ++i)
        SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 3), SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                         &values[i], 0, nullptr);
    double seconds = -1.0;
    std::string text = sql;
    if (!SQL_SUCCEEDED(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
        failure = "plain loop: cannot prepare";
    } else {
        const auto start = std::chrono::steady_clock::now();
        bool ok = true;
        for (int n = 0; n < nRows && ok; ++n) {
            fill(n, timeText, sizeof timeText, values.data());
            ok = SQL_SUCCEEDED(SQLExecute(stmt));
        }
        if (ok)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        else
            failure = "plain loop: a row was refused";
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return seconds;
}

} // namespace

double PlainOdbcInsertLoop(const std::string& connect, const std::string& table, int nUniqueID,
                           const std::vector<std::string>& columns, int nRows, const PlainRowFiller& fill,
                           std::string& failure)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    double seconds = -1.0;
    std::string connectText = connect;
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connectText.data()), SQL_NTS,
                                       nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
        seconds = RunPrepared(dbc, InsertText(table, columns), nUniqueID, columns.size(), nRows, fill, failure);
        SQLDisconnect(dbc);
    } else {
        failure = "plain loop: cannot connect";
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return seconds;
}
