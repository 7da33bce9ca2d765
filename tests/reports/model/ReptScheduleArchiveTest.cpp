// The automatic report schedule read from files of every version, with the
// conversion of the schedules of the oldest files.

#include "tests/reports/model/ReptRecordTestSupport.h"

#include "reports/model/CReptSchedule.h"

#include "datasrc/CScheduler.h"

#include <gtest/gtest.h>

using namespace repttest;

namespace {

// A schedule unlike the default one: every half hour between 06:00 and
// 18:00 on Mondays.
void MakeStoredSchedule(CInterrogateSch& schedule)
{
    schedule.GetDailySch().SetInterval(1800, 0);
    schedule.GetDailySch().SetWindow(6 * 3600, 18 * 3600);
    schedule.GetDailySch().SetAllDayMarks(0);
    schedule.GetDailySch().SetDayMark(1, 1);
}

// PDF page properties unlike the default ones, in their version 3 layout.
Bytes StoredPageProperties()
{
    return Bytes().Int(3).Int(CPDFReptProp::kPaperCustom).Int(9000).Int(12000).Int(250).Int(260).Int(270).Int(280)
        .Int(0).Int(0).Int(0).Int(100).Int(90).Int(CPDFReptProp::kLandscape).Int(CPDFReptProp::kYScaleVertical)
        .Int(0).Int(0).Int(0);
}

// The old schedule of versions 1 to 3: repeat kind, weekday, time of day,
// and the timer record that followed.
Bytes OldSchedule(int nRepeatKind, int nWeekday, CTime timeOfDay)
{
    CScheduler timer;
    timer.SetSchedule(CScheduler::kKindDaily, 3600);
    return Bytes().Int(nRepeatKind).Int(nWeekday).Int(timeOfDay.GetTime()).Raw(StoreRecord(timer));
}

Bytes ScheduleBytes(int nVersion, const Bytes& oldSchedule)
{
    Bytes b;
    b.Int(nVersion);
    if (nVersion >= 4) {
        CInterrogateSch schedule;
        MakeStoredSchedule(schedule);
        b.Raw(StoreRecord(schedule)).Raw(StoredPageProperties().Get()).Int(1).Str("reports.html");
    } else {
        b.Raw(oldSchedule.Get());
    }
    b.Int(CReptSchedule::kDestFTP).Str("ops@example.org").Str("ftp://example.org/in").Str("loader").Str("s3cret");
    if (nVersion >= 2)
        b.Int(CReptSchedule::kFormatLumetraSudCSV);
    if (nVersion >= 3)
        b.Int(1).Str("fixed.csv");
    if (nVersion >= 5)
        b.Str("/srv/reports");
    if (nVersion >= 6)
        b.Str("Daily water report");
    return b;
}

Bytes ScheduleBytes(int nVersion)
{
    return ScheduleBytes(nVersion, OldSchedule(0, 0, CTime(0)));
}

} // namespace

using ReptScheduleArchive = ReptRecordTest;

TEST_F(ReptScheduleArchive, EveryVersionReadsTheFieldsItHolds)
{
    Profile().m_bCreateHTMLIndexPage = FALSE;
    Profile().m_strHTMLIndexPage = "index.html";
    CInterrogateSch storedSchedule;
    MakeStoredSchedule(storedSchedule);
    const CPDFReptProp defaultPage;
    for (int nVersion = 1; nVersion <= 7; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CReptSchedule schedule;
        ASSERT_EQ(kSentinel, LoadAndReadNext(schedule, ScheduleBytes(nVersion).Int(kSentinel)));

        EXPECT_EQ(CReptSchedule::kDestFTP, schedule.GetDestination());
        EXPECT_EQ(CString("ops@example.org"), schedule.GetEmailAddress());
        EXPECT_EQ(CString("ftp://example.org/in"), schedule.GetURL());
        EXPECT_EQ(CString("loader"), schedule.GetLogin());
        EXPECT_EQ(CString("s3cret"), schedule.GetPassword());
        const bool bCurrent = nVersion >= 4;
        EXPECT_EQ(bCurrent, !(schedule.GetSchedule() != storedSchedule));
        EXPECT_EQ(bCurrent, schedule.GetPDFProp() != defaultPage);
        EXPECT_EQ(bCurrent ? TRUE : FALSE, schedule.GetCreateIndexPage());
        EXPECT_EQ(CString(bCurrent ? "reports.html" : "index.html"), schedule.GetIndexPageName());
        EXPECT_EQ(nVersion >= 2 ? CReptSchedule::kFormatLumetraSudCSV : CReptSchedule::kFormatCSV,
                  schedule.GetOutputFormat());
        EXPECT_EQ(nVersion >= 3 ? TRUE : FALSE, schedule.GetUseFixedFileName());
        EXPECT_EQ(CString(nVersion >= 3 ? "fixed.csv" : ""), schedule.GetFixedFileName());
        EXPECT_EQ(CString(nVersion >= 5 ? "/srv/reports" : ""), schedule.GetFolder());
        EXPECT_EQ(CString(nVersion >= 6 ? "Daily water report" : ""), schedule.GetSubject());
    }
}

