// The SonTek recorder files and ADCM files, written by the tests' own
// writer (sontek_writer.py, a second reading of the layouts with times
// counted by Python's zoneinfo) and read back record by record: every value
// a caller can take, what opens and what is refused with which text, and
// damaged or cut files, which must give every sample before the damage and
// nothing after it.

#include "model/CParmNID.h"
#include "protocols/CAdcmFile.h"
#include "protocols/CSontekFile.h"
#include "protocols/CSontekSample.h"

#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/platform/win/ScratchFolder.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the writer says a reader must deliver for one record.
struct SontekExpected {
    long long time = 0;
    // velocity X, Y, Z, speed, H, P, R, G, V, T, CTD 2-4, flow 1-2
    double values[15] = {};
};

struct SontekWritten {
    int headers = 0;
    std::vector<SontekExpected> records;
};

std::string RunSontekPython(const std::string& args)
{
    const std::string command = testpython::Command() + " '" + std::string(QUORIX_SOURCE_DIR) +
                                "/tests/protocols/sontek_writer.py' " + args;
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

SontekWritten WriteSontekFile(const std::string& kind, const std::string& path, const std::string& args)
{
    SontekWritten written;
    std::istringstream lines(RunSontekPython(kind + " '" + path + "' " + args));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "headers") {
            words >> written.headers;
        } else if (word == "record") {
            SontekExpected record;
            words >> record.time;
            for (double& value : record.values)
                words >> value;
            written.records.push_back(record);
        }
    }
    return written;
}

// Every value of a sample, by position and by group index, against the
// writer's.
void ExpectSontekSample(CSontekSample& sample, const SontekExpected& expected, size_t index)
{
    SCOPED_TRACE("record " + std::to_string(index));
    EXPECT_EQ(sample.GetTime().GetTime(), expected.time);
    const double* v = expected.values;
    const double byPosition[] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    for (UINT position = 0; position < std::size(byPosition); ++position) {
        const CTimeStampData* value = sample.GetValue(position);
        EXPECT_NEAR(value->GetValue(), byPosition[position], 1e-9) << "position " << position;
        EXPECT_EQ(value->GetTime().GetTime(), expected.time);
        EXPECT_FALSE(value->IsNoData());
        EXPECT_FALSE(value->IsInvalid());
    }
    const struct {
        int group;
        double value;
    } byGroup[] = {
        {80, v[0]}, {81, v[1]}, {82, v[2]}, {96, v[3]},  {90, v[4]},  {91, v[5]},  {92, v[6]},   {89, v[7]},
        {35, v[8]}, {3, v[9]},  {5, v[10]}, {14, v[11]}, {8, v[12]},  {16, v[13]}, {179, v[14]},
    };
    for (const auto& entry : byGroup) {
        const CTimeStampData* value = sample.GetParmValue(MakeParmNID(entry.group, 2));
        EXPECT_NEAR(value->GetValue(), entry.value, 1e-9) << "group " << entry.group;
        EXPECT_FALSE(value->IsNoData());
    }
}

class SontekFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_logPath = m_folder / "quorix.log";
        m_shell.logFile.SetFileName(m_logPath.c_str());
        m_shell.logFile.SetEnabled(TRUE);
    }

    std::string Path(const std::string& name) const { return m_folder / name; }

    // Reads every record an Argonaut file gives and checks each.
    void ExpectArgonautRecords(CSontekFile& file, const SontekWritten& written)
    {
        for (size_t i = 0; i < written.records.size(); ++i) {
            CSontekSample* sample = file.ReadRecord(0);
            ASSERT_NE(sample, nullptr) << "record " << i;
            ExpectSontekSample(*sample, written.records[i], i);
        }
        EXPECT_EQ(file.ReadRecord(0), nullptr);
    }

    void ExpectAdcmRecords(CAdcmFile& file, const SontekWritten& written)
    {
        for (size_t i = 0; i < written.records.size(); ++i) {
            CSontekSample* sample = file.ReadRecord();
            ASSERT_NE(sample, nullptr) << "record " << i;
            ExpectSontekSample(*sample, written.records[i], i);
        }
    }

    std::string LogText() const { return ScratchFolder::ReadFile(m_logPath); }

    // A zone with daylight saving, so that a summer record differs from a
    // winter one by more than the calendar.
    CScopedTimeZone m_zone{"Europe/Berlin"};
    CCoreTestShell m_shell;
    ScratchFolder m_folder;
    std::string m_logPath;
};

