// Report delivery through the real paths: folders on disk, a real FTP
// server on loopback (pyftpdlib, on the port the URL names), stand-in Zarvo
// scripts run as programs; index pages read back by Python's HTML parser.

#include "DeliveryTestSupport.h"

#include "comm/InetTransfer.h"
#include "core/ui/CFolderBrowser.h"
#include "reports/document/ReportDelivery.h"
#include "tests/platform/afx/SaveInterruption.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace reportdoctest;
using namespace deliverytest;

constexpr const char* kDeliveryFtpUser = "station";
constexpr const char* kDeliveryFtpPassword = "Pw-never-logged-42";

class ReportDeliveryTest : public ReportDocTest {
protected:
    ReportDeliveryTest()
    {
        InstallShippedIndexTemplate(home.Path());
        std::filesystem::create_directories(Work());
        doc = NewReport();
        output = Work() + "Quorix_DDR_240115.csv";
        WriteText(output, "Time,Temp\n01/15/24 00:00,4.5\n");
        SetFtpDeliveryLimits(inet::TransferLimits{5, 10, 5});
    }
    ~ReportDeliveryTest() override
    {
        SetFtpDeliveryLimits(inet::TransferLimits{});
        SetZarvoTimeLimit(0);
    }

    std::string Work() const { return home.Path() + "work/"; }
    CReptSchedule& Schedule() { return doc->GetSchedule(); }
    std::string AllMessages() const { return shell.Log() + shell.diag; }

    std::unique_ptr<CTestReportDoc> doc;
    std::string output;
};

// ---------------------------------------------------------------------------
// Index page

TEST_F(ReportDeliveryTest, IndexPageLinksAutomaticReportsUnderTheirMarkers)
{
    std::vector<CString> names{
        "Quorix_DDR_240115.csv", "Quorix_DSR_240115.pdf", "Quorix_MDR_700101.emf", "Quorix_DDR_240116.csv",
        "index.html",            "Quorix_DDR_240115_1200.csv", "Quorix_DDR_240117.xls", "Quorix_YDR_691231.csv",
        "Quorix_DDR_240118.xlsx", "Quorix_DDR_240119.html",
    };
    const std::string page = Work() + "index.html";
    ASSERT_EQ(WriteReportIndexHtml(*doc, page.c_str(), names), 1);

    const ParsedIndexPage parsed = ParseIndexPage(page, Work());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // Under each marker the names come last first.
    const std::vector<std::string> expected{
        "Quorix_DDR_240118.xlsx|Daily Standard Report 01/18/24",
        "Quorix_DDR_240117.xls|Daily Standard Report 01/17/24",
        "Quorix_DDR_240116.csv|Daily Standard Report 01/16/24 (csv)",
        "Quorix_DDR_240115.csv|Daily Standard Report 01/15/24 (csv)",
        "Quorix_DSR_240115.pdf|Daily Condensed Report 01/15/24 (pdf)",
        "Quorix_MDR_700101.emf|Monthly Standard Report --/--/-- (emf)",
        "Quorix_YDR_691231.csv|Annual Standard Report --/--/-- (csv)",
    };
    EXPECT_EQ(parsed.links, expected);
    // Names never linked stay in the list.
    EXPECT_EQ(names, (std::vector<CString>{"index.html", "Quorix_DDR_240115_1200.csv", "Quorix_DDR_240119.html"}));
}

// The page is replaced whole: a write killed at any moment leaves the last
// page or the new one, never a cut one.
TEST_F(ReportDeliveryTest, AKilledIndexPageWriteLeavesAWholePage)
{
    using namespace save_interruption;
    std::vector<CString> many;
    for (int day = 1; day <= 28; ++day)
        for (int year = 10; year < 40; ++year)
            many.push_back(CString(("Quorix_DDR_" + std::to_string(year) + "01" + (day < 10 ? "0" : "") +
                                    std::to_string(day) + ".csv").c_str()));
    const std::vector<CString> few{"Quorix_DDR_240115.csv"};
    const std::string page = Work() + "index.html";
    const auto write = [&](const std::vector<CString>& names) {
        std::vector<CString> listed = names;
        return WriteReportIndexHtml(*doc, page.c_str(), listed);
    };
    ASSERT_EQ(write(many), 1);
    const size_t manySize = ReadText(page).size();
    ASSERT_EQ(write(few), 1);
    const std::string fewPage = ReadText(page);
    const std::string end = fewPage.substr(fewPage.size() - 40);
    const bool ran = KillDuringSaves(
        40, [&](unsigned round) { write(round % 2 == 0 ? many : few); },
        [&](int kill) {
            const std::string bytes = ReadText(page);
            EXPECT_TRUE((bytes.size() == manySize || bytes == fewPage) && bytes.ends_with(end))
                << "kill " << kill << ": " << bytes.size() << " bytes";
        });
    ASSERT_TRUE(ran);
    ASSERT_EQ(write(few), 1);
    EXPECT_TRUE(StrayTemporaries(Work(), "index.html").empty());
}

