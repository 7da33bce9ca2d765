// The record buffer that the data-marking dialog loads a month into:
// records in file order across files, indexes out of range, and a damaged
// file that leaves the buffer as it was.

#include "tests/reports/model/ReptItemTestSupport.h"

#include "reports/model/CReptDataBuf.h"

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
