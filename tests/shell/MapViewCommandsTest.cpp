// The project's map as a user reaches it in the running program: View >
// Map View opens it; the view's own menu switches edit mode on, imports a
// picture chosen in the file dialog and fits it to the window; the
// basemap tools carry the same commands; View > Map View hides the map and
// the navigation panel's basemap list brings it back. The picture is found
// again in screenshots of the main window, fitted and at its own size.

#include "MenuBarClicks.h"
#include "QuorixAppFixture.h"

#include "graphics/basemap/CBasemapToolWnd.h"
#include "graphics/basemap/CQuorixMapView.h"
#include "graphics/basemap/MapViewServices.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A colour nothing else on the screen has.
const QColor kPictureColour(212, 17, 143);
constexpr int kPictureWidth = 40;
constexpr int kPictureHeight = 30;

class MapViewCommandsTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        // As the program registers it at start-up.
        RegisterMapView();
        QuorixAppTest::SetUp();
    }
    void TearDown() override
    {
        QuorixAppTest::TearDown();
        UnregisterMapView();
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The program on a project of its own, its main window large enough
    // for the map.
    CQuorixDoc* OpenLake()
    {
        if (!Start({"/nodoc"}))
            return nullptr;
        auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(MakeProject("Lake.qpr").c_str()));
        app->m_pMainWnd->m_hWnd->resize(900, 600);
        Settle();
        return doc;
    }

    QWidget* MainWindow() { return app->m_pMainWnd->m_hWnd; }
    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(MainWindow(), nID); }

    // The menu bar's item of a command as its pop-up shows it, its update
    // handler run; null when the bar has none.
    QAction* MenuItem(UINT nID)
    {
        auto* window = qobject_cast<QMainWindow*>(MainWindow());
        std::vector<QAction*> path;
        if (window == nullptr || !menuclicks::FindPath(window->menuBar(), nID, path) || path.size() < 2)
            return nullptr;
        Q_EMIT path[path.size() - 2]->menu()->aboutToShow();
        return path.back();
    }

    static CQuorixMapView* MapViewOf(CQuorixDoc& doc)
    {
        CFrameWnd* pFrame = doc.GetMapFrame();
        return pFrame != nullptr ? dynamic_cast<CQuorixMapView*>(pFrame->GetActiveView()) : nullptr;
    }

    // A right click in the middle of the view choosing nID from its menu.
    void ChooseFromViewMenu(CQuorixMapView& view, UINT nID)
    {
        responder.ChoosePopupCommand(nID);
        const QPoint at(view.m_hWnd->width() / 2, view.m_hWnd->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.m_hWnd->mapToGlobal(at));
        QApplication::sendEvent(view.m_hWnd, &event);
        Settle();
    }

    static int ViewPixels(CQuorixMapView& view) { return view.m_hWnd->width() * view.m_hWnd->height(); }

    // A picture written where a user keeps pictures, outside the project.
    fs::path WritePicture()
    {
        const fs::path path = home.Path() / "pictures" / "harbour.bmp";
        fs::create_directories(path.parent_path());
        QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB888);
        picture.fill(kPictureColour);
        EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), "BMP"));
        return path;
    }

    // The pixels of the picture's colour in a screenshot of the main
    // window, read back from its file.
    int PicturePixelsInScreenshot(const char* name)
    {
        EXPECT_TRUE(quorix_test::SaveScreenshot(MainWindow(), name));
        const QImage shot(quorix_test::ScreenshotPath(name));
        EXPECT_FALSE(shot.isNull()) << name;
        int nCount = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) == (kPictureColour.rgb() & 0xFFFFFF))
                    ++nCount;
        return nCount;
    }

    CMainFrame& Frame() { return *app->GetMainFrame(); }
    CBasemapBar* BasemapBar() { return dynamic_cast<CBasemapBar*>(Frame().GetPanel(CMainFrame::kPanelBasemap)); }
    CNavPanelMainViewDlgBar& NavPanel()
    {
        return dynamic_cast<CNavigatorBar&>(*Frame().GetPanel(CMainFrame::kPanelNavigation)).GetPanel();
    }

    // Clicks the button of a command on the basemap tools' map tool bar.
    static void ClickTool(CBasemapToolWnd& tools, UINT nID)
    {
        QToolBar* bar = tools.GetToolBar(CBasemapToolWnd::kMapBar);
        ASSERT_NE(bar, nullptr);
        QAction* action = bar->findChild<QAction*>(QStringLiteral("command%1").arg(nID));
        ASSERT_NE(action, nullptr) << nID;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr) << nID;
        button->click();
        Settle();
    }
};

} // namespace

