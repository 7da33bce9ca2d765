// Loading a report item from its data files: the time-order filter, files
// that cannot be read among good ones, value filters, values that are no
// number, cut files, empty months and the fixmaws variants.

#include "tests/reports/model/ReptItemTestSupport.h"
#include "tests/core/StatisticsExpect.h"
#include "tests/model/ParmTestSupport.h"

#include "reports/model/CReptItemRef.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

time_t At(int year, int month, int day, int hour, int minute = 0)
{
    return static_cast<time_t>(CTime(year, month, day, hour, minute, 0).GetTime());
}

std::vector<time_t> TimesOf(const std::vector<CTimeStampData>& records)
{
    std::vector<time_t> times;
    for (const CTimeStampData& r : records)
        times.push_back(static_cast<time_t>(r.GetTime().GetTime()));
    return times;
}

} // namespace

class ReptItemLoadTest : public ReptItemTest {
protected:
    CScopedTimeZone zone{"Europe/Berlin"};
};

// Each file starts the order filter afresh: the second file's first record,
// earlier than the first file's last one, is kept.
TEST_F(ReptItemLoadTest, TheOrderFilterDropsRepeatsBackwardTimesAndTimesOfOneOrLessWithinEachFile)
{
    const time_t t0 = At(2026, 3, 10, 8);
    const std::string march = WriteMonth(2026, 3,
                                         {Sample(t0, 1.0), Sample(t0, 2.0), Sample(t0 - 60, 3.0), Sample(1, 4.0),
                                          Sample(0, 5.0), Sample(t0 + 600, 6.0)});
    const std::string april = WriteMonth(2026, 4, {Sample(t0 + 300, 7.0), Sample(t0 + 900, 8.0)});
    const struct {
        BOOL filterOrder;
        std::vector<time_t> times;
        bool duplicateLine;
    } cases[] = {
        {TRUE, {t0, t0 + 600, t0 + 300, t0 + 900}, true},
        {FALSE, {t0, t0, t0 - 60, 1, 0, t0 + 600, t0 + 300, t0 + 900}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filterOrder);
        shell.diag.clear();
        Profile().m_bFilterTimeOrder = c.filterOrder;
        auto item = MakeItem(CReptProperty::kTimeLimitAll, CReptProperty::kModeFixed, CTime(t0));
        LoadStandard(*item, ProjectPath());
        EXPECT_EQ(TimesOf(Records(*item)), c.times);
        EXPECT_EQ(shell.DiagHas("Duplicate data found in '" + march + "'\r\n"), c.duplicateLine);
        EXPECT_FALSE(shell.DiagHas("Duplicate data found in '" + april + "'"));
        EXPECT_TRUE(item->IsLoadComplete());
    }
}

