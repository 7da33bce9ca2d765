// The MAWS source against the station of tests/sim/maws_sim.py: detection
// with the station's settings, the interrogation into the data files (a
// second one stores only what is new, a download the storage refused is
// stored before the station is asked again, a foreign log fails with its
// cause), the queue read with the day's rain total, a queue read resumed
// after a full queue, and a log that cannot be read ending the queue read.
#include "MAWSSourceTestSupport.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"

#include <cmath>

namespace mawstest {
namespace {

// Temperature, rain (group 46), humidity, in the station's order.
const std::vector<DWORD> kStationNIDs = {NID(3), NID(46), NID(18)};
constexpr const char* kStationIds = "0x00030000,0x002E0000,0x00120000";
constexpr const char* kStationParms = "TA:Air temperature,PR:Rain,RH:Relative humidity";

// The first sample: 23:00 two days ago, so that the twelve ten-minute
// samples fill two daily files, six each.
CTime FirstSampleTime()
{
    const CTime day = CTime::GetCurrentTime() - CTimeSpan(2, 0, 0, 0);
    return CTime(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 0, 0);
}

// Sample i of station parameter k, as the station logs it.
double StationValue(int k, int i)
{
    return (k + 1) * 10 + i / 10.0;
}

std::vector<double> StationValues(int k, int nFirst, int nLast)
{
    std::vector<double> values;
    for (int i = nFirst; i <= nLast; ++i)
        values.push_back(StationValue(k, i));
    return values;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << i;
}

class MAWSStationTest : public MAWSSourceTest {
protected:
    std::vector<std::string> StationArgs(const std::vector<std::string>& more = {}) const
    {
        std::vector<std::string> args = {"--ids", kStationIds, "--parms", kStationParms, "--first",
                                         FirstSampleTime().Format("%Y-%m-%d %H:%M:%S").GetString(),
                                         "--count", "12"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    void StoreInto(CInterogateDevContext& context)
    {
        LogInto(context, static_cast<long>(CTime::GetCurrentTime().GetTime()));
    }

    CMAWSParmSrc source;
};

TEST_F(MAWSStationTest, DetectionReadsTheParameterListAndTheStationsSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs({"--unset", "pslevel"})));
    CCreateDevContext context;
    CDWordArray nids;
    ASSERT_TRUE(source.detectDeviceParmList(nids, &context)) << shell.diag;
    EXPECT_EQ(nids.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nids.GetAt(i), kStationNIDs[static_cast<size_t>(i)]);
        EXPECT_EQ(context.m_ParmProps.GetAt(i)->m_dwNID, kStationNIDs[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(source.GetParmMap().m_DevNIDs.GetSize(), 3);
    EXPECT_EQ(source.GetLogDataQCount(), 3);
    EXPECT_FALSE(source.isCommChannelOpen());

    const CMAWSConfig& config = source.GetConfig();
    EXPECT_TRUE(config.IsConfigValid());
    EXPECT_NEAR(config.m_dAltitudeFt, 12.5 / 0.3048, 1e-6);
    // A level the station has not set arrives as -9999999 metres.
    EXPECT_NEAR(config.m_dBarometerLevelFt, -9999999.0 / 0.3048, 1e-3);
    EXPECT_NEAR(config.m_dQMNSensitivity, 1000.0, 1e-9); // gain 1000
    EXPECT_NEAR(config.m_dQMSSensitivity, 500.0, 1e-9);  // gain 2000
    EXPECT_EQ(config.m_dWindDirectionOffset, 5.0);
    EXPECT_EQ(config.m_dBatteryCapacity, 60.0);
    EXPECT_NEAR(config.m_dRemainingBattery, 45.2, 1e-9);
    EXPECT_NEAR(config.m_dExternalDCVoltage, 13.1, 1e-9);
    EXPECT_NEAR(config.m_dInternalTemperature, 21.5, 1e-9);
    EXPECT_TRUE(station->HasEvent("TIME")) << ::testing::PrintToString(station->Events());
    EXPECT_TRUE(shell.boxes.empty()) << ::testing::PrintToString(shell.boxes);

    // A station that does not answer: no list, and the configuration is
    // no longer valid.
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs({"--fault", "silent"})));
    EXPECT_FALSE(source.detectDeviceParmList(nids, &context));
    EXPECT_EQ(source.GetParmMap().m_DevNIDs.GetSize(), 0);
    EXPECT_FALSE(source.GetConfig().IsConfigValid());
    EXPECT_TRUE(shell.boxes.empty()) << ::testing::PrintToString(shell.boxes);
}

// A station that answers but reports no parameters runs a setup we do not
// know: after the user's yes it gets the template (its log erased) and is
// asked again; after a no, or when the template is missing, nothing is
// found.
TEST_F(MAWSStationTest, AStationOfUnknownSetupGetsTheTemplateAfterTheUsersYes)
{
    const std::string question =
        "A MAWS station was found.  However, the current configuration is unknown.  Quorix need to load a known "
        "configuration to the MAWS station.  In the process, ALL DATA FILES IN THE MAWS WILL BE ERASED.  If these "
        "data files have not been transfered to your PC.  Please stop and do so before continue.\n\nWould you "
        "like to continue loading configuration and ERASE ALL DATA FILES in the MAWS station?";
    struct Case {
        const char* name;
        bool bTemplate;
        int nAnswer;
        BOOL bFound;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"yes", true, IDYES, TRUE, {question}},
        {"no", true, IDNO, FALSE, {question}},
        {"no template", false, IDYES, FALSE, {question, "Missing MAWS configuration file '" +
                                                            home.SystemPath("_kv04.maw") + "'.",
                                              "Fail loading a known configuration to the MAWS station."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(home.SystemPath("_kv04.maw"));
        if (c.bTemplate)
            home.WriteSystemFile("_kv04.maw", "MyStat = STAT(PR24H_SUM)\nTev 600000\n");
        ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs({"--unknown-setup", "--cfg-file", "old.maw"})));
        shell.boxes.clear();
        shell.answers.push_back(c.nAnswer);
        CCreateDevContext context;
        CDWordArray nids;
        EXPECT_EQ(source.detectDeviceParmList(nids, &context), c.bFound);
        EXPECT_EQ(shell.boxes, c.boxes);
        EXPECT_EQ(nids.GetSize(), c.bFound ? 3 : 0);
        EXPECT_EQ(source.GetConfig().IsConfigValid(), c.bFound);
        EXPECT_FALSE(source.isCommChannelOpen());
        const std::vector<std::string> events = station->Events();
        if (c.bFound) {
            // The old setup went first; ours came unchanged, then the reset
            // and the erase.
            for (const char* event : {"DEL old.maw", "ZR _quorix.maw", "SETUP _quorix.maw", "ERASE"})
                EXPECT_TRUE(station->HasEvent(event)) << event << ::testing::PrintToString(events);
            EXPECT_EQ(home.ReadFile(home.Path() + "systmp/_quorix.maw"), "MyStat = STAT(PR24H_SUM)\nTev 600000\n");
        } else {
            EXPECT_FALSE(station->HasEvent("ZR ")) << ::testing::PrintToString(events);
        }
    }
}

// The station deletes a daily file once it was sent: the second
// interrogation finds the next day's file and stores only its records.
TEST_F(MAWSStationTest, InterrogationStoresTheLogAndTheNextOneOnlyTheNewRecords)
{
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs()));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kStationNIDs));
    CInterogateDevContext context;
    StoreInto(context);

    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectNear(StoredValues(0), StationValues(0, 0, 5));
    ExpectNear(StoredValues(2), StationValues(2, 0, 5));
    EXPECT_EQ(storage.openTime, static_cast<long>(FirstSampleTime().GetTime()));
    EXPECT_FALSE(source.isCommChannelOpen());
    EXPECT_EQ(Events("ZS "), 1);

    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectNear(StoredValues(0), StationValues(0, 0, 11));
    ExpectNear(StoredValues(1), StationValues(1, 0, 11));
    EXPECT_NEAR(source.GetParmData(0)->GetLastRec().GetValue(), StationValue(0, 11), 1e-4);
    EXPECT_EQ(Events("ZS "), 2);
    EXPECT_TRUE(station->HasEvent("CMD battery"));
}

