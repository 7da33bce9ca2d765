// The schedule sheet end to end: the program on the sample project opens it
// for the first logger from Project > Setup Schedule while the simulated
// loggers answer on COM1; the interrogation times and the clock
// synchronisation schedule set there are in the project opened again.

#include "SampleProjectFixture.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "platform/ui/CPropertySheet.h"
#include "setup/device/CKiv2_DevSetupInterSchPg.h"
#include "setup/device/DevicePages.h"
#include "shell/DevicePageHooks.h"
#include "shell/UnavailableCommands.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using SchEd = CDailySchEditor;

void SetScheduleTime(CDateTimeCtrl& picker, int nSeconds)
{
    const CTime shown = CDailySchEditor::OnToday(nSeconds);
    picker.SetTime(&shown);
}

std::array<int, 4> ScheduleTimes(const CInterrogateSchedule* pSchedule)
{
    std::array<int, 4> times{-2, -2, -2, -2};
    if (const auto* pSch = dynamic_cast<const CInterrogateSch*>(pSchedule))
        for (int i = 0; i < 4; ++i)
            times.at(static_cast<std::size_t>(i)) = pSch->GetDailySch().GetTime(i);
    return times;
}

class DeviceScheduleSheetTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        RegisterDevicePages();
    }
    void TearDown() override
    {
        SetDevicePageHooks(CDevicePageHooks());
        SampleProjectTest::TearDown();
    }
};

TEST_F(DeviceScheduleSheetTest, SetupScheduleSetsTheTimesOfDayAndTheClockSchedule)
{
    EXPECT_EQ(FindUnavailableCommand(CQuorixDoc::kCmdSetupPelkRTCAutoSync), nullptr);
    EXPECT_EQ(FindUnavailableCommand(36303), nullptr);
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    int nPages = 0;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CPropertySheet&>(window);
        nPages = sheet.GetPageCount();
        auto& interrogation = *static_cast<CKiv2_DevSetupInterSchPg*>(sheet.GetActivePage());
        CUserInput::SetCheck(interrogation, SchEd::IDC_ENABLE, BST_CHECKED);
        CUserInput::SetCheck(interrogation, SchEd::IDC_AT, BST_CHECKED);
        SetScheduleTime(interrogation.GetEditor().TimePicker(0), 18 * 3600);
        SetScheduleTime(interrogation.GetEditor().TimePicker(1), 6 * 3600);
        quorix_test::SaveScreenshot(window.m_hWnd, "DeviceSchedule-interrogation.png");
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto& clock = *static_cast<CKiv2_DevSetupSyncRTCSchPg*>(sheet.GetActivePage());
        CUserInput::SetCheck(clock, SchEd::IDC_ENABLE, BST_CHECKED);
        CUserInput::SetCheck(clock, SchEd::IDC_AT, BST_CHECKED);
        SetScheduleTime(clock.GetEditor().TimePicker(0), 3 * 3600 + 30 * 60);
        quorix_test::SaveScreenshot(window.m_hWnd, "DeviceSchedule-clock.png");
        CUserInput::Press(window, IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupSchedule, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(nPages, 2);

    app->CloseAllDocuments(FALSE);
    auto* reopened = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(reopened, nullptr);
    CBaseDataSrc& inlet = *reopened->GetDataSrc(0);
    EXPECT_EQ(ScheduleTimes(inlet.GetInterrogateSch()), (std::array<int, 4>{21600, 64800, -1, -1}));
    ASSERT_NE(inlet.GetSyncRTCSch(), nullptr);
    EXPECT_TRUE(inlet.GetSyncRTCSch()->IsEnabled());
    EXPECT_EQ(ScheduleTimes(inlet.GetSyncRTCSch()), (std::array<int, 4>{12600, -1, -1, -1}));
}

} // namespace
