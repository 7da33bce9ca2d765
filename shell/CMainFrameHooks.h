#pragma once
// What the main frame needs of the application object and of the windows
// and subsystems that join it later: the document templates, the
// "Diagnostic Output" bar, the alarm executors, and the steps of the two
// timers that belong to other subsystems. The application registers its
// hooks before it creates the frame; tests register their own. Until then a
// default stands in: no templates, no bar, no executors, and every later
// subsystem's step does nothing.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/ui/COXSizeControlBar.h"
#include "shell/CBaseAlarmExe.h"
#include "services/CDDEServer.h"

#include <memory>

class CCommBase;
class CDiagOutputSink;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CInterrogateSch;
class CMainFrame;
class CQuorixDoc;
class CRecentFileList;
class CView;

class CMainFrameHooks {
public:
    virtual ~CMainFrameHooks() = default;

    // ---- The application object.
    // The templates of project and report documents; null when missing.
    virtual CDocTemplate* GetProjectTemplate() { return nullptr; }
    virtual CDocTemplate* GetReportTemplate() { return nullptr; }
    virtual BOOL IsReportOnly() { return FALSE; }
    // The template of a later subsystem's document kind
    // (CMainFrame::DocKind); null while it has none.
    virtual CDocTemplate* GetDocTemplate(int /*nKind*/) { return nullptr; }
    // The application's list of recently used reports; null while none.
    virtual CRecentFileList* GetReportMRUList() { return nullptr; }
    // Opens the instrument page of the navigation panel.
    virtual void OpenInstrumentPage(CMainFrame& /*frame*/) {}
    // The default file of a laboratory Modbus-server kind's document
    // (CMainFrame::DocKind); empty while the kind names none.
    virtual CString GetServerDocPath(int /*nKind*/) { return CString(); }
    // FALSE only when no document of a laboratory-server kind exists, so
    // the server stage has nothing to look up in the kinds' templates.
    virtual BOOL MayHaveServerDocs() { return TRUE; }

    // ---- Bars and executors the frame owns.
    // Creates the "Diagnostic Output" bar (id 59138) docked at the bottom
    // of the frame and hidden, and gives the frame where its text goes.
    // FALSE when the bar could not be created; TRUE with a null sink while
    // no bar is connected (diagnostic text then goes nowhere).
    virtual BOOL CreateDiagOutputBar(CMainFrame& /*frame*/, CDiagOutputSink*& pSink)
    {
        pSink = nullptr;
        return TRUE;
    }
    // The docking panel of one kind (CMainFrame::Panel), not yet created;
    // null while its subsystem has none, and the frame then stands in a
    // panel that says so.
    virtual std::unique_ptr<COXSizeControlBar> CreatePanel(int /*nPanel*/) { return nullptr; }
    // The data (DDE) service, started; null when there is none (no bus,
    // or the name is taken).
    virtual std::unique_ptr<CDDEServer> CreateDdeServer() { return nullptr; }
    // Whether the frame listens for files that other copies of the program
    // hand over (the program does; tests that make many frames do not,
    // unless they test it).
    virtual BOOL ListenToOtherCopies() { return FALSE; }
    // The executor of one kind (CMainFrame::AlarmExeKind), or null while
    // the kind has none.
    virtual std::unique_ptr<CBaseAlarmExe> CreateAlarmExecutor(int /*nKind*/) { return nullptr; }

    // ---- Server stage of timer 14, per laboratory Modbus-server kind
    // (CMainFrame::ServerKind): every open server document of the kind
    // restarts its engine when the shared schedule is due, else counts down
    // its restart and checks its result file.
    virtual void RunServerStep(int /*nKind*/, CInterrogateSch& /*restartSch*/) {}

    // ---- Timer 15: the report and companion-viewer panels commit an
    // edit whose keystroke delay has passed.
    virtual void CommitPanelEdits(CMainFrame& /*frame*/) {}

    // ---- Main stage of timer 14.
    virtual void CheckODBCAndReplay(CQuorixDoc& /*doc*/, BOOL /*bForced*/) {}
    virtual void CheckScheduledBackup(CQuorixDoc& /*doc*/) {}
    // The report document's automatic commands, then its schedule.
    virtual void RunReportSteps(CDocument& /*reportDoc*/) {}
    // The report document's answer to the remote link's REPORT command;
    // FALSE when it sent nothing.
    virtual BOOL SendReportRemote(CDocument& /*reportDoc*/, CCommBase& /*link*/) { return FALSE; }
    // Sends the queued web-post files.
    virtual void SendQueuedWebPosts() {}

    // ---- Views the display rotation and the menu re-hide step look for.
    // The project's device list view, which the rotation passes over.
    virtual BOOL IsDeviceListView(CView* /*pView*/) { return FALSE; }
    // A custom view's frame.
    virtual BOOL IsCustomViewFrame(CFrameWnd* /*pFrame*/) { return FALSE; }
    // Hides the main menu again after a project's windows brought it back
    // (the user keeps it hidden).
    virtual void HideMainMenuAgain(CMainFrame& /*frame*/) {}
};

// The registered hooks, else the default described above.
CMainFrameHooks& GetMainFrameHooks();
// Registers hooks (null restores the default); the caller keeps ownership.
void SetMainFrameHooks(CMainFrameHooks* pHooks);
