#pragma once
// The shell's answers to what the project document asks of it: the modes
// the command line set, and the project's own windows. Hooks whose windows
// do not exist yet keep the default answers of CProjectServices.

#include "project/CProjectServices.h"
#include "services/CDDEServer.h"

#include <memory>

class CQuorixCommandLineInfo;

class CShellProjectServices : public CProjectServices {
public:
    // The command line's modes, copied at start-up: simulation only when
    // no file name was given, the older project generation and the
    // run-mode alarms as given.
    void ApplyCommandLine(const CQuorixCommandLineInfo& info);
    void ResetModes();
    // The application sets simulation mode when it opens the first project.
    void SetSimulationMode(BOOL bOn) { m_bSimulation = bOn; }

    BOOL IsSimulationMode() override { return m_bSimulation; }
    BOOL IsQuorix5ProjectMode() override { return m_bQuorix5QPR; }
    BOOL IsLiveAlarmSwitchOn() override { return m_bLiveAlarm; }
    // The document's own evaluation through its live alarm view.
    void ProcessLiveAlarms(CQuorixDoc& doc) override;
    // The application's supervisor confirmation; a refusal is told with
    // string 62506. Without an application object every check passes.
    BOOL ConfirmSupervisor() override;

    // A CQPRDocMsgDlg owned by the document; null when no window can be
    // made (no window system, or the dialog would not create).
    std::unique_ptr<CDocMessageDisplay> CreateDocMsgDlg(CQuorixDoc& doc) override;
    // The Server Address dialog, modal.
    BOOL AskServerAddress(CString& address) override;

    // The main frame's background and quick tour; nothing while there is
    // no main frame.
    void ClearMainBackground() override;
    // The main frame's status bar panes of the device just read.
    void SetCommQualityPane(int nPercent) override;
    void SetSamplePane(DWORD nCount, DWORD nTotal) override;
    // The new project's file: the project file dialog as a save dialog, in
    // the Users folder; it asks before an existing file is replaced.
    CString AskNewProjectPath() override;
    void RunDataMarking(CQuorixDoc& doc) override;
    BOOL EditDataSrcGroups(CQuorixDoc& doc, int nMode, CGroupDataSrcArray& groups,
                           CGroupFloxwebInfoArray* pWebInfo) override;
    void ShowHelpPage(LPCTSTR page) override;
    // The basemap selected in the main frame's navigation panel.
    int GetSelectedCustView(CQuorixDoc& doc) override;
    void HideWalkthroughHelp() override;
    // Posted to the main frame, which passes them to the navigation panel.
    void SendNavBarMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    // The main frame's active MDI child is a report frame (its class is or
    // derives from the report template's CMirelReportFrame).
    BOOL IsReportWindowActive() override;
    // The navigation panel's site tree shows the project, or nothing.
    BOOL InitNavPanel(CQuorixDoc& doc) override;
    void DetachNavPanel() override;
    void HideCompanionViewerBar() override;
    BOOL RefreshNavPanel(CQuorixDoc& doc) override;
    // The panel's tree is built again when it shows this project.
    void RebuildSiteTree(CQuorixDoc& doc) override;
    // The Backup/Restore sheet in backup mode over the main window.
    INT_PTR RunBackupSheet(CQuorixDoc& doc, CBackupSheetData& data) override;
    // The project monitor: its sheet, and its e-mails through the program's
    // mail service (unattended, reported in the log).
    INT_PTR RunSysMonitorSheet(CQuorixDoc& doc, CSysMonSch& status, CSysMonSch& alert) override;
    int SendMonitorStatusMail(CQuorixDoc& doc) override;
    int SendMonitorAlertMail(CQuorixDoc& doc) override;
    void RunAlarmManager(CQuorixDoc& doc) override;
    // The keyboard's Shift key, as the window system last saw it.
    BOOL IsShiftKeyDown() override;
    // The device selection dialog and the new device's parameter selection
    // come with the setup windows (SetupSheetHooks.h); without them nothing
    // is chosen.
    int ChooseDevice(CQuorixDoc& doc, const CStringArray& names) override;
    // The project setup wizard comes with the setup windows: until then it
    // is cancelled.
    INT_PTR RunProjectSetupSheet(CQuorixDoc& doc) override;
    INT_PTR RunNewDeviceWizard(CQuorixDoc& doc) override;
    BOOL SelectNewDeviceParms(CDWordArray& ids) override;

