#pragma once
// One ODBC statement handle, freed with the object. Internal to the
// database classes.

#include "platform/db/OdbcApi.h"

class COdbcStatement {
public:
    COdbcStatement() = default;
    ~COdbcStatement() { Free(); }
    COdbcStatement(COdbcStatement&& other) noexcept : m_hstmt(other.m_hstmt) { other.m_hstmt = SQL_NULL_HSTMT; }
    COdbcStatement& operator=(COdbcStatement&& other) noexcept;
    COdbcStatement(const COdbcStatement&) = delete;
    COdbcStatement& operator=(const COdbcStatement&) = delete;

    // A new statement on the connection; the connection's diagnostics tell
    // why when it fails.
    SQLRETURN Allocate(SQLHDBC hdbc);
    void Free();

    SQLHSTMT Get() const { return m_hstmt; }
    explicit operator bool() const { return m_hstmt != SQL_NULL_HSTMT; }

    // Closes the open cursor and forgets the bound values, so that the
    // statement can run again.
    void Reset();

private:
    SQLHSTMT m_hstmt = SQL_NULL_HSTMT;
};
