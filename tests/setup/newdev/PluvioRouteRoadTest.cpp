// An OTT Pluvio behind a logger's switched port, in the running program:
// tests/sim/pelk_sim.py plays the logger (address 1) on COM3 with the gauge
// of tests/sim/ott_sim.py on its port 2. The new-device wizard > OTT >
// Pluvio through the logger, its address and port typed on the connection
// page; the Summary detects the gauge, Finish adds it to the all-devices
// run view's list; Project > Interrogate All stores its log through the
// logger's pass-through, and a second one after the gauge logged another
// day adds only the new entries.

#include "DeviceRoadSupport.h"

#include "platform/ui/CComboBox.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace devroad_test;

constexpr DWORD kRoutedPluvioType = 0x10184;
// A direct line to a logger that relays to the device on its port.
constexpr int kKindThroughLogger = 9;
constexpr int kRouteLoggerAddr = 1;
constexpr int kRouteLoggerPort = 2;

std::string RoutedPluvioFixture(const std::string& days)
{
    return R"({"config_parts": ["K011GAUGE   K012BEHIND  K10001000 0 K18 00 10 00K20        1"],
               "channel_text": {"1": "K25 01 06 24K27 00 00 00"}, "cr_after_k23": true,
               "records": {"1": [)" + days + "]}}";
}

// Local midnight nDaysAgo days before today.
CTime RoutedMidnight(int nDaysAgo)
{
    const CTime day = CTime::GetCurrentTime() - CTimeSpan(nDaysAgo, 0, 0, 0);
    return CTime(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
}

// That day's log: its K30 record and one K60 block of the entries.
std::string RoutedPluvioDay(int nDaysAgo, const std::string& hex)
{
    const CTime day = RoutedMidnight(nDaysAgo);
    return R"({"date": ")" + std::string(day.Format("%Y-%m-%d").GetString()) + R"(", "items": [")" +
           std::string(day.Format("K30 %d %m %y").GetString()) + R"(", {"k60": ")" + hex + R"("}]})";
}

const std::string kRoutedEarlier = RoutedPluvioDay(3, "0301010501060107");
const std::string kRoutedLater = RoutedPluvioDay(2, "0110");

// The connection kind chosen in the page's box, as a user picks it.
void ChooseConnectionKind(CWnd& page, int nKind)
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

class PluvioRouteRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        fixture = home.Path() / "routed-pluvio.json";
        WriteFixture(RoutedPluvioFixture(kRoutedEarlier));
        const std::string gauge = "kind=ott,behind=" + std::to_string(kRouteLoggerAddr) + "/" +
                                  std::to_string(kRouteLoggerPort) + ",fixture=" + fixture.string();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(
            QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py",
            {"--device", "addr=" + std::to_string(kRouteLoggerAddr), "--device", gauge}, 3,
            MakeProjectWithComputerSensor("RoutedRain.qpr", kRoutedPluvioType, "Pluvio")));
    }

    // Written beside and renamed: the simulator rereads the file whenever
    // it changes and must never see half of it.
    void WriteFixture(const std::string& json) const
    {
        const fs::path temporary = fixture.string() + ".new";
        std::ofstream(temporary, std::ios::trunc) << json;
        fs::rename(temporary, fixture);
    }

    fs::path fixture;
};

TEST_F(PluvioRouteRoadTest, AddedThroughTheLoggerDetectedAndInterrogatedTwice)
{
    ExpectWizard([&](CWnd& window) {
        ChooseDevice(window, kRoutedPluvioType);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        CWnd& connection = ActivePage(window);
        ASSERT_NO_FATAL_FAILURE(ChooseConnectionKind(connection, kKindThroughLogger));
        CUserInput::Type(connection, CNewDevWizCommConnPg::IDC_LOGGER_ADDR, std::to_string(kRouteLoggerAddr).c_str());
        CUserInput::Choose(connection, CNewDevWizCommConnPg::IDC_LOGGER_PORT, kRouteLoggerPort);
        Screenshot(window, "pluvio-route-connection");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, 2);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Screenshot(window, "pluvio-route-summary");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << testing::PrintToString(Messages()) << DiagText();
        Screenshot(window, "pluvio-route-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 1);
    // Detection went through the logger: it woke its port and passed the
    // gauge's dialogue on.
    const std::string wakeup = "WAKEUP " + std::to_string(kRouteLoggerAddr);
    EXPECT_TRUE(device.HasEvent(wakeup)) << testing::PrintToString(device.Events());
    EXPECT_TRUE(device.HasEvent("CMD F0000"));
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    InterrogateAll();
    const CTimeStampData first = StoredLast(0, 0);
    EXPECT_EQ(first.GetTime(), RoutedMidnight(3) + CTimeSpan(1800)) << DiagText();
    EXPECT_DOUBLE_EQ(first.GetValue(), 26.3);
    const std::string passThrough =
        "PASSTHRU " + std::to_string(kRouteLoggerAddr) + " port=" + std::to_string(kRouteLoggerPort);
    EXPECT_TRUE(device.HasEvent(passThrough)) << testing::PrintToString(device.Events());

    WriteFixture(RoutedPluvioFixture(kRoutedEarlier + "," + kRoutedLater));
    InterrogateAll();
    // The second upload starts on the day of the newest stored entry.
    const std::string resume = "CMD F0010D" + std::string(RoutedMidnight(3).Format("%d%m%y").GetString());
    EXPECT_EQ(device.CountEvents(resume), 1) << testing::PrintToString(device.Events());
    const CTimeStampData second = StoredLast(0, 0);
    EXPECT_EQ(second.GetTime(), RoutedMidnight(2)) << DiagText();
    EXPECT_DOUBLE_EQ(second.GetValue(), 27.2);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "pluvio-route-interrogated.png");
}

} // namespace
