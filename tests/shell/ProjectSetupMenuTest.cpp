// Project menu commands that edit the project's own settings, chosen from
// the menu bar of the sample project as a user does: their places and
// texts, the clock auto-sync schedule of the project, and Copy Logger
// Settings inside the project's setup state.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "datasrc/CInterrogateSch.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "settings/CAppCfg.h"
#include "setup/device/CAutoSyncPelkRTCDlg.h"
#include "setup/device/CDailySchEditor.h"
#include "setup/device/CKiv2_CopyDataSrcSettingDlg.h"
#include "setup/device/DevicePages.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CopyDlg = CKiv2_CopyDataSrcSettingDlg;

// The supervisor password dialog's password edit and buttons.
constexpr int kPasswordEdit = 1727;
constexpr int kPasswordCheck = 977;
constexpr int kPasswordCancel = 1000;

class ProjectSetupMenuTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        // As the program's main() does before start-up.
        RegisterDevicePages();
        SampleProjectTest::SetUp();
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID); }

    void LoadSaved(CQuorixDoc& saved) const
    {
        CFile file(ProjectPath().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        saved.Serialize(ar);
    }
};

TEST_F(ProjectSetupMenuTest, TheAlarmFlagAndClockCommandsSitInTheProjectMenuWithTheirTexts)
{
    ASSERT_NE(OpenSample(), nullptr) << DiagText();
    const struct {
        UINT nID;
        const char* text;
    } items[] = {
        {CQuorixDoc::kCmdSetupQuorixAlarm, "Setup Quorix &Alarm..."},
        {CQuorixDoc::kCmdSetupQuorixDataFlag, "Setup Quorix &Data Flag..."},
        {CQuorixDoc::kCmdSetupPelkRTCAutoSync, "Setup Pelk RTC AutoSync..."},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.text);
        QStringList titles;
        QAction* action = menuclicks::FindMenuBarItem(app->m_pMainWnd->m_hWnd, item.nID, titles);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(titles, QStringList{"&Project"});
        EXPECT_EQ(action->text().toStdString(), item.text);
    }
}

// Project > Setup Pelk RTC AutoSync... edits the project's own schedule: a
// cancelled dialog leaves it, OK takes it and saves the project.
TEST_F(ProjectSetupMenuTest, SetupPelkRTCAutoSyncFromTheMenuTakesOnlyAConfirmedSchedule)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    doc->m_RTCSyncSch.Disable();
    for (const int nEnd : {static_cast<int>(CAutoSyncPelkRTCDlg::IDC_CANCEL), static_cast<int>(CAutoSyncPelkRTCDlg::IDC_OK)}) {
        const bool bTaken = nEnd == CAutoSyncPelkRTCDlg::IDC_OK;
        SCOPED_TRACE(bTaken ? "OK" : "Cancel");
        CString caption;
        responder.ExpectWindow([&](CWnd& window) {
            window.GetWindowText(caption);
            CUserInput::SetCheck(window, CDailySchEditor::IDC_ENABLE, BST_CHECKED);
            CUserInput::Type(window, CDailySchEditor::IDC_INTERVAL, "30");
            if (bTaken)
                quorix_test::SaveScreenshot(window.m_hWnd, "ProjectMenuAutoSyncPelkRTC.png");
            CUserInput::Press(window, nEnd);
        });
        ASSERT_EQ(Choose(CQuorixDoc::kCmdSetupPelkRTCAutoSync), "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(caption, CString("Autosync Pelk RTC"));
        EXPECT_EQ(doc->m_RTCSyncSch.IsEnabled() != FALSE, bTaken);
        CQuorixDoc saved;
        LoadSaved(saved);
        EXPECT_EQ(saved.m_RTCSyncSch.IsEnabled() != FALSE, bTaken);
        EXPECT_EQ(saved.m_RTCSyncSch.GetDailySch().GetInterval() == 1800, bTaken);
    }
}