TEST_F(ReportDeliveryTest, IndexPageNamesStayTextAndLinksStayRelative)
{
    // 21 characters with the period, mode and "R" in place, the rest markup.
    std::vector<CString> names{"Q<i>x&_DDR_240115.csv", "javas:_DDR_240115.csv"};
    ASSERT_EQ(names[0].GetLength(), 21);
    ASSERT_EQ(names[1].GetLength(), 21);
    const std::string page = Work() + "index.html";
    ASSERT_EQ(WriteReportIndexHtml(*doc, page.c_str(), names), 1);

    const ParsedIndexPage parsed = ParseIndexPage(page, Work());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.links, (std::vector<std::string>{"javas%3A_DDR_240115.csv|Daily Standard Report 01/15/24 (csv)",
                                                      "Q%3Ci%3Ex%26_DDR_240115.csv|Daily Standard Report 01/15/24 (csv)"}));
    EXPECT_EQ(std::count(parsed.elements.begin(), parsed.elements.end(), "i"), 0);
}

TEST_F(ReportDeliveryTest, IndexPageTemplateRules)
{
    struct Case {
        const char* what;
        const char* templateText;  // nullptr: no template
        std::vector<std::string> links;
        int result = 1;
    };
    const Case cases[] = {
        {"the first matching marker takes the file",
         "<ul>\n<!--$QuorixDDR first-->\n<!--$QuorixDDR second-->\n</ul>\n",
         {"Quorix_DDR_240115.csv|Daily Standard Report 01/15/24 (csv)"}},
        {"a marker without its R is plain text", "<ul>\n<!--$QuorixDD-->\n</ul>\n", {}},
        {"lines of the template are kept apart",
         "<p>Daily\nreports</p>\n; a comment line\n<!--$QuorixDDR-->\n",
         {"Quorix_DDR_240115.csv|Daily Standard Report 01/15/24 (csv)"}},
        {"no template", nullptr, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string templatePath = home.Path() + "System/_indexhtml.tmpl";
        if (c.templateText != nullptr)
            WriteText(templatePath, c.templateText);
        else
            std::filesystem::remove(templatePath);
        std::vector<CString> names{"Quorix_DDR_240115.csv"};
        const std::string page = Work() + "case.html";
        ASSERT_EQ(WriteReportIndexHtml(*doc, page.c_str(), names), c.result);
        if (c.result == 0)
            continue;
        const ParsedIndexPage parsed = ParseIndexPage(page, Work());
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.links, c.links);
        if (std::string(c.templateText).find("Daily\n") != std::string::npos) {
            EXPECT_NE(ReadText(page).find("Daily\nreports"), std::string::npos);
            EXPECT_EQ(ReadText(page).find("comment"), std::string::npos);
        }
    }
    std::vector<CString> none;
    EXPECT_EQ(WriteReportIndexHtml(*doc, (Work() + "none.html").c_str(), none), 0);
    EXPECT_FALSE(std::filesystem::exists(Work() + "none.html"));
}

// ---------------------------------------------------------------------------
// Folder

