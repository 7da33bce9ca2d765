// The record buffer that the data-marking dialog loads a month into:
// records in file order across files, indexes out of range, and a damaged
// file that leaves the buffer as it was; the chart series a standard buffer
// makes from its samples, and the room a report load decodes records into.

#include "tests/reports/model/ReptItemTestSupport.h"

#include "reports/model/CReptDataBuf.h"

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
