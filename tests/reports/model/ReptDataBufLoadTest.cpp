// The record buffer that the data-marking dialog loads a month into:
// records in file order across files, indexes out of range, and a damaged
// file that leaves the buffer as it was; the chart series a standard buffer
// makes from its samples, and the room a report load decodes records into.

#include "tests/reports/model/ReptItemTestSupport.h"
#include "tests/core/StatisticsExpect.h"

#include "reports/model/CReptDataBuf.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

class ReptDataBufTest : public ReptItemTest {};

namespace {

constexpr time_t kMay = 1777593600 + 86400;

CTimeStampData Record(const CReptDataBuf& buffer, int i)
{
    CTimeStampData sample;
    buffer.GetRecord(i, sample);
    return sample;
}

} // namespace

TEST_F(ReptDataBufTest, RecordsLoadInFileOrderAndIndexesOutOfRangeReadAsNotValid)
{
    const std::string first = WriteMonth(2026, 5, {Sample(kMay + 900, 2.0, 0x40), Sample(kMay, 1.0)});
    const std::string second = WriteMonth(2026, 6, {Sample(kMay + 1800, 3.0, 0x88)});
    CReptDataBuf buffer;
    ASSERT_TRUE(buffer.LoadDataFiles({first.c_str(), second.c_str()}));
    ASSERT_EQ(buffer.GetCount(), 3);
    EXPECT_EQ(Record(buffer, 0).GetValue(), 2.0);
    EXPECT_EQ(Record(buffer, 0).GetStatus(), 0x40u);
    EXPECT_EQ(Record(buffer, 1).GetValue(), 1.0);
    EXPECT_EQ(Record(buffer, 2).GetStatus(), 0x88u);

    for (int i : {-1, 3, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Record(buffer, i).IsInvalid());
        EXPECT_FALSE(buffer.SetRecord(Sample(kMay, 9.0), i));
    }
    EXPECT_TRUE(buffer.SetRecord(Sample(kMay, 9.0, 0x80), 2));
    EXPECT_EQ(Record(buffer, 2).GetValue(), 9.0);
}

TEST_F(ReptDataBufTest, AFileThatCannotBeReadLeavesTheBufferAsItWasAndIsNamed)
{
    const std::string good = WriteMonth(2026, 5, {Sample(kMay, 1.0)});
    const std::string plain = project.Folder() + "plain.qdt";
    std::ofstream(plain) << "not a data file\n";
    CReptDataBuf buffer;
    ASSERT_TRUE(buffer.Allocate(CReptDataBuf::ModeStandard, 1));
    ASSERT_TRUE(buffer.AddRecord(Sample(kMay, 5.0)));
    EXPECT_FALSE(buffer.LoadDataFiles({good.c_str(), plain.c_str()}));
    EXPECT_EQ(buffer.GetCount(), 1);
    EXPECT_EQ(std::string(buffer.GetLastError().GetString()), "Unable to open data file '" + plain + "'.");
}

// A standard buffer's chart series are made from its samples when first
// asked for, whichever way the samples came in, and take the samples added
// after that as well.
TEST_F(ReptDataBufTest, ChartSeriesHoldEverySampleWhenFirstAskedForAndAfter)
{
    CReptDataBuf buffer;
    ASSERT_TRUE(buffer.Allocate(CReptDataBuf::ModeStandard, 4));
    ASSERT_TRUE(buffer.AddRecord(Sample(kMay, 1.0)));
    CTimeStampData* room = buffer.AppendSpace(2);
    room[0] = Sample(kMay + 60, 2.0);
    room[1] = Sample(kMay + 120, 3.0);
    ASSERT_TRUE(buffer.CommitAppend(2));
    CMySRGDynData* values = buffer.GetValueSeries(0);
    CMySRGDynData* times = buffer.GetTimeSeries();
    ASSERT_NE(values, nullptr);
    ASSERT_NE(times, nullptr);
    ASSERT_TRUE(buffer.AddRecord(Sample(kMay + 180, 4.0)));
    ASSERT_EQ(values->GetSize(), 4);
    ASSERT_EQ(times->GetSize(), 4);
    CLocalClock clock;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values->GetValue(i), 1.0 + i);
        EXPECT_DOUBLE_EQ(times->GetValue(i), ToOleDate(CTime(static_cast<__time64_t>(kMay + 60 * i)), clock));
    }
    EXPECT_EQ(buffer.GetSeriesStats(0)->GetCount(), 4);
}