TEST_F(ReportDeliveryTest, FolderDeliveryCopiesTheFileAndItsIndexPage)
{
    const std::string target = home.Path() + "outbox";
    std::filesystem::create_directories(target);
    WriteText(target + "/Quorix_DDR_240114.csv", "older\n");
    Schedule().SetFolder(target.c_str());  // no trailing separator
    Schedule().SetCreateIndexPage(TRUE);
    Schedule().SetIndexPageName("reports.html");

    ASSERT_TRUE(SendReportToFolder(*doc, output.c_str(), FALSE)) << AllMessages();
    EXPECT_EQ(ReadText(target + "/Quorix_DDR_240115.csv"), ReadText(output));
    const ParsedIndexPage parsed = ParseIndexPage(target + "/reports.html", Work());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.links, (std::vector<std::string>{"Quorix_DDR_240115.csv|Daily Standard Report 01/15/24 (csv)",
                                                      "Quorix_DDR_240114.csv|Daily Standard Report 01/14/24 (csv)"}));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST_F(ReportDeliveryTest, FolderDeliveryIndexSettings)
{
    struct Case {
        const char* what;
        BOOL create;
        const char* name;
        const char* expectedPage;  // nullptr: no page anywhere
    };
    const Case cases[] = {
        {"index off", FALSE, "index.html", nullptr},
        {"empty index name", TRUE, "", nullptr},
        {"a folder part of the name is dropped", TRUE, "../escape.html", "escape.html"},
        {"a Windows folder part too", TRUE, "..\\..\\index-probe-7731.html", "index-probe-7731.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string parent = home.Path() + "cases/";
        std::filesystem::remove_all(parent);
        std::filesystem::create_directories(parent + "target");
        Schedule().SetFolder((parent + "target").c_str());
        Schedule().SetCreateIndexPage(c.create);
        Schedule().SetIndexPageName(c.name);
        ASSERT_TRUE(SendReportToFolder(*doc, output.c_str(), FALSE)) << AllMessages();
        int pages = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(parent))
            pages += entry.path().extension() == ".html" ? 1 : 0;
        EXPECT_EQ(pages, c.expectedPage != nullptr ? 1 : 0);
        if (c.expectedPage != nullptr) {
            EXPECT_TRUE(std::filesystem::exists(parent + "target/" + c.expectedPage));
            // Neither the page nor its temporary copy is left anywhere else
            // (the name is this test's own, so no other program left it).
            EXPECT_FALSE(std::filesystem::exists(home.Path() + c.expectedPage));
            if (std::string(c.expectedPage).find("probe") != std::string::npos) {
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / c.expectedPage));
            }
        }
    }
}

TEST_F(ReportDeliveryTest, FolderDeliveryFailuresAreReportedAndReturnZero)
{
    const std::string blocked = home.Path() + "blocked";
    // The report's name is taken by a folder there: the copy cannot be made.
    std::filesystem::create_directories(blocked + "/Quorix_DDR_240115.csv");
    struct Case {
        const char* what;
        std::string folder;
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases{
        {"no folder", "", output, "Invalid folder ''"},
        {"missing folder", home.Path() + "nowhere", output, "Invalid folder '" + home.Path() + "nowhere'"},
        {"no file name", home.Path(), Work(), "Bad report file name '" + Work() + "'"},
        {"target refused", blocked, output,
         "Fail to copy report from '" + output + "' to '" + blocked + "/Quorix_DDR_240115.csv'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Schedule().SetFolder(c.folder.c_str());
        EXPECT_FALSE(SendReportToFolder(*doc, c.file.c_str(), FALSE));
        // Unattended: the log file, never a box nobody answers.
        EXPECT_TRUE(shell.LogHas(c.message)) << shell.Log();
        EXPECT_TRUE(shell.boxes.empty());
    }
}

TEST_F(ReportDeliveryTest, InteractiveFolderDeliveryAsksForTheFolder)
{
    const std::string chosen = home.Path() + "chosen";
    std::filesystem::create_directories(chosen);
    Schedule().SetFolder((home.Path() + "scheduled").c_str());
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        auto& folders = dynamic_cast<CFolderDialog&>(dialog);
        EXPECT_STREQ(folders.GetTitle(), "Select the folder to send the report output to:");
        folders.SetChosenFolder(chosen.c_str());
        return IDOK;
    });
    ASSERT_TRUE(SendReportToFolder(*doc, output.c_str(), TRUE)) << AllMessages();
    EXPECT_TRUE(std::filesystem::exists(chosen + "/Quorix_DDR_240115.csv"));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"SUCCESSFULLY sent report to '" + chosen + "/'."}));
    // The choice is for this call only.
    EXPECT_STREQ(Schedule().GetFolder(), (home.Path() + "scheduled").c_str());

    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    EXPECT_FALSE(SendReportToFolder(*doc, output.c_str(), TRUE));
    EXPECT_EQ(shell.boxes.size(), 1u);
}

// ---------------------------------------------------------------------------
// FTP

