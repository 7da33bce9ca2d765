// The document's data commands: importing a data file into a device (its
// refusals, the user's No, the busy flags held around it), the live chart's
// intervals, the global interval, the program-required flag, and the pause
// of automatic interrogation around data marking.

#include "DataCommandsTestSupport.h"

#include "core/FileOperations.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace datacmdtest;
namespace fs = std::filesystem;

class DataCommandsTest : public ::testing::Test, public CDataCmdFixture {
protected:
    DataCommandsTest()
    {
        std::ofstream(importFile) << "m/d/y h:m:s,Level\r\n05/02/2024 10:00:00,1\r\n";
        prompts.importPath = importFile;
    }
    ~DataCommandsTest() override { fs::remove(importFile); }

    static std::string ImportWarning(const std::string& path, const std::string& device)
    {
        return "WARNING: no error checking will be performed.  Be sure to select the correct imported file and "
               "device to import into.\n\nThis action is irreversible.\n\nAre you sure you want to import file '" +
               path + "' into device '" + device + "'?";
    }

    // A CCmdUI that remembers what the update handler set.
    struct CUpdateProbe : CCmdUI {
        void Enable(BOOL bOn) override { enabled = bOn; }
        void SetCheck(int nCheck) override { checked = nCheck; }
        BOOL enabled = -1;
        int checked = -1;
    };

    const std::string importFile =
        (fs::temp_directory_path() / ("quorix-import-" + std::to_string(::getpid()) + ".csv")).string();
};

TEST_F(DataCommandsTest, ImportIsRefusedWhileTheProjectIsNotReadyOrBusy)
{
    AddImportingDevice("Pier", 3);
    struct Case {
        const char* what;
        std::function<void(CQuorixDoc&)> make;
        int nIndex;
    };
    const Case cases[] = {
        {"not ready", [](CQuorixDoc& d) { d.m_bDoneInit = FALSE; }, 0},
        {"closing", [](CQuorixDoc& d) { d.m_bClosing = TRUE; }, 0},
        {"in setup", [](CQuorixDoc& d) { d.m_bSetup = TRUE; }, 0},
        {"acquiring", [](CQuorixDoc& d) { d.m_bAcquiringData = TRUE; }, 0},
        {"automatic run", [](CQuorixDoc& d) { d.m_bAutoAcquiringData = TRUE; }, 0},
        {"no such device", [](CQuorixDoc&) {}, 1},
        {"negative index", [](CQuorixDoc&) {}, -1},
    };
    for (const Case& c : cases) {
        log.clear();
        doc->m_bDoneInit = TRUE;
        doc->m_bClosing = doc->m_bSetup = doc->m_bAcquiringData = doc->m_bAutoAcquiringData = FALSE;
        c.make(*doc);
        EXPECT_EQ(doc->ImportDataFile(c.nIndex), -1) << c.what;
        EXPECT_TRUE(Entries(log, "ask import").empty()) << c.what;
    }
}

TEST_F(DataCommandsTest, CancelledOrMissingFileImportsNothing)
{
    AddImportingDevice("Pier", 3);
    prompts.importPath.reset();
    EXPECT_EQ(doc->ImportDataFile(0), -1);

    prompts.importPath = importFile + ".gone";
    EXPECT_EQ(doc->ImportDataFile(0), -1);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"File does not exist '" + importFile + ".gone'"}));
    EXPECT_TRUE(Entries(log, "import ").empty());
    EXPECT_FALSE(doc->m_bAcquiringData);
    EXPECT_FALSE(doc->m_bInOperation);
}

// No to the warning imports nothing: neither the run view's Import nor the
// dynamic import command may tell the views of new data.
TEST_F(DataCommandsTest, NoToTheWarningIsNotASuccessfulImport)
{
    AddImportingDevice("Pier", 3);
    shell.answers = {IDNO};
    EXPECT_EQ(doc->ImportDataFile(0), -1);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{ImportWarning(importFile, "Pier")}));
    EXPECT_EQ(shell.boxTypes, (std::vector<UINT>{MB_YESNO | MB_ICONQUESTION}));

    shell.answers = {IDNO};
    EXPECT_EQ(doc->ImportCmd(), 0);
    shell.answers = {IDNO};
    doc->OnCmdMsg(CQuorixDoc::kFirstImportCmd, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(Entries(log, "import ").empty());
    EXPECT_TRUE(Entries(log, "hint ").empty()) << "nothing was imported";
}

