#pragma once
// The application's answers to the main frame: its templates, its
// report-only mode, and the "Diagnostic Output" bar, which the frame's
// diagnostic text reaches through a small sink. The hooks own the bar for
// as long as the frame lives; later subsystems' steps keep the defaults.

#include "shell/CMainFrameHooks.h"
#include "shell/CWebPostQueue.h"

#include <memory>

class COutputCtrlBar;
class CQuorixApp;

class CAppMainFrameHooks : public CMainFrameHooks {
public:
    static constexpr UINT kDiagOutputBarId = 59138;
    static constexpr const char* kDiagOutputTitle = "Diagnostic Output";

    explicit CAppMainFrameHooks(CQuorixApp& app);
    ~CAppMainFrameHooks() override;

    CDocTemplate* GetProjectTemplate() override;
    CDocTemplate* GetReportTemplate() override;
    CDocTemplate* GetDocTemplate(int nKind) override;
    // The laboratory servers: each kind's default file, and its documents'
    // restart, automatic start and result-folder check on the tick.
    CString GetServerDocPath(int nKind) override;
    void RunServerStep(int nKind, CInterrogateSch& restartSch) override;
    BOOL MayHaveServerDocs() override;
    CRecentFileList* GetReportMRUList() override;
    BOOL IsReportOnly() override;
    BOOL CreateDiagOutputBar(CMainFrame& frame, CDiagOutputSink*& pSink) override;
    void HideMainMenuAgain(CMainFrame& frame) override;
    BOOL ListenToOtherCopies() override { return TRUE; }
    // The data service on the session bus, named after the program's title;
    // null without a bus.
    std::unique_ptr<CDDEServer> CreateDdeServer() override;
    // The navigation slot holds the project's site tree.
    std::unique_ptr<COXSizeControlBar> CreatePanel(int nPanel) override;
    // The basemap and report slots' bars, made by the features that
    // registered them (SetBasemapBarFactory, SetReportBarFactory); without
    // one the frame puts a stand-in there.
    // Timer 15: the report bar's pages commit typed edits whose time-out
    // passed.
    void CommitPanelEdits(CMainFrame& frame) override;
    static void CommitReportBarEdits(CMainFrame& frame);
    // The project's scheduled backup, when it is due.
    void CheckODBCAndReplay(CQuorixDoc& doc, BOOL bForced) override;
    void CheckScheduledBackup(CQuorixDoc& doc) override;
    // The report's queued outputs, then its schedule.
    void RunReportSteps(CDocument& reportDoc) override;
    BOOL SendReportRemote(CDocument& reportDoc, CCommBase& link) override;
    // Uploads the web-post queue's files by FTP.
    void SendQueuedWebPosts() override { m_webPostQueue.SendWebPostQueue(); }
    // The project's device list view (CRunCtrlView), which the display
    // rotation passes over.
    BOOL IsDeviceListView(CView* pView) override;
    // The program's eight executors, one of each kind.
    std::unique_ptr<CBaseAlarmExe> CreateAlarmExecutor(int nKind) override;

    // The bar, or null before the frame made it.
    COutputCtrlBar* GetDiagOutputBar() { return m_pBar.get(); }

private:
    class CBarSink;

    CQuorixApp& m_app;
    std::unique_ptr<COutputCtrlBar> m_pBar;
    std::unique_ptr<CBarSink> m_pSink;
    CWebPostQueue m_webPostQueue;
};
