#include "platform/db/OdbcDataSources.h"

#include "platform/db/OdbcApi.h"

#include <glob.h>
#include <unistd.h>

#include <string>

namespace {

constexpr char kDriversFile[] = "ODBCINST.INI";
constexpr char kDataSourcesFile[] = "ODBC.INI";
constexpr int kProfileValueSize = 1024;
constexpr WORD kInstallerMessageSize = 512;

// Where distributions put ODBC driver libraries, most specific first.
constexpr const char* kDriverFolderPatterns[] = {
    "/usr/lib/*/odbc",
    "/usr/lib/odbc",
    "/usr/lib64/odbc",
    "/usr/lib64",
    "/usr/local/lib/odbc",
};

// The user data sources are read and written while this object lives;
// libodbcinst's mode is global, so it is set back to both afterwards.
class UserDataSourceMode {
public:
    UserDataSourceMode() { SQLSetConfigMode(ODBC_USER_DSN); }
    ~UserDataSourceMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    UserDataSourceMode(const UserDataSourceMode&) = delete;
    UserDataSourceMode& operator=(const UserDataSourceMode&) = delete;
};

CString InstallerError(const char* what)
{
    DWORD code = 0;
    char message[kInstallerMessageSize] = {};
    WORD length = 0;
    CString text(what);
    if (SQLInstallerError(1, &code, message, kInstallerMessageSize, &length) == SQL_SUCCESS && message[0] != '\0')
        text += CString(": ") + message;
    return text;
}

CString ProfileValue(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszFile)
{
    char value[kProfileValueSize] = {};
    SQLGetPrivateProfileString(lpszSection, lpszKey, "", value, kProfileValueSize, lpszFile);
    return CString(value);
}

bool HasLineBreak(const CString& text)
{
    return text.FindOneOf("\r\n") >= 0;
}

// A text that would start a new line or section of the INI file.
bool BreaksIniLayout(const CString& text, bool isName)
{
    return HasLineBreak(text) || (isName && text.FindOneOf("[]=") >= 0);
}

// Only the key is named in the error: a value may be a password.
bool CheckAttributes(const OdbcAttributes& attributes, CString& strError)
{
    for (const auto& [key, value] : attributes) {
        if (key.IsEmpty() || BreaksIniLayout(key, true) || BreaksIniLayout(value, false)) {
            strError.Format("Data source attribute '%s' refused: a line break, a bracket or '=' in it.",
                            HasLineBreak(key) ? "?" : key.GetString());
            return false;
        }
    }
    return true;
}

} // namespace

CString FindOdbcDriverLibrary(LPCTSTR lpszFileName)
{
    const CString fileName(lpszFileName);
    if (fileName.IsEmpty() || fileName.Find('/') >= 0)
        return CString();
    for (const char* folders : kDriverFolderPatterns) {
        const std::string pattern = std::string(folders) + "/" + fileName.GetStdString();
        glob_t matches{};
        const bool found = ::glob(pattern.c_str(), 0, nullptr, &matches) == 0 && matches.gl_pathc > 0;
        const CString path = found ? CString(matches.gl_pathv[0]) : CString();
        ::globfree(&matches);
        if (found)
            return path;
    }
    return CString();
}

BOOL EnsureOdbcDriver(LPCTSTR lpszDriver, LPCTSTR lpszLibraryFile, CString& strError)
{
    if (!ProfileValue(lpszDriver, "Driver", kDriversFile).IsEmpty())
        return TRUE;
    const CString library = FindOdbcDriverLibrary(lpszLibraryFile);
    if (library.IsEmpty()) {
        strError.Format("ODBC driver library '%s' not found.", lpszLibraryFile);
        return FALSE;
    }
    if (!SQLWritePrivateProfileString(lpszDriver, "Driver", library, kDriversFile)) {
        strError = InstallerError("Cannot register the ODBC driver");
        return FALSE;
    }
    return TRUE;
}

BOOL RegisterUserDataSource(LPCTSTR lpszName, LPCTSTR lpszDriver, const OdbcAttributes& attributes,
                            CString& strError)
{
    const CString name(lpszName);
    if (name.IsEmpty() || HasLineBreak(name) || !SQLValidDSN(name)) {
        strError = "Invalid data source name.";
        return FALSE;
    }
    if (BreaksIniLayout(CString(lpszDriver), true)) {
        strError = "Invalid driver name.";
        return FALSE;
    }
    if (!CheckAttributes(attributes, strError))
        return FALSE;
    UserDataSourceMode userMode;
    if (!SQLWriteDSNToIni(name, lpszDriver)) {
        strError = InstallerError("Cannot write the data source");
        return FALSE;
    }
    for (const auto& [key, value] : attributes) {
        if (!SQLWritePrivateProfileString(name, key, value, kDataSourcesFile)) {
            strError = InstallerError("Cannot write the data source");
            return FALSE;
        }
    }
    return TRUE;
}

BOOL RegisterSqliteDataSource(LPCTSTR lpszName, LPCTSTR lpszDatabaseFile, CString& strError)
{
    if (!EnsureOdbcDriver(kSqliteOdbcDriver, kSqliteOdbcLibrary, strError))
        return FALSE;
    return RegisterUserDataSource(lpszName, kSqliteOdbcDriver, {{"Database", lpszDatabaseFile}}, strError);
}

BOOL RegisterPostgresDataSource(LPCTSTR lpszName, LPCTSTR lpszServer, LPCTSTR lpszPort, LPCTSTR lpszDatabase,
                                LPCTSTR lpszUser, CString& strError)
{
    if (!EnsureOdbcDriver(kPostgresOdbcDriver, kPostgresOdbcLibrary, strError))
        return FALSE;
    // The driver reads both spellings of the server and user keys.
    const OdbcAttributes attributes = {{"Servername", lpszServer}, {"Server", lpszServer}, {"Port", lpszPort},
                                       {"Database", lpszDatabase}, {"Username", lpszUser}, {"Uid", lpszUser}};
    return RegisterUserDataSource(lpszName, kPostgresOdbcDriver, attributes, strError);
}

std::vector<OdbcDataSourceInfo> ListDataSources()
{
    std::vector<OdbcDataSourceInfo> sources;
    SQLHENV henv = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv)))
        return sources;
    SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[kProfileValueSize];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        const SQLRETURN rc = SQLDataSources(henv, direction, name, sizeof name, &nameLength, description,
                                            sizeof description, &descriptionLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        sources.push_back({reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(description)});
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, henv);
    return sources;
}

BOOL RemoveUserDataSource(LPCTSTR lpszName, CString& strError)
{
    UserDataSourceMode userMode;
    // Deleting the section by writing no entry, rather than through
    // SQLRemoveDSNFromIni: libodbcinst caches what it read, and only a
    // profile write drops that cache, so the removed source would still be
    // found for a while after.
    if (!SQLWritePrivateProfileString(lpszName, nullptr, nullptr, kDataSourcesFile)) {
        strError = InstallerError("Cannot remove the data source");
        return FALSE;
    }
    return TRUE;
}

BOOL UserDataSourceExists(LPCTSTR lpszName)
{
    UserDataSourceMode userMode;
    return ProfileValue(lpszName, "Driver", kDataSourcesFile).IsEmpty() ? FALSE : TRUE;
}

CString GetUserDataSourceAttribute(LPCTSTR lpszName, LPCTSTR lpszKey)
{
    UserDataSourceMode userMode;
    return ProfileValue(lpszName, lpszKey, kDataSourcesFile);
}
