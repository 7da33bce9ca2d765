// Scheduled output through a real report window on a pinned schedule clock:
// the report comes due, refreshes for the day before, queues its command,
// and a second later the command reaches the report view as a posted
// message; the view writes the output file in each format and delivers it.
// The files are read back by the tools of their kinds (openpyxl, xmllint,
// gzip).

#include "tests/reports/document/DeliveryTestSupport.h"
#include "tests/reports/output/ui/ScheduledOutputFixture.h"
#include "tests/support/Screenshot.h"

#include "reports/document/CAutoCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace scheduledoutputtest;

class ScheduledOutputTest : public ScheduledOutputFixture {};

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
        ASSERT_FALSE(path.IsEmpty()) << Messages();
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
            const CommandResult book = RunPython(
                "import sys, openpyxl\nsheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                "rows = list(sheet.iter_rows(values_only=True))\nprint(len(rows))\nprint(rows[0][0])\n"
                "print(rows[1][0].isoformat(), rows[1][1], rows[1][2])\n",
                {path.GetString()});
            ASSERT_TRUE(book.Succeeded()) << book.Describe();
            EXPECT_EQ(Lines(book.m_output),
                      (std::vector<std::string>{std::to_string(kHours + 1), "Time",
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
                      static_cast<int>(CTime(2009, 3, 5, kHours - 1, 0, 0).GetTime()));
            if (c.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
                EXPECT_EQ(files.size(), static_cast<size_t>(kHours));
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

    CMirelHtmlView* view = View();
    ASSERT_NE(view, nullptr);
    for (const DeliveryFormat& c : kDeliveryFormats) {
        SCOPED_TRACE(c.nFormat);
        ScheduleRun(CReptSchedule::kDestFolder, c.nFormat);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        RunDueSchedule();
        const auto copied = [&](const CString& file) { return std::filesystem::exists(out + FileName(file)); };
        ASSERT_TRUE(WaitForOutput(c, copied)) << Messages();
        for (const CString& file : view->GetOutputFiles()) {
            const std::string copy = out + FileName(file);
            ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
            EXPECT_EQ(std::filesystem::path(copy).extension().string(), c.ext);
            EXPECT_EQ(ReadTextFile(copy), ReadTextFile(file.GetString()));
            if (c.nFormat == CReptSchedule::kFormatGLOSXML || c.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
                const CommandResult lint = RunCommand({"xmllint", "--noout", copy}, 30000);
                EXPECT_TRUE(lint.Succeeded()) << lint.Describe();
            }
        }
        if (c.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
            EXPECT_EQ(view->GetOutputFiles().size(), static_cast<size_t>(kHours));
        }
        ExpectIndexLinks(out + "index.html", c);

        ScheduleRun(CReptSchedule::kDestZarvo, c.nFormat);
        std::filesystem::remove(script + ".args");
        RunDueSchedule();
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(script + ".args"); })) << Messages();
        ASSERT_TRUE(WaitFor([&] {
            return Lines(ReadTextFile(script + ".args")).size() == 3 &&
                   Lines(ReadTextFile(script + ".args"))[2] ==
                       std::string(view->GetOutputFiles().back().GetString());
        })) << ReadTextFile(script + ".args");
        EXPECT_EQ(Lines(ReadTextFile(script + ".args"))[0], "lake-station");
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
    ASSERT_TRUE(WaitFor([&] { return shell.DiagHas("Invalid folder"); })) << Messages();
    ASSERT_FALSE(view->GetOutputFiles().empty());
    EXPECT_EQ(doc->GetReptProperty().GetLastReportTime(), nEarlier);
    EXPECT_TRUE(shell.boxes.empty());

    const std::string out = home.Path() + "out/";
    std::filesystem::create_directories(out);
    doc->GetSchedule().SetFolder(out.c_str());
    clock.now = CTime(2009, 3, 6, 5, 0, 0);
    doc->GetSchedule().GetSchedule().UpdateNextTime();
    RunDueSchedule();
    ASSERT_TRUE(WaitFor([&] { return shell.DiagHas("The report has no file yet"); })) << Messages();
    const int nNewest = static_cast<int>(CTime(2009, 3, 5, kHours - 1, 0, 0).GetTime());
    EXPECT_EQ(doc->GetReptProperty().GetLastReportTime(), nNewest);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(responder.PendingCommonDialogs() == 0);
}

} // namespace
