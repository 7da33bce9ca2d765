// The archive record of a logger channel: today's layout byte for byte,
// every older version, and the records a damaged file holds.

#include "drivers/korvane/loggers/C420maConfig.h"

#include "ConfigRecordBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cfgbytes;

// A channel with a value in every saved field.
Channel FullChannel()
{
    Channel c;
    c.channel = 17;
    c.nids = {0x100001, 0x9B0000, 0x30000};
    c.outLow = -1.5;
    c.outHigh = 42.0;
    c.working = 250.0;
    c.inLow = 4.0;
    c.inHigh = 20.0;
    c.type = 0;
    c.stored[0] = 249.0;
    c.stored[1] = -1.0;
    c.stored[2] = 41.0;
    c.stored[3] = 3.0;
    c.stored[4] = 19.0;
    c.flow = {1, 3.33, 2.5, 0.75};
    c.logged = 2;
    c.sdi12 = 9;
    c.selector = 3;
    c.outputTime = 45;
    c.extra = 6.25;
    c.valueB = {0, 1263565800, 11.5};
    c.valueA = {2, 1263569400, -7.0};
    c.extraInt = 4;
    c.lookup = {{0.0f, 1.0f}, {10.0f, 31.5f}};
    c.nodes = {0xA1, 0xB2};
    c.secondChannel = 21;
    c.second[0] = 57.0;
    c.second[1] = 1.0;
    c.second[2] = 2.0;
    c.second[3] = 3.0;
    c.second[4] = 4.0;
    return c;
}

void ExpectSavedFields(const Channel& want, const C420maConfig& got, int version)
{
    SCOPED_TRACE(version);
    EXPECT_EQ(static_cast<int>(want.channel), got.m_nChannel);
    ASSERT_EQ(version < 7 ? 1 : static_cast<int>(want.nids.size()), got.GetNumParm());
    for (int i = 0; i < got.GetNumParm(); ++i)
        EXPECT_EQ(want.nids[static_cast<size_t>(i)], got.GetParmNIDAt(i));
    EXPECT_DOUBLE_EQ(want.outLow, got.m_Scaling.dOutLow);
    EXPECT_DOUBLE_EQ(want.outHigh, got.m_Scaling.dOutHigh);
    EXPECT_DOUBLE_EQ(want.working, got.m_Scaling.dWorking);
    const C420maConfig defaults;
    EXPECT_DOUBLE_EQ(version >= 4 ? want.inLow : defaults.m_Scaling.dInLow, got.m_Scaling.dInLow);
    EXPECT_DOUBLE_EQ(version >= 4 ? want.inHigh : defaults.m_Scaling.dInHigh, got.m_Scaling.dInHigh);
    EXPECT_DOUBLE_EQ(version >= 5 ? want.stored[0] : 120.0, got.m_StoredScaling.dWorking);
    EXPECT_DOUBLE_EQ(version >= 5 ? want.stored[4] : 100.0, got.m_StoredScaling.dInHigh);
    EXPECT_EQ(version >= 3 ? want.flow.kind : 0, got.m_Level2Flow.m_nKind);
    EXPECT_DOUBLE_EQ(version >= 3 ? want.flow.k : 0.0, got.m_Level2Flow.m_dK);
    EXPECT_EQ(version >= 6 ? want.logged : 0u, got.m_dwLoggedValue);
    EXPECT_EQ(version >= 8 ? want.sdi12 : 0u, got.m_dwSDI12Kind);
    EXPECT_EQ(version >= 8 ? want.selector : 0u, got.m_dwOutputSelector);
    EXPECT_EQ(version >= 8 ? want.outputTime : 10u, got.m_dwOutputTime);
    EXPECT_DOUBLE_EQ(version >= 9 ? want.extra : 0.0, got.m_dExtraValue);
    EXPECT_DOUBLE_EQ(version >= 10 ? want.valueA.value : 0.0, got.m_ValueA.GetValue());
    EXPECT_DOUBLE_EQ(version >= 10 ? want.valueB.value : 0.0, got.m_ValueB.GetValue());
    EXPECT_EQ(version >= 10 ? want.valueB.status : 2u, got.m_ValueB.GetStatus());
    EXPECT_EQ(version >= 12 ? want.extraInt : -1, got.m_nExtraInt);
    EXPECT_EQ(version >= 13 ? 2 : 0, got.m_LookupTable.GetSize());
    EXPECT_EQ(version >= 14 ? 2 : 0, got.m_NodeList.GetSize());
    EXPECT_EQ(version >= 15 ? want.secondChannel : 0u, got.m_dwSecondChannel);
    EXPECT_DOUBLE_EQ(version >= 15 ? want.second[0] : 56.0, got.m_Scaling2.dWorking);
    EXPECT_DOUBLE_EQ(version >= 15 ? want.second[4] : 100.0, got.m_Scaling2.dInHigh);
}

TEST(ChannelRecord, EveryVersionLoadsWithTheDefaultsOfWhatItLacks)
{
    const Channel want = FullChannel();
    for (int version = 1; version <= C420maConfig::RecordVersion; ++version) {
        C420maConfig entry;
        ASSERT_EQ(-1, LoadFailure(entry, ChannelRecord(want, version))) << version;
        ExpectSavedFields(want, entry, version);
    }
}

