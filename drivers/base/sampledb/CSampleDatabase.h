#pragma once
// What the sample logging path needs of the project database: whether
// posting is on and the connection open, the names of a device's table and
// columns, the time literal of databases with quoted identifiers, running a
// statement, and keeping a statement that could not run for a later replay.
// The project's database connection, above this library, implements it;
// tests plug in their own.
//
// Statements carry their values as bound parameters ('?' markers); only
// names made by the database layer and printed numbers are part of the text.

#include "platform/db/CDBParam.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CBaseDataSrc;
class CDBException;

class CSampleDatabase {
public:
    virtual ~CSampleDatabase() = default;

    // Database posting is on.
    virtual BOOL GetEnabled() const = 0;
    // The connection is open.
    virtual BOOL IsOpen() const = 0;
    // Identifiers are written in double quotes and times as date literals.
    virtual BOOL IsQuotedIdentDB() const = 0;

    // The data table of the data source, ready to stand in a statement
    // (quoted where the name needs it).
    virtual CString GetDataTableIdent(CBaseDataSrc* pDataSrc, LPCTSTR projectTitle) = 0;
    // The time column, ready to stand in a statement.
    virtual CString GetTimeColumnIdent() = 0;
    // The data column of parameter nParm, ready to stand in a statement.
    virtual CString GetParmColumnIdent(CBaseDataSrc* pDataSrc, int nParm) = 0;
    // The text standing for the time in a statement: a '?' marker for a
    // bound time, or a date literal; appends the bound value when it uses
    // one.
    virtual CString AddTimeValue(CTime time, std::vector<CDBParam>& params) = 0;

    // Runs the statement; raises CDBException when the database refuses it.
    virtual void ExecSQL(const CString& sql, const std::vector<CDBParam>& params) = 0;
    // Writes the error to the log.
    virtual void LogDBException(CDBException* e) = 0;
    // Appends the statement, with its values written in, to the project's
    // SQL backup file. FALSE when the file could not be written.
    virtual BOOL AppendSQLBackup(LPCTSTR projectPath, const CString& sql, const std::vector<CDBParam>& params) = 0;

    // Called before a statement of the data source's table runs: the
    // database may reopen a connection it lost and make a table it lacks.
    // By default nothing is done.
    virtual void PrepareForPost(CBaseDataSrc* /*pDataSrc*/, LPCTSTR /*projectPath*/) {}
    // Called after the database refused a statement (logged already): the
    // database may find that its connection failed. By default nothing is
    // done.
    virtual void NoteRefusedStatement(const CDBException* /*e*/) {}
};
