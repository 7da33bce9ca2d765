#pragma once
// Shared set-up of the main frame's tests: settings, a recording
// diagnostic bar, executors whose outcome the test chooses, and hooks that
// count the timer stages' calls to later subsystems.

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "alarms/CAlarmObj.h"
#include "shell/CBaseAlarmExe.h"
#include "shell/CDiagOutputSink.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrameHooks.h"
#include "tests/support/ShellTest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mainframetest {

// Runs the event loop until the condition holds or the deadline passes.
inline bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < deadlineMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

class CRecordingDiagBar : public CDiagOutputSink {
public:
    void AddText(LPCTSTR text) override { texts.emplace_back(text); }
    void Clear() override { texts.clear(); }
    std::string All() const
    {
        std::string all;
        for (const std::string& text : texts)
            all += text;
        return all;
    }
    std::vector<std::string> texts;
};

// An executor that records its calls and succeeds or fails as told; it
// registers each alarm once, as the signalling kinds do.
class CTestAlarmExe : public CBaseAlarmExe {
public:
    explicit CTestAlarmExe(int nKind) : nKind(nKind) {}
    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override
    {
        ++nActivations;
        documents.push_back(pDoc);
        CBaseAlarmExe::Activate(pAlarm, pAction, pDoc);
        return bSucceed;
    }
    BOOL Deactivate(CAlarmObj* pAlarm) override
    {
        ++nDeactivations;
        return CBaseAlarmExe::Deactivate(pAlarm);
    }
    void ResetAll() override
    {
        ++nResets;
        CBaseAlarmExe::ResetAll();
    }
    void OnTick() override { ++nTicks; }

    int nKind;
    BOOL bSucceed = TRUE;
    int nActivations = 0;
    int nDeactivations = 0;
    int nResets = 0;
    int nTicks = 0;
    std::vector<CQuorixDoc*> documents;
};

class CTestHooks : public CMainFrameHooks {
public:
    CDocTemplate* GetProjectTemplate() override { return pProjectTemplate; }
    CDocTemplate* GetReportTemplate() override { return pReportTemplate; }
    CDocTemplate* GetDocTemplate(int nKind) override
    {
        auto found = docTemplates.find(nKind);
        return found != docTemplates.end() ? found->second : nullptr;
    }
    CRecentFileList* GetReportMRUList() override { return pReportMRUList; }
    BOOL IsReportOnly() override { return bReportOnly; }
    void OpenInstrumentPage(CMainFrame&) override { calls.push_back("instrument page"); }
    CString GetServerDocPath(int nKind) override
    {
        auto found = serverPaths.find(nKind);
        return found != serverPaths.end() ? found->second : CString();
    }
    BOOL CreateDiagOutputBar(CMainFrame&, CDiagOutputSink*& pSink) override
    {
        pSink = &diagBar;
        return TRUE;
    }
    std::unique_ptr<CBaseAlarmExe> CreateAlarmExecutor(int nKind) override
    {
        if (!bWithExecutors)
            return nullptr;
        auto pExe = std::make_unique<CTestAlarmExe>(nKind);
        executors.push_back(pExe.get());
        return pExe;
    }
    // TRUE unless the test says whether server documents exist.
    BOOL MayHaveServerDocs() override { return mayHaveServerDocs ? mayHaveServerDocs() : TRUE; }
    void RunServerStep(int nKind, CInterrogateSch&) override
    {
        ++nServerSteps;
        calls.push_back("server " + std::to_string(nKind));
        if (onServerStep)
            onServerStep();
    }
    void CommitPanelEdits(CMainFrame& /*frame*/) override
    {
        ++nPanelCommits;
        if (onPanelCommit)
            onPanelCommit();
    }
    void CheckODBCAndReplay(CQuorixDoc& doc, BOOL bForced) override
    {
        calls.push_back(std::string("odbc ") + doc.GetTitle().GetString() + (bForced ? " forced" : ""));
    }
    void CheckScheduledBackup(CQuorixDoc& doc) override
    {
        calls.push_back(std::string("backup ") + doc.GetTitle().GetString());
    }
    void RunReportSteps(CDocument& doc) override { calls.push_back(std::string("report ") + doc.GetTitle().GetString()); }
    void SendQueuedWebPosts() override
    {
        ++nWebPostSteps;
        calls.push_back("webpost");
    }

    CTestAlarmExe* Executor(int nKind) const
    {
        for (CTestAlarmExe* pExe : executors) {
            if (pExe->nKind == nKind)
                return pExe;
        }
        return nullptr;
    }

    CDocTemplate* pProjectTemplate = nullptr;
    CDocTemplate* pReportTemplate = nullptr;
    std::map<int, CDocTemplate*> docTemplates;
    std::map<int, CString> serverPaths;
    CRecentFileList* pReportMRUList = nullptr;
    BOOL bWithExecutors = TRUE;
    CRecordingDiagBar diagBar;
    std::vector<CTestAlarmExe*> executors;
    std::vector<std::string> calls;
    int nServerSteps = 0;
    int nPanelCommits = 0;
    int nWebPostSteps = 0;
    BOOL bReportOnly = FALSE;
    std::function<void()> onServerStep;
    std::function<BOOL()> mayHaveServerDocs;
    std::function<void()> onPanelCommit;
};

// The project services of the tests: the document tick's clock step can
// stand for a long device conversation.
class CTickServices : public CProjectServices {
public:
    void SyncLoggerClocks(CQuorixDoc& doc) override
    {
        ++nClockSteps;
        ++nInside;
        nMostInside = std::max(nMostInside, nInside);
        if (onClockStep)
            onClockStep(doc);
        --nInside;
    }
    int nClockSteps = 0;
    int nInside = 0;
    int nMostInside = 0;
    std::function<void(CQuorixDoc&)> onClockStep;
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Quorix") {}
};

class MainFrameTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&settings);
        SetMainFrameHooks(&hooks);
        SetProjectServices(&projectServices);
    }

    void TearDown() override
    {
        DestroyFrame();
        SetProjectServices(nullptr);
        SetMainFrameHooks(nullptr);
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }

    CMainFrame& CreateFrame()
    {
        pFrame = new CMainFrame;
        EXPECT_TRUE(pFrame->Create(nullptr, "Quorix"));
        pFrame->MoveWindow(0, 0, 900, 600);
        return *pFrame;
    }

    void DestroyFrame()
    {
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
        pFrame = nullptr;
    }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    CSettingsSet settings;
    CTestHooks hooks;
    CTickServices projectServices;
    CMainFrame* pFrame = nullptr;
};

} // namespace mainframetest