class ReportFtpDeliveryTest : public ReportDeliveryTest {
protected:
    void StartServer(const std::vector<std::string>& extra = {})
    {
        server.Stop();
        root = home.Path() + "ftproot";
        std::filesystem::create_directories(root + "/pub");
        std::vector<std::string> args{"--root", root, "--user", kDeliveryFtpUser, "--password", kDeliveryFtpPassword};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ftp_server.py", args, error)) << error;
        Schedule().SetURL(Url("/pub").c_str());
        Schedule().SetLogin(kDeliveryFtpUser);
        Schedule().SetPassword(kDeliveryFtpPassword);
    }
    std::string Url(const std::string& path) const
    {
        return "127.0.0.1:" + std::to_string(server.TcpPort()) + path;
    }
    void ExpectNoPasswordShown() const
    {
        EXPECT_EQ(shell.Log().find(kDeliveryFtpPassword), std::string::npos);
        EXPECT_EQ(shell.diag.find(kDeliveryFtpPassword), std::string::npos);
        for (const std::string& box : shell.boxes)
            EXPECT_EQ(box.find(kDeliveryFtpPassword), std::string::npos);
    }

    std::string root;
    CSimProcess server;
};

TEST_F(ReportFtpDeliveryTest, UploadsTheFileAndTheIndexPageOnTheUrlsPort)
{
    StartServer();
    WriteText(root + "/pub/Quorix_DDR_240114.csv", "older\n");
    std::filesystem::create_directories(root + "/pub/Quorix_DDR_240113.csv");  // a folder: never linked
    Schedule().SetCreateIndexPage(TRUE);
    Schedule().SetIndexPageName("index.html");

    for (BOOL passive : {TRUE, FALSE}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        Profile().m_bPassiveFTP = passive;
        shell.diag.clear();
        ASSERT_TRUE(SendReportByFTP(*doc, output.c_str(), FALSE)) << AllMessages();
        EXPECT_EQ(ReadText(root + "/pub/Quorix_DDR_240115.csv"), ReadText(output));
        const ParsedIndexPage parsed = ParseIndexPage(root + "/pub/index.html", Work());
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.links,
                  (std::vector<std::string>{"Quorix_DDR_240115.csv|Daily Standard Report 01/15/24 (csv)",
                                            "Quorix_DDR_240114.csv|Daily Standard Report 01/14/24 (csv)"}));
        for (const char* line : {"------Begin of FTP Report------", "FTP Connect successful.",
                                 "Successfully select remote directory '/pub'.", "FTP SUCCESSFUL",
                                 "Disconnect ftp successful", "------End of FTP Report------"})
            EXPECT_TRUE(shell.DiagHas(line)) << line << "\n" << shell.diag;
    }
    EXPECT_TRUE(shell.boxes.empty());
    ExpectNoPasswordShown();
}

TEST_F(ReportFtpDeliveryTest, RootPathAndAppendMode)
{
    StartServer();
    Schedule().SetURL(("ftp://" + Url("/")).c_str());
    Profile().m_bAppendFTP = TRUE;
    ASSERT_TRUE(SendReportByFTP(*doc, output.c_str(), FALSE)) << AllMessages();
    ASSERT_TRUE(SendReportByFTP(*doc, output.c_str(), FALSE)) << AllMessages();
    EXPECT_TRUE(shell.DiagHas("Default root directory selected."));
    EXPECT_EQ(ReadText(root + "/Quorix_DDR_240115.csv"), ReadText(output) + ReadText(output));
    EXPECT_FALSE(std::filesystem::exists(root + "/index.html"));
}

