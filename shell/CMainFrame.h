#pragma once
// The program's one MDI main frame: its status bar panes, tool bars, the
// diagnostic output, the two timers that drive all periodic work, and the
// dispatch of alarm actions to the frame's alarm executors.
//
// Timer 14 (200 ms) runs a server stage (the laboratory Modbus servers'
// restarts and result files) and a main stage (every project's tick and
// database check, backups, reports, the remote-access port, the alarm
// executors, the display rotation, web posts, the project monitor and the
// menu re-hide countdown). Timer 15 (517 ms) commits pending panel edits.
// Device waits inside those steps pump messages, so a timer message can
// arrive while a stage still runs: each stage runs under a busy flag and a
// nested one does nothing. The server stage shares timer 15's flag.
//
// What belongs to later subsystems (templates, bars, executors, server
// documents, reports) comes through CMainFrameHooks.

#include "datasrc/CInterrogateSch.h"
#include "datasrc/CScheduler.h"
#include "platform/afx/CString.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/COXBitmapMenuOrganizer.h"
#include "platform/ui/COXStatusBar.h"
#include "shell/CBaseAlarmExe.h"
#include "shell/CMyBackgroundPainter.h"
#include "shell/CRemoteAccess.h"
#include "shell/CTrayIcon.h"
#include "widgets/MainFrameLink.h"

#include <QByteArray>

#include <array>
#include <memory>
#include <vector>

class CAlarmObj;
class CDDEServer;
class CDiagOutputSink;
class CInstanceChannel;
class COXSizeControlBar;
class CProjectTourDlg;
class CMainFrameHooks;
class CMenu;
class CQuorixDoc;
class CReportBarLink;
class CZentroBar;

class CMainFrame : public CMDIFrameWnd, public CMainFrameLink {
    DECLARE_DYNCREATE(CMainFrame)
public:
    // Timers and their periods.
    static constexpr UINT_PTR kMainTimerId = 14;
    static constexpr UINT kMainTimerMs = 200;
    static constexpr UINT_PTR kPanelTimerId = 15;
    static constexpr UINT kPanelTimerMs = 517;
    // Timer 14's main stage runs on a companion timer of timer 14's period
    // (CMainFrameTimers.cpp).
    static constexpr UINT_PTR kMainStageTimerId = 16;
    // Main stages between two periodic steps of the alarm executors.
    static constexpr int kExecutorTickStages = 6;

    // Bars and status-bar indicators.
    static constexpr UINT kStatusBarId = 59393;
    static constexpr UINT kIndicatorSample = 107;
    static constexpr UINT kIndicatorCommQuality = 108;
    static constexpr UINT kMainToolBarId = 32850;
    static constexpr UINT kAlarmToolBarId = 32851;
    static constexpr UINT kDeviceToolBarId = 32852;
    static constexpr UINT kFullScreenBarId = 32853;
    // Full screen: the command and its button, and Shift+Esc that leaves it.
    static constexpr UINT kCmdViewFullScreen = 32791;
    static constexpr UINT kCmdLeaveFullScreen = 35985;
    // Restores a project archive chosen in an open dialog.
    static constexpr UINT kCmdRestoreDatabase = 35973;
    static constexpr UINT kCmdCompactDataFile = 36325;
    // The advanced pop-up menu (Ctrl+Shift+Alt+A) at the mouse: menu 258.
    static constexpr UINT kCmdAdvancedPopup = 35976;
    static constexpr UINT kCmdSDI12Diag = 36303;
    // No menu item carries it.
    static constexpr UINT kCmdMawsDiag = 32805;
    static constexpr UINT IDR_ADVANCED_POPUP = 258;
    // Help > Check for Updates.
    static constexpr UINT kCmdCheckForUpdate = 36186;
    // Where the floating full-screen bar appears.
    static constexpr int kFullScreenBarX = 100;
    static constexpr int kFullScreenBarY = 100;
    // The project tour keeps this far from the frame's right and bottom
    // edges, and at least this far below its top.
    static constexpr int kTourRightMargin = 190;
    static constexpr int kTourBottomMargin = 50;
    static constexpr int kTourMinTopOffset = 400;
    // The program's icon.
    static constexpr UINT kIconResource = 118;
    // Strings of the panes and of the timer failure.
    static constexpr UINT kStrSamplePane = 62507;
    static constexpr UINT kStrCommQualityPane = 62508;
    static constexpr UINT kStrCommQualityNone = 62509;
    static constexpr UINT kStrTimerUnavailable = 62556;

