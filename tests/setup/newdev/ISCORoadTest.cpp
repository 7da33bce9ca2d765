// An ISCO flow logger with a 750 module in the running program, played by
// tests/sim/isco_sim.py on COM51: the new-device wizard > ISCO on its port,
// the ISCO page, the Summary that detects its temperature, 750 velocity,
// 750 level, second level and sample-event partitions (and adds flow and
// volume), Finish; the device in the all-devices run view. Project >
// Interrogate All uploads the partitions by block into storage, and a
// second one reads again only each partition's last block; the flow and
// the daily volume computed from the 750 partitions over a month end are
// those worked out by hand. Then an alarm of the stored project with the
// trigger-sampler action is enabled through Project > Setup Quorix Alarm...
// and tested there, which makes the sampler take the sample. Screenshots
// of the pages and the dialogs.

#include "DeviceRoadSupport.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "alarms/ui/AlarmDialogs.h"
#include "alarms/ui/CKiv2_DefAlarmDlg.h"
#include "alarms/ui/CKiv2_SetupQuorixAlarmDlg.h"
#include "core/CTimeStampData.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizISCOPropPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kIscoType = 0x10100;
constexpr int kIscoCom = 51;

// The partitions in the instrument's order, and so the parameters'.
enum IscoRoadParm { kIscoTemperature, kIscoVelocity, kIscoLevel, kIscoLevel2, kIscoEvents, kIscoFlow, kIscoVolume, kIscoRoadParms };
const std::vector<DWORD> kIscoRoadNIDs = {0x30000, 0x3E0003, 0x3C0000, 0x7C0000, 0x7A0000, 0x100000, 4259841};

constexpr int kIscoIntervalMinutes = 15;
constexpr int kIscoIntervalSeconds = kIscoIntervalMinutes * 60;
// A periodic block holds 62 two-byte samples: 100 fill a block and part of
// a second, and ten more stay in the second.
constexpr int kIscoFirstSamples = 100;
constexpr int kIscoMoreSamples = 10;
constexpr int kIscoHoursBeforeMonthEnd = 12;

// Raw words: 20.0 C; 2 ft/s; 0.1524 m = 0.5 ft; 0.3048 m = 1 ft. At
// midnight the levels drop to 0.05 m and 0.0914 m.
constexpr int kIscoTemperatureWord = 600;
constexpr int kIscoHotTemperatureWord = 700; // 30.0 C
constexpr int kIscoVelocityWord = 34511;
constexpr int kIscoLevelWord = 1524;
constexpr int kIscoLevel2Word = 3048;
constexpr int kIscoLowLevelWord = 500;
constexpr int kIscoLowLevel2Word = 914;

// Worked by hand. A round pipe of 0.6096 m (radius 1 ft) filled to 0.5 ft:
// segment = acos(0.5) - 0.5 x sqrt(0.75) = 0.61418 ft2, at 2 ft/s 1.22837
// ft3/s. The second level 1 ft is above 0.5 ft, so the area-velocity
// formula holds. At midnight the second level is 0.29987 ft and the 750
// level 0.16404 ft (ratio 0.547, below 0.7): the power law 1.55 x
// 0.29987^2.58 = 0.069313 ft3/s.
constexpr double kIscoPipeFlow = 1.22837;
constexpr double kIscoPowerLawFlow = 0.069313;

// ISCO minutes of a local wall-clock time: the instrument keeps its clock
// as minutes since 1977-01-01 of the wall clock.
long IscoMinutes(const CTime& time)
{
    std::tm parts{};
    parts.tm_year = time.GetYear() - 1900;
    parts.tm_mon = time.GetMonth() - 1;
    parts.tm_mday = time.GetDay();
    parts.tm_hour = time.GetHour();
    parts.tm_min = time.GetMinute();
    constexpr long kIscoEpoch = 220924800;
    return static_cast<long>((timegm(&parts) - kIscoEpoch) / 60);
}

// Midnight of the first day of the month that ended at least a day ago,
// so that every sample is in the past.
CTime IscoRoadMonthStart()
{
    const CTime earlier = CTime::GetCurrentTime() - CTimeSpan(2, 0, 0, 0);
    return CTime(earlier.GetYear(), earlier.GetMonth(), 1, 0, 0, 0);
}

std::string IscoRoadJoin(const std::vector<int>& numbers)
{
    std::ostringstream text;
    for (size_t i = 0; i < numbers.size(); ++i)
        text << (i > 0 ? "," : "") << numbers[i];
    return text.str();
}

class ISCORoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        monthStart = IscoRoadMonthStart();
        firstSample = monthStart - CTimeSpan(0, kIscoHoursBeforeMonthEnd, 0, 0);
        fixture = home.Path() / "isco.json";
        WriteFixture(kIscoFirstSamples, kIscoFirstSamples);
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/isco_sim.py",
                                                {"--fixture", fixture.string()}, kIscoCom,
                                                MakeProjectWithComputerSensor("Flow.qpr", kIscoType, "ISCO")));
    }

    CTime SampleTime(int k) const { return firstSample + CTimeSpan(static_cast<time_t>(k) * kIscoIntervalSeconds); }

    // nSamples of every periodic partition; from sample nHotFrom on the
    // temperature is 30 C.
    void WriteFixture(int nSamples, int nHotFrom)
    {
        std::vector<int> temperature, velocity, level, level2;
        for (int k = 0; k < nSamples; ++k) {
            const bool bMidnight = SampleTime(k) == monthStart;
            temperature.push_back(k >= nHotFrom ? kIscoHotTemperatureWord : kIscoTemperatureWord);
            velocity.push_back(kIscoVelocityWord);
            level.push_back(bMidnight ? kIscoLowLevelWord : kIscoLevelWord);
            level2.push_back(bMidnight ? kIscoLowLevel2Word : kIscoLevel2Word);
        }
        const long start = IscoMinutes(firstSample);
        auto periodic = [&](const char* name, const std::vector<int>& words) {
            std::ostringstream text;
            text << R"({"type": 0, "width": 2, "interval": )" << kIscoIntervalMinutes << R"(, "name": ")" << name
                 << R"(", "created": )" << start << R"(, "start": )" << start << R"(, "samples": [)" << IscoRoadJoin(words)
                 << "]}";
            return text.str();
        };
        std::ostringstream json;
        json << R"({"banner": {"model": "4250", "hw": "1.0", "sw": "2.3", "id": "3141592"},)"
             << R"( "device": {"conv_type": 5, "conv_category": 0, "diameter": 0.6096}, "partitions": [)"
             << periodic("Temperatu", temperature) << ", " << periodic("Velocity", velocity) << ", "
             << periodic("Level", level) << ", " << periodic("Level2", level2) << ", "
             << R"({"type": 1, "width": 4, "name": "Sample Ev", "created": )" << start
             << R"(, "events": [[30, 1], [90, 2]]}]})";
        const fs::path written = fixture.string() + ".new";
        std::ofstream(written) << json.str();
        fs::rename(written, fixture);
    }

    // The wizard's walk: ISCO on COM51, its page, the Summary that detects
    // the partitions, the unit page, Finish. The NIDs the unit page was
    // given.
    std::vector<DWORD> AddThroughWizard()
    {
        std::vector<DWORD> reported;
        ExpectWizard([&](CWnd& window) {
            ASSERT_NO_FATAL_FAILURE(
                WalkToDevicePage(window, kIscoType, "1", kIscoCom - 1, CNewDevWizISCOPropPg::IDD));
            Screenshot(window, "isco-page");
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
            Screenshot(window, "isco-summary");
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD)
                << DiagText() << testing::PrintToString(Messages());
            auto& page = static_cast<CNewDevWizSontekUnitPg&>(ActivePage(window));
            for (int i = 0; i < page.GetNIDs().GetSize(); ++i)
                reported.push_back(page.GetNIDs().GetAt(i));
            Screenshot(window, "isco-units");
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
            Screenshot(window, "isco-detected");
            Press(window, kFinish);
        });
        EXPECT_EQ(doc->AddNewDevice(), 1) << DiagText();
        return reported;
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
            const CString path = CDataStorage::MakeStorageFileName(folder, *pDataSrc, *pDataSrc->GetParmObj(nParm));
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
        std::sort(samples.begin(), samples.end(),
                  [](const CTimeStampData& a, const CTimeStampData& b) { return a.GetTime() < b.GetTime(); });
        return samples;
    }

    CAlarmObjArray& TemperatureAlarms() const
    {
        return dynamic_cast<CAlarmObjArray&>(
            *doc->GetDataSrc(0)->GetParmObj(kIscoTemperature)->GetParmData()->GetAlarmList());
    }

    // The block requests the instrument answered, "part=P block=B".
    std::vector<std::string> BlockReads() const { return device.EventsAfter("CMD 0x10E "); }

    CTime monthStart;
    CTime firstSample;
    fs::path fixture;
};