    // The prompts of the data commands and the unique-id commands, modal
    // over the main window.
    BOOL AskImportFilePath(CString& path) override;
    BOOL AskGlobalIntervals(LONG& lSampleSec, LONG& lLogSec) override;
    // The registered sample and log interval dialog; FALSE without one.
    BOOL AskPelkIntervals(int& nSampleSec, int& nLogSec) override;
    BOOL RunPelkCmdQueue(CQuorixDoc& doc) override;
    BOOL AskUniqueID(CUniqueIDInput& input) override;
    BOOL AskText(const CString& heading, const CString& prompt, CString& text) override;
    // The main frame's pause of the first open project; the document's own
    // while there is no main frame.
    BOOL SaveAutoInterrogationPause(CQuorixDoc& doc) override;
    BOOL PauseAutoInterrogation(CQuorixDoc& doc) override;
    BOOL RestoreAutoInterrogationPause(CQuorixDoc& doc) override;
    // After File > Save: the INI settings (not in report-only mode) and the
    // configuration file; a failed write is logged.
    void SaveAppSettings() override;
    // The basemap name prompt over the default name.
    BOOL AskCustViewName(CString& name) override;
    // The Custom View Manager comes with the custom-view windows: until
    // then the user is told so and it ends as Exit.
    int RunCustViewManager(CQuorixDoc& doc, int& nSelected) override;
    // The pages' frames and views, on the application's custom-view
    // template; each page view asks its own save question before the
    // project closes.
    BOOL HasCustViewTemplate() override;
    CFrameWnd* CreateCustViewFrame(CQuorixDoc& doc) override;
    void ShowCustViewFrame(CFrameWnd& frame, UINT nMsg, CCustViewInfo& info) override;
    void BringFrameToTop(CFrameWnd& frame) override;
    void DestroyFrame(CFrameWnd& frame) override;
    BOOL IsCustViewEditing(CFrameWnd& frame) override;
    void SendCustViewCommand(CFrameWnd& frame, UINT nID) override;
    BOOL CustomViewsMayClose(CQuorixDoc& doc) override;
    // The "Setup Parameter" sheet; nothing without the pages' dialogs.
    void RunParmTextSheet(CQuorixDoc& doc) override;
    // Report links of map pictures and page components: the application's
    // report template opens the file, or brings its open window forward.
    BOOL HasReportTemplate() override;
    BOOL OpenReportFile(LPCTSTR path) override;
    void NewReportNamed(LPCTSTR projectPath) override;
    BOOL RunGraphProperty(CQuorixDoc& doc) override;

    // The project database's dialogs (ODBC Setup, the data source chooser,
    // the repost's Time Limit) and the field note dialog; the note file is
    // checked by opening it as a note is added.
    BOOL RunODBCSetup(CQuorixDoc& doc, CODBCDBase& db, BOOL& bPreview) override;
    BOOL RunCustomTableNames(CQuorixDoc& doc) override;
    BOOL ChooseODBCDataSource(CString& connect) override;
    BOOL AskFieldNote(CQuorixDoc& doc, FieldNoteRec& note) override;
    BOOL AskRepostWindow(CRepostRequest& request) override;
    BOOL CheckFieldNoteFile(CQuorixDoc& doc) override;
    CString GetFieldNotePath(CQuorixDoc& doc) override;

    // ---- Threshold alarms: the main frame's dispatch and executors, and
    // the rain totals with their alarms after an interrogation; nothing
    // while there is no main frame.
    int OnAlarmStateChange(CParmAlarm& alarm, CQuorixDoc& doc) override;
    void RetryAlarmActions(CParmAlarm& alarm, CQuorixDoc& doc) override;
    void DeactivateAlarm(CParmAlarm& alarm) override;
    BOOL IsAnyAlarmActive() override;
    void ResetAlarmExecutors() override;
    void UpdateRainTotals(CQuorixDoc& doc) override;

    // ---- The data service: the first project open takes the main
    // frame's server and builds its device topics; they follow the
    // project's devices; the project hands it back for the next one.
    void RegisterDDETopics(CQuorixDoc& doc) override;
    void UpdateDDETopic(CQuorixDoc& doc, int nIndex) override;
    void ReturnDDEServer(CQuorixDoc& doc) override;
    // The server the project holds, or null (for tests).
    CDDEServer* GetProjectDDEServer(const CQuorixDoc& doc) const;

private:
    // Builds the topics again when the project's devices changed.
    void FollowDDEDevices(CQuorixDoc& doc);

    std::unique_ptr<CDDEServer> m_pDdeServer;
    const CQuorixDoc* m_pDdeDoc = nullptr;
    BOOL m_bSimulation = FALSE;
    BOOL m_bQuorix5QPR = FALSE;
    BOOL m_bLiveAlarm = FALSE;
};

// The one instance start-up registers.
CShellProjectServices& GetShellProjectServices();