// The station deleted the file it sent: what the storage refused is stored
// from the kept file at the next interrogation, before the station is asked
// for more.
TEST_F(MAWSStationTest, ADownloadTheStorageRefusedIsStoredAtTheNextInterrogation)
{
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs()));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kStationNIDs));
    CInterogateDevContext context;
    StoreInto(context);

    storage.refuseOpen = TRUE;
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(source.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_EQ(acqStatus.code, PARMSRC_STORAGE_OPEN);
    EXPECT_TRUE(storage.stored.empty());

    storage.refuseOpen = FALSE;
    storage.refuseAppendAt = static_cast<int>(storage.attempts) + 4; // the second record's second value
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(source.GetLastError(), PARMSRC_STORAGE_APPEND);
    EXPECT_EQ(acqStatus.code, PARMSRC_STORAGE_APPEND);
    EXPECT_EQ(Events("ZS "), 1); // the station was not asked again

    storage.refuseAppendAt = -1;
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectNear(StoredValues(0), StationValues(0, 0, 11));
    ExpectNear(StoredValues(1), StationValues(1, 0, 11));
    EXPECT_EQ(Events("ZS "), 2);
}

// Reads that cannot start talk to no station: nothing to read, a list that
// is not built, a last stored sample too far ahead of the PC's clock (the
// station's clock may run ahead by up to 4500 seconds).
TEST_F(MAWSStationTest, ReadsThatCannotStartTalkToNoStation)
{
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs()));
    CInterogateDevContext context;
    StoreInto(context);
    CTime last(0);
    EXPECT_TRUE(source.interrogateDevData(&context)); // no parameters
    EXPECT_TRUE(shell.DiagHas("numparm=0"));
    EXPECT_TRUE(source.rdDeviceParmLogData(&last, 0, 0, nullptr));

    source.GetParmMap().SetDeviceNIDs(CMAWSNIDList(kStationNIDs));
    ASSERT_TRUE(source.buildDeviceParmList(CMAWSNIDList(kStationNIDs), 16));
    source.GetParmMap().SetDeviceNIDs(CMAWSNIDList({NID(3)})); // pairings gone
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_TRUE(shell.DiagHas("Parm list not initialized."));
    EXPECT_FALSE(source.rdDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_TRUE(shell.Showed("CMAWSParmSrc::rdDeviceParmData() -  Parm list not initialized."));

    ASSERT_NO_FATAL_FAILURE(UseAll(source, kStationNIDs));
    const long now = static_cast<long>(CTime::GetCurrentTime().GetTime());
    storage.lastTimes[0] = now + 4510;
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreTimeStampData);
    EXPECT_TRUE(shell.DiagHas("CMAWSParmSrc::rdDeviceParmLogData() -  The last sample timestamp '")) << shell.diag;
    CTime future = CTime::GetCurrentTime() + CTimeSpan(0, 0, 1, 0);
    EXPECT_FALSE(source.rdDeviceParmLogData(&future, 0, 0, nullptr));
    EXPECT_EQ(Events("OPEN"), 0);

    // Within the station's lead the station is asked (and has nothing
    // newer).
    acqStatus.code = 0;
    storage.lastTimes[0] = now + 4400;
    source.interrogateDevData(&context);
    EXPECT_NE(acqStatus.code, CAcqStatusServices::kNoMoreTimeStampData);
    EXPECT_GT(Events("OPEN"), 0);
    EXPECT_TRUE(storage.stored.empty());
}