    // Diagnostic output: longer texts are cut to this many characters and
    // marked.
    static constexpr int kDiagMaxChars = 497;
    static constexpr const char* kDiagTruncateMark = "...[truncate]";

    // Answer of the identity query, so another program can recognise this
    // program's main frame.
    static constexpr UINT kMsgQueryIdentity = 1165;
    static constexpr UINT kMsgForwardToActiveView = 1171;
    static constexpr LRESULT kIdentity = 0x51524958; // "QRIX"
    // From the project: the navigation panel selects device wParam.
    static constexpr UINT kMsgNavSelectDevice = 1157;
    // For the navigation bar: auto-interrogation runs (wparam TRUE) or is
    // paused, and a site tree item's state changed.
    static constexpr UINT kMsgNavAutoInterrogation = 1175;
    static constexpr UINT kMsgNavRefreshSite = 1192;

    // The docking panels, in the order the frame creates them.
    enum Panel : int {
        kPanelNavigation,
        kPanelBasemap,
        kPanelReport,
        kPanelZentro,
        kPanelCount
    };

    // The alarm executors, in the order the frame constructs them.
    enum AlarmExeKind : int {
        kExeSpeaker,
        kExeWaveFile,
        kExeFlashMsg,
        kExeSendMail,
        kExeCreateFile,
        kExeTriggerSampler,
        kExePulsePelkDIO,
        kExeDialPhone,
        kAlarmExeKindCount
    };
    // The laboratory Modbus-server kinds, in the order of the server stage.
    enum ServerKind : int {
        kServerDorevor,
        kServerBivio,
        kServerTFisher,
        kServerAgilent,
        kServerThermoTracefinder,
        kServerChromeleon,
        kServerKindCount
    };

    // Document kinds of later subsystems that the frame's commands open or
    // look for (CMainFrameHooks::GetDocTemplate).
    enum DocKind : int {
        kDocMapView,
        kDocCustView,
        kDocSondeTerm,
        kDocAirmarTerm,
        kDocTerminal,
        kDocSontekTerm,
        kDocDorevor,
        kDocBivio,
        kDocTFisher,
        kDocAgilent,
        kDocTracefinder,
        kDocChromeleon,
        kDocKindCount
    };

    CMainFrame();
    ~CMainFrame() override;

    // ---- Window placement from the [Window Attribute] settings, once,
    // before the frame is first shown; nCmdShow becomes the show command.
    void RestorePlacement(int& nCmdShow);
    // The normal rectangle when none is remembered: most of the screen.
    void GiveDefaultGeometry();

    // ---- Status bar panes.
    void SetStatusMsg(LPCTSTR text);
    void SetSamplePane(unsigned long nCount, unsigned long nTotal);
    void SetCommQualityPane(int nQuality);
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBar& GetMainToolBar() { return m_wndToolBar; }
    CToolBar& GetAlarmToolBar() { return m_wndAlarmToolBar; }
    CToolBar& GetDeviceToolBar() { return m_wndDeviceToolBar; }
    CToolBar* GetFullScreenBar() { return m_pFullScreenBar.get(); }
    // Puts the tool bars' pictures beside the menu items of their commands.
    COXBitmapMenuOrganizer& GetMenuOrganizer() { return m_menuOrganizer; }

    // ---- Full screen: the window covers the screen without the status bar
    // and the main tool bar; leaving brings both back and the window's
    // earlier place and size.
    BOOL IsFullScreen() const { return m_bFullScreen; }

