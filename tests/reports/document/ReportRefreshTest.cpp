// The report's refresh over real data files of a small data source: the
// items rebuilt from the checked parameters in the stored order, their
// columns, the title, the period text and the automatic output names; and
// the paths of automatic output files, with fixed names that would leave
// their folder refused; the interval of a condensed report at the "Default"
// resolution, from each device's mode.

#include "ReportDocTestSupport.h"

#include "core/ProgramPaths.h"
#include "model/CBaseDevConfig.h"
#include "platform/ui/CCmdTarget.h"
#include "reports/document/ReportCommandIds.h"
#include "tests/datasrc/StorageTestSupport.h"

#include <optional>
#include <regex>

namespace {

using namespace reportdoctest;
using reportdoctest::CTestReportDoc;

constexpr DWORD kParm0 = 0x00000000;
constexpr DWORD kParm1 = 0x00000001;

class ReportRefreshTest : public ReportDocTest {
protected:
    ReportRefreshTest()
    {
        Profile().m_strDateFmtLong = "%m/%d/%Y";
        Profile().m_strTimeFmtShort = "%H:%M";
        doc = NewReport();
        source = new CStorageTestDataSrc(2);
        doc->m_DataSrcArray.Add(source);
        EXPECT_TRUE(doc->BuildSettingGroups(doc->GetSettingGroups()));
    }

    // The parameter's data file of the month with the records.
    void WriteMonth(int nParm, const std::vector<CTimeStampData>& records)
    {
        WriteParmMonthFile(ProjectPath(), *source, nParm, records);
    }

    static std::vector<CTimeStampData> Hourly(CTime first, int nCount, double dValue)
    {
        std::vector<CTimeStampData> records;
        for (int i = 0; i < nCount; ++i)
            records.emplace_back(0, first + CTimeSpan(0, i, 0, 0), dValue + i);
        return records;
    }

    CReportMainPageValues DailyPage(int nStatMode, std::vector<DWORD> checked)
    {
        CReportMainPageValues page;
        page.nTimeLimitType = CReptProperty::kTimeLimitDay;
        page.from = CTime(2009, 3, 5, 0, 0, 27);
        page.to = CTime(2009, 3, 5, 23, 59, 0);
        page.nStatMode = nStatMode;
        page.nResolution = CMirelReportDoc::kResHour;
        page.checked = std::move(checked);
        return page;
    }

