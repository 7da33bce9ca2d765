#include "shell/CQuorixApp.h"

#include "core/ProgramPaths.h"
#include "core/SecretCompare.h"
#include "core/ShippedProject.h"
#include "core/ShellServices.h"
#include "core/ui/FileDialogs.h"
#include "drivers/instruments/sondes/SondeImportFilePrompt.h"
#include "datasrc/CAcquisitionServices.h"
#include "model/DevLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/CView.h"
#include "platform/win/ProcessPriority.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"
#include "project/CQuorixDoc.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CMirelReportFrame.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/document/ReportTemplateClasses.h"
#include "shell/AppStartup.h"
#include "shell/CAppDevLibs.h"
#include "shell/CAppMainFrameHooks.h"
#include "widgets/CustViewHooks.h"
#include "shell/CAppOrraSettings.h"
#include "shell/CAppParmLibs.h"
#include "shell/CAppShellServices.h"
#include "shell/CDataDoc.h"
#include "shell/CDataView.h"
#include "shell/CInstanceChannel.h"
#include "shell/CMainFrame.h"
#include "shell/CMyMultiDocTemplate.h"
#include "shell/terminal/TerminalTemplates.h"
#include "shell/COpenChoiceDlg.h"
#include "shell/CRunDevOpView.h"
#include "shell/CQDTFrame.h"
#include "shell/CQPRFrame.h"
#include "shell/CShellProjectServices.h"
#include "shell/CStopSignalWatcher.h"
#include "shell/CUnattendedResponder.h"
#include "shell/StopSignalDocumentClose.h"

#include <QGuiApplication>
#include <QMdiSubWindow>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

const char* const kAppProgramName = "quorix";

// The priority classes of the settings' values 1 to 6.
constexpr DWORD kPriorityClassOfSetting[] = {
    REALTIME_PRIORITY_CLASS,     HIGH_PRIORITY_CLASS,         ABOVE_NORMAL_PRIORITY_CLASS,
    NORMAL_PRIORITY_CLASS,       BELOW_NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS,
};

// One kind of file OpenDocumentFile accepts by its extension, in the order
// the extensions are looked for.
struct OpenKind {
    const char* upperExt;
    // Refusal while the kind has no template in this program.
    const char* missingText;
    // Refusal while its one document is open; null when any number may be.
    const char* busyText;
};

constexpr OpenKind kOpenKinds[] = {
    {".QPR", nullptr, "Please close existing project before opening a new one."},
    {".TF3", "Thermo Tracefinder Modbus files (.tf3) are not available yet in this version.",
     "Please close existing Thermo Tracefinder Modbus before opening a new one."},
    {".CHR", "Chromeleon Modbus files (.chr) are not available yet in this version.",
     "Please close existing Chromeleon Modbus before opening a new one."},
    {".HSR", "Dorevor VirevUZ Modbus files (.hsr) are not available yet in this version.",
     "Please close existing Dorevor VirevUZ Modbus before opening a new one."},
    {".QRP", "Quorix report files (.qrp) are not available yet in this version.", nullptr},
    // A data file the user opens shows as its chart, any number at a time.
    {".QDT", "Quorix data files (.qdt) are not available yet in this version.", nullptr},
};

constexpr const char* kNoProjectTemplateText = "NULL QPRDocTemplate.";
constexpr const char* kUnknownFileTypeText = "Unknow file type.  Only .qpr and .qrp files can be drag-and-drop.";

// An extension counts only after the first character of the path.
bool NamesExtension(const CString& upperPath, const char* upperExt)
{
    return upperPath.Find(upperExt, 1) > 0;
}

// A data file by its name, and not a project: opening by extension looks
// for ".QPR" first.
bool IsDataFilePath(const CString& path)
{
    CString upper(path);
    upper.MakeUpper();
    return NamesExtension(upper, ".QDT") && !NamesExtension(upper, ".QPR");
}

// A laboratory server's file by its name, and not a project.
bool IsServerFilePath(const CString& path)
{
    CString upper(path);
    upper.MakeUpper();
    if (NamesExtension(upper, ".QPR"))
        return false;
    return NamesExtension(upper, ".HSR") || NamesExtension(upper, ".TF3") || NamesExtension(upper, ".CHR");
}

