// A new project in the running program, reached as a user reaches it: File
// > New Project in the main window's menu, or "Create New Project" in the
// start dialog. The project file dialog names the file, the project setup
// wizard (played by the test) fills it, and the project is saved and shown.
// Cancelling the file dialog makes nothing, and an existing project is
// replaced only after the user says so. A screenshot of the main window
// with the new project for a person to look at.

#include "QuorixAppFixture.h"

#include "tests/support/ProgramRunner.h"

#include "platform/ui/CMenu.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

constexpr const char* kSiteName = "Lake Varn";

// The shell's own windows, but for the project setup wizard, which the test
// plays: it gives the project one site and finishes.
class CPlayedWizardServices : public CShellProjectServices {
public:
    INT_PTR RunProjectSetupSheet(CQuorixDoc& doc) override
    {
        ++runs;
        if (!bFinish)
            return IDCANCEL;
        // The wizard stands in front of the main window, which the user
        // must see behind it.
        CWnd* pMain = AfxGetMainWnd();
        mainShownBehind = pMain != nullptr && pMain->IsWindowVisible();
        auto* site = new CKiv2_SiteObj;
        site->SetName(kSiteName);
        site->SetSiteID(1);
        doc.m_SiteArray.Add(site);
        doc.m_SiteArray.m_nNextSiteID = 2;
        return CQuorixDoc::kWizardFinished;
    }
    int runs = 0;
    bool mainShownBehind = false;
    bool bFinish = true;
};

// What the file dialog was asked to show.
struct AskedFile {
    bool asked = false;
    bool open = false;
    std::string title;
    std::string folder;
};

// The two ways a user starts a new project.
enum class Route { Menu, StartDialog };

const char* NameOf(Route route)
{
    return route == Route::Menu ? "File > New Project" : "start dialog";
}

class NewProjectCommandTest : public QuorixAppTest {
protected:
    void TearDown() override
    {
        SetProjectServices(&GetShellProjectServices());
        QuorixAppTest::TearDown();
    }

    // The file dialog's answer: the path (cancelled when empty).
    void AnswerFileDialog(const fs::path& path)
    {
        responder.ExpectCommonDialog([this, path](CCommonDialog& dialog) {
            auto& files = static_cast<CFileDialog&>(dialog);
            asked = {true, files.IsOpenDialog() != FALSE,
                     files.m_ofn.lpstrTitle != nullptr ? files.m_ofn.lpstrTitle : "",
                     files.m_ofn.lpstrInitialDir != nullptr ? files.m_ofn.lpstrInitialDir : ""};
            if (path.empty())
                return IDCANCEL;
            files.SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
    }

    // Starts the program and asks for a new project the route's way; the
    // file dialog's answers must be queued before.
    void NewProjectBy(Route route)
    {
        if (route == Route::StartDialog) {
            SetShowOpeningDialog(true);
            responder.ExpectWindow([this](CWnd& window) {
                // Start-up has registered the shell's services by now.
                SetProjectServices(&services);
                CUserInput::Press(window, OPEN_CHOICE_NEW_PROJECT);
            });
            ASSERT_TRUE(Start({}));
            return;
        }
        ASSERT_TRUE(Start({"/nodoc"}));
        SetProjectServices(&services);
        QAction* item = MenuItem(CQuorixApp::ID_NEW_PROJECT);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }

    // The main window's menu item of a command, its pop-up updated as when
    // the user opens it.
    QAction* MenuItem(UINT nID)
    {
        QMenuBar* bar = static_cast<QMainWindow*>(app->m_pMainWnd->m_hWnd)->menuBar();
        for (QAction* top : bar->actions()) {
            QMenu* popup = top->menu();
            if (popup == nullptr)
                continue;
            Q_EMIT popup->aboutToShow();
            const QList<QAction*> items = popup->actions();
            for (int i = 0; i < items.size(); ++i) {
                if (CMenu::FromHandle(popup)->GetMenuItemID(i) == nID)
                    return items[i];
            }
        }
        return nullptr;
    }

    std::string MainTitle() const { return app->m_pMainWnd->m_hWnd->windowTitle().toStdString(); }

    // The labels of the navigation panel's top-level site-tree items.
    std::vector<std::string> TreeSites() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        auto* panel = dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation));
        std::vector<std::string> sites;
        if (panel == nullptr)
            return sites;
        CKiv2_SiteTreeCtrl& tree = panel->GetPanel().GetSiteTree();
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
            sites.emplace_back(tree.GetItemText(item).GetString());
        return sites;
    }

    // Every file and folder below the folder, for "nothing was made".
    static std::set<fs::path> Contents(const fs::path& folder)
    {
        std::set<fs::path> all;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            all.insert(entry.path());
        return all;
    }

    CPlayedWizardServices services;
    AskedFile asked;
    TestFolder chosen;
};

