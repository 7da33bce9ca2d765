// The flow and daily volume of an ISCO logger with a 750 module: the
// formulas against hand-computed values, the choice between them, the set-up
// that decides whether a logger computes flow at all, the computation over
// the flow sample files (through the same calls the upload parser makes)
// into a storage, and its queue form.

#include "tests/drivers/instruments/PolledStationTestSupport.h"

#include "drivers/instruments/isco/CISCO6700ParmSrc.h"
#include "drivers/instruments/isco/ISCOFlowFormulas.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/ProgramPaths.h"
#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DWORD kVelocityNID = 0x3E0003;
constexpr DWORD kLevelNID = 0x3C0000;
constexpr DWORD kLevel2NID = 0x7C0000;
constexpr DWORD kFlowNID = 0x100000;
constexpr DWORD kVolumeNID = 4259841;

// Parameter positions once the flow set-up has run on the three inputs.
constexpr int kVel = 0;
constexpr int kLev = 1;
constexpr int kLev2 = 2;
constexpr int kFlow = 3;
constexpr int kVol = 4;

// Hand-computed: the segment of a pipe of radius 1 filled to 0.5 is
// acos(0.5) - 0.5 sqrt(0.75) = 1.0471976 - 0.4330127 = 0.6141849; at 2 ft/s
// it carries 1.2283697 ft3/s. 1.55 x 0.3^2.58 = 1.55 x 0.0447685 = 0.0693912.
constexpr double kHalfFullSegment = 0.6141849;
constexpr double kPipeFlow = 1.2283697;
constexpr double kWeirFlow = 0.0693912;
// 2 ft / 3.2808399 ft per m: the diameter of a pipe of radius 1 ft.
constexpr float kTwoFeetInMetres = 0.6096f;

long Local(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    return static_cast<long>(CTime(nYear, nMonth, nDay, nHour, nMinute, 0).GetTime());
}

TEST(ISCOFlowFormulas, RoundPipeFlowIsTheWettedAreaTimesTheVelocity)
{
    const struct {
        double level, velocity, radius, flow;
    } cases[] = {
        {0.5, 2.0, 1.0, kPipeFlow},
        // Half the pipe: r^2 acos(0).
        {1.0, 1.0, 1.0, 1.5707963},
        // Above the centre: the full 3.1416 less the dry segment of 0.5.
        {1.5, 1.0, 1.0, 3.1416 - kHalfFullSegment},
        // Full and beyond: the maker's 3.1416 r^2, not pi.
        {2.0, 1.0, 1.0, 3.1416},
        {2.7, 2.0, 1.0, 6.2832},
        // The same shape at half the size holds a quarter.
        {0.25, 1.0, 0.5, kHalfFullSegment / 4},
        // Nothing wet.
        {0.0, 2.0, 1.0, 0.0},
        {-0.2, 2.0, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CISCO6700ParmSrc::RoundPipeFlow(c.level, c.velocity, c.radius), c.flow, 1e-6)
            << "level " << c.level << ", radius " << c.radius;
    }
}

TEST(ISCOFlowFormulas, PowerLawFlowOfTheSecondLevel)
{
    EXPECT_NEAR(CISCO6700ParmSrc::PowerLawFlow(0.3), kWeirFlow, 1e-6);
    EXPECT_NEAR(CISCO6700ParmSrc::PowerLawFlow(1.0), 1.55, 1e-12);
    EXPECT_EQ(CISCO6700ParmSrc::PowerLawFlow(0.0), 0.0);
    EXPECT_EQ(CISCO6700ParmSrc::PowerLawFlow(-0.1), 0.0);
    EXPECT_DOUBLE_EQ(kISCOFeetPerMetre, 3.2808399);
}