    std::unique_ptr<CTestReportDoc> doc;
    CStorageTestDataSrc* source = nullptr;
};

// The items follow the checked parameters in the stored order; each item
// of a standard report is one column, of a condensed report one column per
// statistic it shows; the title follows the time limit and the mode.
TEST_F(ReportRefreshTest, ItemsColumnsAndTitleFollowThePage)
{
    WriteMonth(0, Hourly(CTime(2009, 3, 5, 8, 0, 0), 3, 1.0));
    WriteMonth(1, Hourly(CTime(2009, 3, 5, 6, 0, 0), 9, 10.0));
    doc->GetItemOrder().Add(kParm1);

    CReportMainPageValues standard = DailyPage(0, {kParm0, kParm1});
    ASSERT_TRUE(doc->SetVars(standard));
    ASSERT_EQ(doc->GetItemCount(), 2);
    EXPECT_EQ(doc->GetItem(0)->GetParmAddr(), kParm1);
    EXPECT_EQ(doc->GetItem(1)->GetParmAddr(), kParm0);
    EXPECT_EQ(doc->GetItem(0)->GetParm(), &source->Parm(1));
    EXPECT_EQ(doc->GetItemOrder().GetSize(), 2);
    EXPECT_EQ(doc->GetColumns().GetSize(), 2);
    EXPECT_EQ(doc->GetReportTitle(), "Daily Standard Report");
    EXPECT_EQ(doc->GetReptProperty().GetRefTime(), CTime(2009, 3, 5, 0, 0, 0));
    EXPECT_EQ(standard.from, CTime(2009, 3, 5, 0, 0, 0));
    EXPECT_EQ(doc->GetMaxRowCount(), 9);
    EXPECT_EQ(doc->CountLeadingEmptyRows(), 0);

    CReportMainPageValues condensed = DailyPage(1, {kParm0});
    condensed.statOpt.SetFlag(CReptStatOpt::kStatSum, 0);
    ASSERT_TRUE(doc->SetVars(condensed));
    EXPECT_EQ(doc->GetReportTitle(), "Daily Condensed Report");
    EXPECT_EQ(doc->GetColumns().GetSize(), doc->GetItem(0)->GetStatOpt().GetCount());
    EXPECT_EQ(doc->GetReportTimeFmt(), "%#I %p");
}

struct TitleCase {
    int nType = 0;
    int nMode = 0;
    const char* title = "";
    const char* namePrefix = "";
};

TEST_F(ReportRefreshTest, TitlesAndNameLettersByTimeLimitAndMode)
{
    const TitleCase cases[] = {
        {0, 0, "Complete Standard Report", "Quorix_ADR_"}, {1, 1, "Daily Condensed Report", "Quorix_DSR_"},
        {2, 0, "Monthly Standard Report", "Quorix_MDR_"},  {3, 1, "Annual Condensed Report", "Quorix_YSR_"},
        {4, 0, "Custom Standard Report", "Quorix_CDR_"},   {7, 1, "Unknown Condensed Report", "Quorix_USR_"},
        {1, 2, "", "Quorix_DR_"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        doc->GetReptProperty().SetTimeLimitType(c.nType);
        doc->SetStatMode(c.nMode);
        EXPECT_EQ(doc->GetReportTitle(), c.title);
        EXPECT_EQ(doc->GetAutoReportName(FALSE).Left(static_cast<int>(std::strlen(c.namePrefix))), c.namePrefix);
    }
}

// The period runs from the earliest first sample to the latest last one
// of all items; a report without samples has no period.
TEST_F(ReportRefreshTest, PeriodTextCoversEveryItem)
{
    CReportMainPageValues empty = DailyPage(0, {kParm0, kParm1});
    ASSERT_TRUE(doc->SetVars(empty));
    EXPECT_EQ(doc->GetReportPeriodText(), "No data");
    EXPECT_EQ(doc->GetMaxRowCount(), 0);
    EXPECT_EQ(doc->CountLeadingEmptyRows(), 0);

    WriteMonth(0, Hourly(CTime(2009, 3, 5, 8, 0, 0), 3, 1.0));
    WriteMonth(1, Hourly(CTime(2009, 3, 5, 6, 0, 0), 9, 10.0));
    CReportMainPageValues page = DailyPage(0, {kParm0, kParm1});
    ASSERT_TRUE(doc->SetVars(page));
    EXPECT_EQ(doc->GetReportPeriodText(), " 03/05/2009 06:00  -  03/05/2009 14:00 ");
    EXPECT_EQ(doc->GetAutoReportName(FALSE), "Quorix_DDR_090305");
    EXPECT_EQ(doc->GetAutoReportName(TRUE), "Quorix_DDR_090305060000");

    doc->GetSummary().SetText(2, "Spring survey");
    EXPECT_EQ(doc->GetReportPeriodText(), "Spring survey");
}

TEST_F(ReportRefreshTest, ADailyCondensedReportIsNamedByItsFirstDay)
{
    WriteMonth(0, Hourly(CTime(2009, 3, 5, 8, 0, 0), 3, 1.0));
    CReportMainPageValues page = DailyPage(1, {kParm0});
    ASSERT_TRUE(doc->SetVars(page));
    const CString path = doc->GetAutoReportPath();
    EXPECT_EQ(path, CString(GetProjectAutoReportFolder(ProjectPath().c_str())) + "/Quorix_DSR_090305.csv");
    EXPECT_EQ(ExtractFileName(path).GetLength(), 17 + 4);
}

struct PathCase {
    const char* name = "";
    BOOL bFixed = FALSE;
    const char* fixed = "";
    int nFormat = 0;
    const char* ext = nullptr;  // the extension argument
    std::string pattern;        // of the file name; empty for a refused path
    const char* logLine = "";
};

TEST_F(ReportRefreshTest, AutomaticOutputPaths)
{
    const std::string today = CTime::GetCurrentTime().FormatGmt("%Y%m%d").GetString();
    Profile().m_lTZOffsetSec = 86400;
    const std::string yesterday = (CTime::GetCurrentTime() - CTimeSpan(1, 0, 0, 0)).FormatGmt("%Y%m%d").GetString();
    const PathCase cases[] = {
        {"UTC date", TRUE, "%%Y%m%d", 0, nullptr, "(" + today + ")\\.csv"},
        {"date shifted by the zone offset", TRUE, "%%tz%Y%m%d", 2, nullptr, "(" + yesterday + ")\\.pdf"},
        {"plain name", TRUE, "Lake", 3, nullptr, "Lake\\.xlsx"},
        {"plain name with a dot", TRUE, "Lake.txt", 0, nullptr, "Lake\\.txt"},
        {"leading dot only", TRUE, ".Lake", 1, nullptr, "\\.Lake\\.qdb"},
        {"no extension wanted", TRUE, "Lake", 0, ".", "Lake"},
        {"extension given", TRUE, "Lake", 0, ".html", "Lake\\.html"},
        {"NDBC station", FALSE, "", 4, nullptr, "00000_[0-9]{14}\\.xml"},
        {"CAP message", FALSE, "", 8, nullptr, "00000_[0-9]{14}\\.xml"},
        {"fixed name unused", FALSE, "../Lake", 6, nullptr, "Quorix_.*\\.emf"},
        {"parent folder", TRUE, "../Lake", 0, nullptr, "", "leaves the auto-report folder"},
        {"sub-folder", TRUE, "sub/Lake", 0, nullptr, "", "leaves the auto-report folder"},
        {"parent by itself", TRUE, "..", 0, nullptr, "", "leaves the auto-report folder"},
        {"time format with a separator", TRUE, "%%Y/%m", 0, nullptr, "", "leaves the auto-report folder"},
        {"illegal format", FALSE, "", 9, nullptr, "", "Illegal autoreport output file format"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc->GetSchedule().SetUseFixedFileName(c.bFixed);
        doc->GetSchedule().SetFixedFileName(c.fixed);
        doc->GetSchedule().SetOutputFormat(c.nFormat);
        const CString path = doc->GetAutoReportPath(c.ext);
        if (c.pattern.empty()) {
            EXPECT_TRUE(path.IsEmpty()) << path.GetString();
            EXPECT_TRUE(shell.LogHas(c.logLine));
            continue;
        }
        const std::string folder = std::string(GetProjectAutoReportFolder(ProjectPath().c_str()).GetString()) + "/";
        ASSERT_EQ(std::string(path.GetString()).substr(0, folder.size()), folder);
        const std::string name = std::string(path.GetString()).substr(folder.size());
        EXPECT_TRUE(std::regex_match(name, std::regex(c.pattern))) << name;
    }
}

TEST_F(ReportRefreshTest, AnAutoReportFolderThatCannotBeMadeGivesNoPath)
{
    const std::string blocker = ProjectFolder() + "blocker";
    WriteText(blocker, "a file where a folder should be");
    doc->SetProjectPath((blocker + "/Lake.qpr").c_str());
    EXPECT_TRUE(doc->GetAutoReportPath().IsEmpty());
    EXPECT_TRUE(shell.LogHas("Unable to create auto-report folder '" + blocker + "/Lake.Report/Auto'."));
}

} // namespace

namespace {

// A command source that remembers what its update handler said.
class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        bEnabled = bOn;
    }
    void SetCheck(int nCheck) override { nChecked = nCheck; }
    BOOL bEnabled = -1;
    int nChecked = -1;
};

// The side bar as a report asks for it.
class CBarLink : public CReportShellLink {
public:
    CBarLink() { SetReportShellLink(this); }
    ~CBarLink() override { SetReportShellLink(nullptr); }
    BOOL IsReportBarVisible() override { return bVisible; }
    void ShowReportBar(BOOL bShow) override { bVisible = bShow; }
    void ShowHelpPage(LPCTSTR lpszPage) override { helpPages.emplace_back(lpszPage); }
    CReportMainPage* ExchangeMainPage(CMirelReportDoc&, CReportMainPageValues& values, BOOL bNewTree) override
    {
        newTrees.push_back(bNewTree);
        if (replacement)
            values = *replacement;
        return nullptr;
    }
    BOOL bVisible = FALSE;
    std::vector<std::string> helpPages;
    std::vector<BOOL> newTrees;
    std::optional<CReportMainPageValues> replacement;
};

} // namespace

