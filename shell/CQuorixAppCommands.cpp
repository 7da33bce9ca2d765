// The application object's menu commands: supervisor Lock and password,
// Restore, the Help commands and folders, the library files for other
// systems, and the Z-Node FR and ProbeCam utilities. The report commands
// and the recent-report list are in CQuorixAppReports.cpp.

#include "shell/CQuorixApp.h"

#include "core/CBaseFile.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ui/FileDialogs.h"
#include "platform/ui/CPageSetupDialog.h"
#include "model/CKiv_DevLib.h"
#include "model/CParmDB.h"
#include "model/DevLibServices.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CommonDialogs.h"
#include "programming/znode/CZNodeFRAutoAddrDlg.h"
#include "programming/znode/CZNodeFRTestInputDlg.h"
#include "programming/znode/CZNodeFRVerificationDlg.h"
#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "settings/ui/CSupervisorPwdDlg.h"
#include "shell/BackupCommands.h"
#include "shell/CAboutDlg.h"
#include "shell/CAppShellServices.h"
#include "shell/CStopSignalWatcher.h"
#include "shell/ZNodeFRNodeFile.h"
#include "widgets/DesktopOpener.h"
#include "widgets/DevicePageHooks.h"

#include <QGuiApplication>
#include <QString>
#include <QUrl>

BEGIN_MESSAGE_MAP(CQuorixApp, COXSkinnedApp)
    ON_COMMAND(ID_NEW_PROJECT, OnNewProject)
    ON_COMMAND(ID_OPEN_PROJECT, OnOpenProject)
    ON_COMMAND(ID_OPEN_PROJECT_AS_DATA, OnOpenProjectAsData)
    ON_COMMAND(ID_RESTORE, OnRestore)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_NEW_REPORT, OnNewReport)
    ON_COMMAND(ID_OPEN_REPORT, OnOpenReport)
    ON_COMMAND_RANGE(ID_RECENT_REPORT_FIRST, ID_RECENT_REPORT_LAST, OnOpenRecentReport)
    ON_UPDATE_COMMAND_UI(ID_RECENT_REPORT_FIRST, OnUpdateReportMRU)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_LOCK, OnLock)
    ON_UPDATE_COMMAND_UI(ID_LOCK, OnUpdateLock)
    ON_COMMAND(ID_SET_PASSWORD, OnSetPassword)
    ON_UPDATE_COMMAND_UI(ID_SET_PASSWORD, OnUpdateSetPassword)
    ON_COMMAND(ID_ABOUT, OnAppAbout)
    ON_COMMAND(ID_USER_GUIDE, OnUserGuide)
    ON_COMMAND(ID_CONTEXT_HELP, OnUserGuide)
    ON_COMMAND(ID_MAKER_WEBSITE, OnMakerWebsite)
    ON_COMMAND(ID_OLMA_WEBSITE, OnOlmaWebsite)
    ON_COMMAND(ID_OPEN_SYSTEM_FOLDER, OnOpenSystemFolder)
    ON_COMMAND(ID_OPEN_TMP_FOLDER, OnOpenTmpFolder)
    ON_COMMAND(ID_OPEN_USERS_FOLDER, OnOpenUsersFolder)
    ON_COMMAND(ID_CREATE_PARM_TAB_FILE, OnCreateParmTabFile)
    ON_COMMAND(ID_CREATE_DEV_TAB_FILE, OnCreateDevTabFile)
    ON_COMMAND(ID_CREATE_UNIT_CONV_FILE, OnCreateUnitConvFile)
    ON_COMMAND(ID_CREATE_PARM_LIB_FILE, OnCreateParmLibFile)
    ON_COMMAND(ID_CREATE_DEV_LIB_FILE, OnCreateDevLibFile)
    ON_COMMAND(ID_ZNODE_AUTO_ADDRESS, OnZNodeAutoAddress)
    ON_COMMAND(ID_ZNODE_VERIFICATION, OnZNodeVerification)
    ON_COMMAND(ID_PROBECAM_DISPLAY, OnProbeCamDisplay)
END_MESSAGE_MAP()

// What the Create ... File commands write: the save dialog's default name,
// extension, filter and title, and the writer.
struct CQuorixApp::LibraryFileKind {
    const char* defaultName;
    const char* extension;
    const char* filter;
    const char* title;
    BOOL (*write)(LPCTSTR path);
};

