// The main frame's bars, status panes and diagnostic output.

#include "tests/shell/MainFrameTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

using namespace mainframetest;

TEST_F(MainFrameTest, HasTheStatusPanesAndToolBarsAndShowsThePaneTexts)
{
    CMainFrame& frame = CreateFrame();
    CStatusBar& status = frame.GetStatusBar();
    ASSERT_EQ(status.GetCount(), 3);
    EXPECT_EQ(status.GetItemID(0), 0u);
    EXPECT_EQ(status.GetItemID(1), CMainFrame::kIndicatorSample);
    EXPECT_EQ(status.GetItemID(2), CMainFrame::kIndicatorCommQuality);
    EXPECT_EQ(frame.GetMainToolBar().GetCount(), 24);
    EXPECT_EQ(frame.GetAlarmToolBar().GetCount(), 2);
    EXPECT_EQ(frame.GetDeviceToolBar().GetCount(), 4);
    EXPECT_FALSE(frame.GetAlarmToolBar().IsWindowVisible());
    EXPECT_FALSE(frame.GetDeviceToolBar().IsWindowVisible());

    frame.ShowWindow(SW_SHOW);
    frame.SetStatusMsg("Interrogating Lake Station");
    frame.SetSamplePane(12, 4000000000UL);
    frame.SetCommQualityPane(87);
    EXPECT_STREQ(status.GetPaneText(0), "Interrogating Lake Station");
    EXPECT_STREQ(status.GetPaneText(1), "Sample: 12/4000000000");
    EXPECT_STREQ(status.GetPaneText(2), "CommQuality: 87 %");
    UINT nID = 0;
    UINT nStyle = 0;
    int cxWidth = 0;
    status.GetPaneInfo(1, nID, nStyle, cxWidth);
    EXPECT_EQ(nID, CMainFrame::kIndicatorSample);
    frame.SetSamplePane(12, 48);

    QCoreApplication::processEvents(); // lay out the panes' new widths
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame.m_hWnd, "main-frame.png"));

    frame.SetCommQualityPane(-1);
    EXPECT_STREQ(status.GetPaneText(2), "CommQuality: n/a");
}

TEST_F(MainFrameTest, ClosingStoresWhichBarsWereShown)
{
    CMainFrame& frame = CreateFrame();
    frame.ShowWindow(SW_SHOW);
    frame.ShowControlBar(&frame.GetMainToolBar(), FALSE, FALSE);
    frame.SendMessage(WM_CLOSE);
    pFrame = nullptr;
    EXPECT_EQ(Profile().m_bTools, 0);
    EXPECT_EQ(Profile().m_bStatusBar, 1);
}

TEST_F(MainFrameTest, AnswersTheIdentityQuery)
{
    CMainFrame& frame = CreateFrame();
    EXPECT_EQ(frame.SendMessage(CMainFrame::kMsgQueryIdentity, 7, 9), CMainFrame::kIdentity);
}

// Diagnostic output reaches the bar only from a ready frame and while the
// setting is on; long texts are cut and marked.
TEST_F(MainFrameTest, DiagnosticOutputIsGatedAndCut)
{
    CMainFrame early;
    early.DiagPrintLine("before the frame exists");
    EXPECT_TRUE(hooks.diagBar.texts.empty());

    CMainFrame& frame = CreateFrame();
    hooks.diagBar.texts.clear();
    frame.DiagPrintf("Device %d of %s", 3, "Lake Station");
    EXPECT_EQ(hooks.diagBar.texts.back(), "Device 3 of Lake Station");

    const std::string longText(600, 'x');
    frame.DiagPrintf("%s", longText.c_str());
    std::string cutX(497, 'x');
    cutX.append("...[truncate]");
    EXPECT_EQ(hooks.diagBar.texts.back(), cutX);
    // A line of 497 characters is cut before its line end.
    frame.DiagPrintLine(std::string(497, 'y').c_str());
    std::string cutY(497, 'y');
    cutY.append("...[truncate]");
    EXPECT_EQ(hooks.diagBar.texts.back(), cutY);

    Profile().m_bLogDiagnosticData = FALSE;
    const size_t nBefore = hooks.diagBar.texts.size();
    frame.DiagPrintLine("while switched off");
    frame.DiagPrintf("%d", 1);
    EXPECT_EQ(hooks.diagBar.texts.size(), nBefore);

    Profile().m_bLogDiagnosticData = TRUE;
    frame.ClearDiag();
    EXPECT_TRUE(hooks.diagBar.texts.empty());
}

