// Scheduled output through a real report window on a pinned schedule clock:
// the report comes due, refreshes for the day before, queues its command,
// and a second later the command reaches the report view as a posted
// message; the view writes the output file in each format and delivers it.
// The files are read back by the tools of their kinds (openpyxl, xmllint,
// gzip).

#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/project/ProjectTestSupport.h"
#include "tests/reports/document/DeliveryTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SystemPython.h"

#include "datasrc/CDataFile.h"
#include "datasrc/MonthDataFiles.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "reports/document/CAutoCmd.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CMirelReportFrame.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/document/ReportTemplateClasses.h"
#include "reports/model/CReptSchedule.h"
#include "reports/output/ui/CMirelHtmlView.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const bool kScheduledOutputEngine = [] {
    RegisterReportView();
    return true;
}();

class CScheduledOutputTestApp : public CWinApp {
public:
    CScheduledOutputTestApp() : CWinApp("Quorix") {}
};

// Pumps the event loop until the condition holds (or a minute passes).
bool ScheduledOutputWaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 3000 && !condition(); ++i) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return condition();
}

std::vector<std::string> ScheduledOutputLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

CommandResult RunScheduledOutputPython(const std::string& script, const std::vector<std::string>& args)
{
    const auto python = testpython::FindPython();
    if (!python)
        return {};
    std::vector<std::string> argv = {*python, "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, 60000);
}

// Two water temperatures, logged every hour of 5 March 2009 (UTC).
constexpr int kScheduledOutputHours = 24;

class ScheduledOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kScheduledOutputEngine);
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        services.version = {6, 2, 17};
        std::filesystem::create_directories(home.Path() + "site");
        std::filesystem::copy(QUORIX_SOURCE_DIR "/resources/System", home.Path() + "System",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        CQuorixDoc project;
        projecttest::AddSite(project, "North shore");
        ASSERT_TRUE(project.OnSaveDocument(ProjectPath().c_str()));

        app = std::make_unique<CScheduledOutputTestApp>();
        ASSERT_NE(GetReportViewClass(), nullptr);
        reports = new CMultiDocTemplate(ReportIds::IDR_REPORT, RUNTIME_CLASS(CMirelReportDoc),
                                        RUNTIME_CLASS(CMirelReportFrame), GetReportViewClass());
        app->AddDocTemplate(reports);
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(ReportIds::IDR_REPORT));
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 900, 900);
        frame->ShowWindow(SW_SHOW);

        clock.now = CTime(2009, 3, 6, 5, 0, 0);
        doc = NewReport();
        ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
        source = new CStorageTestDataSrc(2);
        doc->m_DataSrcArray.Add(source);
        ASSERT_TRUE(doc->BuildSettingGroups(doc->GetSettingGroups()));
        WriteDay(0, 10.0);
        WriteDay(1, 20.0);
        MakeDailySchedule();
    }

    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string ProjectPath() const { return home.Path() + "site/Lake.qpr"; }
    CAppProfile& Profile() { return ::GetAppProfile(); }

    CMirelReportDoc* NewReport()
    {
        const std::string path = ProjectPath();
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            dynamic_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
        return dynamic_cast<CMirelReportDoc*>(reports->OpenDocumentFile(nullptr));
    }

    CMirelHtmlView* View() const
    {
        POSITION pos = doc->GetFirstViewPosition();
        return pos != nullptr ? dynamic_cast<CMirelHtmlView*>(doc->GetNextView(pos)) : nullptr;
    }

    void WriteDay(int nParm, double dFirst)
    {
        const CTime first(2009, 3, 5, 0, 0, 0);
        std::vector<CTimeStampData> records;
        for (int i = 0; i < kScheduledOutputHours; ++i)
            records.emplace_back(0, first + CTimeSpan(0, i, 0, 0), dFirst + i * 0.5);
        const std::vector<CString> names =
            MonthDataFileNames(ProjectPath().c_str(), *source, source->Parm(nParm), first);
        const std::string path = names[0].GetString();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(CDataFile(path.c_str()).Create(*source, source->Parm(nParm)));
        CDataFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
        ASSERT_TRUE(file.WriteRecs(records.data(), static_cast<int>(records.size())));
        file.Close();
    }

    // A daily standard report of the day before, due every day at 06:00.
    void MakeDailySchedule()
    {
        CReportMainPageValues page;
        page.nTimeLimitType = CReptProperty::kTimeLimitDay;
        page.nTimeLimitMode = CReptProperty::kModePrevious;
        page.nStatMode = 0;
        page.nResolution = CMirelReportDoc::kResHour;
        page.checked = {0x00000000, 0x00000001};
        doc->GetReptProperty().SetTimeLimitMode(CReptProperty::kModePrevious);
        ASSERT_TRUE(doc->SetVars(page));
        doc->GetSchedule().GetSchedule().SetInterval(86400, 6 * 3600);
        doc->GetSchedule().GetSchedule().UpdateNextTime();
    }

    // The main frame's timer steps for the report until the command it
    // queued has run: the clock passes the due time, and a second later.
    void RunDueSchedule()
    {
        clock.now = doc->GetSchedule().GetSchedule().GetNextTime() + CTimeSpan(1);
        doc->RunAutoCommands();
        doc->CheckSchedule();
        ASSERT_EQ(doc->GetAutoCommandCount(), doc->GetSchedule().GetDestination() > 0 ? 1 : 0);
        doc->RunAutoCommands();
        ASSERT_EQ(doc->GetAutoCommandCount(), doc->GetSchedule().GetDestination() > 0 ? 1 : 0);
        clock.now = clock.now + CTimeSpan(1);
        doc->RunAutoCommands();
        EXPECT_EQ(doc->GetAutoCommandCount(), 0);
    }

    devlibtest::CTempProgramFolder home;
    CScopedTimeZone zone{"UTC"};
    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    projecttest::CTestProjectServices services;
    datasrctest::CTestAcquisitionServices clock;
    CScriptedResponder responder;
    std::unique_ptr<CScheduledOutputTestApp> app;
    CMultiDocTemplate* reports = nullptr;
    CMDIFrameWnd* frame = nullptr;
    CMirelReportDoc* doc = nullptr;
    CStorageTestDataSrc* source = nullptr;
};

