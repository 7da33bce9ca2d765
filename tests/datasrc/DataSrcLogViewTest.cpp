// The data sources' view for the sample logging path, and a sample set
// logged through it into the real data storage and an XML replication file.

#include "datasrc/CBaseDataSrcLogView.h"
#include "datasrc/CDailySch.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CFilter.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"

#include "StorageTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Each test starts without a registered view, as a program does.
class DataSrcLogView : public ::testing::Test {
protected:
    DataSrcLogView() { SetDataSrcLogView(nullptr); }
    ~DataSrcLogView() override { SetDataSrcLogView(nullptr); }

    static void SetTexts(CParmObj& parm, const char* name, const char* unit)
    {
        parm.SetCustomText(TRUE);
        parm.SetLongName(name);
        parm.SetLongUnit(unit);
    }

    CCoreTestShell shell;
};

TEST_F(DataSrcLogView, DataSourcesRegisterTheirView)
{
    CStorageTestDataSrc src(2, 0x0a1b);
    CDataSrcLogView* pView = GetDataSrcLogView();
    ASSERT_NE(pView, nullptr);

    SetTexts(src.Parm(0), "pH", "units");
    SetTexts(src.Parm(1), "Temp", "C");
    src.Parm(0).SetPrecision(3);
    src.Parm(1).SetEnabled(FALSE);
    EXPECT_STREQ(pView->GetName(&src), "Lake Varn pier station");
    EXPECT_EQ(pView->GetUniqueID(&src), 0x0a1b);
    EXPECT_TRUE(pView->IsParmEnabled(&src, 0));
    EXPECT_FALSE(pView->IsParmEnabled(&src, 1));
    EXPECT_EQ(pView->GetParmPrecision(&src, 0), 3);
    EXPECT_STREQ(pView->GetParmLongName(&src, 1), "Temp");
    EXPECT_STREQ(pView->GetParmLongUnit(&src, 1), "C");
    EXPECT_STREQ(pView->GetParmNameUnit(&src, 0), "pH (units)");

    // What the data source does not have.
    for (int nParm : {-1, 2}) {
        EXPECT_FALSE(pView->IsParmEnabled(&src, nParm));
        EXPECT_EQ(pView->GetParmPrecision(&src, nParm), 0);
        EXPECT_STREQ(pView->GetParmNameUnit(&src, nParm), "");
    }
    EXPECT_STREQ(pView->GetName(nullptr), "");
    EXPECT_EQ(pView->GetUniqueID(nullptr), 0);
    EXPECT_FALSE(pView->IsParmEnabled(nullptr, 0));

    // A second data source keeps the one view.
    CStorageTestDataSrc other;
    EXPECT_EQ(GetDataSrcLogView(), pView);
}

TEST_F(DataSrcLogView, AViewRegisteredBeforeStays)
{
    CBaseDataSrcLogView own;
    SetDataSrcLogView(&own);
    CStorageTestDataSrc src;
    EXPECT_EQ(GetDataSrcLogView(), &own);
}