TEST_F(NewProjectCommandTest, EachRouteAsksForTheFileThenSavesAndShowsTheProject)
{
    for (Route route : {Route::Menu, Route::StartDialog}) {
        SCOPED_TRACE(NameOf(route));
        const fs::path folder = chosen.Make(route == Route::Menu ? "menu" : "start");
        const fs::path path = folder / "Varn.qpr";
        services.runs = 0;
        services.mainShownBehind = false;
        asked = {};
        AnswerFileDialog(path);
        NewProjectBy(route);
        EXPECT_TRUE(services.mainShownBehind) << "the wizard ran without the main window behind it";

        EXPECT_EQ(responder.PendingCommonDialogs(), 0);
        EXPECT_TRUE(asked.asked);
        EXPECT_FALSE(asked.open) << "a new file is named in a save dialog";
        EXPECT_EQ(asked.title, "Quorix Project File");
        EXPECT_EQ(fs::path(asked.folder), fs::path(GetUsersFolder().GetString()));
        EXPECT_EQ(services.runs, 1);
        EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages().front());

        // Saved, with its note folder, and open in the main window.
        EXPECT_TRUE(fs::is_regular_file(path));
        EXPECT_TRUE(fs::is_directory(folder / "Varn.Note"));
        ASSERT_EQ(ProjectCount(), 1) << DiagText();
        EXPECT_EQ(fs::path(OpenProjectPath().GetString()), path);
        if (route == Route::Menu) {
            EXPECT_TRUE(Contains(MainTitle(), "Varn")) << MainTitle();
        }
        EXPECT_EQ(TreeSites(), std::vector<std::string>{kSiteName});
        if (route == Route::Menu) {
            app->m_pMainWnd->m_hWnd->resize(900, 600);
            EXPECT_TRUE(quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "new-project-main-window.png"));
        }

        // The file is the project: it opens again with its site.
        app->CloseAllDocuments(TRUE);
        auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(path.c_str()));
        ASSERT_NE(doc, nullptr) << DiagText();
        ASSERT_EQ(doc->m_SiteArray.GetSize(), 1);
        EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetName(), kSiteName);
        EndApp();
        responder.ClearMessageBoxes();
    }
}

TEST_F(NewProjectCommandTest, CancellingTheFileDialogMakesNothing)
{
    for (Route route : {Route::Menu, Route::StartDialog}) {
        SCOPED_TRACE(NameOf(route));
        services.runs = 0;
        const std::set<fs::path> before = Contents(home.Path());
        AnswerFileDialog({});
        NewProjectBy(route);
        EXPECT_EQ(responder.PendingCommonDialogs(), 0);
        EXPECT_EQ(services.runs, 0) << "no wizard without a file";
        EXPECT_EQ(ProjectCount(), 0);
        EXPECT_TRUE(TreeSites().empty());
        EXPECT_TRUE(Contents(chosen.Path()).empty());
        EndApp();
        for (const fs::path& made : Contents(UsersFolder()))
            EXPECT_TRUE(before.count(made)) << made;
    }
}

// A project is listed among the recent files once it is written: a wizard
// left before its Finish lists nothing, and its file never appears.
TEST_F(NewProjectCommandTest, OnlyAWrittenProjectJoinsTheRecentFiles)
{
    const fs::path folder = chosen.Make("recent");
    const auto listed = [&](const fs::path& path) {
        CRecentFileList* recent = app->GetRecentFileList();
        for (int i = 0; recent != nullptr && i < recent->GetSize(); ++i)
            if (fs::path((*recent)[i].GetString()) == path)
                return true;
        return false;
    };
    services.bFinish = false;
    AnswerFileDialog(folder / "Halfway.qpr");
    NewProjectBy(Route::Menu);
    EXPECT_EQ(services.runs, 1);
    EXPECT_EQ(ProjectCount(), 0);
    EXPECT_FALSE(fs::exists(folder / "Halfway.qpr"));
    EXPECT_FALSE(listed(folder / "Halfway.qpr"));
    EndApp();

    // Nor does it come back with the next start's list.
    services.bFinish = true;
    AnswerFileDialog(folder / "Whole.qpr");
    NewProjectBy(Route::Menu);
    ASSERT_EQ(ProjectCount(), 1);
    EXPECT_TRUE(fs::is_regular_file(folder / "Whole.qpr"));
    EXPECT_TRUE(listed(folder / "Whole.qpr"));
    EXPECT_FALSE(listed(folder / "Halfway.qpr"));
}

// The dialog asks before it names an existing project; its default answer,
// No, shows the dialog again, and the old project stays as it was. Yes
// makes the new project in its place.
TEST_F(NewProjectCommandTest, AnExistingProjectIsReplacedOnlyAfterTheUserSaysYes)
{
    const fs::path path = MakeProject("Lake.qpr");
    const std::string old = ReadWholeFile(path);
    AnswerFileDialog(path);
    AnswerFileDialog({});
    NewProjectBy(Route::Menu);
    EXPECT_EQ(responder.PendingCommonDialogs(), 0) << "No shows the dialog again";
    EXPECT_EQ(Messages(), std::vector<std::string>{"Lake.qpr already exists.\nDo you want to replace it?"});
    EXPECT_EQ(services.runs, 0);
    EXPECT_EQ(ProjectCount(), 0);
    EXPECT_EQ(ReadWholeFile(path), old);
    EndApp();

    responder.ClearMessageBoxes();
    AnswerFileDialog(path);
    responder.AnswerMessageBox(IDYES);
    NewProjectBy(Route::Menu);
    EXPECT_EQ(services.runs, 1);
    ASSERT_EQ(ProjectCount(), 1) << DiagText();
    EXPECT_EQ(TreeSites(), std::vector<std::string>{kSiteName});
    EXPECT_NE(ReadWholeFile(path), old);
}

} // namespace