// A report window is minimised inside the main window's MDI area, where its
// frame lives; only a top-level frame is minimised on the desktop.
void MinimiseReportFrame(CFrameWnd* frame)
{
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame); child != nullptr && child->GetSubWindow() != nullptr)
        child->GetSubWindow()->showMinimized();
    else if (frame != nullptr)
        frame->ShowWindow(SW_MINIMIZE);
}

// The kinds the recent-file list holds: projects and Dorevor server files.
bool IsRecentProjectKind(const CString& path)
{
    CString upper(path);
    upper.MakeUpper();
    return NamesExtension(upper, ".QPR") || NamesExtension(upper, ".HSR");
}

} // namespace

IMPLEMENT_DYNAMIC(CQuorixApp, COXSkinnedApp)

CQuorixApp::CQuorixApp(ProgramOptions options)
    : COXSkinnedApp("Quorix")
    , m_options(std::move(options))
    , m_pShellServices(std::make_unique<CAppShellServices>(*this))
    , m_pFrameHooks(std::make_unique<CAppMainFrameHooks>(*this))
    , m_pParmLibs(std::make_unique<CAppParmLibs>())
    , m_pDevLibs(std::make_unique<CAppDevLibs>())
{
}

CQuorixApp::~CQuorixApp()
{
    if (m_pCustViewTemplate != nullptr && GetCustViewTemplate() == m_pCustViewTemplate)
        SetCustViewTemplate(nullptr);
    UnregisterServices();
}

CQuorixApp* GetQuorixApp()
{
    return dynamic_cast<CQuorixApp*>(AfxGetApp());
}

CMainFrame* CQuorixApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

CTime CQuorixApp::GetCurrentTime() const
{
    return CTime::GetCurrentTime();
}

// ---------------------------------------------------------------------------
// Start-up

BOOL CQuorixApp::InitInstance()
{
    m_bStartupComplete = FALSE;
    AnswerForAbsentUser();
    if (!ParseCommandLine())
        return FALSE;
    if (HandOverToRunningCopy())
        return FALSE;
    if (!CheckInstanceLimit())
        return FALSE;
    m_bFixMaws = m_cmdInfo.m_bFixMaws;
    m_bOlderProjectGen = m_cmdInfo.m_bQuorix5QPR;
    m_bReportOnly = m_cmdInfo.m_bReportOnly;
    m_bQLVAlarm = m_cmdInfo.m_bQLVAlarm;

    // From here on the core's messages and log are the application's.
    SetShellServices(m_pShellServices.get());
    if (!MakeTempFolder())
        return FailStartup(kLogFolderFailedText);
    OpenLogFile();
    SetSettingsHost(&m_settingsHost);
    m_settings.StartUp();
    RegisterServices();
    ApplyCommandLine();
    if (!LoadLibraries() || !LoadResources())
        return FALSE;
    CopySampleProject();
    m_version.Load();
    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(kRecentFileCount);
    CreateReportMRUList(kRecentFileCount);
    ApplySkin();
    AddDocTemplates();
    if (!CreateMainFrame())
        return FALSE;
    HideMenuWhenAsked();
    m_bStartupComplete = TRUE;

    if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated)
        return TRUE;
    if (!m_bReportOnly && !ShowOpenChoice())
        m_bStartProjectFailed = !OpenStartProject(m_cmdInfo) &&
                                m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen;
    ShowMainWindow();
    if (m_bOpenAutoloadReports)
        OpenAutoloadReports();
    StartPriority();
    WatchStopSignal();
    if (m_options.quitAfterStart)
        m_pMainWnd->PostMessage(WM_CLOSE);
    return TRUE;
}

BOOL CQuorixApp::HandOverToRunningCopy()
{
    if (m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileOpen || m_cmdInfo.m_strFileName.IsEmpty())
        return FALSE;
    m_bHandedOver = CInstanceChannel::HandOverFile(CInstanceChannel::DefaultName(), m_cmdInfo.m_strFileName);
    return m_bHandedOver;
}

