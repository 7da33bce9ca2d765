// The smart-sensor pages of the device property sheet against the
// simulated sensors (tests/sim/orra_sim.py on a pseudo-terminal): the rain
// gauge's writes and refused erase, the temperature sensor's live reading
// and its link closed when the sheet goes, the DO sensor's calibrations
// with the values it refuses, and the General page's Detect on a rain gauge
// that never was read, which erases only after the user agreed.

#include "DeviceSheetTestSupport.h"

#include "datasrc/CKorvaneDataSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "setup/device/CDevGeneralPage.h"
#include "setup/device/CDevOrraPages.h"
#include "setup/device/CDevPropSheet.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using devpage_test::DevicePageTest;
using PropOrraPg = CDevOrraPageBase;

constexpr int kOrraPgTestAddress = 3;
constexpr int kOrraPgTestWaitMs = 20000;

// Waits, pumping events, until the condition holds or the deadline passes.
bool OrraPgWaitUntil(const std::function<bool()>& condition)
{
    return quorix_test::WaitUntil(condition, kOrraPgTestWaitMs);
}

class DevOrraPagesTest : public DevicePageTest {
protected:
    DevOrraPagesTest() { shell.debugObj.SetEnabled(1); }

    // The sensor of the model on the simulator, its data source on the
    // pseudo-terminal with a configuration read before.
    template <class TDataSrc>
    std::unique_ptr<TDataSrc> StartSensor(int nModel, DWORD dwDevType, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {"--device", "addr=" + std::to_string(kOrraPgTestAddress)
                                                         + ",kind=orra,model=" + std::to_string(nModel) + ",ver=1/3"};
        args.insert(args.end(), extra.begin(), extra.end());
        sim.Stop();
        comPort.reset();
        std::string error;
        EXPECT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/orra_sim.py", args, error)) << error;
        comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        auto pDataSrc = std::make_unique<TDataSrc>();
        pDataSrc->createParmSrc();
        pDataSrc->SetDevType(dwDevType);
        pDataSrc->SetName("Gauge");
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        pDataSrc->SetPortInfo(info);
        CCommOption chain;
        chain.SetSingleConnection(new CCommConnection(CONN_DIRECT));
        chain.SetTimeout(2);
        pDataSrc->SetCommOption(chain);
        pDataSrc->SetDeviceAddress(kOrraPgTestAddress);
        auto& config = *dynamic_cast<CKorvaneConfig*>(pDataSrc->GetDevConfig());
        config.m_wModel = static_cast<WORD>(nModel);
        config.m_wHardwareRev = 3;
        config.m_wFirmware = 105;
        config.m_dwLogInterval = 900;
        config.m_dwSampleInterval = 900;
        config.SetLoggerAttached(FALSE);
        config.SetConfigValid(TRUE);
        return pDataSrc;
    }

