// Capturing the program's windows as JPEG files.

#include "CoreUiTest.h"

#include "core/ui/ScreenCapture.h"
#include "platform/ui/CDialog.h"
#include "tests/support/FileSizeLimit.h"

#include <QImage>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ScreenCaptureTest : public CoreUiTest {
protected:
    void SetUp() override
    {
        CoreUiTest::SetUp();
        ASSERT_TRUE(window.Create(30001));
        window.MoveWindow(40, 30, 300, 200);
        window.ShowWindow(SW_SHOW);
        request.m_nKind = CScreenCaptureContext::KindJpeg;
        request.m_pSourceWnd = &window;
        request.m_pTargetWnd = &window;
        request.m_strOutputPath = output.c_str();
    }

    void TearDown() override
    {
        window.DestroyWindow();
        CoreUiTest::TearDown();
    }

    QSize ClientSize()
    {
        CRect client;
        window.GetClientRect(&client);
        return QSize(client.Width(), client.Height());
    }

    CDialog window{30001};
    CScreenCaptureContext request;
    std::string output = dir / "capture.jpg";
};

TEST_F(ScreenCaptureTest, AWindowIsSavedAsAJpegOfItsSize)
{
    ASSERT_EQ(CaptureWindow(request), 1) << shell.diag;
    const QImage image(QString::fromStdString(output), "JPEG");
    ASSERT_FALSE(image.isNull());
    CRect area;
    window.GetWindowRect(&area);
    EXPECT_EQ(image.size(), QSize(area.Width(), area.Height()));
    // The window is drawn, not the black desktop around it.
    EXPECT_GT(qGray(image.pixel(image.width() / 2, image.height() / 2)), 64);
}

TEST_F(ScreenCaptureTest, ARectangleOfTheClientAreaIsCapturedAlone)
{
    request.m_rect = CRect(110, 80, 10, 20); // normalised before use
    ASSERT_EQ(CaptureWindow(request), 1);
    EXPECT_EQ(QImage(QString::fromStdString(output)).size(), QSize(100, 60));

    // A corner outside the client area fails without a word.
    const QSize client = ClientSize();
    request.m_rect = CRect(10, 10, client.width() + 1, 20);
    std::remove(output.c_str());
    EXPECT_EQ(CaptureWindow(request), 0);
    EXPECT_TRUE(shell.diag.empty()) << shell.diag;
    EXPECT_TRUE(QImage(QString::fromStdString(output)).isNull());
    // The edges themselves are inside.
    request.m_rect = CRect(0, 0, client.width(), client.height());
    EXPECT_EQ(CaptureWindow(request), 1);
}

TEST_F(ScreenCaptureTest, FailuresSayWhy)
{
    struct Case {
        const char* name;
        std::function<void(CScreenCaptureContext&)> spoil;
        const char* diag;
    };
    const Case cases[] = {
        {"no source", [](CScreenCaptureContext& r) { r.m_pSourceWnd = nullptr; }, "Capture: invalid wnd object.\r\n"},
        {"no target", [](CScreenCaptureContext& r) { r.m_pTargetWnd = nullptr; }, "Capture: invalid wnd object.\r\n"},
        {"unknown kind", [](CScreenCaptureContext& r) { r.m_nKind = 2; }, "Capture: unknown image kind 2.\r\n"},
    };
    for (const Case& c : cases) {
        CScreenCaptureContext spoilt;
        spoilt.m_nKind = request.m_nKind;
        spoilt.m_pSourceWnd = request.m_pSourceWnd;
        spoilt.m_pTargetWnd = request.m_pTargetWnd;
        spoilt.m_strOutputPath = request.m_strOutputPath;
        c.spoil(spoilt);
        shell.diag.clear();
        EXPECT_EQ(CaptureWindow(spoilt), 0) << c.name;
        EXPECT_EQ(shell.diag, c.diag) << c.name;
    }

    request.m_strOutputPath = (dir / "no/such/folder/capture.jpg").c_str();
    shell.diag.clear();
    EXPECT_EQ(CaptureWindow(request), 0);
    EXPECT_NE(shell.diag.find("Capture: fail to save image"), std::string::npos);
}

// A capture that cannot be written whole (here a full disk) leaves the
// picture saved before as it was.
TEST_F(ScreenCaptureTest, AFailedSaveKeepsTheEarlierPicture)
{
    ASSERT_EQ(CaptureWindow(request), 1);
    const std::string before = ReadBytes(output);
    ASSERT_GT(before.size(), 64u);
    int saved = 1;
    {
        CFileSizeLimit full(before.size() / 2);
        ASSERT_TRUE(full.IsSet());
        saved = CaptureWindow(request);
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadBytes(output), before);
}

TEST_F(ScreenCaptureTest, AnEmptyOutputPathEncodesButWritesNothing)
{
    request.m_strOutputPath.Empty();
    EXPECT_EQ(CaptureWindow(request), 1);
    EXPECT_TRUE(QImage(QString::fromStdString(output)).isNull());
}

TEST_F(ScreenCaptureTest, ScreenRectanglesAreCutAtTheScreensEdges)
{
    const CRect screen = GetScreenRect();
    ASSERT_FALSE(screen.IsRectEmpty());
    const QImage whole = CopyScreenRectToBitmap(CRect(-10, -20, screen.right + 100, screen.bottom + 50));
    EXPECT_EQ(whole.size(), QSize(screen.Width(), screen.Height()));
    EXPECT_TRUE(CopyScreenRectToBitmap(CRect(5, 5, 5, 50)).isNull());

    // The desktop shows the program's windows where they stand, and black
    // elsewhere.
    CRect area;
    window.GetWindowRect(&area);
    EXPECT_GT(qGray(whole.pixel(area.left + 20, area.top + 20)), 64);
    if (area.right + 5 < screen.right) {
        EXPECT_EQ(whole.pixel(area.right + 5, area.top + 5), qRgb(0, 0, 0));
    }
}

TEST_F(ScreenCaptureTest, TopLevelParentAndDesktopCaptures)
{
    CWnd* edit = window.GetDlgItem(101);
    ASSERT_NE(edit, nullptr);
    request.m_pTargetWnd = edit;
    ASSERT_EQ(CaptureTopLevelParent(request), 1);
    EXPECT_EQ(request.m_pTargetWnd, &window);
    CRect area;
    window.GetWindowRect(&area);
    EXPECT_EQ(QImage(QString::fromStdString(output)).size(), QSize(area.Width(), area.Height()));

    request.m_pTargetWnd = edit;
    ASSERT_EQ(CaptureTopLevelOwner(request), 1);
    EXPECT_EQ(request.m_pTargetWnd, &window);

    ASSERT_EQ(CaptureDesktop(request), 1);
    const CRect screen = GetScreenRect();
    EXPECT_EQ(QImage(QString::fromStdString(output)).size(), QSize(screen.Width(), screen.Height()));
}

} // namespace