// Every copy takes its slot, also one started with the limit off, so that
// the copies started after it count it. A refused copy writes nothing of
// its own: its one line goes to the running copies' log, to say why it
// ended.
BOOL CQuorixApp::CheckInstanceLimit()
{
    m_instanceManager.SetLockFolder(GetTempFolder().GetString());
    m_instanceManager.SetMaxAllowedInstances(m_cmdInfo.m_nMaxInstances > 0 ? m_cmdInfo.m_nMaxInstances : 0, FALSE);
    const BOOL bExceeded = m_instanceManager.CheckMaxAllowedInstances(TRUE);
    if (!m_instanceManager.GetError().empty())
        std::fprintf(stderr, "%s: the running copies cannot be counted (%s); no limit applies\n", kAppProgramName,
                     m_instanceManager.GetError().c_str());
    if (!bExceeded)
        return TRUE;
    CString message;
    message.Format("Max instances allow = %d;current number of intances = %d",
                   m_instanceManager.GetMaxAllowedInstances(), m_instanceManager.GetNumberOfInstances());
    m_logFile.SetFileName(MakeProgramFilePath("quorix.log"));
    m_logFile.SetEnabled(TRUE);
    FailStartup(message);
    m_logFile.SetEnabled(FALSE);
    return FALSE;
}

// SIGTERM closes the main window as a user would, so a program run without
// a screen can be ended with its exit sequence. The system's stop asks
// nobody: questions are answered as for an absent user, a modified document
// is saved to its file or, never saved, closes without its changes (the
// answer that changes nothing, Cancel, would refuse the close for good),
// and a close that has not ended the program by the deadline ends it there.
void CQuorixApp::WatchStopSignal()
{
    m_pStopSignalWatcher = std::make_unique<CStopSignalWatcher>();
    m_pStopSignalWatcher->SetOnStopRequested([this] {
        m_logFile.Log("Stop signal: the program closes without asking.");
        AfxSetUnaskedCloseHandler(CloseDocumentOnStopSignal);
        if (AfxGetModalResponder() == nullptr) {
            m_bUnattended = TRUE;
            m_pUnattendedResponder = std::make_unique<CUnattendedResponder>();
            AfxSetModalResponder(m_pUnattendedResponder.get());
        }
    });
    m_pStopSignalWatcher->SetOnDeadline(CStopSignalWatcher::kStopDeadlineMs, [this] {
        m_logFile.Log("Stop signal: the close did not end the program in time; it ends now.");
        std::_Exit(EXIT_FAILURE);
    });
    if (!m_pStopSignalWatcher->Watch())
        m_logFile.Log("Cannot watch for the stop signal: SIGTERM ends the program without its exit sequence.");
}

// Without a screen and without a test's responder nobody can answer a
// modal window: the program answers them itself and shows no start dialog.
void CQuorixApp::AnswerForAbsentUser()
{
    if (AfxCanAskUser())
        return;
    m_bUnattended = TRUE;
    m_pUnattendedResponder = std::make_unique<CUnattendedResponder>();
    AfxSetModalResponder(m_pUnattendedResponder.get());
}

BOOL CQuorixApp::ParseCommandLine()
{
    AfxParseCommandLine(m_cmdInfo, m_options.words);
    std::string error;
    if (!TakeSupervisorPassword(m_cmdInfo, m_options.askSupervisorPassword, error))
        return FailStartup(error.c_str());
    return TRUE;
}

// The debug switch, the priority digits and the project services' modes.
// Simulation mode is the start-time opening's to set (the start dialog
// leaves it off).
void CQuorixApp::ApplyCommandLine()
{
    ApplyStartupSwitches(m_cmdInfo, m_settings.GetAppProfile(), m_debugObj, GetShellProjectServices());
    SetSimulationMode(FALSE);
}

BOOL CQuorixApp::MakeTempFolder()
{
    CString folder = GetTempFolder();
    return FileExists(folder) || CreateDirectoryTree(folder);
}

// A log that cannot be written does not stop the program: it runs without
// one, and says so once.
void CQuorixApp::OpenLogFile()
{
    m_logFile.SetEnabled(FALSE);
    m_logFile.SetFileName(MakeProgramFilePath("quorix.log"));
    if (!m_logFile.OpenFile(CBaseFile::OpenWrite, TRUE)) {
        std::fprintf(stderr, "%s: cannot write the log file '%s' (%s); running without a log\n", kAppProgramName,
                     m_logFile.GetPathName().GetString(), std::strerror(errno));
        return;
    }
    m_logFile.Close();
    m_logFile.SetEnabled(TRUE);
    m_logFile.LogStart();
}

