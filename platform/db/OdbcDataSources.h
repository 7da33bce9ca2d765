#pragma once
// The ODBC driver manager's registry of drivers and user data sources,
// kept by libodbcinst in INI files: the drivers in odbcinst.ini (in the
// folder ODBCSYSINI names, else /etc), the user's data sources in the file
// ODBCINI names, else ~/.odbc.ini. Tests point both variables at a folder
// of their own.
//
// A project's database is a user data source named after the project whose
// Database= is a file in the project's ".ODBC" folder; it is opened with
// "DSN=<name>;".

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <utility>
#include <vector>

// The driver that libsqliteodbc registers, and its library file.
inline constexpr char kSqliteOdbcDriver[] = "SQLite3";
inline constexpr char kSqliteOdbcLibrary[] = "libsqlite3odbc.so";

// The driver of the PostgreSQL ODBC package, and its library file.
inline constexpr char kPostgresOdbcDriver[] = "PostgreSQL Unicode";
inline constexpr char kPostgresOdbcLibrary[] = "psqlodbcw.so";

using OdbcAttributes = std::vector<std::pair<CString, CString>>;

// A data source as the driver manager lists it: its name and the
// description of its driver.
struct OdbcDataSourceInfo {
    CString strName;
    CString strDescription;
};

// Every data source the driver manager knows, the user's and the system's
// (SQLDataSources), in its order. Empty when it cannot be asked.
std::vector<OdbcDataSourceInfo> ListDataSources();

// The full path of a driver library in the system's ODBC driver folder
// (/usr/lib/<arch>/odbc/ on Debian); empty when it is not installed.
CString FindOdbcDriverLibrary(LPCTSTR lpszFileName);

// Makes sure odbcinst.ini names the driver: when it has no entry, writes one
// whose Driver= is the library found by FindOdbcDriverLibrary. FALSE with
// the reason when the library is missing or the file cannot be written.
BOOL EnsureOdbcDriver(LPCTSTR lpszDriver, LPCTSTR lpszLibraryFile, CString& strError);

// Writes a user data source of that name for the driver with the
// attributes (key, value), replacing one of the same name. Names and
// values that would change the file's layout (line breaks, brackets in a
// name) are refused.
BOOL RegisterUserDataSource(LPCTSTR lpszName, LPCTSTR lpszDriver, const OdbcAttributes& attributes,
                            CString& strError);
// A user data source on the SQLite3 driver (registered first when missing)
// for the database file.
BOOL RegisterSqliteDataSource(LPCTSTR lpszName, LPCTSTR lpszDatabaseFile, CString& strError);
// A user data source on the PostgreSQL driver (registered first when
// missing) for the database on the server.
BOOL RegisterPostgresDataSource(LPCTSTR lpszName, LPCTSTR lpszServer, LPCTSTR lpszPort, LPCTSTR lpszDatabase,
                                LPCTSTR lpszUser, CString& strError);
BOOL RemoveUserDataSource(LPCTSTR lpszName, CString& strError);
BOOL UserDataSourceExists(LPCTSTR lpszName);
// One attribute of a user data source ("Driver", "Database", ...); empty
// when the source or the attribute is missing.
CString GetUserDataSourceAttribute(LPCTSTR lpszName, LPCTSTR lpszKey);