    // ---- The device tool bar's images: those of an enabled device, or
    // with bDisabled those of a disabled one.
    void SetDeviceToolbarImages(BOOL bDisabled);
    BOOL IsDeviceToolbarDisabledSet() const { return m_bDeviceImagesDisabled; }

    // ---- Docking panels. Showing the basemap, report or companion-viewer
    // panel hides the other two.
    COXSizeControlBar* GetPanel(int nPanel) const;
    // The report panel's pages and the companion-viewer panel, as the
    // panels made at creation are (null when the hooks gave another kind);
    // they live as long as the frame.
    CReportBarLink* GetReportBarLink() const { return m_pReportBarLink; }
    CZentroBar* GetZentroBar() const { return m_pZentroBar; }
    // The window of the navigation panel that the project's messages go to;
    // without one (null) the frame lets them go.
    void SetNavPanelWnd(CWnd* pPanel) { m_pNavPanelWnd = pPanel; }
    CWnd* GetNavPanelWnd() const { return m_pNavPanelWnd; }
    void ShowReportBar(BOOL bShow);
    void ShowBasemapBar(BOOL bShow) override;
    BOOL IsBasemapBarVisible() const override;
    void ShowZentroBar(BOOL bShow);
    BOOL IsZentroBarVisible() const;
    // Shows page nPage of the instrument tool bar.
    void SetZentroBarPage(int nPage);
    // The project the instrument tool bar edits (null for none).
    void SetZentroBarDocument(CQuorixDoc* pDoc);

    // ---- The MDI background.
    void SetProjectSetupWallpaper();
    void ClearWallpaper();
    CMyBackgroundPainter& GetBackgroundPainter() { return m_backgroundPainter; }

    // ---- The project quick tour beside the frame.
    void ShowProjectTour(BOOL bShow);
    void PositionProjectTour();
    void ShowHelpPage(LPCTSTR lpszPage);
    CProjectTourDlg* GetProjectTour() const { return m_pProjectTour; }

    // ---- The DDE server, which the first project that opens takes and
    // gives back when it closes.
    std::unique_ptr<CDDEServer> TakeDdeServer();
    void ReturnDdeServer(std::unique_ptr<CDDEServer> pServer);
    BOOL HasDdeServer() const { return m_pDdeServer != nullptr; }

    // ---- The notification-area icon; it exists only where the desktop
    // has a notification area.
    CTrayIcon& GetTrayIcon() { return m_trayIcon; }
    BOOL OnQtEvent(QEvent* event) override;

    // Dropped files: opened as documents; in a report-only installation only
    // the report files among them.
    void OnDropFiles(const std::vector<CString>& paths);

    // ---- Other copies of the program hand their files to this one.
    CInstanceChannel* GetInstanceChannel() const { return m_pInstanceChannel.get(); }

    // ---- Diagnostic output, only once the frame is ready and while the
    // LogDiagnosticData setting is on. The printf form with no arguments
    // and DiagPrintLine show their text as it stands.
    template <class... Args>
    void DiagPrintf(const char* format, const Args&... args);
    void DiagPrintLine(LPCTSTR text);
    void ClearDiag();
    BOOL IsFrameReady() const { return m_bFrameReady; }

    // ---- Alarm dispatch.
    // Runs the alarm's actions and shows the alarm tool bar when it has
    // just become active; 1 then, else 0.
    int OnAlarmStateChange(CAlarmObj* pAlarm, CQuorixDoc* pDoc) override;
    // Runs each action of the alarm (with bRetryOnly, only those whose
    // earlier try failed and may be tried again); returns the number of
    // actions.
    int RunAlarmActions(CAlarmObj* pAlarm, CQuorixDoc* pDoc, BOOL bRetryOnly, AlarmRunCounts* pCounts = nullptr) override;
    // Withdraws the alarm from the executors of its actions; returns the
    // number of actions.
    int DeactivateAlarm(CAlarmObj* pAlarm);
    int IsAnyAlarmActive() const;
    void ResetAlarmExecutors();
    void ShowAlarmToolbar(BOOL bShow);
    CBaseAlarmExe* GetAlarmExecutor(int nKind) const;
    // The executor kind of an action type, or -1 when no executor takes it.
    static int ExecutorKindOfType(int nType);