TEST(ChannelRecord, StoresTodaysLayoutAndRoundTripsByteForByte)
{
    const Bytes expected = ChannelRecord(FullChannel(), C420maConfig::RecordVersion);
    C420maConfig entry;
    ASSERT_EQ(-1, LoadFailure(entry, expected));
    EXPECT_EQ(expected, Stored(entry));

    C420maConfig fresh;
    EXPECT_EQ(ChannelRecord(Channel{}, C420maConfig::RecordVersion), Stored(fresh));
}

TEST(ChannelRecord, FieldsTheRecordDoesNotHoldKeepTheirValues)
{
    C420maConfig entry;
    entry.m_dwSpare = 5;
    entry.m_Words.Add(8);
    entry.m_dwSetupDone = 1;
    entry.m_dwConflictMark = 1;
    ASSERT_EQ(-1, LoadFailure(entry, ChannelRecord(FullChannel(), 15)));
    EXPECT_EQ(5u, entry.m_dwSpare);
    EXPECT_EQ(1, entry.m_Words.GetSize());
    EXPECT_EQ(1u, entry.m_dwSetupDone);
    EXPECT_EQ(1u, entry.m_dwConflictMark);
}

// A channel with its own values, to see that a refused record leaves it
// alone.
class RefusedChannel : public ::testing::Test {
protected:
    RefusedChannel()
    {
        Channel c;
        c.channel = 3;
        c.nids = {0x55, 0x66};
        c.outHigh = 77.0;
        c.lookup = {{1.0f, 2.0f}};
        EXPECT_EQ(-1, LoadFailure(entry, ChannelRecord(c, 15)));
        before = Stored(entry);
    }
    void ExpectUnchanged() { EXPECT_EQ(before, Stored(entry)); }

    C420maConfig entry;
    Bytes before;
};

TEST_F(RefusedChannel, UnknownVersions)
{
    for (std::uint32_t version : {0u, 16u, 0xFFFFFFFFu}) {
        Bytes bytes = ChannelRecord(FullChannel(), 15);
        bytes = Patched(bytes, 0, version);
        EXPECT_EQ(CArchiveException::badSchema, LoadFailure(entry, bytes)) << version;
        ExpectUnchanged();
    }
}

TEST_F(RefusedChannel, EveryTruncation)
{
    const Bytes whole = ChannelRecord(FullChannel(), 15);
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_NE(-1, LoadFailure(entry, cut)) << length;
        ExpectUnchanged();
    }
}

TEST_F(RefusedChannel, CountsAndIndexesOutOfRange)
{
    struct Case {
        const char* what;
        Channel channel;
        int cause;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change, int cause) {
        Channel c = FullChannel();
        change(c);
        cases.push_back({what, c, cause});
    };
    add("4-20 mA input past the table", [](Channel& c) { c.channel = 28; }, CArchiveException::badIndex);
    add("negative mV input", [](Channel& c) { c.type = 1; c.channel = 0xFFFFFFFF; }, CArchiveException::badIndex);
    add("second input past the table", [](Channel& c) { c.type = 26; c.secondChannel = 28; },
        CArchiveException::badIndex);
    add("second input of a two-input channel", [](Channel& c) { c.type = 25; c.secondChannel = 0x80000000; },
        CArchiveException::badIndex);
    add("256 parameters", [](Channel& c) { c.nids.assign(256, 0x7F0000); }, CArchiveException::badIndex);
    add("256 nodes", [](Channel& c) { c.nodes.assign(256, 1); }, CArchiveException::badIndex);
    add("256 lookup rows", [](Channel& c) { c.lookup.assign(256, LookupRow{1.0f, 1.0f}); },
        CArchiveException::badIndex);
    for (const Case& c : cases) {
        EXPECT_EQ(c.cause, LoadFailure(entry, ChannelRecord(c.channel, 15))) << c.what;
        ExpectUnchanged();
    }
}

TEST_F(RefusedChannel, HugeCountsAreRefusedBeforeAnythingIsRead)
{
    Bytes bytes = ChannelRecord(FullChannel(), 15);
    // The NID list follows the logged value, where a version-6 record
    // ends. Its count becomes the escape 0xFFFF and a 32-bit count of four
    // billion.
    const size_t nidCount = ChannelRecord(FullChannel(), 6).size();
    Bytes huge(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nidCount));
    U16(huge, 0xFFFF);
    U32(huge, 0xFFFFFFF0u);
    EXPECT_EQ(CArchiveException::badIndex, LoadFailure(entry, huge));
    ExpectUnchanged();
}

TEST(ChannelRecord, PortsAndAddressesBeyondTheTableStillLoad)
{
    // Only analog inputs index the table: serial ports, SDI-12 addresses,
    // node addresses and calculated channels keep any number.
    for (int type : {3, 8, 11, 12, 15, 20}) {
        Channel c;
        c.type = type;
        c.channel = 200;
        C420maConfig entry;
        EXPECT_EQ(-1, LoadFailure(entry, ChannelRecord(c, 15))) << type;
        EXPECT_EQ(200, entry.m_nChannel);
    }
}

} // namespace