namespace {

constexpr const char* kTabFilter = "Tab separated files (*.tsv)|*.tsv|All Files (*.*)|*.*||";
constexpr const char* kSemicolonFilter = "Semicolon separated files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr const char* kBinaryFilter = "Tab separated files (*.bin)|*.bin|All Files (*.*)|*.*||";

BOOL WriteParmTab(LPCTSTR path)
{
    return GetParmDB().WriteParmTabFile(path);
}

BOOL WriteUnitConv(LPCTSTR path)
{
    return GetParmDB().WriteUnitConvFile(path);
}

BOOL WriteParmLibBin(LPCTSTR path)
{
    return GetParmDB().WriteParmLibBinFile(path);
}

BOOL WriteDevTab(LPCTSTR path)
{
    const CKiv_DevLib* devLib = GetDevLibServices().GetDevLib();
    return devLib != nullptr && devLib->WriteDevLibTabFile(path);
}

BOOL WriteDevLibBin(LPCTSTR path)
{
    const CKiv_DevLib* devLib = GetDevLibServices().GetDevLib();
    return devLib != nullptr && devLib->WriteDevLibBinFile(path);
}

// The web addresses the Help commands open are settings; only web pages
// are opened, so an address of another kind cannot start anything else.
bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

int CQuorixApp::Ask(LPCTSTR text, UINT nType)
{
    return m_pShellServices->MessageBox(text, nType);
}

// ---------------------------------------------------------------------------
// Supervisor mode

BOOL CQuorixApp::ConfirmSupervisor()
{
    const CString stored = m_settings.GetAppCfg().GetSupervisorPassword();
    // The system's stop signal stands for the supervisor's consent: nobody
    // may be there to give the password, and the close must go through.
    if (stored.IsEmpty() || IsSupervisorMode() || CStopSignalWatcher::IsStopRequested())
        return TRUE;
    CEnterSupervisorPwdDlg dlg(stored);
    return dlg.DoModal() == IDOK ? TRUE : FALSE;
}

void CQuorixApp::OnLock()
{
    if (IsSupervisorMode()) {
        SetSupervisorMode(FALSE);
        return;
    }
    CEnterSupervisorPwdDlg dlg(m_settings.GetAppCfg().GetSupervisorPassword());
    if (dlg.DoModal() == IDOK)
        SetSupervisorMode(TRUE);
}

// The item is checked while the program is locked.
void CQuorixApp::OnUpdateLock(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsSupervisorMode() ? 0 : 1);
}

// The new password reaches the configuration file at exit.
void CQuorixApp::OnSetPassword()
{
    CSupervisorAccess access(m_settings.GetAppCfg());
    access.ChangePassword(nullptr);
}

