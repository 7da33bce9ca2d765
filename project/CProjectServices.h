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

class CGroupDataSrcArray;
class CODBCDBase;
struct FieldNoteRec;
class CGroupFloxwebInfoArray;
class CQuorixDoc;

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

    // A new project: the main window's background picture is cleared, the
    // user names the project file (empty when cancelled) and the project
    // setup wizard fills the project (FALSE unless it ends with Finish).
    // Without a shell nothing is asked and no project is made.
    virtual void ClearMainBackground() {}
    virtual CString AskNewProjectPath() { return CString(); }
    virtual BOOL RunProjectSetupWizard(CQuorixDoc&) { return FALSE; }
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
    // with the project, the backup taken on open and the help page of the
    // sample project.
    virtual void RegisterDDETopics(CQuorixDoc&) {}
    virtual BOOL InitNavPanel(CQuorixDoc&) { return TRUE; }
    virtual void InitChartTabs(CQuorixDoc&) {}
    virtual void OpenStartCustViews(CQuorixDoc&) {}
    virtual void BackupOnOpen(CQuorixDoc&) {}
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
    // and the full post of the project to the web data service.
    virtual void UpdateRainTotals(CQuorixDoc& /*doc*/) {}
    virtual void PostToWebDataService(CQuorixDoc& /*doc*/) {}
    // Client and server mode: the keep-alive ping to the server, the
    // clean-up of clients whose connection has ended, the quit request to
    // the server and the closing of the listening socket when the project
    // closes.
    virtual void PingServer(CQuorixDoc& doc);
    virtual void RemoveEndedClients(CQuorixDoc& doc);
    virtual void SendQuit(CQuorixDoc& doc);
    virtual void CloseServerSocket(CQuorixDoc& doc);
    // Sets the clock of every enabled logger whose clock-synchronisation
    // schedule is due.
    virtual void SyncLoggerClocks(CQuorixDoc& /*doc*/) {}
    // The command-line switch qlvalarm, and the live alarm view's
    // processing of the project's expression alarms.
    virtual BOOL IsLiveAlarmSwitchOn() { return FALSE; }
    virtual void ProcessLiveAlarms(CQuorixDoc& /*doc*/) {}
    // The project monitor's status and alert e-mails; the result of the
    // sending (0 when nothing was sent).
    virtual int SendMonitorStatusMail(CQuorixDoc& /*doc*/) { return 0; }
    virtual int SendMonitorAlertMail(CQuorixDoc& /*doc*/) { return 0; }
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
    virtual void HideCompanionViewerBar() {}
    // ---- Project database and field notes.
    // The ODBC Setup dialog over the connection's settings; TRUE when it
    // ended with OK, bPreview then holding its preview box. Without
    // windows: cancelled.
    virtual BOOL RunODBCSetup(CQuorixDoc&, CODBCDBase&, BOOL& /*bPreview*/) { return FALSE; }
    // The driver manager of this platform has no data source dialog: the
    // shell's chooser lists the data sources (and can add one) and gives
    // the connect string of the one chosen; FALSE when cancelled.
    virtual BOOL ChooseODBCDataSource(CString& /*connect*/) { return FALSE; }
    // The field note dialog; FALSE when cancelled.
    virtual BOOL AskFieldNote(CQuorixDoc&, FieldNoteRec&) { return FALSE; }
    // The repost's "Time Limit" dialog; FALSE when cancelled.
    virtual BOOL AskRepostWindow(CRepostRequest&) { return FALSE; }
};

// The registered services, else the default described above.
CProjectServices& GetProjectServices();
// Registers services (null restores the default); the caller keeps ownership.
void SetProjectServices(CProjectServices* pServices);