void CQuorixApp::CloseLogFile()
{
    m_logFile.LogStop();
}

// After the settings started: they register their own Orra settings, which
// ours stand in front of.
void CQuorixApp::RegisterServices()
{
    RegisterSubsystemServices();
    SetAcquisitionServices(this);
    SetSondeImportFilePrompt([] { return PromptTabExportFile(TRUE); });
    m_pOrraSettings = std::make_unique<CAppOrraSettings>(m_settings.GetOrraSettings(), *this);
    SetOrraSettings(m_pOrraSettings.get());
    SetMainFrameHooks(m_pFrameHooks.get());
    SetParmLibServices(m_pParmLibs.get());
    SetCalcParmDB(&m_pParmLibs->GetCalcParmDB());
    SetDevLibServices(m_pDevLibs.get());
    m_bServicesRegistered = TRUE;
}

void CQuorixApp::UnregisterServices()
{
    if (m_bServicesRegistered) {
        m_bServicesRegistered = FALSE;
        if (&GetDevLibServices() == m_pDevLibs.get())
            SetDevLibServices(nullptr);
        if (&GetParmLibServices() == m_pParmLibs.get())
            SetParmLibServices(nullptr);
        if (&GetCalcParmDB() == &m_pParmLibs->GetCalcParmDB())
            SetCalcParmDB(nullptr);
        SetMainFrameHooks(nullptr);
        if (&::GetOrraSettings() == m_pOrraSettings.get())
            SetOrraSettings(nullptr);
        if (GetAcquisitionServices() == this)
            SetAcquisitionServices(nullptr);
        SetSondeImportFilePrompt(nullptr);
        UnregisterSubsystemServices();
    }
    m_settings.ShutDown();
    if (&GetSettingsHost() == &m_settingsHost)
        SetSettingsHost(nullptr);
    if (&GetShellServices() == m_pShellServices.get())
        SetShellServices(nullptr);
    if (m_pUnattendedResponder != nullptr && AfxGetModalResponder() == m_pUnattendedResponder.get())
        AfxSetModalResponder(nullptr);
    if (AfxGetUnaskedCloseHandler() == CloseDocumentOnStopSignal)
        AfxSetUnaskedCloseHandler(nullptr);
}

// The parameter library, the ISCO table and the calculated-parameter
// library show their own messages when they fail and the program goes on
// without them; the device libraries are needed.
BOOL CQuorixApp::LoadLibraries()
{
    LoadParmLibraries();
    GetCalcParmDB().Load();
    DevLibLoadResult result = LoadDeviceLibraries();
    if (result != DevLibLoadResult::Loaded)
        return FailStartup(GetDevLibLoadMessage(result));
    return TRUE;
}

// The dialogs and the string table come from one resource folder: the
// program folder when it has its own, else the installed one.
BOOL CQuorixApp::LoadResources()
{
    std::string folder = FindShippedDataFolder("dialogs");
    CString errors;
    if (!FileExists((folder + "dialogs").c_str()))
        errors = CString(folder.c_str()) + "dialogs: no such folder";
    else if (AfxLoadResourceFolder(folder.substr(0, folder.size() - 1).c_str(), &errors))
        return TRUE;
    return FailStartup(CString("Fail to load the program's resources.\n") + errors);
}

// The sample the start dialog offers lies in the user's Users folder; a
// program folder that has none yet gets a copy of the shipped one. A copy
// that fails leaves the program running without the sample.
void CQuorixApp::CopySampleProject()
{
    std::string error;
    if (CopyShippedProject(kSampleProjectName, error))
        return;
    const std::string message = "Cannot copy the sample project: " + error;
    std::fprintf(stderr, "%s: %s\n", kAppProgramName, message.c_str());
    m_logFile.Log(message.c_str());
}