void CQuorixApp::OnUpdateSetPassword(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---------------------------------------------------------------------------
// Opening a file as data

// The project prompt, and whatever is chosen read as a data file: a file
// that is none says so in the data window's own message.
void CQuorixApp::OnOpenProjectAsData()
{
    if (m_pDataFileTemplate == nullptr)
        return;
    const CString path = PromptProjectFile(TRUE);
    if (path.IsEmpty())
        return;
    m_pDataFileTemplate->OpenDocumentFile(path);
}

void CQuorixApp::OnRestore()
{
    RunRestoreCommand(m_pMainWnd);
}

// ---------------------------------------------------------------------------
// Help

void CQuorixApp::OnAppAbout()
{
    CAboutDlg dlg(m_version);
    dlg.DoModal();
}

void CQuorixApp::OnUserGuide()
{
    // The build makes the guide from docs/user and ships it with the other
    // data: beside the program in the build tree, under share/quorix when
    // installed. A copy in the program folder is opened first.
    const CString path = MakeShippedFilePath(kUserGuideName);
    if (!FileExists(path)) {
        CString text;
        text.Format("Missing user guide file '%s'.", path.GetString());
        Tell(text);
        return;
    }
    CString text;
    text.Format("No program of the desktop opened the user guide '%s'.  A PDF viewer is needed to read it.",
                path.GetString());
    OpenOnDesktop(LocalFileUrl(path), text);
}

void CQuorixApp::OpenOnDesktop(const QUrl& url, const CString& failText)
{
    // The program may have ended its run by the time the desktop answers.
    auto tellLater = [failText] {
        if (auto* pApp = dynamic_cast<CQuorixApp*>(AfxGetApp()))
            pApp->TellDesktopFailure(failText);
    };
    if (!GetDesktopOpener().OpenWatched(url, tellLater))
        TellDesktopFailure(failText);
}

void CQuorixApp::TellDesktopFailure(const CString& failText)
{
    m_logFile.Log(failText);
    Tell(failText);
}

void CQuorixApp::OpenWebsite(const CString& address)
{
    const QUrl url(QString::fromUtf8(address.GetString()), QUrl::StrictMode);
    CString text;
    if (!IsWebAddress(url)) {
        text.Format("The web site address '%s' of the settings is not an http or https address.", address.GetString());
        m_logFile.Log(text);
        Tell(text);
        return;
    }
    text.Format("No web browser of the desktop opened '%s'.", address.GetString());
    OpenOnDesktop(url, text);
}

void CQuorixApp::OnMakerWebsite()
{
    OpenWebsite(m_settings.GetAppProfile().m_strMakerWebsiteURL);
}

void CQuorixApp::OnOlmaWebsite()
{
    OpenWebsite(m_settings.GetAppProfile().m_strOlmaWebsiteURL);
}

void CQuorixApp::OpenFolder(const CString& folder, LPCTSTR missingFormat)
{
    CString text;
    if (!FileExists(folder)) {
        text.Format(missingFormat, folder.GetString());
        Tell(text);
        return;
    }
    text.Format("No file manager of the desktop opened the folder '%s'.", folder.GetString());
    OpenOnDesktop(LocalFileUrl(folder), text);
}

void CQuorixApp::OnOpenSystemFolder()
{
    OpenFolder(GetSystemFolder(), "Missing System folder '%s'.");
}

void CQuorixApp::OnOpenTmpFolder()
{
    OpenFolder(GetTempFolder(), "Missing Tmp folder '%s'.");
}

void CQuorixApp::OnOpenUsersFolder()
{
    OpenFolder(GetUsersFolder(), "Missing Users folder '%s'.");
}

// ---------------------------------------------------------------------------
// Library files for the web data service and the logger

// FALSE when the file exists and the user does not want it overwritten.
BOOL CQuorixApp::ConfirmOutputFile(const CString& path)
{
    if (!FileExists(path))
        return TRUE;
    return Ask("File exist.  Do you want to overwrite?", MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE : FALSE;
}

// A writer that fails is told as such, never as done.
void CQuorixApp::CreateLibraryFile(const LibraryFileKind& kind)
{
    CFileDialog dlg(FALSE, kind.extension, kind.defaultName, OFN_HIDEREADONLY, kind.filter, nullptr);
    dlg.m_ofn.lpstrTitle = kind.title;
    if (dlg.DoModal() != IDOK)
        return;
    const CString path = dlg.GetPathName();
    if (path.IsEmpty() || !ConfirmOutputFile(path))
        return;
    if (kind.write(path)) {
        Ask("Done!", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString text;
    text.Format("Fail writing '%s'.", path.GetString());
    m_logFile.Log(text);
    Ask(text, MB_OK | MB_ICONEXCLAMATION);
}

void CQuorixApp::OnCreateParmTabFile()
{
    CreateLibraryFile({"FloxwebLIVE_tbl_parmdb.tsv", "tsv", kTabFilter, "Generate FloxwebLIVE Parm File", WriteParmTab});
}

void CQuorixApp::OnCreateDevTabFile()
{
    CreateLibraryFile({"FloxwebLIVE_tbl_devdb.tsv", "tsv", kTabFilter, "Generate FloxwebLIVE Dev File", WriteDevTab});
}

void CQuorixApp::OnCreateUnitConvFile()
{
    CreateLibraryFile({"FloxwebLIVE_tbl_unitconv.csv", "csv", kSemicolonFilter,
                       "Generate FloxwebLIVE Unit Conversion File", WriteUnitConv});
}

void CQuorixApp::OnCreateParmLibFile()
{
    CreateLibraryFile({"ParmLib.bin", "bin", kBinaryFilter, "Generate LB700 ParmLib File", WriteParmLibBin});
}

void CQuorixApp::OnCreateDevLibFile()
{
    CreateLibraryFile({"DevLib.bin", "bin", kBinaryFilter, "Generate LB700 DevLib File", WriteDevLibBin});
}

// ---------------------------------------------------------------------------
// Z-Node FR and ProbeCam utilities

void CQuorixApp::OnZNodeAutoAddress()
{
    CZNodeFRAutoAddrDlg dlg(AfxGetMainWnd());
    dlg.DoModal();
}

void CQuorixApp::OnProbeCamDisplay()
{
    if (const auto run = GetDevicePageHooks().runProbeCam) {
        run(AfxGetMainWnd());
        return;
    }
    Tell("The ProbeCam display dialog is not available yet in this version.");
}

// With Shift held the nodes are made up for a test run.
void CQuorixApp::OnZNodeVerification()
{
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        VerifyZNodesFromInput();
    else
        VerifyZNodesFromFile();
}

void CQuorixApp::VerifyZNodesFromInput()
{
    CZNodeFRTestInputDlg input(AfxGetMainWnd());
    if (input.DoModal() != IDOK)
        return;
    CZNodeFRVerificationDlg dlg(AfxGetMainWnd());
    dlg.SetTestMode(TRUE);
    for (const ZNodeFRNode& node :
         ZNodeFRNodeFile::MakeTestNodes(static_cast<int>(input.m_nNodes), input.m_nFirstAddr))
        dlg.AddNode(static_cast<DWORD>(node.nSerialNumber), node.byModbusAddr);
    dlg.DoModal();
}

// The node file is checked line by line; the verification writes its two
// CSV files beside it, named after it and the time.
void CQuorixApp::VerifyZNodesFromFile()
{
    const CString path = PromptCsvFile(TRUE);
    if (path.IsEmpty())
        return;
    CString text;
    if (!FileExists(path)) {
        text.Format("File '%s' does not exist.", path.GetString());
        Tell(text);
        return;
    }
    CBaseFile file(path);
    if (!file.OpenFile(CBaseFile::OpenRead)) {
        text.Format("Fail to open file '%s'.", path.GetString());
        Tell(text);
        return;
    }
    const CTime now = CTime::GetCurrentTime();
    for (const char* kind : {"verification", "raw"}) {
        const CString output = ZNodeFRNodeFile::OutputPath(path, kind, now);
        if (!FileExists(output))
            continue;
        text.Format("File '%s' already exist.  Append?", output.GetString());
        if (Ask(text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            file.Close();
            return;
        }
    }
    const ZNodeFRNodeFile::Contents contents =
        ZNodeFRNodeFile::Read(file, [this](const CString& line) { m_debugObj.DiagLine(line); });
    file.Close();

    if (contents.nBadEntries > 0) {
        text.Format("There are '%d' bad entry in the ZNodeFR serial number/modbus address file.  See the diagnostic "
                    "output window and fix the problem before continuing.",
                    contents.nBadEntries);
        Tell(text);
        return;
    }
    if (contents.nodes.empty()) {
        Tell("There is no good entry in the ZNodeFR serial number/modbus address file.  Please fix the problem "
             "before continuing.");
        return;
    }
    text.Format("Found '%d' Z-Node FR.  Is this correct?", static_cast<int>(contents.nodes.size()));
    if (Ask(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CZNodeFRVerificationDlg dlg(AfxGetMainWnd());
    for (const ZNodeFRNode& node : contents.nodes)
        dlg.AddNode(static_cast<DWORD>(node.nSerialNumber), node.byModbusAddr);
    dlg.SetOutputFile(ZNodeFRNodeFile::OutputPath(path, "verification", now));
    dlg.SetRawFile(ZNodeFRNodeFile::OutputPath(path, "raw", now));
    dlg.DoModal();
}

// The setup chosen stays for the run: every print command after it prints
// on that printer with that paper, orientation and margins.
void CQuorixApp::OnFilePrintSetup()
{
    CPageSetupDialog dialog(m_pMainWnd);
    if (dialog.DoModal() == IDOK)
        AfxSetPrintSetup(dialog.GetSetup());
}
