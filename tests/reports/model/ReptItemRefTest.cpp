// The columns of a report table: which statistic a condensed column reads,
// the one-row cache its item keeps, rows outside the data, items of other
// modes, decimals, and a reload of the item's data.

#include "tests/reports/model/ReptItemTestSupport.h"

#include "reports/model/CReptItemRef.h"
#include "reports/model/ReptDataFiles.h"

#include <cmath>

class ReptItemRefTest : public ReptItemTest {
public:
    // A daily condensed item by hour: 00:xx holds 1 to 7, 03:xx 10 and 20.
    std::unique_ptr<CReptParm> HourlyItem(double scale = 1.0)
    {
        const CTime day(2026, 4, 14, 0, 0, 0);
        std::vector<CTimeStampData> records;
        for (int i = 1; i <= 7; ++i)
            records.push_back(Sample(static_cast<time_t>(day.GetTime()) + i * 60, i * scale, i == 1 ? 0x40 : 0));
        records.push_back(Sample(static_cast<time_t>(day.GetTime()) + 3 * kHour + 120, 10.0 * scale));
        records.push_back(Sample(static_cast<time_t>(day.GetTime()) + 3 * kHour + 180, 20.0 * scale));
        WriteMonth(2026, 4, records);
        auto item = MakeItem(CReptProperty::kTimeLimitDay, CReptProperty::kModeFixed, CTime(2026, 4, 14, 12, 0, 0));
        LoadCondensed(*item, ProjectPath(), CReptParm::kResHour, kHour);
        return item;
    }

    static CTimeStampData Cell(const CReptItemRef& column, int row)
    {
        CTimeStampData sample(0x80, CTime(static_cast<__time64_t>(12345)), 99.0);
        EXPECT_EQ(column.GetSample(sample, row), 1);
        return sample;
    }

    CScopedTimeZone zone{"America/Chicago"};
};

TEST_F(ReptItemRefTest, ACondensedColumnReadsItsStatisticWithTheRowsStatusAndStart)
{
    auto item = HourlyItem();
    const CTime day(2026, 4, 14, 0, 0, 0);
    const struct {
        int kind;
        double value;
    } kinds[] = {{0, 7.0}, {1, 28.0}, {2, 4.0}, {3, 7.0}, {4, 1.0}, {5, 2.0}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const CTimeStampData sample = Cell(CReptItemRef(0, k.kind, item.get()), 0);
        EXPECT_DOUBLE_EQ(sample.GetValue(), k.value);
        EXPECT_EQ(sample.GetTime(), day);
        // The status of the interval's minimum sample, as the accumulator
        // keeps it: the flags of every sample OR-ed in.
        EXPECT_EQ(sample.GetStatus(), 0x40u);
    }
    const CTimeStampData gap = Cell(CReptItemRef(0, 2, item.get()), 1);
    EXPECT_EQ(gap.GetStatus(), CTimeStampData::kNotValid);
    EXPECT_EQ(gap.GetTime(), day + CTimeSpan(kHour));
    EXPECT_EQ(gap.GetValue(), CReptDataBuf::kNoStatistic);
}

// The columns of one item read one row through the item's cache: the
// second column of row 3 does not go back to the buffer, and a kind
// outside 0 to 5 leaves the output as it was.
TEST_F(ReptItemRefTest, TheColumnsOfARowShareTheItemsCachedRow)
{
    auto item = HourlyItem();
    item->GetStatOpt() = CReptStatOpt();
    for (int k = 0; k < CReptStatOpt::kNumStat; ++k)
        item->GetStatOpt().SetFlag(k, k == CReptStatOpt::kStatAvg || k == CReptStatOpt::kStatMax);
    ASSERT_EQ(item->GetSeriesCount(), 2);
    EXPECT_EQ(item->GetStatKind(0), CReptStatOpt::kStatAvg);
    EXPECT_EQ(item->GetStatKind(1), CReptStatOpt::kStatMax);
    EXPECT_EQ(item->GetStatKind(2), -1);

    const CReptItemRef avg(0, item->GetStatKind(0), item.get());
    const CReptItemRef max(0, item->GetStatKind(1), item.get());
    EXPECT_DOUBLE_EQ(Cell(avg, 3).GetValue(), 15.0);
    EXPECT_EQ(item->GetCachedRow(), 3);
    // What the cache holds is what the next column of the row reads.
    item->GetRowStats().SetSummary(2, 30.0, 15.0, 99.0, 10.0, 5.0);
    EXPECT_DOUBLE_EQ(Cell(max, 3).GetValue(), 99.0);
    EXPECT_DOUBLE_EQ(Cell(max, 0).GetValue(), 7.0);

    const CTimeStampData untouched = Cell(CReptItemRef(0, 6, item.get()), 0);
    EXPECT_EQ(untouched.GetValue(), 99.0);
    EXPECT_EQ(untouched.GetStatus(), 0x80u);
}