// A month whose file went away, turned into something else or has a
// damaged file header after it was listed is skipped: the months after it
// still load, the log names it, and the item says it is incomplete. A
// file header that fails its check is never read past: its parameter
// header would otherwise come out as eight samples.
TEST_F(ReptItemLoadTest, AFileThatCannotBeReadIsSkippedAndTheLaterMonthsStillLoad)
{
    StartLog();
    const std::vector<CTimeStampData> jan{Sample(At(2026, 1, 5, 0), 1.0), Sample(At(2026, 1, 5, 1), 2.0)};
    const std::vector<CTimeStampData> feb{Sample(At(2026, 2, 5, 0), 3.0)};
    const std::vector<CTimeStampData> mar{Sample(At(2026, 3, 5, 0), 4.0), Sample(At(2026, 3, 5, 1), 5.0)};
    const struct {
        const char* what;
        void (*spoil)(ReptItemLoadTest&, const std::string& path);
    } damages[] = {
        {"removed after listing", [](ReptItemLoadTest&, const std::string& path) { std::filesystem::remove(path); }},
        {"replaced by plain text",
         [](ReptItemLoadTest&, const std::string& path) { std::ofstream(path) << "not a data file\n"; }},
        {"file header damaged",
         [](ReptItemLoadTest& test, const std::string&) { test.WriteMonthWithBadHeader(2026, 2, {Sample(0, 3.0)}); }},
    };
    for (int condensed = 0; condensed < 2; ++condensed) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(std::string(damage.what) + (condensed ? ", condensed" : ", standard"));
            WriteMonth(2026, 1, jan);
            const std::string february = WriteMonth(2026, 2, feb);
            WriteMonth(2026, 3, mar);
            auto item = MakeItem(CReptProperty::kTimeLimitCustom, CReptProperty::kModeFixed, CTime(),
                                 CTime(2026, 1, 1, 0, 0, 0), CTime(2026, 3, 31, 23, 59, 59));
            item->SetStatMode(condensed ? CReptParm::kStatCondensed : CReptParm::kStatStandard);
            item->SetResolution(CReptParm::kResDay);
            item->BuildFileList(ProjectPath());
            ASSERT_EQ(item->GetFileList().GetSize(), 3);
            if (condensed) {
                const int rows = item->CountPeriods(86400);
                ASSERT_TRUE(item->AllocatePeriods(item->GetPeriodStart(86400), 86400, rows));
            } else {
                ASSERT_TRUE(item->Allocate());
            }
            damage.spoil(*this, february);
            EXPECT_TRUE(item->LoadData(1));
            EXPECT_FALSE(item->IsLoadComplete());
            EXPECT_NE(LogText().find(february), std::string::npos);
            EXPECT_EQ(item->GetLastSampleTime().GetTime(), mar.back().GetTime().GetTime());
            if (condensed) {
                // 5 January and 5 March, one day each.
                const CStatisticObj* counts = item->GetDataBuf().GetSeriesStats(0);
                ASSERT_NE(counts, nullptr);
                EXPECT_EQ(counts->GetCount(), 2);
                EXPECT_DOUBLE_EQ(counts->GetSum(), 4.0);
            } else {
                EXPECT_EQ(TimesOf(Records(*item)), TimesOf({jan[0], jan[1], mar[0], mar[1]}));
            }
        }
    }
}

// A standard item keeps the samples that fail its value filter, marked
// Empty, in its rows and chart series, and leaves them out of its
// statistics; a condensed one leaves them out of its intervals.
TEST_F(ReptItemLoadTest, AValueFilterMarksFailingSamplesEmptyAndKeepsThemOutOfTheStatistics)
{
    const time_t t0 = At(2026, 6, 1, 10);
    WriteMonth(2026, 6, {Sample(t0, 5.0), Sample(t0 + 60, 50.0), Sample(t0 + 120, 7.0), Sample(t0 + 180, -3.0)});
    auto item = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(t0));
    item->GetProperty().SetFilterType(CReptProperty::kFilterBetween);
    item->GetProperty().SetLowerBound(0.0);
    item->GetProperty().SetUpperBound(10.0);
    LoadStandard(*item, ProjectPath());
    const std::vector<CTimeStampData> records = Records(*item);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].GetStatus(), 0u);
    EXPECT_EQ(records[1].GetStatus(), CTimeStampData::kNotValid);
    EXPECT_EQ(records[1].GetValue(), 50.0);
    EXPECT_EQ(records[3].GetStatus(), CTimeStampData::kNotValid);
    EXPECT_EQ(item->GetDataBuf().GetValueSeries(0)->GetValue(1), 50.0);
    // The chart's times are OLE dates of local time: 1 June 2026 10:00 is
    // day 46174 since 30 December 1899, plus ten hours.
    EXPECT_NEAR(item->GetDataBuf().GetTimeSeries()->GetValue(0), 46174.0 + 10.0 / 24.0, 1e-9);
    const CStatisticObj& stats = *item->GetDataBuf().GetSeriesStats(0);
    EXPECT_EQ(stats.GetCount(), 2);
    EXPECT_DOUBLE_EQ(stats.GetMean(), 6.0);

    auto condensed = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(t0));
    condensed->GetProperty() = item->GetProperty();
    LoadCondensed(*condensed, ProjectPath(), CReptParm::kResDay, 86400);
    CStatisticObj row;
    int status = 0;
    CTime start;
    condensed->GetDataBuf().GetPeriodStats(0, status, start, row);
    EXPECT_EQ(row.GetCount(), 2);
    EXPECT_DOUBLE_EQ(row.GetMax().GetValue(), 7.0);
    EXPECT_DOUBLE_EQ(row.GetMin().GetValue(), 5.0);
}

