#include "core/CTimeStampData.h"
#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace archivebytes;

namespace {

TEST(TimeStampData, DefaultsFlagsAndGoodTest)
{
    CTimeStampData sample;
    EXPECT_EQ(sample.GetStatus(), 0u);
    EXPECT_EQ(sample.GetTime().GetTime(), 0);
    EXPECT_EQ(sample.GetValue(), -1.0);
    EXPECT_TRUE(sample.IsGood()) << "a default sample counts as good";

    sample.SetNew();
    EXPECT_TRUE(sample.IsGood()) << "the new mark is not a status";
    EXPECT_EQ(sample.TestFlag(31), 1);

    // Each flag bit makes the sample not good, and is seen by its own test.
    const struct {
        void (CTimeStampData::*set)();
        DWORD (CTimeStampData::*test)() const;
        DWORD bit;
    } flags[] = {
        {&CTimeStampData::SetInvalid, &CTimeStampData::IsInvalid, 0x1},
        {&CTimeStampData::SetNoData, &CTimeStampData::IsNoData, 0x2},
        {&CTimeStampData::SetDeleted, &CTimeStampData::IsDeleted, 0x8},
        {&CTimeStampData::SetDisabled, &CTimeStampData::IsDisabled, 0x20},
    };
    for (const auto& f : flags) {
        CTimeStampData s;
        (s.*f.set)();
        EXPECT_EQ((s.*f.test)(), f.bit);
        EXPECT_EQ(s.GetStatus(), f.bit);
        EXPECT_FALSE(s.IsGood());
    }
    for (DWORD bit : {0x4u, 0x10u, 0x40u, 0x80u}) {
        CTimeStampData s(bit, CTime(0), 1.0);
        EXPECT_FALSE(s.IsGood()) << bit;
    }

    CTimeStampData invalid(CTimeStampData::kNotValid | CTimeStampData::kError, CTime(0), 0.0);
    invalid.Set(CTime(1700000000), 12.5);
    EXPECT_EQ(invalid.GetStatus(), CTimeStampData::kError) << "Set clears only the not-valid bit";
    EXPECT_EQ(invalid.GetTime().GetTime(), 1700000000);
    EXPECT_EQ(invalid.GetValue(), 12.5);
}

TEST(TimeStampData, RecordLayoutAndArchiveLayout)
{
    const CTimeStampData sample(0x80000003u, CTime(0x12345678), 2.5);
    BYTE raw[16];
    std::memcpy(raw, &sample, 16);
    std::vector<BYTE> record;
    PutInt(record, 0x80000003u);
    PutInt(record, 0x12345678);
    PutDouble(record, 2.5);
    EXPECT_EQ(std::vector<BYTE>(raw, raw + 16), record) << "the 16-byte record of the data files";

    CTimeStampData copy = sample;
    std::vector<BYTE> expected;
    PutInt(expected, 1);
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(Store([&](CArchive& ar) { copy.Serialize(ar); }), expected);

    CTimeStampData loaded;
    Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetStatus(), 0x80000003u);
    EXPECT_EQ(loaded.GetTime().GetTime(), 0x12345678);
    EXPECT_EQ(loaded.GetValue(), 2.5);
}

TEST(TimeStampDataArray, AllocateAndInvalidateLeaveOnlyNotValidSamples)
{
    CTimeStampDataArray array;
    EXPECT_EQ(array.Allocate(3), 1);
    ASSERT_EQ(array.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(array.GetAt(i)->GetStatus(), CTimeStampData::kNotValid);
        EXPECT_EQ(array.GetAt(i)->GetValue(), -1.0);
    }
    array.GetAt(1)->SetStatus(CTimeStampData::kError | CTimeStampData::kNew);
    array.GetAt(1)->Set(CTime(99), 7.0);
    array.InvalidateAll();
    EXPECT_EQ(array.GetAt(1)->GetStatus(), CTimeStampData::kNotValid) << "every other flag cleared too";
    EXPECT_EQ(array.GetAt(1)->GetTime().GetTime(), 0);
    EXPECT_EQ(array.GetAt(1)->GetValue(), -1.0);

    array.Allocate(1);
    EXPECT_EQ(array.GetSize(), 1);
    array.DeleteAll();
    EXPECT_EQ(array.GetSize(), 0);

    CMultiTimeStampDataArray rows;
    auto* row = new CMultiTimeStampData(4);
    row->GetValues()[3] = 1.5;
    rows.Add(row);
    EXPECT_EQ(rows.GetAt(0)->GetNumParm(), 4);
    rows.DeleteAll();
    EXPECT_EQ(rows.GetSize(), 0);
}

} // namespace