// Text from devices and files is data: conversion specifications in it are
// shown as they stand, never read as a format with missing arguments.
TEST_F(MainFrameTest, DiagnosticLinesShowTheirTextAsItStands)
{
    CMainFrame& frame = CreateFrame();
    const char* const texts[] = {"Reply: 100% %s%s%n %d", "%", "", "Name: %x%p"};
    for (const char* text : texts) {
        frame.DiagPrintLine(text);
        EXPECT_EQ(hooks.diagBar.texts.back(), std::string(text) + "\r\n");
        frame.DiagPrintf(text);
        EXPECT_EQ(hooks.diagBar.texts.back(), text);
    }
}

TEST_F(MainFrameTest, WithoutABarConnectedDiagnosticTextGoesNowhere)
{
    struct CNoBarHooks : CTestHooks {
        BOOL CreateDiagOutputBar(CMainFrame&, CDiagOutputSink*& pSink) override
        {
            pSink = nullptr;
            return TRUE;
        }
    } noBar;
    SetMainFrameHooks(&noBar);
    CMainFrame& frame = CreateFrame();
    frame.DiagPrintLine("nowhere");
    frame.ClearDiag();
    EXPECT_TRUE(frame.IsFrameReady());
    DestroyFrame();
}

TEST_F(MainFrameTest, ABarThatCannotBeCreatedEndsTheFramesCreation)
{
    struct CFailingBarHooks : CTestHooks {
        BOOL CreateDiagOutputBar(CMainFrame&, CDiagOutputSink*&) override { return FALSE; }
    } failing;
    SetMainFrameHooks(&failing);
    auto* pFailing = new CMainFrame;
    EXPECT_FALSE(pFailing->Create(nullptr, "Quorix"));
}

TEST_F(MainFrameTest, StartsWhereTheSettingsSay)
{
    struct Case {
        WORD wMinimised;
        WORD wMaximised;
        int nShow;
    };
    const Case cases[] = {{0, 0, SW_SHOWNORMAL}, {0, 1, SW_SHOWMAXIMIZED}, {1, 0, 7}, {1, 1, 7}};
    for (const Case& c : cases) {
        Profile().m_wWindowOther[0] = c.wMinimised;
        Profile().m_wWindowOther[1] = c.wMaximised;
        Profile().m_rcWindowPosition = CRect(40, 30, 840, 630);
        CMainFrame& frame = CreateFrame();
        int nShow = SW_SHOW;
        frame.RestorePlacement(nShow);
        EXPECT_EQ(nShow, c.nShow) << c.wMinimised << c.wMaximised;
        // Only the first call places the frame.
        int nAgain = SW_SHOW;
        frame.RestorePlacement(nAgain);
        EXPECT_EQ(nAgain, SW_SHOW);
        DestroyFrame();
    }
}

// A first start has no rectangle: the frame takes four fifths of the
// screen, centred, rather than the least its bars need.
TEST_F(MainFrameTest, FirstStartTakesMostOfTheScreen)
{
    Profile().m_wWindowOther[0] = 0;
    Profile().m_wWindowOther[1] = 0;
    Profile().m_rcWindowPosition = CRect();
    CMainFrame& frame = CreateFrame();
    int nShow = SW_SHOW;
    frame.RestorePlacement(nShow);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed = frame.m_hWnd->geometry();
    EXPECT_EQ(placed.size(), QSize(available.width() * 4 / 5, available.height() * 4 / 5));
    EXPECT_EQ(placed.center(), available.center());
    DestroyFrame();
}

TEST_F(MainFrameTest, RemembersItsNormalRectangleAndNeverStartsMinimisedAgain)
{
    Profile().m_wWindowOther[0] = 1;
    Profile().m_wWindowOther[1] = 1;
    CMainFrame& frame = CreateFrame();
    frame.MoveWindow(50, 60, 700, 500);
    DestroyFrame();
    EXPECT_EQ(Profile().m_rcWindowPosition, CRect(50, 60, 750, 560));
    EXPECT_EQ(Profile().m_wWindowOther[0], 0);
    EXPECT_EQ(Profile().m_wWindowOther[1], 0);
}
