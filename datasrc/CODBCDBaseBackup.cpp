// The SQL backup file: statements the database did not take, one a line,
// kept for a later replay, and the replay itself.

#include "datasrc/CODBCDBase.h"

#include "datasrc/ConnectString.h"
#include "datasrc/ODBCReport.h"

#include "core/CBaseFile.h"
#include "core/ProgramPaths.h"
#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"
#include "platform/win/WinFiles.h"

#include <vector>

namespace {

constexpr LPCTSTR kBackupFileName = "fbackup.sql";
constexpr char kCommentChar = ';';

BOOL IsEmptyText(LPCTSTR text)
{
    return text == nullptr || *text == '\0';
}

BOOL IsDSNLine(const CString& line)
{
    return line.Left(3).CompareNoCase("DSN") == 0;
}

// "%s_%02d%02d%02d_%02d%02d%02d": the path, then the local date and time.
CString FailedStatementPath(const CString& path, CTime now)
{
    CString failed;
    failed.Format("%s_%02d%02d%02d_%02d%02d%02d", path, now.GetYear() % 100, now.GetMonth(), now.GetDay(),
                  now.GetHour(), now.GetMinute(), now.GetSecond());
    return failed;
}

// Reads the statements of a backup file one logical line at a time.
class CStatementReader {
public:
    explicit CStatementReader(LPCTSTR path) : m_file(path), m_line(CODBCDBase::MaxBackupLineLength + 1) {}

    BOOL Open() { return m_file.OpenFile(CBaseFile::OpenRead); }
    // The next statement, FALSE at the end of the file.
    BOOL Next(CString& line)
    {
        if (!m_file.ReadLine(m_line.data(), static_cast<int>(m_line.size()), kCommentChar))
            return FALSE;
        line = m_line.data();
        return TRUE;
    }
    void Close() { m_file.Close(); }

private:
    CBaseFile m_file;
    std::vector<char> m_line;
};

BOOL RemoveFile(const CString& path)
{
    if (::DeleteFile(path))
        return TRUE;
    ReportODBC("Fail to delete sql file '%s'.", path);
    return FALSE;
}

} // namespace

CString GetSQLBackupPath(LPCTSTR projectPath, LPCTSTR fileName)
{
    const CString name = IsEmptyText(fileName) ? CString(kBackupFileName) : CString(fileName);
    if (IsEmptyText(projectPath))
        return name;
    const CString folder = GetProjectODBCFolder(projectPath);
    if (!FolderExists(folder) && !::CreateDirectoryTree(folder)) {
        ReportODBC("Fail to create backup ODBC folder '%s'...", folder);
        return CString();
    }
    return folder + "/" + name;
}

BOOL SQLBackupExists(LPCTSTR projectPath)
{
    if (IsEmptyText(projectPath))
        return FALSE;
    return ::FileExists(GetProjectODBCFolder(projectPath) + "/" + kBackupFileName);
}

BOOL CODBCDBase::AppendSQLBackup(LPCTSTR projectPath, const CString& sql, const std::vector<CDBParam>& params)
{
    return AppendSQLBackup(projectPath, GetDialect().RenderSQL(sql, params));
}

BOOL CODBCDBase::AppendSQLBackup(LPCTSTR projectPath, const CString& statement, LPCTSTR fileName)
{
    const CString path = GetSQLBackupPath(projectPath, fileName);
    if (path.IsEmpty())
        return FALSE;
    if (statement.GetLength() > MaxBackupLineLength) {
        ReportODBC("SQL statement of %d characters is too long for the sql backup file.", statement.GetLength());
        return FALSE;
    }
    const BOOL bNew = !::FileExists(path);
    if (bNew)
        ReportODBC("Creating new sql backup file '%s'...", path);
    CBaseFile file(path);
    if (!file.OpenFile(CBaseFile::OpenWrite, TRUE)) {
        ReportODBC("Fail to open sql backup file.");
        return FALSE;
    }
    // One write for the whole entry, so that a failure leaves at most a
    // tail that is cut off again below.
    CString entry;
    CString dsnPart;
    CString connectPart;
    if (bNew && GetDSNString(dsnPart, connectPart))
        entry = dsnPart + "\r\n";
    else if (bNew && m_bLost && !m_Config.GetDSN().IsEmpty())
        // A lost connection was closed for the program, not by the user:
        // the file still names it, so that a replay by itself finds it.
        entry = m_Config.GetDSN() + "\r\n";
    entry += statement + "\r\n";
    const ULONGLONG nOldLength = file.GetLength();
    if (file.WriteString(entry)) {
        file.Close();
        return TRUE;
    }
    try {
        file.SetLength(nOldLength);
    } catch (CFileException* e) {
        e->Delete();
    }
    file.Close();
    ReportODBC("Fail writing sql backup file '%s'.", path);
    return FALSE;
}

BOOL CODBCDBase::OpenForReplay(const CString& connect, const CString& shown, const char* failFormat)
{
    try {
        if (OpenEx(connect, 0))
            return TRUE;
        ReportODBC(failFormat, MaskConnectSecrets(shown));
    } catch (CDBException* e) {
        ReportODBC(failFormat, MaskConnectSecrets(shown));
        ::LogDBException(e);
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        ReportODBC("Fail to open database [CA exception]");
    }
    return FALSE;
}

