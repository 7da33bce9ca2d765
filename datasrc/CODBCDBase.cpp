#include "datasrc/CODBCDBase.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/ConnectString.h"
#include "datasrc/ODBCNames.h"
#include "datasrc/ODBCReport.h"

#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"
#include "platform/db/OdbcDataSources.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <strings.h>

IMPLEMENT_SERIAL(CODBCDBase, CDatabase, 1)

namespace {

constexpr LPCTSTR kFailOpen = "Fail to open database.";
constexpr LPCTSTR kFailOpenOther = "Fail to open database [CA exception]";
constexpr LPCTSTR kMaskedPassword = "The project does not hold the database password; opening without it.";

// The project's own database file beside its project, in the ODBC folder.
constexpr LPCTSTR kEmbeddedDatabaseExt = ".db";
// The driver manager's limits on data source names.
constexpr int kMaxDataSourceName = 32;
constexpr const char kDataSourceNameRefused[] = "[]{}(),;?*=!@\\";

// Whether the upper-cased connect string holds name after its first
// character.
BOOL ConnectNames(const CString& connect, LPCTSTR name)
{
    CString upper = connect;
    upper.MakeUpper();
    return upper.Find(name) > 0;
}

BOOL IsDiagOutputOn()
{
    return GetShellServices().IsLogDiagnosticData();
}

// The statement as the "SQL Execute" line shows it.
CString CutForLog(const CString& statement)
{
    if (statement.GetLength() < CODBCDBase::ExecLogLength)
        return statement;
    return statement.Left(CODBCDBase::ExecLogLength) + "...";
}

} // namespace

CODBCDBase::CODBCDBase() = default;
CODBCDBase::~CODBCDBase() = default;

void CODBCDBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version;
    } else {
        int nVersion = 0;
        ar >> nVersion;
    }
    m_Config.Serialize(ar);
}

BOOL CODBCDBase::OpenProject(LPCTSTR projectPath, LPCTSTR connect, BOOL bInteractive)
{
    if (CDatabase::IsOpen())
        return TRUE;
    const OpenFailure failure = bInteractive ? OpenFailure::Shown : OpenFailure::Reported;
    return OpenWithConnect(ProjectConnect(projectPath, connect, bInteractive, failure), bInteractive, failure);
}

CString CODBCDBase::ProjectConnect(LPCTSTR projectPath, LPCTSTR connect, BOOL bInteractive, OpenFailure failure)
{
    // A project restored from a packed copy holds its password masked: the
    // driver is asked without one, and fails as for any connect that lacks
    // it (said in a message box when interactive) unless its data source
    // keeps the password.
    const CString given(connect);
    CString strConnect = WithoutMaskedConnectSecrets(given);
    if (strConnect != given && failure != OpenFailure::Silent)
        ShowOrDiagMessage(kMaskedPassword, FALSE, MB_OK);
    if ((given.IsEmpty() && bInteractive) || NamesUnregisteredEmbeddedSource(projectPath, strConnect) ||
        NamesOtherProjectsDatabase(projectPath, strConnect))
        strConnect = EmbeddedConnect(projectPath);
    return strConnect;
}

CString CODBCDBase::GetReconnectString() const
{
    if (m_Config.IsQuotedIdentDB() && !m_Config.GetConnect().IsEmpty())
        return m_Config.GetConnect();
    return m_Config.GetDSN();
}

BOOL CODBCDBase::TakeNewEmbeddedSource()
{
    const BOOL bNew = m_bNewEmbeddedSource;
    m_bNewEmbeddedSource = FALSE;
    return bNew;
}

// A project file that names its own data source ("DSN=<project>;", as the
// shipped sample does and as a project saved after its first open does)
// opened on a machine where that source is not registered: the source is
// the project's own SQLite database, registered on this machine now. A
// source of that name the user registered is used as it stands.
BOOL CODBCDBase::NamesUnregisteredEmbeddedSource(LPCTSTR projectPath, const CString& connect)
{
    const CString name = EmbeddedDataSourceName(projectPath);
    if (name.IsEmpty() || connect != "DSN=" + name + ";")
        return FALSE;
    return !UserDataSourceExists(name);
}

