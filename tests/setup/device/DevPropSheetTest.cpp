// The device property sheet: the tabs each device type gets, the Pelk
// logger's five pages driven as a user does (with the power schedule
// reaching the simulated logger at OK), the General page's refusals that
// keep the device as it was, and the logger page's whole-minute intervals.

#include "DeviceSheetTestSupport.h"

#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "setup/device/CDev420maPage.h"
#include "setup/device/CDevAlarmPage.h"
#include "setup/device/CDevGeneralPage.h"
#include "setup/device/CDevPelkAlarmPg.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevSchedulePage.h"
#include "setup/device/CKiv2_LoggerPropDlg.h"

#include <string>
#include <vector>

namespace {

using devpage_test::DevicePageTest;
using PropGeneralPg = CDevGeneralPage;
using PropSchedulePg = CDevSchedulePage;

constexpr DWORD kPropTestPelkType = 0x10084;

std::vector<CString> TabCaptions(const CPropertySheet& sheet)
{
    std::vector<CString> captions;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        captions.push_back(sheet.GetPage(i)->GetTabCaption());
    return captions;
}

class DevPropSheetTest : public DevicePageTest {
protected:
    CKorvaneConfig& Config() { return *dynamic_cast<CKorvaneConfig*>(dataSrc.GetDevConfig()); }

    // Runs the sheet of the data source with the action playing the user.
    INT_PTR RunPropSheet(CDevPropSheet& sheet, std::function<void(CPropertySheet& sheet)> action)
    {
        responder.ExpectWindow([action](CWnd& window) { action(static_cast<CPropertySheet&>(window)); });
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }
};

TEST_F(DevPropSheetTest, EachDeviceTypeGetsItsTabs)
{
    const CString general = "  General  ";
    const CString alarm = "  Quorix Alarm ";
    const CString schedule = "  Schedule ";
    struct Case {
        DWORD dwType;
        bool bLoggerAttached;
        std::vector<CString> tabs;
    };
    const Case cases[] = {
        {0x10084, false, {general, alarm, schedule, " Pelk ", "  Pelk Alarm  "}},
        {0x10083, false, {general, alarm, schedule, " KS230 String"}},
        {0x10702, false, {general, alarm, schedule, " mV Sensor"}},
        {0x100003, false, {general, alarm, schedule, " 4-20mA Sensor"}},
        {0x10080, false, {general, alarm, schedule, "  Smart Rain Gauge "}},
        {0x10081, false, {general, alarm, schedule, "  Korvane Q630 "}},
        {0x10082, false, {general, alarm, schedule, "  Korvane Orra230 "}},
        {0x10082, true, {general, alarm, "  Korvane Orra230 "}},
        {0x10100, true, {general, alarm}},
        {0x10201, false, {general, alarm}},
        {0x10580, false, {general, alarm}},
        {0x10085, false, {general, alarm, schedule}},
        // The YSI 6500 and the ASOS Pluvio are no type of the sheet.
        {0x10281, false, {general, alarm}},
        {0x10186, false, {general, alarm}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.dwType << (c.bLoggerAttached ? " attached" : ""));
        dataSrc.SetDevType(c.dwType);
        Config().SetLoggerAttached(c.bLoggerAttached);
        CDevPropSheet sheet(&dataSrc, nullptr);
        EXPECT_EQ(TabCaptions(sheet), c.tabs);
    }
    CDevPropSheet empty(nullptr, nullptr);
    EXPECT_EQ(TabCaptions(empty), (std::vector<CString>{general, alarm}));
}

// The Pelk on a spread-spectrum radio link: each of the five pages is
// shown; the power windows set on the schedule tab go to the logger at the
// General page's address when OK is pressed, and the data source keeps them.
TEST_F(DevPropSheetTest, PelkSheetShowsFivePagesAndOkProgramsThePowerSchedule)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(5));
    dataSrc.SetDevType(kPropTestPelkType);
    CCommOption radio;
    radio.SetSingleConnection(new CCommConnection(CONN_RADIO_PELK));
    dataSrc.SetCommOption(radio);
    Config().SetConfigValid(TRUE);
    Config().SetLoggerAttached(FALSE);
    CDevPropSheet sheet(&dataSrc, nullptr);
    sheet.GetGeneralPage()->PresetFromDataSrc();
    CString caption;
    const INT_PTR nResult = RunPropSheet(sheet, [&](CPropertySheet& shown) {
        shown.GetWindowText(caption);
        for (int i = 0; i < shown.GetPageCount(); ++i) {
            ASSERT_TRUE(shown.SetActivePage(i));
            quorix_test::SaveScreenshot(shown.m_hWnd, ("DevPropSheet-tab" + std::to_string(i) + ".png").c_str());
        }
        ASSERT_TRUE(shown.SetActivePage(sheet.GetSchedulePage()));
        EXPECT_EQ(sheet.GetConnKind(), CONN_RADIO_PELK);
        ASSERT_TRUE(sheet.GetSchedulePage()->PowerScheduleApplies());
        CWnd& pg = *shown.GetActivePage();
        CUserInput::Press(pg, PropSchedulePg::IDC_FIXED);
        const CTime six = CDailySchEditor::OnToday(6 * 3600);
        sheet.GetSchedulePage()->StartPicker(0).SetTime(&six);
        CUserInput::Type(pg, CKiv2_DevSetupPwrSchPg::kDurationIDs.at(0), "10");
        quorix_test::SaveScreenshot(shown.m_hWnd, "DevPropSheet-power.png");
        CUserInput::Press(shown, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(caption, "Device Property");
    EXPECT_TRUE(sim.HasEvent("PROGCOMMPWR 5 000006000a000000000000000000000000000000"))
        << ::testing::PrintToString(sim.Events()) << ::testing::PrintToString(responder.MessageTexts());
    const CCellSch& stored = dynamic_cast<CInterrogateSch*>(dataSrc.GetInterrogateSch())->GetCellSch();
    EXPECT_EQ(stored.GetMode(), CCellSch::kModeWindows);
    EXPECT_EQ(stored.GetStart(0), 6 * 3600);
    EXPECT_EQ(stored.GetDuration(0), 600);
}

// A direct link switches no power: the power group stays disabled and OK
// sends nothing.
TEST_F(DevPropSheetTest, ADirectLinkLeavesThePowerScheduleAlone)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(5));
    dataSrc.SetDevType(kPropTestPelkType);
    CDevPropSheet sheet(&dataSrc, nullptr);
    sheet.GetGeneralPage()->PresetFromDataSrc();
    BOOL bFixedEnabled = TRUE;
    RunPropSheet(sheet, [&](CPropertySheet& shown) {
        ASSERT_TRUE(shown.SetActivePage(sheet.GetSchedulePage()));
        bFixedEnabled = shown.GetActivePage()->GetDlgItem(PropSchedulePg::IDC_FIXED)->IsWindowEnabled();
        CUserInput::Press(shown, IDOK);
    });
    EXPECT_FALSE(bFixedEnabled);
    EXPECT_EQ(sim.CountEvents("PROGCOMMPWR"), 0);
}

