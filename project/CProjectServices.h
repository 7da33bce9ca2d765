#pragma once
// What the project document needs of the application shell: the application
// object's modes and version, the main frame's panes and bars, and the
// shell's windows that the document opens. The shell implements it and
// registers it at start-up; tests register their own. Until something is
// registered, a default stands in that behaves like a program without a
// main window: nothing is shown, every check passes, and nothing is asked.

#include "datasrc/BackupWindows.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>

class CDWordArray;
class CCustViewInfo;
class CFrameWnd;
class CGroupDataSrcArray;
class CStringArray;
class CODBCDBase;
class CParmAlarm;
struct FieldNoteRec;
class CGroupFloxwebInfoArray;
class CQuorixDoc;
class CSysMonSch;

// The project's modeless message dialog: one text and optional OK and
// Cancel buttons. A backup shows its progress in it.
class CDocMessageDisplay : public CBackupMessageWindow {
};

// What the backup sheet shows and what the user leaves in it: the project,
// the backup folder, the schedule's kind and its period or time, how much
// data, and the file chosen to restore.
struct CBackupSheetData {
    CString strProject;
    CString strFolder;
    int nKind = 0;
    int nValue = 0;
    int nScope = 0;
    CString strRestorePath;
};

// What the unique-id input dialog shows and what the user leaves in it:
// the prompt, the number, and the four sonde parameter replacements (DO
// mg/L, DO %, turbidity, chlorophyll) ticked or not.
struct CUniqueIDInput {
    CString strPrompt;
    int nValue = 0;
    BOOL bReplaceDO = FALSE;
    BOOL bReplaceDOPercent = FALSE;
    BOOL bReplaceTurbidity = FALSE;
    BOOL bReplaceChlorophyll = FALSE;
};

// What the repost's "Time Limit" dialog leaves: the window of sample times
// and, when the statements go to a file, its path.
struct CRepostRequest {
    CTime from;
    CTime to;
    BOOL bSendToFile = FALSE;
    CString strFileName;
};

class CProjectServices {
public:
    virtual ~CProjectServices() = default;

    // The command-line switch sim: simulated devices instead of real ones.
    virtual BOOL IsSimulationMode() { return FALSE; }
    // The program's version (major, minor, build) as the project file
    // records it; by default the version the program was built as.
    virtual void GetProgramVersion(int& nMajor, int& nMinor, int& nBuild);
    // The supervisor check of commands that change the project; FALSE when
    // the user could not confirm (the shell has shown its message then).
    virtual BOOL ConfirmSupervisor() { return TRUE; }

    // Projects of the older program generation are read without their site
    // tree (the command-line switch quorix5qpr).
    virtual BOOL IsQuorix5ProjectMode() { return FALSE; }

    // The project message dialog of a document, or null without windows.
    virtual std::unique_ptr<CDocMessageDisplay> CreateDocMsgDlg(CQuorixDoc&) { return nullptr; }

    // The main frame's status-bar panes of the device last interrogated.
    virtual void SetCommQualityPane(int /*nPercent*/) {}
    virtual void SetSamplePane(DWORD /*nCount*/, DWORD /*nTotal*/) {}
    // A window message to the main frame's navigation bar (for example
    // 1175: automatic interrogation running or paused).
    virtual void SendNavBarMessage(UINT /*nMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    // The active window of the main frame is a report window.
    virtual BOOL IsReportWindowActive() { return FALSE; }

    // A new project: the main window's background picture is cleared, the
    // user names the project file (empty when cancelled) and the project
    // setup wizard fills the project. Without a shell nothing is asked and
    // no project is made.
    virtual void ClearMainBackground() {}
    virtual CString AskNewProjectPath() { return CString(); }
    // The project setup wizard over the document, modal: its end,
    // CQuorixDoc::kWizardFinished when the user pressed Finish. Without a
    // shell it is cancelled (IDCANCEL, 2).
    virtual INT_PTR RunProjectSetupSheet(CQuorixDoc&) { return 2; }
    // The new-device wizard over the project; on Finish it hands what it
    // created to CQuorixDoc::AddWizardDevice. Its end as above; without a
    // shell it is cancelled.
    virtual INT_PTR RunNewDeviceWizard(CQuorixDoc&) { return 2; }
    // The parameter selection dialog of a new device whose parameters the
    // user names: TRUE on OK with the ids picked. Without a shell nothing
    // is picked.
    virtual BOOL SelectNewDeviceParms(CDWordArray& /*ids*/) { return FALSE; }
    // The data-marking dialog of the project, modal; without a shell
    // nothing is shown.
    virtual void RunDataMarking(CQuorixDoc&) {}
    // The group dialog in site (0) or interrogation-group (1) mode over the
    // given working copies, which it edits; TRUE when it ends with OK. The
    // web-data-service records come only with the sites. Without a shell
    // nothing is shown and nothing changes.
    virtual BOOL EditDataSrcGroups(CQuorixDoc&, int /*nMode*/, CGroupDataSrcArray&, CGroupFloxwebInfoArray*)
    {
        return FALSE;
    }

