// The rain of the last 12 and 24 hours from the rain parameter's monthly
// data files, and the two rain-total alarms it sets and clears through the
// main frame's dispatch.

#include "ExecutorTestSupport.h"

#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/MonthDataFiles.h"
#include "drivers/base/sampledb/CParmData.h"
#include "project/CQuorixDoc.h"
#include "shell/CRainAlarms.h"
#include "shell/CShellProjectServices.h"
#include "tests/core/CoreTempDir.h"

#include <cmath>
#include <fstream>
#include <filesystem>
#include <map>
#include <vector>

using namespace executortest;

namespace fs = std::filesystem;

namespace {

constexpr DWORD kRainMM = CRainAlarms::kRainDispCode;
constexpr DWORD kRainInches = CRainAlarms::kRainDispCode | 1;
constexpr double kNoData = -9999999.0;

// A reading so many minutes ago.
struct Reading {
    long lMinutesAgo;
    double dValue;
    DWORD dwStatus = 0;
};

} // namespace

class RainAlarmTest : public ExecutorTest {
protected:
    void SetUp() override
    {
        ExecutorTest::SetUp();
        SetProjectServices(&GetShellProjectServices());
        doc.SetPathName((home.Path() + "Rain.qpr").c_str(), FALSE);
        doc.m_bDoneInit = TRUE;
        pGauge = new CPelkDataSrc();
        pGauge->createParmSrc();
        pGauge->SetName("Gauge");
        pRain = new CParmObj;
        pRain->SetUniqueID(1);
        pRain->SetDevParmNID(kRainMM);
        pRain->SetParmNID(kRainMM);
        pRain->SetParmData(&data);
        pGauge->InsertParmObj(pRain, -1);
        doc.m_DataSrcArray.Add(pGauge);
    }

    void TearDown() override
    {
        SetProjectServices(nullptr);
        ExecutorTest::TearDown();
    }

    // The readings in the monthly files of their times, as the data core
    // writes them.
    void Store(const std::vector<Reading>& readings)
    {
        const time_t now = CTime::GetCurrentTime().GetTime();
        std::map<std::string, std::vector<CTimeStampData>> byFile;
        for (const Reading& r : readings) {
            const CTime time(static_cast<__time64_t>(now - r.lMinutesAgo * 60));
            const CString name = MonthDataFileNames(doc.GetPathName(), *pGauge, *pRain, time).at(0);
            byFile[name.GetString()].emplace_back(r.dwStatus, time, r.dValue);
        }
        for (const auto& [name, samples] : byFile) {
            fs::create_directories(fs::path(name).parent_path());
            CDataFile file(name.c_str());
            ASSERT_TRUE(file.Create(*pGauge, *pRain)) << name;
            for (const CTimeStampData& sample : samples)
                ASSERT_TRUE(file.AppendRecord(sample));
        }
    }

    void ClearFiles() { fs::remove_all(home.Path() + "Rain.Data"); }

    // A rain-total alarm of the period whose action writes a line to the
    // alarm file.
    CAlarmObj& AddRainAlarm(int nHours, double dThreshold)
    {
        auto* pAlarm = new CAlarmObj();
        pAlarm->SetEnabled(TRUE);
        pAlarm->SetCondType(CAlarmObj::kHighThreshold);
        pAlarm->SetPostProcess(TRUE);
        pAlarm->SetCount(nHours);
        pAlarm->GetCond().SetSetValue1(dThreshold);
        CAlarmAct& action = SetOnlyAction(*pAlarm, CAlarmAct::kCreateFile);
        action.SetFileName(AlarmFile().c_str());
        action.SetMessage(nHours == 12 ? "half day" : "day");
        Alarms().Add(pAlarm);
        return *pAlarm;
    }