TEST(ISCOFlowFormulas, TheLevelsChooseBetweenPipeAndWeir)
{
    constexpr double kNone = kISCOFlowNoData;
    const struct {
        const char* what;
        ISCOFlowInputs in;
        double offset;
        EISCOFlowFormula formula;
        double flow;
    } cases[] = {
        {"no velocity and no second level", {2.0, true, 0.5, false, 0.3, true}, 0.0, EISCOFlowFormula::NoData, kNone},
        {"no 750 level and no second level", {2.0, false, 0.5, true, 0.3, true}, 0.0, EISCOFlowFormula::NoData,
         kNone},
        {"no velocity: the weir", {2.0, true, 0.5, false, 0.3, false}, 0.0, EISCOFlowFormula::PowerLaw, kWeirFlow},
        {"no 750 level: the weir", {2.0, false, 0.5, true, 0.3, false}, 0.0, EISCOFlowFormula::PowerLaw, kWeirFlow},
        {"750 level below its offset: the weir", {2.0, false, 0.1, false, 0.3, false}, 0.2,
         EISCOFlowFormula::PowerLaw, kWeirFlow},
        {"no second level: the pipe", {2.0, false, 0.5, false, 0.3, true}, 0.0, EISCOFlowFormula::RoundPipe,
         kPipeFlow},
        {"second level under 0.001: the pipe", {2.0, false, 0.5, false, 0.0005, false}, 0.0,
         EISCOFlowFormula::RoundPipe, kPipeFlow},
        {"second level over 0.5: the pipe", {2.0, false, 0.5, false, 0.6, false}, 0.0, EISCOFlowFormula::RoundPipe,
         kPipeFlow},
        {"750 level at 0.7 of the second: the pipe", {2.0, false, 0.5, false, 0.5 / 0.7, false}, 0.0,
         EISCOFlowFormula::RoundPipe, kPipeFlow},
        {"ratio 0.33: the weir", {2.0, false, 0.1, false, 0.3, false}, 0.0, EISCOFlowFormula::PowerLaw, kWeirFlow},
        // 0.5 - 0.4 = 0.1 against 0.3: the offset turns the pipe into the
        // weir, but the pipe would still have taken the whole 0.5.
        {"offset taken off for the choice", {2.0, false, 0.5, false, 0.3, false}, 0.4, EISCOFlowFormula::PowerLaw,
         kWeirFlow},
        {"offset leaves the ratio above 0.7", {2.0, false, 0.5, false, 0.3, false}, 0.2, EISCOFlowFormula::RoundPipe,
         kPipeFlow},
    };
    for (const auto& c : cases) {
        const EISCOFlowFormula formula = ISCOChooseFlowFormula(c.in, c.offset);
        EXPECT_EQ(formula, c.formula) << c.what;
        EXPECT_NEAR(ISCOFlowOf(formula, c.in, 1.0), c.flow, 1e-6) << c.what;
    }
}

