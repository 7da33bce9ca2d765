// Due reports delivered unattended through real servers on loopback: an FTP
// server (pyftpdlib) with the index page of its listing, an SMTP server
// (aiosmtpd), and a CUPS server whose default printer keeps every job as a
// PDF. Nobody answers a box in a scheduled run, so none may appear.

#include "tests/reports/document/DeliveryTestSupport.h"
#include "tests/reports/output/ui/ScheduledOutputFixture.h"
#include "tests/sim/SimProcess.h"
#include "tests/sim/TestSmtpServer.h"

#include "services/EmailSending.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace scheduledoutputtest;

constexpr const char* kScheduledFtpUser = "station";
constexpr const char* kScheduledFtpPassword = "due-run-pw-9";

class ScheduledDeliveryTest : public ScheduledOutputFixture {
protected:
    // The FTP transfers keep the program's own time limits: on a loaded
    // machine the active-mode connection back from the server may take
    // seconds, and a shorter limit would fail a delivery that works.
    void ExpectNothingAsked()
    {
        EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
        EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    }
};

TEST_F(ScheduledDeliveryTest, DueReportsUploadToFtpWithTheIndexPage)
{
    const std::string root = home.Path() + "ftproot";
    std::filesystem::create_directories(root + "/pub");
    CSimProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ftp_server.py",
                             {"--root", root, "--user", kScheduledFtpUser, "--password", kScheduledFtpPassword}, error))
        << error;
    Schedule().SetURL(("127.0.0.1:" + std::to_string(server.TcpPort()) + "/pub").c_str());
    Schedule().SetLogin(kScheduledFtpUser);
    Schedule().SetPassword(kScheduledFtpPassword);
    Schedule().SetCreateIndexPage(TRUE);
    Schedule().SetIndexPageName("index.html");

    bool bPassive = true;
    for (const DeliveryFormat& format : kDeliveryFormats) {
        SCOPED_TRACE(format.nFormat);
        // Passive and active transfers take turns.
        Profile().m_bPassiveFTP = bPassive ? TRUE : FALSE;
        bPassive = !bPassive;
        std::filesystem::remove_all(root + "/pub");
        std::filesystem::create_directories(root + "/pub");
        ScheduleRun(CReptSchedule::kDestFTP, format.nFormat);
        RunDueSchedule();
        const auto uploaded = [&](const CString& file) {
            const std::string copy = root + "/pub/" + FileName(file);
            return std::filesystem::exists(copy) && ReadTextFile(copy) == ReadTextFile(file.GetString());
        };
        ASSERT_TRUE(WaitForOutput(format, uploaded)) << Messages();
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(root + "/pub/index.html"); })) << Messages();
        const std::vector<CString>& files = View()->GetOutputFiles();
        if (format.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
            EXPECT_EQ(files.size(), static_cast<size_t>(kHours));
        }
        ExpectIndexLinks(root + "/pub/index.html", format);
    }
    EXPECT_EQ(shell.Log().find(kScheduledFtpPassword), std::string::npos);
    EXPECT_EQ(shell.diag.find(kScheduledFtpPassword), std::string::npos);
    ExpectNothingAsked();
}

TEST_F(ScheduledDeliveryTest, DueReportsAreMailedOneFileAMail)
{
    mailtest::CTestSmtpServer server;
    std::string error;
    const std::string out = home.Path() + "mail";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(server.Start(out, {}, error)) << error;
    SendMailThrough(server.Port());
    Schedule().SetEmailAddress("ops@site.test");
    Schedule().SetSubject("Lake daily report");

    size_t nMailed = 0;
    for (const DeliveryFormat& format : kDeliveryFormats) {
        SCOPED_TRACE(format.nFormat);
        ScheduleRun(CReptSchedule::kDestEmail, format.nFormat);
        RunDueSchedule();
        // Every file of the output is one mail, so the count tells when the
        // run is done.
        ASSERT_TRUE(WaitForOutput(format, [&](const CString&) {
            return server.Mails().size() == nMailed + View()->GetOutputFiles().size();
        })) << Messages();
        const std::vector<mailtest::ParsedMail> mails = server.Mails();
        const std::vector<CString>& files = View()->GetOutputFiles();
        for (size_t i = 0; i < files.size(); ++i) {
            const mailtest::ParsedMail& mail = mails[nMailed + i];
            EXPECT_EQ(mail["subject"], "Lake daily report");
            EXPECT_EQ(mail["to"], "ops@site.test");
            EXPECT_EQ(mail.attachment, ReadTextFile(files[i].GetString())) << files[i].GetString();
        }
        if (format.nFormat == CReptSchedule::kFormatZarvoCAPXML) {
            EXPECT_EQ(files.size(), static_cast<size_t>(kHours));
        }
        nMailed += files.size();
    }
    ExpectNothingAsked();
}

TEST_F(ScheduledDeliveryTest, ADueReportPrintsOnTheDefaultPrinter)
{
    CSimProcess printers;
    std::string error;
    ASSERT_TRUE(printers.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/print_server.py", {}, error)) << error;
    // The print system is asked for the first time below, so it finds this
    // server as every program of the session would.
    ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(printers.TcpPort())).c_str(), 1);

    doc->GetReptProperty().SetIncludeSummary(TRUE);
    doc->GetReptProperty().SetIncludeData(TRUE);
    ScheduleRun(CReptSchedule::kDestPrinter, CReptSchedule::kFormatCSV);
    RunDueSchedule();
    ASSERT_TRUE(WaitFor([&] { return printers.HasEvent("PRINTED "); })) << Messages();
    const std::vector<std::string> jobs = printers.EventsAfter("PRINTED ");
    ASSERT_EQ(jobs.size(), 1u);
    const CommandResult check = RunCommand({"qpdf", "--check", jobs[0]}, 60000);
    EXPECT_TRUE(check.Succeeded()) << check.Describe();
    const CommandResult info = RunCommand({"pdfinfo", jobs[0]}, 60000);
    ASSERT_TRUE(info.Succeeded()) << info.Describe();
    EXPECT_NE(info.m_output.find("612 x 792 pts (letter)"), std::string::npos) << info.m_output;
    // The refreshed page was printed, not the blank one of the moment the
    // refresh began reloading it: its table's text darkens the page.
    const std::string picture = home.Path() + "printed";
    const CommandResult render =
        RunCommand({"pdftoppm", "-r", "30", "-gray", "-png", "-singlefile", jobs[0], picture}, 60000);
    ASSERT_TRUE(render.Succeeded()) << render.Describe();
    const CommandResult ink = RunPython("import sys\nfrom PIL import Image\npage = Image.open(sys.argv[1]).convert('L')\n"
                                        "print(sum(1 for v in page.getdata() if v < 128) * 1000 // "
                                        "(page.width * page.height))\n",
                                        {picture + ".png"});
    ASSERT_TRUE(ink.Succeeded()) << ink.Describe();
    EXPECT_GE(std::stoi(ink.m_output), 10) << "dark pixels per thousand: " << ink.m_output;
    // Kept for a person to look at: the printer's copy of the page.
    std::filesystem::create_directories(QUORIX_SCREENSHOT_DIR);
    std::filesystem::copy_file(jobs[0], QUORIX_SCREENSHOT_DIR "/scheduled-print.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(shell.diag.find("Unable to print"), std::string::npos) << Messages();
    ExpectNothingAsked();
    ::unsetenv("CUPS_SERVER");
}

} // namespace
