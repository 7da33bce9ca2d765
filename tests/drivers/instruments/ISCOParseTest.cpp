// The ISCO raw upload files parsed into the data storage and the queues:
// periodic partitions of 1- and 2-byte samples, event records, the fill
// count of the last block, missing samples, samples already stored, files
// cut short, and the partition NID list detection builds.

#include "ISCOTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include <ostream>

namespace {

using namespace iscotest;

constexpr long kISCOBase = 1718409600L; // kJune15Minutes

struct ISCOExpect {
    int index; // position among the stored samples
    long offset;
    double value;
};

struct ISCOParseCase {
    const char* name;
    PartitionLayout partition;
    DWORD nid;
    int firstBlockInFile;
    std::vector<std::array<BYTE, 132>> blocks;
    long storedUpTo; // newest stored time before the parse, as an offset; none when negative
    int rainUnit;
    BOOL result;
    int error;
    size_t count;
    std::vector<ISCOExpect> expects;
};

void PrintTo(const ISCOParseCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<DWORD> ISCOWords(int nCount, DWORD first)
{
    std::vector<DWORD> words;
    for (int i = 0; i < nCount; ++i)
        words.push_back(first + static_cast<DWORD>(i));
    return words;
}

const DWORD kISCO15 = 15;

std::vector<ISCOParseCase> ISCOParseCases()
{
    std::vector<ISCOParseCase> cases;
    // 62 two-byte samples fill a block (bytes 8 to 131); the last block's
    // fill count 10 ends it at byte 14: three samples.
    cases.push_back({"level two blocks, last filled to three samples",
                     {"Level", 0, 2, kISCO15, 1, 10},
                     0x003C0000,
                     0,
                     {PeriodicBlock(kJune15Minutes, ISCOWords(62, 1000), 2),
                      PeriodicBlock(kJune15Minutes + 62 * kISCO15, ISCOWords(62, 2000), 2)},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     65,
                     {{0, 0, 0.1}, {61, 61 * 900, 0.1061}, {62, 62 * 900, 0.2}, {64, 64 * 900, 0.2002}}});
    // 123 one-byte samples fill a block; fill 6 ends the last at byte 10.
    cases.push_back({"pH one-byte samples",
                     {"pH", 0, 1, kISCO15, 1, 6},
                     0x00120000,
                     0,
                     {PeriodicBlock(kJune15Minutes, std::vector<DWORD>(123, 72), 1),
                      PeriodicBlock(kJune15Minutes + 123 * kISCO15, {70, 71, 99}, 1)},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     125,
                     {{0, 0, 7.2}, {122, 122 * 900, 7.2}, {123, 123 * 900, 7.0}, {124, 124 * 900, 7.1}}});
    cases.push_back({"a missing temperature repeats the one before",
                     {"Temp", 0, 2, kISCO15, 0, 10},
                     0x00030000,
                     0,
                     {PeriodicBlock(kJune15Minutes, {650, 0xFF00, 660}, 2)},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     3,
                     {{0, 0, 25.0}, {1, 900, 25.0}, {2, 1800, 26.0}}});
    cases.push_back({"rain counts of ten with rain unit 0",
                     {"Rainfall", 0, 1, kISCO15, 0, 6},
                     0x002D0002,
                     0,
                     {PeriodicBlock(kJune15Minutes, {0x85, 0x03}, 1)},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     2,
                     {{0, 0, 0.5}, {1, 900, 0.03}}});
    cases.push_back({"velocity in feet per second",
                     {"Velocity", 0, 2, 5, 0, 8},
                     0x003E0003,
                     0,
                     {PeriodicBlock(kJune15Minutes, {32511 + 1500, 32511 - 250}, 2)},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     2,
                     {{0, 0, 1.5}, {1, 300, -0.25}}});
    // Three records below the fill count; the fourth lies past it.
    cases.push_back({"event records up to the fill count",
                     {"Sample Ev", 1, 4, 0, 0, 12},
                     0x007A0000,
                     0,
                     {EventBlock({{0, 1}, {15, 2}, {70000, 3}, {90, 9}})},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     3,
                     {{0, 0, 1}, {1, 900, 2}, {2, 70000L * 60, 3}}});
    cases.push_back({"event partition of another width",
                     {"Sample Ev", 1, 2, 0, 0, 12},
                     0x007A0000,
                     0,
                     {EventBlock({{0, 1}})},
                     -1,
                     0,
                     FALSE,
                     13,
                     0,
                     {}});
    cases.push_back({"samples already stored are skipped",
                     {"Level", 0, 2, kISCO15, 0, 14},
                     0x003C0000,
                     0,
                     {PeriodicBlock(kJune15Minutes, {1, 2, 3, 4, 5}, 2)},
                     2 * 900,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     2,
                     {{0, 3 * 900, 0.0004}, {1, 4 * 900, 0.0005}}});
    cases.push_back({"nothing new",
                     {"Level", 0, 2, kISCO15, 0, 14},
                     0x003C0000,
                     0,
                     {PeriodicBlock(kJune15Minutes, {1, 2, 3, 4, 5}, 2)},
                     4 * 900,
                     0,
                     FALSE,
                     PARMSRC_NO_NEW_DATA,
                     0,
                     {}});
    // The status says block 2 is the newest but the upload lost it: what
    // came is stored and the parse fails.
    cases.push_back({"a file cut short keeps what it held",
                     {"Level", 0, 2, kISCO15, 2, 14},
                     0x003C0000,
                     0,
                     {PeriodicBlock(kJune15Minutes, ISCOWords(62, 1), 2),
                      PeriodicBlock(kJune15Minutes + 62 * kISCO15, ISCOWords(62, 100), 2)},
                     -1,
                     0,
                     FALSE,
                     13,
                     124,
                     {{123, 123 * 900, 0.0161}}});
    cases.push_back({"an incremental upload starts at its first block",
                     {"Level", 0, 2, kISCO15, 6, 6},
                     0x003C0000,
                     5,
                     {PeriodicBlock(kJune15Minutes, ISCOWords(62, 1), 2), PeriodicBlock(kJune15Minutes + 62 * kISCO15, {7}, 2)},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     63,
                     {{62, 62 * 900, 0.0007}}});
    // Fill counts past the block stop at its end: nothing outside it is
    // read.
    cases.push_back({"a fill count past the block",
                     {"pH", 0, 1, kISCO15, 0, 255},
                     0x00120000,
                     0,
                     {PeriodicBlock(kJune15Minutes, std::vector<DWORD>(124, 50), 1)},
                     -1,
                     0,
                     TRUE,
                     PARMSRC_OK,
                     124,
                     {{123, 123 * 900, 5.0}}});
    return cases;
}

class ISCOParseTest : public ISCOTest, public ::testing::WithParamInterface<ISCOParseCase> {};

TEST_P(ISCOParseTest, StoresTheBlocksSamples)
{
    const ISCOParseCase& c = GetParam();
    CISCO6700ParmSrc source;
    SetUp(source, {c.partition}, {c.nid});
    source.GetConfig().m_Device.m_Record[3] = static_cast<BYTE>(c.rainUnit);
    source.GetConfig().GetPartition(0)->m_nFirstBlockInFile = c.firstBlockInFile;
    WriteRawFile(rawPath, StatusRecord(c.partition, 0), c.blocks);
    if (c.storedUpTo >= 0)
        storage.lastTimes[0] = kISCOBase + c.storedUpTo;

    EXPECT_EQ(source.parseLogData(&storage, "/tmp/isco.qpr", nullptr, rawPath.c_str(), 0), c.result);
    EXPECT_EQ(source.GetLastError(), c.error);
    ASSERT_EQ(storage.stored.size(), c.count);
    for (const ISCOExpect& e : c.expects) {
        SCOPED_TRACE(e.index);
        const auto& stored = storage.stored.at(static_cast<size_t>(e.index));
        EXPECT_EQ(stored.parmIndex, 0);
        EXPECT_EQ(stored.time, kISCOBase + e.offset);
        EXPECT_NEAR(stored.value, e.value, 1e-9);
    }
    if (c.count > 0) {
        EXPECT_EQ(storage.closes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ISCOParseTest, ::testing::ValuesIn(ISCOParseCases()));

class ISCOQueueParseTest : public ISCOTest {};

// A queue of capacity 8 holds seven: the periodic parser stops there and
// says so; the event parser reads on and queues nothing more.
TEST_F(ISCOQueueParseTest, AFullQueueStopsWithItsError)
{
    CISCO6700ParmSrc source;
    SetUp(source, {{"Level", 0, 2, kISCO15, 0, 24}, {"Sample Ev", 1, 4, 0, 0, 40}}, {0x003C0000, 0x007A0000});

    WriteRawFile(rawPath, StatusRecord({"Level", 0, 2, kISCO15, 0, 24}, 0),
                 {PeriodicBlock(kJune15Minutes, ISCOWords(10, 1), 2)});
    EXPECT_FALSE(source.parseLogDataToQueue(rawPath.c_str(), CTime(kISCOBase + 900), 0));
    EXPECT_EQ(source.GetLastError(), PARMSRC_QUEUE_FULL);
    CTimeStampData sample;
    ASSERT_TRUE(source.GetLogDataQ(0)->Pop(sample));
    EXPECT_EQ(sample.GetTime().GetTime(), kISCOBase + 2 * 900); // the newest held is skipped
    EXPECT_NEAR(sample.GetValue(), 0.0003, 1e-9);

    std::vector<std::pair<DWORD, BYTE>> events;
    for (BYTE i = 0; i < 10; ++i)
        events.emplace_back(i * 15U, i);
    WriteRawFile(rawPath, StatusRecord({"Sample Ev", 1, 4, 0, 0, 40}, 1), {EventBlock(events)});
    EXPECT_FALSE(source.parseLogDataToQueue(rawPath.c_str(), CTime(0), 1));
    EXPECT_EQ(source.GetLastError(), PARMSRC_QUEUE_FULL);
    int nQueued = 0;
    while (source.GetLogDataQ(1)->Pop(sample))
        ++nQueued;
    EXPECT_EQ(nQueued, 7);
}

class ISCONIDListTest : public ISCOTest {};

TEST_F(ISCONIDListTest, LevelsAfterTheFirstAreSecondLevels)
{
    CISCO6700ParmSrc source;
    SetUp(source, {{"Level"}, {"Velocity"}, {"Level2"}, {"LEVEL 3"}, {"Sample Ev", 1, 4}},
          {0x003C0000, 0x003E0003, 0x007C0000, 0x007C0000, 0x007A0000});
    CDWordArray nids;
    ASSERT_TRUE(source.BuildPartitionNIDList(nids, source.GetConfig()));
    std::vector<DWORD> got;
    for (int i = 0; i < nids.GetSize(); ++i)
        got.push_back(nids.GetAt(i));
    // The flow computation's own NIDs, when it adds any, come after the
    // partitions'.
    ASSERT_GE(got.size(), 5U);
    got.resize(5);
    EXPECT_EQ(got, (std::vector<DWORD>{0x003C0000, 0x003E0003, 0x007C0000, 0x007C0000, 0x007A0000}));
    EXPECT_TRUE(shell.DiagHas("Parition no3: Name:'LEVEL 3   ';LogType:0; MemSize:100; DataWidth:2; LogIntvSec:900"));
}

TEST_F(ISCONIDListTest, RefusesUnknownPartitionsAndMoreThan32)
{
    CISCO6700ParmSrc source;
    CDWordArray nids;
    // Every unknown partition is refused, not only the run's first.
    for (int i = 0; i < 2; ++i) {
        SetUp(source, {{"Level"}, {"Gizmo"}}, {0x003C0000, 0x003E0003});
        shell.boxes.clear();
        EXPECT_FALSE(source.BuildPartitionNIDList(nids, source.GetConfig()));
        EXPECT_TRUE(shell.Showed("Unrecognized memory partition description: 'Gizmo     '."));
    }

    std::vector<PartitionLayout> many(33, PartitionLayout{"Level"});
    std::vector<DWORD> manyNIDs(33, 0x003C0000);
    SetUp(source, many, manyNIDs);
    EXPECT_FALSE(source.BuildPartitionNIDList(nids, source.GetConfig()));
    EXPECT_EQ(nids.GetSize(), 0);
    EXPECT_TRUE(shell.Showed("Too many memory partitions: 33 (at most 32)."));

    many.resize(32);
    manyNIDs.resize(32);
    SetUp(source, many, manyNIDs);
    EXPECT_TRUE(source.BuildPartitionNIDList(nids, source.GetConfig()));
    EXPECT_GE(nids.GetSize(), 32);
}

} // namespace

namespace {

using namespace iscotest;

class ISCOChosenPartitionTest : public ISCOTest {};

// A project that keeps only some partitions: each partition's samples go to
// the parameter chosen for it, not to the one at the partition's number.
TEST_F(ISCOChosenPartitionTest, SamplesGoToThePartitionsOwnParameter)
{
    CISCO6700ParmSrc source;
    const std::vector<PartitionLayout> layouts{{"Level", 0, 2, 15, 0, 6}, {"pH", 0, 1, 15, 0, 6}};
    SetUp(source, layouts, {0x003C0000, 0x00120000});
    CDWordArray chosen;
    chosen.Add(0x00120000);
    ASSERT_TRUE(source.buildDeviceParmList(chosen, 4));
    ASSERT_EQ(source.GetParmDataCount(), 1);

    WriteRawFile(rawPath, StatusRecord(layouts[1], 1), {PeriodicBlock(kJune15Minutes, {70, 71}, 1)});
    EXPECT_TRUE(source.parseLogData(&storage, "/tmp/isco.qpr", nullptr, rawPath.c_str(), 1));
    ASSERT_EQ(storage.stored.size(), 2U);
    EXPECT_EQ(storage.stored[0].parmIndex, 0);
    EXPECT_NEAR(storage.stored[1].value, 7.1, 1e-9);

    // The unchosen partition stores nothing anywhere.
    WriteRawFile(rawPath, StatusRecord(layouts[0], 0), {PeriodicBlock(kJune15Minutes, {5}, 2)});
    EXPECT_FALSE(source.parseLogData(&storage, "/tmp/isco.qpr", nullptr, rawPath.c_str(), 0));
    EXPECT_EQ(storage.stored.size(), 2U);
}

} // namespace
