// The sonde's PC6000 logged-data files, written by the tests' own writer
// (PC6TestFiles.h) and read back record by record: what opens and what is
// refused with which code and log line, the window of records held in
// memory and how it moves, and files that change or go wrong after they
// were opened.

#include "comm/PelkTimeCount.h"
#include "drivers/instruments/sondes/CPC6File.h"

#include "tests/core/CoreTestShell.h"
#include "tests/drivers/instruments/PC6TestFiles.h"
#include "tests/platform/win/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pc6test::ExpectSeriesRecord;
using pc6test::SeriesArgs;
using pc6test::SeriesValue;

constexpr const char* kBadSizeLine = "PC6000 file: bad file size.";
constexpr const char* kBadSignatureLine = "PC6000 file: bad HEADER signature.";

class PC6FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_logPath = m_folder / "quorix.log";
        m_shell.logFile.SetFileName(m_logPath.c_str());
        m_shell.logFile.SetEnabled(TRUE);
    }

    // Writes a file with the writer's options; remembers its sections.
    std::string Write(const std::string& name, const std::string& args)
    {
        const std::string path = m_folder / name;
        m_sections = pc6test::WritePC6File(path, args);
        return path;
    }

    long SectionStart(const std::string& name) const { return m_sections.at(name).first; }

    // The texts of the application log's lines, without their time stamps.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> texts;
        std::istringstream in(ScratchFolder::ReadFile(m_logPath));
        std::string line;
        constexpr size_t kStampSize = sizeof "12/31/99 23:59:59  " - 1;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            texts.push_back(line.size() >= kStampSize ? line.substr(kStampSize) : line);
        }
        return texts;
    }

    CCoreTestShell m_shell;
    ScratchFolder m_folder;
    std::string m_logPath;
    pc6test::Sections m_sections;
};

TEST_F(PC6FileTest, BrokenFilesAreRefusedWithTheirCode)
{
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<std::string> log;
    } const cases[] = {
        {"cut inside the HP mark", "--hp --codes 1 --series 2 --cut hp:4", CPC6File::PC6_BAD_FILE, {}},
        {"cut after the HP mark", "--hp --codes 1 --series 2 --cut hp:10", CPC6File::PC6_BAD_FILE, {}},
        {"cut inside the header", "--codes 1 --series 2 --cut header:60", CPC6File::PC6_BAD_FILE, {}},
        {"header id not A", "--header-id Z --codes 1 --series 2", CPC6File::PC6_BAD_FILE, {}},
        {"wrong signature", "--signature 859EE234 --codes 1 --series 2", CPC6File::PC6_BAD_FILE,
         {kBadSignatureLine}},
        {"signature in the wrong byte order", "--signature 33E29E85 --codes 1 --series 2", CPC6File::PC6_BAD_FILE,
         {kBadSignatureLine}},
        {"no channel record", "--series 2", CPC6File::PC6_BAD_FILE, {}},
        {"cut inside a channel record", "--codes 1,2,3 --series 2 --cut channel1:7", CPC6File::PC6_BAD_FILE, {}},
        {"header and channels only", "--codes 1,2,3", CPC6File::PC6_NO_LOGGED, {}},
        {"cut inside the only logged record", "--codes 1,2,3 --series 1 --cut record0:9", CPC6File::PC6_NO_LOGGED,
         {}},
        // The 33rd channel record is where the logged records start.
        {"33 channel records", SeriesArgs(33, 3), CPC6File::PC6_NO_FIRST_LOGGED, {kBadSizeLine}},
        {"first logged id neither D nor C", "--codes 1 --series 3 --bad-id 0:X", CPC6File::PC6_NO_FIRST_LOGGED, {}},
    };
    int nFile = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t nLogBefore = LogLines().size();
        const std::string path = Write("broken" + std::to_string(nFile++) + ".pc6", c.args);
        CPC6File file;
        EXPECT_EQ(file.OpenFile(path.c_str()), c.code);
        EXPECT_EQ(file.GetLastError(), c.code);
        EXPECT_EQ(file.GetLoggedRec(0), nullptr);
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(nLogBefore), lines.end()), c.log);
    }
    CPC6File file;
    EXPECT_EQ(file.OpenFile((m_folder / "missing.pc6").c_str()), CPC6File::PC6_BAD_FILE);
}

