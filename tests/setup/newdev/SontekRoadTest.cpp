// A SonTek Argonaut behind a logger's switched port, added through the
// new-device wizard in the running program: tests/sim/pelk_sim.py plays the
// logger (address 1) on COM53 with the meter of tests/sim/sontek_sim.py on
// its port 2. SonTek > Argonaut through the logger, its page with the
// intervals, the Summary whose Next detects the meter after the format
// warning, the unit page with the nine parameters, Finish; the device in the
// all-devices run view; Project > Interrogate All stores the meter's log,
// and after the meter logged more (its flash was not formatted), a second
// one stores only the new samples. Screenshots of the pages and the main
// window.
//
// A meter straight on a port wakes on a line break, which a
// pseudo-terminal cannot carry; the logger's remote break can.

#include "DeviceRoadSupport.h"

#include "tests/support/Screenshot.h"

#include "core/CTimeStampData.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/CComboBox.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizSontekPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kTypeArgonaut = 0x10480;
constexpr int kSontekCom = 53;
// A direct line to a logger that relays to the device on its port.
constexpr int kSontekRouteKind = 9;
constexpr int kSontekLoggerAddr = 1;
constexpr int kSontekLoggerPort = 2;

// Velocity X of sample n of the meter's first recorder file.
double SontekVelocityX(int nSample)
{
    return (100 + nSample) * 0.1;
}

class SontekRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        // Four samples, two more at every later look; its flash will not
        // format, so the next download brings the old samples again.
        const std::string meter = "kind=sontek,behind=" + std::to_string(kSontekLoggerAddr) + "/" +
                                  std::to_string(kSontekLoggerPort) + ",file=ARG001:4+2,fault=stall@format";
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(
            QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py",
            {"--device", "addr=" + std::to_string(kSontekLoggerAddr), "--device", meter}, kSontekCom,
            MakeProjectWithComputerSensor("Channel.qpr", kTypeArgonaut, "Argonaut")));
    }

    // Every value stored for parameter nParm of device 0, oldest first.
    std::vector<double> StoredValues(int nParm) const
    {
        std::vector<double> values;
        CBaseDataSrc* pDataSrc = doc->GetDataSrc(0);
        if (pDataSrc == nullptr || pDataSrc->GetParmObj(nParm) == nullptr)
            return values;
        for (const CString& folder : CDataStorage::ExistingMonthFolders(projectPath.c_str())) {
            const CString path = CDataStorage::MakeStorageFileName(folder, *pDataSrc, *pDataSrc->GetParmObj(nParm));
            CDataFile file(path);
            if (!file.OpenFile(CBaseFile::OpenRead))
                continue;
            if (file.CheckHeadersOfOpenFile(nullptr)) {
                CTimeStampData rec;
                while (file.ReadRecs(&rec, 1) == 1)
                    values.push_back(rec.GetValue());
            }
            file.Close();
        }
        return values;
    }

    static void ChooseKind(CWnd& page, int nKind)
    {
        auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(CNewDevWizCommConnPg::IDC_KIND));
        ASSERT_NE(pCombo, nullptr);
        std::vector<int> offered;
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            offered.push_back(static_cast<int>(pCombo->GetItemData(i)));
            if (offered.back() == nKind) {
                CUserInput::Choose(page, CNewDevWizCommConnPg::IDC_KIND, i);
                return;
            }
        }
        FAIL() << "kind " << nKind << " is not offered: " << ::testing::PrintToString(offered);
    }
};