// A set through the real storage: the data files get every sample (the
// disabled one without data), and the XML file stays well-formed with the
// user's names in it.
TEST_F(DataSrcLogView, SampleSetReachesTheDataFilesAndTheReplicationFile)
{
    CScopedTimeZone utc("UTC");
    CSettingsSet settings;
    SetSettingsServices(&settings);
    CAppProfile& profile = settings.GetAppProfile();
    profile.LoadProfile();
    profile.m_bDataReplicationEnable = TRUE;
    profile.m_nDataReplicationFormat = 1;

    CTestProject project;
    CStorageTestDataSrc src(2);
    src.SetName("Lake & <North>");
    SetTexts(src.Parm(0), "pH & <T>", "\"units\"");
    SetTexts(src.Parm(1), "Temp", "C");
    src.Parm(1).SetEnabled(FALSE);
    CDataStorage storage;
    CBaseParmSrc parmSrc;
    CInterogateDevContext context;
    const std::string projectPath = project.Path();
    context.m_pDataSrc = &src;
    context.m_pDataStorage = &storage;
    context.m_pszProject = projectPath.c_str();

    const time_t time = CTime(2024, 5, 2, 10, 0, 0).GetTime();
    CTimeStampDataArray set;
    set.Add(new CTimeStampData(Sample(time, 7.25)));
    set.Add(new CTimeStampData(Sample(time, 21.5)));
    EXPECT_TRUE(parmSrc.logSampleSet(&context, set));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);

    const std::string monthFolder = project.MonthFolder(2024, 5);
    const std::vector<StoredRecord> first = ReadStoredRecords(
        std::string(CDataStorage::MakeStorageFileName(monthFolder.c_str(), src, src.Parm(0))));
    const std::vector<StoredRecord> second = ReadStoredRecords(
        std::string(CDataStorage::MakeStorageFileName(monthFolder.c_str(), src, src.Parm(1))));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].value, 7.25);
    EXPECT_NE(second[0].status & CTimeStampData::kNoData, 0u);

    const std::string xml = project.Folder() + "Site.XMLData/Lake____North_.xml";
    ASSERT_TRUE(std::filesystem::exists(xml));
    EXPECT_EQ(std::system(("xmllint --noout '" + xml + "' 2>/dev/null").c_str()), 0);
    const std::string text = ReadWholeFile(xml);
    EXPECT_NE(text.find("<MeasureIdentifier>pH &amp; &lt;T&gt;</MeasureIdentifier>"), std::string::npos);
    EXPECT_NE(text.find("<Value>-9999999.00</Value>"), std::string::npos);
    SetSettingsServices(nullptr);
}

} // namespace

namespace {

// The data source's filter in time-window mode leaves out the times
// outside its daily window (08:00-17:00, or 22:00-06:00 over midnight) and
// the days it does not mark; a filter that is off leaves every time in.
TEST_F(DataSrcLogView, FilterWindowOfTheDataSource)
{
    CScopedTimeZone utc("UTC");
    CStorageTestDataSrc src;
    ASSERT_NE(src.GetFilter(), nullptr);
    auto* pWindow = dynamic_cast<CDailySch*>(&src.GetFilter()->GetWindow());
    ASSERT_NE(pWindow, nullptr);
    const CDataSrcLogView* pView = GetDataSrcLogView();
    ASSERT_NE(pView, nullptr);
    constexpr int h = 3600;
    constexpr int kWednesday = 3; // 2026-06-03
    struct {
        int nStart;
        int nEnd;
        int nHour;
        int nMode;
        bool bWednesdayOff;
        BOOL bOutside;
    } const cases[] = {
        {8 * h, 17 * h, 12, CFilter::TimeWindowMode, false, FALSE},
        {8 * h, 17 * h, 20, CFilter::TimeWindowMode, false, TRUE},
        {8 * h, 17 * h, 12, CFilter::TimeWindowMode, true, TRUE},
        {22 * h, 6 * h, 23, CFilter::TimeWindowMode, false, FALSE},
        {22 * h, 6 * h, 5, CFilter::TimeWindowMode, false, FALSE},
        {22 * h, 6 * h, 12, CFilter::TimeWindowMode, false, TRUE},
        {8 * h, 17 * h, 20, 0, false, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nStart / h << "-" << c.nEnd / h << " at " << c.nHour << " mode "
                                          << c.nMode << " Wednesday off " << c.bWednesdayOff);
        src.GetFilter()->SetEnabled(c.nMode);
        pWindow->SetWindow(c.nStart, c.nEnd);
        pWindow->SetAllDayMarks(1);
        if (c.bWednesdayOff)
            pWindow->SetDayMark(kWednesday, 0);
        EXPECT_EQ(pView->IsOutsideFilterWindow(&src, CTime(2026, 6, 3, c.nHour, 0, 0)), c.bOutside);
    }
    EXPECT_FALSE(pView->IsOutsideFilterWindow(nullptr, CTime(2026, 6, 3, 20, 0, 0)));
}

} // namespace