    // The windows and services a project connects to when it opens or is
    // made: the DDE topics of its devices, the navigation panel (FALSE when
    // it could not be set up), the chart tabs, the custom views that reopen
    // with the project and the help page of the sample project.
    virtual void RegisterDDETopics(CQuorixDoc&) {}
    // The newest readings of the device at the position, once its new data
    // are stored, go to the data service's clients; and the project hands
    // the service back when it closes or reloads. Without a shell there is
    // no service.
    virtual void UpdateDDETopic(CQuorixDoc&, int /*nIndex*/) {}
    virtual void ReturnDDEServer(CQuorixDoc&) {}
    virtual BOOL InitNavPanel(CQuorixDoc&) { return TRUE; }
    virtual void InitChartTabs(CQuorixDoc&) {}
    // The backup sheet in backup mode: IDCANCEL (2), IDOK (1), 1164 (Backup
    // Now) or 1162 (Restore Now). Without windows it is cancelled.
    virtual INT_PTR RunBackupSheet(CQuorixDoc&, CBackupSheetData&) { return 2; }
    virtual void ShowHelpPage(LPCTSTR /*page*/) {}
    // The project's field-note file can be opened (FALSE with its path).
    virtual BOOL CheckFieldNoteFile(CQuorixDoc&) { return TRUE; }
    virtual CString GetFieldNotePath(CQuorixDoc&) { return CString(); }

    // Client and server mode: by default the document's own, to the
    // server address it holds.
    virtual BOOL StartClient(CQuorixDoc& doc);
    virtual BOOL StartServer(CQuorixDoc& doc);
    // The Server Address dialog with the address filled in; FALSE when the
    // user cancelled. Without windows nobody answers: cancelled.
    virtual BOOL AskServerAddress(CString& /*address*/) { return FALSE; }

    // ---- Interrogation, the document tick and closing.
    // The time-window prompt of an interrogation ("Time Limit", both times
    // set to now beforehand); FALSE when the user cancelled. Without
    // windows there is nobody to ask: cancelled.
    virtual BOOL AskTimeWindow(CTime& /*from*/, CTime& /*to*/) { return FALSE; }
    // The document's own flashing warning message: show the text, clear
    // it, how many warnings are active, and one flash step.
    virtual void ShowWarningMessage(CQuorixDoc& /*doc*/, LPCTSTR /*text*/) {}
    virtual void ClearWarningMessage(CQuorixDoc& /*doc*/) {}
    virtual int GetWarningActiveCount(const CQuorixDoc& /*doc*/) { return 0; }
    virtual void FlashWarningStep(CQuorixDoc& /*doc*/) {}
    // After a run that brought new data: the rain totals and their alarms,
    // and the full post of the project to the web data service (by default
    // the document's own post of every device's new data).
    virtual void UpdateRainTotals(CQuorixDoc& /*doc*/) {}
    virtual void PostToWebDataService(CQuorixDoc& doc);
    // Client and server mode: the keep-alive ping to the server, the
    // clean-up of clients whose connection has ended, the quit request to
    // the server and the closing of the listening socket when the project
    // closes.
    virtual void PingServer(CQuorixDoc& doc);
    virtual void RemoveEndedClients(CQuorixDoc& doc);
    virtual void SendQuit(CQuorixDoc& doc);
    virtual void CloseServerSocket(CQuorixDoc& doc);
    // Sets the clock of every enabled logger whose clock-synchronisation
    // schedule is due: the document's AutoSyncPelkClocks.
    virtual void SyncLoggerClocks(CQuorixDoc& doc);
    // The command-line switch qlvalarm, and the live alarm view's
    // processing of the project's expression alarms.
    virtual BOOL IsLiveAlarmSwitchOn() { return FALSE; }
    virtual void ProcessLiveAlarms(CQuorixDoc& /*doc*/) {}
    // The project monitor's status and alert e-mails; the result of the
    // sending (0 when nothing was sent).
    virtual int SendMonitorStatusMail(CQuorixDoc& /*doc*/) { return 0; }
    virtual int SendMonitorAlertMail(CQuorixDoc& /*doc*/) { return 0; }
    // The "System Monitor" sheet over copies of the two monitor settings;
    // IDOK when the user accepted it.
    virtual INT_PTR RunSysMonitorSheet(CQuorixDoc& /*doc*/, CSysMonSch& /*status*/, CSysMonSch& /*alert*/)
    {
        return 2; // IDCANCEL
    }
    // The alarm manager of the project, modal.
    virtual void RunAlarmManager(CQuorixDoc& /*doc*/) {}
    // Asks every custom view of the document whether its drawing may be
    // closed (each asks the user itself); FALSE when one was cancelled.
    virtual BOOL CustomViewsMayClose(CQuorixDoc& /*doc*/) { return TRUE; }
    // Hides the main frame's walkthrough help window.
    virtual void HideWalkthroughHelp() {}
    // After a project closed (the document is gone): reset the main frame's
    // alarm executors and hide its alarm tool bar; empty the navigation
    // panel and the companion-viewer bar and drop their project; hide the
    // companion-viewer bar.
    virtual void ResetAlarmExecutors() {}
    virtual void DetachNavPanel() {}

