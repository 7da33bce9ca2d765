// An OTT Thalimedes added through the new-device wizard in the running
// program, the instrument played by the Thalimedes of tests/sim/ott_sim.py
// on COM49: OTT > Thalimedes, its port, the Summary that detects it and
// names it, Finish; the device in the all-devices run view; Project >
// Interrogate All stores its log, and after the instrument has logged more,
// a second one stores only the new samples. Screenshots of the pages and
// the main window.

#include "DeviceRoadSupport.h"

#include "tests/support/Screenshot.h"

#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kTypeThalimedes = 0x10181;
constexpr DWORD kThaliLibraryType = 0x120001;
constexpr int kThaliCom = 49;
constexpr int kQuarterHourCode = 9;

CTime ThaliMidnight(const CTime& time)
{
    return CTime(time.GetYear(), time.GetMonth(), time.GetDay(), 0, 0, 0);
}

// One day of the instrument's log stream: a header at midnight (quarter
// hours, two decimals), a reading, then rises of 0.01 ft; the samples fall
// at 00:15, 00:30, ...
std::string ThaliDayHex(const CTime& day, int nSamples, int nFirstRaw)
{
    std::vector<int> bytes = {0xFF, day.GetYear() % 100, day.GetMonth(), day.GetDay(), 0, 0, 0, 0,
                              kQuarterHourCode, 0, 2, 0xFE, (nFirstRaw >> 8) & 0xFF, nFirstRaw & 0xFF};
    for (int i = 1; i < nSamples; ++i)
        bytes.push_back(0x01);
    std::string hex;
    char two[3];
    for (int b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

class ThaliRoadAppTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        today = ThaliMidnight(CTime::GetCurrentTime());
        // The instrument is read up to the present, and the fixture logs
        // today's first hour.
        if (CTime::GetCurrentTime() - today < CTimeSpan(3600 + 600))
            GTEST_SKIP() << "today's first samples lie still ahead";
        yesterday = today - CTimeSpan(86400);
        fixture = home.Path() / "thalimedes.json";
        WriteFixture(2);
        UseShortOttTimings();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py",
                                                {"--kind", "thalimedes", "--fixture", fixture.string()}, kThaliCom,
                                                MakeProjectWithComputerSensor("River.qpr", kThaliLibraryType,
                                                                              "Thalimedes")));
    }

    // The instrument in feet, its memory from yesterday: four samples of
    // yesterday, nToday of today.
    void WriteFixture(int nToday)
    {
        std::ofstream out(fixture);
        out << "{\"thali\": {\"name\": \"RIVER\", \"unit\": 2, \"level\": 1234, \"decimals\": 2, \"k25\": \""
            << yesterday.Format("%Y-%m-%d").GetString() << "\"}, \"log\": {\"1\": [{\"date\": \""
            << yesterday.Format("%Y-%m-%d").GetString() << "\", \"hex\": \"" << ThaliDayHex(yesterday, 4, 1000)
            << "\"}, {\"date\": \"" << today.Format("%Y-%m-%d").GetString() << "\", \"hex\": \""
            << ThaliDayHex(today, nToday, 2000) << "\"}]}}";
    }

    // Every sample the storage holds for parameter nParm of device 0, in
    // the order stored.
    std::vector<CTimeStampData> StoredAll(int nParm) const
    {
        std::vector<CTimeStampData> samples;
        CBaseDataSrc* pDataSrc = doc->GetDataSrc(0);
        if (pDataSrc == nullptr || pDataSrc->GetParmObj(nParm) == nullptr)
            return samples;
        for (const CString& folder : CDataStorage::ExistingMonthFolders(projectPath.c_str())) {
            const CString path =
                CDataStorage::MakeStorageFileName(folder, *pDataSrc, *pDataSrc->GetParmObj(nParm));
            CDataFile file(path);
            if (!file.OpenFile(CBaseFile::OpenRead))
                continue;
            if (file.CheckHeadersOfOpenFile(nullptr)) {
                CTimeStampData rec;
                while (file.ReadRecs(&rec, 1) == 1)
                    samples.push_back(rec);
            }
            file.Close();
        }
        return samples;
    }

    static std::vector<long long> TimesOf(const std::vector<CTimeStampData>& samples)
    {
        std::vector<long long> times;
        for (const CTimeStampData& sample : samples)
            times.push_back(static_cast<long long>(sample.GetTime().GetTime()));
        return times;
    }

    CTime today;
    CTime yesterday;
    fs::path fixture;
};