// A value that is no number (a damaged record, or one the conversion
// could not make) is shown as Invalid and counted in no statistic.
TEST_F(ReptItemLoadTest, ValuesThatAreNoNumberAreInvalidAndNoStatisticBecomesNaN)
{
    const time_t t0 = At(2026, 7, 1, 10);
    WriteMonth(2026, 7,
               {Sample(t0, 2.0), Sample(t0 + 60, kNaN), Sample(t0 + 120, kInf), Sample(t0 + 180, -kInf),
                Sample(t0 + 240, 4.0), Sample(t0 + 4000, kNaN)});
    auto item = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(t0));
    LoadStandard(*item, ProjectPath());
    const std::vector<CTimeStampData> records = Records(*item);
    ASSERT_EQ(records.size(), 6u);
    for (int i : {1, 2, 3, 5})
        EXPECT_EQ(records[static_cast<std::size_t>(i)].GetStatus(), CTimeStampData::kNoData) << i;
    const CStatisticObj& stats = *item->GetDataBuf().GetSeriesStats(0);
    EXPECT_EQ(stats.GetCount(), 2);
    EXPECT_DOUBLE_EQ(stats.GetMean(), 3.0);
    EXPECT_DOUBLE_EQ(stats.GetStdDev(), 1.0);

    auto condensed = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(t0));
    LoadCondensed(*condensed, ProjectPath(), CReptParm::kResHour, 3600);
    const CReptDataBuf& buffer = condensed->GetDataBuf();
    for (int k = 0; k < CReptDataBuf::kStatKinds; ++k) {
        const CStatisticObj& series = *buffer.GetSeriesStats(k);
        EXPECT_TRUE(std::isfinite(series.GetMean())) << k;
        EXPECT_TRUE(std::isfinite(series.GetStdDev())) << k;
    }
    // The hour of 11:00 holds only a value that is no number: no interval.
    EXPECT_EQ(buffer.GetSeriesStats(0)->GetCount(), 1);
    EXPECT_DOUBLE_EQ(buffer.GetSeriesStats(2)->GetSum(), 3.0);
}

// A file cut inside a record yields its whole records; the torn tail is no
// sample.
TEST_F(ReptItemLoadTest, AFileCutInsideARecordYieldsItsWholeRecords)
{
    const time_t t0 = At(2026, 8, 3, 9);
    const std::string path = WriteMonth(2026, 8, {Sample(t0, 1.0), Sample(t0 + 60, 2.0), Sample(t0 + 120, 3.0)});
    std::string plain = ReadPlainStream(path);
    RewritePlain(path, plain.substr(0, plain.size() - 7));
    auto item = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(t0));
    LoadStandard(*item, ProjectPath());
    EXPECT_EQ(TimesOf(Records(*item)), (std::vector<time_t>{t0, t0 + 60}));
    EXPECT_TRUE(item->IsLoadComplete());
}

// A month whose file holds no record lists nothing, says so in the log,
// and the item loads empty.
TEST_F(ReptItemLoadTest, AMonthWithoutRecordsListsNothingAndLoadsEmpty)
{
    StartLog();
    WriteMonth(2026, 5, {});
    auto item = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(2026, 5, 20, 12, 0, 0));
    LoadStandard(*item, ProjectPath());
    EXPECT_EQ(item->GetFileList().GetSize(), 0);
    EXPECT_EQ(item->GetDataBuf().GetCount(), 0);
    EXPECT_EQ(item->GetFirstSampleTime().GetTime(), 0);
    EXPECT_NE(LogText().find("Report: no data found for the month '5/2026'."), std::string::npos);
}

// The fixmaws variant of a month's file is listed right after the month's
// own file, only with the switch and only when the own file is listed.
TEST_F(ReptItemLoadTest, TheFixmawsVariantFollowsTheMonthsOwnFileOnlyWithTheSwitch)
{
    const time_t t0 = At(2026, 9, 2, 9);
    const struct {
        BOOL fixMaws;
        bool ownFile;
        std::vector<time_t> times;
    } cases[] = {
        {FALSE, true, {t0}},
        {TRUE, true, {t0, t0 + 60}},
        {TRUE, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixMaws << c.ownFile);
        std::filesystem::remove_all(project.Folder() + "Site.Data");
        if (c.ownFile)
            WriteMonth(2026, 9, {Sample(t0, 1.0)});
        WriteMonth(2026, 9, {Sample(t0 + 60, 2.0)}, true);
        CDataStorage::SetFixMaws(c.fixMaws);
        auto item = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(t0));
        LoadStandard(*item, ProjectPath());
        EXPECT_EQ(TimesOf(Records(*item)), c.times);
    }
}

