#pragma once
// The program's one application object: start-up (InitInstance), the
// application modes, the document templates, the opening of documents by
// their extension and the exit sequence (ExitInstance).
//
// Start-up, in order: the command line, the temporary folder and the log
// file, the settings and the services the lower subsystems take from the
// shell, the device libraries, the resource files, the version record, the
// document templates, the main frame (with its "Diagnostic Output" bar),
// then what opens first: the start dialog when [General] ShowOpeningDialog
// is on, else the command line (file name, nodoc, newdoc, o<file>, sim,
// s<password>). A step that fails ends start-up with its message (a message
// box, always on stderr and in the log when the log is open). When no one
// can answer a modal window (no screen, no test responder), the program
// answers them itself (CUnattendedResponder) and shows no start dialog. Exit saves the settings and writes the log's stop banner
// only after a complete start-up.
//
// The application also holds the one acquisition status code that drivers
// set when an acquisition ends without data and data sources read to
// report the outcome (CAcquisitionServices); the communication layer's
// acquire result of the Orra settings is the same code.

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "datasrc/CAcquisitionServices.h"
#include "platform/ui/COXSkinnedApp.h"
#include "platform/ui/CWinApp.h"
#include "platform/win/COXInstanceManager.h"
#include "settings/CSettingsSet.h"
#include "shell/CModuleVersion.h"
#include "shell/CShellSettingsHost.h"
#include "shell/ProgramOptions.h"

#include <memory>

class QUrl;
class CAppDevLibs;
class CAppParmLibs;
class CAppMainFrameHooks;
class CAppOrraSettings;
class CAppShellServices;
class CDocTemplate;
class CMainFrame;
class CRecentFileList;
class CStopSignalWatcher;
class CUnattendedResponder;

class CQuorixApp : public COXSkinnedApp, public CAcquisitionServices {
    DECLARE_DYNAMIC(CQuorixApp)
public:
    // Resources of the main frame and of the project template.
    static constexpr UINT IDR_MAINFRAME = 118;
    static constexpr UINT IDR_PROJECT = 119;
    static constexpr UINT IDR_DATAFILE = 139;
    static constexpr UINT IDR_CUSTOMVIEW = 260;
    // Commands of the application object.
    static constexpr UINT ID_NEW_PROJECT = 57600;
    static constexpr UINT ID_OPEN_PROJECT = 57601;
    static constexpr UINT ID_OPEN_PROJECT_AS_DATA = 32799;
    static constexpr UINT ID_RESTORE = 32784;
    // File > Print Setup: the page setup the print commands then use.
    static constexpr UINT ID_FILE_PRINT_SETUP = 57606;
    static constexpr UINT ID_NEW_REPORT = 32796;
    static constexpr UINT ID_OPEN_REPORT = 32797;
    static constexpr UINT ID_RECENT_REPORT_FIRST = 36147;
    static constexpr UINT ID_RECENT_REPORT_LAST = 36162;
    static constexpr UINT ID_LOCK = 32780;
    static constexpr UINT ID_SET_PASSWORD = 32781;
    static constexpr UINT ID_ABOUT = 57664;
    static constexpr UINT ID_USER_GUIDE = 35974;
    static constexpr UINT ID_CONTEXT_HELP = 57669;
    static constexpr UINT ID_MAKER_WEBSITE = 32802;
    static constexpr UINT ID_OLMA_WEBSITE = 35963;
    static constexpr UINT ID_OPEN_SYSTEM_FOLDER = 36371;
    static constexpr UINT ID_OPEN_TMP_FOLDER = 36369;
    static constexpr UINT ID_OPEN_USERS_FOLDER = 36370;
    static constexpr UINT ID_CREATE_PARM_TAB_FILE = 36401;
    static constexpr UINT ID_CREATE_DEV_TAB_FILE = 36426;
    static constexpr UINT ID_CREATE_UNIT_CONV_FILE = 36436;
    static constexpr UINT ID_CREATE_PARM_LIB_FILE = 36428;
    static constexpr UINT ID_CREATE_DEV_LIB_FILE = 36427;
    static constexpr UINT ID_ZNODE_AUTO_ADDRESS = 36407;
    static constexpr UINT ID_ZNODE_VERIFICATION = 36404;
    static constexpr UINT ID_PROBECAM_DISPLAY = 36405;