BOOL CODBCDBase::ReplaySQLFile(CODBCDBase& db, LPCTSTR path, int& nGood, int& nBad, LPCTSTR failedPath,
                               int* pnUnsaved)
{
    nGood = 0;
    nBad = 0;
    if (pnUnsaved != nullptr)
        *pnUnsaved = 0;
    if (!::FileExists(path)) {
        ReportODBC("SQL file '%s' is not exist.", path);
        return FALSE;
    }
    CStatementReader reader(path);
    if (!reader.Open()) {
        ReportODBC("Fail to open SQL file '%s'.", path);
        return FALSE;
    }

    CString line;
    BOOL bHaveLine = reader.Next(line);
    BOOL bUsable = bHaveLine;
    CReplayConnection connection(db);
    if (bHaveLine && IsDSNLine(line)) {
        bUsable = connection.UseDataSource(line);
        bHaveLine = reader.Next(line);
    }
    if (bUsable && !db.IsOpen()) {
        ReportODBC("ODBC DBase not opened!");
        bUsable = FALSE;
    }
    const BOOL bPreview = db.GetConfig().GetPreview();
    if (bUsable) {
        CReplayCounts counts;
        for (; bHaveLine; bHaveLine = reader.Next(line))
            db.ReplayStatement(line, failedPath, counts);
        ReportODBC("Good SQL statement = %d; Bad SQL statement = %d", counts.nGood, counts.nBad);
        nGood = counts.nGood;
        nBad = counts.nBad;
        if (pnUnsaved != nullptr)
            *pnUnsaved = counts.nUnsaved;
    }
    connection.Restore();
    reader.Close();
    return bUsable && nBad == 0 && !bPreview;
}

void CODBCDBase::ReplayStatement(const CString& statement, LPCTSTR failedPath, CReplayCounts& counts)
{
    BOOL bDone = FALSE;
    try {
        ExecSQL(statement);
        bDone = TRUE;
    } catch (CDBException* e) {
        // A row the database took before its answer was lost (a server
        // that went away mid-statement) comes back in the backup file: the
        // database holds it, so the statement is done.
        bDone = IsDuplicateKey(e);
        if (bDone)
            ReportODBC("The database holds the row of this statement already.");
        else
            ::LogDBException(e);
        e->Delete();
    } catch (CException* e) {
        ReportFailedStatement(statement, e);
        e->Delete();
    }
    if (m_Config.GetPreview())
        return; // only shown: neither done nor failed
    if (bDone) {
        ++counts.nGood;
        return;
    }
    ++counts.nBad;
    if (!IsEmptyText(failedPath) && !AppendSQLBackup(nullptr, statement, failedPath))
        ++counts.nUnsaved;
}

CODBCDBase::CReplayConnection::~CReplayConnection()
{
    Restore();
}

BOOL CODBCDBase::CReplayConnection::UseDataSource(const CString& dsnLine)
{
    if (m_db.IsOpen()) {
        CString dsnPart;
        CString connectPart;
        if (!m_db.GetDSNString(dsnPart, connectPart))
            dsnPart.Empty();
        if (dsnPart == dsnLine)
            return TRUE;
        // Opened again later with the whole connect string it had, so that
        // the credentials it was opened with come back too.
        m_strCallerConnect = m_db.GetConnect();
        m_strCallerDSN = dsnPart;
        m_db.Close();
    }
    m_bOpenedOwn = m_db.OpenForReplay(dsnLine, dsnLine, "Fail to open ODBC connection '%s'.");
    return m_bOpenedOwn;
}

void CODBCDBase::CReplayConnection::Restore()
{
    if (m_bOpenedOwn)
        m_db.Close();
    m_bOpenedOwn = FALSE;
    if (!m_strCallerConnect.IsEmpty())
        m_db.OpenForReplay(m_strCallerConnect, m_strCallerDSN, "Fail to reopen ODBC connection '%s'.");
    m_strCallerConnect.Empty();
}

BOOL CODBCDBase::ReplaySQLBackup(LPCTSTR projectPath)
{
    const CString path = GetSQLBackupPath(projectPath);
    if (path.IsEmpty())
        return FALSE;
    if (!::FileExists(path))
        return TRUE;
    // Its rows find their tables, also on a database nobody set up.
    if (IsOpen())
        EnsureDataTables(projectPath);
    const CString failed = FailedStatementPath(path, CTime::GetCurrentTime());
    int nGood = 0;
    int nBad = 0;
    int nUnsaved = 0;
    if (ReplaySQLFile(*this, path, nGood, nBad, failed, &nUnsaved))
        return RemoveFile(path);

    if (nGood == 0 || nUnsaved > 0) {
        // The backup file still holds every statement; a failed-statement
        // file beside it would only repeat some of them.
        if (::FileExists(failed))
            RemoveFile(failed);
    } else if (::FileExists(failed)) {
        RemoveFile(path);
    } else if (!::MoveFile(path, failed)) {
        ReportODBC("Fail to rename sql file '%s'.", path);
    }
    return FALSE;
}