    // Runs the sheet on its device page with the action playing the user.
    void RunOnDevicePage(CDevPropSheet& sheet, std::function<void(CPropertySheet& shown, CWnd& page)> action)
    {
        // The General page gives the device its settings when it is left.
        sheet.GetGeneralPage()->PresetFromDataSrc();
        responder.ExpectWindow([&sheet, action](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            ASSERT_TRUE(shown.SetActivePage(sheet.GetDevicePage()));
            action(shown, *shown.GetActivePage());
        });
        sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    CTestOrraSettings orraSettings;
};

// Thirty minutes, the clock, the erase (confirmed) and the rain reset reach
// the gauge with Update; the page then shows the gauge's new interval.
TEST_F(DevOrraPagesTest, RainGaugeUpdateWritesIntervalClockEraseAndRainReset)
{
    auto gauge = StartSensor<COrra830DataSrc>(830, 0x10080);
    CDevPropSheet sheet(gauge.get(), nullptr);
    CString deviceID;
    CString shownInterval;
    RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        deviceID = sheet_test::Text(page, PropOrraPg::IDC_DEVICE_ID);
        CUserInput::Type(page, PropOrraPg::IDC_LOG_INTERVAL, "30");
        CUserInput::SetCheck(page, PropOrraPg::IDC_SET_CLOCK, BST_CHECKED);
        CUserInput::SetCheck(page, PropOrraPg::IDC_ERASE, BST_CHECKED);
        CUserInput::SetCheck(page, PropOrraPg::IDC_RESET_RAIN, BST_CHECKED);
        quorix_test::SaveScreenshot(shown.m_hWnd, "DevOrra830Page.png");
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(page, PropOrraPg::IDC_UPDATE);
        shownInterval = sheet_test::Text(page, PropOrraPg::IDC_LOG_INTERVAL);
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_EQ(deviceID, "Orra830 [830]");
    EXPECT_TRUE(sim.HasEvent("ERASELOG 3")) << ::testing::PrintToString(sim.Events());
    EXPECT_TRUE(sim.HasEvent("CLEARRAIN 3"));
    EXPECT_TRUE(sim.HasEvent("WRRTC 3"));
    EXPECT_EQ(responder.MessageTexts(),
              std::vector<CString>{"Are you sure you want to erase the smart rain gauge logger memory."});
    EXPECT_EQ(dynamic_cast<CKorvaneConfig*>(gauge->GetDevConfig())->m_dwLogInterval, 1800u);
    EXPECT_EQ(shownInterval, "30");
}

// No to the erase question: nothing is written, the box is cleared.
TEST_F(DevOrraPagesTest, RainGaugeEraseDeclinedWritesNothing)
{
    auto gauge = StartSensor<COrra830DataSrc>(830, 0x10080);
    CDevPropSheet sheet(gauge.get(), nullptr);
    int nEraseAfter = -1;
    RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        CUserInput::Type(page, PropOrraPg::IDC_LOG_INTERVAL, "30");
        CUserInput::SetCheck(page, PropOrraPg::IDC_ERASE, BST_CHECKED);
        responder.AnswerMessageBox(IDNO);
        CUserInput::Press(page, PropOrraPg::IDC_UPDATE);
        nEraseAfter = static_cast<int>(page.IsDlgButtonChecked(PropOrraPg::IDC_ERASE));
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_EQ(nEraseAfter, 0);
    EXPECT_FALSE(sim.HasEvent("ERASELOG"));
    EXPECT_FALSE(sim.HasEvent("RX"));
    EXPECT_EQ(dynamic_cast<CKorvaneConfig*>(gauge->GetDevConfig())->m_dwLogInterval, 900u);
}

// A configuration never read keeps the page closed with its message.
TEST_F(DevOrraPagesTest, AnUnreadConfigurationKeepsThePageClosed)
{
    auto gauge = StartSensor<COrra830DataSrc>(830, 0x10080);
    dynamic_cast<CKorvaneConfig*>(gauge->GetDevConfig())->SetConfigValid(FALSE);
    CDevPropSheet sheet(gauge.get(), nullptr);
    sheet.GetGeneralPage()->PresetFromDataSrc();
    BOOL bActivated = TRUE;
    responder.ExpectWindow([&](CWnd& window) {
        auto& shown = static_cast<CPropertySheet&>(window);
        bActivated = shown.SetActivePage(sheet.GetDevicePage()) && shown.GetActivePage() == sheet.GetDevicePage();
        CUserInput::Press(shown, IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_FALSE(bActivated);
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_NE(responder.MessageTexts()[0].Find("from the smart rain gauge."), -1);
}

// Connect opens the link and the timer shows the sensor's temperature;
// Cancel while the link is open closes the sheet and frees the port.
TEST_F(DevOrraPagesTest, TemperatureSensorReadsLiveAndCancelClosesTheLink)
{
    auto sensor = StartSensor<COrra230DataSrc>(230, 0x10082);
    CDevPropSheet sheet(sensor.get(), nullptr);
    CString reading;
    BOOL bOnline = FALSE;
    RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        auto& orra = static_cast<CDevOrra230Page&>(page);
        CUserInput::Press(page, PropOrraPg::IDC_CONNECT);
        EXPECT_TRUE(OrraPgWaitUntil([&] { return sheet_test::Text(page, PropOrraPg::IDC_READING).Find(" C") > 0; }))
            << ::testing::PrintToString(responder.MessageTexts()) << shell.diag << ::testing::PrintToString(sim.Events());
        reading = sheet_test::Text(page, PropOrraPg::IDC_READING);
        bOnline = orra.IsOnline();
        quorix_test::SaveScreenshot(shown.m_hWnd, "DevOrra230Page-online.png");
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_TRUE(bOnline);
    EXPECT_EQ(reading, "24.50 C");
    EXPECT_FALSE(sensor->IsCommChannelOpen());
}

// The DO calibrations go out from the timer on the open link; values the
// sensor cannot take are refused, at the button or at the timer.
TEST_F(DevOrraPagesTest, DOSensorCalibratesAndRefusesValuesOutOfRange)
{
    auto sensor = StartSensor<COrra630DataSrc>(630, 0x10081);
    CDevPropSheet sheet(sensor.get(), nullptr);
    std::vector<CString> messages;
    RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        auto& orra = static_cast<CDevOrra630Page&>(page);
        CUserInput::Press(page, PropOrraPg::IDC_CONNECT);
        ASSERT_TRUE(OrraPgWaitUntil([&] { return orra.IsOnline() != 0 && orra.m_nGoodCount >= 2; }))
            << ::testing::PrintToString(responder.MessageTexts());
        struct Step {
            int nEdit;
            const char* value;
            int nButton;
        };
        const Step steps[] = {
            {CDevOrra630Page::IDC_BP, "760", CDevOrra630Page::IDC_CAL_PERCENT},
            {CDevOrra630Page::IDC_BP, "1001", CDevOrra630Page::IDC_CAL_PERCENT},
            {CDevOrra630Page::IDC_BP, "1000", CDevOrra630Page::IDC_CAL_PERCENT},
            {CDevOrra630Page::IDC_DO, "8.5", CDevOrra630Page::IDC_CAL_MGL},
            {CDevOrra630Page::IDC_DO, "50", CDevOrra630Page::IDC_CAL_MGL},
            // No number, though no range check refuses it, and a number
            // with more after it are refused at once.
            {CDevOrra630Page::IDC_BP, "nan", CDevOrra630Page::IDC_CAL_PERCENT},
            {CDevOrra630Page::IDC_DO, "8x", CDevOrra630Page::IDC_CAL_MGL},
            {CDevOrra630Page::IDC_DO, "inf", CDevOrra630Page::IDC_CAL_MGL},
        };
        for (const Step& step : steps) {
            CUserInput::Type(page, step.nEdit, step.value);
            CUserInput::Press(page, step.nButton);
            ASSERT_TRUE(OrraPgWaitUntil([&] { return orra.m_nPending == CDevOrra630Page::kNone && !orra.m_bBusy; }));
        }
        quorix_test::SaveScreenshot(shown.m_hWnd, "DevOrra630Page-online.png");
        // The sheet cannot close while the link is open.
        EXPECT_FALSE(shown.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        CUserInput::Press(page, PropOrraPg::IDC_CONNECT);
        ASSERT_TRUE(OrraPgWaitUntil([&] { return orra.IsOnline() == 0; }));
        CUserInput::Press(shown, IDCANCEL);
    });
    // 760 mmHg and 8.5 mg/L for probe 0, the only ones sent.
    EXPECT_EQ(sim.CountEvents("OP 18 "), 1) << ::testing::PrintToString(sim.Events());
    EXPECT_TRUE(sim.HasEvent("OP 18 f80200"));
    EXPECT_EQ(sim.CountEvents("OP 19 "), 1);
    EXPECT_TRUE(sim.HasEvent("OP 19 520300"));
    EXPECT_EQ(responder.MessageTexts(),
              (std::vector<CString>{"Invalid barometric pressure.", "Invalid barometric pressure.", "Invalid DO mg/L.",
                                    "Invalid barometric pressure.", "Invalid DO value.", "Invalid DO value."}));
    EXPECT_FALSE(sensor->IsCommChannelOpen());
}

// A temperature sensor that stands alone may have its memory erased and
// its interval set on the page; one read through a logger may not.
TEST_F(DevOrraPagesTest, TemperatureSensorOnALoggerKeepsItsIntervalAndMemory)
{
    for (BOOL bAttached : {FALSE, TRUE}) {
        SCOPED_TRACE(bAttached ? "attached" : "alone");
        auto sensor = StartSensor<COrra230DataSrc>(230, 0x10082);
        dynamic_cast<CKorvaneConfig*>(sensor->GetDevConfig())->SetLoggerAttached(bAttached);
        CDevPropSheet sheet(sensor.get(), nullptr);
        BOOL bErase = !bAttached;
        BOOL bInterval = !bAttached;
        RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
            bErase = page.GetDlgItem(PropOrraPg::IDC_ERASE)->IsWindowEnabled();
            bInterval = page.GetDlgItem(PropOrraPg::IDC_LOG_INTERVAL)->IsWindowEnabled();
            CUserInput::Press(shown, IDCANCEL);
        });
        EXPECT_EQ(bErase, !bAttached);
        EXPECT_EQ(bInterval, !bAttached);
    }
}

// Refresh Display reads the gauge again and shows what it holds now.
TEST_F(DevOrraPagesTest, RainGaugeRefreshShowsTheGaugesInterval)
{
    auto gauge = StartSensor<COrra830DataSrc>(830, 0x10080);
    dynamic_cast<CKorvaneConfig*>(gauge->GetDevConfig())->m_dwLogInterval = 60;
    CDevPropSheet sheet(gauge.get(), nullptr);
    CString before;
    CString after;
    RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        before = sheet_test::Text(page, PropOrraPg::IDC_LOG_INTERVAL);
        CUserInput::Press(page, CDevOrra830Page::IDC_REFRESH);
        after = sheet_test::Text(page, PropOrraPg::IDC_LOG_INTERVAL);
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_EQ(before, "1");
    // The simulated gauge logs every 15 minutes.
    EXPECT_EQ(after, "15") << ::testing::PrintToString(responder.MessageTexts());
}

// Detect on a gauge the project has but never read: the gauge's memory is
// erased only after Yes.
TEST_F(DevOrraPagesTest, DetectOnAnUnreadRainGaugeAsksBeforeErasing)
{
    for (int nAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nAnswer == IDYES ? "yes" : "no");
        auto gauge = StartSensor<COrra830DataSrc>(830, 0x10080);
        dynamic_cast<CKorvaneConfig*>(gauge->GetDevConfig())->SetConfigValid(FALSE);
        responder.ClearMessageBoxes();
        CDevPropSheet sheet(gauge.get(), nullptr);
        sheet.GetGeneralPage()->PresetFromDataSrc();
        responder.ExpectWindow([&](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            CWnd& page = *shown.GetActivePage();
            EXPECT_TRUE(page.GetDlgItem(CDevGeneralPage::IDC_DETECT)->IsWindowEnabled());
            responder.AnswerMessageBox(nAnswer);
            CUserInput::Press(page, CDevGeneralPage::IDC_DETECT);
            CUserInput::Press(shown, IDCANCEL);
        });
        sheet.DoModal();
        ASSERT_FALSE(responder.MessageTexts().empty());
        EXPECT_EQ(responder.MessageTexts()[0], CDevGeneralPage::kOrra830Erases);
        EXPECT_EQ(sim.HasEvent("ERASELOG 3"), nAnswer == IDYES) << ::testing::PrintToString(sim.Events());
        if (nAnswer == IDNO) {
            EXPECT_FALSE(sim.HasEvent("RX"));
        }
    }
}

} // namespace