// The project and data-file templates, and the report template once the
// report view is registered; the other kinds of documents join with their
// subsystems.
void CQuorixApp::AddDocTemplates()
{
    m_pProjectTemplate = new CMultiDocTemplate(IDR_PROJECT, RUNTIME_CLASS(CQuorixDoc), RUNTIME_CLASS(CQPRFrame),
                                               RUNTIME_CLASS(CRunDevOpView));
    AddDocTemplate(m_pProjectTemplate);
    m_pDataFileTemplate = new CMultiDocTemplate(IDR_DATAFILE, RUNTIME_CLASS(CDataDoc), RUNTIME_CLASS(CQDTFrame),
                                                RUNTIME_CLASS(CDataView));
    AddDocTemplate(m_pDataFileTemplate);
    if (CRuntimeClass* pReportView = GetReportViewClass()) {
        m_pReportTemplate = new CMyMultiDocTemplate(ReportIds::IDR_REPORT, RUNTIME_CLASS(CMirelReportDoc),
                                                    RUNTIME_CLASS(CMirelReportFrame), pReportView);
        AddDocTemplate(m_pReportTemplate);
    }
    const CCustViewHooks& custViews = GetCustViewHooks();
    if (custViews.pFrameClass != nullptr && custViews.pViewClass != nullptr) {
        // Pages are frames and views on the project document itself.
        m_pCustViewTemplate = new CMultiDocTemplate(IDR_CUSTOMVIEW, RUNTIME_CLASS(CQuorixDoc),
                                                    custViews.pFrameClass, custViews.pViewClass);
        AddDocTemplate(m_pCustViewTemplate);
        SetCustViewTemplate(m_pCustViewTemplate);
    }
    AddTerminalTemplates();
    AddServerTemplates();
}

void CQuorixApp::AddTerminalTemplates()
{
    const CTerminalTemplates terminals = MakeTerminalTemplates();
    m_pSondeTermTemplate = terminals.pSonde;
    AddDocTemplate(m_pSondeTermTemplate);
    m_pTerminalTemplate = terminals.pGeneric;
    AddDocTemplate(m_pTerminalTemplate);
    m_pSontekTermTemplate = terminals.pSontek;
    AddDocTemplate(m_pSontekTermTemplate);
    m_pAirmarTermTemplate = terminals.pAirmar;
    AddDocTemplate(m_pAirmarTermTemplate);
}

CDocTemplate* CQuorixApp::GetTerminalTemplate(int nKind) const
{
    switch (nKind) {
    case CMainFrame::kDocSondeTerm:
        return m_pSondeTermTemplate;
    case CMainFrame::kDocTerminal:
        return m_pTerminalTemplate;
    case CMainFrame::kDocSontekTerm:
        return m_pSontekTermTemplate;
    case CMainFrame::kDocAirmarTerm:
        return m_pAirmarTermTemplate;
    default:
        return GetServerTemplate(nKind);
    }
}

BOOL CQuorixApp::CreateMainFrame()
{
    // The program ends when its main frame goes, not when the start dialog
    // closes while the frame is still hidden.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    auto* frame = new (std::nothrow) CMainFrame;
    if (frame == nullptr)
        return FailStartup(kMainFrameNotCreatedText);
    // A frame that does not load destroys its window, and with it itself.
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FailStartup(kMainFrameNotLoadedText);
    m_pMainWnd = frame;
    return TRUE;
}

// [Client] Menu 0: the user keeps the main menu bar hidden.
void CQuorixApp::HideMenuWhenAsked()
{
    CMainFrame* frame = GetMainFrame();
    if (frame != nullptr && !m_settings.GetAppProfile().m_bMenu && frame->GetMenu() != nullptr)
        frame->SetMenu(nullptr);
}

// Once shown, the window keeps the place and size the user gives it.
void CQuorixApp::ShowMainWindow()
{
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr || frame->IsWindowVisible())
        return;
    int nCmdShow = m_nCmdShow;
    frame->RestorePlacement(nCmdShow);
    frame->ShowWindow(nCmdShow);
    frame->UpdateWindow();
}

// The class in force now is what priority value 0 comes back to.
void CQuorixApp::StartPriority()
{
    const DWORD current = GetPriorityClass(GetCurrentProcess());
    if (current != 0)
        m_dwStartPriorityClass = current;
    SetNormalPriority();
}

BOOL CQuorixApp::FailStartup(LPCTSTR message)
{
    std::fprintf(stderr, "%s: %s\n", kAppProgramName, message);
    m_logFile.Log(message);
    // The unattended answer writes it to stderr a second time.
    if (!m_bUnattended)
        AfxMessageBox(message, MB_OK);
    return FALSE;
}