TEST_F(PC6FileTest, PartialTailIsLeftOutWithOneLogLine)
{
    struct Case {
        const char* what;
        std::string args;
        int channels;
        DWORD records;
        std::vector<std::string> log;
    } const cases[] = {
        {"seven bytes of a further record", SeriesArgs(3, 40) + " --trailing 7", 3, 40, {kBadSizeLine}},
        {"last record cut", SeriesArgs(3, 40) + " --cut record39:16", 3, 39, {kBadSizeLine}},
        {"32 channel records", SeriesArgs(32, 5), 32, 5, {}},
        {"32 channel records, last cut", SeriesArgs(32, 5) + " --cut record4:132", 32, 4, {kBadSizeLine}},
        {"one channel", SeriesArgs(1, 3), 1, 3, {}},
    };
    int nFile = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t nLogBefore = LogLines().size();
        const std::string path = Write("tail" + std::to_string(nFile++) + ".pc6", c.args);
        CPC6File file;
        ASSERT_EQ(file.OpenFile(path.c_str()), CPC6File::PC6_OK);
        EXPECT_EQ(file.GetNumChannels(), c.channels);
        EXPECT_EQ(file.GetLoggedSize(), 5 + 4 * c.channels);
        EXPECT_EQ(file.GetNumLogged(), c.records);
        const BYTE* pFirst = file.GetLoggedRec(0);
        ASSERT_NE(pFirst, nullptr);
        const DWORD nFirstTime = CPC6File::GetLoggedTime(pFirst);
        for (long i = 0; i < long(c.records); ++i)
            ExpectSeriesRecord(file.GetLoggedRec(i), i, c.channels, nFirstTime);
        EXPECT_EQ(file.GetLoggedRec(long(c.records)), nullptr);
        EXPECT_EQ(file.GetLastError(), CPC6File::PC6_BAD_INDEX);
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(nLogBefore), lines.end()), c.log);
    }
}

TEST_F(PC6FileTest, HPHeaderMakesNoDifferenceToTheRecords)
{
    const std::string plainPath = Write("plain.pc6", SeriesArgs(4, 1500));
    const std::string hpPath = Write("hp.pc6", "--hp " + SeriesArgs(4, 1500));
    CPC6File plain;
    CPC6File hp;
    ASSERT_EQ(plain.OpenFile(plainPath.c_str()), CPC6File::PC6_OK);
    ASSERT_EQ(hp.OpenFile(hpPath.c_str()), CPC6File::PC6_OK);
    ASSERT_EQ(hp.GetNumLogged(), 1500u);
    ASSERT_EQ(plain.GetNumLogged(), hp.GetNumLogged());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(hp.GetChannelParmCode(c), plain.GetChannelParmCode(c));
    const DWORD nFirstTime = CPC6File::GetLoggedTime(hp.GetLoggedRec(0));
    for (long i = 0; i < 1500; ++i) {
        const BYTE* pPlain = plain.GetLoggedRec(i);
        const BYTE* pHp = hp.GetLoggedRec(i);
        ExpectSeriesRecord(pHp, i, 4, nFirstTime);
        ASSERT_NE(pPlain, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pPlain), 21),
                  std::string(reinterpret_cast<const char*>(pHp), 21));
    }
}