TEST_F(ThaliRoadAppTest, AddedThenInterrogatedTwiceStoringEachSampleOnce)
{
    std::string summaryDevice;
    std::string summaryPort;
    int nParmsListed = 0;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(
            WalkToDevicePage(window, kTypeThalimedes, "1", kThaliCom - 1, CNewDevWizSumaryPg::IDD));
        CString text;
        ActivePage(window).GetDlgItemText(CNewDevWizSumaryPg::IDC_DEVICE, text);
        summaryDevice = text.GetString();
        ActivePage(window).GetDlgItemText(CNewDevWizSumaryPg::IDC_COMMUNICATION, text);
        summaryPort = text.GetString();
        Screenshot(window, "thalimedes-summary");
        // Next makes the device: it is detected and given its name.
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
        nParmsListed = static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                           ->GetCount();
        Screenshot(window, "thalimedes-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Contains(summaryPort, "COM49")) << summaryPort;
    EXPECT_FALSE(summaryDevice.empty());
    EXPECT_EQ(nParmsListed, 1);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pThali = doc->GetDataSrc(0);
    const std::string name = pThali->GetName().GetString();
    EXPECT_EQ(pThali->GetDevType(), kThaliLibraryType);
    ASSERT_EQ(pThali->GetParmObjCount(), 1);
    // Detection wrote the device's name into the instrument, in feet.
    const std::vector<std::string> writes = device.EventsAfter("OP THALI ");
    ASSERT_EQ(writes.size(), 1U) << ::testing::PrintToString(device.Events());
    EXPECT_NE(writes[0].find(" unit=2 "), std::string::npos) << writes[0];
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames(), std::vector<std::string>{name});

    // Interrogate All reads the log from the instrument's first day.
    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_GE(device.CountEvents("CMD F1005"), 1) << DiagText();
    std::vector<long long> expected;
    for (int i = 1; i <= 4; ++i)
        expected.push_back(static_cast<long long>((yesterday + CTimeSpan(900 * i)).GetTime()));
    for (int i = 1; i <= 2; ++i)
        expected.push_back(static_cast<long long>((today + CTimeSpan(900 * i)).GetTime()));
    std::vector<CTimeStampData> stored = StoredAll(0);
    EXPECT_EQ(TimesOf(stored), expected) << DiagText();
    ASSERT_EQ(stored.size(), expected.size());
    EXPECT_NEAR(stored[0].GetValue(), 10.0, 1e-6);
    EXPECT_NEAR(stored[3].GetValue(), 10.03, 1e-6);
    EXPECT_NEAR(stored[5].GetValue(), 20.01, 1e-6);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "thalimedes-interrogated.png");

    // The instrument logs two more quarter hours; the next Interrogate All
    // stores those two and nothing twice.
    WriteFixture(4);
    const int nReadsBefore = device.CountEvents("CMD F1005");
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_GT(device.CountEvents("CMD F1005"), nReadsBefore);
    for (int i = 3; i <= 4; ++i)
        expected.push_back(static_cast<long long>((today + CTimeSpan(900 * i)).GetTime()));
    stored = StoredAll(0);
    EXPECT_EQ(TimesOf(stored), expected) << DiagText();
    ASSERT_EQ(stored.size(), expected.size());
    EXPECT_NEAR(stored.back().GetValue(), 20.03, 1e-6);
    EXPECT_NEAR(StoredLast(0, 0).GetValue(), 20.03, 1e-6);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "thalimedes-interrogated-again.png");
    quorix_test::SaveScreenshot(allDevicesHost->m_hWnd, "thalimedes-all-devices.png");
}

} // namespace
