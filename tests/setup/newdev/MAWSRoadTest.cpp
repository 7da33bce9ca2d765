// A Vaisala MAWS weather station added through the new-device wizard in the
// running program, played by tests/sim/maws_sim.py on COM54: Vaisala MAWS,
// its address and port, the Summary whose Next finds a station of unknown
// setup, which gets the shipped setup template after the user's yes (its
// log erased) and then reports its parameters; the unit page with the
// three, Finish; the device in the all-devices run view. The station,
// started again under its new setup, has logged two days' worth: Project >
// Interrogate All stores the first day's file, and a second one only the
// records of the next. Screenshots of the pages and the main window.

#include "DeviceRoadSupport.h"

#include "tests/support/Screenshot.h"

#include "core/CTimeStampData.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kTypeMAWS = 0x10200;
constexpr DWORD kMAWSCreationType = 0x130003;
constexpr int kMAWSRoadCom = 54;
// Air temperature, rain total, relative humidity.
constexpr const char* kMAWSRoadIds = "0x00260000,0x002E0000,0x00280000";
constexpr const char* kMAWSRoadParms = "TA:Air temperature,PR:Rain,RH:Relative humidity";
constexpr int kMAWSRoadSamples = 24;

constexpr const char* kMAWSUnknownSetupQuestion =
    "A MAWS station was found.  However, the current configuration is unknown.  Quorix need to load a known "
    "configuration to the MAWS station.  In the process, ALL DATA FILES IN THE MAWS WILL BE ERASED.  If these data "
    "files have not been transfered to your PC.  Please stop and do so before continue.\n\nWould you like to "
    "continue loading configuration and ERASE ALL DATA FILES in the MAWS station?";

// The station's first sample: yesterday at 22:00, so that its ten-minute
// samples fill yesterday's daily file and today's, twelve each, within the
// months the storage looks back over.
CTime MAWSRoadFirstSample()
{
    const CTime yesterday = CTime::GetCurrentTime() - CTimeSpan(1, 0, 0, 0);
    return CTime(yesterday.GetYear(), yesterday.GetMonth(), yesterday.GetDay(), 22, 0, 0);
}

// Sample i of the station's parameter k.
double MAWSRoadValue(int k, int i)
{
    return (k + 1) * 10 + i / 10.0;
}

class MAWSRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        stationRoot = home.Path() / "station";
        fs::create_directories(stationRoot);
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/maws_sim.py",
                                                StationArgs({"--unknown-setup", "--count", "0"}), kMAWSRoadCom,
                                                MakeProjectWithComputerSensor("Weather.qpr", kTypeMAWS, "MAWS")));
    }

    std::vector<std::string> StationArgs(const std::vector<std::string>& more) const
    {
        std::vector<std::string> args = {"--root", stationRoot.string(), "--ids", kMAWSRoadIds, "--parms",
                                         kMAWSRoadParms};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // The station started again, under the setup it was given, with what it
    // has logged since.
    void RestartStationWithLog()
    {
        comPort.reset();
        device.Stop();
        std::string error;
        ASSERT_TRUE(device.Start(QUORIX_SOURCE_DIR "/tests/sim/maws_sim.py",
                                 StationArgs({"--first", MAWSRoadFirstSample().Format("%Y-%m-%d %H:%M:%S").GetString(),
                                              "--count", std::to_string(kMAWSRoadSamples)}),
                                 error))
            << error;
        comPort = std::make_unique<CScopedComPort>(kMAWSRoadCom, device.PtyPath());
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

    void ExpectStoredSamples(int nParm, int nCount)
    {
        const std::vector<double> stored = StoredValues(nParm);
        ASSERT_EQ(stored.size(), static_cast<size_t>(nCount)) << DiagText();
        for (int i = 0; i < nCount; ++i)
            EXPECT_NEAR(stored[static_cast<size_t>(i)], MAWSRoadValue(nParm, i), 1e-4) << nParm << " " << i;
    }

    fs::path stationRoot;
};

TEST_F(MAWSRoadTest, AddedWithItsSetupLoadedAndInterrogatedTwiceStoringEachRecordOnce)
{
    std::vector<DWORD> unitNIDs;
    int nParmsListed = 0;
    responder.AnswerMessageBox(IDYES); // load our setup, erasing the station's log
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToDevicePage(window, kTypeMAWS, "1", kMAWSRoadCom - 1, CNewDevWizSumaryPg::IDD));
        Screenshot(window, "maws-summary");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD)
            << DiagText() << testing::PrintToString(device.Events()) << testing::PrintToString(Messages());
        auto& units = static_cast<CNewDevWizSontekUnitPg&>(ActivePage(window));
        for (int i = 0; i < units.GetNIDs().GetSize(); ++i)
            unitNIDs.push_back(units.GetNIDs().GetAt(i));
        Screenshot(window, "maws-units");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        nParmsListed =
            static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))->GetCount();
        Screenshot(window, "maws-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMAWSUnknownSetupQuestion});
    EXPECT_EQ(unitNIDs, (std::vector<DWORD>{0x260000, 0x2E0000, 0x280000}));
    EXPECT_EQ(nParmsListed, 3);
    // The setup went into the station's setup folder, which was emptied
    // first; the station ran it and erased its log.
    for (const char* event : {"ZR _quorix.maw", "RESET", "ERASE", "TIME"})
        EXPECT_TRUE(device.HasEvent(event)) << event << testing::PrintToString(device.Events());
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), kMAWSCreationType);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 3);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    ASSERT_NO_FATAL_FAILURE(RestartStationWithLog());
    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    for (int nParm = 0; nParm < 3; ++nParm)
        ASSERT_NO_FATAL_FAILURE(ExpectStoredSamples(nParm, kMAWSRoadSamples / 2));
    EXPECT_EQ(device.CountEvents("ZS "), 1);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "maws-interrogated.png");

    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    for (int nParm = 0; nParm < 3; ++nParm)
        ASSERT_NO_FATAL_FAILURE(ExpectStoredSamples(nParm, kMAWSRoadSamples));
    EXPECT_EQ(device.CountEvents("ZS "), 2);
    EXPECT_NEAR(StoredLast(0, 0).GetValue(), MAWSRoadValue(0, kMAWSRoadSamples - 1), 1e-4);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "maws-interrogated-again.png");
    quorix_test::SaveScreenshot(allDevicesHost->m_hWnd, "maws-all-devices.png");
}

} // namespace
