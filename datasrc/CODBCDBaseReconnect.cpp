// A connection the program lost, and the data tables made before a post:
// what keeps sample posting going when the database goes away and comes
// back, or lacks the table of a device added after its set-up.

#include "datasrc/CODBCDBase.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CProjectDbSchema.h"
#include "datasrc/ConnectString.h"
#include "datasrc/ODBCNames.h"
#include "datasrc/ODBCReport.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "platform/db/CDBException.h"

namespace {

// SQLSTATE class of connection errors.
constexpr char kConnectionStateClass[] = "08";
// Integrity constraint violation: the ODBC state, and PostgreSQL's own for
// a unique key.
constexpr char kIntegrityState[] = "23000";
constexpr char kUniqueViolationState[] = "23505";

// To the diagnostic output and the log file.
void ReportAndLog(const CString& text)
{
    ReportODBC("%s", text);
    GetLogFile().Log(text);
}

} // namespace

void CODBCDBase::Close()
{
    m_bLost = FALSE;
    m_checkedTables.clear();
    CDatabase::Close();
}

void CODBCDBase::MarkLost()
{
    m_bLost = TRUE;
    m_bReopenAllowed = TRUE;
}

BOOL CODBCDBase::IsConnectionFailure(const CDBException* e) const
{
    if (e != nullptr && e->m_strSQLState.Left(2) == kConnectionStateClass)
        return TRUE;
    return IsConnectionDead();
}

BOOL CODBCDBase::IsDuplicateKey(const CDBException* e)
{
    return e != nullptr && (e->m_strSQLState == kIntegrityState || e->m_strSQLState == kUniqueViolationState);
}

void CODBCDBase::NoteRefusedStatement(const CDBException* e)
{
    if (CDatabase::IsOpen() && IsConnectionFailure(e))
        LoseConnection();
}

void CODBCDBase::LoseConnection()
{
    CString text;
    text.Format("ODBC connection '%s' lost; statements wait in the sql backup file until it is reopened.",
                MaskConnectSecrets(m_Config.GetDSN()));
    ReportAndLog(text);
    Close();
    MarkLost();
}

BOOL CODBCDBase::ReopenLost(LPCTSTR projectPath)
{
    if (!m_bLost || !m_bReopenAllowed || CDatabase::IsOpen())
        return FALSE;
    m_bReopenAllowed = FALSE;
    const CString connect = GetReconnectString();
    if (connect.IsEmpty())
        return FALSE;
    // The open's Close forgets the loss; a failed open keeps it.
    if (!OpenWithConnect(ProjectConnect(projectPath, connect, FALSE, OpenFailure::Silent), FALSE,
                         OpenFailure::Silent)) {
        m_bLost = TRUE;
        return FALSE;
    }
    CString text;
    text.Format("ODBC connection '%s' reopened.", MaskConnectSecrets(m_Config.GetDSN()));
    ReportAndLog(text);
    if (SQLBackupExists(projectPath)) {
        if (ReplaySQLBackup(projectPath))
            ReportODBC("Successfully replay SQL file.");
        else
            ReportODBC("Fail to replay SQL file.");
    }
    return TRUE;
}

void CODBCDBase::PrepareForPost(CBaseDataSrc* pDataSrc, LPCTSTR projectPath)
{
    if (m_bLost)
        ReopenLost(projectPath);
    if (pDataSrc != nullptr && CDatabase::IsOpen())
        EnsureDataTable(*pDataSrc, projectPath);
}

void CODBCDBase::EnsureDataTables(LPCTSTR projectPath)
{
    if (!m_dataSrcList)
        return;
    for (const CBaseDataSrc* pSrc : m_dataSrcList()) {
        if (pSrc != nullptr && !pSrc->IsDeleted())
            EnsureDataTable(*pSrc, projectPath);
    }
}

BOOL CODBCDBase::EnsureDataTable(const CBaseDataSrc& src, LPCTSTR projectPath)
{
    // Nothing runs in preview mode, so nothing can be found missing.
    if (!CDatabase::IsOpen() || m_Config.GetPreview())
        return FALSE;
    const std::string table = DevDataTableName(src, ProjectTitleOf(projectPath)).GetStdString();
    if (m_checkedTables.count(table) != 0)
        return TRUE;
    const std::vector<CBaseDataSrc*> dataSrcs = m_dataSrcList ? m_dataSrcList() : std::vector<CBaseDataSrc*>{};
    CProjectDbSchema schema(*this, projectPath, dataSrcs);
    if (!schema.MakeMissingDevDataTable(src))
        return FALSE;
    m_checkedTables.insert(table);
    return TRUE;
}