TEST(ISCOFlowFormulas, TheDailyVolumeStartsAgainOnEveryNewDate)
{
    const long bound = Local(2001, 1, 2, 0, 0);
    const struct {
        const char* what;
        double daily;
        long last;
        long now;
        double volume;
    } cases[] = {
        {"the same day adds", 10.0, Local(2024, 3, 5, 10, 0), Local(2024, 3, 5, 10, 5), 10.0 + 2.0 * 300},
        {"January 31 to February 1", 10.0, Local(2024, 1, 31, 23, 55), Local(2024, 2, 1, 0, 0), 2.0 * 300},
        {"March 31 to April 1", 10.0, Local(2024, 3, 31, 23, 55), Local(2024, 4, 1, 0, 0), 2.0 * 300},
        // The same day of the month a month apart is another date.
        {"January 15 to February 15", 10.0, Local(2024, 1, 15, 12, 0), Local(2024, 2, 15, 12, 0),
         2.0 * 31 * 86400},
        {"a year apart on the same day", 10.0, Local(2023, 12, 31, 12, 0), Local(2024, 12, 31, 12, 0),
         2.0 * 366 * 86400},
        {"no flow history", 10.0, bound, Local(2024, 3, 5, 10, 5), 0.0},
        {"nothing stored", 10.0, 1, Local(2024, 3, 5, 10, 5), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ISCONextDailyVolume(c.daily, 2.0, c.last, c.now, bound), c.volume, 1e-6) << c.what;
}

// A 750 logger whose partitions and parameters the test lays out; its
// parameters have sample queues of kQueueCapacity.
class CFlowTestSource : public CISCO6700ParmSrc {
public:
    static constexpr int kQueueCapacity = 8;

    // One partition per interval (minutes), and the primary device's
    // conversion type, category and pipe diameter.
    void LayOut(const std::vector<int>& intervals, int nType = 5, int nCategory = 0,
                float fDiameter = kTwoFeetInMetres)
    {
        CISCOConfig& config = GetConfig();
        config.m_Partitions.DeleteAll();
        for (size_t i = 0; i < intervals.size(); ++i) {
            auto* pPartition = new CISCOPartition;
            pPartition->m_Status[0] = static_cast<BYTE>(i);
            const auto minutes = static_cast<std::uint32_t>(intervals[i]);
            std::memcpy(pPartition->m_Status.data() + 4, &minutes, 4);
            config.m_Partitions.Add(pPartition);
        }
        config.m_Device.m_Record[5] = static_cast<BYTE>(nType);
        config.m_Device.m_Record[6] = static_cast<BYTE>(nCategory);
        std::memcpy(config.m_Device.m_Record.data() + 24, &fDiameter, 4);
    }

    // The velocity, level and second level of a 750 logger at 5 minutes
    // (after the partitions given before them), set up for flow; the
    // project takes every device parameter but the first nSkipped.
    void MakeFlowLogger(const std::vector<DWORD>& before = {}, int nSkipped = 0)
    {
        std::vector<int> intervals(before.size(), 1);
        intervals.insert(intervals.end(), {5, 5, 5});
        LayOut(intervals);
        nids.RemoveAll();
        for (DWORD nid : before)
            nids.Add(nid);
        for (DWORD nid : {kVelocityNID, kLevelNID, kLevel2NID})
            nids.Add(nid);
        SetupFlowParms(nids);
        Choose(nSkipped);
    }
    // The device's parameters from the first nSkipped on, each with its
    // sample queue.
    void Choose(int nSkipped = 0)
    {
        GetParmMap().SetDeviceNIDs(nids);
        CDWordArray chosen;
        for (int i = nSkipped; i < nids.GetSize(); ++i)
            chosen.Add(nids[i]);
        ASSERT_TRUE(buildDeviceParmList(chosen, 16));
        createLogQueues(GetParmDataCount(), kQueueCapacity);
    }

    // Appends the triples to the flow files as the upload parser does.
    struct Triple {
        long time;
        double velocity, level, level2;
    };
    void Feed(const std::vector<Triple>& triples)
    {
        ASSERT_TRUE(OpenFlowFilesForAppend());
        for (const Triple& t : triples) {
            AppendFlowSample(m_FlowIndexes[kFlowVelocity], CTimeStampData(0, CTime(t.time), t.velocity));
            AppendFlowSample(m_FlowIndexes[kFlowLevel], CTimeStampData(0, CTime(t.time), t.level));
            AppendFlowSample(m_FlowIndexes[kFlowLevel2], CTimeStampData(0, CTime(t.time), t.level2));
        }
        CloseFlowFiles();
    }
    // Appends samples of one input only (kFlowVelocity, kFlowLevel or
    // kFlowLevel2).
    void FeedOne(int nInput, const std::vector<std::pair<long, double>>& samples)
    {
        ASSERT_TRUE(OpenFlowFilesForAppend());
        for (const auto& [time, value] : samples)
            AppendFlowSample(m_FlowIndexes[nInput], CTimeStampData(0, CTime(time), value));
        CloseFlowFiles();
    }
    bool FlowFileExists(int nFile) const { return FileExists(GetFlowFilePath(nFile)) != FALSE; }
    std::uintmax_t FlowFileSize(int nFile) const
    {
        std::error_code ec;
        return std::filesystem::file_size(GetFlowFilePath(nFile).GetString(), ec);
    }

    CDWordArray nids;
};

// The polled-station library with the units of the flow computation's
// NIDs: velocity in four units, levels, and volume in two.
std::vector<TestGroup> FlowGroups()
{
    std::vector<TestGroup> groups = polledsourcetest::PolledGroups();
    for (int g : {0x3C, 0x3E, 0x41, 0x7C}) {
        TestGroup& group = groups[static_cast<size_t>(g)];
        group.units.clear();
        for (int u = 0; u < 4; ++u)
            group.units.push_back({"u" + std::to_string(u), "u" + std::to_string(u), 3, 0, 0, 1, 0, 1, -1e9, 1e9});
    }
    return groups;
}

class ISCOFlowTest : public polledsourcetest::PolledSourceTest {
protected:
    ISCOFlowTest()
    {
        WriteLibrary(home, FlowGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        std::filesystem::create_directories(GetTempFolder().GetString());
    }

    std::vector<parmsrctest::StoredSample> StoredOf(const parmsrctest::CTestSampleStorage& from, int nParm) const
    {
        std::vector<parmsrctest::StoredSample> out;
        for (const auto& s : from.stored) {
            if (s.parmIndex == nParm)
                out.push_back(s);
        }
        return out;
    }
};

TEST_F(ISCOFlowTest, SetUpDecidesWhetherTheLoggerComputesFlow)
{
    const struct {
        const char* what;
        std::vector<DWORD> nids;
        std::vector<int> intervals;
        int type, category;
        bool enabled;
        const char* diag;
        const char* box;
    } cases[] = {
        {"velocity in a round pipe", {kVelocityNID, kLevelNID, kLevel2NID}, {5, 5, 5}, 5, 0, true, nullptr, nullptr},
        {"inputs among other partitions", {0x30000, kLevelNID, 0x2D0002, kVelocityNID, kLevel2NID}, {1, 5, 1, 5, 5},
         5, 0, true, nullptr, nullptr},
        {"Manning conversion", {kVelocityNID, kLevelNID, kLevel2NID}, {5, 5, 5}, 2, 0, false,
         "This version of Quorix only recognizes 'velocity' conversion type.  Please contact Korvane for update.",
         nullptr},
        {"velocity in a U channel", {kVelocityNID, kLevelNID, kLevel2NID}, {5, 5, 5}, 5, 1, false,
         "This version of Quorix only recognizes 'round pipe' conversion category.  Please contact Korvane for "
         "update.",
         nullptr},
        {"second level at another interval", {kVelocityNID, kLevelNID, kLevel2NID}, {5, 5, 15}, 5, 0, false,
         "Mismatched log intv.  Harvest data processing is disable.", nullptr},
        {"no second level", {kVelocityNID, kLevelNID}, {5, 5}, 5, 0, false, nullptr, nullptr},
        {"three level partitions", {kVelocityNID, kLevelNID, kLevel2NID, kLevel2NID}, {5, 5, 5, 5}, 5, 0, false,
         nullptr, "Multiple level2 parameters."},
        {"two velocities", {kVelocityNID, kLevelNID, kLevel2NID, kVelocityNID}, {5, 5, 5, 5}, 5, 0, false, nullptr,
         "Multiple velocity parameters."},
    };
    for (const auto& c : cases) {
        shell.diag.clear();
        shell.boxes.clear();
        CFlowTestSource source;
        source.LayOut(c.intervals, c.type, c.category);
        CDWordArray nids;
        for (DWORD nid : c.nids)
            nids.Add(nid);
        source.SetupFlowParms(nids);
        const int nInputs = static_cast<int>(c.nids.size());
        EXPECT_EQ(source.GetConfig().m_bFlowComputation, c.enabled ? 1 : 0) << c.what;
        if (c.enabled) {
            ASSERT_EQ(nids.GetSize(), nInputs + 2) << c.what;
            EXPECT_EQ(nids[nInputs], kFlowNID) << c.what;
            EXPECT_EQ(nids[nInputs + 1], kVolumeNID) << c.what;
            EXPECT_EQ(source.m_FlowIndexes[CISCO6700ParmSrc::kFlowFlow], nInputs) << c.what;
            EXPECT_EQ(source.m_FlowIndexes[CISCO6700ParmSrc::kFlowVolume], nInputs + 1) << c.what;
            EXPECT_EQ(c.nids[source.m_FlowIndexes[CISCO6700ParmSrc::kFlowVelocity]], kVelocityNID) << c.what;
            EXPECT_EQ(c.nids[source.m_FlowIndexes[CISCO6700ParmSrc::kFlowLevel2]], kLevel2NID) << c.what;
        } else {
            EXPECT_EQ(nids.GetSize(), nInputs) << c.what;
            for (int index : source.m_FlowIndexes)
                EXPECT_EQ(index, -1) << c.what;
        }
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << c.what << "\n" << shell.diag;
        }
        if (c.type != 5 || c.category != 0) {
            EXPECT_TRUE(shell.DiagHas("Conv type=" + std::to_string(c.type) + ", Conv category=" +
                                      std::to_string(c.category) + ", diameter=0.6096"))
                << shell.diag;
        }
        if (c.box != nullptr) {
            EXPECT_TRUE(shell.Showed(c.box)) << c.what;
        } else {
            EXPECT_TRUE(shell.boxes.empty()) << c.what;
        }
    }
}

TEST_F(ISCOFlowTest, FlowAndDailyVolumeOverAMonthEnd)
{
    CFlowTestSource source;
    source.SetDeviceID(41);
    source.MakeFlowLogger();
    source.GetConfig().m_dDailyVolume = 55.0;
    const long t0 = Local(2024, 1, 31, 23, 50);
    const long t1 = Local(2024, 1, 31, 23, 55);
    const long t2 = Local(2024, 2, 1, 0, 0);
    // Pipe, weir (0.1 / 0.3 < 0.7), pipe.
    source.Feed({{t0, 2.0, 0.5, 0.3}, {t1, 2.0, 0.1, 0.3}, {t2, 2.0, 0.5, 0.3}});

    ASSERT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 1) << shell.diag;
    const auto flows = StoredOf(storage, kFlow);
    const auto volumes = StoredOf(storage, kVol);
    ASSERT_EQ(flows.size(), 3U) << shell.diag;
    ASSERT_EQ(volumes.size(), 3U);
    EXPECT_EQ(flows[0].time, t0);
    EXPECT_NEAR(flows[0].value, kPipeFlow, 1e-5);
    EXPECT_NEAR(flows[1].value, kWeirFlow, 1e-6);
    EXPECT_NEAR(flows[2].value, kPipeFlow, 1e-5);
    // Nothing stored before: the first volume is 0, whatever was saved.
    EXPECT_EQ(volumes[0].value, 0.0);
    EXPECT_EQ(volumes[0].time, t0);
    // 0 + 0.0693912 x 300 s.
    EXPECT_NEAR(volumes[1].value, 20.81737, 1e-4);
    // February 1: 1.2283697 x 300 s alone.
    EXPECT_NEAR(volumes[2].value, 368.51091, 1e-3);
    EXPECT_NEAR(source.GetConfig().m_dDailyVolume, 368.51091, 1e-3);
    for (const auto& s : flows)
        EXPECT_FALSE(s.status & CTimeStampData::kNoData);
    ASSERT_NE(source.GetParmData(kVol), nullptr);
    EXPECT_EQ(source.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(storage.closes, 1);
    // The velocities are consumed; the levels stay for the next round.
    EXPECT_FALSE(source.FlowFileExists(kVel));
    EXPECT_TRUE(source.FlowFileExists(kLev));

    // The same samples again store nothing twice.
    source.Feed({{t0, 2.0, 0.5, 0.3}, {t1, 2.0, 0.1, 0.3}, {t2, 2.0, 0.5, 0.3}});
    EXPECT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 1) << shell.diag;
    EXPECT_EQ(StoredOf(storage, kFlow).size(), 3U);
    EXPECT_EQ(CountDiag("Skip duplicate sample at"), 3);
}