    // ---- The first open project's automatic-interrogation pause, saved
    // and restored around a long command; 0 when no project is open.
    int SaveAutoInterrogationPause();
    int PauseAutoInterrogation();
    int RestoreAutoInterrogationPause();

    // ---- Display rotation over the first project's views and the report
    // documents.
    void SetupDisplayRotation();
    void RotateDisplay();
    int GetRotationIndex() const { return m_nRotateIndex; }
    const CScheduler& GetRotationSchedule() const { return m_RotateSch; }

    // ---- Timer stages, as the timers run them (also for tests).
    void RunServerStage();
    void RunMainStage();
    void RunPanelCommitStage();
    BOOL IsMainStageBusy() const { return m_bTimer14Busy; }
    // Timer 14 stands still while no laboratory server is set up (no
    // server document, no restart schedule armed): the server stage would
    // have nothing to do on any of its ticks.
    BOOL IsServerTimerPaused() const { return m_bServerTimerPaused; }
    // The messages of the timer stages (timers 14 and 15 and the main
    // stage's companion of timer 14). The tool bars and the status bar are not
    // updated for every such tick, only when a stage changed something:
    // noted a change of what the projects store, or brought other events
    // (a window, a device's answer).
    BOOL IsTimerStageMessage(const MSG& msg) const;
    BOOL IsPanelStageBusy() const { return m_bTimer15Busy; }
    const CInterrogateSch& GetRestartSchedule(int nKind) const { return m_RestartSch[static_cast<size_t>(nKind)]; }

    // ---- Remote-access serial command port (CMainFrameRemote.cpp): opened
    // at creation and after the settings dialog, closed with the frame.
    void RemoteAccessStep();
    int UploadDorevorFiles();
    BOOL OpenRemoteAccessPort();
    void CloseRemoteAccessPort();
    CRemoteAccess& GetRemoteAccess() { return *m_pRemoteAccess; }
    // Tests put a remote access with their own waits in place.
    void SetRemoteAccess(std::unique_ptr<CRemoteAccess> pRemoteAccess);

    // The open project documents and report documents, in template order.
    std::vector<CQuorixDoc*> GetProjectDocs();
    // pDoc is still one of the open projects (a step that pumps messages
    // may have closed it).
    BOOL IsOpenProject(const CQuorixDoc* pDoc);
    std::vector<CDocument*> GetReportDocs();

    // ---- Menu commands of the frame (CMainFrameCommands.cpp).
    static constexpr UINT kDiagOutputBarId = 59138;
    static constexpr UINT ID_VIEW_NAV_PANEL = 36046;
    static constexpr UINT ID_VIEW_DIAG_WINDOW = 35962;
    // Ctrl+Alt+O: the diagnostic window as its View item does.
    static constexpr UINT ID_VIEW_DIAG_WINDOW_KEY = 35975;
    static constexpr UINT ID_VIEW_MAIN_TOOLBAR = 59392;
    static constexpr UINT ID_VIEW_BASEMAP_TOOLS = 36173;
    static constexpr UINT ID_VIEW_REPORT_TOOLS = 36174;
    static constexpr UINT ID_VIEW_MAIN_MENU = 36329;
    static constexpr UINT ID_RESTORE_MAIN_MENU = 36328;
    static constexpr UINT ID_PREFERENCES = 32818;
    static constexpr UINT ID_NEW_REPORT = 32796;
    static constexpr UINT ID_OPEN_REPORT = 32797;

