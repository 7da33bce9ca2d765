// The alarm data provider: the project's data sources and parameters by
// index, and the stored samples of one parameter over a time range, read
// from the monthly data files.

#include "tests/alarms/expression/AlarmProjectFixture.h"
#include "tests/model/ParmTestSupport.h"

#include "alarms/expression/CAlarmDataProvider.h"
#include "core/ProgramPaths.h"
#include "tests/datasrc/DataFileReaders.h"


using alarmtest::Sample;

namespace {

std::vector<std::pair<long long, double>> Pairs(const CTimeStampDataArray& samples)
{
    std::vector<std::pair<long long, double>> pairs;
    for (int k = 0; k < samples.GetSize(); ++k)
        pairs.emplace_back(samples[k]->GetTime().GetTime(), samples[k]->GetValue());
    return pairs;
}

} // namespace

class AlarmDataProviderTest : public alarmtest::AlarmProjectFixture {
protected:
    AlarmDataProviderTest()
    {
        lake = AddDataSrc("Lake", 7, {{"Water Temp", "C"}, {"DO", "mg/L"}});
        river = AddDataSrc("River", 8, {{"Stage", "m"}});
        provider.SetDocument(&doc);
    }

    int lake = 0;
    int river = 0;
    CAlarmDataProvider provider;
};

TEST_F(AlarmDataProviderTest, WithoutADocumentCountsAreMinusOneFlagsZeroAndNamesEmpty)
{
    CAlarmDataProvider none;
    EXPECT_EQ(none.GetDataSrcCount(), -1);
    EXPECT_EQ(none.GetParmCount(0), -1);
    EXPECT_FALSE(none.IsDataSrcEnabled(0));
    EXPECT_FALSE(none.IsDataSrcDeleted(0));
    EXPECT_EQ(none.GetParmName(0, 0), "");
    EXPECT_EQ(none.GetParmUnit(0, 0), "");
    CTimeStampDataArray samples;
    EXPECT_EQ(none.GetRecentSamples(0, 0, CTime(0), CTime(100), samples), -1);
    EXPECT_EQ(samples.GetSize(), 0);
}

TEST_F(AlarmDataProviderTest, DataSourcesAndParametersAreAddressedByIndex)
{
    DataSrc(river).SetEnabled(FALSE);
    DataSrc(river).SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    EXPECT_EQ(provider.GetDataSrcCount(), 2);
    const struct {
        int i;
        int parms;
        BOOL enabled;
        BOOL deleted;
    } sources[] = {{lake, 2, TRUE, FALSE}, {river, 1, FALSE, TRUE}, {2, -2, FALSE, FALSE}, {9, -2, FALSE, FALSE}};
    for (const auto& s : sources) {
        SCOPED_TRACE(s.i);
        EXPECT_EQ(provider.GetParmCount(s.i), s.parms);
        EXPECT_EQ(provider.IsDataSrcEnabled(s.i), s.enabled);
        EXPECT_EQ(provider.IsDataSrcDeleted(s.i), s.deleted);
    }
    const struct {
        int i, j;
        const char* name;
        const char* unit;
    } names[] = {{lake, 0, "Water Temp", "C"}, {lake, 1, "DO", "mg/L"}, {river, 0, "Stage", "m"},
                 {lake, 2, "", ""},            {river, 1, "", ""},      {2, 0, "", ""}};
    for (const auto& n : names) {
        SCOPED_TRACE(std::to_string(n.i) + "," + std::to_string(n.j));
        EXPECT_EQ(provider.GetParmName(n.i, n.j), n.name);
        EXPECT_EQ(provider.GetParmUnit(n.i, n.j), n.unit);
    }
}