TEST_F(ISCORoadTest, AddedUploadedByBlockWithFlowAndDailyVolumeOverAMonthEnd)
{
    const std::vector<DWORD> reported = AddThroughWizard();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(reported, kIscoRoadNIDs);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), kIscoRoadParms);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    InterrogateAll();
    // Every block of every partition once: two of each periodic one, the
    // events' one.
    const std::vector<std::string> firstReads = BlockReads();
    EXPECT_EQ(firstReads, (std::vector<std::string>{"part=0 block=0", "part=0 block=1", "part=1 block=0",
                                                    "part=1 block=1", "part=2 block=0", "part=2 block=1",
                                                    "part=3 block=0", "part=3 block=1", "part=4 block=0"}))
        << DiagText();
    const std::vector<CTimeStampData> temperatures = StoredAll(kIscoTemperature);
    ASSERT_EQ(temperatures.size(), static_cast<size_t>(kIscoFirstSamples)) << DiagText();
    EXPECT_EQ(temperatures.front().GetTime(), SampleTime(0));
    EXPECT_EQ(temperatures.back().GetTime(), SampleTime(kIscoFirstSamples - 1));
    EXPECT_NEAR(temperatures.back().GetValue(), 20.0, 1e-6);
    const std::vector<CTimeStampData> levels = StoredAll(kIscoLevel);
    ASSERT_EQ(levels.size(), static_cast<size_t>(kIscoFirstSamples));
    EXPECT_NEAR(levels.front().GetValue(), 0.1524, 1e-6);
    EXPECT_NEAR(StoredAll(kIscoVelocity).back().GetValue(), 2.0, 1e-6);
    const std::vector<CTimeStampData> events = StoredAll(kIscoEvents);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].GetTime(), firstSample + CTimeSpan(30 * 60));
    EXPECT_EQ(events[1].GetValue(), 2.0);

    // One flow per velocity sample; at midnight the power law, else the
    // round pipe. The volume adds flow x 15 min and starts again with the
    // new month's first day.
    const int nBeforeMidnight = kIscoHoursBeforeMonthEnd * 3600 / kIscoIntervalSeconds;
    const std::vector<CTimeStampData> flows = StoredAll(kIscoFlow);
    const std::vector<CTimeStampData> volumes = StoredAll(kIscoVolume);
    ASSERT_EQ(flows.size(), static_cast<size_t>(kIscoFirstSamples)) << DiagText();
    ASSERT_EQ(volumes.size(), flows.size());
    EXPECT_NEAR(flows[0].GetValue(), kIscoPipeFlow, 1e-4);
    EXPECT_EQ(flows[static_cast<size_t>(nBeforeMidnight)].GetTime(), monthStart);
    EXPECT_NEAR(flows[static_cast<size_t>(nBeforeMidnight)].GetValue(), kIscoPowerLawFlow, 1e-5);
    EXPECT_NEAR(volumes[0].GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(volumes[static_cast<size_t>(nBeforeMidnight - 1)].GetValue(),
                (nBeforeMidnight - 1) * kIscoIntervalSeconds * kIscoPipeFlow, 0.5);
    EXPECT_NEAR(volumes[static_cast<size_t>(nBeforeMidnight)].GetValue(), kIscoIntervalSeconds * kIscoPowerLawFlow, 0.01);
    const int nAfterMidnight = kIscoFirstSamples - 1 - nBeforeMidnight;
    EXPECT_NEAR(volumes.back().GetValue(),
                kIscoIntervalSeconds * kIscoPowerLawFlow + nAfterMidnight * kIscoIntervalSeconds * kIscoPipeFlow, 0.5);

    // The instrument logs ten more samples into the second block: only
    // each partition's last block is read again, and only the new samples
    // are stored.
    WriteFixture(kIscoFirstSamples + kIscoMoreSamples, kIscoFirstSamples + kIscoMoreSamples);
    InterrogateAll();
    const std::vector<std::string> allReads = BlockReads();
    EXPECT_EQ(std::vector<std::string>(allReads.begin() + static_cast<long>(firstReads.size()), allReads.end()),
              (std::vector<std::string>{"part=0 block=1", "part=1 block=1", "part=2 block=1", "part=3 block=1",
                                        "part=4 block=0"}))
        << DiagText();
    EXPECT_EQ(StoredAll(kIscoTemperature).size(), static_cast<size_t>(kIscoFirstSamples + kIscoMoreSamples));
    EXPECT_EQ(StoredAll(kIscoEvents).size(), 2U);
    const std::vector<CTimeStampData> moreVolumes = StoredAll(kIscoVolume);
    ASSERT_EQ(moreVolumes.size(), static_cast<size_t>(kIscoFirstSamples + kIscoMoreSamples));
    EXPECT_NEAR(moreVolumes.back().GetValue(),
                kIscoIntervalSeconds * kIscoPowerLawFlow + (nAfterMidnight + kIscoMoreSamples) * kIscoIntervalSeconds * kIscoPipeFlow,
                0.5);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "isco-interrogated.png");
}