    // ---- Threshold alarms and the main frame's alarm executors.
    // The state-change handling of one alarm: when it has just become
    // active its actions run; non-zero when they did. Without a main frame
    // nothing runs.
    virtual int OnAlarmStateChange(CParmAlarm& /*alarm*/, CQuorixDoc& /*doc*/) { return 0; }
    // Runs again the alarm's actions that failed, within the retry limit.
    virtual void RetryAlarmActions(CParmAlarm& /*alarm*/, CQuorixDoc& /*doc*/) {}
    // Withdraws the alarm from the executors (its device is going).
    virtual void DeactivateAlarm(CParmAlarm& /*alarm*/) {}
    // Whether any executor has an active alarm.
    virtual BOOL IsAnyAlarmActive() { return FALSE; }
    virtual void HideCompanionViewerBar() {}

    // ---- The site tree.
    // The navigation panel rebuilds its site tree from the project.
    virtual void RebuildSiteTree(CQuorixDoc& /*doc*/) {}
    // ---- Device commands.
    // The device selection dialog over the devices' names: the chosen
    // index, or -1 when cancelled. Without windows nobody chooses: -1.
    virtual int ChooseDevice(CQuorixDoc& /*doc*/, const CStringArray& /*names*/) { return -1; }
    // The Shift key is held while a command runs.
    virtual BOOL IsShiftKeyDown() { return FALSE; }
    // The main frame's device tool bar shows the images of an enabled, or
    // a disabled, selected device.
    virtual void ShowDeviceToolBarState(BOOL /*bEnabled*/) {}
    // ---- Data commands and unique ids.
    // The "Import Data" open-file dialog; FALSE when the user cancelled.
    virtual BOOL AskImportFilePath(CString& /*path*/) { return FALSE; }
    // The global sample and log interval dialog over the given values;
    // FALSE when cancelled.
    virtual BOOL AskGlobalIntervals(LONG& /*lSampleSec*/, LONG& /*lLogSec*/) { return FALSE; }
    // The loggers' sample and log interval dialog over the given values
    // (seconds); FALSE when cancelled.
    virtual BOOL AskPelkIntervals(int& /*nSampleSec*/, int& /*nLogSec*/) { return FALSE; }
    // The log interval command queue dialog of the project, modal; FALSE
    // when the program has no such dialog.
    virtual BOOL RunPelkCmdQueue(CQuorixDoc& /*doc*/) { return FALSE; }
    // The integer input dialog of a unique id, with its four sonde
    // parameter replacements; FALSE when cancelled.
    virtual BOOL AskUniqueID(CUniqueIDInput& /*input*/) { return FALSE; }
    // The text input dialog under a heading; FALSE when cancelled.
    virtual BOOL AskText(const CString& /*heading*/, const CString& /*prompt*/, CString& /*text*/) { return FALSE; }
    // The pause of automatic interrogation around the data-marking dialog:
    // the main frame keeps the first open project's flag, sets it and gives
    // it back, each FALSE when there is no project to do it for. Without a
    // main frame, the document's own flag.
    virtual BOOL SaveAutoInterrogationPause(CQuorixDoc& doc);
    virtual BOOL PauseAutoInterrogation(CQuorixDoc& doc);
    virtual BOOL RestoreAutoInterrogationPause(CQuorixDoc& doc);
    // ---- File > Save: after the project, the application's settings are
    // written (the INI settings unless the program runs report-only, then
    // the configuration file). Without a shell there is nothing to write.
    virtual void SaveAppSettings() {}

