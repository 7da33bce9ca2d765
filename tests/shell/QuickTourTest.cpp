// The quick tour: its pages shown with their images, its page switching
// while hidden or shown, and its "app:" and page links.

#include "tests/support/ShellTest.h"

#include "platform/ui/ScriptedResponder.h"
#include "platform/win/ProgramFolder.h"
#include "shell/CProjectTourDlg.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <cstdlib>

namespace {

// A program folder of the test's own with the shipped walkthrough in it.
class QuickTourTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(home.isValid());
        setenv("QUORIX_HOME", home.path().toUtf8().constData(), 1);
        RefreshProgramFolder();
        const QDir shipped(QUORIX_SOURCE_DIR "/resources/SampleDatabaseWalkthrough");
        QDir(home.path()).mkpath("SampleDatabaseWalkthrough");
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), Page(name)));
        tour = new CProjectTourDlg;
        ASSERT_TRUE(tour->Create());
    }

    void TearDown() override
    {
        tour->DestroyWindow(); // deletes the tour
        unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
        ShellTest::TearDown();
    }

    QString Page(const QString& name) const { return home.filePath("SampleDatabaseWalkthrough/" + name); }

    QTextBrowser* Browser() const { return tour->m_hWnd->findChild<QTextBrowser*>(); }

    void ClickLink(const char* link) { emit Browser()->anchorClicked(QUrl(QString::fromUtf8(link))); }

    QTemporaryDir home;
    CProjectTourDlg* tour = nullptr;
};

TEST_F(QuickTourTest, StartsHiddenOnTheIntroductionAndShowsItWithItsPicture)
{
    EXPECT_FALSE(tour->IsWindowVisible());
    EXPECT_STREQ(tour->GetCurrentPage(), CProjectTourDlg::MakePagePath("00TourIntro.mht"));
    EXPECT_EQ(tour->GetHtmlCtrl().GetNavigateCount(), 0); // nothing is read while hidden
    // The page view stands where its placeholder was, under the same id.
    EXPECT_EQ(tour->GetDlgItem(CProjectTourDlg::IDC_HTML_PLACE), &tour->GetHtmlCtrl());

    EXPECT_EQ(tour->ShowTour(SW_SHOW), 0);
    EXPECT_TRUE(tour->IsWindowVisible());
    CString caption;
    tour->GetWindowText(caption);
    EXPECT_STREQ(caption, "Quorix Quick Tour");
    EXPECT_NE(tour->GetHtmlCtrl().GetPageText().Find("Welcome to Quorix"), -1);
    // The page's picture comes out of the archive.
    const QVariant picture = Browser()->document()->resource(QTextDocument::ImageResource, QUrl("images/lake.png"));
    EXPECT_FALSE(picture.value<QImage>().isNull());

    tour->m_hWnd->resize(480, 400);
    EXPECT_TRUE(quorix_test::SaveScreenshot(tour->m_hWnd, "quick-tour.png"));
}

TEST_F(QuickTourTest, HiddenTourRemembersThePageAndAVisibleOneIsNotReloaded)
{
    tour->ShowPage("01Sites.mht");
    tour->ShowPage("02Devices.mht");
    EXPECT_EQ(tour->GetHtmlCtrl().GetNavigateCount(), 0);
    EXPECT_EQ(tour->ShowTour(SW_SHOW), 0);
    EXPECT_EQ(tour->GetHtmlCtrl().GetNavigateCount(), 1);
    EXPECT_STREQ(tour->GetHtmlCtrl().GetLocationURL(), CProjectTourDlg::MakePagePath("02Devices.mht"));

    EXPECT_EQ(tour->ShowTour(SW_SHOW), 1);
    tour->ShowPage("02Devices.mht");
    EXPECT_EQ(tour->GetHtmlCtrl().GetNavigateCount(), 1);

    // A visible tour shows a new page at once.
    tour->ShowPage("03Interrogate.mht");
    EXPECT_EQ(tour->GetHtmlCtrl().GetNavigateCount(), 2);
    EXPECT_NE(tour->GetHtmlCtrl().GetPageText().Find("Interrogating a device"), -1);

    EXPECT_EQ(tour->ShowTour(SW_HIDE), 1);
    EXPECT_FALSE(tour->IsWindowVisible());
}

TEST_F(QuickTourTest, AppLinksAndEscapeHideTheTourButOkDoesNothing)
{
    tour->ShowTour(SW_SHOW);
    ClickLink("app:ok");
    ClickLink("app:OK");
    ClickLink("app:unknown");
    EXPECT_TRUE(tour->IsWindowVisible());
    ClickLink("app:Close");
    EXPECT_FALSE(tour->IsWindowVisible());

    tour->ShowTour(SW_SHOW);
    CUserInput::PressEscape(*tour);
    EXPECT_FALSE(tour->IsWindowVisible());
    tour->ShowTour(SW_SHOW);
    CUserInput::CloseWindow(*tour);
    EXPECT_FALSE(tour->IsWindowVisible());
    EXPECT_NE(tour->m_hWnd, nullptr); // hidden, not closed
}

TEST_F(QuickTourTest, PageLinksOpenPagesOfTheWalkthroughOnly)
{
    tour->ShowTour(SW_SHOW);
    ClickLink("01Sites.mht");
    EXPECT_STREQ(tour->GetHtmlCtrl().GetLocationURL(), Page("01Sites.mht").toUtf8().constData());
    EXPECT_NE(tour->GetHtmlCtrl().GetPageText().Find("Sites"), -1);

    // Pages elsewhere and other links are not followed.
    ASSERT_TRUE(QFile::copy(Page("03Interrogate.mht"), home.filePath("Outside.mht")));
    const int count = tour->GetHtmlCtrl().GetNavigateCount();
    for (const char* link : {"../Outside.mht", "/etc/passwd", "file:///etc/hosts.mht", "http://example.com/a.mht",
                             "notes.txt"})
        ClickLink(link);
    EXPECT_EQ(tour->GetHtmlCtrl().GetNavigateCount(), count);
    EXPECT_STREQ(tour->GetHtmlCtrl().GetLocationURL(), Page("01Sites.mht").toUtf8().constData());
}

TEST_F(QuickTourTest, AMissingOrDamagedPageSaysWhyAndTheFileIsLeftAsItIs)
{
    QFile damaged(Page("09Damaged.mht"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    const qint64 written = damaged.write("Content-Type: multipart/related\r\n\r\ngarbage");
    damaged.close();

    tour->ShowTour(SW_SHOW);
    tour->ShowPage("09Damaged.mht");
    EXPECT_NE(tour->GetHtmlCtrl().GetPageText().Find("cannot be shown"), -1);
    EXPECT_NE(tour->GetHtmlCtrl().GetPageText().Find("no part boundary"), -1);
    EXPECT_EQ(QFileInfo(damaged).size(), written);

    tour->ShowPage("99Missing.mht");
    EXPECT_NE(tour->GetHtmlCtrl().GetPageText().Find("Cannot open the page"), -1);
    // The tour goes on with good pages.
    tour->ShowPage("01Sites.mht");
    EXPECT_NE(tour->GetHtmlCtrl().GetPageText().Find("Sites"), -1);
}

} // namespace