// The output file of every format the report view writes itself, for the
// day the schedule refreshed to.
TEST_F(ScheduledOutputTest, EachFormatWritesItsOutputFile)
{
    RunDueSchedule();
    CMirelHtmlView* view = View();
    ASSERT_NE(view, nullptr);

    struct FormatCase {
        int nFormat = 0;
        const char* ext = "";
    };
    const FormatCase cases[] = {
        {CReptSchedule::kFormatCSV, ".csv"},     {CReptSchedule::kFormatQDB, ".qdb"},
        {CReptSchedule::kFormatXLS, ".xlsx"},    {CReptSchedule::kFormatNDBCXML, ".xml"},
        {CReptSchedule::kFormatGLOSXML, ".xml"}, {CReptSchedule::kFormatZarvoCAPXML, ".xml"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.nFormat);
        doc->GetSchedule().SetOutputFormat(c.nFormat);
        doc->GetReptProperty().SetLastReportTime(0);
        const CString path = view->OutputReport(TRUE);
        ASSERT_FALSE(path.IsEmpty()) << shell.diag;
        EXPECT_EQ(std::filesystem::path(path.GetString()).extension().string(), c.ext);
        ASSERT_TRUE(std::filesystem::exists(path.GetString()));
        const std::vector<CString>& files = view->GetOutputFiles();
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files.front(), path);
        switch (c.nFormat) {
        case CReptSchedule::kFormatQDB: {
            const CommandResult gzip = RunCommand({"gzip", "-t", path.GetString()}, 30000);
            EXPECT_TRUE(gzip.Succeeded()) << gzip.Describe();
            break;
        }
        case CReptSchedule::kFormatXLS: {
            const CommandResult book = RunScheduledOutputPython(
                "import sys, openpyxl\nsheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                "rows = list(sheet.iter_rows(values_only=True))\nprint(len(rows))\nprint(rows[0][0])\n"
                "print(rows[1][0].isoformat(), rows[1][1], rows[1][2])\n",
                {path.GetString()});
            ASSERT_TRUE(book.Succeeded()) << book.Describe();
            EXPECT_EQ(ScheduledOutputLines(book.m_output),
                      (std::vector<std::string>{std::to_string(kScheduledOutputHours + 1), "Time",
                                                "2009-03-05T00:00:00 10 20"}));
            break;
        }
        case CReptSchedule::kFormatNDBCXML:
        case CReptSchedule::kFormatGLOSXML:
        case CReptSchedule::kFormatZarvoCAPXML: {
            for (const CString& file : files) {
                const CommandResult lint = RunCommand({"xmllint", "--noout", file.GetString()}, 30000);
                EXPECT_TRUE(lint.Succeeded()) << file.GetString() << lint.Describe();
            }
            // The XML outputs move the last report time to the newest row.
            EXPECT_EQ(doc->GetReptProperty().GetLastReportTime(),
                      static_cast<int>(CTime(2009, 3, 5, kScheduledOutputHours - 1, 0, 0).GetTime()));
            if (c.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
                EXPECT_EQ(files.size(), static_cast<size_t>(kScheduledOutputHours));
            } else {
                const std::string text = ReadTextFile(path.GetString());
                // Water temperature in degrees C is wtmp1; the second unit
                // has no automatic tag.
                EXPECT_NE(text.find("<wtmp1>10.00</wtmp1>"), std::string::npos) << text.substr(0, 600);
                EXPECT_NE(text.find("<undefined_parameter>20.00</undefined_parameter>"), std::string::npos);
            }
            break;
        }
        default:
            EXPECT_NE(ReadTextFile(path.GetString()).find("Lake Varn pier station"), std::string::npos);
            break;
        }
    }
}

