// An OTT Pluvio in the running program, against the gauge of
// tests/sim/ott_sim.py on COM3: the new-device wizard > OTT > Pluvio on
// its port, the Summary detects it and Finish adds it to the all-devices
// run view's list; Project > Interrogate All stores its log, and a second
// Interrogate All after the gauge logged another day adds only the new
// entries. Screenshots of the pages.

#include "DeviceRoadSupport.h"

#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace devroad_test;

constexpr DWORD kPluvioType = 0x10184;

std::string PluvioRoadFixture(const std::string& days)
{
    return R"({"config_parts": ["K011GAUGE   K012NORTH   K10001000 0 K18 00 10 00K20        1"],
               "channel_text": {"1": "K25 01 06 24K27 00 00 00"}, "cr_after_k23": true,
               "records": {"1": [)" + days + "]}}";
}

// Local midnight nDaysAgo days before today: the storage looks for the
// newest sample in this year and the last.
CTime RoadMidnight(int nDaysAgo)
{
    const CTime day = CTime::GetCurrentTime() - CTimeSpan(nDaysAgo, 0, 0, 0);
    return CTime(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
}

// That day's log: its K30 record and one K60 block of the entries.
std::string PluvioRoadDay(int nDaysAgo, const std::string& hex)
{
    const CTime day = RoadMidnight(nDaysAgo);
    return R"({"date": ")" + std::string(day.Format("%Y-%m-%d").GetString()) + R"(", "items": [")" +
           std::string(day.Format("K30 %d %m %y").GetString()) + R"(", {"k60": ")" + hex + R"("}]})";
}

// The plain upload takes its first block as a line of text: the entries
// hold no NUL, line end or byte above 0x7F.
const std::string kRoadEarlier = PluvioRoadDay(3, "0301010501060107");
const std::string kRoadLater = PluvioRoadDay(2, "0110");

class PluvioRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        fixture = home.Path() / "pluvio.json";
        std::ofstream(fixture) << PluvioRoadFixture(kRoadEarlier);
        UseShortOttTimings();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py",
                                                {"--fixture", fixture.string()}, 3,
                                                MakeProjectWithComputerSensor("Rain.qpr", kPluvioType, "Pluvio")));
    }

    fs::path fixture;
};

TEST_F(PluvioRoadTest, AddedDetectedAndInterrogatedTwice)
{
    ExpectWizard([&](CWnd& window) {
        ChooseDevice(window, kPluvioType);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, 2);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Screenshot(window, "pluvio-summary");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << testing::PrintToString(Messages());
        Screenshot(window, "pluvio-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 1);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    InterrogateAll();
    const CTimeStampData first = StoredLast(0, 0);
    EXPECT_EQ(first.GetTime(), RoadMidnight(3) + CTimeSpan(1800)) << DiagText();
    EXPECT_DOUBLE_EQ(first.GetValue(), 26.3);

    std::ofstream(fixture, std::ios::trunc) << PluvioRoadFixture(kRoadEarlier + "," + kRoadLater);
    InterrogateAll();
    // The second upload starts on the day of the newest stored entry.
    const std::string resume = "CMD F0010D" + std::string(RoadMidnight(3).Format("%d%m%y").GetString());
    EXPECT_EQ(device.CountEvents(resume), 1) << testing::PrintToString(device.Events());
    const CTimeStampData second = StoredLast(0, 0);
    EXPECT_EQ(second.GetTime(), RoadMidnight(2)) << DiagText();
    EXPECT_DOUBLE_EQ(second.GetValue(), 27.2);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "pluvio-interrogated.png");
}

} // namespace
