// The steps every OTT station source shares: pairing the chosen parameters
// with the device's, the station ID check, and the interrogation's dated
// log windows against a device whose log the test serves.

#include "tests/drivers/instruments/OTTSourceTestSupport.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"

#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace otttest;

using OTTStationBaseTest = polledsourcetest::PolledSourceTest;

TEST_F(OTTStationBaseTest, ChosenParametersPairWithTheDeviceInItsOrder)
{
    const DWORD a = MakeParmNID(15, 0);
    const DWORD b = MakeParmNID(16, 0);
    const DWORD c = MakeParmNID(17, 0);
    const DWORD d = MakeParmNID(18, 0);
    struct Case {
        const char* what;
        std::vector<DWORD> chosen;
        BOOL result;
        std::vector<int> inUse;
        int parms;
        const char* box;
    };
    const Case cases[] = {
        {"a and c", {a, c}, TRUE, {1, 0, 1}, 2, nullptr},
        {"all", {a, b, c}, TRUE, {1, 1, 1}, 3, nullptr},
        {"c before a", {c, a}, FALSE, {0, 0, 1}, 0, "buildDeviceParmList() - input NID array incorrectly ordered."},
        {"d of no device group", {d, a}, FALSE, {0, 0, 0}, 0, "buildDeviceParmList() - ID not found in device."},
        {"c then more", {c, a, b}, FALSE, {0, 0, 1}, 0, "buildDeviceParmList() - ID not found in device."},
        {"nothing chosen", {}, TRUE, {}, 0, "buildDeviceParmList() - Empty parameter list."},
        {"more than the device has", {a, b, c, d}, TRUE, {}, 0, "buildDeviceParmList() - Empty parameter list."},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        shell.boxes.clear();
        CScriptedOTTSource src;
        CDWordArray device;
        for (DWORD nid : {a, b, c})
            device.Add(nid);
        CCreateDevContext context;
        ASSERT_TRUE(src.useContextParmList(device, &context));
        EXPECT_EQ(context.m_ParmProps.GetSize(), 3);
        CDWordArray chosen;
        for (DWORD nid : cs.chosen)
            chosen.Add(nid);
        EXPECT_EQ(src.buildDeviceParmList(chosen, 4), cs.result);
        EXPECT_EQ(src.GetParmDataCount(), cs.parms);
        if (!cs.inUse.empty()) {
            CWordArray units;
            ASSERT_EQ(src.getParmUnitList(units), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(units.GetAt(i), cs.inUse[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(src.countUsedParms(), static_cast<int>(std::count(cs.inUse.begin(), cs.inUse.end(), 1)));
        }
        if (cs.box != nullptr)
            EXPECT_TRUE(shell.Showed(cs.box));
        else
            EXPECT_TRUE(shell.boxes.empty());
    }
}

TEST_F(OTTStationBaseTest, StationIDCheckTellsWhatItFound)
{
    const std::string mismatch = "Mismatched device station ID.\n\nExpect ID: 'RIVER 1'\nFound  ID: 'RIVER 2'";
    struct Case {
        const char* what;
        BOOL readable;
        const char* configID;
        BOOL ask;
        int answer;
        BOOL result;
        std::string box;
        std::string diag;
    };
    const Case cases[] = {
        {"equal after trimming", TRUE, "  RIVER 2 ", FALSE, IDOK, TRUE, "", ""},
        {"unreadable, asking", FALSE, "RIVER 2", TRUE, IDOK, FALSE, "Unable to read the device station ID.", ""},
        {"unreadable, scheduled", FALSE, "RIVER 2", FALSE, IDOK, FALSE, "", "Unable to read the device station ID."},
        {"different, scheduled", TRUE, "RIVER 1", FALSE, IDOK, FALSE, "", mismatch},
        {"different, user goes on", TRUE, "RIVER 1", TRUE, IDYES, TRUE, mismatch + "\n\nProceed anyway?", ""},
        {"different, user stops", TRUE, "RIVER 1", TRUE, IDNO, FALSE, mismatch + "\n\nProceed anyway?", ""},
        {"case counts", TRUE, "river 2", FALSE, IDOK, FALSE, "", "Expect ID: 'river 2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        shell.diag.clear();
        shell.boxAnswer = c.answer;
        CScriptedOTTSource src;
        src.deviceIDReadable = c.readable;
        src.deviceID = "RIVER 2";
        src.configID = c.configID;
        EXPECT_EQ(src.checkStationID(c.ask), c.result);
        if (c.box.empty())
            EXPECT_TRUE(shell.boxes.empty());
        else
            EXPECT_EQ(shell.boxes, std::vector<std::string>{c.box});
        if (!c.diag.empty()) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        }
    }
}

// A device that logged a value every hour of the day but midnight, from its
// first to its last sample, and answers a dated read with the whole days of the window, as
// the station's read does.
struct HourlyDevice {
    OTTBytes LogOf(const CTime& start, const CTime& end) const
    {
        OTTBytes out;
        CTime day(start.GetYear(), start.GetMonth(), start.GetDay(), 0, 0, 0);
        const CTime lastDay(end.GetYear(), end.GetMonth(), end.GetDay(), 0, 0, 0);
        for (; day <= lastDay; day = CTime(day.GetYear(), day.GetMonth(), day.GetDay() + 1, 0, 0, 0)) {
            bool bHeader = false;
            for (int nHour = 1; nHour <= 23; ++nHour) {
                const long t = static_cast<long>(day.GetTime()) + nHour * 3600L;
                if (t < first || t > last)
                    continue;
                // The block starts an interval before its first value.
                if (!bHeader) {
                    const CTime at(static_cast<__time64_t>(t - 3600));
                    const OTTBytes header = OTTHeader(at.GetYear(), at.GetMonth(), at.GetDay(), at.GetHour(),
                                                      at.GetMinute(), 12 /* an hour */);
                    out.insert(out.end(), header.begin(), header.end());
                    bHeader = true;
                }
                const OTTBytes value = OTTAbsolute(static_cast<int>((t / 3600) % 1000));
                out.insert(out.end(), value.begin(), value.end());
            }
        }
        return out;
    }

    long first = 0;
    long last = 0;
};

class OTTStationInterrogateTest : public polledsourcetest::PolledSourceTest {
protected:
    OTTStationInterrogateTest()
    {
        src.UseParms({kOTTLevel}, {kOTTLevel});
        src.GetConfig().m_ReadBlock[14] = 12; // an hour
        src.logOfWindow = [this](const CTime& start, const CTime& end) { return device.LogOf(start, end); };
        LogInto(context, 0);
        std::filesystem::create_directories(home.Path() + "~tmp");
    }

    void SetWindowHours(int nHours) { src.GetLink()->GetTiming().SetValue(6, nHours); }

    long Now() const { return static_cast<long>(CTime::GetCurrentTime().GetTime()); }

    CScriptedOTTSource src;
    HourlyDevice device;
    CInterogateDevContext context;
};

// The windows go on past a day that has the day of the month of today in
// an earlier month: whole dates are compared.
TEST_F(OTTStationInterrogateTest, WindowsCompareWholeDates)
{
    const CTime now = CTime::GetCurrentTime();
    const CTime yearAgo(now.GetYear() - 1, now.GetMonth(), now.GetDay(), 12, 0, 0);
    if (yearAgo.GetDay() != now.GetDay())
        GTEST_SKIP() << "today has no date a year ago";
    storage.lastTimes[0] = static_cast<LONG>(yearAgo.GetTime());
    device.first = static_cast<long>(yearAgo.GetTime());
    device.last = Now() - 3600;
    SetWindowHours(1);

    EXPECT_TRUE(src.interrogateDevData(&context));
    ASSERT_GE(src.windows.size(), 2u);
    EXPECT_EQ(src.windows.size(), static_cast<size_t>(COTTParmSrc::kMaxLogWindows));
    EXPECT_EQ(src.windows[0].start, static_cast<long>(yearAgo.GetTime()) + 60);
    EXPECT_EQ(src.windows[0].end, static_cast<long>(yearAgo.GetTime()) + 60 + 3600);
    for (size_t i = 1; i < src.windows.size(); ++i)
        EXPECT_GT(src.windows[i].start, src.windows[i - 1].start) << i;
    EXPECT_GT(storage.stored.back().time, static_cast<long>(yearAgo.GetTime()) + 2 * 86400);
    EXPECT_EQ(src.opens, 1);
    EXPECT_EQ(src.closes, 1);
}

// Without a window length (timing value 6 of 0) one read runs to now; its
// stored samples make the interrogation a success.
TEST_F(OTTStationInterrogateTest, ResultFollowsTheStoredSamples)
{
    // Half past the last hour: in the first minute of an hour the stored
    // hour's next minute would lie past the device's last data, which the
    // source rightly reports as clocks out of step.
    const long now = Now() / 3600 * 3600 - 1800;
    device.first = now - 5 * 3600;
    device.last = now;
    storage.lastTimes[0] = static_cast<LONG>(now - 6 * 3600);
    SetWindowHours(0);

    EXPECT_TRUE(src.interrogateDevData(&context));
    ASSERT_GE(src.windows.size(), 1u);
    EXPECT_EQ(src.windows[0].start, now - 6 * 3600 + 60);
    EXPECT_GE(src.windows[0].end, now);
    EXPECT_GE(storage.stored.size(), 4u);
    EXPECT_TRUE(shell.DiagHas("Poll 0: "));

    // A second interrogation finds nothing new: no more data.
    storage.stored.clear();
    src.windows.clear();
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
}

TEST_F(OTTStationInterrogateTest, LastSampleInTheFutureReadsNothing)
{
    const long tomorrow = Now() + 86400;
    storage.lastTimes[0] = static_cast<LONG>(tomorrow);
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(src.windows.empty());
    EXPECT_EQ(src.opens, 0);
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kUnsyncClocks);
    EXPECT_TRUE(shell.DiagHas("COTTParmSrc::rdDeviceParmLogData() -  The last sample timestamp '"));
    EXPECT_TRUE(shell.DiagHas("' is larger than timestamp of the last data in the device logged memory '"));
}

TEST_F(OTTStationInterrogateTest, StationMismatchAndClosedPortStopBeforeAnyRead)
{
    storage.lastTimes[0] = static_cast<LONG>(Now() - 3600);
    src.configID = "OTHER";
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(src.windows.empty());
    EXPECT_TRUE(shell.DiagHas("Mismatched device station ID."));
    EXPECT_EQ(src.closes, 1);

    src.configID = src.deviceID;
    src.failOpens = 2;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(src.windows.empty());
    EXPECT_EQ(src.opens, 3); // one more after the pause
    EXPECT_TRUE(shell.DiagHas("COTTParmSrc::rdDeviceParmLogData() - Fail to open communication channel."));
}

// The first window starts at ten in the morning of yesterday, so that the
// day it reads holds samples after it whatever the time of the run.
TEST_F(OTTStationInterrogateTest, AFailedReadEndsTheWindowsAndKeepsWhatWasStored)
{
    const CTime today = CTime::GetCurrentTime();
    const CTime yesterdayAtTen(today.GetYear(), today.GetMonth(), today.GetDay() - 1, 10, 0, 0);
    const long start = static_cast<long>(yesterdayAtTen.GetTime());
    device.first = start + 1800;
    device.last = Now();
    storage.lastTimes[0] = static_cast<LONG>(start);
    SetWindowHours(1);
    int nReads = 0;
    src.logOfWindow = [&](const CTime& start, const CTime& end) {
        if (++nReads == 2)
            return OTTJoin({OTTHeader(24, 13, 1, 0, 0, 12), OTTAbsolute(1)}); // a broken block
        return device.LogOf(start, end);
    };
    const size_t nBefore = storage.stored.size();
    EXPECT_TRUE(src.interrogateDevData(&context));
    EXPECT_EQ(src.windows.size(), 2u);
    EXPECT_GT(storage.stored.size(), nBefore);
}

} // namespace