// A log of another setup (four parameters where the station's list has
// three) stores nothing, and the interrogation says why.
TEST_F(MAWSStationTest, AForeignLogFailsTheInterrogationWithItsCause)
{
    ASSERT_NO_FATAL_FAILURE(
        StartStation(source, StationArgs({"--parms", std::string(kStationParms) + ",PA:Air pressure"})));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kStationNIDs));
    CInterogateDevContext context;
    StoreInto(context);
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(source.GetLastError(), PARMSRC_BAD_LOG_HEADER);
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_TRUE(shell.DiagHas("4 parameters; the station's list has 3.")) << shell.diag;
    EXPECT_FALSE(source.isCommChannelOpen());
}

// The data source hands in the last rain total it stored; the rain of its
// date adds to it, the next date starts again.
TEST_F(MAWSStationTest, QueueReadCarriesTheDaysRainTotalOn)
{
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs()));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kStationNIDs));
    const CTimeStampData handed(0, FirstSampleTime() - CTimeSpan(0, 1, 0, 0), 100.0);
    ScheduledReadArg arg;
    arg.pLastTimeStamp = &handed;
    CTime last(0);
    ASSERT_TRUE(source.rdDeviceParmLogData(&last, 0, 0, &arg)) << shell.diag;
    EXPECT_EQ(last, FirstSampleTime() + CTimeSpan(0, 1, 50, 0));
    EXPECT_FALSE(source.isCommChannelOpen());

    // One sample went on into the caches, the rest wait in the queues.
    std::vector<double> rain = {source.GetParmData(1)->GetSample(-1).GetValue()};
    for (const CTimeStampData& sample : Queued(source, 1))
        rain.push_back(sample.GetValue());
    std::vector<double> expected;
    double total = 100.0;
    for (int i = 0; i < 12; ++i) {
        total = (i == 6 ? 0.0 : total) + StationValue(1, i);
        expected.push_back(total);
    }
    ExpectNear(rain, expected);
}