// Samples stamped at the ends of the range count; the range may span months
// (one data file each); samples are appended after what the list held.
TEST_F(AlarmDataProviderTest, TheSamplesOfTheRangeEndsIncludedAreAppendedOldestFirst)
{
    const long long endOfJune = CTime(2026, 6, 30, 23, 59, 0).GetTime();
    Store(lake, 1, {Sample(endOfJune - 120, 1.0), Sample(endOfJune - 60, 2.0), Sample(endOfJune, 3.0)});
    Store(lake, 1, {Sample(endOfJune + 60, 4.0), Sample(endOfJune + 120, 5.0), Sample(endOfJune + 180, 6.0)});
    CTimeStampDataArray samples;
    samples.Add(new CTimeStampData(Sample(1, 99.0)));
    const int n = provider.GetRecentSamples(lake, 1, CTime(endOfJune - 60), CTime(endOfJune + 120), samples);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Pairs(samples), (std::vector<std::pair<long long, double>>{{1, 99.0},
                                                                        {endOfJune - 60, 2.0},
                                                                        {endOfJune, 3.0},
                                                                        {endOfJune + 60, 4.0},
                                                                        {endOfJune + 120, 5.0}}));
}

TEST_F(AlarmDataProviderTest, ABadIndexOrAFileThatCannotBeReadAppendsNothing)
{
    const long long t0 = CTime(2026, 3, 10, 8, 0, 0).GetTime();
    Store(lake, 0, {Sample(t0, 1.0), Sample(t0 + 60, 2.0)});
    const struct {
        int i, j;
    } bad[] = {{-1, 0}, {lake, -1}, {lake, 2}, {2, 0}};
    for (const auto& b : bad) {
        CTimeStampDataArray samples;
        EXPECT_EQ(provider.GetRecentSamples(b.i, b.j, CTime(t0), CTime(t0 + 60), samples), -1);
        EXPECT_EQ(samples.GetSize(), 0);
    }
    // A listed month whose file is damaged: a window judged on the other
    // months alone would be judged on samples missing.
    Store(lake, 0, {Sample(t0 + 86400 * 31, 3.0)});
    const CString march = GetMonthlyDataFolder(ProjectPath().c_str(), CTime(t0));
    for (const auto& entry : std::filesystem::directory_iterator(march.GetString())) {
        // Its records stay, so it is still listed; its file header fails
        // its check.
        std::string plain = ReadPlainStream(entry.path().string());
        ASSERT_GT(plain.size(), 10u);
        plain[10] = static_cast<char>(plain[10] ^ 0x5a);
        CCryptoBaseFile file(entry.path().c_str());
        ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite));
        file.Write(plain.data(), static_cast<UINT>(plain.size()));
        file.Close();
    }
    CTimeStampDataArray samples;
    EXPECT_EQ(provider.GetRecentSamples(lake, 0, CTime(t0), CTime(t0 + 86400 * 40), samples), -1);
    EXPECT_EQ(samples.GetSize(), 0);
}

TEST_F(AlarmDataProviderTest, AParameterShownInAnotherUnitGivesConvertedValues)
{
    CParmTempHome home;
    WriteLibrary(home, SampleGroups(), 6);
    CParmDB parmDB;
    parmDB.Load();
    CParmTestServices parmServices{parmDB};
    Parm(lake, 0).SetCustomText(FALSE);
    Parm(lake, 0).SetDevParmNID(0x00000000); // Celsius
    Parm(lake, 0).SetParmNID(0x00000001);    // Fahrenheit
    const long long t0 = CTime(2026, 10, 5, 9, 0, 0).GetTime();
    Store(lake, 0, {Sample(t0, 100.0), Sample(t0 + 60, 0.0)});
    CTimeStampDataArray samples;
    ASSERT_EQ(provider.GetRecentSamples(lake, 0, CTime(t0), CTime(t0 + 60), samples), 2);
    EXPECT_NEAR(samples[0]->GetValue(), 212.0, 1e-9);
    EXPECT_NEAR(samples[1]->GetValue(), 32.0, 1e-9);
    EXPECT_EQ(provider.GetParmName(lake, 0), "Temperature");
}