// The action list offers no trigger-sampler action: it comes with a project
// stored earlier. The sampler, added and interrogated, gets such an alarm
// on its temperature, off; the project is saved and opened again.
class ISCOAlarmRoadTest : public ISCORoadTest {
protected:
    void AddSamplerWithStoredAlarm()
    {
        RegisterAlarmDialogs();
        AddThroughWizard();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(doc->GetDataSrcCount(), 1);
        InterrogateAll();
        ASSERT_EQ(StoredAll(kIscoTemperature).size(), static_cast<size_t>(kIscoFirstSamples)) << DiagText();
        auto* pAlarm = new CAlarmObj();
        pAlarm->SetEnabled(FALSE);
        pAlarm->GetActions().DeleteAll();
        auto* pAction = new CAlarmAct(CAlarmAct::kTriggerSampler);
        pAction->SetBottle(3);
        pAction->SetVolume(250);
        pAlarm->GetActions().Add(pAction);
        pAlarm->GetActions().Add(new CAlarmAct(CAlarmAct::kNone));
        TemperatureAlarms().Add(pAlarm);
        ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
        ASSERT_NE(Reopen(), nullptr);
        ASSERT_EQ(doc->GetDataSrcCount(), 1);
        ASSERT_EQ(TemperatureAlarms().GetSize(), 1);
        ASSERT_EQ(TemperatureAlarms().GetAt(0)->GetAction(0)->GetType(), CAlarmAct::kTriggerSampler);
    }

    // Project > Setup Quorix Alarm...: the alarm edited to a high alarm over
    // 25 C and enabled, then Test Alarm before OK.
    void EnableAndTestAlarmInSetupDialog()
    {
        int nListed = -1;
        responder.ExpectWindow([&](CWnd& window) {
            nListed = static_cast<CListBox*>(window.GetDlgItem(CKiv2_SetupQuorixAlarmDlg::IDC_ALARM_LIST))->GetCount();
            CUserInput::Choose(window, CKiv2_SetupQuorixAlarmDlg::IDC_ALARM_LIST, 0);
            CUserInput::Press(window, CKiv2_SetupQuorixAlarmDlg::IDC_EDIT);
            CUserInput::Choose(window, CKiv2_SetupQuorixAlarmDlg::IDC_ALARM_LIST, 0);
            CUserInput::Press(window, CKiv2_SetupQuorixAlarmDlg::IDC_TEST);
            EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "isco-setup-quorix-alarm.png"));
            CUserInput::Press(window, IDOK);
        });
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::SetCheck(window, CKiv2_DefAlarmDlg::IDC_ENABLE, BST_CHECKED);
            CUserInput::Choose(window, CKiv2_DefAlarmDlg::IDC_TYPE, CAlarmObj::kHighThreshold);
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE1, "25");
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_RESET_VALUE, "24");
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_COUNT, "1");
            EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "isco-trigger-sampler-alarm.png"));
            CUserInput::Press(window, IDOK);
        });
        doc->SelectDevice(0);
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdSetupQuorixAlarm), "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(nListed, 1);
        ASSERT_EQ(TemperatureAlarms().GetSize(), 1);
        EXPECT_TRUE(TemperatureAlarms().GetAt(0)->IsEnabled());
        EXPECT_EQ(TemperatureAlarms().GetAt(0)->GetAction(0)->GetType(), CAlarmAct::kTriggerSampler);
    }
};

// Test Alarm in the dialog runs the action: the sampler takes the sample
// with the action's bottle and volume.
TEST_F(ISCOAlarmRoadTest, TestingTheTriggerSamplerAlarmMakesTheSamplerTakeTheSample)
{
    ASSERT_NO_FATAL_FAILURE(AddSamplerWithStoredAlarm());
    ASSERT_NO_FATAL_FAILURE(EnableAndTestAlarmInSetupDialog());
    EXPECT_EQ(device.EventsAfter("GRAB "), std::vector<std::string>{"bottle=3 volume=250"}) << DiagText();
    EXPECT_TRUE(Contains(DiagText(), "Successfully grabbed sample.")) << DiagText();
}

} // namespace