    // ---- Custom views (basemaps) and the web data service's maps.
    // The name of a new page, asked over the default (CPromptBasemapNameDlg);
    // FALSE when cancelled. Without windows nobody answers: cancelled.
    virtual BOOL AskCustViewName(CString& /*name*/) { return FALSE; }
    // The application's custom-view template, on which every page's frame
    // is made; without it no page opens.
    virtual BOOL HasCustViewTemplate() { return FALSE; }
    // A frame of that template on the document, not shown yet; null when
    // it could not be made.
    virtual CFrameWnd* CreateCustViewFrame(CQuorixDoc&) { return nullptr; }
    // The frame's initial update (visible), then the message (1167: start
    // the new page, 1168: load the page's file) with the record to its
    // active view.
    virtual void ShowCustViewFrame(CFrameWnd&, UINT /*nMsg*/, CCustViewInfo&) {}
    virtual void BringFrameToTop(CFrameWnd&) {}
    virtual void DestroyFrame(CFrameWnd&) {}
    // The edit-mode flag of the frame's custom view, and a command sent to
    // that view (36250 "Edit", 36055 "Edit custom view").
    virtual BOOL IsCustViewEditing(CFrameWnd&) { return FALSE; }
    virtual void SendCustViewCommand(CFrameWnd&, UINT /*nID*/) {}
    // The Custom View Manager over the document's pages: the id of the
    // button that ended it, with the selected index. Without windows it is
    // left at once (E&xit, 1856).
    virtual int RunCustViewManager(CQuorixDoc&, int& /*nSelected*/) { return 1856; }
    // The "Setup Parameter" sheet over the project's parameters, which it
    // changes in place. Without windows there is none.
    virtual void RunParmTextSheet(CQuorixDoc&) {}
    // The page selected in the navigation panel (an index into the
    // document's pages); -1 when none is, or there is no panel.
    virtual int GetSelectedCustView(CQuorixDoc&) { return -1; }
    // The navigation panel redone after pages came or went (after message
    // 1175); FALSE when it failed.
    virtual BOOL RefreshNavPanel(CQuorixDoc&) { return TRUE; }
    // Report links of the pages: the application's report template, and
    // opening a report file through it (an open report is brought forward).
    virtual BOOL HasReportTemplate() { return FALSE; }
    virtual BOOL OpenReportFile(LPCTSTR /*path*/) { return FALSE; }
    // A new report through the application's report template, made on the
    // named project (null: the user chooses one). Without windows nothing.
    virtual void NewReportNamed(LPCTSTR /*projectPath*/) {}
    // The graph property dialog over the project's parameters, which it
    // edits in place; TRUE when it ended with OK. Without windows nothing.
    virtual BOOL RunGraphProperty(CQuorixDoc&) { return FALSE; }

    // ---- Project database and field notes.
    // The ODBC Setup dialog over the connection's settings; TRUE when it
    // ended with OK, bPreview then holding its preview box. Without
    // windows: cancelled.
    virtual BOOL RunODBCSetup(CQuorixDoc&, CODBCDBase&, BOOL& /*bPreview*/) { return FALSE; }
    // The dialog of the custom table and field names and the table name
    // prefix; TRUE when it closed. Without windows: nothing.
    virtual BOOL RunCustomTableNames(CQuorixDoc&) { return FALSE; }
    // The driver manager of this platform has no data source dialog: the
    // shell's chooser lists the data sources (and can add one) and gives
    // the connect string of the one chosen; FALSE when cancelled.
    virtual BOOL ChooseODBCDataSource(CString& /*connect*/) { return FALSE; }
    // The field note dialog; FALSE when cancelled.
    virtual BOOL AskFieldNote(CQuorixDoc&, FieldNoteRec&) { return FALSE; }
    // The repost's "Time Limit" dialog; FALSE when cancelled.
    virtual BOOL AskRepostWindow(CRepostRequest&) { return FALSE; }

private:
    BOOL m_bSavedPause = FALSE;
};

// The registered services, else the default described above.
CProjectServices& GetProjectServices();
// Registers services (null restores the default); the caller keeps ownership.
void SetProjectServices(CProjectServices* pServices);