TEST_F(ISCOFlowTest, TheSameDayOfAnotherMonthStartsANewDailyVolume)
{
    const struct {
        const char* what;
        long last;
        long now;
        double volume;
    } cases[] = {
        // 55 + 1.2283697 x 300.
        {"five minutes later", Local(2024, 2, 15, 11, 55), Local(2024, 2, 15, 12, 0), 55.0 + 368.51091},
        // 1.2283697 x 31 days of 86400 s, without the 55 of January 15.
        {"a month later", Local(2024, 1, 15, 12, 0), Local(2024, 2, 15, 12, 0), 3290065.4008},
        {"March 31 to April 1", Local(2024, 3, 31, 23, 55), Local(2024, 4, 1, 0, 0), 368.51091},
    };
    int nDevice = 50;
    for (const auto& c : cases) {
        parmsrctest::CTestSampleStorage days;
        days.lastTimes[kFlow] = c.last;
        CFlowTestSource source;
        source.SetDeviceID(static_cast<WORD>(++nDevice));
        source.MakeFlowLogger();
        source.GetConfig().m_dDailyVolume = 55.0;
        source.Feed({{c.now, 2.0, 0.5, 0.3}});
        ASSERT_EQ(source.ProcessFlowFiles(&days, "/tmp/flow.qpr", nullptr), 1) << c.what << shell.diag;
        const auto volumes = StoredOf(days, kVol);
        ASSERT_EQ(volumes.size(), 1U) << c.what;
        // The pipe's diameter is a float: allow for its last digit.
        EXPECT_NEAR(volumes[0].value, c.volume, 1e-3 + c.volume * 1e-7) << c.what;
    }
}

