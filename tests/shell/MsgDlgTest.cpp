// The message box and the progress box, driven by a stand-in for a long
// device operation that polls them as device code does.

#include "tests/support/ShellTest.h"

#include "platform/ui/ScriptedResponder.h"
#include "comm/CProgressBoxFactory.h"
#include "shell/AppStartup.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"
#include "tests/support/Screenshot.h"
#include "shell/CProgressDlg.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A box that says when it is deleted.
class CWatchedMsgDlg : public CMsgDlg {
public:
    explicit CWatchedMsgDlg(bool& deleted) : m_deleted(deleted) {}
    ~CWatchedMsgDlg() override { m_deleted = true; }

private:
    bool& m_deleted;
};

// The user's click arrives as an event, to be dispatched by the next poll.
void ClickLater(CWnd& box, int nID)
{
    auto* button = qobject_cast<QAbstractButton*>(box.GetDlgItem(nID)->m_hWnd);
    QMetaObject::invokeMethod(button, [button] { button->click(); }, Qt::QueuedConnection);
}

// Reads records the way a log upload does: progress text only while the
// box asks for it, stop keeps what was read, cancel gives up.
struct FakeUpload {
    std::vector<int> kept;
    int progressLines = 0;
    bool cancelled = false;

    void Run(CMsgBaseDlg& box, int records, const std::function<void(int)>& userAt)
    {
        box.HideStop(FALSE);
        for (int record = 0; record < records; ++record) {
            userAt(record);
            if (box.CheckCancel()) {
                cancelled = true;
                break;
            }
            if (box.CheckStop())
                break;
            kept.push_back(record);
            if (box.CheckProgress()) {
                CString line;
                line.Format("record %d", record);
                box.SetMsgQuiet(1, line);
                ++progressLines;
            }
        }
        box.HideStop(TRUE);
    }
};

class MsgDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        box = new CWatchedMsgDlg(deleted);
        ASSERT_TRUE(box->CreateDlg());
        box->SetMsg(0, "Interrogating");
        box->SetMsg(2, "Reading the log of logger 3");
        box->SetMsg(1, "Please wait.");
        box->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        if (!deleted)
            box->DestroyWindow();
        EXPECT_TRUE(deleted);
        ShellTest::TearDown();
    }

    CString TextOf(int nID) const
    {
        CString text;
        box->GetDlgItemText(nID, text);
        return text;
    }

    bool deleted = false;
    CMsgDlg* box = nullptr;
};

TEST_F(MsgDlgTest, ShowsCaptionAndLinesAsTheOperationWritesThem)
{
    EXPECT_EQ(box->m_hWnd->windowTitle(), "Interrogating");
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_LINE2), "Reading the log of logger 3");
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_LINE1), "Please wait.");
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_PROGRESS), "Progress ON");
    EXPECT_FALSE(box->GetDlgItem(CMsgDlg::IDC_STOP)->IsWindowVisible());
    EXPECT_FALSE(box->IsAnimationOpen());

    box->SetMsgText(1, "10:00");
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_LINE1), "10:00");
    const CString before = box->GetMsg(1);
    box->SetMsg(5, "nowhere");
    box->SetMsgQuiet(-1, "nowhere");
    EXPECT_STREQ(box->GetMsg(1), before);
    EXPECT_STREQ(box->GetMsg(5), "");
    EXPECT_STREQ(box->GetMsg(0), "Interrogating");
}

TEST_F(MsgDlgTest, CancelIsSeenByTheNextPollAndStaysUntilReset)
{
    FakeUpload upload;
    upload.Run(*box, 10, [this](int record) {
        if (record == 4)
            ClickLater(*box, CMsgDlg::IDC_CANCEL);
    });
    EXPECT_TRUE(upload.cancelled);
    EXPECT_EQ(upload.kept.size(), 4u);
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_LINE2), "Cancelling...  Please wait.");
    EXPECT_TRUE(box->CheckCancel());
    EXPECT_TRUE(box->CheckCancel());
    box->ResetCancel();
    EXPECT_FALSE(box->CheckCancel());
}

TEST_F(MsgDlgTest, StopEndsTheUploadKeepingWhatWasRead)
{
    FakeUpload upload;
    upload.Run(*box, 10, [this](int record) {
        if (record == 2) {
            EXPECT_TRUE(box->GetDlgItem(CMsgDlg::IDC_STOP)->IsWindowVisible());
        }
        if (record == 6)
            ClickLater(*box, CMsgDlg::IDC_STOP);
    });
    EXPECT_FALSE(upload.cancelled);
    EXPECT_EQ(upload.kept, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_LINE2), "Closing and Save...  Please wait.");
    EXPECT_FALSE(box->GetDlgItem(CMsgDlg::IDC_STOP)->IsWindowVisible());
    EXPECT_TRUE(box->CheckStop());
    box->ResetStop();
    EXPECT_FALSE(box->CheckStop());
}

