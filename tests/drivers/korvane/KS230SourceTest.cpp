// A KS230 temperature string on a simulated logger (tests/sim/prog_sim.py):
// detected against a profile that lists its sensors in another order,
// programmed, and its log uploaded into samples at the sensors' positions
// with the sonar cut-off; records read again, cut short or cut off by a
// silent logger lose nothing and store nothing twice.

#include "KS230TestSupport.h"
#include "tests/drivers/base/SampleLogTestSupport.h"

#include "drivers/base/sampledb/CReplicationFile.h"
#include "settings/CAppProfile.h"

#include "tests/core/ScopedTimeZone.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

using namespace ks230test;

constexpr DWORD kSensor0 = CKS230ParmSrc::kFirstSensorNID;

// The program records the logger received (command 114): each 17-byte
// group an index and a 16-byte record.
std::vector<std::vector<BYTE>> ProgramRecords(const std::vector<std::string>& writes)
{
    std::vector<std::vector<BYTE>> records;
    for (const std::string& hex : writes) {
        std::vector<BYTE> bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        for (size_t at = 2; at + 17 <= bytes.size(); at += 17)
            records.emplace_back(bytes.begin() + static_cast<long>(at) + 1, bytes.begin() + static_cast<long>(at) + 17);
    }
    return records;
}

// The first program record that carries the NID in its first four bytes.
const std::vector<BYTE>* RecordOfNID(const std::vector<std::vector<BYTE>>& records, DWORD dwNID)
{
    for (const std::vector<BYTE>& record : records) {
        const DWORD nid = record[0] | (record[1] << 8) | (record[2] << 16) | (static_cast<DWORD>(record[3]) << 24);
        if (nid == dwNID)
            return &record;
    }
    return nullptr;
}

class KS230Source : public KS230Test {
protected:
    // Depth below which the string's samples are marked deleted; none
    // without a sonar or its cut-off.
    double CutDepth() const { return m_cutDepth; }

    std::vector<Expected> WithCut(std::vector<Expected> expected) const
    {
        for (size_t k = 0; k < expected.size() && k < static_cast<size_t>(kSensorCount); ++k)
            expected[k].deleted = 3.0 * expected[k].parm > m_cutDepth;
        return expected;
    }

    double m_cutDepth = 1e6;
};

