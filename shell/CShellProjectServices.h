#pragma once
// The shell's answers to what the project document asks of it: the modes
// the command line set, and the project's own windows. Hooks whose windows
// do not exist yet keep the default answers of CProjectServices.

#include "project/CProjectServices.h"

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
    void RunDataMarking(CQuorixDoc& doc) override;
    BOOL EditDataSrcGroups(CQuorixDoc& doc, int nMode, CGroupDataSrcArray& groups,
                           CGroupFloxwebInfoArray* pWebInfo) override;
    void ShowHelpPage(LPCTSTR page) override;
    void HideWalkthroughHelp() override;
    // The Backup/Restore sheet in backup mode over the main window.
    INT_PTR RunBackupSheet(CQuorixDoc& doc, CBackupSheetData& data) override;

    // The project database's dialogs (ODBC Setup, the data source chooser,
    // the repost's Time Limit) and the field note dialog; the note file is
    // checked by opening it as a note is added.
    BOOL RunODBCSetup(CQuorixDoc& doc, CODBCDBase& db, BOOL& bPreview) override;
    BOOL ChooseODBCDataSource(CString& connect) override;
    BOOL AskFieldNote(CQuorixDoc& doc, FieldNoteRec& note) override;
    BOOL AskRepostWindow(CRepostRequest& request) override;
    BOOL CheckFieldNoteFile(CQuorixDoc& doc) override;
    CString GetFieldNotePath(CQuorixDoc& doc) override;

private:
    BOOL m_bSimulation = FALSE;
    BOOL m_bQuorix5QPR = FALSE;
    BOOL m_bLiveAlarm = FALSE;
};

// The one instance start-up registers.
CShellProjectServices& GetShellProjectServices();
