// File > Close and File > Exit chosen with the mouse from the running
// program's menu bar: the command runs inside Qt's handling of the click
// and takes the window that shows the menu away with it. Closing a project
// leaves the program running with its own menu; Exit ends the message loop
// with exit code 0 and saves the settings and configuration files.

#include "MenuBarClicks.h"
#include "QuorixAppFixture.h"

#include "settings/CAppCfg.h"
#include "settings/CIridiumCfg.h"
#include "settings/CPersistProfile.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

class MenuCloseAndExitTest : public QuorixAppTest {
protected:
    QWidget* MainWindow() { return app->GetMainFrame()->m_hWnd; }
    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(MainWindow(), nID); }

    QStringList MenuTitles()
    {
        QStringList titles;
        for (QAction* action : qobject_cast<QMainWindow*>(MainWindow())->menuBar()->actions())
            titles << action->text();
        return titles;
    }

    // The files the exit sequence writes.
    std::vector<fs::path> SavedFiles()
    {
        return {SettingsPath(), CAppCfg::GetConfigPath().GetString(), CIridiumCfg::GetConfigPath().GetString(),
                app->GetSettings().GetPersistProfile().GetPath().GetString()};
    }

    // The program's message loop, in which the user chooses File > Exit;
    // the loop's end runs the exit sequence and gives the exit code.
    int RunAndChooseExit(std::string& failure)
    {
        QTimer::singleShot(0, qApp, [this, &failure] { failure = Choose(ID_APP_EXIT); });
        const int nExit = app->Run();
        // As the program does once its loop is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return nExit;
    }
};

TEST_F(MenuCloseAndExitTest, FileCloseFromTheMenuClosesTheProjectAndTheProgramGoesOn)
{
    const fs::path lake = MakeProject("Lake.qpr");
    ASSERT_TRUE(Start({"/nodoc"}));
    const QStringList mainMenu = MenuTitles();
    // A user closes and opens the project again a few times.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(app->OpenDocumentFile(lake.c_str()), nullptr) << i;
        ASSERT_NE(MenuTitles(), mainMenu) << "the project's menu is shown";
        if (i == 0) {
            EXPECT_TRUE(quorix_test::SaveScreenshot(MainWindow(), "file-close-menu.png"));
        }
        EXPECT_EQ(Choose(ID_FILE_CLOSE), "") << i;
        EXPECT_EQ(ProjectCount(), 0) << i;
        ASSERT_NE(app->GetMainFrame(), nullptr) << i;
        EXPECT_TRUE(app->GetMainFrame()->IsWindowVisible()) << i;
        // Once Qt's deletion pass has taken the closed project's windows,
        // the program's own menu is back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MenuTitles(), mainMenu) << i;
    }
    EXPECT_FALSE(AfxIsQuitPending());
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(MenuCloseAndExitTest, FileExitFromTheMenuEndsWithCodeZeroAndSavesTheSettings)
{
    const fs::path lake = MakeProject("Lake.qpr");
    for (const bool bWithProject : {false, true}) {
        SCOPED_TRACE(bWithProject ? "with a project" : "without a project");
        ASSERT_TRUE(Start({"/nodoc"}));
        if (bWithProject) {
            ASSERT_NE(app->OpenDocumentFile(lake.c_str()), nullptr);
        }
        const std::vector<fs::path> saved = SavedFiles();
        for (const fs::path& file : saved)
            fs::remove(file);
        fs::remove(home.Path() / "quorix.log");

        std::string failure;
        EXPECT_EQ(RunAndChooseExit(failure), 0);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(app->m_pMainWnd, nullptr);
        for (const fs::path& file : saved)
            EXPECT_TRUE(fs::exists(file)) << file;
        const std::string log = ReadText(home.Path() / "quorix.log");
        EXPECT_TRUE(Contains(log, "S T O P")) << log;
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        // The exit sequence has run: the fixture has nothing left to end.
        app.reset();
        EXPECT_FALSE(AfxIsQuitPending());
    }
}

} // namespace