// ---------------------------------------------------------------------------
// Exit

BOOL CQuorixApp::IsIdleMessage(MSG* pMsg)
{
    // Looked at on every timer tick: the window is compared before its class.
    if (pMsg != nullptr && m_pMainWnd != nullptr && pMsg->hwnd == m_pMainWnd->m_hWnd &&
        m_pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame)) &&
        static_cast<const CMainFrame*>(m_pMainWnd)->IsTimerStageMessage(*pMsg))
        return FALSE;
    return COXSkinnedApp::IsIdleMessage(pMsg);
}

int CQuorixApp::ExitInstance()
{
    if (m_bStartupComplete) {
        SaveReportMRUList();
        // Report-only mode keeps the configuration and settings files.
        m_settings.SaveAtExit(m_bReportOnly);
        CloseLogFile();
    }
    UnregisterServices();
    GetShellProjectServices().ResetModes();
    m_instanceManager.Unregister();
    if (m_bHandedOver)
        return EXIT_CODE_OK;
    if (!m_bStartupComplete)
        return EXIT_CODE_STARTUP_FAILED;
    const int exitCode = CWinApp::ExitInstance();
    if (exitCode == EXIT_CODE_OK && m_options.quitAfterStart && m_bStartProjectFailed)
        return EXIT_CODE_OPEN_FAILED;
    return exitCode;
}

// ---------------------------------------------------------------------------
// Modes and priority

void CQuorixApp::SetSupervisorMode(BOOL bOn)
{
    m_dwModeFlags = bOn ? (m_dwModeFlags | kModeSupervisor) : (m_dwModeFlags & ~kModeSupervisor);
}

void CQuorixApp::SetSimulationMode(BOOL bOn)
{
    m_dwModeFlags = bOn ? (m_dwModeFlags | kModeSimulation) : (m_dwModeFlags & ~kModeSimulation);
    GetShellProjectServices().SetSimulationMode(bOn);
}

DWORD CQuorixApp::PriorityClassOfSetting(int nSetting) const
{
    if (nSetting < 1 || nSetting > static_cast<int>(std::size(kPriorityClassOfSetting)))
        return m_dwStartPriorityClass;
    return kPriorityClassOfSetting[nSetting - 1];
}

void CQuorixApp::SetProcessPriority(BOOL bInterrogating)
{
    const CAppProfile& profile = m_settings.GetAppProfile();
    const int nSetting = bInterrogating ? profile.m_nQuorixInterrogatePriority : profile.m_nQuorixNormalPriority;
    const DWORD priorityClass = PriorityClassOfSetting(nSetting);
    // Raising the priority needs privileges this user may not have; the
    // program then goes on at the priority it has.
    if (!SetPriorityClass(GetCurrentProcess(), priorityClass)) {
        CString text;
        text.Format("Fail setting the process priority class 0x%lX (setting %d).",
                    static_cast<unsigned long>(priorityClass), nSetting);
        m_logFile.Log(text);
    }
}

// ---------------------------------------------------------------------------
// Opening at start

void CQuorixApp::Tell(LPCTSTR text)
{
    m_pShellServices->MessageBox(text, MB_OK);
}

