// The main frame's other windows: full screen and its bar, the docking
// panels, the device tool bar's images, the MDI wallpaper, the quick tour
// and the DDE server it lends.

#include "tests/shell/MainFrameTestSupport.h"

#include "platform/ui/COXSizeControlBar.h"
#include "platform/ui/ScriptedResponder.h"
#include "services/CDDEServer.h"
#include "shell/CPanelStandInBar.h"
#include "shell/CProjectTourDlg.h"
#include "shell/CTrayIcon.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QPixmap>
#include <QTest>

using namespace mainframetest;

namespace {

void Save(QWidget* widget, const char* name)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(quorix_test::SaveScreenshot(widget, name));
}

// Presses the keys on the shown, active main window, as a user does.
void PressKeys(CMainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    frame.m_hWnd->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return frame.m_hWnd->isActiveWindow(); }));
    QTest::keyClick(frame.m_hWnd, key, modifiers);
}

QRect Geometry(CMainFrame& frame)
{
    return frame.m_hWnd->geometry();
}

} // namespace

// ---------------------------------------------------------------------------
// Full screen

class FullScreenTest : public MainFrameTest, public ::testing::WithParamInterface<BOOL> {};

TEST_P(FullScreenTest, HidesTheBarsAndLeavingBringsThemAndThePlaceBack)
{
    const BOOL bTool = GetParam();
    Profile().m_bShowFullScreenTool = bTool;
    CMainFrame& frame = CreateFrame();
    frame.MoveWindow(40, 30, 700, 500);
    frame.ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    const QRect before = Geometry(frame);

    // Shift+Esc outside full screen leaves the window as it is.
    PressKeys(frame, Qt::Key_Escape, Qt::ShiftModifier);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.IsFullScreen());
    EXPECT_EQ(Geometry(frame), before);

    frame.SendMessage(WM_COMMAND, CMainFrame::kCmdViewFullScreen);
    ASSERT_TRUE(frame.IsFullScreen());
    EXPECT_FALSE(frame.GetStatusBar().IsWindowVisible());
    EXPECT_FALSE(frame.GetMainToolBar().IsWindowVisible());
    EXPECT_TRUE(frame.m_hWnd->windowState() & Qt::WindowFullScreen);
    // No larger than the screen while full screen, whatever is asked.
    const QSize screen = frame.m_hWnd->screen()->geometry().size();
    EXPECT_EQ(frame.m_hWnd->maximumSize(), screen);
    CToolBar* pBar = frame.GetFullScreenBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->IsWindowVisible(), bTool);
    EXPECT_EQ(pBar->IsFloating(), bTool);
    if (bTool) {
        EXPECT_EQ(pBar->m_hWnd->pos(), QPoint(CMainFrame::kFullScreenBarX, CMainFrame::kFullScreenBarY));
        EXPECT_EQ(pBar->GetCount(), 1);
        EXPECT_EQ(pBar->GetItemID(0), CMainFrame::kCmdViewFullScreen);
        EXPECT_FALSE(pBar->GetButtonImage(0).isNull());
        Save(frame.m_hWnd, "main-frame-full-screen.png");
        Save(pBar->m_hWnd, "full-screen-bar.png");
    }

    // Shift+Esc leaves it through the frame's own command.
    PressKeys(frame, Qt::Key_Escape, Qt::ShiftModifier);
    ASSERT_TRUE(PumpUntil([&] { return !frame.IsFullScreen(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.GetStatusBar().IsWindowVisible());
    EXPECT_TRUE(frame.GetMainToolBar().IsWindowVisible());
    EXPECT_FALSE(frame.m_hWnd->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(Geometry(frame), before);
    EXPECT_EQ(frame.m_hWnd->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_FALSE(pBar->IsFloating());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutItsBar, FullScreenTest, ::testing::Values(FALSE, TRUE));

// ---------------------------------------------------------------------------
// Dropped files

// Records the files the application is asked to open.
class COpeningApp : public CWinApp {
public:
    COpeningApp() : CWinApp("Quorix") {}
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override
    {
        opened.emplace_back(lpszFileName);
        return nullptr;
    }
    std::vector<std::string> opened;
};

// Drops the files on the frame's window as the desktop does.
void DropFiles(CMainFrame& frame, const std::vector<std::string>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    const QPointF at(50, 50);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.m_hWnd, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.m_hWnd, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(MainFrameTest, DroppedFilesAreOpenedAndOnlyReportsWhenReportOnly)
{
    COpeningApp app;
    CMainFrame& frame = CreateFrame();
    EXPECT_TRUE(frame.m_hWnd->acceptDrops());
    const std::string longReport = "/data/" + std::string(260, 'r') + ".qrp";
    const std::vector<std::string> dropped = {"/data/site.qpr", "/data/week.QRP", "/data/notes.txt", longReport,
                                              "/data/month.qrp"};

    DropFiles(frame, dropped);
    EXPECT_EQ(app.opened, dropped);

    app.opened.clear();
    hooks.bReportOnly = TRUE;
    DropFiles(frame, dropped);
    EXPECT_EQ(app.opened, (std::vector<std::string>{"/data/week.QRP", "/data/month.qrp"}));
}

TEST_F(MainFrameTest, LeaveFullScreenDoesNothingOutsideFullScreen)
{
    CMainFrame& frame = CreateFrame();
    frame.ShowWindow(SW_SHOW);
    PressKeys(frame, Qt::Key_Escape, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.IsFullScreen());
}


// Closing in full screen stores the window's own place and the bars as the
// user had them, not the screen's rectangle and the hidden bars.
TEST_F(MainFrameTest, ClosingInFullScreenStoresTheWindowsOwnPlaceAndBars)
{
    CMainFrame& frame = CreateFrame();
    frame.MoveWindow(40, 30, 700, 500);
    frame.ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    const QRect before = frame.m_hWnd->normalGeometry().isValid() ? frame.m_hWnd->normalGeometry() : Geometry(frame);
    frame.SendMessage(WM_COMMAND, CMainFrame::kCmdViewFullScreen);
    ASSERT_TRUE(frame.IsFullScreen());

    frame.SendMessage(WM_CLOSE);
    pFrame = nullptr;
    EXPECT_EQ(Profile().m_bStatusBar, 1);
    EXPECT_EQ(Profile().m_bTools, 1);
    const CRect& stored = Profile().m_rcWindowPosition;
    EXPECT_EQ(QRect(stored.left, stored.top, stored.Width(), stored.Height()), before);
}

// ---------------------------------------------------------------------------
// Docking panels

TEST_F(MainFrameTest, PanelsDockOnTheirSidesAndOneToolPanelShowsAtATime)
{
    CMainFrame& frame = CreateFrame();
    frame.ShowWindow(SW_SHOW);
    auto* window = qobject_cast<QMainWindow*>(frame.m_hWnd);
    struct Expected {
        int nPanel;
        const char* title;
        UINT nID;
        Qt::DockWidgetArea area;
    };
    const Expected panels[] = {{CMainFrame::kPanelNavigation, "Navigation Panel", 124, Qt::LeftDockWidgetArea},
                               {CMainFrame::kPanelBasemap, "Basemap Tool", 135, Qt::RightDockWidgetArea},
                               {CMainFrame::kPanelReport, "Report Tool", 126, Qt::RightDockWidgetArea},
                               {CMainFrame::kPanelZentro, "Instrument Tool", 126, Qt::RightDockWidgetArea}};
    for (const Expected& e : panels) {
        SCOPED_TRACE(e.title);
        COXSizeControlBar* pBar = frame.GetPanel(e.nPanel);
        ASSERT_NE(pBar, nullptr);
        auto* dock = qobject_cast<QDockWidget*>(pBar->m_hWnd);
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(dock->windowTitle().toStdString(), e.title);
        EXPECT_EQ(static_cast<UINT>(pBar->GetDlgCtrlID()), e.nID);
        EXPECT_EQ(window->dockWidgetArea(dock), e.area);
        // No subsystem gave a panel: the stand-in says so; the instrument
        // tool bar is the frame's own.
        EXPECT_EQ(dynamic_cast<CPanelStandInBar*>(pBar) != nullptr, e.nPanel != CMainFrame::kPanelZentro);
        EXPECT_EQ(pBar->IsWindowVisible(), e.nPanel == CMainFrame::kPanelNavigation);
    }

    // Which tool panels are shown after each call, in the order basemap,
    // report, companion viewer.
    struct Step {
        void (CMainFrame::*show)(BOOL);
        BOOL bShow;
        bool shown[3];
    };
    const Step steps[] = {{&CMainFrame::ShowReportBar, TRUE, {false, true, false}},
                          {&CMainFrame::ShowBasemapBar, TRUE, {true, false, false}},
                          {&CMainFrame::ShowZentroBar, TRUE, {false, false, true}},
                          {&CMainFrame::ShowBasemapBar, FALSE, {false, false, true}},
                          {&CMainFrame::ShowZentroBar, FALSE, {false, false, false}}};
    int nStep = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(nStep++);
        (frame.*step.show)(step.bShow);
        EXPECT_EQ(frame.GetPanel(CMainFrame::kPanelBasemap)->IsWindowVisible() != FALSE, step.shown[0]);
        EXPECT_EQ(frame.GetPanel(CMainFrame::kPanelReport)->IsWindowVisible() != FALSE, step.shown[1]);
        EXPECT_EQ(frame.GetPanel(CMainFrame::kPanelZentro)->IsWindowVisible() != FALSE, step.shown[2]);
    }
    EXPECT_TRUE(frame.GetPanel(CMainFrame::kPanelNavigation)->IsWindowVisible());
}

TEST_F(MainFrameTest, TheNavigationPanelSettingShowsItAtStartAndClosingStoresIt)
{
    Profile().m_bNavPanel = FALSE;
    CMainFrame& frame = CreateFrame();
    frame.ShowWindow(SW_SHOW);
    COXSizeControlBar* pNavigation = frame.GetPanel(CMainFrame::kPanelNavigation);
    EXPECT_FALSE(pNavigation->IsWindowVisible());
    frame.ShowControlBar(pNavigation, TRUE, FALSE);
    frame.SendMessage(WM_CLOSE);
    pFrame = nullptr;
    EXPECT_EQ(Profile().m_bNavPanel, 1);
}

// ---------------------------------------------------------------------------
// Device tool bar images

TEST_F(MainFrameTest, DeviceToolbarShowsTheImagesOfTheDevicesState)
{
    CMainFrame& frame = CreateFrame();
    CToolBar& bar = frame.GetDeviceToolBar();
    // Button 3 (after the separator) is the enable/disable button, whose
    // picture differs between the two sets; the others are the same.
    constexpr int kToggleButton = 3;
    EXPECT_FALSE(frame.IsDeviceToolbarDisabledSet());
    const QImage enabled = bar.GetButtonImage(kToggleButton);
    const QImage enabledAdd = bar.GetButtonImage(0);
    ASSERT_FALSE(enabled.isNull());
    EXPECT_FALSE(bar.GetButtonImage(kToggleButton, TRUE).isNull());

    frame.SetDeviceToolbarImages(TRUE);
    EXPECT_TRUE(frame.IsDeviceToolbarDisabledSet());
    EXPECT_NE(bar.GetButtonImage(kToggleButton), enabled);
    EXPECT_EQ(bar.GetButtonImage(0), enabledAdd);

    frame.SetDeviceToolbarImages(FALSE);
    EXPECT_FALSE(frame.IsDeviceToolbarDisabledSet());
    EXPECT_EQ(bar.GetButtonImage(kToggleButton), enabled);
}

// ---------------------------------------------------------------------------
// Wallpaper

TEST_F(MainFrameTest, ProjectSetupWallpaperIsSetAndCleared)
{
    CMainFrame& frame = CreateFrame();
    frame.ShowWindow(SW_SHOW);
    QWidget* area = frame.GetMdiArea()->viewport();
    QCoreApplication::processEvents();
    // A point below the text, where only the background shows.
    const QPoint probe(area->width() - 5, area->height() - 5);
    const QColor plain = area->grab().toImage().pixelColor(probe);

    frame.SetProjectSetupWallpaper();
    EXPECT_STREQ(frame.GetBackgroundPainter().GetText(), "Project Setup");
    QCoreApplication::processEvents();
    const QImage withWallpaper = area->grab().toImage();
    EXPECT_NE(withWallpaper.pixelColor(probe), plain);
    Save(frame.m_hWnd, "main-frame-wallpaper.png");

    frame.ClearWallpaper();
    EXPECT_STREQ(frame.GetBackgroundPainter().GetText(), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(area->grab().toImage().pixelColor(probe), plain);
}

// ---------------------------------------------------------------------------
// Project tour

class ProjectTourPlaceTest : public MainFrameTest,
                             public ::testing::WithParamInterface<std::tuple<QRect, bool>> {};

// Near the bottom right corner, or no higher than 400 pixels below the
// frame's top when the frame is short.
TEST_P(ProjectTourPlaceTest, ShowsBesideTheFramesCorner)
{
    const auto [geometry, bShort] = GetParam();
    CMainFrame& frame = CreateFrame();
    frame.m_hWnd->setGeometry(geometry);
    frame.ShowWindow(SW_SHOW);
    CProjectTourDlg* pTour = frame.GetProjectTour();
    ASSERT_NE(pTour, nullptr);
    EXPECT_FALSE(pTour->IsWindowVisible());

    frame.ShowProjectTour(TRUE);
    EXPECT_TRUE(pTour->IsWindowVisible());
    CRect frameRect;
    frame.GetWindowRect(&frameRect);
    CRect tour;
    pTour->GetWindowRect(&tour);
    EXPECT_EQ(tour.left, frameRect.right - CMainFrame::kTourRightMargin - tour.Width());
    if (bShort)
        EXPECT_EQ(tour.top, frameRect.top + CMainFrame::kTourMinTopOffset);
    else
        EXPECT_EQ(tour.top, frameRect.bottom - CMainFrame::kTourBottomMargin - tour.Height());

    frame.ShowHelpPage("05Interrogate.mht");
    EXPECT_EQ(pTour->GetCurrentPage(), CProjectTourDlg::MakePagePath("05Interrogate.mht"));
    frame.ShowProjectTour(FALSE);
    EXPECT_FALSE(pTour->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(TallAndShortFrames, ProjectTourPlaceTest,
                         ::testing::Values(std::make_tuple(QRect(0, 0, 1200, 1000), false),
                                           std::make_tuple(QRect(10, 20, 900, 600), true)));

// ---------------------------------------------------------------------------
// DDE server

namespace {

class CCountedServer : public CDDEServer {
public:
    explicit CCountedServer(int& nAlive) : m_nAlive(nAlive) { ++m_nAlive; }
    ~CCountedServer() override { --m_nAlive; }

private:
    int& m_nAlive;
};

class CDdeHooks : public CTestHooks {
public:
    std::unique_ptr<CDDEServer> CreateDdeServer() override { return std::make_unique<CCountedServer>(nAlive); }
    int nAlive = 0;
};

class DdeServerTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        SetMainFrameHooks(&ddeHooks);
    }
    CDdeHooks ddeHooks;
};

} // namespace

TEST_F(DdeServerTest, TheFirstProjectTakesItAndTheNextGetsItBack)
{
    CMainFrame& frame = CreateFrame();
    ASSERT_TRUE(frame.HasDdeServer());
    std::unique_ptr<CDDEServer> pServer = frame.TakeDdeServer();
    ASSERT_NE(pServer, nullptr);
    EXPECT_FALSE(frame.HasDdeServer());
    EXPECT_EQ(frame.TakeDdeServer(), nullptr);

    frame.ReturnDdeServer(nullptr);
    EXPECT_EQ(ddeHooks.nAlive, 1);
    frame.ReturnDdeServer(std::move(pServer));
    EXPECT_EQ(ddeHooks.nAlive, 1);
    // A project opened later is served by the same server.
    EXPECT_TRUE(frame.HasDdeServer());
    EXPECT_NE(frame.TakeDdeServer(), nullptr);
    EXPECT_EQ(ddeHooks.nAlive, 0);
}

TEST_F(DdeServerTest, ASecondServerGivenBackIsReportedAndTheFrameKeepsItsOwn)
{
    CScriptedResponder responder;
    CMainFrame& frame = CreateFrame();
    int nStray = 0;
    frame.ReturnDdeServer(std::make_unique<CCountedServer>(nStray));
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_STREQ(responder.MessageTexts()[0], "FATAL ERRROR with DDE server.  The program will become unstable.  "
                                              "Please close and restart Quorix to continue.");
    EXPECT_TRUE(frame.HasDdeServer());
    EXPECT_EQ(ddeHooks.nAlive, 1);
    EXPECT_EQ(nStray, 0);
}

// ---------------------------------------------------------------------------
// Notification-area icon

// The test platform has no notification area: there is no icon, and a
// minimised window stays where the user can find it even with the setting.
TEST_F(MainFrameTest, WithoutANotificationAreaTheWindowMinimisesAsAnyOther)
{
    Profile().m_bUseTrayIcon = TRUE;
    CMainFrame& frame = CreateFrame();
    frame.ShowWindow(SW_SHOW);
    EXPECT_FALSE(frame.GetTrayIcon().Exists());
    frame.m_hWnd->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.m_hWnd->isHidden());

    // "Open Quorix" brings it back.
    frame.SendMessage(WM_COMMAND, CTrayIcon::kCmdOpen);
    EXPECT_FALSE(frame.m_hWnd->isMinimized());
}

TEST_F(MainFrameTest, OpenQuorixDoesNothingWithoutTheTraySetting)
{
    Profile().m_bUseTrayIcon = FALSE;
    CMainFrame& frame = CreateFrame();
    frame.ShowWindow(SW_SHOW);
    frame.m_hWnd->setWindowState(Qt::WindowMinimized);
    frame.SendMessage(WM_COMMAND, CTrayIcon::kCmdOpen);
    EXPECT_TRUE(frame.m_hWnd->isMinimized());
}

// ---------------------------------------------------------------------------
// Menu pictures

namespace {

QAction* FindCommand(const QList<QAction*>& actions, UINT nID)
{
    for (QAction* action : actions) {
        if (action->menu() != nullptr) {
            if (QAction* found = FindCommand(action->menu()->actions(), nID))
                return found;
        } else if (action->property("quorixCommand").toUInt() == nID) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Menu items of a tool bar button's command show its picture; others none.
TEST_F(MainFrameTest, MenuItemsShowTheirToolBarButtonsPictures)
{
    CMainFrame& frame = CreateFrame();
    EXPECT_GT(frame.GetMenuOrganizer().GetImageCount(), 0);
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 1622, "&Add Device");
    popup.AppendMenu(MF_STRING, 36999, "&Something Else");
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "&Device");
    ASSERT_TRUE(frame.SetMenu(&menu));

    const QList<QAction*> bar = qobject_cast<QMainWindow*>(frame.m_hWnd)->menuBar()->actions();
    QAction* addDevice = FindCommand(bar, 1622);
    QAction* other = FindCommand(bar, 36999);
    ASSERT_NE(addDevice, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(addDevice->icon().isNull());
    EXPECT_TRUE(other->icon().isNull());
}