// An item is valid while the project copy has its parameter with the same
// sample unit; a valid item is bound to that parameter.
TEST_F(ReportRefreshTest, ItemsAreCheckedAgainstTheProjectCopy)
{
    struct Case {
        const char* name;
        DWORD dwAddr;
        DWORD dwUnit;
        bool bValid;
    };
    const Case cases[] = {
        {"matching", 0x00000001, source->Parm(1).GetParmNID(), true},
        {"other unit", 0x00000001, source->Parm(0).GetParmNID(), false},
        {"parameter beyond the device", 0x00000002, source->Parm(1).GetParmNID(), false},
        {"device beyond the project", 0x00010000, source->Parm(0).GetParmNID(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->GetItems().DeleteAll();
        auto* pItem = new CReptParm;
        pItem->SetParmAddr(c.dwAddr);
        pItem->SetSampleUnitId(c.dwUnit);
        doc->GetItems().Add(pItem);
        EXPECT_EQ(doc->ValidateItems() != FALSE, c.bValid);
        EXPECT_EQ(pItem->GetParm(), c.bValid ? &source->Parm(1) : nullptr);
    }
    doc->GetColumns().DeleteAll();
    doc->GetItems().DeleteAll();
}

// Each item takes its precision, statistics and value filter from its
// parameter's setting.
TEST_F(ReportRefreshTest, ItemsTakeTheirParameterSettings)
{
    CReptParmSetting& setting = *doc->GetSettingGroups()[0]->GetAt(1);
    setting.SetPrecision(3);
    setting.SetFilterType(CReptProperty::kFilterBetween);
    setting.SetUpperBound(9.5);
    setting.SetLowerBound(-2.0);
    setting.GetStatOpt().SetFlag(CReptStatOpt::kStatStd, 1);
    CReportMainPageValues page = DailyPage(1, {kParm0, kParm1});
    doc->SetVars(page);
    ASSERT_EQ(doc->GetItemCount(), 2);
    const CReptParm& item = *doc->GetItem(1);
    EXPECT_EQ(item.GetPrecision(), 3);
    EXPECT_EQ(item.GetProperty().GetFilterType(), CReptProperty::kFilterBetween);
    EXPECT_EQ(item.GetProperty().GetUpperBound(), 9.5);
    EXPECT_EQ(item.GetProperty().GetLowerBound(), -2.0);
    EXPECT_EQ(item.GetStatOpt().GetFlag(CReptStatOpt::kStatStd), 1);
    EXPECT_EQ(item.GetStatMode(), 1);
    EXPECT_EQ(item.GetResolution(), CMirelReportDoc::kResHour);
    EXPECT_EQ(doc->GetItem(0)->GetStatOpt().GetFlag(CReptStatOpt::kStatStd), 0);
    EXPECT_EQ(doc->GetColumns().GetSize(), 3);
}

// The side bar gets the report's settings (a fresh tree for a new report)
// and what it gives back is the report's.
TEST_F(ReportRefreshTest, TheSideBarExchangesTheMainPage)
{
    CBarLink link;
    link.replacement = DailyPage(0, {kParm1});
    EXPECT_TRUE(doc->UpdateReportBar());
    EXPECT_EQ(doc->GetItemCount(), 1);
    EXPECT_EQ(doc->GetReptProperty().GetTimeLimitType(), CReptProperty::kTimeLimitDay);
    doc->RefreshReport();
    EXPECT_FALSE(doc->IsNewReport());
    EXPECT_EQ(link.newTrees, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_EQ(doc->GetSummary().GetText(0), doc->GetReportProjectName());
}

// The report tools command shows a hidden side bar with its help page and
// hides a shown one.
TEST_F(ReportRefreshTest, ReportToolsToggleTheSideBar)
{
    CBarLink link;
    doc->OnReportTools();
    EXPECT_TRUE(link.bVisible);
    EXPECT_TRUE(doc->GetBarShown());
    EXPECT_TRUE(doc->GetBarWasHidden());
    EXPECT_EQ(link.helpPages, (std::vector<std::string>{"17report_reporttools.mht"}));
    CRecordingCmdUI update;
    update.m_nID = ReportIds::ID_VIEW_REPORT_TOOLS;
    EXPECT_TRUE(doc->OnCmdMsg(update.m_nID, CN_UPDATE_COMMAND_UI, &update, nullptr));
    EXPECT_EQ(update.nChecked, 1);
    doc->OnReportTools();
    EXPECT_FALSE(link.bVisible);
    EXPECT_FALSE(doc->GetBarShown());
    EXPECT_EQ(link.helpPages.size(), 1u);
}

// The project's commands for one device, and those that would change the
// project, are disabled in a report and do nothing there.
TEST_F(ReportRefreshTest, ProjectCommandsAreDisabledInAReport)
{
    const UINT disabled[] = {CQuorixDoc::kFirstInterrogateCmd, CQuorixDoc::kFirstInterrogateCmd + 1,
                             CQuorixDoc::kFirstImportCmd, CQuorixDoc::kCmdInterrogateAll,
                             CQuorixDoc::kCmdAddDevice, CQuorixDoc::kCmdToggleLiveChart,
                             CQuorixDoc::kCmdToggleAutoInterrogation};
    for (UINT nID : disabled) {
        SCOPED_TRACE(nID);
        CRecordingCmdUI update;
        update.m_nID = nID;
        EXPECT_TRUE(doc->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &update, nullptr));
        EXPECT_EQ(update.bEnabled, FALSE);
    }
    EXPECT_TRUE(doc->OnCmdMsg(CQuorixDoc::kFirstInterrogateCmd, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(doc->OnCmdMsg(CQuorixDoc::kCmdAddFieldNote, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(shell.boxes.empty());
    CRecordingCmdUI saveAs;
    EXPECT_TRUE(doc->OnCmdMsg(ReportIds::ID_REPORT_SAVE_AS, CN_UPDATE_COMMAND_UI, &saveAs, nullptr));
    EXPECT_EQ(saveAs.bEnabled, TRUE);
}

namespace {

// A device configuration with a log interval of its own, in a mode.
class CIntervalDevConfig : public CBaseDevConfig {
public:
    CIntervalDevConfig(int nMode, int nLogInterval) : m_nLogInterval(nLogInterval) { m_bLoggerAttached = nMode; }
    int GetLogInterval() const override { return m_nLogInterval; }

private:
    int m_nLogInterval;
};

// The parameter source of a device with that configuration.
class CIntervalParmSrc : public datasrctest::CTestParmSrc {
public:
    CIntervalParmSrc(datasrctest::CTestAcquisitionServices& services, CBaseDevConfig& config)
        : datasrctest::CTestParmSrc(services)
    {
        m_pDevConfig = &config;
    }
};

// A data source of one parameter with that device and a log schedule of
// nLogPeriod seconds (0: the schedule is off).
class CIntervalDataSrc : public CStorageTestDataSrc {
public:
    CIntervalDataSrc(WORD devID, int nMode, int nConfigInterval, int nLogPeriod)
        : CStorageTestDataSrc(1, devID), m_config(nMode, nConfigInterval), m_parmSrc(m_services, m_config)
    {
        m_pParmSrc = &m_parmSrc;
        m_pLogSch = std::make_unique<CScheduler>();
        if (nLogPeriod > 0)
            m_pLogSch->SetSchedule(CDataSrcSchedule::kKindFixedInterval, nLogPeriod);
        else
            m_pLogSch->SetSchedule(CDataSrcSchedule::kKindOff, 0);
    }
    ~CIntervalDataSrc() override { m_pParmSrc = nullptr; }

private:
    datasrctest::CTestAcquisitionServices m_services;
    CIntervalDevConfig m_config;
    CIntervalParmSrc m_parmSrc;
};

class ReportDefaultIntervalTest : public ReportDocTest {};

} // namespace

// A condensed report at the "Default" resolution steps by the shortest log
// interval of its devices: a device in mode 1 logs on its data source's log
// schedule, any other at its configuration's interval; an interval that is
// not known makes it step by 900 seconds. Each case gives the same rows as
// the same report at that interval set by hand.
TEST_F(ReportDefaultIntervalTest, TheDefaultIntervalComesFromEachDevicesMode)
{
    struct Device {
        int nMode;
        int nConfigInterval;
        int nLogPeriod;
    };
    const struct {
        const char* name;
        std::vector<Device> devices;
        int nInterval;
    } cases[] = {
        {"mode 1: the log schedules", {{1, 300, 600}, {1, 300, 1200}}, 600},
        {"mode 0: the configurations' intervals", {{0, 1200, 600}, {0, 1800, 600}}, 1200},
        {"modes mixed", {{0, 1800, 600}, {1, 300, 2400}}, 1800},
        {"one device of an unknown interval", {{1, 300, 600}, {0, CBaseDevConfig::NoLogInterval, 600}}, 900},
        {"a log schedule that is off", {{1, 300, 0}}, 900},
    };
    WORD devID = 0x0a10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewReport();
        CReportMainPageValues page;
        page.nTimeLimitType = CReptProperty::kTimeLimitDay;
        page.from = CTime(2009, 3, 5, 0, 0, 0);
        page.to = CTime(2009, 3, 5, 23, 59, 0);
        page.nStatMode = 1;
        for (std::size_t d = 0; d < c.devices.size(); ++d) {
            const Device& device = c.devices[d];
            // A device of its own for each case: its data files too.
            auto* source = new CIntervalDataSrc(devID++, device.nMode, device.nConfigInterval, device.nLogPeriod);
            doc->m_DataSrcArray.Add(source);
            std::vector<CTimeStampData> records;
            for (int h = 0; h < 24; ++h)
                records.emplace_back(0, CTime(2009, 3, 5, h, 0, 0), 10.0 + h);
            WriteParmMonthFile(ProjectPath(), *source, 0, records);
            page.checked.push_back(static_cast<DWORD>(d) << 16);
        }
        ASSERT_TRUE(doc->BuildSettingGroups(doc->GetSettingGroups()));

        page.nResolution = CMirelReportDoc::kResDefault;
        ASSERT_TRUE(doc->SetVars(page));
        const int nRows = doc->GetMaxRowCount();
        EXPECT_GT(nRows, 1);

        page.nResolution = CMirelReportDoc::kResUserDefined;
        page.nInterval = c.nInterval;
        ASSERT_TRUE(doc->SetVars(page));
        EXPECT_EQ(nRows, doc->GetMaxRowCount()) << "rows at " << c.nInterval << " seconds";
    }
}