    static constexpr UINT ID_TOGGLE_ALARM_TOOLBAR = 36191;
    static constexpr UINT ID_INSTRUMENT_CONTROL = 36145;
    static constexpr UINT ID_TOGGLE_DEVICE_TOOLBAR = 36192;
    static constexpr UINT ID_WINDOW_TILE_VERT = 57652;

    // Hides the main menu bar ([Client] Menu := 0); nothing when hidden.
    void ToggleMainMenu();
    // Shows the menu of the active child frame, else the frame's own, again
    // ([Client] Menu := 1); nothing when a menu is shown.
    void RestoreMainMenu();
    // ---- Tools, terminals and servers (CMainFrameTools.cpp).
    static constexpr UINT ID_QUICK_UPLOAD = 36367;
    // The logger programming sheet and the timing dialog
    // (CMainFrameProgramming.cpp).
    static constexpr UINT ID_PELK_SETUP = 35971;
    static constexpr UINT ID_RADIO_SETUP = 36293;
    static constexpr UINT ID_PELK_CODE_UPDATE = 35972;
    static constexpr UINT ID_CODE_UPDATE_V2 = 36438;
    static constexpr UINT ID_AX485_SETUP = 36388;
    static constexpr UINT ID_STAGEMAX_SETUP = 36392;
    static constexpr UINT ID_APG_SETUP = 36402;
    static constexpr UINT ID_CAMERA_SETUP = 36399;
    static constexpr UINT ID_HOISTREL_SETUP = 36395;
    static constexpr UINT ID_R7_RTU_SETUP = 36437;
    // The logger diagnostic terminal: no menu holds it.
    static constexpr UINT ID_PELK_DIAG = 36302;
    static constexpr UINT ID_COMM_TIMING = 36034;
    static constexpr UINT ID_AX485_CODE_UPDATE = 36389;
    static constexpr UINT ID_SEND_SMS = 36381;
    static constexpr UINT ID_TEST_NO_OP = 32795;
    static constexpr UINT ID_TEST_NO_OP_2 = 36377;
    // The wave calculation test (WaveTestCommand.cpp).
    static constexpr UINT ID_TEST_WAVE_CALC = 36391;
    // The Orra and sonde link tests (CMainFrameLinkTests.cpp).
    static constexpr UINT ID_ORRA_COMM_TEST = 32819;
    static constexpr UINT ID_SONDE_UPLOAD_TEST = 32817;
    // The Kalesto measure test (CMainFrameLinkTests.cpp).
    static constexpr UINT ID_KALESTO_TEST = 32811;
    // Sensor Interface's Modbus ASCII register tests (CMainFrameModbusTests.cpp).
    static constexpr UINT ID_YSI6500_MODBUS = 32771;
    static constexpr UINT ID_MODBUS_ASCII = 36382;
    static constexpr UINT ID_ISCO2150_MODBUS = 36383;
    // The instrument test dialogs of Sensor Interface, as the program
    // registered them (CMainFrameTools.cpp).
    static constexpr UINT ID_YSI6500_RAW = 32772;
    static constexpr UINT ID_ISCO_DIAG = 35970;
    // No menu carries it.
    static constexpr UINT ID_YSI6500_DATASRC_DIAG = 32798;
    // The supervisor gate of the tools that need one: a supervisor passes,
    // and so does anyone in simulation mode for a tool that reaches no
    // device; a tool that programs a logger, a radio, an adapter or a
    // sensor always asks. A refusal is told (message 62506) and FALSE.
    BOOL PassSupervisorGate(BOOL bReachesDevices);
    // Whether nID is a tool behind the gate, and whether it reaches devices.
    static BOOL IsSupervisorTool(UINT nID, BOOL* pbReachesDevices = nullptr);

