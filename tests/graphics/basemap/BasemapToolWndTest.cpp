// The basemap tool bar: its five tool bars, the pickers that keep the
// chosen value and hand it to the main window, the plain clicks that send
// the value again, the colour bar of a colour button, and screenshots.

#include "graphics/basemap/CBasemapToolWnd.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/PictureColours.h"
#include "tests/support/Screenshot.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<UINT, LPARAM>> g_toolSettings;
std::vector<UINT> g_toolCommands;

class CToolTestFrame : public CMDIFrameWnd {
protected:
    LRESULT OnToolSetting(WPARAM wParam, LPARAM lParam)
    {
        g_toolSettings.emplace_back(static_cast<UINT>(wParam), lParam);
        return 0;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND && pHandlerInfo == nullptr)
            g_toolCommands.push_back(nID);
        return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolTestFrame, CMDIFrameWnd)
    ON_MESSAGE(CBasemapToolWnd::kMsgToolSetting, OnToolSetting)
END_MESSAGE_MAP()

class CToolTestApp : public CWinApp {
public:
    CToolTestApp() : CWinApp("Quorix") {}
};

class BasemapToolWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        g_toolSettings.clear();
        g_toolCommands.clear();
        app = std::make_unique<CToolTestApp>();
        main = new CToolTestFrame;
        ASSERT_TRUE(main->LoadFrame(0));
        app->m_pMainWnd = main;
        main->m_hWnd->resize(700, 500);
        main->ShowWindow(SW_SHOW);
        ASSERT_TRUE(bar.Create(main, "Basemap Tool", 135, WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 330)));
    }

    void TearDown() override
    {
        bar.DestroyWindow();
        main->DestroyWindow();
        app->m_pMainWnd = nullptr;
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CBasemapToolWnd& Tools() { return bar.GetToolWnd(); }

    // Opens the button's drop-down and clicks the swatch.
    void PickSwatch(UINT nID, int nSwatch)
    {
        QToolButton* button = Tools().GetButton(nID);
        ASSERT_NE(button, nullptr);
        QMenu* menu = button->menu();
        ASSERT_NE(menu, nullptr);
        auto* swatch = menu->findChild<QToolButton*>(QStringLiteral("swatch%1").arg(nSwatch));
        ASSERT_NE(swatch, nullptr);
        swatch->click();
    }

    static QRgb BarColour(QToolButton* button)
    {
        const QImage face = button->icon().pixmap(16, 16).toImage();
        return face.pixel(8, 13) & 0xFFFFFF;
    }

    std::unique_ptr<CToolTestApp> app;
    CToolTestFrame* main = nullptr;
    CBasemapBar bar;
};

} // namespace

TEST_F(BasemapToolWndTest, TheToolBarsHoldTheirButtonsInOrder)
{
    struct Case {
        int nBar;
        const char* caption;
        int nButtons;
        UINT nFirst;
    };
    for (const Case& c : {Case{CBasemapToolWnd::kDrawingBar, "Drawing", 15, 32831},
                          Case{CBasemapToolWnd::kDisplayBar, "Display", 8, 36312},
                          Case{CBasemapToolWnd::kControlBar, "Control", 4, 36111},
                          Case{CBasemapToolWnd::kPropertyBar, "Property", 11, 32829},
                          Case{CBasemapToolWnd::kMapBar, "Map View", 4, 36038}}) {
        SCOPED_TRACE(c.caption);
        QToolBar* toolBar = Tools().GetToolBar(c.nBar);
        ASSERT_NE(toolBar, nullptr);
        EXPECT_EQ(toolBar->windowTitle().toStdString(), c.caption);
        int nButtons = 0;
        QString first;
        for (QAction* action : toolBar->actions()) {
            if (action->isSeparator())
                continue;
            if (nButtons++ == 0) {
                QWidget* widget = toolBar->widgetForAction(action);
                first = widget != nullptr && !widget->objectName().isEmpty() ? widget->objectName()
                                                                              : action->objectName();
            }
        }
        EXPECT_EQ(nButtons, c.nButtons);
        EXPECT_EQ(first, QStringLiteral("command%1").arg(c.nFirst));
    }
    ASSERT_TRUE(quorix_test::SaveScreenshot(bar.m_hWnd, "basemap_tool_window.png"));
}

