// The free-standing data-file lists: every year folder of the project's
// data folder, or those from a month on, in time order.

#include "tests/reports/model/ReptItemTestSupport.h"

#include "reports/model/ReptDataFiles.h"

class ReptDataFilesTest : public ReptItemTest {
public:
    std::vector<std::string> Names(const CMyStringArray& list) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetSize(); ++i)
            names.emplace_back(list[i].GetString());
        return names;
    }

    CScopedTimeZone zone{"UTC"};
};

TEST_F(ReptDataFilesTest, YearFoldersListTheirMonthsInTimeOrder)
{
    StartLog();
    CMyStringArray list;
    EXPECT_FALSE(ListAllDataFiles(list, source.Parm(0), ProjectPath()));
    EXPECT_NE(LogText().find("Report: no data found."), std::string::npos);

    for (const auto& [year, month] : {std::pair{2025, 6}, std::pair{2024, 12}, std::pair{2025, 1}, std::pair{2024, 11}})
        WriteMonth(year, month, {Sample(static_cast<time_t>(CTime(year, month, 3, 0, 0, 0).GetTime()), 1.0)});
    // Names that are no year after 1969 are passed over.
    for (const char* other : {"1969/01", "notes", "x2025"})
        std::filesystem::create_directories(project.Folder() + "Site.Data/" + other);

    list.Add("left over");
    ASSERT_TRUE(ListAllDataFiles(list, source.Parm(0), ProjectPath()));
    EXPECT_EQ(Names(list), (std::vector<std::string>{MonthFile(2024, 11), MonthFile(2024, 12), MonthFile(2025, 1),
                                                     MonthFile(2025, 6)}));
    ASSERT_TRUE(ListDataFilesFrom(CTime(2024, 12, 31, 12, 0, 0), list, source.Parm(0), ProjectPath()));
    EXPECT_EQ(Names(list), (std::vector<std::string>{MonthFile(2024, 12), MonthFile(2025, 1), MonthFile(2025, 6)}));
    EXPECT_FALSE(ListDataFilesFrom(CTime(2025, 7, 1, 0, 0, 0), list, source.Parm(0), ProjectPath()));
    EXPECT_EQ(list.GetSize(), 0);

    // A report of all data reads them all.
    auto item = MakeItem(CReptProperty::kTimeLimitAll, CReptProperty::kModeFixed, CTime());
    item->BuildFileList(ProjectPath());
    EXPECT_EQ(item->GetFileList().GetSize(), 4);
    EXPECT_EQ(item->EstimateRecordCount(), 4);
}

TEST_F(ReptDataFilesTest, ARangeWithoutFilesSaysSo)
{
    StartLog();
    Profile().m_strDateTimeFmtLong = "%m/%d/%Y %H:%M:%S";
    CMyStringArray list;
    EXPECT_FALSE(ListDataFilesBetween(list, CTime(2026, 1, 2, 0, 0, 0), CTime(2026, 2, 3, 0, 0, 0), source.Parm(0),
                                      ProjectPath()));
    EXPECT_TRUE(shell.DiagHas("No data found from 01/02/26 to 02/03/26."));
    auto item = MakeItem(CReptProperty::kTimeLimitCustom, CReptProperty::kModeFixed, CTime(),
                         CTime(2026, 1, 2, 0, 0, 0), CTime(2026, 2, 3, 0, 0, 0));
    item->BuildFileList(ProjectPath());
    const std::string line = "Report: no data found beween '01/02/2026 00:00:00' and '02/03/2026 00:00:00'.";
    EXPECT_NE(LogText().find(line), std::string::npos);
    EXPECT_TRUE(shell.DiagHas(line));
}