// A reload of the item's data is read afresh, also for the row that was
// cached before it.
TEST_F(ReptItemRefTest, AReloadOfTheItemsDataIsReadAfreshForTheCachedRow)
{
    auto item = HourlyItem();
    const CReptItemRef avg(0, CReptStatOpt::kStatAvg, item.get());
    EXPECT_DOUBLE_EQ(Cell(avg, 0).GetValue(), 4.0);
    HourlyItem(10.0);
    LoadCondensed(*item, ProjectPath(), CReptParm::kResHour, kHour);
    EXPECT_DOUBLE_EQ(Cell(avg, 0).GetValue(), 40.0);
}

TEST_F(ReptItemRefTest, RowsOutsideTheDataReadAsEmptyAtTimeZero)
{
    auto condensed = HourlyItem();
    auto standard = MakeItem(CReptProperty::kTimeLimitDay, CReptProperty::kModeFixed, CTime(2026, 4, 14, 12, 0, 0));
    LoadStandard(*standard, ProjectPath());
    ASSERT_EQ(standard->GetDataBuf().GetCount(), 9);
    for (CReptParm* item : {condensed.get(), standard.get()}) {
        const CReptItemRef column(0, 0, item);
        for (int row : {-1, column.GetRowCount()}) {
            SCOPED_TRACE(testing::Message() << "mode " << item->GetStatMode() << ", row " << row);
            const CTimeStampData sample = Cell(column, row);
            EXPECT_EQ(sample.GetStatus(), CTimeStampData::kNotValid);
            EXPECT_EQ(sample.GetTime().GetTime(), 0);
            EXPECT_EQ(sample.GetValue(), 0.0);
        }
    }
}

TEST_F(ReptItemRefTest, CaptionsSeriesAndSamplesFollowTheStatisticsMode)
{
    auto item = HourlyItem();
    const struct {
        int mode;
        const char* date;
        const char* time;
        int series;
        int firstKind;
    } modes[] = {
        {CReptParm::kStatStandard, "Date", "Time", 1, 0},
        {CReptParm::kStatCondensed, "Date", "Time", 1, CReptStatOpt::kStatAvg},
        {2, "", "", 0, -1},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        item->SetStatMode(m.mode);
        const CReptItemRef column(0, 0, item.get());
        EXPECT_EQ(std::string(column.GetDateCaption().GetString()), m.date);
        EXPECT_EQ(std::string(column.GetTimeCaption().GetString()), m.time);
        EXPECT_EQ(item->GetSeriesCount(), m.series);
        EXPECT_EQ(item->GetStatKind(0), m.firstKind);
    }
    EXPECT_FALSE(item->LoadData(1));
    const CTimeStampData untouched = Cell(CReptItemRef(0, 0, item.get()), 0);
    EXPECT_EQ(untouched.GetValue(), 99.0);
}

TEST_F(ReptItemRefTest, DecimalsComeFromThePrecisionIndexOrElseTheParameter)
{
    source.Parm(0).SetPrecision(4);
    CReptParm item;
    item.SetParm(&source.Parm(0));
    const CReptItemRef column(0, 0, &item);
    const struct {
        int index;
        int decimals;
    } cases[] = {{0, 4}, {1, 0}, {3, 2}, {7, 6}};
    for (const auto& c : cases) {
        item.SetPrecision(c.index);
        EXPECT_EQ(column.GetDecimals(), c.decimals) << c.index;
    }
    EXPECT_EQ(std::string(column.GetSourceName().GetString()), "Lake Varn pier station");
    EXPECT_EQ(column.GetSampleUnitId(), 0u);
}

namespace {

// Records the order in which its elements are deleted.
struct CDeletionProbe {
    CDeletionProbe(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
    ~CDeletionProbe() { m_log.push_back(m_id); }
    std::vector<int>& m_log;
    int m_id;
};

} // namespace

// The column list frees its references, never the items they show; the
// document's owning arrays free their elements last to first.
TEST_F(ReptItemRefTest, OwningArraysFreeTheirElementsLastToFirst)
{
    auto item = HourlyItem();
    CReptItemRefPtrArray columns;
    for (int k = 0; k < 3; ++k)
        columns.Add(new CReptItemRef(0, k, item.get()));
    columns.DeleteAll();
    EXPECT_EQ(columns.GetSize(), 0);
    EXPECT_EQ(item->GetDataBuf().GetCount(), 4);

    std::vector<int> deleted;
    CPtrArray probes;
    for (int id = 0; id < 3; ++id)
        probes.Add(new CDeletionProbe(deleted, id));
    struct CProbeArray {
        CPtrArray& array;
        int GetSize() const { return array.GetSize(); }
        CDeletionProbe* GetAt(int i) const { return static_cast<CDeletionProbe*>(array.GetAt(i)); }
        void RemoveAll() { array.RemoveAll(); }
    } typed{probes};
    DeleteAllObjects(typed);
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(probes.GetSize(), 0);
}
