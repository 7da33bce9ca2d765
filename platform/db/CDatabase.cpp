#include "platform/db/CDatabase.h"

#include "platform/db/CDBException.h"
#include "platform/db/OdbcCatalog.h"
#include "platform/db/OdbcDiagnostics.h"
#include "platform/db/OdbcParamBinding.h"
#include "platform/db/OdbcStatement.h"
#include "platform/db/OdbcStatementCache.h"

#include "platform/afx/CException.h"

#include "platform/db/OdbcApi.h"

#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CDatabase, CObject)

namespace {

constexpr char kOdbcPrefix[] = "ODBC;";
constexpr size_t kOdbcPrefixLength = sizeof kOdbcPrefix - 1;
// Room for the completed connect string; a driver that completes a longer
// one leaves the given string as the connection's.
constexpr SQLSMALLINT kConnectOutSize = 4096;
constexpr SQLSMALLINT kInfoTextSize = 256;

// The connect string without the "ODBC;" that MFC-style callers put first.
std::string WithoutOdbcPrefix(LPCTSTR lpszConnect)
{
    std::string connect = lpszConnect != nullptr ? lpszConnect : "";
    if (CString(connect.substr(0, kOdbcPrefixLength).c_str()).CompareNoCase(kOdbcPrefix) == 0)
        connect.erase(0, kOdbcPrefixLength);
    return connect;
}

// The driver manager found no data source of that name and no default one.
bool NamesNoDataSource(const std::vector<OdbcDiagRecord>& records)
{
    for (const OdbcDiagRecord& record : records) {
        if (record.m_state == "IM002")
            return true;
    }
    return false;
}

bool Succeeded(SQLRETURN rc)
{
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

SQLCHAR* SqlText(const std::string& text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

} // namespace

struct CDatabase::Impl {
    SQLHENV m_henv = SQL_NULL_HENV;
    SQLHDBC m_hdbc = SQL_NULL_HDBC;
    bool m_connected = false;
    bool m_transactionPending = false;
    // Some drivers drop prepared statements when a transaction ends.
    bool m_endTransDropsStatements = false;
    COdbcStatementCache m_cache;

    SQLRETURN AllocateHandles();
    void FreeHandles();
    bool EndTransDropsStatements() const;
};

SQLRETURN CDatabase::Impl::AllocateHandles()
{
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_henv);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    rc = SQLSetEnvAttr(m_henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    return SQLAllocHandle(SQL_HANDLE_DBC, m_henv, &m_hdbc);
}

void CDatabase::Impl::FreeHandles()
{
    m_cache.Clear();
    if (m_hdbc != SQL_NULL_HDBC) {
        if (m_connected)
            SQLDisconnect(m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = SQL_NULL_HDBC;
    }
    if (m_henv != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
        m_henv = SQL_NULL_HENV;
    }
    m_connected = false;
    m_transactionPending = false;
}

bool CDatabase::Impl::EndTransDropsStatements() const
{
    for (SQLUSMALLINT infoType : {SQL_CURSOR_COMMIT_BEHAVIOR, SQL_CURSOR_ROLLBACK_BEHAVIOR}) {
        SQLUSMALLINT behaviour = SQL_CB_PRESERVE;
        if (SQL_SUCCEEDED(SQLGetInfo(m_hdbc, infoType, &behaviour, sizeof behaviour, nullptr)) &&
            behaviour == SQL_CB_DELETE)
            return true;
    }
    return false;
}

CDatabase::CDatabase() : m_pImpl(std::make_unique<Impl>()) {}

CDatabase::~CDatabase()
{
    Close();
}

BOOL CDatabase::OpenEx(LPCTSTR lpszConnectString, DWORD dwOptions)
{
    // Neither the driver manager nor the drivers here can lock a database
    // for one connection.
    if ((dwOptions & openExclusive) != 0)
        AfxThrowNotSupportedException();
    Close();

    SQLRETURN rc = m_pImpl->AllocateHandles();
    // A driver without a login timeout (SQLite's: no server) refuses the
    // attribute; the open goes on without it.
    if (SQL_SUCCEEDED(rc) && m_dwLoginTimeout != 0)
        SQLSetConnectAttr(m_pImpl->m_hdbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_dwLoginTimeout)), 0);
    if (SQL_SUCCEEDED(rc) && (dwOptions & openReadOnly) != 0)
        rc = SQLSetConnectAttr(m_pImpl->m_hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY),
                               0);
    if (!SQL_SUCCEEDED(rc))
        FailOpen(rc);