// A data source that holds the embedded database of another copy of the
// project (the same project file in another program folder, which named
// the source first): writing there would mix two projects' data, so the
// project takes a source of its own ".ODBC" folder instead. A source whose
// database lies anywhere but in a project's ".ODBC" folder is the user's
// and is used as it stands.
BOOL CODBCDBase::NamesOtherProjectsDatabase(LPCTSTR projectPath, const CString& connect)
{
    const std::string text = connect.GetString();
    constexpr std::string_view kPrefix = "DSN=";
    if (text.size() <= kPrefix.size() + 1 || text.compare(0, kPrefix.size(), kPrefix) != 0 || text.back() != ';' ||
        text.find(';') != text.size() - 1)
        return FALSE;
    const CString name(text.substr(kPrefix.size(), text.size() - kPrefix.size() - 1).c_str());
    if (!UserDataSourceExists(name))
        return FALSE;
    const std::filesystem::path database(GetUserDataSourceAttribute(name, "Database").GetString());
    const std::string folderName = database.parent_path().filename().string();
    constexpr std::string_view kOdbcSuffix = ".ODBC";
    if (folderName.size() <= kOdbcSuffix.size() ||
        strcasecmp(folderName.c_str() + folderName.size() - kOdbcSuffix.size(), kOdbcSuffix.data()) != 0)
        return FALSE;
    std::error_code error;
    const auto ours = std::filesystem::weakly_canonical(GetProjectODBCFolder(projectPath).GetString(), error);
    const auto theirs = std::filesystem::weakly_canonical(database.parent_path(), error);
    return ours != theirs ? TRUE : FALSE;
}

BOOL CODBCDBase::OpenWithConnect(const CString& connect, BOOL bInteractive, OpenFailure failure)
{
    const UINT nBoxType = MB_OK | MB_ICONEXCLAMATION;
    const BOOL bShow = failure == OpenFailure::Shown;
    const BOOL bTell = failure != OpenFailure::Silent;
    try {
        const DWORD dwOptions = bInteractive ? 0 : static_cast<DWORD>(CDatabase::noOdbcDialog);
        if (!OpenEx(connect, dwOptions)) {
            if (bTell)
                ShowOrDiagMessage(kFailOpen, bShow, nBoxType);
            return FALSE;
        }
    } catch (CDBException* e) {
        if (bTell)
            ::LogDBException(e);
        e->Delete();
        if (bShow)
            ShowOrDiagMessage(kFailOpen, TRUE, nBoxType);
        Close();
        return FALSE;
    } catch (CException* e) {
        e->Delete();
        if (bTell)
            ShowOrDiagMessage(kFailOpenOther, bShow, nBoxType);
        Close();
        return FALSE;
    }
    CString dsnPart;
    CString connectPart;
    if (GetDSNString(dsnPart, connectPart)) {
        m_Config.SetDSN(dsnPart);
        m_Config.SetConnect(connectPart);
    }
    if (m_Config.GetPreview())
        ReportODBC("Preview SQL code only.");
    return TRUE;
}

BOOL CODBCDBase::IsMSAccessConnect() const
{
    return ConnectNames(GetConnect(), "MS ACCESS");
}

BOOL CODBCDBase::IsMySQLConnect() const
{
    return ConnectNames(GetConnect(), "MYSQL");
}

BOOL CODBCDBase::IsSQLiteDriver() const
{
    if (!CDatabase::IsOpen())
        return FALSE;
    try {
        return GetDBMSName() == "SQLite";
    } catch (CDBException* e) {
        ::LogDBException(e);
        e->Delete();
    }
    return FALSE;
}

BOOL CODBCDBase::GetDSNString(const CDatabase& db, CString& dsnPart, CString& connectPart)
{
    if (!db.IsOpen())
        return FALSE;
    ReportODBC("%s", MaskConnectSecrets(db.GetConnect()));
    if (!IsolateDSN(db.GetConnect(), dsnPart, connectPart))
        return FALSE;
    ReportODBC("%s", MaskConnectSecrets(dsnPart));
    return TRUE;
}

CSQLDialect CODBCDBase::GetDialect() const
{
    return CSQLDialect::For(m_Config.GetDBType(), IsMySQLConnect(), IsMSAccessConnect(), IsSQLiteDriver());
}

void CODBCDBase::ExecSQL(const CString& sql)
{
    ExecSQL(sql, {});
}

void CODBCDBase::ExecSQL(const CString& sql, const std::vector<CDBParam>& params)
{
    if (m_Config.GetPreview()) {
        ReportODBC("SQL Preview: \"%s\"", GetDialect().RenderSQL(sql, params));
        return;
    }
    if (IsDiagOutputOn())
        ReportODBC("SQL Execute: '%s'", CutForLog(GetDialect().RenderSQL(sql, params)));
    if (params.empty())
        ExecuteSQL(sql);
    else
        ExecuteSQL(sql, params);
}