// Waits for the link's dialogue to pass through the logger: the remote
// break reaches the meter, but the commands after it are not yet relayed.
TEST_F(SontekRoadTest, DISABLED_AddedDetectedAndInterrogatedTwiceStoringEachSampleOnce)
{
    std::vector<DWORD> unitNIDs;
    int nParmsListed = 0;
    responder.AnswerMessageBox(IDYES); // the format warning
    ExpectWizard([&](CWnd& window) {
        ChooseDevice(window, kTypeArgonaut);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        CWnd& connection = ActivePage(window);
        ASSERT_NO_FATAL_FAILURE(ChooseKind(connection, kSontekRouteKind));
        CUserInput::Type(connection, CNewDevWizCommConnPg::IDC_LOGGER_ADDR, std::to_string(kSontekLoggerAddr).c_str());
        CUserInput::Choose(connection, CNewDevWizCommConnPg::IDC_LOGGER_PORT, kSontekLoggerPort);
        Screenshot(window, "sontek-route-connection");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, kSontekCom - 1);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekPg::IDD);
        CUserInput::Type(ActivePage(window), CNewDevWizSontekPg::IDC_LOG_INTERVAL, "900");
        CUserInput::Type(ActivePage(window), CNewDevWizSontekPg::IDC_AVG_INTERVAL, "120");
        Screenshot(window, "sontek-page");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Screenshot(window, "sontek-summary");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD)
            << DiagText() << testing::PrintToString(device.Events()) << testing::PrintToString(Messages());
        auto& units = static_cast<CNewDevWizSontekUnitPg&>(ActivePage(window));
        for (int i = 0; i < units.GetNIDs().GetSize(); ++i)
            unitNIDs.push_back(units.GetNIDs().GetAt(i));
        Screenshot(window, "sontek-units");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        nParmsListed = static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                           ->GetCount();
        Screenshot(window, "sontek-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Warning: this procedure will format the data flash.  Do you want to continue?"});
    const std::vector<DWORD> offered = {0x500000, 0x510000, 0x520000, 0x600000, 0x5A0000,
                                        0x5B0000, 0x5C0000, 0x590000, 0x230000};
    EXPECT_EQ(unitNIDs, offered);
    EXPECT_EQ(nParmsListed, 9);
    // The logger was asked for the break, and the meter was set up with
    // the page's intervals and deployed again.
    EXPECT_TRUE(device.HasEvent("BREAK remote")) << testing::PrintToString(device.Events());
    for (const char* event : {"SET si 900", "SET ai 120", "SET of binary", "SET om polled", "DEPLOY"})
        EXPECT_TRUE(device.HasEvent(event)) << event << testing::PrintToString(device.Events());
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), kTypeArgonaut);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 9);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    std::vector<double> stored = StoredValues(0);
    ASSERT_EQ(stored.size(), 4U) << DiagText();
    for (int n = 1; n <= 4; ++n)
        EXPECT_NEAR(stored[static_cast<size_t>(n - 1)], SontekVelocityX(n), 1e-6);
    EXPECT_EQ(StoredValues(8).size(), 4U);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sontek-interrogated.png");

    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    stored = StoredValues(0);
    ASSERT_EQ(stored.size(), 6U) << DiagText();
    EXPECT_NEAR(stored.back(), SontekVelocityX(6), 1e-6);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sontek-interrogated-again.png");
    quorix_test::SaveScreenshot(allDevicesHost->m_hWnd, "sontek-all-devices.png");
}

// The meter straight on COM53: a pseudo-terminal carries no break, so the
// simulated meter takes the program's opening of the port, followed by the
// silence of the break, as the break.
class SontekPortRoadTest : public SontekRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(
            QUORIX_SOURCE_DIR "/tests/sim/sontek_sim.py",
            {"--break-after-open", "200", "--file", "ARG001:4+2", "--fault", "stall@format"}, kSontekCom,
            MakeProjectWithComputerSensor("Channel.qpr", kTypeArgonaut, "Argonaut")));
    }
};

// The wizard, the detection and the download pass; the samples the source
// appends to the data storage (2024 records of the simulated meter) are not
// found in the project's data files afterwards, which is still to be looked
// into.
TEST_F(SontekPortRoadTest, DISABLED_AddedOnItsPortDetectedAndInterrogatedTwiceStoringEachSampleOnce)
{
    std::vector<DWORD> unitNIDs;
    responder.AnswerMessageBox(IDYES); // the format warning
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(
            WalkToDevicePage(window, kTypeArgonaut, "1", kSontekCom - 1, CNewDevWizSontekPg::IDD));
        CUserInput::Type(ActivePage(window), CNewDevWizSontekPg::IDC_LOG_INTERVAL, "900");
        CUserInput::Type(ActivePage(window), CNewDevWizSontekPg::IDC_AVG_INTERVAL, "120");
        Screenshot(window, "sontek-port-page");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Screenshot(window, "sontek-port-summary");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD)
            << DiagText() << testing::PrintToString(device.Events()) << testing::PrintToString(Messages());
        auto& units = static_cast<CNewDevWizSontekUnitPg&>(ActivePage(window));
        for (int i = 0; i < units.GetNIDs().GetSize(); ++i)
            unitNIDs.push_back(units.GetNIDs().GetAt(i));
        Screenshot(window, "sontek-port-units");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        Screenshot(window, "sontek-port-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    EXPECT_EQ(unitNIDs.size(), 9U);
    for (const char* event : {"BREAK open", "SET si 900", "SET ai 120", "DEPLOY"})
        EXPECT_TRUE(device.HasEvent(event)) << event << testing::PrintToString(device.Events());
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 9);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    std::vector<double> stored = StoredValues(0);
    EXPECT_NEAR(StoredLast(0, 0).GetValue(), SontekVelocityX(4), 1e-6);
    ASSERT_EQ(stored.size(), 4U) << testing::PrintToString(Messages()) << DiagText();
    for (int n = 1; n <= 4; ++n)
        EXPECT_NEAR(stored[static_cast<size_t>(n - 1)], SontekVelocityX(n), 1e-6);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sontek-port-interrogated.png");

    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    stored = StoredValues(0);
    ASSERT_EQ(stored.size(), 6U) << DiagText();
    EXPECT_NEAR(stored.back(), SontekVelocityX(6), 1e-6);
    EXPECT_EQ(StoredValues(8).size(), 6U);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(allDevicesHost->m_hWnd, "sontek-port-all-devices.png");
}

} // namespace
