// The Window menu of the main window lists its open windows as a user of
// any such program expects: numbered after the arrange commands, the
// active one checked, and choosing one brings it to the front.

#include "QuorixAppFixture.h"

#include "MenuBarClicks.h"
#include "graphics/basemap/MapViewServices.h"
#include "tests/support/Screenshot.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

class WindowMenuTest : public QuorixAppTest {
protected:
    // The map view, a second window of the project, as the program
    // registers it at start-up.
    void SetUp() override
    {
        RegisterMapView();
        QuorixAppTest::SetUp();
    }
    void TearDown() override
    {
        QuorixAppTest::TearDown();
        UnregisterMapView();
    }

    CMDIFrameWnd* Frame() const { return dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd); }

    // The Window pop-up as it shows: its update handlers and its list run.
    QMenu* ShownWindowMenu() const
    {
        QMenuBar* bar = static_cast<QMainWindow*>(app->m_pMainWnd->m_hWnd)->menuBar();
        for (QAction* title : bar->actions()) {
            if (title->text() == "&Window" && title->menu() != nullptr) {
                Q_EMIT title->menu()->aboutToShow();
                return title->menu();
            }
        }
        return nullptr;
    }

    // The listed windows' items, in their order.
    static std::vector<QAction*> ListedWindows(QMenu* menu)
    {
        std::vector<QAction*> items;
        for (QAction* action : menu->actions())
            if (action->text().size() > 2 && action->text()[0] == '&' && action->text()[1].isDigit())
                items.push_back(action);
        return items;
    }
};

TEST_F(WindowMenuTest, TheOpenWindowsAreListedAndChosenFromIt)
{
    ASSERT_TRUE(Start({MakeProject("Windows.qpr").string()}));
    app->m_pMainWnd->m_hWnd->resize(900, 600);
    QMdiArea* area = Frame()->GetMdiArea();
    ASSERT_NE(area, nullptr);
    const auto shown = [area] {
        QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::CreationOrder);
        children.removeIf([](const QMdiSubWindow* child) { return child->isHidden(); });
        return children;
    };
    const auto nBefore = shown().size();
    ASSERT_GE(nBefore, 1);
    EXPECT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdActivateMapView), "");
    ASSERT_TRUE(WaitFor([&] { return shown().size() > nBefore; }, 10000));
    const QList<QMdiSubWindow*> children = shown();

    QMenu* menu = ShownWindowMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<QAction*> items = ListedWindows(menu);
    ASSERT_EQ(static_cast<int>(items.size()), static_cast<int>(children.size()));
    for (int i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->text(),
                  QStringLiteral("&%1 %2").arg(i + 1).arg(children[i]->windowTitle()));
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->isChecked(), children[i] == area->currentSubWindow());
    }

    // The first window, behind the map now, comes to the front.
    ASSERT_NE(area->currentSubWindow(), children.front());
    items.front()->trigger();
    EXPECT_TRUE(WaitFor([&] { return area->currentSubWindow() == children.front(); }, 10000));
    // Shown again, the list is not doubled and follows the activation.
    items = ListedWindows(ShownWindowMenu());
    ASSERT_EQ(static_cast<int>(items.size()), static_cast<int>(children.size()));
    EXPECT_TRUE(items.front()->isChecked());
    EXPECT_FALSE(items.back()->isChecked());
}

} // namespace
