#pragma once
// A connection to a database through the ODBC driver manager (unixODBC).
// Calls the driver refuses raise CDBException (thrown as a pointer; the
// handler calls Delete()) through the overridable ThrowDBException.
//
// The driver manager of this platform never shows a dialog: an incomplete
// connect string fails to open whatever the options say.

#include "platform/db/CDBParam.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <memory>
#include <string>
#include <vector>

class COdbcStatement;

class CDatabase : public CObject {
    DECLARE_DYNAMIC(CDatabase)
public:
    // Options of OpenEx.
    enum : DWORD {
        openExclusive = 0x0001,
        openReadOnly = 0x0002,
        useCursorLib = 0x0004,
        noOdbcDialog = 0x0008,
        forceOdbcDialog = 0x0010,
    };

    // One row of the catalog: a table, or a column of a table. Time types
    // carry the ODBC 2 codes (9 date, 10 time, 11 timestamp) whatever the
    // driver reports.
    struct CTableInfo {
        CString m_strQualifier;
        CString m_strOwner;
        CString m_strName;
        CString m_strType;
        CString m_strRemarks;
    };
    struct CColumnInfo {
        CString m_strTable;
        CString m_strName;
        short m_nDataType = 0;
        CString m_strTypeName;
        long m_nPrecision = 0;
        long m_nLength = 0;
        short m_nScale = 0;
        short m_nNullable = 0;
        CString m_strQualifier;
        CString m_strOwner;
        short m_nRadix = 0;
        CString m_strRemarks;
    };

    // As the class library's: long enough for a distant server, short
    // enough that a host that never answers does not hold the program.
    static constexpr DWORD kDefaultLoginTimeout = 15;

    CDatabase();
    ~CDatabase() override;

    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects with the connect string (an "ODBC;" prefix is allowed).
    // FALSE when the driver manager finds no such data source and no
    // default one (state IM002), the case of a name the user never set up.
    // Everything else raises CDBException with the reason: a driver library
    // the driver manager cannot load (its message names the file), a wrong
    // user or password, a server that does not answer. openExclusive raises
    // CNotSupportedException; openReadOnly is passed to the driver as a
    // hint (the SQLite and PostgreSQL drivers ignore it); an open
    // connection is closed first.
    virtual BOOL OpenEx(LPCTSTR lpszConnectString, DWORD dwOptions = 0);
    virtual void Close();
    BOOL IsOpen() const;
    // Seconds the next OpenEx waits for the server to accept the login
    // before it fails (0: the driver's own wait, which may be minutes for a
    // host that does not answer). 15 until set.
    void SetLoginTimeout(DWORD dwSeconds) { m_dwLoginTimeout = dwSeconds; }
    // The driver knows the open connection to be gone (the server went
    // away or dropped it): only a new open can help. FALSE while closed and
    // for a driver that cannot tell.
    BOOL IsConnectionDead() const;
    // "ODBC;" followed by the connect string the driver completed.
    const CString& GetConnect() const { return m_strConnect; }
    // The driver's name of its product ("SQLite", "PostgreSQL", "MySQL",
    // "MariaDB"); empty while closed.
    CString GetDBMSName() const;
    // The character the driver quotes identifiers with ('"' for SQLite and
    // PostgreSQL, '`' for MySQL); '"' when it names none or while closed.
    char GetIdentifierQuoteChar() const;

    // Runs one statement as it stands.
    void ExecuteSQL(LPCTSTR lpszSQL);
    // Runs a statement with one bound value per '?' marker. Prepared
    // statements are kept per text, so a statement run again is not
    // prepared again.
    void ExecuteSQL(LPCTSTR lpszSQL, const std::vector<CDBParam>& params);
    // How many prepared statements the connection keeps now.
    size_t GetPreparedStatementCount() const;

    // BeginTrans switches autocommit off until CommitTrans or Rollback;
    // FALSE when closed, when the driver has no transactions, or when one is
    // pending already. A refused commit leaves the transaction pending for
    // a Rollback; Close rolls back what was never committed.
    BOOL CanTransact() const;
    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();

    // The catalog: tables (all when the name is empty) and the columns of
    // one table.
    std::vector<CTableInfo> GetTables(LPCTSTR lpszTableName = nullptr);
    std::vector<CColumnInfo> GetColumns(LPCTSTR lpszTableName);

    // Raises the CDBException for a failed call on this connection, with
    // every diagnostic record of the statement handle when one is given and
    // has any, else of the connection, else of the environment.
    virtual void ThrowDBException(short nRetCode, void* hstmt = nullptr);

    // Raw handles for the record set; null while closed.
    void* GetEnvHandle() const;
    void* GetConnectionHandle() const;

private:
    void RequireOpen() const;
    COdbcStatement NewStatement();
    [[noreturn]] void FailOpen(short nRetCode);
    // The prepared statement of the text, from the cache or made now.
    void* PreparedStatement(const std::string& sql);
    [[noreturn]] void FailCachedStatement(const std::string& sql, short nRetCode, void* hstmt);
    short EndTransaction(short nCompletion);
    void FinishTransaction();
    short SetAutoCommit(bool on);

    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    CString m_strConnect;
    DWORD m_dwLoginTimeout = kDefaultLoginTimeout;
};
