// A Raymarine L760 sonar in the running program, against the sounder of
// tests/sim/nmea_sim.py on COM3: the new-device wizard > Raymarine > L760 on
// its port, the sonar's page with the log interval and the two depths, the
// Summary whose Next detects the broadcast cycle, Finish adds it; once the
// log is due, Project > Interrogate All polls the sounder and stores one
// sample per parameter, the derived depths from the page's depths. A
// sounder gone silent fails the next interrogation and keeps what was
// stored. Screenshots of the pages and the main window.

#include "DeviceRoadSupport.h"

#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizRaymarinePg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kRayL760Type = 0x10580;
constexpr int kRayCom = 3;
constexpr int kRayLogSeconds = 10;

class RaymarineRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/nmea_sim.py",
                                                {"--depth-ft", "10", "--lat-text", "4916.45,N", "--lon-text",
                                                 "12311.12,W"},
                                                kRayCom, MakeProjectWithComputerSensor("Sonar.qpr", kRayL760Type,
                                                                                       "L760")));
    }

    void AddThroughWizard()
    {
        ExpectWizard([&](CWnd& window) {
            ASSERT_NO_FATAL_FAILURE(
                WalkToDevicePage(window, kRayL760Type, "1", kRayCom - 1, CNewDevWizRaymarinePg::IDD));
            CWnd& page = ActivePage(window);
            CUserInput::Type(page, CNewDevWizRaymarinePg::IDC_LOG_INTERVAL, std::to_string(kRayLogSeconds).c_str());
            CUserInput::Type(page, CNewDevWizRaymarinePg::IDC_INTAKE_DEPTH, "3");
            CUserInput::Type(page, CNewDevWizRaymarinePg::IDC_MOUNTING_DEPTH, "2");
            Screenshot(window, "raymarine-page");
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
            Screenshot(window, "raymarine-summary");
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD)
                << testing::PrintToString(Messages()) << DiagText();
            parmsListed =
                static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))->GetCount();
            Screenshot(window, "raymarine-detected");
            Press(window, kFinish);
        });
    }

    // Interrogate All once the next log is due.
    void InterrogateWhenDue()
    {
        CBaseDataSrc* pSonar = doc->GetDataSrc(0);
        ASSERT_NE(pSonar, nullptr);
        logDue = pSonar->GetLogSchedule()->GetNextTime();
        ASSERT_TRUE(WaitFor([&] { return CTime::GetCurrentTime() > logDue; }, 90000));
        ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    }

    int parmsListed = 0;
    CTime logDue;
};

TEST_F(RaymarineRoadTest, AddedDetectedPolledAndStored)
{
    ASSERT_NO_FATAL_FAILURE(AddThroughWizard());
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText() << testing::PrintToString(Messages());
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(parmsListed, 7);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pSonar = doc->GetDataSrc(0);
    EXPECT_EQ(pSonar->GetDevType(), kRayL760Type);
    ASSERT_EQ(pSonar->GetParmObjCount(), 7);
    EXPECT_EQ(pSonar->GetLogInterval(), kRayLogSeconds);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateWhenDue());
    // Sounder depth, position, speed, heading, then the depths derived with
    // the page's transducer (2 ft) and intake (3 ft) depths.
    const std::vector<double> expected = {10.0, 49.274167, -123.185333, 4.2, 271.0, 12.0, 9.0};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const CTimeStampData stored = StoredLast(0, static_cast<int>(i));
        EXPECT_GE(stored.GetTime().GetTime(), logDue.GetTime()) << DiagText();
        EXPECT_NEAR(stored.GetValue(), expected[i], 1e-4);
        EXPECT_FALSE(stored.IsNoData());
    }
    EXPECT_TRUE(Messages().empty()) << testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "raymarine-interrogated.png");
    quorix_test::SaveScreenshot(allDevicesHost->m_hWnd, "raymarine-all-devices.png");

    // The sounder falls silent: the next interrogation fails and what was
    // stored stays.
    const CTimeStampData before = StoredLast(0, 0);
    device.Stop();
    std::string error;
    ASSERT_TRUE(device.Start(QUORIX_SOURCE_DIR "/tests/sim/nmea_sim.py", {"--fault", "silence"}, error)) << error;
    comPort.reset();
    comPort = std::make_unique<CScopedComPort>(kRayCom, device.PtyPath());
    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateWhenDue());
    EXPECT_TRUE(DiagText().find("Fail recv NMEA sentence.  Giveup!") != std::string::npos) << DiagText();
    const CTimeStampData after = StoredLast(0, 0);
    EXPECT_EQ(after.GetTime().GetTime(), before.GetTime().GetTime());
    EXPECT_DOUBLE_EQ(after.GetValue(), before.GetValue());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "raymarine-silent.png");
}

} // namespace
