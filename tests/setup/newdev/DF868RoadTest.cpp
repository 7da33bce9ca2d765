// A Panametrics DF868 flow meter in the running program, against the meter
// of tests/sim/df868_sim.py: on COM3 directly, and on port 2 of a logger
// that tests/sim/pelk_sim.py plays on COM3. The new-device wizard >
// Panametrics > DF868 on its port (through the logger: its address and
// port typed on the connection page), the PC log page, the Summary detects
// the meter's codes and Finish adds it; Project > Interrogate All, once the
// log is due, polls the meter and stores one sample per code, a value the
// meter flags stored as no data. Screenshots of the pages.

#include "DeviceRoadSupport.h"

#include "platform/ui/CComboBox.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizPCLogPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace devroad_test;

constexpr DWORD kDF868Type = 0x10680;
constexpr DWORD kDF868DevLibType = 0x1c0000;
constexpr int kDF868ThroughLogger = 9;
constexpr int kDF868LoggerAddr = 1;
constexpr int kDF868LoggerPort = 2;

// One flow channel: velocity (scale 2), volumetric flow (scale 1) and the
// forward total, which the meter flags as in error.
constexpr const char* kDF868Fixture = R"({
  "id": 868001, "model": "DF868", "flow_channels": 1, "channels": [["CH1", "Pipe 1"]],
  "codes": {"0/1": {"short": "VEL", "long": "Velocity", "third": "m/s", "scale": 2},
            "0/2": {"short": "VOLUM", "long": "Volumetric", "third": "m3/h", "scale": 1}},
  "values": {"0/1": 1234, "0/2": [3, 567]}
})";

void ChooseDF868ConnectionKind(CWnd& page, int nKind)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(CNewDevWizCommConnPg::IDC_KIND));
    ASSERT_NE(pCombo, nullptr);
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (static_cast<int>(pCombo->GetItemData(i)) == nKind) {
            CUserInput::Choose(page, CNewDevWizCommConnPg::IDC_KIND, i);
            return;
        }
    }
    FAIL() << "kind " << nKind << " is not offered";
}

class DF868RoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        fixture = home.Path() / "df868.json";
        std::ofstream(fixture) << kDF868Fixture;
    }

    void StartDirect()
    {
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/df868_sim.py",
                                                {"--fixture", fixture.string()}, 3,
                                                MakeProjectWithComputerSensor("Flow.qpr", kDF868DevLibType, "DF868")));
    }

    void StartBehindLogger()
    {
        const std::string meter = "kind=df868,behind=" + std::to_string(kDF868LoggerAddr) + "/" +
                                  std::to_string(kDF868LoggerPort) + ",fixture=" + fixture.string();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(
            QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py",
            {"--device", "addr=" + std::to_string(kDF868LoggerAddr), "--device", meter}, 3,
            MakeProjectWithComputerSensor("RoutedFlow.qpr", kDF868DevLibType, "DF868")));
    }

    // The wizard from the selection page to Finish; bThroughLogger chooses
    // the logger's port on the connection page.
    void AddThroughWizard(bool bThroughLogger, const char* shotPrefix)
    {
        const std::string prefix = shotPrefix;
        ExpectWizard([&](CWnd& window) {
            ChooseDevice(window, kDF868Type);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
            if (bThroughLogger) {
                CWnd& connection = ActivePage(window);
                ASSERT_NO_FATAL_FAILURE(ChooseDF868ConnectionKind(connection, kDF868ThroughLogger));
                CUserInput::Type(connection, CNewDevWizCommConnPg::IDC_LOGGER_ADDR,
                                 std::to_string(kDF868LoggerAddr).c_str());
                CUserInput::Choose(connection, CNewDevWizCommConnPg::IDC_LOGGER_PORT, kDF868LoggerPort);
                Screenshot(window, (prefix + "-connection").c_str());
            }
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
            CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, 2);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizPCLogPg::IDD);
            CUserInput::Type(ActivePage(window), CNewDevWizPCLogPg::IDC_LOG_INTERVAL, "60");
            Screenshot(window, (prefix + "-pc-log").c_str());
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
            Screenshot(window, (prefix + "-summary").c_str());
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD)
                << testing::PrintToString(Messages()) << DiagText();
            EXPECT_EQ(static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                          ->GetCount(),
                      2);
            Screenshot(window, (prefix + "-detected").c_str());
            Press(window, kFinish);
        });
        ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
        ASSERT_EQ(doc->GetDataSrcCount(), 1);
        EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 2);
        EXPECT_EQ(doc->GetDataSrc(0)->GetLogInterval(), 60);
        EXPECT_TRUE(device.HasEvent("CMD 30")) << testing::PrintToString(device.Events());
        EXPECT_TRUE(device.HasEvent("CMD 4F 0 2"));
        ASSERT_NE(OpenAllDevicesView(), nullptr);
        EXPECT_EQ(RunViewDeviceNames().size(), 1U);
    }

    // Interrogate All once the log is due: the meter is polled and each
    // code's value stored.
    void PollAndCheckStored(const char* shot)
    {
        CBaseDataSrc* pMeter = doc->GetDataSrc(0);
        const CTime logDue = pMeter->GetLogSchedule()->GetNextTime();
        ASSERT_TRUE(WaitFor([&] { return CTime::GetCurrentTime() > logDue; }, 90000));
        const int nPollsBefore = device.CountEvents("CMD 50 0/1 0/2");
        ASSERT_NO_FATAL_FAILURE(InterrogateAll());
        EXPECT_GT(device.CountEvents("CMD 50 0/1 0/2"), nPollsBefore) << DiagText();
        const CTimeStampData velocity = StoredLast(0, 0);
        EXPECT_GE(velocity.GetTime().GetTime(), logDue.GetTime()) << DiagText();
        EXPECT_NEAR(velocity.GetValue(), 12.34, 1e-4);
        EXPECT_FALSE(velocity.IsNoData());
        // The flagged reading is kept as no data, not as a zero flow.
        const CTimeStampData flow = StoredLast(0, 1);
        EXPECT_GE(flow.GetTime().GetTime(), logDue.GetTime());
        EXPECT_DOUBLE_EQ(flow.GetValue(), -9999999.0);
        EXPECT_TRUE(flow.IsNoData());
        quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, shot);
    }

    fs::path fixture;
};

TEST_F(DF868RoadTest, AddedOnItsPortDetectedPolledAndStored)
{
    ASSERT_NO_FATAL_FAILURE(StartDirect());
    ASSERT_NO_FATAL_FAILURE(AddThroughWizard(false, "df868"));
    ASSERT_NO_FATAL_FAILURE(PollAndCheckStored("df868-polled.png"));
}

TEST_F(DF868RoadTest, AddedBehindALoggerDetectedPolledAndStored)
{
    ASSERT_NO_FATAL_FAILURE(StartBehindLogger());
    ASSERT_NO_FATAL_FAILURE(AddThroughWizard(true, "df868-route"));
    const std::string passThrough =
        "PASSTHRU " + std::to_string(kDF868LoggerAddr) + " port=" + std::to_string(kDF868LoggerPort);
    EXPECT_TRUE(device.HasEvent(passThrough)) << testing::PrintToString(device.Events());
    ASSERT_NO_FATAL_FAILURE(PollAndCheckStored("df868-route-polled.png"));
}

} // namespace