TEST_F(SontekFilesTest, ArgonautFilesGiveEveryRecordOfTheirKind)
{
    struct Case {
        int type;
        int size;
    } const cases[] = {{CSontekFile::kTypeMD, 38}, {CSontekFile::kTypeADV, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = Path("argonaut" + std::to_string(c.size));
        // Half a year of records every 7 hours: both sides of both changes
        // of the clock.
        const SontekWritten written = WriteSontekFile(
            "argonaut", path, "--size " + std::to_string(c.size) + " --count 700 --start 952000000 --step 25200");
        ASSERT_EQ(written.records.size(), 700u);
        CSontekFile file;
        ASSERT_EQ(file.DFOpen(path.c_str(), c.type, 0), CSontekFile::SONTEK_OK);
        EXPECT_EQ(file.GetNumLogged(), 700);
        EXPECT_EQ(file.GetRecordSize(), c.size);
        ExpectArgonautRecords(file, written);
        file.Close();
        EXPECT_EQ(file.ReadRecord(0), nullptr);
    }
    EXPECT_EQ(m_shell.diag, "");
}

TEST_F(SontekFilesTest, AReaderOpenedAgainInAnotherZoneGivesThatZonesTimes)
{
    const std::string path = Path("zones");
    CSontekFile file;
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Sydney"}) {
        SCOPED_TRACE(zone);
        CScopedTimeZone scoped(zone);
        // The same records, every 10 minutes of one winter day from its
        // midnight, read by the same reader in each zone.
        const SontekWritten written = WriteSontekFile("argonaut", path, "--count 100 --start 947030400 --step 600");
        ASSERT_EQ(file.DFOpen(path.c_str(), CSontekFile::kTypeMD, 0), CSontekFile::SONTEK_OK);
        ExpectArgonautRecords(file, written);
        file.Close();
    }
}