TEST_F(MsgDlgTest, ProgressButtonTogglesTheDetailedProgressText)
{
    box->HideProgress(FALSE);
    FakeUpload upload;
    upload.Run(*box, 8, [this](int record) {
        if (record == 2 || record == 5)
            ClickLater(*box, CMsgDlg::IDC_PROGRESS);
        if (record == 3) {
            EXPECT_STREQ(TextOf(CMsgDlg::IDC_PROGRESS), "Progress OFF");
        }
    });
    // Records 2, 3 and 4 were read while progress was off.
    EXPECT_EQ(upload.progressLines, 5);
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_PROGRESS), "Progress ON");
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_LINE1), "record 7");
    box->ToggleProgress();
    EXPECT_FALSE(box->CheckProgress());
    box->ResetProgress();
    EXPECT_TRUE(box->CheckProgress());
}

TEST_F(MsgDlgTest, EscapeAndTheCloseBoxDoNothing)
{
    CUserInput::PressEscape(*box);
    CUserInput::CloseWindow(*box);
    EXPECT_TRUE(box->IsWindowVisible());
    EXPECT_FALSE(box->CheckCancel());
    EXPECT_FALSE(box->CheckStop());
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_LINE2), "Reading the log of logger 3");
}

TEST_F(MsgDlgTest, TheBoxDeletesItselfWithItsWindow)
{
    box->DestroyWindow();
    EXPECT_TRUE(deleted);
}

TEST_F(MsgDlgTest, ButtonsCanBeRelabelledHiddenAndDisabled)
{
    box->SetCancelText("&Abort");
    box->SetStopText("S&top now");
    box->DisableCancel(TRUE);
    box->HideCancel(TRUE);
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_CANCEL), "&Abort");
    EXPECT_STREQ(TextOf(CMsgDlg::IDC_STOP), "S&top now");
    EXPECT_FALSE(box->GetDlgItem(CMsgDlg::IDC_CANCEL)->IsWindowEnabled());
    EXPECT_FALSE(box->GetDlgItem(CMsgDlg::IDC_CANCEL)->IsWindowVisible());
}

TEST(MsgDlgCaption, ACaptionGivenBeforeTheWindowExistsIsApplied)
{
    TestApplication();
    CString errors;
    ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    for (const char* caption : {"Detecting", ""}) {
        auto* box = new CMsgDlg;
        box->SetMsg(0, caption);
        ASSERT_TRUE(box->CreateDlg());
        EXPECT_EQ(box->m_hWnd->windowTitle(), *caption != '\0' ? caption : "Quorix");
        EXPECT_FALSE(box->IsWindowVisible());
        box->DestroyWindow();
    }
    CMsgBaseDlg base(CMsgDlg::IDD, nullptr);
    EXPECT_FALSE(base.CreateDlg());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------

class ProgressDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(owner.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }

    static CString Percent(CProgressDlg& dlg)
    {
        CString text;
        dlg.GetDlgItemText(CProgressDlg::IDC_PERCENT, text);
        return text;
    }

    CWnd owner;
};

TEST_F(ProgressDlgTest, ShowsThePercentageOfEachPosition)
{
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner));
    EXPECT_EQ(dlg.m_hWnd->windowTitle(), "Progress");
    EXPECT_TRUE(dlg.IsWindowVisible());
    struct Case {
        int pos;
        const char* shown;
    };
    for (const Case& c : {Case{37, "37%"}, Case{100, "100%"}, Case{150, "50%"}, Case{0, "0%"}, Case{-37, "-37%"}}) {
        dlg.SetPos(c.pos);
        EXPECT_STREQ(Percent(dlg), c.shown) << c.pos;
    }
    dlg.SetPos(20);
    EXPECT_EQ(dlg.OffsetPos(30), 20);
    EXPECT_STREQ(Percent(dlg), "50%");
    EXPECT_EQ(dlg.StepIt(), 50);
    EXPECT_STREQ(Percent(dlg), "60%");

    dlg.SetRange(1000, 1000);
    dlg.SetPos(1000);
    EXPECT_STREQ(Percent(dlg), "0%");
    dlg.SetRange(0, 200000);
    dlg.SetPos(150000);
    EXPECT_STREQ(Percent(dlg), "75%");
}

TEST_F(ProgressDlgTest, CancelIsReportedOnceAndTheBoxStaysOpen)
{
    CProgressDlg dlg(63023);
    ASSERT_TRUE(dlg.Create(&owner));
    EXPECT_EQ(dlg.m_hWnd->windowTitle(), "Restoring Quorix project.");
    struct Press {
        const char* name;
        std::function<void(CWnd&)> act;
    };
    const Press presses[] = {
        {"button", [](CWnd& box) { ClickLater(box, IDCANCEL); }},
        {"escape", [](CWnd& box) { CUserInput::PressEscape(box); }},
        {"enter", [](CWnd& box) { CUserInput::PressEnter(box); }},
    };
    for (const Press& press : presses) {
        press.act(dlg);
        EXPECT_TRUE(dlg.CheckCancel()) << press.name;
        EXPECT_FALSE(dlg.CheckCancel()) << press.name;
        EXPECT_TRUE(dlg.IsWindowVisible()) << press.name;
    }
    dlg.SetStatusText("file 3 of 9");
    CString status;
    dlg.GetDlgItemText(CProgressDlg::IDC_STATUS, status);
    EXPECT_STREQ(status, "file 3 of 9");
    dlg.HideCancel();
    EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
}