// The whole road of a new string: detected in logger order against a
// profile in another order, programmed with the sonar, uploaded from the
// start of 2000, every value stored once at its sensor's position with
// its correction taken off, and the sensors below the sonar's depth
// marked deleted.
TEST_F(KS230Source, StringMatchedInAnotherOrderIsProgrammedAndUploadedWithTheSonarCutOff)
{
    CScopedTimeZone zone("UTC");
    ASSERT_NO_FATAL_FAILURE(StartLogger(12, "7.5"));
    ASSERT_NO_FATAL_FAILURE(CreateSource(true));

    CDWordArray nids;
    src.getParmNIDList(nids);
    const std::vector<DWORD> expectedNIDs{kSensor0,           kSensor0 + 0x10000,         kSensor0 + 0x20000,
                                          kSensor0 + 0x30000, kSensor0 + 0x40000,         CKS230ParmSrc::kSonarDepthNID,
                                          CKS230ParmSrc::kBatteryNID};
    ASSERT_EQ(nids.GetSize(), static_cast<int>(expectedNIDs.size()));
    for (size_t i = 0; i < expectedNIDs.size(); ++i)
        EXPECT_EQ(nids.GetAt(static_cast<int>(i)), expectedNIDs[i]) << i;

    // The detected list stays in logger order and carries the profile's
    // positions, coefficients and name.
    const CKS230SensorCfgArray& detected = src.GetKorvaneConfig()->m_KS230Sensors;
    ASSERT_EQ(detected.GetSize(), kSensorCount);
    for (int k = 0; k < kSensorCount; ++k) {
        std::unique_ptr<CKS230SensorCfg> pWanted(MakeSensorCfg(LoggerOrder()[static_cast<size_t>(k)]));
        EXPECT_TRUE(detected.GetAt(k)->IsEqual(*pWanted)) << k;
    }
    EXPECT_EQ(std::string(detected.m_strName), "/profiles/lake.ks1");
    // Detected on the string's port, the logger updating its own list.
    EXPECT_EQ(Ops(90), std::vector<std::string>{"0201"});

    // The string channel and the sonar channel went to the logger.
    const std::vector<std::vector<BYTE>> records = ProgramRecords(Ops(114));
    const std::vector<BYTE>* pString = RecordOfNID(records, kSensor0);
    ASSERT_NE(pString, nullptr) << shell.diag;
    EXPECT_EQ((*pString)[5] & 0x1F, 8);
    const std::vector<BYTE>* pSonar = RecordOfNID(records, CKS230ParmSrc::kSonarDepthNID);
    ASSERT_NE(pSonar, nullptr);
    EXPECT_EQ((*pSonar)[5], 0x80 | 10); // sonar record on switched output 1
    // Logging stopped for the program, then the intervals written back.
    EXPECT_EQ(Logger(43), (std::vector<std::string>{"00", "05"}));
    EXPECT_EQ(Logger(36), (std::vector<std::string>{"00", "0f"}));

    m_cutDepth = 7.5;
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    const std::vector<KS230LoggedRecord> logged = Logged();
    ASSERT_EQ(logged.size(), 12u);
    for (const KS230LoggedRecord& record : logged) {
        for (const Expected& e : WithCut(ExpectedOf(record))) {
            ASSERT_EQ(storage.CountOf(e.parm, record.stamp), 1u) << e.parm << " at " << record.stamp;
            const parmsrctest::StoredSample* pSample = storage.Find(e.parm, record.stamp);
            EXPECT_NEAR(pSample->value, e.value, 1e-9) << e.parm << " at " << record.stamp;
            EXPECT_EQ((pSample->status & CTimeStampData::kDeleted) != 0, e.deleted) << e.parm;
        }
    }
    EXPECT_EQ(storage.stored.size(), 12u * 7u);
    // An empty storage uploads from 1 January 2000 00:01:00.
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), 946684860);
}

// The logger keeps local wall-clock time: its record stamps are the local
// calendar fields, and the first upload asks from 1 January 2000 00:01:00
// on that clock whatever the computer's zone.
TEST_F(KS230Source, RecordTimesAreTheLoggersLocalWallClock)
{
    CScopedTimeZone zone("Europe/Berlin");
    ASSERT_NO_FATAL_FAILURE(StartLogger(2));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), 946684860);
    // 2023-11-14 22:15:00 in Berlin (UTC+1 in November) is 21:15:00 UTC.
    EXPECT_NE(storage.Find(0, kLogStart - 3600), nullptr);
    EXPECT_NE(storage.Find(0, kLogStart + kLogStep - 3600), nullptr);
    EXPECT_EQ(storage.stored.size(), 2u * 6u);
}

// A sensor is marked deleted when it lies deeper (3 ft a position) than
// the sonar's depth, and only while the cut-off is on.
TEST_F(KS230Source, SonarCutOffMarksTheSensorsBelowTheMeasuredDepth)
{
    struct Case {
        const char* sonar;
        DWORD dwCutOff;
        double cutDepth;
    };
    const Case cases[] = {
        {"20.0", 1, 20.0}, // 3 x 4 = 12: every sensor above
        {"6.0", 1, 6.0},   // position 2 at 6 stays, 3 and 4 are below
        {"0.5", 1, 0.5},   // all but position 0
        {"0.5", 0, 1e6},   // the cut-off off: none
    };
    CScopedTimeZone zone("UTC");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sonar) + (c.dwCutOff ? " cut" : " kept"));
        storage.stored.clear();
        storage.lastTimes.clear();
        ASSERT_NO_FATAL_FAILURE(StartLogger(3, c.sonar));
        ASSERT_NO_FATAL_FAILURE(CreateSource(true));
        src.GetKorvaneConfig()->m_dwSonarCutOff = c.dwCutOff;
        m_cutDepth = c.cutDepth;
        ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
        for (const KS230LoggedRecord& record : Logged()) {
            for (const Expected& e : WithCut(ExpectedOf(record))) {
                const parmsrctest::StoredSample* pSample = storage.Find(e.parm, record.stamp);
                ASSERT_NE(pSample, nullptr);
                EXPECT_EQ((pSample->status & CTimeStampData::kDeleted) != 0, e.deleted) << e.parm;
            }
        }
    }
}