    // Never a dialog: there is no window the driver manager could use, so
    // an incomplete string fails whatever the options ask.
    const std::string connect = WithoutOdbcPrefix(lpszConnectString);
    SQLCHAR completed[kConnectOutSize] = {};
    SQLSMALLINT completedLength = 0;
    rc = SQLDriverConnect(m_pImpl->m_hdbc, nullptr, SqlText(connect), SQL_NTS, completed, kConnectOutSize,
                          &completedLength, SQL_DRIVER_NOPROMPT);
    const bool declined = rc == SQL_NO_DATA;
    if (declined || (!SQL_SUCCEEDED(rc) && NamesNoDataSource(ReadOdbcDiagRecords(SQL_HANDLE_DBC, m_pImpl->m_hdbc)))) {
        m_pImpl->FreeHandles();
        return FALSE;
    }
    if (!SQL_SUCCEEDED(rc))
        FailOpen(rc);

    m_pImpl->m_connected = true;
    m_pImpl->m_endTransDropsStatements = m_pImpl->EndTransDropsStatements();
    const bool fits = completedLength > 0 && completedLength < kConnectOutSize;
    m_strConnect = CString(kOdbcPrefix) + (fits ? CString(reinterpret_cast<const char*>(completed)) : CString(connect));
    return TRUE;
}

void CDatabase::FailOpen(short nRetCode)
{
    try {
        ThrowDBException(nRetCode);
    } catch (...) {
        m_pImpl->FreeHandles();
        throw;
    }
    // An override that returns leaves the connection closed all the same.
    m_pImpl->FreeHandles();
    throw NewDBException(nRetCode, {});
}

void CDatabase::Close()
{
    if (m_pImpl->m_transactionPending) {
        // Work never committed is dropped, as the driver manager would
        // refuse to disconnect in the middle of a transaction.
        SQLEndTran(SQL_HANDLE_DBC, m_pImpl->m_hdbc, SQL_ROLLBACK);
    }
    m_pImpl->FreeHandles();
    m_strConnect.Empty();
}

BOOL CDatabase::IsOpen() const
{
    return m_pImpl->m_connected ? TRUE : FALSE;
}

BOOL CDatabase::IsConnectionDead() const
{
    if (!m_pImpl->m_connected)
        return FALSE;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttr(m_pImpl->m_hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE ? TRUE : FALSE;
}

CString CDatabase::GetDBMSName() const
{
    if (!m_pImpl->m_connected)
        return CString();
    SQLCHAR name[kInfoTextSize] = {};
    const SQLRETURN rc = SQLGetInfo(m_pImpl->m_hdbc, SQL_DBMS_NAME, name, kInfoTextSize, nullptr);
    if (!SQL_SUCCEEDED(rc))
        const_cast<CDatabase*>(this)->ThrowDBException(rc);
    return CString(reinterpret_cast<const char*>(name));
}

char CDatabase::GetIdentifierQuoteChar() const
{
    constexpr char kStandardQuote = '"';
    if (!m_pImpl->m_connected)
        return kStandardQuote;
    SQLCHAR quote[kInfoTextSize] = {};
    const SQLRETURN rc = SQLGetInfo(m_pImpl->m_hdbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, kInfoTextSize, nullptr);
    // A blank means the driver has no quoting.
    if (!SQL_SUCCEEDED(rc) || quote[0] == '\0' || quote[0] == ' ')
        return kStandardQuote;
    return static_cast<char>(quote[0]);
}

void CDatabase::RequireOpen() const
{
    if (!m_pImpl->m_connected)
        throw NewDBException("The database is not open.");
}

COdbcStatement CDatabase::NewStatement()
{
    RequireOpen();
    COdbcStatement statement;
    const SQLRETURN rc = statement.Allocate(m_pImpl->m_hdbc);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc);
    return statement;
}

void CDatabase::ExecuteSQL(LPCTSTR lpszSQL)
{
    COdbcStatement statement = NewStatement();
    const std::string sql = lpszSQL != nullptr ? lpszSQL : "";
    const SQLRETURN rc = SQLExecDirect(statement.Get(), SqlText(sql), SQL_NTS);
    if (!Succeeded(rc))
        ThrowDBException(rc, statement.Get());
}

void CDatabase::ExecuteSQL(LPCTSTR lpszSQL, const std::vector<CDBParam>& params)
{
    const std::string sql = lpszSQL != nullptr ? lpszSQL : "";
    SQLHSTMT hstmt = PreparedStatement(sql);
    COdbcParamBinding binding;
    SQLRETURN rc = binding.Bind(hstmt, params);
    if (SQL_SUCCEEDED(rc))
        rc = SQLExecute(hstmt);
    if (!Succeeded(rc))
        FailCachedStatement(sql, rc, hstmt);
    // The statement forgets the values before their buffers go.
    SQLFreeStmt(hstmt, SQL_CLOSE);
    SQLFreeStmt(hstmt, SQL_RESET_PARAMS);
}