    std::string AlarmFile() const { return home.Path() + "alarms/rain.txt"; }
    int AlarmLines(const std::string& text) const
    {
        std::ifstream in(AlarmFile());
        int nCount = 0;
        for (std::string line; std::getline(in, line);)
            nCount += line.find(" - " + text + "\r") != std::string::npos ? 1 : 0;
        return nCount;
    }

    CAlarmObjArray& Alarms() { return dynamic_cast<CAlarmObjArray&>(*data.GetAlarmList()); }

    CThresholdAlarmRegistration registration;
    CCoreTempDir home;
    CParmData data;
    CQuorixDoc doc;
    CPelkDataSrc* pGauge = nullptr;
    CParmObj* pRain = nullptr;
};

TEST_F(RainAlarmTest, TotalsSumTheIncrementsOfTheWindowAndTheLaterHalf)
{
    struct Case {
        const char* name;
        std::vector<Reading> readings;
        float f12;
        float f24;
    };
    const DWORD noData = CTimeStampData::kNoData;
    const Case cases[] = {
        {"a counter reset", {{240, 10.0}, {180, 10.5}, {120, 0.3}, {60, 0.8}}, 0.8F, 1.3F},
        {"five increments", {{300, 1}, {240, 2}, {180, 4}, {120, 7}, {60, 11}}, 9.0F, 10.0F},
        {"a single reading", {{60, 4.0}}, 0.0F, 0.0F},
        {"outside the day", {{25 * 60, 1.0}, {120, 2.0}, {60, 2.5}, {-60, 9.0}}, 0.5F, 0.5F},
        // Readings without data are neither rain nor a counter reset.
        {"no data last", {{180, 10.0}, {120, 10.5}, {60, kNoData, noData}}, 0.5F, 0.5F},
        {"no data between", {{240, 10.0}, {180, 10.5}, {120, kNoData, noData}, {60, 11.0}}, 1.0F, 1.0F},
        {"an empty record", {{180, 10.0}, {120, 0.0, CTimeStampData::kNotValid}, {60, 11.0}}, 1.0F, 1.0F},
    };
    for (const Case& c : cases) {
        ClearFiles();
        ASSERT_NO_FATAL_FAILURE(Store(c.readings));
        float f12 = -1.0F;
        float f24 = -1.0F;
        ASSERT_TRUE(CRainAlarms::ComputeRainTotals(f12, f24, *pRain, doc.GetPathName())) << c.name << shell.diag;
        EXPECT_NEAR(f12, c.f12, 1e-4) << c.name;
        EXPECT_NEAR(f24, c.f24, 1e-4) << c.name;
    }
}

TEST_F(RainAlarmTest, WithoutDataNoTotalsAndTheAlarmsKeepTheirStates)
{
    CAlarmObj& day = AddRainAlarm(24, 5.0);
    day.SetActive(TRUE);
    day.SetWasActive(TRUE);
    float f12 = 0;
    float f24 = 0;
    EXPECT_FALSE(CRainAlarms::ComputeRainTotals(f12, f24, *pRain, doc.GetPathName()));
    EXPECT_TRUE(shell.DiagHas("***No rain data found for the period from '"));
    EXPECT_EQ(CRainAlarms::CheckRainAlarms(doc), 0);
    EXPECT_TRUE(shell.DiagHas("***Fail to find 12-Hour and 24-Hour rain."));
    EXPECT_TRUE(day.IsActive());

    // A file cut in the middle of a reading gives what it holds whole.
    ASSERT_NO_FATAL_FAILURE(Store({{120, 1.0}, {60, 3.0}}));
    const CString file = MonthDataFileNames(doc.GetPathName(), *pGauge, *pRain, CTime::GetCurrentTime()).at(0);
    fs::resize_file(file.GetString(), fs::file_size(file.GetString()) - 5);
    EXPECT_TRUE(CRainAlarms::ComputeRainTotals(f12, f24, *pRain, doc.GetPathName()));
    EXPECT_NEAR(f24, 0.0F, 1e-6);
}

