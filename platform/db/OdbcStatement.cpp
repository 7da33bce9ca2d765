#include "platform/db/OdbcStatement.h"

#include "platform/db/OdbcApi.h"

COdbcStatement& COdbcStatement::operator=(COdbcStatement&& other) noexcept
{
    if (this != &other) {
        Free();
        m_hstmt = other.m_hstmt;
        other.m_hstmt = SQL_NULL_HSTMT;
    }
    return *this;
}

SQLRETURN COdbcStatement::Allocate(SQLHDBC hdbc)
{
    Free();
    return SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &m_hstmt);
}

void COdbcStatement::Free()
{
    if (m_hstmt == SQL_NULL_HSTMT)
        return;
    SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
    m_hstmt = SQL_NULL_HSTMT;
}

void COdbcStatement::Reset()
{
    if (m_hstmt == SQL_NULL_HSTMT)
        return;
    SQLFreeStmt(m_hstmt, SQL_CLOSE);
    SQLFreeStmt(m_hstmt, SQL_RESET_PARAMS);
}