// An id of 0 or one another device has cannot leave the General page, and
// a log interval outside 1 to 1440 minutes cannot be applied; the device
// keeps its id and link through both.
TEST_F(DevPropSheetTest, GeneralPageRefusesBadIdsAndIntervalsAndKeepsTheDevice)
{
    dataSrc.SetDevType(kPropTestPelkType);
    dataSrc.SetDeviceID(7);
    struct Case {
        const char* id;
        const char* interval;
        const char* message;
    };
    const Case cases[] = {
        {"0", "5", PropGeneralPg::kIdTaken},
        {"12", "5", PropGeneralPg::kIdTaken},
        {"7", "1441", PropGeneralPg::kBadLogInterval},
        {"7", "0", PropGeneralPg::kBadLogInterval},
        {"7", "abc", PropGeneralPg::kBadLogInterval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.interval);
        responder.ClearMessageBoxes();
        CDevPropSheet sheet(&dataSrc, nullptr);
        CDevGeneralPage& general = *sheet.GetGeneralPage();
        general.PresetFromDataSrc();
        general.m_IDsInUse.Add(12);
        INT_PTR nResult = RunPropSheet(sheet, [&](CPropertySheet& shown) {
            CWnd& pg = *shown.GetActivePage();
            CUserInput::Type(pg, PropGeneralPg::IDC_DEVICE_ID, c.id);
            CUserInput::Type(pg, PropGeneralPg::IDC_LOG_INTERVAL, c.interval);
            CUserInput::Press(shown, IDOK);
            // The sheet stays: the user gives up.
            CUserInput::Press(shown, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        EXPECT_EQ(dataSrc.GetDeviceID(), 7);
    }
}

// Ninety minutes typed as minutes and seconds is a log interval the page
// takes; the opener reads it back in seconds.
TEST_F(DevPropSheetTest, GeneralPageTakesAnIntervalInMinutesAndSeconds)
{
    dataSrc.SetDevType(kPropTestPelkType);
    CDevPropSheet sheet(&dataSrc, nullptr);
    sheet.GetGeneralPage()->PresetFromDataSrc();
    const INT_PTR nResult = RunPropSheet(sheet, [&](CPropertySheet& shown) {
        CUserInput::Type(*shown.GetActivePage(), PropGeneralPg::IDC_LOG_INTERVAL, "90:00");
        CUserInput::Press(shown, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_TRUE(responder.MessageTexts().empty()) << ::testing::PrintToString(responder.MessageTexts());
    EXPECT_EQ(sheet.GetLogInterval(), 5400);
}

// Choosing a link through a logger adds the logger hop with its address
// and port; choosing the direct link again takes it away.
TEST_F(DevPropSheetTest, GeneralPageLoggerHopFollowsTheConnectionKind)
{
    dataSrc.SetDevType(kPropTestPelkType);
    CDevPropSheet sheet(&dataSrc, nullptr);
    sheet.GetGeneralPage()->PresetFromDataSrc();
    int nHopsThrough = 0;
    int nHopsDirect = 0;
    CString hopText;
    RunPropSheet(sheet, [&](CPropertySheet& shown) {
        CWnd& pg = *shown.GetActivePage();
        CDevGeneralPage& general = *sheet.GetGeneralPage();
        const std::vector<CString> kinds = sheet_test::ComboItems(pg, PropGeneralPg::IDC_CONNECTION);
        int nThrough = -1;
        for (int i = 0; i < static_cast<int>(kinds.size()); ++i)
            if (general.m_ConnCombo.GetItemData(i) == 12)
                nThrough = i;
        ASSERT_GE(nThrough, 0);
        // Type 12 is the logger's own landline modem: no logger hop.
        CUserInput::Choose(pg, PropGeneralPg::IDC_CONNECTION, nThrough);
        nHopsDirect = general.m_CommOption.GetConnectionCount();
        CUserInput::SetCheck(pg, PropGeneralPg::IDC_USE_PELK, BST_CHECKED);
        CUserInput::Type(pg, PropGeneralPg::IDC_PELK_ADDRESS, "3");
        CUserInput::Choose(pg, PropGeneralPg::IDC_PELK_PORT, 2);
        nHopsThrough = general.m_CommOption.GetConnectionCount();
        if (nHopsThrough >= 2)
            hopText = general.m_CommOption.GetConnection(1)->GetNumber();
        quorix_test::SaveScreenshot(shown.m_hWnd, "DevPropSheet-general.png");
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_EQ(nHopsDirect, 1);
    EXPECT_EQ(nHopsThrough, 2);
    EXPECT_EQ(hopText, "3 2 0 0 0");
}

// The older logger page shows whole minutes and writes minutes times 60;
// an interval that is not a multiple of the sample interval is refused.
TEST_F(DevPropSheetTest, LoggerPageWritesWholeMinutes)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(5));
    dataSrc.SetDevType(kPropTestPelkType);
    Config().SetConfigValid(TRUE);
    Config().SetLoggerAttached(FALSE);
    Config().m_dwLogInterval = 900;
    Config().m_dwSampleInterval = 300;
    struct Case {
        const char* log;
        const char* sample;
        BOOL bWritten;
        const char* message;
    };
    const Case cases[] = {
        {"7", "5", FALSE, "Log interval must be multiple of sample interval."},
        {"30", "10", TRUE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        responder.ClearMessageBoxes();
        CDevPropSheet sheet(&dataSrc, nullptr);
        sheet.GetGeneralPage()->PresetFromDataSrc();
        CString shownLog;
        CString firmware;
        RunPropSheet(sheet, [&](CPropertySheet& shown) {
            ASSERT_TRUE(shown.SetActivePage(sheet.GetDevicePage()));
            CWnd& pg = *shown.GetActivePage();
            shownLog = sheet_test::Text(pg, CKiv_DevSetup_PelkPg::IDC_LOG_INTERVAL);
            firmware = sheet_test::Text(pg, CKiv_DevSetup_PelkPg::IDC_FIRMWARE);
            CUserInput::Type(pg, CKiv_DevSetup_PelkPg::IDC_LOG_INTERVAL, c.log);
            CUserInput::Type(pg, CKiv_DevSetup_PelkPg::IDC_SAMPLE_INTERVAL, c.sample);
            quorix_test::SaveScreenshot(shown.m_hWnd, "DevPropSheet-logger.png");
            CUserInput::Press(pg, CKiv_DevSetup_PelkPg::IDC_UPDATE);
            CUserInput::Press(shown, IDCANCEL);
        });
        EXPECT_EQ(shownLog, "15");
        EXPECT_EQ(firmware.Find('.'), firmware.ReverseFind('.'));
        if (c.message != nullptr) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        }
        if (c.bWritten) {
            EXPECT_EQ(Config().m_dwLogInterval, 1800u) << ::testing::PrintToString(responder.MessageTexts());
            EXPECT_EQ(Config().m_dwSampleInterval, 600u);
        } else {
            EXPECT_EQ(Config().m_dwLogInterval, 900u);
        }
    }
}

TEST_F(DevPropSheetTest, LoggerPropertyDialogClosesWithOkOrCancel)
{
    for (int nButton : {IDOK, IDCANCEL}) {
        CKiv2_LoggerPropDlg dialog;
        responder.ExpectWindow([nButton](CWnd& window) {
            quorix_test::SaveScreenshot(window.m_hWnd, "LoggerPropDlg.png");
            CUserInput::Press(window, nButton);
        });
        EXPECT_EQ(dialog.DoModal(), nButton);
    }
}

} // namespace