TEST_F(PC6FileTest, TimesAndChannelCodesReadAsWritten)
{
    // Each time is counted by the writer with Python's datetime and broken
    // down here from the count alone.
    const char* const times[] = {
        "1984-03-01 00:00:00", "1984-03-01 23:59:59", "1984-12-31 12:00:00", "1988-02-29 06:30:15",
        "1999-12-31 23:59:59", "2000-02-29 00:00:01", "2000-03-01 00:00:00", "2026-12-14 22:17:01",
        "2051-12-31 23:59:59",
    };
    std::string args = "--codes 1,53,43981";
    for (const char* text : times)
        args += std::string(" --record 'C|") + text + "|1.5,-9999999,3e-7'";
    const std::string path = Write("times.pc6", args);

    CPC6File file;
    ASSERT_EQ(file.OpenFile(path.c_str()), CPC6File::PC6_OK);
    ASSERT_EQ(file.GetNumChannels(), 3);
    EXPECT_EQ(file.GetChannelParmCode(0), 1);
    EXPECT_EQ(file.GetChannelParmCode(1), 53);
    EXPECT_EQ(file.GetChannelParmCode(2), 0xABCD);
    EXPECT_EQ(file.GetChannelParmCode(3), 0);
    EXPECT_EQ(file.GetChannelRec(-1), nullptr);
    ASSERT_EQ(file.GetNumLogged(), std::size(times));
    for (long i = 0; i < long(std::size(times)); ++i) {
        SCOPED_TRACE(times[i]);
        const BYTE* pRecord = file.GetLoggedRec(i);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(pRecord[0], 'C');
        std::tm fields{};
        PelkSecsToTm(&fields, static_cast<long>(CPC6File::GetLoggedTime(pRecord)));
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
        EXPECT_STREQ(text, times[i]);
        EXPECT_EQ(CPC6File::GetLoggedValue(pRecord, 0), 1.5f);
        EXPECT_EQ(CPC6File::GetLoggedValue(pRecord, 1), -9999999.0f);
        EXPECT_EQ(CPC6File::GetLoggedValue(pRecord, 2), 3e-7f);
    }
}

TEST_F(PC6FileTest, WindowStaysUnder10240BytesAndEndsAtTheLastRecord)
{
    struct Case {
        int channels;
        int records;
        WORD capacity;
    } const cases[] = {
        {32, 100, 76}, // 76 x 133 = 10108 bytes
        {32, 77, 76},  {32, 76, 76},  {32, 40, 40},
        {3, 5000, 602}, // 602 x 17 = 10234 bytes
        {3, 10, 10},
        {2, 5000, 787}, // 787 x 13 = 10231 bytes
        {1, 5000, 1024}, // 1024 x 9 = 9216 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.records) + " records");
        const std::string path = Write("window.pc6", SeriesArgs(c.channels, c.records));
        CPC6File file;
        ASSERT_EQ(file.OpenFile(path.c_str()), CPC6File::PC6_OK);
        EXPECT_EQ(file.GetWindowCapacity(), c.capacity);
        EXPECT_LT(DWORD(file.GetWindowCapacity()) * DWORD(file.GetLoggedSize()), CPC6File::kWindowByteLimit);
        EXPECT_EQ(file.GetWindowFirst(), 0);
        EXPECT_EQ(file.GetWindowLast(), c.capacity - 1);

        const DWORD nFirstTime = CPC6File::GetLoggedTime(file.GetLoggedRec(0));
        const long nLast = c.records - 1;
        ExpectSeriesRecord(file.GetLoggedRec(nLast), nLast, c.channels, nFirstTime);
        EXPECT_EQ(file.GetWindowLast(), nLast);
        EXPECT_EQ(file.GetWindowFirst(), nLast - c.capacity + 1);
    }
}

TEST_F(PC6FileTest, ForwardPassLoadsEachWindowOnce)
{
    const std::string path = Write("forward.pc6", SeriesArgs(3, 5000));
    CPC6File file;
    ASSERT_EQ(file.OpenFile(path.c_str()), CPC6File::PC6_OK);
    const DWORD nFirstTime = CPC6File::GetLoggedTime(file.GetLoggedRec(0));
    std::vector<long> windowStarts{file.GetWindowFirst()};
    for (long i = 0; i < 5000; ++i) {
        ExpectSeriesRecord(file.GetLoggedRec(i), i, 3, nFirstTime);
        if (file.GetWindowFirst() != windowStarts.back())
            windowStarts.push_back(file.GetWindowFirst());
    }
    // The last window is moved back to end at the last record.
    const std::vector<long> expected{0, 602, 1204, 1806, 2408, 3010, 3612, 4214, 4398};
    EXPECT_EQ(windowStarts, expected);
}