TEST_F(ReptScheduleArchive, OldSchedulesBecomeFixedTimesOnTheirDays)
{
    const CScopedTimeZone newYork("America/New_York");
    // 14:25:30 local time on some day; the date does not matter.
    const CTime reportTime(2001, 7, 4, 14, 25, 30);
    const int nSecondsOfDay = 14 * 3600 + 25 * 60 + 30;
    struct Case {
        const char* name;
        int nRepeatKind;
        int nWeekday;
        const char* marks;  // Sunday to Saturday
        int nFirstTime;
    };
    const Case cases[] = {
        {"daily", CReptSchedule::kOldRepeatDaily, 3, "1111111", nSecondsOfDay},
        {"weekly on Sunday", CReptSchedule::kOldRepeatWeekly, 1, "1000000", nSecondsOfDay},
        {"weekly on Thursday", CReptSchedule::kOldRepeatWeekly, 5, "0000100", nSecondsOfDay},
        {"weekly on Saturday", CReptSchedule::kOldRepeatWeekly, 7, "0000001", nSecondsOfDay},
        {"weekly on weekday 0", CReptSchedule::kOldRepeatWeekly, 0, "0000000", nSecondsOfDay},
        {"weekly on weekday 8", CReptSchedule::kOldRepeatWeekly, 8, "0000000", nSecondsOfDay},
        {"another kind", 3, 2, "0000000", CDailySch::kEmptyTime},
        {"no kind", 0, 2, "0000000", CDailySch::kEmptyTime},
    };
    for (int nVersion = 1; nVersion <= 3; ++nVersion) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "version " << nVersion << ", " << c.name);
            CReptSchedule schedule;
            const Bytes file = ScheduleBytes(nVersion, OldSchedule(c.nRepeatKind, c.nWeekday, reportTime));
            ASSERT_EQ(kSentinel, LoadAndReadNext(schedule, Bytes(file).Int(kSentinel)));

            const CDailySch& daily = schedule.GetSchedule().GetDailySch();
            EXPECT_TRUE(schedule.GetSchedule().IsEnabled());
            EXPECT_EQ(CDailySch::kModeFixedTimes, daily.GetMode());
            std::string marks;
            for (int nDay = 0; nDay < CDailySch::kDayCount; ++nDay)
                marks += daily.GetDayMark(nDay) ? '1' : '0';
            EXPECT_EQ(c.marks, marks);
            EXPECT_EQ(c.nFirstTime, daily.GetTime(0));
            for (int i = 1; i < CDailySch::kTimeCount; ++i)
                EXPECT_EQ(CDailySch::kEmptyTime, daily.GetTime(i));
        }
    }
}

TEST_F(ReptScheduleArchive, ANewScheduleProducesNoReportUntilDaysAndTimesAreChosen)
{
    Profile().m_bCreateHTMLIndexPage = TRUE;
    Profile().m_strHTMLIndexPage = "start.html";
    const CReptSchedule schedule;
    const CDailySch& daily = schedule.GetSchedule().GetDailySch();
    EXPECT_TRUE(schedule.GetSchedule().IsEnabled());
    EXPECT_EQ(CDailySch::kModeFixedTimes, daily.GetMode());
    for (int nDay = 0; nDay < CDailySch::kDayCount; ++nDay)
        EXPECT_EQ(0, daily.GetDayMark(nDay));
    for (int i = 0; i < CDailySch::kTimeCount; ++i)
        EXPECT_EQ(CDailySch::kEmptyTime, daily.GetTime(i));
    EXPECT_EQ(CReptSchedule::kDestDisplay, schedule.GetDestination());
    EXPECT_EQ(CReptSchedule::kFormatCSV, schedule.GetOutputFormat());
    EXPECT_TRUE(schedule.GetCreateIndexPage());
    EXPECT_EQ(CString("start.html"), schedule.GetIndexPageName());
}

TEST_F(ReptScheduleArchive, WrittenAsTheLayoutSaysAndReadBack)
{
    CReptSchedule schedule;
    Load(schedule, ScheduleBytes(6));
    const std::vector<BYTE> stored = StoreRecord(schedule);
    EXPECT_EQ(ScheduleBytes(6).Get(), stored);

    CReptSchedule copy;
    Load(copy, stored);
    EXPECT_EQ(stored, StoreRecord(copy));
}