TEST_F(DataCommandsTest, ImportHoldsTheBusyFlagsAndTellsTheViewsOfTheNewData)
{
    AddImportingDevice("Pier", 3);
    CImportingParmSrc& second = AddImportingDevice("Outfall", 4);
    shell.answers = {IDYES};
    doc->OnCmdMsg(CQuorixDoc::kFirstImportCmd + 1, CN_COMMAND, nullptr, nullptr);

    EXPECT_EQ(Entries(log, "import "),
              (CallLog{"import Outfall " + importFile + " kind " + std::to_string(FILEKIND_CSV) +
                       " acquiring 1 in operation 1"}));
    EXPECT_EQ(Entries(log, "hint "), (CallLog{"hint 2"}));
    EXPECT_EQ(boxes.state.lines,
              (std::vector<std::string>{"0:Import", "2:Importing data...  Please wait", "1:", "1:Outfall [4]"}));
    EXPECT_FALSE(boxes.state.shown) << "the progress box is hidden after the import";
    EXPECT_GE(boxes.state.resets, 1);
    EXPECT_FALSE(doc->m_bAcquiringData);
    EXPECT_FALSE(doc->m_bInOperation);

    // A parameter source that fails without a status is still a failure.
    log.clear();
    second.importResult = FALSE;
    shell.answers = {IDYES};
    doc->m_nCurDevIndex = 1;
    EXPECT_EQ(doc->ImportCmd(), 0);
    EXPECT_EQ(Entries(log, "import ").size(), 1u);
    EXPECT_TRUE(Entries(log, "hint ").empty());
}