TEST_F(ReportFtpDeliveryTest, FailuresAreLoggedWithoutThePassword)
{
    struct Case {
        const char* what;
        std::vector<std::string> serverArgs;
        std::string url;  // empty: the server's /pub
        const char* password = kDeliveryFtpPassword;
        std::string logged;
    };
    const std::vector<Case> cases{
        {"a web address", {}, "http://127.0.0.1/pub", kDeliveryFtpPassword, "Invalid URL. 'http://127.0.0.1/pub'."},
        {"a log-in inside the URL", {}, std::string("ftp://me:") + kDeliveryFtpPassword + "@127.0.0.1/pub",
         kDeliveryFtpPassword, "Invalid URL. 'ftp://me:****@127.0.0.1/pub'."},
        {"log-in refused", {}, "", "wrong-password", "FTP Connect FAIL!"},
        {"folder refused", {}, "/missing", kDeliveryFtpPassword, "Unable to select remote directory '/missing'."},
        {"upload refused", {"--perm", "elr"}, "", kDeliveryFtpPassword, "Fail ftped local file '" + output +
                                                                        "' to remote file 'Quorix_DDR_240115.csv'."},
        {"link dropped", {"--drop-on-store"}, "", kDeliveryFtpPassword, "Fail ftped local file '" + output + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartServer(c.serverArgs);
        if (!c.url.empty())
            Schedule().SetURL(c.url[0] == '/' ? Url(c.url).c_str() : c.url.c_str());
        Schedule().SetPassword(c.password);
        shell.diag.clear();
        EXPECT_FALSE(SendReportByFTP(*doc, output.c_str(), FALSE));
        EXPECT_NE(shell.Log().find(c.logged), std::string::npos) << AllMessages();
        EXPECT_FALSE(shell.DiagHas("FTP SUCCESSFUL"));
        EXPECT_TRUE(shell.boxes.empty());
        ExpectNoPasswordShown();
    }
}

// ---------------------------------------------------------------------------
// Zarvo

class ReportZarvoDeliveryTest : public ReportDeliveryTest {
protected:
    ReportZarvoDeliveryTest()
    {
        Profile().m_strPythonProg = testpython::Command().c_str();
        Schedule().SetLogin("alerts@site.test");
        // Blanks and quotes arrive as they stand: no shell reads them.
        Schedule().SetPassword("p\"w d $(x) ;y");
    }
    std::string UseScript(const std::string& name, int exitCode, bool hang = false)
    {
        const std::string script = WriteZarvoStandIn(Work(), name, exitCode, hang);
        Profile().m_strZarvoPythonScript = script.c_str();
        return script;
    }
};

TEST_F(ReportZarvoDeliveryTest, TheScriptGetsTheLogInAndTheFileAsArguments)
{
    const std::string script = UseScript("zarvo.py", 0);
    ASSERT_TRUE(SendReportToZarvo(*doc, output.c_str(), FALSE)) << AllMessages();
    EXPECT_EQ(ReadText(script + ".args"), "alerts@site.test\np\"w d $(x) ;y\n" + output);
    EXPECT_TRUE(shell.DiagHas("------Begin of Zarvo Report------"));
}

TEST_F(ReportZarvoDeliveryTest, FailuresReturnZeroAndAreReported)
{
    struct Case {
        const char* what;
        int exitCode;
        bool hang;
        const char* login;
        const char* program;  // nullptr: Python
        bool scriptPresent;
        std::string logged;
        bool started;
    };
    const std::vector<Case> cases{
        {"empty login", 0, false, "", nullptr, true, "Empty login name/password.", false},
        {"script fails", 3, false, "alerts@site.test", nullptr, true, "The Zarvo program failed (exit code 3).", true},
        {"script hangs", 0, true, "alerts@site.test", nullptr, true, "did not end within", true},
        {"script missing", 0, false, "alerts@site.test", nullptr, false, "does not exist", false},
        {"program missing", 0, false, "alerts@site.test", "/nonexistent/python", true,
         "Unable to start the Zarvo program '/nonexistent/python'.", false},
    };
    SetZarvoTimeLimit(1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = UseScript("zarvo.py", c.exitCode, c.hang);
        std::filesystem::remove(script + ".args");
        if (!c.scriptPresent)
            std::filesystem::remove(script);
        Profile().m_strPythonProg = c.program != nullptr ? c.program : testpython::Command().c_str();
        Schedule().SetLogin(c.login);
        EXPECT_FALSE(SendReportToZarvo(*doc, output.c_str(), FALSE));
        EXPECT_TRUE(shell.LogHas(c.logged)) << shell.Log();
        EXPECT_TRUE(shell.boxes.empty());
        if (!c.started) {
            EXPECT_FALSE(std::filesystem::exists(script + ".args"));
        }
    }
}

TEST_F(ReportZarvoDeliveryTest, InteractiveEmptyLogInShowsABox)
{
    const std::string script = UseScript("zarvo.py", 0);
    Schedule().SetPassword("");
    EXPECT_FALSE(SendReportToZarvo(*doc, output.c_str(), TRUE));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Empty login name/password."}));
    EXPECT_FALSE(std::filesystem::exists(script + ".args"));
}

} // namespace