BOOL CQuorixApp::ShowOpenChoice()
{
    CAppProfile& profile = m_settings.GetAppProfile();
    if (!profile.m_bShowOpeningDialog)
        return FALSE;
    if (m_bUnattended) {
        // A run without a screen or a responder: the command line decides.
        m_logFile.Log("The start dialog is not shown: no one can answer it.");
        return FALSE;
    }
    if (m_cmdInfo.SaysWhatToOpen()) {
        // The user has chosen already; the setting stays for a plain start.
        m_logFile.Log("The start dialog is not shown: the command line says what to open.");
        return FALSE;
    }
    int bDoNotShowAgain = 0;
    for (bool bDone = false; !bDone;) {
        COpenChoiceDlg dlg;
        dlg.m_bDoNotShowAgain = bDoNotShowAgain;
        const int nChoice = static_cast<int>(dlg.DoModal());
        bDoNotShowAgain = dlg.m_bDoNotShowAgain;
        switch (nChoice) {
        case OPEN_CHOICE_SAMPLE_PROJECT: {
            const CString path = GetUsersFolder() + kSampleProjectName;
            if (FileExists(path)) {
                OpenDocumentFile(path);
                bDone = true;
            } else {
                CString text;
                text.Format("Sample project '%s' does not exist.", path.GetString());
                Tell(text);
            }
            break;
        }
        case OPEN_CHOICE_LAST_PROJECT: {
            const CString path = GetLastProjectPath();
            if (path.IsEmpty()) {
                Tell("Last project does not exist.");
            } else {
                OpenDocumentFile(path);
                bDone = true;
            }
            break;
        }
        case OPEN_CHOICE_NEW_PROJECT:
            OnNewProject();
            bDone = true;
            break;
        case OPEN_CHOICE_NO_PROJECT:
            bDone = true;
            break;
        default:
            break;
        }
    }
    profile.m_bShowOpeningDialog = bDoNotShowAgain ? FALSE : TRUE;
    // Opening a project brings its menu.
    HideMenuWhenAsked();
    return TRUE;
}

BOOL CQuorixApp::OpenStartProject(const CQuorixCommandLineInfo& info)
{
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        if (OpenDocumentFile(info.m_strFileName) == nullptr)
            return FALSE;
    } else if (info.m_nShellCommand != CCommandLineInfo::FileNew) {
        // Printing, DDE and unregistration are Windows shell requests.
        Tell("This request of the command line is not available in this version.");
        return FALSE;
    } else {
        SetSimulationMode(info.m_bSimulation);
        if (!info.m_bNoDoc && !info.m_bNewDoc && m_settings.GetAppProfile().m_bReloadFileOnOpen) {
            const CString last = GetLastProjectPath();
            const CString fallback = GetUsersFolder() + kDefaultProjectName;
            if (!last.IsEmpty())
                OpenDocumentFile(last);
            else if (FileExists(fallback))
                OpenDocumentFile(fallback);
        } else if (info.m_bNewDoc) {
            OnNewProject();
        } else if (info.m_bProjectFileGiven) {
            if (info.m_strProjectFile.IsEmpty())
                Tell("Empty project file name.");
            else if (!FileExists(info.m_strProjectFile))
                Tell("Project file not found.");
            else
                OpenDocumentFile(info.m_strProjectFile);
        }
    }
    // Case-sensitive and exact; a wrong password is ignored without a word.
    if (info.m_bPasswordGiven && SecretsEqual(info.m_strPassword, m_settings.GetAppCfg().GetSupervisorPassword()))
        SetSupervisorMode(TRUE);
    if (!info.m_bNoDoc)
        m_bOpenAutoloadReports = TRUE;
    return TRUE;
}

// The reports the user marked to open at start ([Report] AutoloadReportFile,
// or its numbered list), each minimised so that the project stays in front;
// a marked report that is gone is passed over.
BOOL CQuorixApp::OpenAutoloadReports()
{
    const CAppProfile& profile = m_settings.GetAppProfile();
    if (!profile.m_bAutoloadReport || m_pReportTemplate == nullptr)
        return FALSE;
    if (profile.m_AutoloadReportFiles.GetSize() > 0) {
        for (int i = 0; i < profile.m_AutoloadReportFiles.GetSize(); ++i)
            OpenAutoloadReport(profile.m_AutoloadReportFiles[i], profile.m_bShowAutoloadReport);
        return TRUE;
    }
    if (profile.m_strAutoloadReportFile.IsEmpty())
        return FALSE;
    return OpenAutoloadReport(profile.m_strAutoloadReportFile, profile.m_bShowAutoloadReport);
}

BOOL CQuorixApp::OpenAutoloadReport(const CString& path, BOOL bVisible)
{
    CString upper(path);
    upper.MakeUpper();
    if (upper.Right(4) != ".QRP" || !FileExists(path))
        return FALSE;
    CDocument* doc = m_pReportTemplate->OpenDocumentFile(path, bVisible);
    POSITION pos = doc != nullptr ? doc->GetFirstViewPosition() : nullptr;
    CView* view = pos != nullptr ? doc->GetNextView(pos) : nullptr;
    // A report kept hidden stays so: minimising would show it.
    if (view != nullptr && bVisible)
        MinimiseReportFrame(view->GetParentFrame());
    return TRUE;
}