// Copy Logger Settings runs in the project's setup state: refused outside
// supervisor mode (with the supervisor message) and while an interrogation
// runs, silent without a current device, and in every refusal nothing is
// copied or saved. Let through, the document's tick stands still while the
// dialog is up, and the project is saved however the dialog ends.
TEST_F(ProjectSetupMenuTest, CopyLoggerSettingsRunsInTheSetupStateAndSavesWhateverTheDialogDid)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_TRUE(doc->OnSaveDocument(doc->GetPathName()));
    // The dialog, wherever it comes up: a refusal must not get there.
    int nShown = 0;
    bool bSetupWhileShown = false;
    bool bIdleWhileShown = true;
    auto dialogSeen = [&](CWnd& dialog) {
        ++nShown;
        bSetupWhileShown = doc->m_bSetup != FALSE;
        bIdleWhileShown = doc->IsIdle() != FALSE;
        CUserInput::Press(dialog, CopyDlg::IDC_CLOSE);
    };

    struct Refusal {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        const char* message; // null: no box
        const char* diag;    // null: nothing looked for
    };
    const Refusal refusals[] = {
        {"outside supervisor mode",
         [&] {
             ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
             app->SetSupervisorMode(FALSE);
             responder.ExpectWindow([](CWnd& window) {
                 CUserInput::Type(window, kPasswordEdit, "tide-42");
                 CUserInput::Press(window, kPasswordCheck);
                 CUserInput::Press(window, kPasswordCancel);
             });
             responder.ExpectWindow(dialogSeen);
         },
         [&] { ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("")); },
         "This operation requires supervisor mode.", nullptr},
        {"while an interrogation runs", [&] { doc->m_bAcquiringData = TRUE; },
         [&] { doc->m_bAcquiringData = FALSE; }, nullptr, "System Busy."},
        {"without a current device", [&] { doc->m_nCurDevIndex = 7; }, [&] { doc->m_nCurDevIndex = 0; }, nullptr,
         nullptr},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        const std::string before = ReadText(ProjectPath());
        responder.ClearMessageBoxes();
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        ASSERT_EQ(Choose(CQuorixDoc::kCmdCopyLoggerSettings), "");
        ASSERT_NO_FATAL_FAILURE(c.undo());
        EXPECT_EQ(nShown, 0);
        // Only the dialog's own action is left.
        EXPECT_EQ(responder.PendingWindowActions(), 1);
        EXPECT_FALSE(doc->m_bSetup);
        EXPECT_EQ(ReadText(ProjectPath()), before) << "saved although refused";
        if (c.message != nullptr) {
            ASSERT_FALSE(Messages().empty());
            EXPECT_TRUE(Contains(Messages().back(), c.message)) << Messages().back();
        } else {
            EXPECT_TRUE(Messages().empty()) << Messages().front();
        }
        if (c.diag != nullptr) {
            EXPECT_TRUE(Contains(DiagText(), c.diag)) << DiagText();
        }
    }

    // Let through: closed without copying, and what the project held in
    // memory is in its file afterwards.
    auto& inletSch = dynamic_cast<CInterrogateSch&>(*doc->GetDataSrc(0)->GetInterrogateSch());
    inletSch.SetInterval(1800, 60);
    ASSERT_EQ(Choose(CQuorixDoc::kCmdCopyLoggerSettings), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(nShown, 1);
    EXPECT_TRUE(bSetupWhileShown);
    EXPECT_FALSE(bIdleWhileShown);
    EXPECT_FALSE(doc->m_bSetup);
    CQuorixDoc saved;
    LoadSaved(saved);
    ASSERT_EQ(saved.GetDataSrcCount(), 2);
    EXPECT_EQ(dynamic_cast<CInterrogateSch&>(*saved.GetDataSrc(0)->GetInterrogateSch()).GetDailySch().GetInterval(),
              1800);
}

} // namespace