// Samples stored in one unit of the parameter and shown in another are
// converted by the parameter library as they are read; the columns name
// the shown unit.
TEST_F(ReptItemLoadTest, SamplesStoredInAnotherUnitAreConvertedToTheShownUnit)
{
    CParmTempHome home;
    WriteLibrary(home, SampleGroups(), 6);
    CParmDB parmDB;
    parmDB.Load();
    CParmTestServices parmServices{parmDB};
    constexpr DWORD kCelsius = 0x00000000;
    constexpr DWORD kFahrenheit = 0x00000001;
    source.Parm(0).SetDevParmNID(kCelsius);
    source.Parm(0).SetParmNID(kFahrenheit);

    const time_t t0 = At(2026, 10, 5, 9);
    WriteMonth(2026, 10, {Sample(t0, 100.0), Sample(t0 + 60, -40.0), Sample(t0 + 120, 0.0)});
    auto item = MakeItem(CReptProperty::kTimeLimitMonth, CReptProperty::kModeFixed, CTime(t0));
    LoadStandard(*item, ProjectPath());
    std::vector<double> values;
    for (const CTimeStampData& r : Records(*item))
        values.push_back(r.GetValue());
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 212.0, 1e-9);
    EXPECT_NEAR(values[1], -40.0, 1e-9);
    EXPECT_NEAR(values[2], 32.0, 1e-9);

    const CReptItemRef column(0, 0, item.get());
    EXPECT_EQ(std::string(column.GetParmName().GetString()), "Temperature");
    EXPECT_EQ(std::string(column.GetUnitName().GetString()), "\xC2\xB0" "F");
}

// Files that grew after the buffer was sized: the buffer takes what it has
// room for, says it is full, and the load goes on and succeeds.
TEST_F(ReptItemLoadTest, AFullBufferSaysSoAndTheLoadGoesOn)
{
    const time_t jan = At(2026, 1, 10, 0);
    const time_t feb = At(2026, 2, 10, 0);
    WriteMonth(2026, 1, {Sample(jan, 1.0)});
    WriteMonth(2026, 2, {Sample(feb, 2.0)});
    auto item = MakeItem(CReptProperty::kTimeLimitYear, CReptProperty::kModeFixed, CTime(jan));
    item->BuildFileList(ProjectPath());
    ASSERT_TRUE(item->Allocate());
    ASSERT_EQ(item->GetDataBuf().GetCapacity(), 2);
    WriteMonth(2026, 1, {Sample(jan, 1.0), Sample(jan + 60, 1.5), Sample(jan + 120, 1.7)});
    EXPECT_TRUE(item->LoadData(1));
    EXPECT_EQ(TimesOf(Records(*item)), (std::vector<time_t>{jan, jan + 60}));
    EXPECT_TRUE(shell.DiagHas("Data buffer full."));
    EXPECT_EQ(item->GetDataBuf().GetSeriesStats(0)->GetCount(), 2);
    EXPECT_EQ(item->GetDataBuf().GetTimeSeries()->GetSize(), 2);
}