SQLHSTMT CDatabase::PreparedStatement(const std::string& sql)
{
    RequireOpen();
    if (SQLHSTMT cached = m_pImpl->m_cache.Find(sql))
        return cached;
    COdbcStatement statement = NewStatement();
    const SQLRETURN rc = SQLPrepare(statement.Get(), SqlText(sql), SQL_NTS);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc, statement.Get());
    SQLHSTMT hstmt = statement.Get();
    m_pImpl->m_cache.Add(sql, std::move(statement));
    return hstmt;
}

void CDatabase::FailCachedStatement(const std::string& sql, short nRetCode, SQLHSTMT hstmt)
{
    // A statement that failed is prepared afresh next time: after a lost
    // connection or a driver error its state is not to be trusted.
    try {
        ThrowDBException(nRetCode, hstmt);
    } catch (...) {
        m_pImpl->m_cache.Remove(sql);
        throw;
    }
    m_pImpl->m_cache.Remove(sql);
    throw NewDBException(nRetCode, {});
}

size_t CDatabase::GetPreparedStatementCount() const
{
    return m_pImpl->m_cache.Size();
}

BOOL CDatabase::CanTransact() const
{
    if (!m_pImpl->m_connected)
        return FALSE;
    SQLUSMALLINT capable = SQL_TC_NONE;
    const SQLRETURN rc = SQLGetInfo(m_pImpl->m_hdbc, SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr);
    return SQL_SUCCEEDED(rc) && capable != SQL_TC_NONE ? TRUE : FALSE;
}

BOOL CDatabase::BeginTrans()
{
    if (!CanTransact() || m_pImpl->m_transactionPending)
        return FALSE;
    const SQLRETURN rc = SetAutoCommit(false);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc);
    m_pImpl->m_transactionPending = true;
    return TRUE;
}

BOOL CDatabase::CommitTrans()
{
    if (!m_pImpl->m_transactionPending)
        return FALSE;
    // A refused commit keeps the transaction pending, so the caller can
    // still roll it back: switching autocommit on would commit again.
    const SQLRETURN rc = EndTransaction(SQL_COMMIT);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc);
    FinishTransaction();
    return TRUE;
}

BOOL CDatabase::Rollback()
{
    if (!m_pImpl->m_transactionPending)
        return FALSE;
    const SQLRETURN rc = EndTransaction(SQL_ROLLBACK);
    FinishTransaction();
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc);
    return TRUE;
}

SQLRETURN CDatabase::EndTransaction(short nCompletion)
{
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_pImpl->m_hdbc, nCompletion);
    if (m_pImpl->m_endTransDropsStatements)
        m_pImpl->m_cache.Clear();
    return rc;
}

void CDatabase::FinishTransaction()
{
    m_pImpl->m_transactionPending = false;
    const SQLRETURN rc = SetAutoCommit(true);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc);
}

SQLRETURN CDatabase::SetAutoCommit(bool on)
{
    const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    return SQLSetConnectAttr(m_pImpl->m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0);
}

std::vector<CDatabase::CTableInfo> CDatabase::GetTables(LPCTSTR lpszTableName)
{
    COdbcStatement statement = NewStatement();
    std::vector<CTableInfo> tables;
    const SQLRETURN rc = ReadCatalogTables(m_pImpl->m_hdbc, statement.Get(), lpszTableName, tables);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc, statement.Get());
    return tables;
}

std::vector<CDatabase::CColumnInfo> CDatabase::GetColumns(LPCTSTR lpszTableName)
{
    COdbcStatement statement = NewStatement();
    std::vector<CColumnInfo> columns;
    const SQLRETURN rc = ReadCatalogColumns(m_pImpl->m_hdbc, statement.Get(), lpszTableName, columns);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc, statement.Get());
    return columns;
}

void CDatabase::ThrowDBException(short nRetCode, void* hstmt)
{
    std::vector<OdbcDiagRecord> records = ReadOdbcDiagRecords(SQL_HANDLE_STMT, hstmt);
    if (records.empty())
        records = ReadOdbcDiagRecords(SQL_HANDLE_DBC, m_pImpl->m_hdbc);
    if (records.empty())
        records = ReadOdbcDiagRecords(SQL_HANDLE_ENV, m_pImpl->m_henv);
    throw NewDBException(nRetCode, records);
}

void* CDatabase::GetEnvHandle() const
{
    return m_pImpl->m_connected ? m_pImpl->m_henv : nullptr;
}

void* CDatabase::GetConnectionHandle() const
{
    return m_pImpl->m_connected ? m_pImpl->m_hdbc : nullptr;
}