TEST_F(PC6FileTest, WindowThatCannotBeReadGivesNoRecordAndKeepsThePreviousOne)
{
    const std::string path = Write("shrinks.pc6", SeriesArgs(3, 5000));
    CPC6File file;
    ASSERT_EQ(file.OpenFile(path.c_str()), CPC6File::PC6_OK);
    const DWORD nFirstTime = CPC6File::GetLoggedTime(file.GetLoggedRec(0));

    // Another program cuts the file to its first 1000 records.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(SectionStart("record1000")));

    struct Request {
        long index;
        int code; // PC6_OK: the record is served from the window in memory
    } const requests[] = {
        {4000, CPC6File::PC6_SHORT_LOGGED}, // past the new end
        {10, CPC6File::PC6_OK},
        {700, CPC6File::PC6_SHORT_LOGGED},  // its window runs past the new end
        {601, CPC6File::PC6_OK},
        {5000, CPC6File::PC6_BAD_INDEX},
        {-1, CPC6File::PC6_BAD_INDEX},
        {0, CPC6File::PC6_OK},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.index);
        const BYTE* pRecord = file.GetLoggedRec(r.index);
        EXPECT_EQ(file.GetLastError(), r.code);
        if (r.code != CPC6File::PC6_OK) {
            EXPECT_EQ(pRecord, nullptr);
            continue;
        }
        ExpectSeriesRecord(pRecord, r.index, 3, nFirstTime);
        EXPECT_EQ(file.GetWindowFirst(), 0);
    }

    // Grown back, the file serves its records again.
    Write("shrinks.pc6", SeriesArgs(3, 5000));
    ExpectSeriesRecord(file.GetLoggedRec(4000), 4000, 3, nFirstTime);
}

TEST_F(PC6FileTest, RecordWithAForeignIdMidFileIsRefused)
{
    const std::string path = Write("ids.pc6", SeriesArgs(2, 2000) + " --bad-id 1500:X --bad-id 7:C --bad-id 1999:B");
    CPC6File file;
    ASSERT_EQ(file.OpenFile(path.c_str()), CPC6File::PC6_OK);
    const DWORD nFirstTime = CPC6File::GetLoggedTime(file.GetLoggedRec(0));

    const BYTE* pCalibration = file.GetLoggedRec(7);
    ASSERT_NE(pCalibration, nullptr);
    EXPECT_EQ(pCalibration[0], 'C');
    EXPECT_EQ(CPC6File::GetLoggedValue(pCalibration, 1), SeriesValue(7, 1));

    for (long refused : {1500L, 1999L}) {
        EXPECT_EQ(file.GetLoggedRec(refused), nullptr) << refused;
        EXPECT_EQ(file.GetLastError(), CPC6File::PC6_BAD_LOGGED_ID) << refused;
    }
    ExpectSeriesRecord(file.GetLoggedRec(1499), 1499, 2, nFirstTime);
    EXPECT_EQ(file.GetLastError(), CPC6File::PC6_OK);
    ExpectSeriesRecord(file.GetLoggedRec(1501), 1501, 2, nFirstTime);
}

TEST_F(PC6FileTest, CloseAndReopenStartAfresh)
{
    const std::string bigPath = Write("big.pc6", SeriesArgs(3, 5000));
    const std::string smallPath = Write("small.pc6", "--hp " + SeriesArgs(32, 3));
    CPC6File file;
    ASSERT_EQ(file.OpenFile(bigPath.c_str()), CPC6File::PC6_OK);
    ASSERT_NE(file.GetLoggedRec(4999), nullptr);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetNumLogged(), 0u);
    EXPECT_EQ(file.GetLoggedRec(0), nullptr);
    EXPECT_EQ(file.GetLastError(), CPC6File::PC6_BAD_INDEX);

    // A second open on the same object reads the new file's layout only.
    ASSERT_EQ(file.OpenFile(smallPath.c_str()), CPC6File::PC6_OK);
    EXPECT_EQ(file.GetNumChannels(), 32);
    EXPECT_EQ(file.GetNumLogged(), 3u);
    EXPECT_EQ(file.GetWindowCapacity(), 3);
    const DWORD nFirstTime = CPC6File::GetLoggedTime(file.GetLoggedRec(0));
    for (long i = 0; i < 3; ++i)
        ExpectSeriesRecord(file.GetLoggedRec(i), i, 32, nFirstTime);
    // Opening a broken file after a good one leaves nothing of the good one.
    const std::string brokenPath = Write("broken.pc6", "--codes 1 --series 2 --cut header:60");
    EXPECT_EQ(file.OpenFile(brokenPath.c_str()), CPC6File::PC6_BAD_FILE);
    EXPECT_EQ(file.GetNumLogged(), 0u);
    EXPECT_EQ(file.GetLoggedRec(0), nullptr);
}

} // namespace