// The series read the samples in place, yet stay as they were made: a
// sample changed afterwards, a value changed on the chart, a new load and
// the buffer's end leave each side as it was.
TEST_F(ReptDataBufTest, ChartSeriesStayAsMadeWhateverTheBufferDoesAfter)
{
    CLocalClock clock;
    const auto oleDate = [&clock](time_t t) { return ToOleDate(CTime(static_cast<__time64_t>(t)), clock); };
    auto buffer = std::make_unique<CReptDataBuf>();
    ASSERT_TRUE(buffer->Allocate(CReptDataBuf::ModeStandard, 4));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(buffer->AddRecord(Sample(kMay + 60 * i, 1.0 + i)));
    std::unique_ptr<CMySRGDynData> times(buffer->Detach(CReptDataBuf::kTimeSeries));
    std::unique_ptr<CMySRGDynData> values(buffer->Detach(0));
    ASSERT_NE(times, nullptr);
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->IsShowingSamples());

    // A flag changed alone, then a time and a value.
    ASSERT_TRUE(buffer->SetRecord(Sample(kMay, 1.0, 0x80), 0));
    ASSERT_TRUE(buffer->SetRecord(Sample(kMay + 30, 9.0), 1));
    EXPECT_EQ(Record(*buffer, 1).GetValue(), 9.0);
    EXPECT_EQ(Record(*buffer, 0).GetStatus(), 0x80u);
    EXPECT_EQ(values->GetValue(1), 2.0);
    EXPECT_EQ(times->GetValue(1), oleDate(kMay + 60));

    values->SetValueAt(2, 7.0);
    EXPECT_FALSE(values->IsShowingSamples());
    EXPECT_EQ(values->GetValue(2), 7.0);
    EXPECT_EQ(Record(*buffer, 2).GetValue(), 3.0);

    // The buffer loads anew, then goes: the chart's series still read the
    // first load.
    ASSERT_TRUE(buffer->Allocate(CReptDataBuf::ModeStandard, 2));
    ASSERT_TRUE(buffer->AddRecord(Sample(kMay, 50.0)));
    buffer.reset();
    ASSERT_EQ(times->GetSize(), 3);
    ASSERT_EQ(values->GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(times->GetValue(i), oleDate(kMay + 60 * i));
        EXPECT_EQ(values->GetValue(i), i == 2 ? 7.0 : 1.0 + i);
    }
}

// The room a reader decodes records into: what it keeps becomes samples,
// what the buffer has no room for is refused, the rest is never a sample.
TEST_F(ReptDataBufTest, RoomForDecodedRecordsKeepsWhatFitsAndNothingElse)
{
    CReptDataBuf buffer;
    ASSERT_TRUE(buffer.Allocate(CReptDataBuf::ModeStandard, 3));
    CTimeStampData* room = buffer.AppendSpace(CReptDataBuf::kAppendBlock);
    for (int i = 0; i < CReptDataBuf::kAppendBlock; ++i)
        room[i] = Sample(kMay + 60 * i, i);
    ASSERT_TRUE(buffer.CommitAppend(1));
    EXPECT_EQ(buffer.GetCount(), 1);
    EXPECT_EQ(buffer.GetRecords().size(), 1u);

    room = buffer.AppendSpace(CReptDataBuf::kAppendBlock);
    room[0] = Sample(kMay + 60, 5.0);
    room[1] = Sample(kMay + 120, 6.0);
    room[2] = Sample(kMay + 180, 7.0);
    EXPECT_FALSE(buffer.CommitAppend(3));
    ASSERT_EQ(buffer.GetCount(), 3);
    EXPECT_EQ(Record(buffer, 2).GetValue(), 6.0);
    EXPECT_TRUE(Record(buffer, 3).IsInvalid());
    EXPECT_EQ(buffer.GetSeriesStats(0)->GetCount(), 3);
    EXPECT_DOUBLE_EQ(buffer.GetSeriesStats(0)->GetSum(), 11.0);
    EXPECT_EQ(buffer.GetTimeSeries()->GetSize(), 3);

    buffer.AppendSpace(1)[0] = Sample(kMay + 240, 8.0);
    EXPECT_FALSE(buffer.CommitAppend(1));
    EXPECT_TRUE(buffer.CommitAppend(0));
    EXPECT_EQ(buffer.GetCount(), 3);
    EXPECT_EQ(buffer.GetValueSeries(0)->GetSize(), 3);
}