// Reaching the threshold sets the alarm and runs its actions once; a total
// between no rain and the threshold leaves the state; no rain clears it,
// and the next rain raises it again.
TEST_F(RainAlarmTest, TheTotalsSetAndClearTheTwoRainAlarmsThroughTheDispatch)
{
    Frame();
    CAlarmObj& halfDay = AddRainAlarm(12, 2.0);
    CAlarmObj& day = AddRainAlarm(24, 3.0);
    CAlarmObj& other = AddRainAlarm(24, 0.1); // only the first of a period counts
    struct Step {
        std::vector<Reading> readings;
        BOOL b12;
        BOOL b24;
        int n12Runs;
        int n24Runs;
    };
    const std::vector<Reading> storm = {{240, 0.0}, {180, 1.0}, {120, 2.0}, {60, 4.5}}; // 12 h: 3.5, 24 h: 4.5
    const Step steps[] = {
        {storm, TRUE, TRUE, 1, 1},
        {{{240, 0.0}, {180, 0.0}, {120, 0.5}, {60, 1.0}}, TRUE, TRUE, 1, 1}, // below, above no rain
        {{{240, 0.0}, {180, 2.0}, {120, 2.0}, {60, 2.0}}, FALSE, TRUE, 1, 1}, // the last 12 h dry
        {{{60, 2.0}}, FALSE, FALSE, 1, 1},
        {storm, TRUE, TRUE, 2, 2},
    };
    for (const Step& step : steps) {
        ClearFiles();
        ASSERT_NO_FATAL_FAILURE(Store(step.readings));
        EXPECT_EQ(CRainAlarms::CheckRainAlarms(doc), 1) << shell.diag;
        EXPECT_EQ(halfDay.IsActive(), step.b12);
        EXPECT_EQ(day.IsActive(), step.b24);
        EXPECT_EQ(halfDay.GetWasActive(), step.b12);
        EXPECT_EQ(AlarmLines("half day"), step.n12Runs);
        EXPECT_EQ(AlarmLines("day"), step.n24Runs);
    }
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(shell.DiagHas("12HourRain=3.50mm; 24HourRain=4.50mm."));
    EXPECT_TRUE(shell.DiagHas("12HourRain=0.00mm; 24HourRain=0.00mm."));
}

TEST_F(RainAlarmTest, AZeroThresholdWithNoRainClearsAndAMissingAlarmIsReported)
{
    CAlarmObj& day = AddRainAlarm(24, 0.0);
    day.SetActive(TRUE);
    ASSERT_NO_FATAL_FAILURE(Store({{60, 1.0}}));
    EXPECT_EQ(CRainAlarms::CheckRainAlarms(doc), 1);
    EXPECT_FALSE(day.IsActive());
    EXPECT_TRUE(shell.DiagHas("12-hour alarm NOT found."));
    EXPECT_FALSE(shell.DiagHas("24-hour alarm NOT found."));

    Alarms().DeleteAll();
    EXPECT_EQ(CRainAlarms::CheckRainAlarms(doc), 0);
    EXPECT_TRUE(shell.DiagHas("ERROR: NULL or empty alarm list."));
}

TEST_F(RainAlarmTest, OnlyRainInMillimetresIsTheRainParameter)
{
    int nDataSrc = -1;
    int nParm = -1;
    EXPECT_TRUE(CRainAlarms::FindRainParm(doc, nDataSrc, nParm));
    EXPECT_EQ(nDataSrc, 0);
    EXPECT_EQ(nParm, 0);
    pRain->SetParmNID(kRainInches);
    EXPECT_FALSE(CRainAlarms::FindRainParm(doc, nDataSrc, nParm));
    EXPECT_EQ(CRainAlarms::CheckRainAlarms(doc), 0);
    EXPECT_EQ(CRainAlarms::UpdateRainAlarms(doc, *pRain), 0);
    EXPECT_EQ(shell.diag, "");
}
