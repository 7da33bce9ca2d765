// The project's database commands (Project > ODBC), the periodic connection
// check that replays the SQL backup file, and field notes.

#include "project/CQuorixDoc.h"

#include "datasrc/CProjectDbSchema.h"
#include "datasrc/ConnectString.h"
#include "datasrc/ODBCNames.h"
#include "datasrc/ODBCReport.h"

#include "core/CBaseFile.h"
#include "core/CBaseFileReplace.h"
#include "core/CDebugObj.h"
#include "core/FieldNoteFile.h"
#include "core/ProgramPaths.h"

#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kOdbcQuestion = MB_YESNO | MB_ICONQUESTION;

// Writes the lines, each ended by LF alone; FALSE at the first the file
// refused.
BOOL WriteLines(CBaseFile& file, const std::vector<CString>& lines)
{
    for (const CString& line : lines) {
        if (!file.WriteLine(line, FALSE))
            return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CQuorixDoc::IsBusy() const
{
    return m_bClosing || m_bSetup || m_bAcquiringData || m_bAutoAcquiringData || m_bCalibrating;
}

std::vector<CBaseDataSrc*> CQuorixDoc::DataSrcList() const
{
    std::vector<CBaseDataSrc*> dataSrcs;
    for (int i = 0; i < GetDataSrcCount(); ++i)
        dataSrcs.push_back(GetDataSrc(i));
    return dataSrcs;
}

BOOL CQuorixDoc::OpenODBC(LPCTSTR connect, BOOL bInteractive)
{
    if (m_ODBC.IsOpen())
        return TRUE;
    CString strConnect(connect != nullptr ? connect : "");
    if (strConnect.IsEmpty() && bInteractive && !GetProjectServices().ChooseODBCDataSource(strConnect)) {
        // Declined, as the driver manager's own dialog would be.
        DocMessageBox("Fail to open database.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return m_ODBC.OpenProject(GetPathName(), strConnect, bInteractive);
}

// ---- Setup Database.

void CQuorixDoc::OnUpdateSetupDatabase(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_ODBC.IsOpen());
}

void CQuorixDoc::OnSetupDatabase()
{
    if (!m_bDoneInit || IsBusy() || !BeginSetup())
        return;
    // The connection is the user's to set up now.
    m_ODBC.ForgetLoss();
    CODBCConfig& config = m_ODBC.GetConfig();
    BOOL bPreview = config.GetPreview();
    if (ConfirmODBCSetup() && GetProjectServices().RunODBCSetup(*this, m_ODBC, bPreview)) {
        if (!config.GetEnabled()) {
            OnSaveDocument(GetPathName());
        } else {
            config.SetPreview(bPreview);
            // As Open Database does: the project opened next reopens what
            // the user opened here.
            config.SetConnected(OpenODBC(config.GetConnect(), TRUE));
            if (m_ODBC.IsOpen()) {
                SetUpProjectDatabase();
                OnSaveDocument(GetPathName());
            }
        }
    }
    EndSetup();
}

BOOL CQuorixDoc::ConfirmODBCSetup()
{
    CODBCConfig& config = m_ODBC.GetConfig();
    CString text;
    if (m_ODBC.IsOpen()) {
        text.Format("ODBC connection '%s' is currently opened.  Do you want to close it?",
                    MaskConnectSecrets(config.GetDSN()));
        if (DocMessageBox(text, kOdbcQuestion) != IDYES)
            return FALSE;
        m_ODBC.Close();
        return TRUE;
    }
    if (config.GetDSN().IsEmpty()) {
        if (DocMessageBox("Do you want to setup new ODBC connection?", kOdbcQuestion) == IDYES)
            return TRUE;
        config.SetConnected(FALSE);
        return FALSE;
    }
    text.Format("Overwrite existing ODBC connection '%s'?", MaskConnectSecrets(config.GetDSN()));
    return DocMessageBox(text, kOdbcQuestion) == IDYES;
}

void CQuorixDoc::SetUpProjectDatabase()
{
    // Every step runs; what failed each one reports itself.
    CProjectDbSchema schema(m_ODBC, GetPathName(), DataSrcList());
    schema.CreateDevDirTable();
    schema.CreateDevDescTable();
    schema.CreateDevNoteTable();
    schema.InsertDevDirRows();
    schema.InsertDevDescRows();
    schema.CreateDevDataTables();
}

// ---- Open and close the connection.

void CQuorixDoc::OnUpdateOpenCloseDatabase(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(m_ODBC.IsOpen() ? "&Close Database..." : "&Open Database...");
}

void CQuorixDoc::OnOpenCloseDatabase()
{
    CODBCConfig& config = m_ODBC.GetConfig();
    if (!config.GetEnabled()) {
        DocMessageBox("ODBC is disabled.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!IsIdle() || !BeginSetup())
        return;
    CString text;
    if (m_ODBC.IsOpen()) {
        text.Format("Close ODBC connection '%s'?", MaskConnectSecrets(config.GetDSN()));
        if (DocMessageBox(text, kOdbcQuestion) == IDYES) {
            m_ODBC.Close();
            ReportODBC("Closed ODBC connection '%s'.", MaskConnectSecrets(config.GetDSN()));
            config.SetConnected(FALSE);
        }
    } else if (!config.GetDSN().IsEmpty()) {
        text.Format("Open ODBC connection '%s'?", MaskConnectSecrets(config.GetDSN()));
        if (DocMessageBox(text, kOdbcQuestion) == IDYES)
            config.SetConnected(OpenODBC(config.GetDSN(), TRUE));
    } else if (DocMessageBox("ODBC connection string is empty.  The database may not be setup.  Continue?",
                             kOdbcQuestion) == IDYES) {
        config.SetConnected(OpenODBC(nullptr, TRUE));
    }
    EndSetup();
}

// ---- The connection check and the replay.

BOOL CQuorixDoc::CheckODBCAndReplay(BOOL bRequested)
{
    if (IsBusy())
        return FALSE;
    m_bAcquiringData = TRUE;
    if (!bRequested && !m_ODBCCheckSch.IsDue(CTime::GetCurrentTime())) {
        m_bAcquiringData = FALSE;
        return FALSE;
    }
    BOOL bReplayed = FALSE;
    const BOOL bConnection = m_ODBC.IsOpen() || m_ODBC.IsLost();
    if (bConnection && SQLBackupExists(GetPathName()) && m_nReplayFailCount <= kMaxReplayFailCount)
        bReplayed = ReconnectAndReplay();
    m_ODBCCheckSch.CalcNextTime(0);
    m_bAcquiringData = FALSE;
    // A close requested meanwhile is carried out now; the document may be
    // gone afterwards.
    CloseIfRequested(m_bInOperation);
    return bReplayed;
}

BOOL CQuorixDoc::ReconnectAndReplay()
{
    const CODBCConfig& config = m_ODBC.GetConfig();
    CString dsnPart;
    CString connectPart;
    if (m_ODBC.IsOpen() && !m_ODBC.GetDSNString(dsnPart, connectPart)) {
        ReportODBC("Fail getting current ODBC DSN string.");
        if (m_ODBC.GetConnect() != config.GetDSN())
            ReportODBC("Current ODBC DSN string is NOT the same as existing document DSN string.");
    }
    if (config.GetDSN().IsEmpty()) {
        // A connection opened without a data source name cannot be made
        // again from the project: it stays open, and the backup file waits
        // for a Reexecute SQL File.
        ReportODBC("Current ODBC DSN string is empty.");
        return FALSE;
    }
    if (m_ODBC.IsOpen()) {
        ReportODBC("Closed current ODBC connection.");
        m_ODBC.Close();
    }
    if (!OpenODBC(config.GetDSN(), FALSE)) {
        // Tried again by the next check and the next post, so that the
        // backup file does not wait for a user who never closed the
        // connection.
        m_ODBC.MarkLost();
        return FALSE;
    }
    if (m_ODBC.ReplaySQLBackup(GetPathName())) {
        ReportODBC("Successfully replay SQL file.");
        m_nReplayFailCount = 0;
        return TRUE;
    }
    ReportODBC("Fail to replay SQL file.");
    ++m_nReplayFailCount;
    return FALSE;
}

void CQuorixDoc::OnReexecuteSQLFile()
{
    if (m_ODBC.IsOpen()) {
        CheckODBCAndReplay(TRUE);
        return;
    }
    // The file's first line names the connection to replay on.
    if (m_ODBC.ReplaySQLBackup(GetPathName()))
        ReportODBC("Successfully replay SQL file.");
    else
        ReportODBC("Fail to replay SQL file.");
}

// ---- Repost Data.

void CQuorixDoc::OnUpdateRepostData(CCmdUI* /*pCmdUI*/)
{
}

void CQuorixDoc::OnRepostData()
{
    CRepostRequest request;
    request.from = request.to = CTime::GetCurrentTime();
    if (!GetProjectServices().AskRepostWindow(request))
        return;
    BOOL bDone = FALSE;
    if (request.bSendToFile) {
        const int nResult = RepostToFile(request.strFileName, request.from, request.to);
        if (nResult < 0)
            return;
        bDone = nResult != 0;
    } else {
        bDone = m_ODBC.RepostData(GetPathName(), DataSrcList(), request.from, request.to);
    }
    if (bDone)
        DocMessageBox("Done.", MB_OK | MB_ICONINFORMATION);
    else
        DocMessageBox("Fail!", MB_OK | MB_ICONEXCLAMATION);
}

int CQuorixDoc::RepostToFile(const CString& path, CTime from, CTime to)
{
    if (::FileExists(path))
        ReportODBC("Overwriting sql file '%s'...", path);
    else
        ReportODBC("Creating new sql file '%s'...", path);
    CBaseFile file(path);
    CBaseFileReplace save(file);
    if (path.IsEmpty() || !save.Open()) {
        CString text;
        text.Format("Fail to open sql file '%s'.", path);
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    CString dsnPart;
    CString connectPart;
    BOOL bDone = TRUE;
    if (m_ODBC.IsOpen() && m_ODBC.GetDSNString(dsnPart, connectPart))
        bDone = file.WriteLine(dsnPart);
    if (bDone)
        bDone = m_ODBC.RepostData(GetPathName(), DataSrcList(), from, to, &file);
    if (!bDone)
        return 0;
    if (!save.Commit()) {
        ReportODBC("%s", save.GetErrorText());
        return 0;
    }
    return 1;
}

// ---- Field notes.

void CQuorixDoc::OnAddFieldNote()
{
    FieldNoteRec note;
    if (GetProjectServices().AskFieldNote(*this, note))
        AddFieldNote(note);
}

BOOL CQuorixDoc::AddFieldNoteFromDialog(LPCTSTR preset)
{
    FieldNoteRec note;
    note.m_strNote = preset;
    if (!GetProjectServices().AskFieldNote(*this, note))
        return FALSE;
    return AddFieldNote(note);
}

BOOL CQuorixDoc::AddFieldNote(const FieldNoteRec& note)
{
    if (m_ODBC.IsOpen()) {
        const CBoundSQL row = m_ODBC.BuildNoteInsertSQL(note.m_time, note.m_nType, note.m_strNote, note.m_strDetail,
                                                        ProjectTitleOf(GetPathName()));
        try {
            m_ODBC.ExecSQL(row);
        } catch (CDBException* e) {
            ReportODBC("ODBC: Fail inserting note.");
            m_ODBC.LogDBException(e);
            e->Delete();
            m_ODBC.AppendSQLBackup(GetPathName(), row.sql, row.params);
        }
    }
    CBaseFile file;
    if (!OpenFieldNoteFile(file))
        return FALSE;
    const BOOL bWritten = WriteLines(file, FieldNoteElementLines(note));
    if (!bWritten)
        GetDebugObj().DiagPrintf("Fail writing file '%s'.\r\n", file.GetPathName());
    file.Close();
    return bWritten;
}

CString CQuorixDoc::GetFieldNoteFilePath() const
{
    return GetProjectNoteFolder(GetPathName()) + "/" + kFieldNoteFileName;
}

BOOL CQuorixDoc::OpenFieldNoteFile(CBaseFile& file)
{
    const CString path = GetFieldNoteFilePath();
    file.SetFileName(path);
    const CString folder = GetProjectNoteFolder(GetPathName());
    if (!FolderExists(folder) && !::CreateDirectoryTree(folder))
        return FALSE;
    const BOOL bExists = ::FileExists(path);
    if (!file.OpenFile(CBaseFile::OpenWrite, TRUE)) {
        GetDebugObj().DiagPrintf("Fail opening file '%s'.\r\n", path);
        return FALSE;
    }
    if (!bExists && !WriteLines(file, FieldNoteHeaderLines(GetPathName(), CTime::GetCurrentTime()))) {
        file.Close();
        return FALSE;
    }
    return TRUE;
}

// ---- Small commands.

void CQuorixDoc::OnIdleCommand()
{
}

void CQuorixDoc::OnUpdateIdleCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
}

// ---- Customize Table Name: the names are kept in the project's data
// sources and parameters, so the project has changed once the dialog
// closed.

void CQuorixDoc::OnCustomizeTableName()
{
    if (GetProjectServices().RunCustomTableNames(*this))
        SetModifiedFlag(TRUE);
}

// The sheet changes the parameters in place; every view shows them anew
// (the same hint as a device change: names, units and precisions may
// all have changed).
void CQuorixDoc::OnCustomizeParmText()
{
    if (!m_bDoneInit)
        return;
    GetProjectServices().RunParmTextSheet(*this);
    UpdateAllViews(nullptr, kHintSelectedDevice);
}