TEST_F(ISCOFlowTest, TwoLoggersKeepTheirFlowSamplesApart)
{
    CFlowTestSource first;
    first.SetDeviceID(1);
    first.MakeFlowLogger();
    CFlowTestSource second;
    second.SetDeviceID(7);
    second.MakeFlowLogger();
    // The first logger's files keep the names they always had.
    EXPECT_EQ(std::filesystem::path(first.GetFlowFilePath(kVel).GetString()).filename(), "~ISCO750Vel.raw");
    EXPECT_EQ(std::filesystem::path(first.GetFlowFilePath(kLev).GetString()).filename(), "~ISCO750Lev.raw");
    EXPECT_EQ(std::filesystem::path(first.GetFlowFilePath(kLev2).GetString()).filename(), "~ISCOLev.raw");
    EXPECT_EQ(std::filesystem::path(second.GetFlowFilePath(kVel).GetString()).filename(), "~ISCO750Vel7.raw");

    const long t = Local(2024, 5, 6, 10, 0);
    // The first pipe runs at 2 ft/s, the second at 1 ft/s an hour later.
    first.Feed({{t, 2.0, 0.5, 0.3}, {t + 300, 2.0, 0.5, 0.3}});
    second.Feed({{t + 3600, 1.0, 0.5, 0.3}, {t + 3900, 1.0, 0.5, 0.3}});
    EXPECT_EQ(first.FlowFileSize(kVel), 32U);
    EXPECT_EQ(second.FlowFileSize(kVel), 32U);

    parmsrctest::CTestSampleStorage firstStorage;
    parmsrctest::CTestSampleStorage secondStorage;
    ASSERT_EQ(first.ProcessFlowFiles(&firstStorage, "/tmp/flow.qpr", nullptr), 1) << shell.diag;
    ASSERT_EQ(second.ProcessFlowFiles(&secondStorage, "/tmp/flow.qpr", nullptr), 1) << shell.diag;
    const auto firstFlows = StoredOf(firstStorage, kFlow);
    const auto secondFlows = StoredOf(secondStorage, kFlow);
    ASSERT_EQ(firstFlows.size(), 2U);
    ASSERT_EQ(secondFlows.size(), 2U) << shell.diag;
    EXPECT_NEAR(firstFlows[1].value, kPipeFlow, 1e-5);
    EXPECT_EQ(firstFlows[1].time, t + 300);
    EXPECT_NEAR(secondFlows[0].value, kPipeFlow / 2, 1e-5);
    EXPECT_EQ(secondFlows[0].time, t + 3600);
    first.DeleteFlowFiles();
    second.DeleteFlowFiles();
}