// A parameter that is not stored (not marked, or not newer than what the
// storage holds) still has its field in the record: every later value is
// read from its own field.
TEST_F(KS230Source, FieldOfAParameterNotStoredIsSteppedOver)
{
    struct Case {
        const char* name;
        int nParm;       // the parameter left out
        bool bUnmark;    // by its reference; else by the storage
    };
    const Case cases[] = {
        {"first field unmarked", 3, true},  // logger's first sensor is at position 3
        {"middle field unmarked", 2, true},
        {"sonar unmarked", 5, true},
        {"first field stored already", 3, false},
        {"sonar stored already", 5, false},
    };
    CScopedTimeZone zone("UTC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        storage.lastTimes.clear();
        ASSERT_NO_FATAL_FAILURE(StartLogger(6, "50.0"));
        ASSERT_NO_FATAL_FAILURE(CreateSource(true));
        // Every parameter holds record 0; the one left out holds record 3.
        const long heldUntil = kLogStart + 3 * kLogStep;
        for (int j = 0; j < 7; ++j)
            storage.lastTimes[j] = kLogStart;
        if (c.bUnmark)
            src.GetParmRefs().GetAt(c.nParm)->SetUnitID(0);
        else
            storage.lastTimes[c.nParm] = heldUntil;
        ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
        ExpectStored(Logged(), [&](int nParm, long stamp) {
            return stamp == kLogStart || (nParm == c.nParm && (c.bUnmark || stamp <= heldUntil));
        });
        for (const parmsrctest::StoredSample& sample : storage.stored)
            EXPECT_FALSE(sample.parmIndex == c.nParm && (c.bUnmark || sample.time <= heldUntil));
    }
}

// Profiles whose positions do not fit the string are refused with the
// profile's message before anything is programmed; a configuration
// damaged the same way after detection stores nothing.
TEST_F(KS230Source, ProfilePositionsOutsideTheStringOrRepeatedAreRefused)
{
    struct Case {
        int nSensor;   // profile entry changed
        int nPosition; // its new position
        const char* message;
    };
    const Case cases[] = {
        {1, 5, "Bad sensor position."},
        {0, -1, "Bad sensor position."},
        {3, 4, "Duplicate position '4'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        shell.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(StartLogger(2));
        CKorvaneConfig request;
        FillRequest(request, false);
        request.m_KS230Sensors.GetAt(c.nSensor)->m_nPosition = c.nPosition;
        CCreateDevContext create;
        create.m_pDevConfig = &request;
        CDWordArray nids;
        EXPECT_FALSE(src.detectDeviceParmList(nids, &create));
        EXPECT_EQ(shell.boxes, std::vector<std::string>{c.message});
        EXPECT_TRUE(Ops(114).empty());

        // The same damage in the source's own list: the upload's records
        // are not stored, and the last error tells why.
        ASSERT_NO_FATAL_FAILURE(StartLogger(2));
        ASSERT_NO_FATAL_FAILURE(CreateSource(false));
        const int nLoggerIndex = kProfileOrder[c.nSensor];
        src.GetKorvaneConfig()->m_KS230Sensors.GetAt(nLoggerIndex)->m_nPosition = c.nPosition;
        storage.stored.clear();
        EXPECT_FALSE(src.interrogateDevData(&context));
        EXPECT_EQ(src.GetLastError(), PARMSRC_BAD_STRING_LAYOUT);
        EXPECT_TRUE(storage.stored.empty());
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
    }
}

// The logger falls silent after two upload replies: what came is stored,
// and the next interrogation starts a minute after it and stores the rest,
// each value once.
TEST_F(KS230Source, LoggerThatStopsAnsweringKeepsWhatCameAndTheNextReadResumes)
{
    CScopedTimeZone zone("UTC");
    shell.numPelkRetry = 1;
    ASSERT_NO_FATAL_FAILURE(StartLogger(60, "", ",dieafter=2"));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    const size_t firstPart = storage.stored.size();
    ASSERT_GT(firstPart, 0u);
    ASSERT_LT(firstPart, 60u * 6u);
    const long newest = storage.GetMaxLastTime();

    ASSERT_NO_FATAL_FAILURE(StartLogger(60));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), newest + 60);
    ExpectStoredExactly(Logged());
}