// A year read in blocks of records: months without a file or without
// records are passed over, the time-order filter holds across the blocks
// of a file (a repeat at the first record of a block, a backward time
// later), and with a day offset the window cuts the first and the last
// file. The standard item holds every sample in file order, its chart
// series and statistics agree with them, and an hourly condensed item
// counts the same samples.
TEST_F(ReptItemLoadTest, AYearWithGapsLoadsEverySampleAcrossReadBlocks)
{
    constexpr int kBlock = CReptParm::kReadBlock;
    const auto minutes = [](time_t first, int count, double base) {
        std::vector<CTimeStampData> records;
        for (int i = 0; i < count; ++i)
            records.push_back(Sample(first + 60 * i, base + i));
        return records;
    };
    const std::vector<CTimeStampData> jan = minutes(At(2025, 1, 1, 0), 2 * kBlock + 40, 1000.0);
    std::vector<CTimeStampData> mar = minutes(At(2025, 3, 10, 8), 3 * kBlock - 5, 3000.0);
    mar[kBlock] = Sample(static_cast<time_t>(mar[kBlock - 1].GetTime().GetTime()), -1.0);
    mar[2 * kBlock + 3] = Sample(static_cast<time_t>(mar[kBlock + 7].GetTime().GetTime()), -2.0);
    const std::vector<CTimeStampData> jun = minutes(At(2025, 6, 15, 12), kBlock, 6000.0);
    const std::vector<CTimeStampData> dec = minutes(At(2025, 12, 25, 10), kBlock + 1, 12000.0);
    const std::vector<CTimeStampData> next = minutes(At(2026, 1, 1, 0), 120, 13000.0);
    WriteMonth(2025, 1, jan);
    const std::string march = WriteMonth(2025, 3, mar);
    WriteMonth(2025, 4, {});
    WriteMonth(2025, 6, jun);
    WriteMonth(2025, 12, dec);
    WriteMonth(2026, 1, next);
    Profile().m_bFilterTimeOrder = TRUE;

    for (const int offset : {0, kHour}) {
        SCOPED_TRACE(offset);
        Profile().m_nBeginDayOffsetSec = offset;
        const time_t from = At(2025, 1, 1, 0) + offset;
        const time_t to = At(2025, 12, 31, 23, 59) + 59 + offset;
        std::vector<CTimeStampData> expected;
        for (const CTimeStampData& r : jan)
            if (offset == 0 || r.GetTime().GetTime() >= from)
                expected.push_back(r);
        for (std::size_t i = 0; i < mar.size(); ++i)
            if (i != kBlock && i != 2 * kBlock + 3)
                expected.push_back(mar[i]);
        expected.insert(expected.end(), jun.begin(), jun.end());
        expected.insert(expected.end(), dec.begin(), dec.end());
        for (const CTimeStampData& r : next)
            if (offset != 0 && r.GetTime().GetTime() <= to)
                expected.push_back(r);

        shell.diag.clear();
        auto item = MakeItem(CReptProperty::kTimeLimitYear, CReptProperty::kModeFixed, CTime(At(2025, 6, 1, 0)));
        LoadStandard(*item, ProjectPath());
        EXPECT_EQ(item->GetFileList().GetSize(), offset == 0 ? 4 : 5);
        const std::vector<CTimeStampData> records = Records(*item);
        ASSERT_EQ(TimesOf(records), TimesOf(expected));
        double sum = 0.0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(records[i].GetValue(), expected[i].GetValue()) << i;
            sum += expected[i].GetValue();
        }
        EXPECT_TRUE(item->IsLoadComplete());
        EXPECT_TRUE(shell.DiagHas("Duplicate data found in '" + march + "'\r\n"));
        EXPECT_EQ(item->GetFirstSampleTime().GetTime(), expected.front().GetTime().GetTime());
        EXPECT_EQ(item->GetLastSampleTime().GetTime(), expected.back().GetTime().GetTime());

        CReptDataBuf& buffer = item->GetDataBuf();
        const int count = static_cast<int>(expected.size());
        EXPECT_EQ(buffer.GetSeriesStats(0)->GetCount(), count);
        EXPECT_DOUBLE_EQ(buffer.GetSeriesStats(0)->GetSum(), sum);
        ASSERT_EQ(buffer.GetTimeSeries()->GetSize(), count);
        ASSERT_EQ(buffer.GetValueSeries(0)->GetSize(), count);
        // Every sample of the series, across the files' ends and the months
        // without data.
        CLocalClock clock;
        int valuesDiffer = 0;
        int timesDiffer = 0;
        for (int i = 0; i < count; ++i) {
            const CTimeStampData& sample = expected[static_cast<std::size_t>(i)];
            valuesDiffer += buffer.GetValueSeries(0)->GetValue(i) != sample.GetValue() ? 1 : 0;
            timesDiffer += buffer.GetTimeSeries()->GetValue(i) != ToOleDate(sample.GetTime(), clock) ? 1 : 0;
        }
        EXPECT_EQ(valuesDiffer, 0);
        EXPECT_EQ(timesDiffer, 0);

        auto hourly = MakeItem(CReptProperty::kTimeLimitYear, CReptProperty::kModeFixed, CTime(At(2025, 6, 1, 0)));
        LoadCondensed(*hourly, ProjectPath(), CReptParm::kResHour, kHour);
        EXPECT_TRUE(hourly->IsLoadComplete());
        EXPECT_DOUBLE_EQ(hourly->GetDataBuf().GetSeriesStats(0)->GetSum(), count);
        EXPECT_DOUBLE_EQ(hourly->GetDataBuf().GetSeriesStats(1)->GetSum(), sum);
    }
}

