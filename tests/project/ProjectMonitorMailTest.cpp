// The project monitor's status and alert e-mails as the document composes
// them: subjects, lines, footers, the sections of the alert e-mail, its
// attachment and the Archive folder, and the enabled states the e-mails
// report, which move only once a mail went out.

#include "EngineTestSupport.h"

#include "tests/core/CoreTempDir.h"

#include "core/ProgramPaths.h"
#include "drivers/base/sampledb/CParmData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace enginetest;

std::vector<std::string> Lines(const CString& text)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The last n lines of the text.
std::vector<std::string> Tail(const CString& text, std::size_t n)
{
    const std::vector<std::string> lines = Lines(text);
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

// A project whose monitor mails go to a recording sender.
class CMonitorBench : public CEngineFixture {
public:
    CMonitorBench()
    {
        doc->m_SysMonStatusSch.SetAddress("ops@lake.org");
        doc->m_SysMonAlertSch.SetAddress("ops@lake.org;duty@lake.org");
    }

    // The sender: records every mail and answers with sendResult.
    MonitorMailSender Sender()
    {
        return [this](const CMonitorMail& mail) {
            sent.push_back(mail);
            return sendResult;
        };
    }
    int SendStatus() { return doc->SendMonitorStatus(Sender()); }
    int SendAlert() { return doc->SendMonitorAlert(Sender()); }
    const CMonitorMail& Last() const { return sent.back(); }
    bool BodyHas(const std::string& text) const { return std::string(Last().strBody).find(text) != std::string::npos; }

    std::vector<CMonitorMail> sent;
    BOOL sendResult = TRUE;
};

class ProjectMonitorMail : public ::testing::Test, public CMonitorBench {};

TEST_F(ProjectMonitorMail, StatusSubjectNamesTheStrongestProjectState)
{
    struct Case {
        const char* what;
        std::function<void(CQuorixDoc&)> set;
        const char* subject;
    };
    const std::vector<Case> cases = {
        {"quiet", [](CQuorixDoc&) {}, "Quorix project 'Lake' - NO CHANGE"},
        {"device changed", [](CQuorixDoc& d) { d.GetDataSrc(0)->SetEnabled(FALSE); }, "Quorix project 'Lake' - CHANGE"},
        {"calibrating", [](CQuorixDoc& d) { d.m_bCalibrating = TRUE; }, "Quorix project 'Lake' - PAUSE"},
        {"setup", [](CQuorixDoc& d) { d.m_bSetup = TRUE; }, "Quorix project 'Lake' - PAUSE"},
        {"paused", [](CQuorixDoc& d) { d.m_bPauseAutoInterrogation = TRUE; }, "Quorix project 'Lake' - STOP"},
        {"closing while in setup",
         [](CQuorixDoc& d) {
             d.m_bClosing = TRUE;
             d.m_bSetup = TRUE;
         },
         "Quorix project 'Lake' - STOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMonitorBench f;
        f.AddDevice("North", 7);
        c.set(*f.doc);
        ASSERT_EQ(f.SendStatus(), 1);
        EXPECT_EQ(std::string(f.Last().strSubject), c.subject);
        EXPECT_EQ(std::string(f.Last().strAddress), "ops@lake.org");
        EXPECT_TRUE(f.Last().strAttachment.IsEmpty());
    }
}

TEST_F(ProjectMonitorMail, StatusBodyListsDisabledThenEnabledDevicesAndEndsWithTheFooter)
{
    AddDevice("North", 7);
    AddDevice("South", 8);
    AddDevice("Gone", 9);
    doc->GetDataSrc(1)->SetEnabled(FALSE);
    doc->GetDataSrc(2)->SetEnabled(FALSE);
    doc->GetDataSrc(2)->SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    doc->m_bPauseAutoInterrogation = TRUE;

    ASSERT_EQ(SendStatus(), 1);
    const std::string separator(47, '-');
    const std::vector<std::string> expected = {
        "Quorix project: Lake.qpr",
        "Time generated: " + std::string(acq.now.Format("%x %X")),
        "",
        separator,
        "   Closing: NO",
        " * Autointerrogation: OFF",
        separator,
        "  *South [8]: DISABLE",
        "  *Gone [9]: DISABLE",
        separator,
        // No sample and no schedule to count by: the failure mark is set.
        " * North [7]: Enable",
        separator,
        "- This email was sent automatically by Quorix -",
        "-           Korvane Technology, Inc.          -",
        "-               www.korvane.com               -",
        separator,
    };
    EXPECT_EQ(Lines(Last().strBody), expected);
    for (const std::string& line : Tail(Last().strBody, 5))
        EXPECT_EQ(line.size(), 47u) << line;
    EXPECT_NE(std::string(Last().strBody).back(), '\n');

    // Reported: the next mail has no change marks and no change.
    ASSERT_EQ(SendStatus(), 1);
    EXPECT_EQ(std::string(Last().strSubject), "Quorix project 'Lake' - STOP");
    EXPECT_TRUE(BodyHas("   South [8]: DISABLE\n"));
}

TEST_F(ProjectMonitorMail, AnEmptyAddressSendsNothingAndSaysSo)
{
    AddDevice("North", 7);
    doc->GetDataSrc(0)->SetEnabled(FALSE);
    doc->m_SysMonStatusSch.SetAddress("");
    doc->m_SysMonAlertSch.SetAddress("");
    shell.diag.clear();

    EXPECT_EQ(SendStatus(), 0);
    EXPECT_EQ(SendAlert(), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(shell.diag, "SysMonitorAlert: Empty email address.\r\nSysMonitorAlert: Empty email address.\r\n");
    // Nothing was reported, so nothing counts as reported.
    EXPECT_TRUE(doc->GetDataSrc(0)->GetStatusReportedEnabled());
    EXPECT_TRUE(doc->GetDataSrc(0)->GetAlertReportedEnabled());
}

// A device change that could not be mailed is reported by the next mail
// that goes out, in both kinds of e-mail.
TEST_F(ProjectMonitorMail, AChangeIsReportedAgainAfterAFailedSend)
{
    AddDevice("North", 7);
    doc->GetDataSrc(0)->SetEnabled(FALSE);

    sendResult = FALSE;
    EXPECT_EQ(SendStatus(), 0);
    EXPECT_EQ(SendAlert(), 0);
    sendResult = TRUE;
    ASSERT_EQ(SendStatus(), 1);
    EXPECT_EQ(std::string(Last().strSubject), "Quorix project 'Lake' - CHANGE");
    EXPECT_TRUE(BodyHas("  *North [7]: DISABLE\n"));
    ASSERT_EQ(SendAlert(), 1);
    EXPECT_TRUE(BodyHas("  *North [7]: DISABLE\n"));

    // Once mailed, the change is old news.
    ASSERT_EQ(SendStatus(), 1);
    EXPECT_EQ(std::string(Last().strSubject), "Quorix project 'Lake' - NO CHANGE");
    const std::size_t nSent = sent.size();
    EXPECT_EQ(SendAlert(), 1);
    EXPECT_EQ(sent.size(), nSent);
}

TEST_F(ProjectMonitorMail, AlertWithNothingToReportIsNotSent)
{
    AddDevice("North", 7);
    doc->m_SysMonAlertSch.SetCheckDataAge(FALSE);
    doc->m_SysMonAlertSch.SetCheckFailCount(FALSE);
    EXPECT_EQ(SendAlert(), 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ProjectMonitorMail, AlertSectionsAppearOnlyWhenTheyAlert)
{
    const std::string border(28, '=');
    struct Case {
        const char* what;
        std::function<void(CMonitorBench&)> set;
        std::vector<std::string> section;
    };
    const std::vector<Case> cases = {
        {"closing and paused",
         [](CMonitorBench& f) {
             f.doc->m_bClosing = TRUE;
             f.doc->m_bPauseAutoInterrogation = TRUE;
         },
         {border, "=  S y s t e m             =", border, " * Closing: YES", " * Autointerrogation: OFF", ""}},
        {"newly disabled", [](CMonitorBench& f) { f.doc->GetDataSrc(0)->SetEnabled(FALSE); },
         {border, "=  D e v i c e             =", border, "  *North [7]: DISABLE", ""}},
        {"no data at all",
         [](CMonitorBench& f) { f.doc->m_SysMonAlertSch.SetCheckDataAge(TRUE); },
         {border, "=  D a t a                 =", border, " * North [7]: last data at Unknown", ""}},
        {"failed posts",
         [](CMonitorBench& f) { f.doc->m_nWebPostFailCount = 2; },
         {border, "=  F l o x w e b           =", border, "   Fail posting '2' times"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMonitorBench f;
        f.AddDevice("North", 7);
        f.doc->m_SysMonAlertSch.SetCheckDataAge(FALSE);
        f.doc->m_SysMonAlertSch.SetCheckFailCount(FALSE);
        f.doc->m_SysMonAlertSch.SetCheckDataFlags(FALSE);
        c.set(f);
        ASSERT_EQ(f.SendAlert(), 1);
        ASSERT_EQ(f.sent.size(), 1u);
        EXPECT_EQ(std::string(f.Last().strSubject), "ALERT: Quorix project 'Lake'");
        std::vector<std::string> expected = {"Quorix project: Lake.qpr",
                                             "Generated: " + std::string(f.acq.now.Format("%x %X")), ""};
        expected.insert(expected.end(), c.section.begin(), c.section.end());
        for (const char* line : {"", "= Korvane Technology, Inc. =", "=     www.korvane.com      =", ""})
            expected.push_back(*line != 0 ? std::string(line) : border);
        EXPECT_EQ(Lines(f.Last().strBody), expected);
        for (const std::string& line : Tail(f.Last().strBody, 4))
            EXPECT_EQ(line.size(), 28u) << line;
    }
}

TEST_F(ProjectMonitorMail, ADisabledDeviceAlertsOnceWhileItStaysDisabled)
{
    AddDevice("North", 7);
    doc->m_SysMonAlertSch.SetCheckDataFlags(FALSE);
    doc->GetDataSrc(0)->SetEnabled(FALSE);
    ASSERT_EQ(SendAlert(), 1);
    EXPECT_TRUE(BodyHas("=  D e v i c e"));
    const std::size_t nSent = sent.size();
    EXPECT_EQ(SendAlert(), 1);
    EXPECT_EQ(sent.size(), nSent);

    // Enabled again: its next data line carries the change mark.
    doc->GetDataSrc(0)->SetEnabled(TRUE);
    ASSERT_EQ(SendAlert(), 1);
    EXPECT_TRUE(BodyHas(" **North [7]: last data at Unknown\n"));
}

TEST_F(ProjectMonitorMail, DataAgeAndFailedInterrogationsDecideTheDataLines)
{
    struct Case {
        const char* what;
        BOOL checkAge;
        int ageLimit;
        long sampleAge; // seconds before now; -1 no sample
        BOOL checkFail;
        int failLimit;
        int consecutiveFails;
        bool alerts;
    };
    for (const Case& c : {
             Case{"fresh data", TRUE, 3600, 10, FALSE, 4, 0, false},
             Case{"data at the limit", TRUE, 3600, 3600, FALSE, 4, 0, true},
             Case{"data from the future", TRUE, 3600, -20, FALSE, 4, 0, true},
             Case{"no sample", TRUE, 3600, -1, FALSE, 4, 0, true},
             Case{"age limit 0 skips the age test", TRUE, 0, -1, FALSE, 4, 0, false},
             Case{"age check off", FALSE, 3600, -1, FALSE, 4, 0, false},
             Case{"failed interrogations", FALSE, 3600, 10, TRUE, 4, 4, true},
         }) {
        SCOPED_TRACE(c.what);
        CMonitorBench f;
        f.AddDevice("North", 7);
        CBaseDataSrc& dataSrc = *f.doc->GetDataSrc(0);
        CParmData parmData;
        if (c.sampleAge != -1) {
            parmData.AddSample(CTimeStampData(0, f.acq.now - CTimeSpan(c.sampleAge), 1.0));
            dataSrc.GetParmObj(0)->SetParmData(&parmData);
        }
        f.DataSrc(0).Interrogate().enabled = TRUE;
        dataSrc.SetConsecutiveFailCount(c.consecutiveFails);
        CSysMonSch& setting = f.doc->m_SysMonAlertSch;
        setting.SetCheckDataFlags(FALSE);
        setting.SetCheckDataAge(c.checkAge);
        setting.SetDataAgeSec(c.ageLimit);
        setting.SetCheckFailCount(c.checkFail);
        setting.SetFailCount(c.failLimit);
        ASSERT_EQ(f.SendAlert(), 1);
        EXPECT_EQ(f.sent.size(), c.alerts ? 1u : 0u);
        dataSrc.GetParmObj(0)->SetParmData(nullptr);
    }
}

// The Data Flag section attaches the project's alert file; once mailed the
// file goes to the Archive folder beside it, a file of the same name there
// making it take a time stamp. A failed send leaves it for the next mail.
TEST_F(ProjectMonitorMail, TheAlertFileIsAttachedAndArchivedAfterASend)
{
    CCoreTempDir home;
    doc->SetPathName((home.Path() + "Lake.qpr").c_str(), FALSE);
    doc->m_SysMonAlertSch.SetCheckDataAge(FALSE);
    doc->m_SysMonAlertSch.SetCheckFailCount(FALSE);
    const std::string folder = std::string(GetProjectAlertFolder(doc->GetPathName()));
    const std::string alertFile = folder + "/alert.csv";

    // No file: no section.
    EXPECT_EQ(SendAlert(), 1);
    EXPECT_TRUE(sent.empty());

    CCoreTempDir::WriteFile(alertFile, "first\r\n");
    sendResult = FALSE;
    EXPECT_EQ(SendAlert(), 0);
    EXPECT_EQ(std::string(Last().strAttachment), alertFile);
    EXPECT_TRUE(BodyHas("=  D a t a    F l a g      =\n" + std::string(28, '=') + "\n  *See attachment.\n\n"));
    EXPECT_TRUE(std::filesystem::exists(alertFile));

    sendResult = TRUE;
    EXPECT_EQ(SendAlert(), 1);
    EXPECT_FALSE(std::filesystem::exists(alertFile));
    EXPECT_EQ(CCoreTempDir::ReadFile(folder + "/Archive/alert.csv"), "first\r\n");

    CCoreTempDir::WriteFile(alertFile, "second\r\n");
    EXPECT_EQ(SendAlert(), 1);
    EXPECT_FALSE(std::filesystem::exists(alertFile));
    int nArchived = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/Archive"))
        nArchived += entry.path().extension() == ".csv" ? 1 : 0;
    EXPECT_EQ(nArchived, 2);

    // The check off: no section, the file stays.
    CCoreTempDir::WriteFile(alertFile, "third\r\n");
    doc->m_SysMonAlertSch.SetCheckDataFlags(FALSE);
    const std::size_t nSent = sent.size();
    EXPECT_EQ(SendAlert(), 1);
    EXPECT_EQ(sent.size(), nSent);
    EXPECT_TRUE(std::filesystem::exists(alertFile));
}

} // namespace