    // The report recent-file list: its place in the registry store, its
    // size and how long a path it shows.
    static constexpr const char* kReportMRUSection = "MRU Report List";
    static constexpr const char* kReportMRUEntry = "Report%d";
    static constexpr int kReportMRUDisplayLength = 30;
    // The user guide: shipped data made from docs/user at build time
    // (resources/CMakeLists.txt gives the file this name).
    static constexpr const char* kUserGuideName = "korvane_quorix_manual.pdf";

    // Mode flags.
    static constexpr DWORD kModeSupervisor = 1;
    static constexpr DWORD kModeSimulation = 2;

    // Start-up failures, with the texts the user is shown.
    static constexpr const char* kLogFolderFailedText =
        "Fail creating log file.  You must have 'write' access to Quorix main folder and subfolder.";
    static constexpr const char* kMainFrameNotCreatedText = "Fail to create MainFrame.";
    static constexpr const char* kMainFrameNotLoadedText = "Low system resource.  Fail loading MainFrame.";

    // The sample project of the start dialog and the default project, both
    // in the Users folder.
    static constexpr const char* kSampleProjectName = "Sample1.qpr";
    static constexpr const char* kDefaultProjectName = "default.qpr";
    // The registry key and the size of the recent-file list.
    static constexpr const char* kRegistryKey = "Korvane";
    static constexpr UINT kRecentFileCount = 4;

    explicit CQuorixApp(ProgramOptions options);
    ~CQuorixApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The main frame's timer stages leave the idle work to what they
    // change (CMainFrame::IsTimerStageMessage).
    BOOL IsIdleMessage(MSG* pMsg) override;
    // Opens a file by the kind its extension names (see the .cpp); null
    // when the file is refused or does not open.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // Projects (and Dorevor server files) go to the recent-file list; report
    // files to the recent-report list.
    void AddToRecentFileList(LPCTSTR lpszPathName) override;

    // ---- Modes.
    BOOL IsReportOnly() const { return m_bReportOnly; }
    BOOL IsOlderProjectGen() const { return m_bOlderProjectGen; }
    BOOL IsSimulationMode() const { return (m_dwModeFlags & kModeSimulation) != 0; }
    BOOL IsSupervisorMode() const { return (m_dwModeFlags & kModeSupervisor) != 0; }
    void SetSupervisorMode(BOOL bOn);
    void SetSimulationMode(BOOL bOn);
    BOOL IsStartupComplete() const { return m_bStartupComplete; }

    // ---- Process priority from [General] QuorixNormalPriority and
    // QuorixInterrogatePriority (1 to 6 a class, anything else the class in
    // force at start).
    void SetProcessPriority(BOOL bInterrogating);
    void SetNormalPriority() { SetProcessPriority(FALSE); }
    void SetInterrogatePriority() { SetProcessPriority(TRUE); }
    // The class a priority setting selects.
    DWORD PriorityClassOfSetting(int nSetting) const;

    // ---- Opening at start.
    // The start dialog; FALSE when [General] ShowOpeningDialog is off, no
    // one can answer the dialog or the command line says what to open, and
    // the command line decides instead.
    BOOL ShowOpenChoice();
    // What the command line asks to open; FALSE when its file did not open.
    BOOL OpenStartProject(const CQuorixCommandLineInfo& info);
    // The reports marked to open at start; FALSE when autoloading is off,
    // there is no report template or the one marked report does not count.
    BOOL OpenAutoloadReports();
    // One marked report: a .qrp file that exists opens, minimised.
    BOOL OpenAutoloadReport(const CString& path, BOOL bVisible);
    // The newest project (or Dorevor server file) of the recent-file list
    // that exists; empty when none does.
    CString GetLastProjectPath() const;

    // ---- Supervisor mode.
    // TRUE at once when no supervisor password is stored or supervisor mode
    // is on; otherwise TRUE only when the user enters the password. It
    // lets one command through and leaves the mode as it was.
    BOOL ConfirmSupervisor();