TEST_F(SontekFilesTest, ArgonautOpenStatusTellsWhatTheFileHolds)
{
    WriteSontekFile("argonaut", Path("ten"), "--count 10 --trailing 5");
    WriteSontekFile("argonaut", Path("part"), "--count 0 --trailing 20");
    ScratchFolder::WriteFile(Path("empty"), "");
    struct Case {
        const char* what;
        std::string path;
        int type;
        WORD status;
        int records;
        std::string diag;
        bool logged;
    } const cases[] = {
        {"a trailing part", Path("ten"), 1, CSontekFile::SONTEK_OK, 10,
         "%(SontekFile::CalcNumLogged)Bad data file size 385\r\n", true},
        {"less than a record", Path("part"), 1, CSontekFile::SONTEK_NO_RECORD, 0,
         "%(SontekFile::CalcNumLogged)Bad data file size 20\r\n", false},
        {"an empty file", Path("empty"), 1, CSontekFile::SONTEK_NO_RECORD, 0, "", false},
        {"no file", Path("missing"), 1, CSontekFile::SONTEK_CANNOT_OPEN, 0, "", false},
        {"an unknown type", Path("ten"), 3, CSontekFile::SONTEK_UNKNOWN_TYPE, 0,
         "CSontekFile::DFOpen(): Unknown file type.\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shell.diag.clear();
        std::filesystem::remove(m_logPath);
        CSontekFile file;
        EXPECT_EQ(file.DFOpen(c.path.c_str(), c.type, 0), c.status);
        EXPECT_EQ(file.GetNumLogged(), c.records);
        EXPECT_EQ(m_shell.diag, c.diag);
        EXPECT_EQ(LogText().find("Sontek file: bad file size.") != std::string::npos, c.logged);
        for (int i = 0; i < c.records; ++i)
            EXPECT_NE(file.ReadRecord(0), nullptr) << i;
        EXPECT_EQ(file.ReadRecord(0), nullptr);
        file.Close();
    }
    CSontekFile unknown;
    unknown.DFOpen(Path("ten").c_str(), 3, 0);
    m_shell.diag.clear();
    EXPECT_EQ(unknown.ReadRecord(0), nullptr);
    EXPECT_EQ(m_shell.diag, "Unknown file type: neither MD or ADV\r\n");
}

TEST_F(SontekFilesTest, ADamagedRecordEndsTheReadingAfterTheSamplesBeforeIt)
{
    struct Case {
        const char* what;
        std::string args;
        int type;
        size_t delivered;
        std::string diag;
    } const cases[] = {
        {"wrong sync", "--damage 4:sync=0xB1", 1, 4,
         "Bad record.  Expect synchar '0xb0' and rec size '38'.  Found 'b102x' and '38'\r\n"},
        {"size of the other kind", "--damage 4:size=39", 1, 4,
         "Bad record.  Expect synchar '0xb0' and rec size '38'.  Found 'b002x' and '39'\r\n"},
        {"size far beyond a record", "--size 39 --damage 6:size=0xFF", 2, 6,
         "Bad record.  Expect synchar '0xb0' and rec size '39'.  Found 'b002x' and '255'\r\n"},
        {"a 39-byte file read as 38-byte records", "--size 39 --count 38", 1, 0,
         "Bad record.  Expect synchar '0xb0' and rec size '38'.  Found 'b002x' and '39'\r\n"},
        // The sum belongs to the link, which checked it when it received the
        // record; the file keeps what came.
        {"wrong checksum", "--damage 4:sum=1", 1, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shell.diag.clear();
        const std::string path = Path("damaged");
        SontekWritten written = WriteSontekFile("argonaut", path, "--count 10 " + c.args);
        written.records.resize(c.delivered);
        CSontekFile file;
        ASSERT_EQ(file.DFOpen(path.c_str(), c.type, 0), CSontekFile::SONTEK_OK);
        ExpectArgonautRecords(file, written);
        EXPECT_EQ(m_shell.diag, c.diag);
    }
}

TEST_F(SontekFilesTest, DecoderReadsNoByteBeyondTheRecordItIsGiven)
{
    std::vector<BYTE> bytes(CSontekSample::kLongRecordSize, 0x22);
    bytes[0] = CSontekSample::kSyncChar;
    // Exactly the bytes of each kind, on the heap, where the address checker
    // sees a byte read past them.
    for (int size : {38, 39}) {
        auto record = std::make_unique<BYTE[]>(size_t(size));
        std::copy_n(bytes.begin(), size, record.get());
        record[1] = BYTE(size);
        CSontekSample sample;
        EXPECT_EQ(sample.DecodeLongRecord(record.get(), size, 3), 1);
    }
    // A size of neither kind is refused before any field is read, so a
    // caller's wrong size cannot walk past its buffer.
    for (int size : {0, 37, 40, 255, 2513}) {
        SCOPED_TRACE(size);
        auto record = std::make_unique<BYTE[]>(2);
        record[0] = CSontekSample::kSyncChar;
        record[1] = BYTE(size);
        CSontekSample sample;
        sample.m_dVelocityX = 7;
        EXPECT_EQ(sample.DecodeLongRecord(record.get(), size, 3), 0);
        EXPECT_EQ(sample.m_dVelocityX, 7);
        EXPECT_EQ(sample.GetTime().GetTime(), CTime().GetTime());
    }
    EXPECT_TRUE(m_shell.DiagHas("Bad record."));
}

TEST_F(SontekFilesTest, SampleTimesAreTheLocalCalendarFrom1980)
{
    CScopedTimeZone utc("UTC");
    struct Case {
        LONG seconds;
        int year, month, day, hour, minute, second;
    } const cases[] = {
        {0, 1980, 1, 1, 0, 0, 0},
        {86400 * 366, 1981, 1, 1, 0, 0, 0},
        {86400 * 59, 1980, 2, 29, 0, 0, 0},
        {86400 * 60 - 1, 1980, 2, 29, 23, 59, 59},
        {86400 * (366 + 365 + 365 + 59), 1983, 3, 1, 0, 0, 0},
        {86400 * (366 + 365 * 3 + 59), 1984, 2, 29, 0, 0, 0},
        {-1, 1979, 12, 31, 23, 59, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const CTime time = CSontekSample::TimeFromSontekSeconds(c.seconds);
        EXPECT_EQ(time.GetYear(), c.year);
        EXPECT_EQ(time.GetMonth(), c.month);
        EXPECT_EQ(time.GetDay(), c.day);
        EXPECT_EQ(time.GetHour(), c.hour);
        EXPECT_EQ(time.GetMinute(), c.minute);
        EXPECT_EQ(time.GetSecond(), c.second);
    }
}

TEST_F(SontekFilesTest, SampleTimesAgreeWithPythonsCalendarInEveryZone)
{
    // Days that try the calendar (leap days, year and century ends, the
    // last second a signed count holds) at times of day the clock changes
    // of these zones never touch, and a day of each side of a change.
    const LONG seconds[] = {
        0,          86400 * 366, 86400 * 59,  86400 * 60,  5097600,   10540800,    // 1980
        315532799,  631152000,   630892800,   946684800,   951782400, 983318400,   // 1990 to 2011
        1099224000, 1111464000,  1111550400,  1133784000,  1300000000, 1700000000, // 2014 to 2033
        2147483647, 2147440000,  -1,          -86400 * 365 + 43200,
    };
    std::string args = "times";
    for (LONG s : seconds)
        args += " " + std::to_string(s);
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Sydney", "Asia/Kolkata"}) {
        SCOPED_TRACE(zone);
        CScopedTimeZone scoped(zone);
        std::istringstream python(RunSontekPython(args));
        for (LONG s : seconds) {
            long long expected = 0;
            ASSERT_TRUE(python >> expected) << s;
            EXPECT_EQ(CSontekSample::TimeFromSontekSeconds(s).GetTime(), expected) << s;
        }
    }
}

TEST_F(SontekFilesTest, GettersMarkWhatTheMeterDoesNotMeasure)
{
    const std::string path = Path("one");
    WriteSontekFile("argonaut", path, "--count 1");
    CSontekSample fresh;
    EXPECT_EQ(fresh.GetTime().GetTime(), CTime().GetTime());
    EXPECT_EQ(fresh.m_result.GetValue(), CTimeStampData().GetValue());
    EXPECT_EQ(fresh.m_result.GetStatus(), CTimeStampData().GetStatus());

    CSontekFile file;
    ASSERT_EQ(file.DFOpen(path.c_str(), 1, 0), CSontekFile::SONTEK_OK);
    CSontekSample* sample = file.ReadRecord(0);
    ASSERT_NE(sample, nullptr);
    const double velocityX = sample->GetValue(0)->GetValue();
    struct Case {
        const char* what;
        CTimeStampData* (*get)(CSontekSample&);
    } const unknown[] = {
        {"position 9", [](CSontekSample& s) { return s.GetValue(9); }},
        {"position far out", [](CSontekSample& s) { return s.GetValue(0xFFFFFFFFu); }},
        {"group 4", [](CSontekSample& s) { return s.GetParmValue(MakeParmNID(4, 0)); }},
        {"group 0", [](CSontekSample& s) { return s.GetParmValue(0); }},
    };
    for (const Case& c : unknown) {
        SCOPED_TRACE(c.what);
        const CTimeStampData* value = c.get(*sample);
        EXPECT_TRUE(value->IsNoData());
        EXPECT_EQ(value->GetValue(), 0);
        EXPECT_EQ(value->GetTime().GetTime(), sample->GetTime().GetTime());
        // The result is the sample's one field: a known value asked next is
        // no longer marked.
        const CTimeStampData* known = sample->GetValue(0);
        EXPECT_FALSE(known->IsNoData());
        EXPECT_EQ(known->GetValue(), velocityX);
    }
}

// ---- ADCM files

std::string AdcmArgs(const std::string& options)
{
    return "--count 40 --start 960000000 --step 3600 " + options;
}

TEST_F(SontekFilesTest, AdcmFilesGiveEveryRecordWithTheBlocksTheirHeadersName)
{
    struct Case {
        const char* what;
        std::string options;
        int systemKind;
    } const cases[] = {
        {"plain", "", 1},
        {"two beams: speed without Z", "--beams 2 --system 1", 4},
        {"CTD and A-band", "--sensors 1 --system 2", 5},
        {"A-band only", "--sensors 3 --system 6", 3},
        {"other sensors", "--sensors 2 --system 3", 0},
        {"flow blocks", "--flow-code 16 --flow-block 1", 1},
        {"flow header without blocks", "--flow-code 16 --flow-block 0", 1},
        {"flow from the high nibble", "--flow-code 31 --flow-block 5", 1},
        {"no flow from a negative code", "--flow-code -16 --flow-block 1", 1},
        {"a diagnostic block after every record", "--diag 1", 1},
        {"a diagnostic block after every other", "--diag 2", 1},
        {"a diagnostic block after every third", "--diag 3", 1},
        {"a diagnostic block after every seventh", "--diag 7 --beams 2", 1},
        {"every block at once", "--diag 2 --sensors 1 --flow-code 16 --flow-block 1 --beams 2", 1},
        {"a long diagnostic interval", "--diag 255 --beams 4", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("adcm");
        const SontekWritten written = WriteSontekFile("adcm", path, AdcmArgs(c.options));
        ASSERT_EQ(written.records.size(), 40u);
        CAdcmFile file;
        ASSERT_EQ(file.Open(path.c_str()), CAdcmFile::ADCM_OK);
        EXPECT_EQ(file.GetHeaderSize(), written.headers);
        EXPECT_EQ(file.GetSystemKind(), c.systemKind);
        ExpectAdcmRecords(file, written);
        EXPECT_EQ(file.ReadRecord(), nullptr);
        EXPECT_TRUE(m_shell.DiagHas("Fail reading long data rec.  End of file.")) << m_shell.diag;
        EXPECT_FALSE(m_shell.DiagHas("Bad record.")) << m_shell.diag;
        m_shell.diag.clear();
    }
    EXPECT_TRUE(m_shell.boxes.empty());
}

TEST_F(SontekFilesTest, AdcmHeadersThatAreShortOrWrongRefuseTheFile)
{
    constexpr int kThree = 96 + 64 + 258;
    struct Case {
        const char* what;
        std::string options;
        std::string diag;
    } const cases[] = {
        {"cut in AdcmConf", "--cut 95", "Fail reading AdcmConf header.\r\n"},
        {"nothing at all", "--cut 0", "Fail reading AdcmConf header.\r\n"},
        {"cut in AdcmOper", "--cut 100", "Fail reading AdcmOper header.\r\n"},
        {"cut in AdcmUserSetup", "--cut " + std::to_string(kThree - 1), "Fail reading AdcmUserSetup header.\r\n"},
        {"cut in AdcmFlow", "--flow-code 16 --cut " + std::to_string(kThree + 193), "Fail reading AdcmFlow header.\r\n"},
        {"cut in AdcmDiag", "--diag 2 --cut " + std::to_string(kThree + 164), "Fail reading AdcmDiag header.\r\n"},
        {"cut in AdcmDiag after AdcmFlow", "--diag 2 --flow-code 16 --cut " + std::to_string(kThree + 194 + 10),
         "Fail reading AdcmDiag header.\r\n"},
        {"wrong ConfigType", "--conf-type 63", "ConfigType or ConfigVer mismatched.\r\n"},
        {"wrong ConfigVer", "--oper-ver 3", "ConfigType or ConfigVer mismatched.\r\n"},
        {"wrong size field", "--setup-size 257", "ConfigType or ConfigVer mismatched.\r\n"},
        {"negative beams with diagnostic blocks", "--diag 1 --beams -1", "Bad number of beams in AdcmConf header.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shell.diag.clear();
        const std::string path = Path("headers");
        WriteSontekFile("adcm", path, AdcmArgs(c.options));
        CAdcmFile file;
        EXPECT_EQ(file.Open(path.c_str()), CAdcmFile::ADCM_BAD_FILE);
        EXPECT_EQ(m_shell.diag, c.diag);
        // A refused file gives no record, whatever follows its headers.
        EXPECT_EQ(file.ReadRecord(), nullptr);
    }
    CAdcmFile missing;
    EXPECT_EQ(missing.Open(Path("missing").c_str()), CAdcmFile::ADCM_BAD_FILE);
    EXPECT_TRUE(m_shell.boxes.empty());
}

TEST_F(SontekFilesTest, AdcmDataKindsThisProgramCannotProcessAreRefusedWithABox)
{
    const std::string pressure = "This version of Quorix can not process Sontek pressure time series data.  "
                                 "Please contact Korvane for Quorix update.";
    const std::string profiling = "This version of Quorix can not process Sontek profiling data.  "
                                  "Please contact Korvane for Quorix update.";
    const std::string ysi = "This version of Quorix can not process Sontek YSI data.  "
                            "Please contact Korvane for Quorix update.";
    struct Case {
        std::string options;
        std::string box; // none: the file opens
    } const cases[] = {
        {"--mode 2", pressure},           {"--mode 3 --profiling 1 --ysi 4", pressure},
        {"--profiling 1", profiling},     {"--profiling 1 --ysi 4", profiling},
        {"--ysi 1", ysi},                 {"--mode 1 --profiling 2 --ysi -3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        m_shell.boxes.clear();
        const std::string path = Path("kinds");
        WriteSontekFile("adcm", path, AdcmArgs(c.options));
        CAdcmFile file;
        EXPECT_EQ(file.Open(path.c_str()), c.box.empty() ? CAdcmFile::ADCM_OK : CAdcmFile::ADCM_BAD_FILE);
        EXPECT_EQ(m_shell.boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
}

TEST_F(SontekFilesTest, ACutOrDamagedAdcmRecordEndsTheReadingAfterTheSamplesBeforeIt)
{
    // With CTD, A-band and flow blocks a record is long data 37, noise 3,
    // CTD 16, A-band 24, flow 8 and checksum 1 bytes.
    constexpr int kHeaders = 96 + 64 + 258 + 194;
    constexpr int kRecord = 37 + 3 + 16 + 24 + 8 + 1;
    const std::string blocks = "--sensors 1 --flow-code 16 --flow-block 1 ";
    struct Case {
        const char* what;
        std::string options;
        size_t delivered;
        std::string diag;
    } const cases[] = {
        {"cut in the long record", "--cut " + std::to_string(kHeaders + 5 * kRecord + 36), 5,
         "Fail reading long data rec.  End of file.\r\n"},
        {"cut in the noise", "--cut " + std::to_string(kHeaders + 5 * kRecord + 39), 5,
         "Fail reading noise data rec.\r\n"},
        {"cut in the CTD block", "--cut " + std::to_string(kHeaders + 5 * kRecord + 55), 5,
         "Fail reading ctd rec.\r\n"},
        {"cut in the A-band block", "--cut " + std::to_string(kHeaders + 5 * kRecord + 79), 5,
         "Fail reading Aband rec.\r\n"},
        {"cut in the flow block", "--cut " + std::to_string(kHeaders + 5 * kRecord + 87), 5,
         "Fail reading flow rec.\r\n"},
        {"cut before the checksum", "--cut " + std::to_string(kHeaders + 5 * kRecord + 88), 5,
         "Fail reading chksum.\r\n"},
        {"wrong sync", "--damage 5:sync=0x0B", 5,
         "Bad record.  Expect synchar '0xb0' and rec size '38'.  Found 'b02x' and '38'\r\n"},
        {"wrong size", "--damage 5:size=0xFA", 5,
         "Bad record.  Expect synchar '0xb0' and rec size '38'.  Found 'b002x' and '250'\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shell.diag.clear();
        const std::string path = Path("cut");
        SontekWritten written = WriteSontekFile("adcm", path, AdcmArgs(blocks + c.options));
        written.records.resize(c.delivered);
        CAdcmFile file;
        ASSERT_EQ(file.Open(path.c_str()), CAdcmFile::ADCM_OK);
        ExpectAdcmRecords(file, written);
        EXPECT_EQ(file.ReadRecord(), nullptr);
        EXPECT_EQ(m_shell.diag, c.diag);
    }
}

TEST_F(SontekFilesTest, ARecordWhoseDiagnosticBlockIsCutIsStillGiven)
{
    constexpr int kHeaders = 96 + 64 + 258 + 165;
    constexpr int kRecord = 37 + 3 + 1;
    const std::string path = Path("diagcut");
    // Three records, a diagnostic block after the first and the third; the
    // file ends 100 bytes into the last block.
    SontekWritten written = WriteSontekFile(
        "adcm", path, "--count 3 --diag 2 --cut " + std::to_string(kHeaders + 3 * kRecord + (3 * 768 + 131) + 100));
    CAdcmFile file;
    ASSERT_EQ(file.Open(path.c_str()), CAdcmFile::ADCM_OK);
    ExpectAdcmRecords(file, written);
    EXPECT_EQ(file.ReadRecord(), nullptr);
    EXPECT_EQ(m_shell.diag, "Fail reading long data rec.  End of file.\r\n");
}

} // namespace
