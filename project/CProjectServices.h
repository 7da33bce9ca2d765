#pragma once
// What the project document needs of the application shell: the application
// object's modes and version, the main frame's panes and bars, and the
// shell's windows that the document opens. The shell implements it and
// registers it at start-up; tests register their own. Until something is
// registered, a default stands in that behaves like a program without a
// main window: nothing is shown, every check passes, and nothing is asked.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>

class CQuorixDoc;

// The project's modeless message dialog: one text and optional OK and
// Cancel buttons.
class CDocMessageDisplay {
public:
    virtual ~CDocMessageDisplay() = default;
    virtual void ShowText(LPCTSTR text, BOOL bShowButtons) = 0;
    virtual void Hide() = 0;
};

class CProjectServices {
public:
    virtual ~CProjectServices() = default;

    // The command-line switch sim: simulated devices instead of real ones.
    virtual BOOL IsSimulationMode() { return FALSE; }
    // The program's version (major, minor, build) as the project file
    // records it.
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
    virtual void ShowHelpPage(LPCTSTR /*page*/) {}
    // The project's field-note file can be opened (FALSE with its path).
    virtual BOOL CheckFieldNoteFile(CQuorixDoc&) { return TRUE; }
    virtual CString GetFieldNotePath(CQuorixDoc&) { return CString(); }

    // Client and server mode; a copy without them cannot start either.
    virtual BOOL StartClient(CQuorixDoc&) { return FALSE; }
    virtual BOOL StartServer(CQuorixDoc&) { return FALSE; }
};

// The registered services, else the default described above.
CProjectServices& GetProjectServices();
// Registers services (null restores the default); the caller keeps ownership.
void SetProjectServices(CProjectServices* pServices);
