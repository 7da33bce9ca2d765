// The 6-series sonde on its command line: the directory rows, the sensor
// list decoding, the logger time count of the upload window and of the
// logged records, and the dialogues against tests/sim/sonde6000_sim.py on a
// pseudo-terminal, with a real gkermit sending the unattended file.

#include "comm/CComm6000.h"
#include "comm/PelkTimeCount.h"
#include "core/SleepWithMessages.h"
#include "tests/comm/SondeTestRig.h"
#include "tests/comm/XferTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

using namespace xfertest;

namespace {

constexpr int kComm6000ComNumber = 67;
constexpr int kEventWaitMs = 5000;

TEST(SondeTimeCount, SecondsSinceMarch1984InLocalTime)
{
    struct Case {
        int year, month, day, hour, minute, second;
        long expected;
    } const cases[] = {
        {1985, 3, 1, 0, 0, 0, 365L * 86400},
        {1985, 1, 1, 0, 0, 0, 306L * 86400},
        // Four leap days (1988 to 2000) lie between.
        {2000, 3, 1, 12, 34, 56, (16L * 365 + 4) * 86400 + 12 * 3600 + 34 * 60 + 56},
        {2051, 12, 31, 23, 59, 59, (67L * 365 + 16 + 305) * 86400 + 86399},
        {1984, 12, 31, 0, 0, 0, -1},
        {2052, 1, 1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(c.expected, TimeToPelkSecs(CTime(c.year, c.month, c.day, c.hour, c.minute, c.second)));
    }
}

TEST(SondeTimeCount, CountBreaksDownIntoCalendarFields)
{
    // Counts from Python's datetime: (date - datetime(1984, 3, 1)) in seconds.
    struct Case {
        long count;
        int year, month, day, hour, minute, second, weekday;
    } const cases[] = {
        {0, 1984, 3, 1, 0, 0, 0, 4},
        {86399, 1984, 3, 1, 23, 59, 59, 4},
        {31536000, 1985, 3, 1, 0, 0, 0, 5},
        {26438399, 1984, 12, 31, 23, 59, 59, 1},
        {126144000, 1988, 2, 29, 0, 0, 0, 1},
        {504921599, 2000, 2, 29, 23, 59, 59, 2},
        {2140732799, 2051, 12, 31, 23, 59, 59, 0},
        {-1, 1984, 2, 29, 23, 59, 59, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::tm fields{};
        ASSERT_EQ(PelkSecsToTm(&fields, c.count), &fields);
        EXPECT_EQ(fields.tm_year + 1900, c.year);
        EXPECT_EQ(fields.tm_mon + 1, c.month);
        EXPECT_EQ(fields.tm_mday, c.day);
        EXPECT_EQ(fields.tm_hour, c.hour);
        EXPECT_EQ(fields.tm_min, c.minute);
        EXPECT_EQ(fields.tm_sec, c.second);
        EXPECT_EQ(fields.tm_wday, c.weekday);
    }
}

TEST(SondeTimeCount, EveryDayOfTheRangeComesBackFromItsCount)
{
    // Walks the days by the platform's calendar, one day of seconds apart at
    // noon (daylight-saving changes move no noon across a day).
    CTime day(1985, 3, 1, 12, 34, 56);
    const CTime last(2051, 12, 31, 12, 34, 56);
    while (day <= last) {
        const long count = TimeToPelkSecs(day);
        std::tm fields{};
        PelkSecsToTm(&fields, count);
        const CString expected = day.Format("%Y-%m-%d %H:%M:%S");
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
        ASSERT_STREQ(text, expected.GetString());
        const CTime next = day + CTimeSpan(1, 0, 0, 0);
        day = CTime(next.GetYear(), next.GetMonth(), next.GetDay(), 12, 34, 56);
    }
}

TEST(SondeParmList, GroupsAndVariantsGiveParameterCodes)
{
    struct Case {
        const char* groups;
        const char* variants;
        bool ok;
        const char* codes;
    } const cases[] = {
        {"31", "02", true, "1 53 "},
        {"ABCDEH", "002100", true, "15 18 106 22 28 37 "},
        {"9876", "0000", true, "14 12 10 9 "},
        {"", "", true, ""},
        {"1", "3", false, ""},   // group 1 has three variants
        {"4", "2", false, ""},
        {"0", "0", false, ""},   // unknown groups
        {"F", "0", false, ""},
        {"G", "0", false, ""},
        {"3", "x", false, ""},   // variants are digits
        {"31", "0", false, ""},  // one variant per group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.groups) + "/" + c.variants);
        CString codes;
        ASSERT_EQ(c.ok, CComm6000::DecodeParmList(c.groups, c.variants, codes) == TRUE);
        if (c.ok) {
            EXPECT_STREQ(c.codes, codes.GetString());
        }
    }
}

TEST(SondeDirectoryRow, FieldsYearsAndRefusals)
{
    CKorvaneTestShell shell;
    CComm6000 sonde;
    struct Case {
        const char* line;
        bool ok;
        int beginYear;
        int endYear;
        int fourDigits;
        DWORD interval;
        int discrete;
    } const cases[] = {
        {"   1   03/22/71 10:00  03/25/72 16:30     15   SITE.DAT", true, 2071, 1972, 0, 900, 0},
        {"   2   12/31/1999 23:59  01/01/2000 00:10   0   \"GRAB ONE\"", true, 1999, 2000, 1, 0, 1},
        {"  12   1/2/24 1:05  1/3/24 2:06   60", true, 2024, 2024, 0, 3600, 0},
        {"   x   03/22/24 10:00  03/25/24 16:30   15   A", false, 0, 0, 0, 0, 0},
        {"   1   13/22/24 10:00  03/25/24 16:30   15   A", false, 0, 0, 0, 0, 0},
        {"   1   03/22 10:00  03/25/24 16:30   15   A", false, 0, 0, 0, 0, 0},
        {"   1   03/22/24 10:61  03/25/24 16:30   15   A", false, 0, 0, 0, 0, 0},
        {"   1   03/22/24 10:00  03/25/24 16:30   daily   A", false, 0, 0, 0, 0, 0},
        {"   1   03/22/24 10:00  03/25/24", false, 0, 0, 0, 0, 0},
        {" 300   03/22/24 10:00  03/25/24 16:30   15   A", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CSondeFile file;
        ASSERT_EQ(c.ok, sonde.ParseDirLine(c.line, file) == TRUE);
        if (!c.ok)
            continue;
        EXPECT_EQ(c.beginYear, file.m_first.GetYear());
        EXPECT_EQ(c.endYear, file.m_last.GetYear());
        EXPECT_EQ(c.fourDigits, sonde.IsFourDigitYear());
        EXPECT_EQ(c.interval, file.m_interval);
        EXPECT_EQ(c.discrete, file.m_discrete);
        EXPECT_EQ(0, file.m_empty);
    }
    CSondeFile file;
    ASSERT_TRUE(sonde.ParseDirLine("   7   03/22/24 10:05  03/25/24 16:30   15   SITE.DAT", file));
    EXPECT_EQ(7, file.m_key);
    EXPECT_STREQ("SITE.DAT", file.m_name);
    EXPECT_EQ(CTime(2024, 3, 22, 10, 5, 0), file.m_first);
    EXPECT_EQ(CTime(2024, 3, 25, 16, 30, 0), file.m_last);
}

// The unattended file of most rows below: 1 March 2024 08:00 to 5 March
// 2024 16:30, every 15 minutes; a discrete file listed after it.

class Comm6000Test : public CSondeTestRig<CComm6000> {
protected:
    // Two tries, a short retry pause, a short screen time-out.
    Comm6000Test() : CSondeTestRig(kComm6000ComNumber, {0, 2, 1, 100, 5, 400}) {}
};

TEST_F(Comm6000Test, UploadNarrowsTheWindowAndReceivesTheFileByKermit)
{
    const std::string content = RandomBytes(20 * 1024 + 7, 19);
    WriteFile(m_theirs + "/sonde.dat", content);
    Open({"--row", kSondeLogRow, "--row", kSondeGrabRow});
    CTime from(2024, 2, 1, 0, 0, 0);
    CTime to(2024, 12, 31, 0, 0, 0);
    const std::string saveAs = m_ours + "/~Y6Data1.pc6";

    ASSERT_TRUE(m_sonde.UploadUnattendedFile(saveAs.c_str(), from, to)) << m_shell.diag;

    EXPECT_EQ(CTime(2024, 3, 1, 8, 0, 0), from);
    EXPECT_EQ(CTime(2024, 3, 5, 16, 30, 0), to);
    const std::string window = "UPLOADWIN 1 " + std::to_string(TimeToPelkSecs(from)) + " " +
                               std::to_string(TimeToPelkSecs(to));
    EXPECT_TRUE(m_sim.HasEvent(window)) << window;
    EXPECT_TRUE(SameBytes(ReadFile(saveAs), content));
    EXPECT_TRUE(m_shell.StatusHas("Uploading file..."));
    EXPECT_EQ(0, AcquireResult());
    EXPECT_EQ(0, m_sim.CountEvents("CAN"));
}

TEST_F(Comm6000Test, UploadThatFindsNothingSaysWhyAndSendsNoUpload)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        CTime from;
        const char* status;
        int code;
        bool uploadSent;
    } const cases[] = {
        {"only discrete files",
         {"--row", "1|03/01/24|08:00|03/01/24|08:05|0|A.DAT", "--row", kSondeGrabRow},
         CTime(2024, 1, 1, 0, 0, 0),
         "No sonde unattended file.",
         CComm6000::ACQUIRE_NO_UNATTENDED_FILE,
         false},
        {"from after the end", {"--row", kSondeLogRow, "--row", kSondeGrabRow}, CTime(2024, 3, 5, 16, 31, 0), "No new data.",
         CComm6000::ACQUIRE_NO_NEW_DATA, false},
        {"sonde answers OK", {"--row", kSondeLogRow, "--upload", "ok"}, CTime(2024, 3, 2, 0, 0, 0), "No new data.",
         CComm6000::ACQUIRE_NO_NEW_DATA, true},
        {"directory unreadable twice", {"--row", kSondeLogRow, "--dir-broken", "2"}, CTime(2024, 3, 2, 0, 0, 0),
         "Can't get sonde directory.", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sonde.Close();
        m_sim.Stop();
        Open(c.args);
        CTime from = c.from;
        CTime to(2024, 12, 31, 0, 0, 0);
        EXPECT_FALSE(m_sonde.UploadUnattendedFile((m_ours + "/none.pc6").c_str(), from, to));
        EXPECT_TRUE(m_shell.StatusHas(c.status));
        EXPECT_EQ(c.code, AcquireResult());
        EXPECT_EQ(c.uploadSent, m_sim.HasEvent("UPLOADWIN"));
        m_shell.statuses.clear();
    }
}

TEST_F(Comm6000Test, DirectoryIsReadAgainAfterOneBrokenListing)
{
    Open({"--row", kSondeLogRow, "--row", kSondeGrabRow, "--dir-broken", "1"});
    CSondeFilePtrArray files;
    ASSERT_TRUE(m_sonde.ReadDirectoryWithRetry(files));
    EXPECT_EQ(2, m_sim.CountEvents("CMD dir"));
    ASSERT_EQ(2, files.GetSize());
    EXPECT_EQ(files[0], files.FindLastUnattended());
    EXPECT_STREQ("GRAB.DAT", files[1]->m_name);
}

TEST_F(Comm6000Test, FailedTransferIsAbortedWithFourCancels)
{
    Open({"--row", kSondeLogRow, "--upload", "fail"});
    CTime from(2024, 3, 2, 0, 0, 0);
    CTime to(2024, 3, 3, 0, 0, 0);
    EXPECT_FALSE(m_sonde.UploadUnattendedFile((m_ours + "/refused.pc6").c_str(), from, to));
    // The simulator notes the refusal after sending it.
    EXPECT_TRUE(m_sim.WaitEvent("KERMIT END refused", kEventWaitMs));
    ASSERT_TRUE(m_sim.WaitEvent("CAN", kEventWaitMs));
    // The four bytes go out in one write; give the last ones time to land.
    for (int i = 0; i < 50 && m_sim.CountEvents("CAN") < 4; ++i)
        SleepWithMessages(20);
    EXPECT_EQ(4, m_sim.CountEvents("CAN"));
}

TEST_F(Comm6000Test, LogStatusReadsClockAndInterval)
{
    Open({"--row", kSondeLogRow, "--row", kSondeGrabRow, "--status", "8=1", "--status", "5=03/22/24 10:15:30"});
    SSondeLogStatus status;
    ASSERT_TRUE(m_sonde.RdLogStatus(status)) << m_shell.diag;
    EXPECT_EQ(1, status.m_nLogging);
    EXPECT_EQ(900, status.m_nLogInterval);
    EXPECT_EQ(CTime(2024, 3, 22, 10, 15, 30), status.m_sondeTime);
    EXPECT_EQ(0, m_sonde.IsFourDigitYear());
    EXPECT_EQ(2, m_sim.CountEvents("CMD status 8"));
    EXPECT_TRUE(m_shell.boxes.empty());
}

TEST_F(Comm6000Test, LogStatusRefusals)
{
    struct Case {
        const char* status8;
        const char* box; // null: no message box
        int logging;
    } const cases[] = {
        {"8=1;0", nullptr, -1},                         // the two reads disagree
        {"8=0", "Sonde is not in unattended log mode.", 0},
        {"8=11", "Unable to get sonde log status.", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status8);
        m_sonde.Close();
        m_sim.Stop();
        Open({"--row", kSondeLogRow, "--status", c.status8, "--status", "5=03/22/24 10:15:30"});
        m_shell.boxes.clear();
        SSondeLogStatus status;
        status.m_nLogging = -1;
        EXPECT_FALSE(m_sonde.RdLogStatus(status));
        EXPECT_EQ(c.logging, status.m_nLogging);
        if (c.box == nullptr) {
            EXPECT_TRUE(m_shell.boxes.empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{c.box}, m_shell.boxes);
        }
        EXPECT_FALSE(m_sim.HasEvent("CMD status 5"));
    }
}

TEST_F(Comm6000Test, ParameterListFromTheTwoStatusStrings)
{
    Open({"--status", "0=31C", "--status", "1=022"});
    CString codes;
    ASSERT_TRUE(m_sonde.RdParmList(codes));
    EXPECT_STREQ("1 53 106 ", codes);
    EXPECT_EQ(2, m_sim.CountEvents("CMD status 0"));
    EXPECT_EQ(2, m_sim.CountEvents("CMD status 1"));
}

TEST_F(Comm6000Test, ReplyWithoutTheEchoFailsTheCommand)
{
    // A line came, so there is no second try; it is not the echo.
    Open({"--status", "0=31", "--status", "1=02", "--no-echo-for", "status 1"});
    CString codes;
    EXPECT_FALSE(m_sonde.RdParmList(codes));
    // The simulator may write its event after the program has read the
    // reply.
    EXPECT_TRUE(m_sim.WaitEvent("CMD status 1", kEventWaitMs));
    EXPECT_EQ(1, m_sim.CountEvents("CMD status 1"));
    EXPECT_TRUE(codes.IsEmpty());
}

TEST_F(Comm6000Test, CancelEndsTheDialogueWithItsMessage)
{
    Open({"--row", kSondeLogRow, "--status", "0=31", "--status", "1=02"});
    CTestProgress progress;
    progress.pressWhen = [] { return true; };
    m_sonde.SetStatusWnd(&progress);
    CString codes;
    EXPECT_FALSE(m_sonde.RdParmList(codes));
    EXPECT_TRUE(m_shell.StatusHas("User cancelled."));
    // The first command went out; nothing after it.
    EXPECT_TRUE(m_sim.WaitEvent("CMD status 0", kEventWaitMs));
    EXPECT_EQ(1, m_sim.CountEvents("CMD status"));
    CTime from(2024, 3, 2, 0, 0, 0);
    CTime to(2024, 3, 3, 0, 0, 0);
    EXPECT_FALSE(m_sonde.UploadUnattendedFile((m_ours + "/cancelled.pc6").c_str(), from, to));
    EXPECT_FALSE(m_sim.HasEvent("UPLOADWIN"));
    m_sonde.SetStatusWnd(nullptr);
}

TEST_F(Comm6000Test, ReturnsToTheCommandLineFromADeepMenu)
{
    Open({"--row", kSondeLogRow, "--start-menu", "Main/Run setup/Logging"});
    ASSERT_TRUE(m_sonde.ExitToCmdLine()) << m_shell.diag;
    EXPECT_TRUE(m_sim.HasEvent("EXIT MENU"));
    EXPECT_TRUE(m_sim.HasEvent("MENU Run setup"));
    // The command line answers afterwards.
    CSondeFilePtrArray files;
    EXPECT_TRUE(m_sonde.ReadDirectory(files)) << m_shell.diag;
    EXPECT_EQ(1, files.GetSize());
}

} // namespace