TEST_F(ProgressDlgTest, TheOwnerIsDisabledWhileTheBoxIsUp)
{
    for (bool destroyByDelete : {false, true}) {
        auto* dlg = new CProgressDlg;
        ASSERT_TRUE(dlg->Create(&owner));
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_TRUE(dlg->GetDlgItem(IDCANCEL)->m_hWnd->isEnabled());
        if (!destroyByDelete)
            dlg->DestroyWindow();
        delete dlg;
        EXPECT_TRUE(owner.IsWindowEnabled()) << destroyByDelete;
    }
    // An owner that was disabled before stays disabled.
    owner.EnableWindow(FALSE);
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(&owner));
    }
    EXPECT_FALSE(owner.IsWindowEnabled());
}

} // namespace

// Device operations that open a box of their own get the message box from
// what start-up registers: the user sees their progress and can cancel.
class MsgDlgProgressBoxTest : public ShellTest {};

TEST_F(MsgDlgProgressBoxTest, DeviceOperationsGetTheMessageBoxAndItsButtons)
{
    RegisterSubsystemServices();
    const auto visibleBoxes = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->isVisible() && widget->windowTitle() == "Setting Device" ? 1 : 0;
        return count;
    };
    {
        std::unique_ptr<CProgressDisplay> progress = CreateProgressBox();
        ASSERT_NE(progress, nullptr);
        auto* adapter = dynamic_cast<CMsgDlgProgressBox*>(progress.get());
        ASSERT_NE(adapter, nullptr);
        CMsgDlg& box = *adapter->GetBox();

        progress->SetMsg(0, "Setting Device");
        progress->SetMsg(2, "Updating the log interval.");
        EXPECT_EQ(visibleBoxes(), 1);
        EXPECT_EQ(progress->GetMsgText(2), "Updating the log interval.");
        CString line;
        box.GetDlgItemText(CMsgDlg::IDC_LINE2, line);
        EXPECT_EQ(line, "Updating the log interval.");
        EXPECT_TRUE(quorix_test::SaveScreenshot(box.m_hWnd, "device-progress-box.png"));

        EXPECT_FALSE(progress->CheckCancel());
        ClickLater(box, CMsgDlg::IDC_CANCEL);
        EXPECT_TRUE(progress->CheckCancel());
        progress->ResetCancel();
        EXPECT_FALSE(progress->CheckCancel());

        progress->HideStop(FALSE);
        ClickLater(box, CMsgDlg::IDC_STOP);
        EXPECT_TRUE(progress->CheckStop());

        EXPECT_TRUE(progress->IsProgressWindowVisible());
        progress->ShowProgressWindow(FALSE);
        EXPECT_EQ(visibleBoxes(), 0);
        EXPECT_FALSE(progress->IsProgressWindowVisible());
        progress->ShowProgressWindow(TRUE);
        EXPECT_EQ(visibleBoxes(), 1);
        EXPECT_TRUE(progress->IsProgressWindowVisible());

        // A hide of a hidden box leaves it hidden; a box its own window
        // showed again is hidden all the same.
        progress->ShowProgressWindow(FALSE);
        progress->ShowProgressWindow(FALSE);
        EXPECT_EQ(visibleBoxes(), 0);
        box.ShowWindow(SW_SHOW);
        EXPECT_EQ(visibleBoxes(), 1);
        progress->ShowProgressWindow(FALSE);
        EXPECT_EQ(visibleBoxes(), 0);
        progress->ShowProgressWindow(TRUE);
        EXPECT_EQ(visibleBoxes(), 1);
    }
    // The box went with the operation's handle.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visibleBoxes(), 0);
    UnregisterSubsystemServices();
    EXPECT_EQ(CreateProgressBox(), nullptr);
}

// The box belongs to the main window as well: when the main window goes
// first, it takes the box along, and the progress handle, which may live on
// (a project keeps one), no longer reaches the deleted box.
TEST_F(MsgDlgProgressBoxTest, AHandleOutlivingItsBoxReachesNothing)
{
    auto app = std::make_unique<CWinApp>("Quorix");
    auto* mainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(mainFrame->LoadFrame(0));
    app->m_pMainWnd = mainFrame;
    bool deleted = false;
    auto* pBox = new CWatchedMsgDlg(deleted);
    ASSERT_TRUE(pBox->CreateDlg());
    CMsgDlgProgressBox progress(pBox);
    progress.SetMsg(1, "Reading.");
    EXPECT_EQ(progress.GetBox(), static_cast<CMsgDlg*>(pBox));
    EXPECT_EQ(progress.GetMsgText(1), "Reading.");

    mainFrame->DestroyWindow();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(progress.GetBox(), nullptr);
    progress.SetMsg(1, "Still reading.");
    EXPECT_EQ(progress.GetMsgText(1), "");
    EXPECT_FALSE(progress.CheckCancel());
    EXPECT_FALSE(progress.CheckStop());
    EXPECT_FALSE(progress.IsProgressWindowVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(progress.GetBox(), nullptr);
}