// The flow and volume go to the parameters the project made of them, also
// when it left out a partition before them.
TEST_F(ISCOFlowTest, FlowGoesToTheChosenFlowParameter)
{
    CFlowTestSource source;
    source.SetDeviceID(45);
    // Temperature and rain first; the project leaves out the temperature.
    source.MakeFlowLogger({0x30000, 0x2D0000}, 1);
    ASSERT_EQ(source.GetConfig().m_bFlowComputation, 1);
    ASSERT_EQ(source.GetParmDataCount(), 6);
    const long t = Local(2024, 5, 6, 10, 0);
    source.Feed({{t, 2.0, 0.5, 0.3}});
    ASSERT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 1) << shell.diag;
    // Device positions 5 and 6, parameters 4 and 5.
    const auto flows = StoredOf(storage, 4);
    ASSERT_EQ(flows.size(), 1U) << shell.diag;
    EXPECT_NEAR(flows[0].value, kPipeFlow, 1e-5);
    EXPECT_EQ(StoredOf(storage, 5).size(), 1U);
    ASSERT_NE(source.GetParmData(4), nullptr);
    EXPECT_EQ(source.GetParmData(4)->GetNID(), kFlowNID);

    // Without the flow parameter in the project there is nowhere to store.
    CFlowTestSource partial;
    partial.SetDeviceID(46);
    partial.LayOut({5, 5, 5});
    for (DWORD nid : {kVelocityNID, kLevelNID, kLevel2NID})
        partial.nids.Add(nid);
    partial.SetupFlowParms(partial.nids);
    partial.GetParmMap().SetDeviceNIDs(partial.nids);
    CDWordArray chosen;
    for (DWORD nid : {kVelocityNID, kLevelNID, kLevel2NID})
        chosen.Add(nid);
    ASSERT_TRUE(partial.buildDeviceParmList(chosen, 16));
    partial.Feed({{t, 2.0, 0.5, 0.3}});
    parmsrctest::CTestSampleStorage unused;
    EXPECT_EQ(partial.ProcessFlowFiles(&unused, "/tmp/flow.qpr", nullptr), 0);
    EXPECT_TRUE(shell.DiagHas("***Bad Harvest parm idx: vel=0, lev=1, lev2=2, flow=3, vol=4")) << shell.diag;
    EXPECT_TRUE(unused.stored.empty());
    EXPECT_TRUE(partial.FlowFileExists(kVel));
    partial.DeleteFlowFiles();
    source.DeleteFlowFiles();
}