// Due reports go out unattended: to a folder, with the index page of the
// folder's automatic reports, and to the Zarvo script, in each format. A
// CAP output sends every alert's file.
TEST_F(ScheduledOutputTest, DueReportsDeliverUnattendedToAFolderAndToZarvo)
{
    const std::string out = home.Path() + "out/";
    std::filesystem::create_directories(out);
    CReptSchedule& schedule = doc->GetSchedule();
    schedule.SetFolder(out.c_str());
    schedule.SetCreateIndexPage(TRUE);
    schedule.SetIndexPageName("index.html");
    schedule.SetLogin("lake-station");
    schedule.SetPassword("s3cret");
    const std::string script = deliverytest::WriteZarvoStandIn(home.Path(), "zarvo_stand_in.py", 0);
    Profile().m_strZarvoPythonScript = script.c_str();
    Profile().m_strPythonProg = testpython::Command().c_str();

    struct DeliveryCase {
        int nFormat = 0;
        const char* ext = "";
    };
    const DeliveryCase cases[] = {
        {CReptSchedule::kFormatCSV, ".csv"},
        {CReptSchedule::kFormatXLS, ".xlsx"},
        {CReptSchedule::kFormatGLOSXML, ".xml"},
        {CReptSchedule::kFormatZarvoCAPXML, ".xml"},
        {CReptSchedule::kFormatQDB, ".qdb"},
    };
    CMirelHtmlView* view = View();
    ASSERT_NE(view, nullptr);
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.nFormat);
        schedule.SetOutputFormat(c.nFormat);
        doc->GetReptProperty().SetLastReportTime(0);
        clock.now = CTime(2009, 3, 6, 5, 0, 0);
        schedule.GetSchedule().UpdateNextTime();

        schedule.SetDestination(CReptSchedule::kDestFolder);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        RunDueSchedule();
        const auto delivered = [&] {
            const std::vector<CString>& files = view->GetOutputFiles();
            return !files.empty() && std::filesystem::path(files.back().GetString()).extension() == c.ext &&
                   std::filesystem::exists(out + std::filesystem::path(files.back().GetString()).filename().string());
        };
        ASSERT_TRUE(ScheduledOutputWaitFor(delivered)) << shell.diag;
        for (const CString& file : view->GetOutputFiles()) {
            const std::string copy = out + std::filesystem::path(file.GetString()).filename().string();
            ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
            EXPECT_EQ(std::filesystem::path(copy).extension().string(), c.ext);
            EXPECT_EQ(ReadTextFile(copy), ReadTextFile(file.GetString()));
            if (c.nFormat == CReptSchedule::kFormatGLOSXML || c.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
                const CommandResult lint = RunCommand({"xmllint", "--noout", copy}, 30000);
                EXPECT_TRUE(lint.Succeeded()) << lint.Describe();
            }
        }
        if (c.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
            EXPECT_EQ(view->GetOutputFiles().size(), static_cast<size_t>(kScheduledOutputHours));
        }
        if (c.nFormat == CReptSchedule::kFormatCSV) {
            // The index page links the daily standard report under its
            // caption.
            const std::string name = std::filesystem::path(view->GetOutputFiles().front().GetString()).filename();
            const deliverytest::ParsedIndexPage page = deliverytest::ParseIndexPage(out + "index.html", home.Path());
            ASSERT_TRUE(page.ok) << page.error;
            const std::string date = name.substr(13, 2) + "/" + name.substr(15, 2) + "/" + name.substr(11, 2);
            EXPECT_NE(std::find(page.links.begin(), page.links.end(),
                                name + "|Daily Standard Report " + date + " (csv)"),
                      page.links.end())
                << name;
        }

        schedule.SetDestination(CReptSchedule::kDestZarvo);
        std::filesystem::remove(script + ".args");
        clock.now = CTime(2009, 3, 6, 5, 0, 0);
        schedule.GetSchedule().UpdateNextTime();
        RunDueSchedule();
        ASSERT_TRUE(ScheduledOutputWaitFor([&] { return std::filesystem::exists(script + ".args"); })) << shell.diag;
        ASSERT_TRUE(ScheduledOutputWaitFor([&] {
            return ScheduledOutputLines(ReadTextFile(script + ".args")).size() == 3 &&
                   ScheduledOutputLines(ReadTextFile(script + ".args"))[2] ==
                       std::string(view->GetOutputFiles().back().GetString());
        })) << ReadTextFile(script + ".args");
        EXPECT_EQ(ScheduledOutputLines(ReadTextFile(script + ".args"))[0], "lake-station");
    }
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "report-scheduled-output.png"));
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
}

