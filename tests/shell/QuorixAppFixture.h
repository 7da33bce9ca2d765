#pragma once
// The application object in this process, on a program folder of the
// test's own (the shipped data copied in, an empty Users folder, no start
// dialog): start-up with the words of a command line, the program's end,
// the open project, the message boxes shown and the diagnostic output.

#include "MenuBarClicks.h"
#include "ShellSettings.h"
#include "tests/support/EventWait.h"
#include "tests/support/ShellTest.h"

#include "app/CAppReportShellLink.h"
#include "comm/OrraSettings.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "datasrc/CAcquisitionServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CScheduler.h"
#include "drivers/base/CAcqStatusServices.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/CView.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/win/ProgramFolder.h"
#include "model/CKiv2_SiteObj.h"
#include "project/CQuorixDoc.h"
#include "shell/CAppMainFrameHooks.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrameHooks.h"
#include "shell/COpenChoiceDlg.h"
#include "shell/COutputCtrlBar.h"
#include "shell/CRunDevOpView.h"
#include "shell/CQuorixApp.h"
#include "shell/CShellProjectServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The local date and time as the import files write them.
inline std::string LocalTimeText(long seconds)
{
    const std::time_t time = seconds;
    std::tm local{};
    ::localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

// The files under folder whose names begin with prefix; none when there is
// no folder yet.
inline std::set<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::set<fs::path> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().rfind(prefix, 0) == 0)
            files.insert(entry.path());
    }
    return files;
}

class QuorixAppTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The application loads the resources of its program folder.
        AfxClearResources();
        FillProgramFolder();
    }

    // The shipped data, an empty Users folder, settings without the start
    // dialog.
    void FillProgramFolder()
    {
        fs::remove_all(home.Path());
        fs::create_directories(home.Path() / "~tmp");
        for (const char* shipped : {"DEVLIB", "System", "dialogs", "strings", "menus", "toolbars", "bitmaps", "icons", "Alarmo.pal"})
            fs::copy(fs::path(QUORIX_SOURCE_DIR "/resources") / shipped, home.Path() / shipped,
                     fs::copy_options::recursive);
        fs::create_directories(UsersFolder());
        SetShowOpeningDialog(false);
    }

    void TearDown() override
    {
        EndApp();
        AfxClearResources();
        ShellTest::TearDown();
    }

    // The OTT instruments' direct-line timing in timing.ini: the link takes
    // the larger of the default and the instrument's record, whose built-in
    // pause after each command and quiet-line waits would make up most of a
    // simulated conversation. The tries and the retry pause stay the OTT
    // record's.
    void UseShortOttTimings()
    {
        std::ofstream ini(home.Path() / "timing.ini");
        for (const char* section : {"DevDefault", "DevOTT", "DevOrphimedes", "DevThalimedes"})
            ini << "[" << section << "]\nDirect=2 310 20 2 100\n";
    }

    fs::path UsersFolder() const { return home.Path() / "Users"; }
    fs::path SettingsPath() const { return fs::path(MakeExeNamedFilePath("INI")); }

    void SetShowOpeningDialog(bool bShow)
    {
        std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=" << (bShow ? 1 : 0) << "\n";
    }

    // A project file of one empty site (a project without sites reads as
    // one of an older program).
    fs::path MakeProject(const char* name)
    {
        const fs::path path = UsersFolder() / name;
        CQuorixDoc project;
        project.m_SiteArray.Add(new CKiv2_SiteObj);
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    // Lets the program run until the condition holds; false after the
    // deadline.
    static bool WaitFor(const std::function<bool()>& condition, int nTimeoutMs = 60000)
    {
        return quorix_test::WaitUntil(condition, nTimeoutMs);
    }

    // The device's log falls due, as it does once its interval has passed
    // since the last one: only a due log is stored, a reading asked for
    // in between shows on the run view only.
    static void MakeLogDue(CBaseDataSrc& dataSrc)
    {
        auto* pLog = dynamic_cast<CScheduler*>(dataSrc.GetLogSchedule());
        ASSERT_NE(pLog, nullptr);
        const long long nInterval = dataSrc.GetLogInterval();
        pLog->CalcNextTimeAt(CTime(static_cast<__time64_t>(std::time(nullptr) - 2 * nInterval)), 0);
        ASSERT_TRUE(pLog->IsDue(CTime::GetCurrentTime()))
            << "kind " << pLog->GetKind() << " period " << pLog->GetPeriod() << " next "
            << static_cast<long long>(pLog->GetNextTime().GetTime()) << " now " << static_cast<long long>(std::time(nullptr));
    }

    // Project > Interrogate All from the menu bar, once, until the
    // document is done acquiring.
    void InterrogateAllFromMenu(CQuorixDoc& document)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
        ASSERT_TRUE(WaitFor([&] { return !document.m_bAcquiringData; })) << DiagText();
    }

    // Runs start-up with the words of the command line.
    BOOL Start(std::vector<std::string> words)
    {
        ProgramOptions options;
        options.words = std::move(words);
        app = std::make_unique<CQuorixApp>(std::move(options));
        // As the program's main() does before start-up.
        RegisterReportShellLink();
        return app->InitInstance();
    }

    // The program's end: the main window goes, then the exit sequence.
    int EndApp()
    {
        if (app == nullptr)
            return -1;
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        const int nExit = app->ExitInstance();
        app.reset();
        return nExit;
    }

    // File > Open of a project file as a user chooses it: the open project
    // is closed first (one project at a time) and the file dialog answers
    // with the path. Empty, or what the menu bar refused.
    std::string OpenFromFileMenu(const fs::path& path)
    {
        if (ProjectCount() > 0) {
            const std::string closed = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, ID_FILE_CLOSE);
            if (!closed.empty())
                return closed;
        }
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
        // The menu bar of the frame without a project comes with a later
        // round of events.
        std::string opened;
        quorix_test::WaitUntil(
            [&] {
                opened = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, ID_FILE_OPEN);
                return opened.find("no item") == std::string::npos;
            },
            60000);
        return opened;
    }

    int ProjectCount() const { return app->GetProjectTemplate()->GetDocumentCount(); }
    // The first open project; null when none is open.
    CQuorixDoc* OpenDoc() const
    {
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        return pos != nullptr ? dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos)) : nullptr;
    }
    // The path of the first open project.
    CString OpenProjectPath() const
    {
        CQuorixDoc* doc = OpenDoc();
        return doc != nullptr ? doc->GetPathName() : CString();
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    std::string DiagText()
    {
        auto& hooks = static_cast<CAppMainFrameHooks&>(GetMainFrameHooks());
        std::string all;
        const COXHistoryCtrl& history = hooks.GetDiagOutputBar()->GetHistoryCtrl();
        for (int i = 0; i < history.GetNumEntries(); ++i)
            all += history.GetEntry(i).GetString();
        return all;
    }

    CScratchProgramFolder home{"app"};
    CScriptedResponder responder;
    std::unique_ptr<CQuorixApp> app;
};