TEST_F(ISCOFlowTest, LevelsAreMatchedWithinTheSecondLevelsInterval)
{
    CFlowTestSource source;
    source.SetDeviceID(60);
    source.MakeFlowLogger();
    const long t = Local(2024, 5, 6, 10, 0);
    source.FeedOne(kVel, {{t, 2.0}, {t + 300, 2.0}, {t + 600, 2.0}});
    // An old level before everything, one within 299 s of the first
    // velocity, none near the second, one for the third.
    source.FeedOne(kLev, {{t - 3600, 9.0}, {t + 299, 0.5}, {t + 601, 0.5}});
    source.FeedOne(kLev2, {{t, 0.3}, {t + 600, 0.3}, {t + 1500, 0.3}});

    ASSERT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 1) << shell.diag;
    const auto flows = StoredOf(storage, kFlow);
    ASSERT_EQ(flows.size(), 2U) << shell.diag;
    // The pipe's flow takes the 750 level's time.
    EXPECT_EQ(flows[0].time, t + 299);
    EXPECT_EQ(flows[1].time, t + 601);
    // The second level newer than every velocity stays for the next round.
    EXPECT_TRUE(source.FlowFileExists(kLev2));
    EXPECT_FALSE(source.FlowFileExists(kVel));
    source.DeleteFlowFiles();
}

TEST_F(ISCOFlowTest, MissingOrUsedUpFilesWaitForTheNextInterrogation)
{
    CFlowTestSource source;
    source.SetDeviceID(70);
    source.MakeFlowLogger();
    const long t = Local(2024, 5, 6, 10, 0);

    // No files at all.
    EXPECT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 0);
    EXPECT_TRUE(shell.DiagHas("does not exist.  Wait for next interrogation cycle.")) << shell.diag;

    // An empty second-level file.
    source.FeedOne(kVel, {{t, 2.0}});
    source.FeedOne(kLev, {{t, 0.5}});
    EXPECT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 0);
    EXPECT_TRUE(shell.DiagHas("***One of the Harvest file is empty Wait for next interrogation cycle."));
    EXPECT_TRUE(source.FlowFileExists(kVel));

    // The levels run out before a later velocity: the matched one is
    // stored, the spent level file goes, the velocities stay.
    source.FeedOne(kVel, {{t + 300, 2.0}});
    source.FeedOne(kLev2, {{t, 0.3}});
    EXPECT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 0);
    EXPECT_EQ(StoredOf(storage, kFlow).size(), 1U);
    EXPECT_TRUE(shell.DiagHas("***Warning: Harvest filesize mismatch.")) << shell.diag;
    EXPECT_FALSE(source.FlowFileExists(kLev));
    EXPECT_TRUE(source.FlowFileExists(kVel));
    EXPECT_EQ(source.FlowFileSize(kVel), 32U);

    // A storage that cannot be opened keeps every sample for later.
    source.FeedOne(kLev, {{t + 300, 0.5}});
    source.FeedOne(kLev2, {{t + 300, 0.3}});
    parmsrctest::CTestSampleStorage closed;
    closed.refuseOpen = TRUE;
    EXPECT_EQ(source.ProcessFlowFiles(&closed, "/tmp/flow.qpr", nullptr), 0);
    EXPECT_EQ(source.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_TRUE(source.FlowFileExists(kVel));
    source.DeleteFlowFiles();
}

TEST_F(ISCOFlowTest, ANoDataTripleStoresANoDataFlow)
{
    CFlowTestSource source;
    source.SetDeviceID(80);
    source.MakeFlowLogger();
    const long t = Local(2024, 5, 6, 10, 0);
    source.FeedOne(kVel, {{t, kISCOFlowNoData}});
    source.FeedOne(kLev, {{t, 0.5}});
    source.FeedOne(kLev2, {{t, kISCOFlowNoData}});
    ASSERT_EQ(source.ProcessFlowFiles(&storage, "/tmp/flow.qpr", nullptr), 1) << shell.diag;
    const auto flows = StoredOf(storage, kFlow);
    ASSERT_EQ(flows.size(), 1U);
    EXPECT_EQ(flows[0].value, kISCOFlowNoData);
    EXPECT_TRUE(flows[0].status & CTimeStampData::kNoData);
}