TEST_F(MapViewCommandsTest, TheMapOpensFromTheViewMenuAndItsMenuImportsAndFitsAPicture)
{
    CQuorixDoc* doc = OpenLake();
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Messages());

    ASSERT_EQ(Choose(CQuorixDoc::kCmdActivateMapView), "");
    Settle();
    CQuorixMapView* view = MapViewOf(*doc);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Messages());
    ASSERT_TRUE(view->IsWindowVisible());
    EXPECT_FALSE(view->IsEditMode());

    ChooseFromViewMenu(*view, CQuorixMapView::ID_TOGGLE_EDIT_MODE);
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_TRUE(view->IsEditMode());

    const fs::path picture = WritePicture();
    CString title;
    responder.ExpectCommonDialog([&picture, &title](CCommonDialog& dialog) {
        auto& files = static_cast<CFileDialog&>(dialog);
        title = files.m_ofn.lpstrTitle;
        files.SetChosenPaths({CString(picture.c_str())});
        return static_cast<int>(IDOK);
    });
    ChooseFromViewMenu(*view, CQuorixMapView::ID_IMPORT_IMAGE);
    ASSERT_EQ(responder.PendingCommonDialogs(), 0);
    EXPECT_EQ(title, CString("Import Image File"));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    // The picture is kept beside the project.
    EXPECT_TRUE(fs::exists(UsersFolder() / "harbour.bmp"));

    // A new map is fitted to the window: the picture fills the view.
    ASSERT_TRUE(view->GetMap().IsFitToWindow());
    ASSERT_GT(ViewPixels(*view), 100 * kPictureWidth * kPictureHeight);
    EXPECT_GE(PicturePixelsInScreenshot("map-view-picture-fitted.png"), ViewPixels(*view) * 95 / 100);

    // Fit to Window switches the fitting off: the picture at its own size.
    ChooseFromViewMenu(*view, CQuorixMapView::ID_FIT_TO_WINDOW);
    EXPECT_FALSE(view->GetMap().IsFitToWindow());
    EXPECT_EQ(PicturePixelsInScreenshot("map-view-picture-own-size.png"), kPictureWidth * kPictureHeight);

    // And on again, from the map tool bar of the basemap tools, which View >
    // Basemap Tools shows beside the map (the map's window narrows).
    ASSERT_EQ(Choose(CMainFrame::ID_VIEW_BASEMAP_TOOLS), "");
    Settle();
    CBasemapBar* tools = BasemapBar();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->IsWindowVisible());
    ClickTool(tools->GetToolWnd(), CQuorixMapView::ID_FIT_TO_WINDOW);
    EXPECT_TRUE(view->GetMap().IsFitToWindow());
    EXPECT_GE(PicturePixelsInScreenshot("map-view-picture-fitted-again.png"), ViewPixels(*view) * 95 / 100);

    // Edit mode ends from the tool bar too; the picture stays.
    ClickTool(tools->GetToolWnd(), CQuorixMapView::ID_TOGGLE_EDIT_MODE);
    EXPECT_FALSE(view->IsEditMode());
    EXPECT_GE(PicturePixelsInScreenshot("map-view-picture-run-mode.png"), ViewPixels(*view) * 95 / 100);
}

TEST_F(MapViewCommandsTest, ViewMapViewHidesTheMapAndTheNavigationPanelBringsItBack)
{
    CQuorixDoc* doc = OpenLake();
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Messages());

    // The basemap list ends with the project's map.
    CListCtrl& basemaps = NavPanel().GetBasemapList();
    ASSERT_EQ(basemaps.GetItemCount(), 1);
    EXPECT_EQ(basemaps.GetItemText(0, 0), CString("Map View"));

    ASSERT_EQ(Choose(CQuorixDoc::kCmdActivateMapView), "");
    Settle();
    ASSERT_NE(MapViewOf(*doc), nullptr);
    CFrameWnd* pMapFrame = doc->GetMapFrame();
    ASSERT_TRUE(pMapFrame->IsWindowVisible());

    // With the map in front the menu is still the project's: the command
    // is there, checked, and hides the map.
    QAction* item = MenuItem(CQuorixDoc::kCmdActivateMapView);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Ma&p View");
    EXPECT_TRUE(item->isChecked());
    ASSERT_EQ(Choose(CQuorixDoc::kCmdActivateMapView), "");
    Settle();
    EXPECT_FALSE(pMapFrame->IsWindowVisible());
    EXPECT_FALSE(MenuItem(CQuorixDoc::kCmdActivateMapView)->isChecked());

    // A click on the list's map item shows the same map again.
    auto* list = qobject_cast<QTreeWidget*>(basemaps.m_hWnd);
    ASSERT_NE(list, nullptr);
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    ASSERT_FALSE(row.isEmpty());
    menuclicks::Click(list->viewport(), row.center());
    Settle();
    EXPECT_EQ(doc->GetMapFrame(), pMapFrame);
    EXPECT_TRUE(pMapFrame->IsWindowVisible());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(quorix_test::SaveScreenshot(MainWindow(), "map-view-from-navigation-panel.png"));
}
