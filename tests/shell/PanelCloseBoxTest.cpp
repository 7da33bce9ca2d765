// The docking panels closed by their own close box, as a user clicks it:
// the panel hides, its View command brings it back, and a project opened
// afterwards, with the panels shown or hidden, fills the site tree.

#include "QuorixAppFixture.h"

#include "MenuBarClicks.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QWidget>

namespace {

class PanelCloseBoxTest : public QuorixAppTest {
public:
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->m_pMainWnd); }
    CControlBar* NavigationPanel() const { return Frame()->GetPanel(CMainFrame::kPanelNavigation); }
    CControlBar* DiagnosticOutput() const
    {
        return static_cast<CAppMainFrameHooks&>(GetMainFrameHooks()).GetDiagOutputBar();
    }

protected:
    static bool Shown(CControlBar* pBar) { return pBar != nullptr && pBar->m_hWnd != nullptr && pBar->IsWindowVisible(); }

    // A click on the dock's own close box.
    static void ClickCloseBox(CControlBar* pBar)
    {
        ASSERT_NE(pBar, nullptr);
        ASSERT_NE(pBar->m_hWnd, nullptr);
        auto* dock = qobject_cast<QDockWidget*>(pBar->m_hWnd);
        ASSERT_NE(dock, nullptr);
        auto* box = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        menuclicks::Click(box, box->rect().center());
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID); }

    CKiv2_SiteTreeCtrl* SiteTree() const
    {
        auto* pBar = dynamic_cast<CNavigatorBar*>(NavigationPanel());
        return pBar != nullptr ? &pBar->GetPanel().GetSiteTree() : nullptr;
    }
};

TEST_F(PanelCloseBoxTest, AClosedPanelComesBackByItsViewCommand)
{
    const fs::path project = MakeProject("Panels.qpr");
    ASSERT_TRUE(Start({project.string()}));
    ASSERT_EQ(ProjectCount(), 1);
    app->m_pMainWnd->m_hWnd->resize(900, 600);
    ASSERT_TRUE(WaitFor([&] { return Shown(NavigationPanel()) && Shown(DiagnosticOutput()); }, 10000));

    struct PanelCase {
        const char* what;
        CControlBar* (PanelCloseBoxTest::*bar)() const;
        UINT nViewCommand;
    };
    const PanelCase cases[] = {
        {"Navigation Panel", &PanelCloseBoxTest::NavigationPanel, CMainFrame::ID_VIEW_NAV_PANEL},
        {"Diagnostic Output", &PanelCloseBoxTest::DiagnosticOutput, CMainFrame::ID_VIEW_DIAG_WINDOW},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        CControlBar* pBar = (this->*c.bar)();
        ASSERT_NO_FATAL_FAILURE(ClickCloseBox(pBar));
        ASSERT_TRUE(WaitFor([&] { return !Shown(pBar); }, 10000));
        // The bar is hidden, not gone: the frame still knows it.
        EXPECT_EQ((this->*c.bar)(), pBar);
        EXPECT_NE(pBar->m_hWnd, nullptr);
        EXPECT_EQ(Choose(c.nViewCommand), "");
        EXPECT_TRUE(WaitFor([&] { return Shown(pBar); }, 10000));
    }
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "panels-back-after-close-box.png");

    // Closed by their boxes, the panels do not keep the next project from
    // opening: its sites fill the tree.
    for (const PanelCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(ClickCloseBox((this->*c.bar)()));
    ASSERT_TRUE(WaitFor([&] { return !Shown(NavigationPanel()) && !Shown(DiagnosticOutput()); }, 10000));
    EXPECT_EQ(Choose(ID_FILE_CLOSE), "");
    ASSERT_TRUE(WaitFor([&] { return ProjectCount() == 0; }, 10000));
    ASSERT_NE(app->OpenDocumentFile(project.c_str()), nullptr);
    EXPECT_EQ(ProjectCount(), 1);
    ASSERT_NE(SiteTree(), nullptr);
    EXPECT_NE(SiteTree()->m_hWnd, nullptr);
    EXPECT_NE(SiteTree()->GetRootItem(), nullptr);
    EXPECT_EQ(Choose(CMainFrame::ID_VIEW_NAV_PANEL), "");
    EXPECT_TRUE(WaitFor([&] { return Shown(NavigationPanel()); }, 10000));
    EXPECT_EQ(DiagText().find("Site tree control not created."), std::string::npos) << DiagText();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "panels-project-reopened.png");
}

} // namespace
