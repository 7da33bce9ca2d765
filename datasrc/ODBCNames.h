#pragma once
// The names a project gives its database tables and columns, from the
// [ODBC] settings:
//   - a prefix, when AddTableNamePrefix is set: TableNamePrefix, or the
//     project's name when that is empty;
//   - the description tables prefix + "_DevDir", "_DevDesc", "_DevNote";
//   - a device's data table: its custom table name, else
//     prefix + "_DevData_" + its unique id;
//   - the time column TimeColName;
//   - a parameter's data column: its custom column name, else
//     "P_0x<NID>_<list index>" (UseParmNIDForColName), else "_<name>_<unit>"
//     with every character but ASCII letters and digits made "_"; cut to 32
//     characters.
// These are the names as stored; CSQLDialect::Ident makes them fit to stand
// in a statement.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CBaseDataSrc;
class CParmObj;

// The project's name: the project file's name without folder and extension.
CString ProjectTitleOf(LPCTSTR projectPath);

CString TableNamePrefix(LPCTSTR projectTitle);
// The prefix followed by baseName.
CString ProjectTableName(LPCTSTR projectTitle, LPCTSTR baseName);
CString DevDirTableName(LPCTSTR projectTitle);
CString DevDescTableName(LPCTSTR projectTitle);
CString DevNoteTableName(LPCTSTR projectTitle);
CString DevDataTableName(const CBaseDataSrc& src, LPCTSTR projectTitle);

CString TimeColName();
// bMySQLConnect: the connection is to MySQL, whose names are always made
// printable.
CString ParmColName(const CParmObj& parm, BOOL bMySQLConnect);