TEST_F(ISCOFlowTest, TheQueueFormFillsTheFlowQueueInStep)
{
    CFlowTestSource source;
    source.SetDeviceID(90);
    // Diameter 2 m: the queue form's radius is 1 in the queues' units.
    source.LayOut({5, 5, 5}, 5, 0, 2.0f);
    CDWordArray nids;
    for (DWORD nid : {kVelocityNID, kLevelNID, kLevel2NID})
        nids.Add(nid);
    source.SetupFlowParms(nids);
    source.nids.Copy(nids);
    source.Choose();
    const long t = Local(2024, 5, 6, 10, 0);
    const struct {
        double velocity, level, level2;
        long levelTime, level2Time;
        double flow;
        long flowTime;
    } rows[] = {
        // Second level under 0.001: the pipe, at the level's time.
        {2.0, 0.5, 0.0005, t + 1, t + 2, kPipeFlow, t + 1},
        // 0.1 / 0.3 under 0.7: the weir, at the second level's time.
        {2.0, 0.1, 0.3, t + 301, t + 302, kWeirFlow, t + 302},
        // 0.25 / 0.3 at least 0.7: the pipe; the segment of 0.25 is
        // acos(0.75) - 0.75 sqrt(0.4375) = 0.7227342 - 0.4960784.
        {2.0, 0.25, 0.3, t + 601, t + 602, 2 * 0.2266559, t + 601},
    };
    for (const auto& r : rows) {
        CTimeStampData level(0, CTime(r.levelTime), r.level);
        level.SetNew();
        ASSERT_TRUE(source.GetLogDataQ(kVel)->Push(CTimeStampData(0, CTime(r.levelTime), r.velocity)));
        ASSERT_TRUE(source.GetLogDataQ(kLev)->Push(level));
        ASSERT_TRUE(source.GetLogDataQ(kLev2)->Push(CTimeStampData(0, CTime(r.level2Time), r.level2)));
    }
    ASSERT_EQ(source.ProcessFlowQueues(), 1) << shell.diag;
    CLogDataQ& flowQueue = *source.GetLogDataQ(kFlow);
    EXPECT_EQ(flowQueue.GetHead(), source.GetLogDataQ(kVel)->GetHead());
    EXPECT_EQ(flowQueue.GetTail(), source.GetLogDataQ(kVel)->GetTail());
    for (const auto& r : rows) {
        CTimeStampData flow;
        ASSERT_TRUE(flowQueue.Pop(flow));
        EXPECT_NEAR(flow.GetValue(), r.flow, 1e-6);
        EXPECT_EQ(static_cast<long>(flow.GetTime().GetTime()), r.flowTime);
        // The new mark comes with the time.
        EXPECT_EQ(flow.IsNew() != 0, r.flowTime == r.levelTime);
    }
    EXPECT_TRUE(flowQueue.IsEmpty());

    // A level queue a sample ahead is out of step.
    ASSERT_TRUE(source.GetLogDataQ(kLev)->Push(CTimeStampData(0, CTime(t + 900), 0.5)));
    EXPECT_EQ(source.ProcessFlowQueues(), 0);
    EXPECT_TRUE(shell.DiagHas("***One of Harvest logQ HEADs are NOT SYNC***")) << shell.diag;
}

TEST_F(ISCOFlowTest, TheQueueFormNeedsItsQueues)
{
    CFlowTestSource source;
    source.SetDeviceID(91);
    source.LayOut({5, 5, 5});
    CDWordArray nids;
    for (DWORD nid : {kVelocityNID, kLevelNID, kLevel2NID})
        nids.Add(nid);
    source.SetupFlowParms(nids);
    source.nids.Copy(nids);
    source.Choose();
    // Fewer queues than parameters.
    source.createLogQueues(3, CFlowTestSource::kQueueCapacity);
    EXPECT_EQ(source.ProcessFlowQueues(), 0);
    EXPECT_TRUE(shell.DiagHas("***Harvest parm idx out of bound***"));
    source.createLogQueues(5, CFlowTestSource::kQueueCapacity);
    EXPECT_EQ(source.ProcessFlowQueues(), 0);
    EXPECT_TRUE(shell.DiagHas("***One of Harvest logQ is empty***"));
}

} // namespace