TEST_F(DataCommandsTest, ACloseAskedForDuringTheImportIsCarriedOutAfterIt)
{
    CImportingParmSrc& device = AddImportingDevice("Pier", 3);
    device.whileImporting = [this] { RequestClose(); };
    shell.answers = {IDYES};
    doc->OnCmdMsg(CQuorixDoc::kFirstImportCmd, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(docDeleted);
    const int nImport = IndexOf(log, Entries(log, "import ").at(0));
    const int nHint = IndexOf(log, "hint 2");
    const int nDeleted = IndexOf(log, "deleted");
    EXPECT_LT(nImport, nHint);
    EXPECT_LT(nHint, nDeleted) << "the views hear of the data before the project goes";
}

TEST_F(DataCommandsTest, TogglingTheLiveChartTwiceRestoresEveryIntervalAndSavesTwice)
{
    AddDevice("Pier", 3);
    AddDevice("Outfall", 4);
    doc->GetStorage(0)->GetLogSchedule().SetSchedule(CDataSrcSchedule::kKindFixedInterval, 900);
    doc->GetStorage(1)->GetLogSchedule().SetSchedule(CDataSrcSchedule::kKindFixedInterval, 60);
    doc->m_nDefSampleIntervalSec = 4;
    doc->m_bLiveChart = TRUE;

    doc->OnToggleLiveChart();
    EXPECT_FALSE(doc->m_bLiveChart);
    EXPECT_EQ(DataSrc(0).Sample().GetPeriod(), 4);
    EXPECT_EQ(DataSrc(1).Sample().GetPeriod(), 4);
    EXPECT_FALSE(doc->m_bSetup);

    doc->OnToggleLiveChart();
    EXPECT_TRUE(doc->m_bLiveChart);
    EXPECT_EQ(DataSrc(0).Sample().GetPeriod(), 900);
    EXPECT_EQ(DataSrc(1).Sample().GetPeriod(), 60);
    EXPECT_EQ(Entries(log, "save "), (CallLog{"save /projects/Lake.qpr", "save /projects/Lake.qpr"}));
    EXPECT_EQ(Entries(log, "stop "), (CallLog{"stop Outfall", "stop Pier", "stop Outfall", "stop Pier"}));
    EXPECT_EQ(Entries(log, "hint "), (CallLog{"hint 0", "hint 0"}));
}

TEST_F(DataCommandsTest, LiveChartLeavesARunningAcquisitionAndAnOuterSetupAlone)
{
    AddDevice("Pier", 3);
    doc->m_bAutoAcquiringData = TRUE;
    doc->OnToggleLiveChart();
    EXPECT_TRUE(doc->m_bLiveChart);
    EXPECT_TRUE(Entries(log, "stop ").empty());
    EXPECT_EQ(shell.status, (std::vector<std::string>{"System Busy."}));

    doc->m_bAutoAcquiringData = FALSE;
    doc->m_bSetup = TRUE; // a setup dialog of another command is open
    doc->OnToggleLiveChart();
    EXPECT_FALSE(doc->m_bLiveChart);
    EXPECT_TRUE(doc->m_bSetup);
}

TEST_F(DataCommandsTest, LiveChartCommandFollowsTheSettingAndShowsItsState)
{
    CUpdateProbe probe;
    appSettings.Settings().GetAppProfile().m_bEnableLiveChart = FALSE;
    doc->m_bLiveChart = TRUE;
    doc->OnUpdateToggleLiveChart(&probe);
    EXPECT_FALSE(probe.enabled);
    EXPECT_EQ(probe.checked, 0);

    appSettings.Settings().GetAppProfile().m_bEnableLiveChart = TRUE;
    doc->m_bLiveChart = FALSE;
    doc->OnUpdateToggleLiveChart(&probe);
    EXPECT_TRUE(probe.enabled);
    EXPECT_EQ(probe.checked, 1);
}

TEST_F(DataCommandsTest, GlobalIntervalLeavesInterrogatedLoggersAtZero)
{
    AddDevice("Logger", 3);
    AddDevice("Probe", 4);
    DataSrc(1).Interrogate().enabled = FALSE;
    DataSrc(0).setSampleInterval(30);
    DataSrc(0).setLogInterval(300);
    shell.answers = {IDYES};
    prompts.intervals = std::pair<LONG, LONG>{10, 600};

    doc->OnGlobalSampleInterval();
    EXPECT_EQ(Entries(log, "ask intervals"), (CallLog{"ask intervals 30 300"}));
    EXPECT_EQ(DataSrc(0).Sample().GetPeriod(), 0);
    EXPECT_EQ(DataSrc(0).Log().GetPeriod(), 0);
    EXPECT_EQ(DataSrc(1).Sample().GetPeriod(), 10);
    EXPECT_EQ(DataSrc(1).Log().GetPeriod(), 600);
    EXPECT_FALSE(doc->m_bSetup);
}

TEST_F(DataCommandsTest, GlobalIntervalChangesNothingWhenDeclinedCancelledOrBusy)
{
    AddDevice("Probe", 4);
    DataSrc(0).Interrogate().enabled = FALSE;
    DataSrc(0).setSampleInterval(30);
    prompts.intervals = std::pair<LONG, LONG>{10, 600};

    shell.answers = {IDNO};
    doc->OnGlobalSampleInterval();
    EXPECT_TRUE(Entries(log, "ask intervals").empty());

    doc->m_bAcquiringData = TRUE;
    shell.answers = {IDYES};
    doc->OnGlobalSampleInterval();
    EXPECT_TRUE(Entries(log, "ask intervals").empty());
    EXPECT_EQ(shell.status, (std::vector<std::string>{"System Busy."}));
    doc->m_bAcquiringData = FALSE;

    prompts.intervals.reset();
    shell.answers = {IDYES};
    doc->OnGlobalSampleInterval();
    EXPECT_EQ(Entries(log, "ask intervals").size(), 1u);
    EXPECT_EQ(DataSrc(0).Sample().GetPeriod(), 30);
    EXPECT_FALSE(doc->m_bSetup);

    CUpdateProbe probe;
    doc->m_bAcquiringData = TRUE;
    doc->OnUpdateGlobalSampleInterval(&probe);
    EXPECT_FALSE(probe.enabled);
}

TEST_F(DataCommandsTest, ClearingTheProgramFlagAsksTwiceAndANoKeepsIt)
{
    AddDevice("Logger", 3);
    const std::string first = "WARNING: The device 'Logger [3]' may not contain the program that matches current "
                              "Quorix project file.\n\nAre you sure you want to clear the program-required-flag?";
    const std::string second = "WARNING: This action may corrupt your project database if the program currently "
                               "resides in the Pelk does not match your Quorix project.\n\nDo you really want to "
                               "proceed?";
    struct Case {
        std::deque<int> answers;
        std::vector<std::string> asked;
        BOOL bRequiredAfter;
    };
    const Case cases[] = {
        {{IDNO}, {first}, TRUE},
        {{IDYES, IDNO}, {first, second}, TRUE},
        {{IDYES, IDYES}, {first, second}, FALSE},
    };
    for (const Case& c : cases) {
        DataSrc(0).SetReprogramRequired(TRUE);
        shell.boxes.clear();
        shell.answers = c.answers;
        doc->m_nCurDevIndex = 0;
        doc->OnCmdMsg(CQuorixDoc::kCmdClearProgramFlag, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(shell.boxes, c.asked);
        EXPECT_EQ(DataSrc(0).IsReprogramRequired(), c.bRequiredAfter);
    }

    shell.boxes.clear();
    doc->ClearProgramFlag(0);
    EXPECT_EQ(shell.boxes,
              (std::vector<std::string>{"The program-required-flag of device 'Logger [3]' is currently clear."}));
}

TEST_F(DataCommandsTest, DataMarkingPausesInterrogationAndLeavesThePauseAsItWas)
{
    struct Case {
        BOOL bPausedBefore;
        int nFailStep;
        const char* said;
        bool bDialog;
        BOOL bPausedAfter;
    };
    const Case cases[] = {
        {FALSE, 0, nullptr, true, FALSE},
        {TRUE, 0, nullptr, true, TRUE},
        {FALSE, 1, "Fail to save autointerrogation flag.", false, FALSE},
        {FALSE, 2, "Fail to pause autointerrogation.", false, FALSE},
        {FALSE, 3, "Fail to restore autointerrogation flag.  Please check autointerrogation status.", true, TRUE},
    };
    for (const Case& c : cases) {
        log.clear();
        shell.boxes.clear();
        doc->m_bPauseAutoInterrogation = c.bPausedBefore;
        prompts.failStep = c.nFailStep;
        doc->OnCmdMsg(CQuorixDoc::kCmdDataMarking, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(Entries(log, "data marking"), c.bDialog ? CallLog{"data marking, paused 1"} : CallLog{})
            << c.nFailStep;
        EXPECT_EQ(shell.boxes, c.said != nullptr ? std::vector<std::string>{c.said} : std::vector<std::string>{})
            << c.nFailStep;
        EXPECT_EQ(doc->m_bPauseAutoInterrogation, c.bPausedAfter) << c.nFailStep;
    }
}

} // namespace