// Queues that fill up end the read; the next read goes on from the kept
// file, where the station's copy is gone, and then asks the station for
// more: every sample arrives once, in order.
TEST_F(MAWSStationTest, QueueReadsResumeWhereTheQueuesFilledUp)
{
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs()));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kStationNIDs, 5)); // room for four
    CTime last(0);
    std::vector<double> temperatures;
    for (int nRead = 0; nRead < 8; ++nRead) {
        const int nBefore = static_cast<int>(temperatures.size());
        if (source.rdDeviceParmLogData(&last, 0, 0, nullptr))
            temperatures.push_back(source.GetParmData(0)->GetSample(-1).GetValue());
        for (const CTimeStampData& sample : Queued(source, 0))
            temperatures.push_back(sample.GetValue());
        for (int nParm = 1; nParm < 3; ++nParm)
            Queued(source, nParm);
        if (static_cast<int>(temperatures.size()) == nBefore)
            break;
    }
    ExpectNear(temperatures, StationValues(0, 0, 11));
    EXPECT_EQ(Events("ZS "), 2);
}

// A downloaded log that cannot be read moves the read's window nowhere: the
// read ends instead of fetching it again.
TEST_F(MAWSStationTest, AnUnreadableLogEndsTheQueueRead)
{
    ASSERT_NO_FATAL_FAILURE(
        StartStation(source, StationArgs({"--parms", std::string(kStationParms) + ",PA:Air pressure"})));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kStationNIDs));
    CTime last(0);
    EXPECT_FALSE(source.rdDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_EQ(source.GetLastError(), PARMSRC_BAD_LOG_HEADER);
    EXPECT_EQ(Events("ZS "), 1);
    EXPECT_EQ(last.GetTime(), CMAWSParmSrc::kEarliestLogTime);
    EXPECT_FALSE(source.isCommChannelOpen());
}

// Settings go to the station only when they differ; a request bit makes its
// step run; a step that fails clears its bit.
TEST_F(MAWSStationTest, UpdateSendsWhatChangedAndReportsWhatFailed)
{
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs({"--fault", "stall@winddircal0"})));
    CMAWSConfig edited;
    EXPECT_EQ(source.updateDevConfig(edited), CMAWSParmSrc::kUpdateAll);
    EXPECT_EQ(Events("SET "), 0);

    edited.SetAltitude(100.0);
    edited.SetQMSSensitivity(400.0);
    edited.m_bWindDirectionSet = 1;
    edited.SetWindDirectionOffset(12.7);
    EXPECT_EQ(source.updateDevConfig(edited), CMAWSParmSrc::kUpdateAll & ~CMAWSParmSrc::kUpdateWindDir);
    EXPECT_TRUE(station->HasEvent("SET altitude 30.48")) << ::testing::PrintToString(station->Events());
    EXPECT_TRUE(station->HasEvent("SET ADCAL6 2500 0")) << ::testing::PrintToString(station->Events());
    EXPECT_EQ(source.GetConfig().m_dAltitudeFt, 100.0);
    EXPECT_EQ(source.GetConfig().m_dQMSSensitivity, 400.0);
    EXPECT_EQ(source.GetConfig().m_dWindDirectionOffset, 0.0);
    EXPECT_FALSE(source.isCommChannelOpen());

    // A station that does not answer takes none of the settings asked for.
    ASSERT_NO_FATAL_FAILURE(StartStation(source, StationArgs({"--fault", "silent"})));
    edited.SetBatteryCapacity(80.0);
    edited.m_bWindDirectionSet = 0;
    EXPECT_EQ(source.updateDevConfig(edited), CMAWSParmSrc::kUpdateAll & ~CMAWSParmSrc::kUpdateBattery);
}

} // namespace
} // namespace mawstest