// Whichever way a block goes through the load (kept whole as it rises, or
// screened record by record for a repeat, a backward time, a value that is
// no number, a not-valid record, a window or a value filter), the item's
// statistics are every one of its samples that counts added one by one in
// order, bit for bit: sums whose order shows in their last digits, and
// extremes that carry flags.
TEST_F(ReptItemLoadTest, TheStatisticsOfALoadAreItsSamplesAddedOneByOneBitForBit)
{
    constexpr int kBlock = CReptParm::kReadBlock;
    const auto minutes = [](time_t first, int count, double base) {
        std::vector<CTimeStampData> records;
        for (int i = 0; i < count; ++i)
            records.push_back(Sample(first + 60 * i, base + 0.1 * i + (i % 7 == 3 ? 1e15 : 0.0) - (i % 7 == 4 ? 1e15 : 0.0)));
        return records;
    };
    std::vector<CTimeStampData> jan = minutes(At(2025, 1, 1, 0), 2 * kBlock + 40, 10.0);
    jan[100] = Sample(static_cast<time_t>(jan[100].GetTime().GetTime()), -5e15, CTimeStampData::kSuspect);
    jan[kBlock + 9] = Sample(static_cast<time_t>(jan[kBlock + 9].GetTime().GetTime()), 7e15, CTimeStampData::kNoComm);
    std::vector<CTimeStampData> feb = minutes(At(2025, 2, 3, 0), kBlock + 300, -20.0);
    feb[kBlock] = Sample(static_cast<time_t>(feb[kBlock - 1].GetTime().GetTime()), 1.0);
    feb[50] = Sample(static_cast<time_t>(feb[50].GetTime().GetTime()), kNaN);
    feb[kBlock + 20] = Sample(static_cast<time_t>(feb[kBlock + 20].GetTime().GetTime()), 9e15, CTimeStampData::kNotValid);
    feb[kBlock + 30] = Sample(static_cast<time_t>(feb[10].GetTime().GetTime()), 2.0);
    const std::vector<CTimeStampData> dec = minutes(At(2025, 12, 31, 20), 600, 3.0);
    WriteMonth(2025, 1, jan);
    WriteMonth(2025, 2, feb);
    WriteMonth(2025, 12, dec);
    WriteMonth(2026, 1, minutes(At(2026, 1, 1, 0), 200, 4.0));

    const struct {
        BOOL filterOrder;
        int offset;
        int filter;
    } cases[] = {
        {TRUE, 0, CReptProperty::kFilterAll},
        {FALSE, 0, CReptProperty::kFilterAll},
        {TRUE, kHour, CReptProperty::kFilterAll},
        {TRUE, 0, CReptProperty::kFilterBelow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.filterOrder << ", offset " << c.offset << ", filter "
                                        << c.filter);
        Profile().m_bFilterTimeOrder = c.filterOrder;
        Profile().m_nBeginDayOffsetSec = c.offset;
        auto item = MakeItem(CReptProperty::kTimeLimitYear, CReptProperty::kModeFixed, CTime(At(2025, 6, 1, 0)));
        item->GetProperty().SetFilterType(c.filter);
        item->GetProperty().SetUpperBound(1e15);
        LoadStandard(*item, ProjectPath());
        const std::vector<CTimeStampData> records = Records(*item);
        ASSERT_GT(records.size(), 3u * kBlock);
        CStatisticObj one;
        for (const CTimeStampData& r : records)
            if (std::isfinite(r.GetValue()))
                one.AddValue(r);
        ExpectSameTally(item->GetDataBuf().GetSeriesStats(0)->GetTally(), one.GetTally());
    }
}