    // ---- Drop-down menus of the main tool bar (CMainFrameDropDown.cpp).
    static constexpr UINT ID_PRINT_PAGE_SETUP = 1444;
    static constexpr UINT ID_REPORT_MRU_FIRST = 36147;
    static constexpr UINT ID_PROJECT_MRU_FIRST = 57616;
    // Fills the pop-up of the New Report or Open Project button: its
    // command, then one item per slot of the matching recent-file list
    // (empty slots too, so the menu keeps its shape). FALSE for another
    // button, or while its list does not exist.
    BOOL BuildToolbarDropDownMenu(UINT nButton, CMenu& menu);
    // Shows that pop-up below the button's lower-left corner; the choice
    // comes back as a command. Returns 0, the notification's result.
    LRESULT OnToolbarDropDown(UINT nButton);
    // Gives the New Report and Open Project buttons their arrows.
    void AddToolbarDropDowns();

    // Commands nobody on the route handles but whose windows come later
    // (UnavailableCommands.h) are answered here, last.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnQueryIdentity(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForwardToActiveView(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNavSelectDevice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNavAutoInterrogation(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNavRefreshSite(WPARAM wParam, LPARAM lParam);
    afx_msg void OnViewNavPanel();
    afx_msg void OnUpdateViewNavPanel(CCmdUI* pCmdUI);
    afx_msg void OnViewBasemapTools();
    afx_msg void OnUpdateViewBasemapTools(CCmdUI* pCmdUI);
    afx_msg void OnViewDiagWindow();
    afx_msg void OnViewDiagWindowKey();
    afx_msg void OnUpdateViewDiagWindow(CCmdUI* pCmdUI);
    afx_msg void OnViewMainToolbar();
    afx_msg void OnUpdateViewMainToolbar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlwaysDisabled(CCmdUI* pCmdUI);
    // The frame's own toggle of the report side bar; the active report
    // handles the command first, so the menu never reaches this one.
    afx_msg void OnViewReportTools();
    afx_msg void OnUpdateViewMainMenu(CCmdUI* pCmdUI);
    afx_msg void OnPreferences();
    afx_msg void OnUpdatePreferences(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNewOrOpenProject(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNewOrOpenReport(CCmdUI* pCmdUI);
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg void OnViewFullScreen();
    afx_msg void OnRestoreDatabase();
    // Compacts one data file the user chooses (Ctrl+Alt+M).
    afx_msg void OnCompactDataFile();
    afx_msg void OnAdvancedPopup();
    // Takes file drags and drops; TRUE when the event was one of them.
    BOOL OnDropEvent(QEvent* event);
    afx_msg void OnCheckForUpdate();
    afx_msg void OnUpdateViewFullScreen(CCmdUI* pCmdUI);
    afx_msg void OnLeaveFullScreen();
    afx_msg void OnTrayOpen();
    afx_msg void OnQuickUpload();
    afx_msg void OnToggleAlarmToolbar();
    afx_msg void OnToggleDeviceToolbar();
    afx_msg void OnUpdateToggleAlarmToolbar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleDeviceToolbar(CCmdUI* pCmdUI);
    afx_msg void OnWindowTileVert();
    afx_msg void OnInstrumentControl();
    afx_msg void OnUpdateInstrumentControl(CCmdUI* pCmdUI);
    afx_msg void OnAx485CodeUpdate();
    afx_msg void OnPelkSetup();
    afx_msg void OnRadioSetup();
    afx_msg void OnPelkCodeUpdate();
    afx_msg void OnCodeUpdateV2();
    afx_msg void OnAx485Setup();
    afx_msg void OnStageMaxSetup();
    afx_msg void OnAPGSetup();
    afx_msg void OnCameraSetup();
    afx_msg void OnHoistrelSetup();
    afx_msg void OnR7RtuSetup();
    afx_msg void OnPelkDiag();
    afx_msg void OnOlderLoggerSetup();
    afx_msg void OnCommTiming();
    afx_msg void OnNoEffect();
    afx_msg void OnSondeTerminal();
    afx_msg void OnAirmarTerminal();
    afx_msg void OnTerminal();
    afx_msg void OnSontekTerminal();
    afx_msg void OnDorevorServer();
    afx_msg void OnBivioServer();
    afx_msg void OnTFisherServer();
    afx_msg void OnAgilentServer();
    afx_msg void OnTracefinderServer();
    afx_msg void OnChromeleonServer();
    afx_msg void OnTestWaveCalc();
    afx_msg void OnOrraCommTest();
    afx_msg void OnSondeUploadTest();
    // The Kalesto measure test (CMainFrameLinkTests.cpp).
    afx_msg void OnKalestoTest();
    // Sensor Interface: the Modbus ASCII register test dialogs.
    afx_msg void OnYsi6500Modbus();
    afx_msg void OnModbusAscii();
    afx_msg void OnISCO2150Modbus();
    afx_msg void OnYsi6500Raw();
    afx_msg void OnISCODiag();
    afx_msg void OnYsi6500DataSrcDiag();
    // The SDI-12 terminal of the Advanced menu, as the program registered
    // it (shell/DevicePageHooks.h).
    afx_msg void OnSDI12Diag();
    afx_msg void OnMawsDiag();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateStatusBar();
    BOOL CreateToolBars();
    void StartTimers();
    BOOL CreateFullScreenBar();
    BOOL CreatePanels();
    void CreateDdeServer();
    void CreateProjectTour();
    void ListenToOtherCopies();
    void LoadMainToolbarImages();
    void LoadDeviceToolbarImages();
    void ShowOnlyPanel(int nPanel, BOOL bShow);
    // Brings the window of the kind's open document to the top, else opens
    // one: a server kind its default file when it exists. A missing
    // template is told with missingText.
    void OpenOrActivateDocument(int nKind, LPCTSTR missingText);
    // The first open document of the quick-upload guard's kinds stops it
    // with its message; TRUE when none is open.
    BOOL QuickUploadMayRun();
    void EnterFullScreen();
    void LeaveFullScreen();
    void WritePane(int nIndex, LPCTSTR text);
    void StorePlacement();
    BOOL IsDiagOn() const;
    void DiagText(CString text);

    void ArmRestartSchedule(int nKind);
    void RunExecutorTicks();
    void RunMenuRehideStep();
    // The frame's own keys: Esc and Ctrl+Shift+Alt+Esc show a hidden main menu
    // again, Ctrl+Alt+M compacts a data file, Ctrl+Shift+Alt+A opens the
    // advanced popup, Ctrl+Alt+O toggles the diagnostic window and
    // Shift+Esc leaves full screen.
    void InstallCommandKeys();
    CControlBar* FindControlBar(UINT nID) const;
    void ToggleBar(CControlBar* pBar);
    void SayUnavailable(UINT nID);
    // "<what> is not available yet in this version."
    void SayUnavailableDialog(const char* what);
    // Opens a module's or smart sensor's setup dialog (OrraSetupCommands.h).
    BOOL OnOrraSetupCommand(UINT nID, AFX_CMDHANDLERINFO* pHandlerInfo);

    CMainFrameHooks& Hooks() const;

    std::array<std::unique_ptr<CBaseAlarmExe>, kAlarmExeKindCount> m_executors;
    int m_nExeTickCountdown = kExecutorTickStages;
    CDiagOutputSink* m_pDiagSink = nullptr;
    BOOL m_bFrameReady = FALSE;
    BOOL m_bFirstShow = TRUE;

    COXStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndAlarmToolBar;
    CToolBar m_wndDeviceToolBar;
    std::unique_ptr<CToolBar> m_pFullScreenBar;
    std::array<std::unique_ptr<COXSizeControlBar>, kPanelCount> m_panels;
    // Cast once when the panels are made: timer 15 asks for both every time.
    CReportBarLink* m_pReportBarLink = nullptr;
    CZentroBar* m_pZentroBar = nullptr;
    // Normal, hot and disabled looks of the main tool bar.
    std::array<CImageList, 3> m_mainToolbarImages;
    // Normal, hot and disabled looks of the device tool bar, for an enabled
    // device and for a disabled one.
    std::array<CImageList, 3> m_deviceImages;
    std::array<CImageList, 3> m_disabledDeviceImages;
    BOOL m_bDeviceImagesDisabled = FALSE;
    CMyBackgroundPainter m_backgroundPainter;
    // Deletes itself with its window.
    CProjectTourDlg* m_pProjectTour = nullptr;
    std::unique_ptr<CDDEServer> m_pDdeServer;
    std::unique_ptr<CInstanceChannel> m_pInstanceChannel;
    CTrayIcon m_trayIcon;
    COXBitmapMenuOrganizer m_menuOrganizer;

    BOOL m_bFullScreen = FALSE;
    QByteArray m_savedGeometry;
    CRect m_rcFullScreen;
    int m_nSamplePane = -1;
    int m_nCommQualityPane = -1;

    BOOL m_bTimer14Busy = FALSE;
    BOOL m_bServerTimerPaused = FALSE;
    // A server stage would find nothing to do.
    BOOL IsServerStageIdle();
    void PauseServerTimerIfIdle();
    void ResumeServerTimerIfNeeded();
    std::unique_ptr<CRemoteAccess> m_pRemoteAccess = std::make_unique<CRemoteAccess>();
    BOOL m_bTimer15Busy = FALSE;

    int m_nRotateIndex = 0;
    CScheduler m_RotateSch;
    std::array<CInterrogateSch, kServerKindCount> m_RestartSch;
    std::array<BOOL, kServerKindCount> m_bRestartArmed{};
    // How many of m_bRestartArmed are set.
    int m_nRestartArmedCount = 0;
    BOOL m_bSavedPause = FALSE;

    // A missing template is logged when it goes missing, not on every tick.
    BOOL m_bProjectTemplateMissing = FALSE;
    BOOL m_bReportTemplateMissing = FALSE;

    // The open projects and reports as last taken from their templates:
    // taken again only after a template's list of documents changed (a
    // document opened or closed) or the template is another, so that a
    // tick with nothing due walks no template.
    struct CDocListStamp {
        const CDocTemplate* pTemplate = nullptr;
        unsigned long long nChangeCount = 0;
        bool bTaken = false;
        // Notes the template and count; false when they are those of the
        // list already taken.
        bool Renew(const CDocTemplate* pNowTemplate, unsigned long long nNowCount);
    };
    const std::vector<CQuorixDoc*>& OpenProjects();
    const std::vector<CDocument*>& OpenReports();
    CDocListStamp m_projectsStamp;
    CDocListStamp m_reportsStamp;
    std::vector<CQuorixDoc*> m_openProjects;
    std::vector<CDocument*> m_openReports;
    // Copies of the lists for the passes of one main stage, whose steps may
    // pump messages and so close a document: taken at the stage's start and
    // again for a later pass only when a list changed meanwhile, in storage
    // kept between ticks so that a stage allocates nothing.
    std::vector<CQuorixDoc*> m_stageProjects;
    std::vector<CDocument*> m_stageReports;
    bool m_bStageListsTaken = false;
    unsigned long long m_nStageListCount = 0;
    void TakeStageLists();
    const std::vector<CQuorixDoc*>& StageProjects();
    const std::vector<CDocument*>& StageReports();
    // Still open: at once while no list changed since the copies were
    // taken, else looked up in the template again.
    BOOL IsStageProjectOpen(const CQuorixDoc* pDoc);
    BOOL IsStageReportOpen(const CDocument* pDoc);

    // Not owned; the panel clears it when it goes.
    CWnd* m_pNavPanelWnd = nullptr;
};

template <class... Args>
void CMainFrame::DiagPrintf(const char* format, const Args&... args)
{
    if (!IsDiagOn())
        return;
    if constexpr (sizeof...(Args) == 0) {
        DiagText(format != nullptr ? CString(format) : CString());
    } else {
        CString text;
        text.Format(format, args...);
        DiagText(text);
    }
}