// Blocks of decoded records kept through the screened commit, with or
// without the lean commit of blocks that rise cleanly tried first as the
// loader does, must leave the samples and every running figure of the
// statistics bit for bit as adding each record that passes one by one:
// across block ends, gaps, repeated and backward times, values that are no
// number, flagged and not-valid records and a buffer that fills.
TEST_F(ReptDataBufTest, ScreenedAndRisingBlocksKeepAndCountAsAddingEachRecord)
{
    const double nan = std::nan("");
    const auto minutes = [](time_t first, int count, double base, double step) {
        std::vector<CTimeStampData> records;
        for (int i = 0; i < count; ++i)
            records.push_back(Sample(first + 60 * i, base + step * i * i - 1e15 * (i % 3 == 1)));
        return records;
    };
    std::vector<CTimeStampData> repeatAtStart = minutes(kMay + 20000, 30, 7.0, -0.37);
    repeatAtStart[0] = Sample(kMay + 60 * 39, 1.0);
    std::vector<CTimeStampData> gapsAndFaults = minutes(kMay + 90000, 50, -3.0, 0.11);
    gapsAndFaults[5] = Sample(kMay + 90000 + 60 * 4, 2.0);
    gapsAndFaults[9] = Sample(kMay + 100, 3.0);
    gapsAndFaults[12] = Sample(kMay + 90000 + 60 * 12, nan);
    gapsAndFaults[13] = Sample(kMay + 90000 + 60 * 13, -HUGE_VAL);
    gapsAndFaults[20] = Sample(kMay + 90000 + 60 * 20, -1e18, CTimeStampData::kSuspect);
    gapsAndFaults[21] = Sample(kMay + 90000 + 60 * 21, 1e18, CTimeStampData::kNotValid);
    gapsAndFaults[30] = Sample(kMay + 90000 + 60 * 30, 4.0, CTimeStampData::kNoComm);
    std::vector<CTimeStampData> flaggedOnly = minutes(kMay + 200000, 40, 1.0, 0.5);
    flaggedOnly[17] = Sample(kMay + 200000 + 60 * 17, -50.0, CTimeStampData::kBad);
    flaggedOnly[30] = Sample(kMay + 200000 + 60 * 30, 1e9, CTimeStampData::kSuspect);
    const std::vector<std::vector<CTimeStampData>> blocks = {
        minutes(kMay, 40, 0.1, 0.013), repeatAtStart, gapsAndFaults, flaggedOnly, minutes(kMay + 400000, 1, 9.0, 0.0),
        minutes(kMay + 500000, 64, 1.0 / 3, 1e-3),
    };
    int total = 0;
    for (const auto& block : blocks)
        total += static_cast<int>(block.size());

    // The order filter of one file and the flag of a value that is no number.
    struct CScreen {
        __time64_t previous = 1;
        bool operator()(CTimeStampData& rec)
        {
            if (!std::isfinite(rec.GetValue()))
                rec.SetNoData();
            if (rec.GetTime().GetTime() <= previous)
                return false;
            previous = rec.GetTime().GetTime();
            return true;
        }
    };
    for (const int capacity : {total, 150}) {
        CReptDataBuf one;
        ASSERT_TRUE(one.Allocate(CReptDataBuf::ModeStandard, capacity));
        CScreen oneScreen;
        for (const auto& block : blocks)
            for (CTimeStampData rec : block)
                if (oneScreen(rec))
                    one.AddRecord(rec);
        for (const bool bRisingFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "capacity " << capacity << ", rising first " << bRisingFirst);
            CReptDataBuf buffer;
            ASSERT_TRUE(buffer.Allocate(CReptDataBuf::ModeStandard, capacity));
            CScreen screen;
            int rising = 0;
            bool bFull = false;
            std::size_t screened = 0;
            for (std::size_t b = 0; b < blocks.size() && !bFull; ++b, ++screened) {
                const int n = static_cast<int>(blocks[b].size());
                std::copy(blocks[b].begin(), blocks[b].end(), buffer.AppendSpace(n));
                if (bRisingFirst && buffer.CommitRising(n, screen.previous)) {
                    screen.previous = blocks[b].back().GetTime().GetTime();
                    ++rising;
                    continue;
                }
                bFull = !buffer.CommitScreened(n, screen);
            }
            EXPECT_EQ(bFull, capacity < total);
            // The block that filled the buffer was screened to its end.
            CScreen whole;
            for (std::size_t b = 0; b < screened; ++b)
                for (CTimeStampData rec : blocks[b])
                    whole(rec);
            EXPECT_EQ(screen.previous, whole.previous);
            // The blocks that rise cleanly within the room, and no other.
            EXPECT_EQ(rising, bRisingFirst ? (capacity < total ? 1 : 4) : 0);
            ASSERT_EQ(buffer.GetCount(), one.GetCount());
            for (int i = 0; i < one.GetCount(); ++i) {
                const CTimeStampData got = Record(buffer, i);
                const CTimeStampData want = Record(one, i);
                ASSERT_EQ(got.GetStatus(), want.GetStatus()) << i;
                ASSERT_EQ(got.GetTime().GetTime(), want.GetTime().GetTime()) << i;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got.GetValue()), std::bit_cast<std::uint64_t>(want.GetValue()))
                    << i;
            }
            ExpectSameTally(buffer.GetSeriesStats(0)->GetTally(), one.GetSeriesStats(0)->GetTally());
        }
    }
}