CString CQuorixApp::GetLastProjectPath() const
{
    const CRecentFileList* list = GetRecentFileList();
    if (list == nullptr)
        return CString();
    for (int i = 0; i < list->GetCount(); ++i) {
        const CString path = (*list)[i];
        if (IsRecentProjectKind(path) && FileExists(path))
            return path;
    }
    return CString();
}

void CQuorixApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (lpszPathName == nullptr)
        return;
    if (IsRecentProjectKind(lpszPathName)) {
        CWinApp::AddToRecentFileList(lpszPathName);
        return;
    }
    CString upper(lpszPathName);
    upper.MakeUpper();
    if (NamesExtension(upper, ".QRP") && m_pReportMRUList != nullptr)
        m_pReportMRUList->Add(lpszPathName);
}

// ---------------------------------------------------------------------------
// Opening by extension

CDocument* CQuorixApp::RefuseOpen(LPCTSTR message)
{
    Tell(message);
    return nullptr;
}

CDocTemplate* CQuorixApp::TemplateOfKind(const char* upperExt) const
{
    if (std::strcmp(upperExt, ".QRP") == 0)
        return m_pReportTemplate;
    if (std::strcmp(upperExt, ".HSR") == 0)
        return GetServerTemplate(CMainFrame::kDocDorevor);
    if (std::strcmp(upperExt, ".TF3") == 0)
        return GetServerTemplate(CMainFrame::kDocTracefinder);
    if (std::strcmp(upperExt, ".CHR") == 0)
        return GetServerTemplate(CMainFrame::kDocChromeleon);
    return std::strcmp(upperExt, ".QDT") == 0 ? m_pDataFileTemplate : nullptr;
}

CDocument* CQuorixApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CString upper(lpszFileName != nullptr ? lpszFileName : "");
    upper.MakeUpper();
    for (const OpenKind& kind : kOpenKinds) {
        if (!NamesExtension(upper, kind.upperExt))
            continue;
        const bool bProject = &kind == &kOpenKinds[0];
        CDocTemplate* pTemplate = bProject ? m_pProjectTemplate : TemplateOfKind(kind.upperExt);
        if (pTemplate == nullptr) {
            if (bProject) {
                m_debugObj.DiagLine(kNoProjectTemplateText);
                return nullptr;
            }
            return RefuseOpen(kind.missingText);
        }
        if (kind.busyText != nullptr && pTemplate->GetDocumentCount() > 0)
            return RefuseOpen(kind.busyText);
        // A data file goes to its own template whatever follows its
        // extension, so that no other template reads it.
        if (pTemplate == m_pDataFileTemplate)
            return pTemplate->OpenDocumentFile(lpszFileName);
        return CWinApp::OpenDocumentFile(lpszFileName);
    }
    m_debugObj.DiagLine(kUnknownFileTypeText);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Commands

void CQuorixApp::OnNewProject()
{
    if (m_pProjectTemplate == nullptr)
        return;
    CMainFrame* frame = GetMainFrame();
    if (frame != nullptr) {
        frame->SetProjectSetupWallpaper();
        // From the start dialog the main window is not shown yet; the
        // project setup wizard that follows belongs in front of it.
        ShowMainWindow();
    }
    m_pProjectTemplate->OpenDocumentFile(nullptr);
    if (frame != nullptr)
        frame->ShowReportBar(FALSE);
}

void CQuorixApp::OnOpenProject()
{
    if (m_pProjectTemplate == nullptr)
        return;
    const CString path = PromptProjectFile(TRUE);
    if (path.IsEmpty())
        return;
    // The prompt's "All Files" lets a data file through: it opens as its
    // chart, as it does from the command line, not as a project it is not.
    if (IsDataFilePath(path) && m_pDataFileTemplate != nullptr) {
        m_pDataFileTemplate->OpenDocumentFile(path);
        return;
    }
    // A server file opens in its kind's window, as from the command line.
    if (IsServerFilePath(path)) {
        OpenDocumentFile(path);
        return;
    }
    m_pProjectTemplate->OpenDocumentFile(path);
}