// A delivery that fails puts the last report time back, so the next run
// covers the same rows again. One that succeeds keeps the moved time; a
// report with no file yet is not saved behind the user's back (a file
// dialog would wait for nobody) and the log says so.
TEST_F(ScheduledOutputTest, AFailedDeliveryPutsTheLastReportTimeBack)
{
    doc->GetReptProperty().SetContinueFromLast(TRUE);
    const int nEarlier = static_cast<int>(CTime(2009, 3, 5, 3, 0, 0).GetTime());
    doc->GetReptProperty().SetLastReportTime(nEarlier);
    doc->GetSchedule().SetOutputFormat(CReptSchedule::kFormatNDBCXML);
    doc->GetSchedule().SetDestination(CReptSchedule::kDestFolder);
    doc->GetSchedule().SetFolder((home.Path() + "no such folder").c_str());

    CMirelHtmlView* view = View();
    ASSERT_NE(view, nullptr);
    RunDueSchedule();
    ASSERT_TRUE(ScheduledOutputWaitFor([&] { return shell.DiagHas("Invalid folder"); })) << shell.diag;
    ASSERT_FALSE(view->GetOutputFiles().empty());
    EXPECT_EQ(doc->GetReptProperty().GetLastReportTime(), nEarlier);
    EXPECT_TRUE(shell.boxes.empty());

    const std::string out = home.Path() + "out/";
    std::filesystem::create_directories(out);
    doc->GetSchedule().SetFolder(out.c_str());
    clock.now = CTime(2009, 3, 6, 5, 0, 0);
    doc->GetSchedule().GetSchedule().UpdateNextTime();
    RunDueSchedule();
    ASSERT_TRUE(ScheduledOutputWaitFor([&] { return shell.DiagHas("The report has no file yet"); })) << shell.diag;
    const int nNewest = static_cast<int>(CTime(2009, 3, 5, kScheduledOutputHours - 1, 0, 0).GetTime());
    EXPECT_EQ(doc->GetReptProperty().GetLastReportTime(), nNewest);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(responder.PendingCommonDialogs() == 0);
}

} // namespace