// Storage failures fail the interrogation with their code; a record stored
// in part is read again and completed by the next interrogation.
TEST_F(KS230Source, StorageFailuresFailTheReadAndTheNextReadCompletesIt)
{
    CScopedTimeZone zone("UTC");
    ASSERT_NO_FATAL_FAILURE(StartLogger(5));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    storage.refuseOpen = TRUE;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_TRUE(storage.stored.empty());

    storage.refuseOpen = FALSE;
    // Six values a record, in logger order: the eleventh append is record
    // 1's fifth value, after the one of parameter 0 (the fourth).
    storage.refuseAppendAt = 10;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND);
    EXPECT_EQ(storage.stored.size(), 10u);
    EXPECT_NE(storage.Find(0, kLogStart + kLogStep), nullptr);

    storage.refuseAppendAt = -1;
    const size_t uploadsBefore = UploadStarts().size();
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ExpectStoredExactly(Logged());
    // Resumed after record 0, the newest record every parameter holds,
    // though parameter 0 holds record 1 already.
    ASSERT_GT(UploadStarts().size(), uploadsBefore);
    EXPECT_EQ(UploadStarts()[uploadsBefore], kLogStart + 60);
}

// The string's source without a logger: sensors in logger order, no
// sonar, every parameter stored.
class KS230Records : public KS230Test {
protected:
    KS230Records()
    {
        CKorvaneConfig& config = *src.GetKorvaneConfig();
        CDWordArray nids;
        for (int k = 0; k < kSensorCount; ++k) {
            config.m_KS230Sensors.Add(MakeSensorCfg(LoggerOrder()[static_cast<size_t>(k)]));
            nids.Add(kSensor0 + 0x10000 * static_cast<DWORD>(k));
        }
        nids.Add(CKS230ParmSrc::kBatteryNID);
        src.GetDevNIDList().Copy(nids);
        EXPECT_TRUE(src.buildDeviceParmList(nids, 8));
        MarkAll();
    }