    // ---- Reports. Report windows come with the report subsystem; until
    // then the commands keep the recent-report list and say so.
    void NewReportNamed(LPCTSTR lpszName);
    // Creates the list of nSize recent reports and reads it (once; none
    // for 0).
    void CreateReportMRUList(UINT nSize);
    // Writes the list when there is one.
    void SaveReportMRUList();
    CRecentFileList* GetReportMRUList() const { return m_pReportMRUList.get(); }
    // Brings the window of the open report lpszPath (compared without
    // case) to the front; FALSE when none shows it.
    BOOL ActivateOpenReport(LPCTSTR lpszPath);

    // ---- Z-Node FR string verification: the nodes from a file the user
    // chooses (checked line by line), or a test run of nodes numbered
    // from 1.
    void VerifyZNodesFromFile();
    void VerifyZNodesFromInput();

    // ---- Commands.
    // A new project through the project template.
    afx_msg void OnNewProject();
    // The project-file prompt, then the project template opens the file
    // (not through OpenDocumentFile: the template and the document decide).
    afx_msg void OnOpenProject();
    afx_msg void OnOpenProjectAsData();
    afx_msg void OnRestore();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnNewReport();
    afx_msg void OnOpenReport();
    afx_msg void OnOpenRecentReport(UINT nID);
    afx_msg void OnUpdateReportMRU(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnLock();
    afx_msg void OnUpdateLock(CCmdUI* pCmdUI);
    afx_msg void OnSetPassword();
    afx_msg void OnUpdateSetPassword(CCmdUI* pCmdUI);
    afx_msg void OnAppAbout();
    afx_msg void OnUserGuide();
    afx_msg void OnMakerWebsite();
    afx_msg void OnOlmaWebsite();
    afx_msg void OnOpenSystemFolder();
    afx_msg void OnOpenTmpFolder();
    afx_msg void OnOpenUsersFolder();
    afx_msg void OnCreateParmTabFile();
    afx_msg void OnCreateDevTabFile();
    afx_msg void OnCreateUnitConvFile();
    afx_msg void OnCreateParmLibFile();
    afx_msg void OnCreateDevLibFile();
    afx_msg void OnZNodeAutoAddress();
    afx_msg void OnZNodeVerification();
    afx_msg void OnProbeCamDisplay();

    // ---- Objects the application owns.
    CDocTemplate* GetProjectTemplate() const { return m_pProjectTemplate; }
    CDocTemplate* GetDataFileTemplate() const { return m_pDataFileTemplate; }

    // Makes the skin the AppSkin setting names now current and, when that
    // changed it, repaints the views of every open project. FALSE when the
    // named skin is missing (the current one stays).
    BOOL SelectSkinFromSetting();
    CDocTemplate* GetReportTemplate() const { return m_pReportTemplate; }
    // The template of a terminal kind (CMainFrame::kDocSondeTerm and the
    // other three); null for any other kind.
    CDocTemplate* GetTerminalTemplate(int nKind) const;
    CMainFrame* GetMainFrame() const;
    CSettingsSet& GetSettings() { return m_settings; }
    CDebugObj& GetDebugObj() { return m_debugObj; }
    CLogFile& GetLogFile() { return m_logFile; }
    const CModuleVersion& GetVersionInfo() const { return m_version; }

    // ---- CAcquisitionServices: the one acquisition status code.
    int GetAcqStatusCode() const override { return m_nLastAcqStatus; }
    void SetAcqStatusCode(int nCode) override { m_nLastAcqStatus = nCode; }
    void SetAcquirePriority() override { SetInterrogatePriority(); }
    void SetIdlePriority() override { SetNormalPriority(); }
    CTime GetCurrentTime() const override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void AnswerForAbsentUser();
    BOOL ParseCommandLine();
    // A file to open goes to a copy of the program that already runs from
    // the same program folder, when one does; TRUE when it took the file.
    BOOL HandOverToRunningCopy();
    // Counts this copy among those of its program folder; FALSE (after
    // saying why) when the i<N> limit does not let it start.
    BOOL CheckInstanceLimit();
    void ApplyCommandLine();
    BOOL MakeTempFolder();
    void OpenLogFile();
    void CloseLogFile();
    void RegisterServices();
    void UnregisterServices();
    BOOL LoadLibraries();
    BOOL LoadResources();
    void CopySampleProject();
    void AddDocTemplates();
    void AddTerminalTemplates();
    // The laboratory servers' six templates, in server kind order.
    void AddServerTemplates();
    CDocTemplate* GetServerTemplate(int nDocKind) const;
    // Adds the program's own skin to the built-in ones and makes the one the
    // AppSkin setting names current.
    void ApplySkin();
    BOOL CreateMainFrame();
    void HideMenuWhenAsked();
    void ShowMainWindow();
    void StartPriority();
    void WatchStopSignal();

    // Tells the user why start-up ends; always FALSE.
    BOOL FailStartup(LPCTSTR message);
    // A refusal of OpenDocumentFile: a message box (OK); null.
    CDocument* RefuseOpen(LPCTSTR message);
    // The template of a kind other than the project; null while missing.
    CDocTemplate* TemplateOfKind(const char* upperExt) const;
    // A message box (OK) through the shell services.
    void Tell(LPCTSTR text);
    // A message box through the shell services, with its answer.
    int Ask(LPCTSTR text, UINT nType);
    // The commands' shared steps (CQuorixAppCommands.cpp).
    void OpenFolder(const CString& folder, LPCTSTR missingFormat);
    void OpenWebsite(const CString& url);
    // Hands the address to the desktop; when no program of the desktop
    // takes it, now or once the desktop has looked, the text is logged and
    // shown.
    void OpenOnDesktop(const QUrl& url, const CString& failText);
    void TellDesktopFailure(const CString& failText);
    struct LibraryFileKind;
    void CreateLibraryFile(const LibraryFileKind& kind);
    BOOL ConfirmOutputFile(const CString& path);
    CString ReportFolderToStart();

    ProgramOptions m_options;
    CQuorixCommandLineInfo m_cmdInfo;
    CDebugObj m_debugObj;
    CLogFile m_logFile;
    // Its slot is held while this copy runs.
    COXInstanceManager m_instanceManager{"Korvane-Quorix"};
    CSettingsSet m_settings;
    CShellSettingsHost m_settingsHost;
    CModuleVersion m_version;
    std::unique_ptr<CAppShellServices> m_pShellServices;
    std::unique_ptr<CAppMainFrameHooks> m_pFrameHooks;
    std::unique_ptr<CAppOrraSettings> m_pOrraSettings;
    std::unique_ptr<CAppParmLibs> m_pParmLibs;
    std::unique_ptr<CAppDevLibs> m_pDevLibs;
    std::unique_ptr<CUnattendedResponder> m_pUnattendedResponder;
    std::unique_ptr<CStopSignalWatcher> m_pStopSignalWatcher;

    CDocTemplate* m_pProjectTemplate = nullptr;
    std::unique_ptr<CRecentFileList> m_pReportMRUList;
    CDocTemplate* m_pDataFileTemplate = nullptr;
    // Null while no report view is registered.
    CDocTemplate* m_pReportTemplate = nullptr;
    // Null while no custom display page is registered.
    CDocTemplate* m_pCustViewTemplate = nullptr;
    // The terminal kinds' templates.
    CDocTemplate* m_pSondeTermTemplate = nullptr;
    CDocTemplate* m_pTerminalTemplate = nullptr;
    CDocTemplate* m_pSontekTermTemplate = nullptr;
    CDocTemplate* m_pAirmarTermTemplate = nullptr;
    CDocTemplate* m_pServerTemplates[6] = {};

    DWORD m_dwModeFlags = 0;
    BOOL m_bStartupComplete = FALSE;
    // The project the command line named did not open (a scripted start
    // ends with its own exit code).
    BOOL m_bStartProjectFailed = FALSE;
    BOOL m_bHandedOver = FALSE;
    BOOL m_bFixMaws = FALSE;
    BOOL m_bOlderProjectGen = FALSE;
    BOOL m_bReportOnly = FALSE;
    BOOL m_bQLVAlarm = FALSE;
    BOOL m_bOpenAutoloadReports = FALSE;
    BOOL m_bServicesRegistered = FALSE;
    // No one can answer a modal window (see AnswerForAbsentUser).
    BOOL m_bUnattended = FALSE;
    DWORD m_dwStartPriorityClass = 0x20; // NORMAL_PRIORITY_CLASS
    int m_nLastAcqStatus = 0;
};

// The running application object, or null.
CQuorixApp* GetQuorixApp();