TEST_F(BasemapToolWndTest, APickIsKeptAndSentAndAPlainClickSendsTheKeptValueAgain)
{
    struct Case {
        UINT nID;
        int nSwatch;
        LPARAM initial;
        LPARAM picked;
    };
    const Case cases[] = {
        {CBasemapToolWnd::ID_LINE_COLOR, 9, RGB(0, 0, 255), RGB(255, 0, 0)},
        {CBasemapToolWnd::ID_FILL_COLOR, 2, RGB(0, 0, 255), RGB(0, 128, 0)},
        {CBasemapToolWnd::ID_BACK_COLOR, 0, RGB(255, 255, 255), RGB(0, 0, 0)},
        {CBasemapToolWnd::ID_TEXT_COLOR, 15, RGB(0, 0, 0), RGB(255, 255, 255)},
        {CBasemapToolWnd::ID_LINE_THICKNESS, 4, 0, 4},
        {CBasemapToolWnd::ID_LINE_STYLE, 5, 0, 5},
        {CBasemapToolWnd::ID_DATA_COMPONENT, 7, 0, 7},
        {CBasemapToolWnd::ID_LINK_COMPONENT, 35, 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        g_toolSettings.clear();
        EXPECT_EQ(Tools().GetValue(c.nID), c.initial);
        PickSwatch(c.nID, c.nSwatch);
        EXPECT_EQ(Tools().GetValue(c.nID), c.picked);
        ASSERT_EQ(g_toolSettings.size(), 1u);
        EXPECT_EQ(g_toolSettings[0], std::make_pair(c.nID, c.picked));
    }
    // Plain clicks: a property button sends its value again; a component
    // button is the view's command.
    g_toolSettings.clear();
    g_toolCommands.clear();
    Tools().GetButton(CBasemapToolWnd::ID_LINE_STYLE)->click();
    Tools().GetButton(CBasemapToolWnd::ID_LINE_THICKNESS)->click();
    Tools().GetButton(CBasemapToolWnd::ID_DATA_COMPONENT)->click();
    EXPECT_EQ(g_toolSettings, (std::vector<std::pair<UINT, LPARAM>>{{CBasemapToolWnd::ID_LINE_STYLE, 5},
                                                                    {CBasemapToolWnd::ID_LINE_THICKNESS, 4}}));
    EXPECT_EQ(g_toolCommands, (std::vector<UINT>{CBasemapToolWnd::ID_DATA_COMPONENT}));
}

// The map tool bar's buttons are the project map's commands, sent to the
// main window like the other buttons' commands.
TEST_F(BasemapToolWndTest, TheMapToolBarSendsTheMapCommands)
{
    QToolBar* toolBar = Tools().GetToolBar(CBasemapToolWnd::kMapBar);
    ASSERT_NE(toolBar, nullptr);
    const std::vector<UINT> commands = {36038, 36037, 36040, 36039};
    for (UINT nID : commands) {
        auto* action = toolBar->findChild<QAction*>(QStringLiteral("command%1").arg(nID));
        ASSERT_NE(action, nullptr) << nID;
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr) << nID;
        button->click();
    }
    EXPECT_EQ(g_toolCommands, commands);
    EXPECT_TRUE(g_toolSettings.empty());
}

TEST_F(BasemapToolWndTest, TheColourBarShowsANewlyPickedColourAtOnce)
{
    QToolButton* button = Tools().GetButton(CBasemapToolWnd::ID_LINE_COLOR);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(BarColour(button), 0x0000FFu);
    PickSwatch(CBasemapToolWnd::ID_LINE_COLOR, 10);
    EXPECT_EQ(BarColour(button), 0x00FF00u);
    // A menu closed without a pick keeps the value and sends nothing.
    g_toolSettings.clear();
    button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    QCoreApplication::processEvents();
    ASSERT_TRUE(quorix_test::SaveScreenshot(button->menu(), "basemap_colour_picker.png"));
    button->menu()->close();
    EXPECT_TRUE(g_toolSettings.empty());
    EXPECT_EQ(Tools().GetValue(CBasemapToolWnd::ID_LINE_COLOR), static_cast<LPARAM>(RGB(0, 255, 0)));
    // The component picker shows the picture strip.
    QToolButton* comps = Tools().GetButton(CBasemapToolWnd::ID_DATA_COMPONENT);
    comps->menu()->popup(comps->mapToGlobal(QPoint(0, comps->height())));
    QCoreApplication::processEvents();
    ASSERT_TRUE(quorix_test::SaveScreenshot(comps->menu(), "basemap_component_picker.png"));
    comps->menu()->close();
}

// Every button shows a picture of its command above any colour bar, never
// the initials of its name, and names its command in a tip.
TEST_F(BasemapToolWndTest, EveryButtonHasAPictureAndATip)
{
    int nButtons = 0;
    for (int nBar = 0; nBar < CBasemapToolWnd::kBarCount; ++nBar) {
        QToolBar* toolBar = Tools().GetToolBar(nBar);
        ASSERT_NE(toolBar, nullptr);
        for (QAction* action : toolBar->actions()) {
            auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
            if (action->isSeparator() || button == nullptr)
                continue;
            ++nButtons;
            SCOPED_TRACE(button->objectName().toStdString() + " \"" + button->toolTip().toStdString() + "\"");
            EXPECT_FALSE(button->toolTip().trimmed().isEmpty());
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_FALSE(button->icon().isNull());
            // The rows above a colour bar.
            const QImage picture = quorix_test::IconPicture(button->icon()).copy(0, 0, 16, 11);
            EXPECT_GE(quorix_test::OpaqueColourCount(picture), 2);
        }
        ASSERT_TRUE(quorix_test::SaveScreenshot(toolBar, QStringLiteral("basemap_toolbar_%1.png").arg(nBar)));
    }
    EXPECT_EQ(nButtons, 15 + 8 + 4 + 11 + 4);
}
