#pragma once
// Sets up a project's database: the device directory, the parameter
// descriptions, the note table, one row per device and per parameter, and
// one data table per device with a column per parameter and a note column.
//
// Each step runs every one of its statements even when an earlier one
// failed (so a second set-up of an existing database only reports the
// tables and rows that exist already) and returns FALSE when any failed.
// Deleted data sources get neither rows nor a data table; they still count
// in the data-source index that names a data table's key.

#include "datasrc/CSQLDialect.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <span>
#include <vector>

class CBaseDataSrc;
class CODBCDBase;
class CParmObj;

class CProjectDbSchema {
public:
    // The data sources in project order, none owned; the list itself is
    // copied, so a caller may pass one built for the call.
    CProjectDbSchema(CODBCDBase& db, LPCTSTR projectPath, std::span<CBaseDataSrc* const> dataSrcs);

    BOOL CreateDevDirTable();
    BOOL CreateDevDescTable();
    BOOL CreateDevNoteTable();
    BOOL InsertDevDirRows();
    BOOL InsertDevDescRows();
    BOOL CreateDevDataTables();
    // The six steps in that order; FALSE when any of them failed.
    BOOL SetUp();
    // Makes the data table of the data source when the database lacks it,
    // or adds the parameter columns it lacks; nothing when a query of the
    // table's columns runs. TRUE when it runs afterwards.
    BOOL MakeMissingDevDataTable(const CBaseDataSrc& src);

    // The statements, apart from running them.
    CString BuildDevDirTableSQL() const;
    CString BuildDevDescTableSQL() const;
    CString BuildDevNoteTableSQL() const;
    CString BuildDevDataTableSQL(const CBaseDataSrc& src, int nIndex) const;
    CString BuildAddParmColumnSQL(const CBaseDataSrc& src, const CParmObj& parm) const;
    CString BuildAddNoteColumnSQL(const CBaseDataSrc& src) const;
    CBoundSQL BuildDevDirRowSQL(const CBaseDataSrc& src) const;
    CBoundSQL BuildDevDescRowSQL(const CBaseDataSrc& src, const CParmObj& parm, int nParmNo) const;

private:
    // Runs the statement; a refusal is logged and gives FALSE.
    BOOL Run(const CBoundSQL& statement);
    // The same for the description tables' CREATE, which names the table.
    BOOL CreateTable(const CString& sql, const CString& table);
    BOOL CreateDevDataTable(const CBaseDataSrc& src, int nIndex);
    // Whether a query naming the columns of the table runs (the time column
    // and the device column when columns is empty). The query is not
    // shown on the diagnostic output: it is no statement of the project.
    BOOL QueryRuns(const CBaseDataSrc& src, const std::vector<CString>& columns) const;
    CString ParmColumn(const CParmObj& parm) const;
    // The data source's place in the project's list; 0 when it is not in it.
    int IndexOf(const CBaseDataSrc& src) const;
    CString Ident(const CString& name) const;
    // The plain dialect's words for the table's own key.
    CString TableKey() const;

    CODBCDBase& m_db;
    CString m_strProjectTitle;
    std::vector<CBaseDataSrc*> m_dataSrcs;
};