CString CODBCDBase::BuildCreateTablePrefix(const CString& table) const
{
    const CAppProfile& profile = GetAppProfile();
    const CSQLDialect dialect = GetDialect();
    CString autoIncrement = profile.m_strGenericAutoIncrement;
    if (IsMSAccessConnect())
        autoIncrement = profile.m_strAccessAutoIncrement;
    else if (IsMySQLConnect())
        autoIncrement = profile.m_strMySQLAutoIncrement;
    else if (m_Config.IsAccessDB())
        autoIncrement = profile.m_strAccessAutoIncrement;
    else if (m_Config.IsMySQLDB())
        autoIncrement = profile.m_strMySQLAutoIncrement;
    else if (dialect.IsSQLite())
        autoIncrement = SQLiteAutoIncrement;
    return "CREATE TABLE " + dialect.Ident(table) + "(ID " + autoIncrement + ",";
}

void CODBCDBase::LogDBException(CDBException* e)
{
    ::LogDBException(e);
}

CString CODBCDBase::GetDataTableIdent(CBaseDataSrc* pDataSrc, LPCTSTR projectTitle)
{
    return GetDialect().Ident(DevDataTableName(*pDataSrc, projectTitle));
}

CString CODBCDBase::GetTimeColumnIdent()
{
    return GetDialect().Ident(TimeColName());
}

CString CODBCDBase::GetParmColumnIdent(CBaseDataSrc* pDataSrc, int nParm)
{
    return GetDialect().Ident(ParmColName(*pDataSrc->GetParmObj(nParm), IsMySQLConnect()));
}

CString CODBCDBase::AddTimeValue(CTime time, std::vector<CDBParam>& params)
{
    return TimeValue(time, params);
}

CString CODBCDBase::TimeValue(CTime time, std::vector<CDBParam>& params) const
{
    if (m_Config.IsQuotedIdentDB())
        return OracleDateExpr(time);
    params.push_back(CDBParam::FromTimeText(TimeText(time)));
    return "?";
}

CString CODBCDBase::TimeText(CTime time) const
{
    return time.Format(GetAppProfile().m_strDateTimeFmt);
}

CString CODBCDBase::EmbeddedConnect(LPCTSTR projectPath)
{
    const CString baseName = EmbeddedDataSourceName(projectPath);
    if (baseName.IsEmpty())
        return CString();
    const CString folder = GetProjectODBCFolder(projectPath);
    const CString name = PickEmbeddedDataSourceName(baseName, folder);
    if (name.IsEmpty()) {
        ReportODBC("No free ODBC data source name for '%s'.", baseName);
        return CString();
    }
    if (!UserDataSourceExists(name)) {
        if (!::FileExists(folder) && !::CreateDirectoryTree(folder)) {
            ReportODBC("Fail to create ODBC folder '%s'.", folder);
            return CString();
        }
        CString error;
        if (!RegisterSqliteDataSource(name, EmbeddedDatabaseFile(name, folder), error)) {
            ReportODBC("Fail to register ODBC data source '%s': %s", name, error);
            return CString();
        }
        m_bNewEmbeddedSource = TRUE;
    }
    return "DSN=" + name + ";";
}

CString EmbeddedDatabaseFile(const CString& dataSourceName, const CString& odbcFolder)
{
    return odbcFolder + "/" + dataSourceName + kEmbeddedDatabaseExt;
}

CString PickEmbeddedDataSourceName(const CString& baseName, const CString& odbcFolder)
{
    // Two projects of the same name in different folders must not share one
    // database: a data source of the name that already holds another
    // project's file gives way to the next free numbered name.
    constexpr int kMaxTries = 100;
    for (int n = 1; n <= kMaxTries; ++n) {
        CString name = baseName;
        if (n > 1) {
            CString suffix;
            suffix.Format("_%d", n);
            name = baseName.Left(kMaxDataSourceName - suffix.GetLength()) + suffix;
        }
        if (!UserDataSourceExists(name))
            return name;
        const CString database = GetUserDataSourceAttribute(name, "Database");
        if (database == EmbeddedDatabaseFile(name, odbcFolder))
            return name;
    }
    return CString();
}

CString EmbeddedDataSourceName(LPCTSTR projectPath)
{
    CString name = ProjectTitleOf(projectPath).Left(kMaxDataSourceName);
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(name[i]);
        if (ch < 0x20 || std::strchr(kDataSourceNameRefused, ch) != nullptr)
            name.SetAt(i, '_');
    }
    return name;
}
