// The add-device preview window (a blue ellipse on the dialog's own
// background at any size) and the browse edits: the project-file edit
// tells its parent before and after the file dialog, with its notify id,
// and browses quietly without a parent; the plain browse edit does
// nothing. Screenshot of the preview window for a person to look at.

#include "tests/support/ShellTest.h"

#include "core/ProgramPaths.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CBrowseQPRFileEdit.h"
#include "shell/CKiv_AddDevPreviewWnd.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr UINT IDC_PROJECT_FILE = 1201;

// A window that keeps the browse notifications it hears.
class CBrowseHost : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CBrowseQPRFileEdit::WM_BROWSE_STARTING || message == CBrowseQPRFileEdit::WM_BROWSE_FINISHED)
            heard.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PreviewAndBrowseEditsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(host.Create(nullptr, "Device", WS_VISIBLE, CRect(0, 0, 320, 200), nullptr, 0));
        AddEditControl(IDC_PROJECT_FILE);
    }

    // An edit control of the window, as a dialog holds one.
    void AddEditControl(UINT nID)
    {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 34), &host, nID));
        edit.Detach();
    }

    void TearDown() override
    {
        host.DestroyWindow();
        ShellTest::TearDown();
    }

    devlibtest::CTempProgramFolder home;
    CScriptedResponder responder;
    CBrowseHost host;
};

TEST_F(PreviewAndBrowseEditsTest, PreviewIsABlueEllipseOnTheDialogBackgroundAtAnySize)
{
    const QColor background(212, 208, 200);
    for (const QSize size : {QSize(40, 30), QSize(7, 90), QSize(200, 120)}) {
        SCOPED_TRACE(size.width());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black));
        CKiv_AddDevPreviewWnd::Paint(painter, image.rect(), background);
        painter.end();
        EXPECT_EQ(image.pixelColor(0, 0), background);
        EXPECT_EQ(image.pixelColor(size.width() - 1, size.height() - 1), background);
        EXPECT_EQ(image.pixelColor(size.width() / 2, size.height() / 2), QColor(0, 0, 255));
    }

    // As a child of a dialog it takes the dialog's background.
    QPalette palette = host.m_hWnd->palette();
    palette.setColor(host.m_hWnd->backgroundRole(), background);
    host.m_hWnd->setPalette(palette);
    CKiv_AddDevPreviewWnd preview;
    ASSERT_TRUE(preview.Create(CRect(20, 40, 180, 140), &host, 1300));
    EXPECT_EQ(preview.GetDialogBackground(), background);
    const QImage shown = preview.m_hWnd->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), background);
    EXPECT_EQ(shown.pixelColor(80, 50), QColor(0, 0, 255));
    quorix_test::SaveScreenshot(host.m_hWnd, "add-device-preview.png");
}

TEST_F(PreviewAndBrowseEditsTest, ProjectFileEditTellsItsParentAroundTheFileDialog)
{
    const struct {
        const char* what;
        UINT nTitleID;
        const char* defaultFile; // null: none
        const char* title;
        const char* offered;
        bool chosen;
    } cases[] = {
        {"default title, cancelled", 0, nullptr, "Quorix Project File", "", false},
        {"own title and file, chosen", 62486, "Lake.qpr", "Quorix Project Files (*.qpr)|*.qpr|All Files (*.*)|*.*||",
         "Lake.qpr", true},
    };
    UINT nID = IDC_PROJECT_FILE;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.heard.clear();
        AddEditControl(++nID);
        CBrowseQPRFileEdit edit;
        ASSERT_TRUE(edit.Initialize(nID, &host, c.nTitleID, c.defaultFile));
        edit.SetNotifyId(7);
        EXPECT_EQ(edit.GetDefaultExtension(), "QPR");
        EXPECT_TRUE(std::filesystem::is_directory(GetUsersFolder().GetString()));

        responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
            auto& files = static_cast<CFileDialog&>(dialog);
            EXPECT_STREQ(files.m_ofn.lpstrTitle, c.title);
            EXPECT_STREQ(files.GetFilter(), "Quorix Project Files (*.qpr)|*.qpr|All Files (*.*)|*.*||");
            EXPECT_STREQ(files.m_ofn.lpstrInitialDir, GetUsersFolder());
            EXPECT_STREQ(files.GetInitialFileName(), c.offered);
            // The parent heard of the dialog before it opened.
            EXPECT_EQ(host.heard.size(), 1u);
            if (!c.chosen)
                return IDCANCEL;
            files.SetChosenPaths({"/projects/Lake.qpr"});
            return IDOK;
        });
        // The edit's button runs the browse.
        auto* line = qobject_cast<QLineEdit*>(edit.m_hWnd);
        ASSERT_EQ(line->actions().size(), 1);
        line->actions().front()->trigger();
        QCoreApplication::sendPostedEvents();

        const std::vector<CBrowseHost::Heard> expected = {{CBrowseQPRFileEdit::WM_BROWSE_STARTING, 7, 0},
                                                          {CBrowseQPRFileEdit::WM_BROWSE_FINISHED, 7, 0}};
        EXPECT_EQ(host.heard, expected);
        CString text;
        edit.GetWindowText(text);
        EXPECT_STREQ(text, c.chosen ? "/projects/Lake.qpr" : "");
    }
}

TEST_F(PreviewAndBrowseEditsTest, WithoutAParentTheProjectFileEditBrowsesQuietly)
{
    CBrowseQPRFileEdit edit;
    ASSERT_TRUE(edit.Initialize(IDC_PROJECT_FILE, &host, 0));
    EXPECT_FALSE(CBrowseQPRFileEdit().Initialize(999, &host, 0));
    edit.m_hWnd->setParent(nullptr);
    for (const bool chosen : {false, true}) {
        responder.ExpectCommonDialog([chosen](CCommonDialog& dialog) {
            if (!chosen)
                return IDCANCEL;
            static_cast<CFileDialog&>(dialog).SetChosenPaths({"/projects/Weir.qpr"});
            return IDOK;
        });
        EXPECT_EQ(edit.Browse(), chosen ? TRUE : FALSE);
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(host.heard.empty());
    edit.DestroyWindow();
}

TEST_F(PreviewAndBrowseEditsTest, PlainBrowseEditDoesNothing)
{
    KVBrowseFileEdit edit;
    ASSERT_TRUE(edit.Initialize(IDC_PROJECT_FILE, &host));
    edit.SetWindowText("/keep/this.qpr");
    edit.OnBrowse();
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "/keep/this.qpr");
    EXPECT_EQ(responder.MessageTexts().size(), 0u);
}

} // namespace