    // One record as the logger writes it: time, five signed 16-bit
    // hundredths, the battery byte in tenths of a volt.
    static std::string Record(long stamp, int nBase)
    {
        std::string bytes;
        const auto put = [&](long value, int n) {
            for (int i = 0; i < n; ++i)
                bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        put(stamp, 4);
        for (int k = 0; k < kSensorCount; ++k)
            put(nBase + 50 * k, 2);
        put(126, 1);
        return bytes;
    }
};

// Records ending inside a field: every whole record before is stored, the
// rest reported, nothing read past the file's end.
TEST_F(KS230Records, RecordsEndingInsideAFieldStoreEveryWholeRecord)
{
    CScopedTimeZone zone("UTC");
    const int kRecordSize = 4 + 2 * kSensorCount + 1;
    const int cuts[] = {1, 4, 5, kRecordSize - 1};
    for (int cut : cuts) {
        SCOPED_TRACE(cut);
        storage.stored.clear();
        storage.lastTimes.clear();
        shell.diag.clear();
        const std::string whole = Record(kLogStart, 1000) + Record(kLogStart + 60, 1100);
        const std::string file = home.Path() + "cut.raw";
        std::FILE* pFile = std::fopen(file.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        const std::string data = whole + Record(kLogStart + 120, 1200).substr(0, static_cast<size_t>(cut));
        std::fwrite(data.data(), 1, data.size(), pFile);
        std::fclose(pFile);

        EXPECT_TRUE(src.parseStringRecords(context, file.c_str()));
        ASSERT_EQ(storage.stored.size(), 2u * 6u);
        // Logger sensor 3 is at position 0, uncorrected: 10.00 + 1.50.
        const parmsrctest::StoredSample* pSample = storage.Find(0, kLogStart + 60);
        ASSERT_NE(pSample, nullptr);
        EXPECT_NEAR(pSample->value, 12.50, 1e-9);
        const parmsrctest::StoredSample* pBattery = storage.Find(5, kLogStart);
        ASSERT_NE(pBattery, nullptr);
        EXPECT_NEAR(pBattery->value, 12.6, 1e-9);
        EXPECT_TRUE(shell.DiagHas("Incomplete record of " + std::to_string(cut) + " bytes")) << shell.diag;
    }
}

// The replication line of a record holds the values in parameter order,
// under the columns of their positions, whatever order the logger reads
// the sensors in.
TEST_F(KS230Records, ReplicationLineIsInParameterOrder)
{
    CScopedTimeZone zone("UTC");
    CAppProfile& profile = appSettings.settings.GetAppProfile();
    profile.m_bDataReplicationEnable = TRUE;
    profile.m_nDataReplicationFormat = CReplicationSettings::kFormatCSV;
    samplelogtest::CTestLogView view;
    for (int j = 0; j < 6; ++j)
        view.parms.push_back({"P" + std::to_string(j), "u", TRUE, 3});
    const std::string file = home.Path() + "one.raw";
    const std::string data = Record(kLogStart, 1000);
    std::FILE* pFile = std::fopen(file.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(data.data(), 1, data.size(), pFile);
    std::fclose(pFile);

    ASSERT_TRUE(src.parseStringRecords(context, file.c_str())) << shell.diag;
    std::ifstream csv(home.Path() + "Lake.CSVData/Lake.csv");
    std::string line;
    ASSERT_TRUE(std::getline(csv, line)) << shell.diag;
    // Logger sensors 0-4 read 10.00, 10.50, 11.00, 11.50, 12.00 and lie at
    // positions 3, 4, 2, 0, 1; each less its correction.
    EXPECT_EQ(line.substr(line.find(',')), ",11.500,11.740,10.979,9.750,10.395,12.600\r");
}

// Records read again are skipped value by value and reported at the first
// and every hundredth skipped value.
TEST_F(KS230Records, RecordsAlreadyStoredAreSkippedAndReported)
{
    CScopedTimeZone zone("UTC");
    std::string data;
    for (int i = 0; i < 20; ++i)
        data += Record(kLogStart + 60 * i, 1000 + i);
    const std::string file = home.Path() + "again.raw";
    std::FILE* pFile = std::fopen(file.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(data.data(), 1, data.size(), pFile);
    std::fclose(pFile);

    ASSERT_TRUE(src.parseStringRecords(context, file.c_str()));
    ASSERT_EQ(storage.stored.size(), 120u);
    shell.diag.clear();
    EXPECT_TRUE(src.parseStringRecords(context, file.c_str()));
    EXPECT_EQ(src.GetLastError(), PARMSRC_NO_NEW_DATA);
    EXPECT_EQ(storage.stored.size(), 120u);
    // 120 skipped values: the 1st (record 0) and the 101st (record 16).
    EXPECT_TRUE(shell.DiagHas("Skip duplicate rec 0 at ")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("[1]"));
    EXPECT_TRUE(shell.DiagHas("Skip duplicate rec 16 at "));
    EXPECT_TRUE(shell.DiagHas("[101]"));
    EXPECT_FALSE(shell.DiagHas("[2]"));
}

} // namespace
