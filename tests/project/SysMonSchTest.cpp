// The project monitor's setting byte by byte: the record it stores, the
// older versions with the checks they imply, damaged records refused, and
// the comparison the document uses to see whether the user changed it.

#include "project/CSysMonSch.h"

#include "RecordBytes.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace recordbytes;

constexpr int kNext = 1'263'565'800;

// Gives the setting's schedule a fixed next time, so that its record does
// not follow the clock.
void PinNextTime(CSysMonSch& setting)
{
    setting.GetNextSch().Set(FALSE, CTime(kNext));
}

Bytes DisabledSchedule()
{
    return DefaultInterrogateSch(0, 0, kNext);
}

TEST(SysMonSch, NewSettingIsDisabledAndStoresVersionThree)
{
    CSysMonSch setting;
    PinNextTime(setting);
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(setting.GetDailySch().GetInterval(), 3600);
    EXPECT_EQ(archivebytes::Stored(setting),
              Join({Ints({3}), Str(""), DisabledSchedule(), Ints({4, 3600, 2, 1, 1, 1, 1})}));
}

struct VersionCase {
    const char* name;
    Bytes bytes;
    int failCount, dataAge, postFailCount;
    int checkPostFail, checkDataAge, checkFailCount, checkDataFlags;
};

// Items a record lacks keep their defaults; records before version 3 check
// what their limits switch on.
TEST(SysMonSch, LoadsEveryVersion)
{
    const Bytes head = Join({Str("ops@lake.org;duty@lake.org"), DisabledSchedule()});
    const VersionCase cases[] = {
        {"version 1", Join({Ints({1}), head}), 4, 3600, 2, 1, 1, 1, 1},
        {"version 2, no failure limit", Join({Ints({2}), head, Ints({0, 600})}), 0, 600, 2, 1, 1, 0, 1},
        {"version 2, no age limit", Join({Ints({2}), head, Ints({6, 0})}), 6, 0, 2, 1, 0, 1, 1},
        {"version 3", Join({Ints({3}), head, Ints({0, 0, 9, 0, 1, 1, 0})}), 0, 0, 9, 0, 1, 1, 0},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSysMonSch setting;
        setting.SetCheckDataFlags(0);
        ASSERT_EQ(archivebytes::LoadFailure(setting, c.bytes), -1);
        EXPECT_EQ(setting.GetAddress(), CString("ops@lake.org;duty@lake.org"));
        EXPECT_FALSE(setting.IsEnabled());
        EXPECT_EQ(archivebytes::Stored(setting),
                  Join({Ints({3}), head,
                        Ints({c.failCount, c.dataAge, c.postFailCount, c.checkPostFail, c.checkDataAge,
                              c.checkFailCount, c.checkDataFlags})}));
    }
}

// Each shorter cut, an unknown version of the setting or of its schedule:
// refused, and the setting stays as it was.
TEST(SysMonSch, DamagedRecordsAreRefusedAndChangeNothing)
{
    CSysMonSch setting;
    PinNextTime(setting);
    setting.SetAddress("keep@lake.org");
    setting.SetFailCount(8);
    CSysMonSch before;
    before.Copy(setting);
    const Bytes good =
        Join({Ints({3}), Str("new@lake.org"), DefaultInterrogateSch(1, 1, kNext), Ints({1, 2, 3, 0, 0, 0, 0})});

    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length));
        EXPECT_EQ(archivebytes::LoadFailure(setting, Cut(good, length)), CArchiveException::endOfFile);
        EXPECT_TRUE(setting.IsEqual(before));
    }
    for (int version : {0, 4, -3}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Bytes changed = good;
        const Bytes versionBytes = Ints({version});
        std::copy(versionBytes.begin(), versionBytes.end(), changed.begin());
        EXPECT_EQ(archivebytes::LoadFailure(setting, changed), CArchiveException::badSchema);
        EXPECT_TRUE(setting.IsEqual(before));
    }
    const Bytes badSchedule = Join({Ints({3}), Str("new@lake.org"), Ints({9}), Ints({1, 2, 3, 0, 0, 0, 0})});
    EXPECT_EQ(archivebytes::LoadFailure(setting, badSchedule), CArchiveException::badSchema);
    EXPECT_TRUE(setting.IsEqual(before));
}

// Any one field changed, the schedule included, makes two settings differ;
// a copy does not.
TEST(SysMonSch, DiffersWhenAnyFieldDiffers)
{
    CSysMonSch base;
    PinNextTime(base);
    const std::pair<const char*, std::function<void(CSysMonSch&)>> changes[] = {
        {"address", [](CSysMonSch& s) { s.SetAddress("x@y"); }},
        {"schedule enabled", [](CSysMonSch& s) { s.SetEnabled(TRUE); }},
        {"schedule interval", [](CSysMonSch& s) { s.GetDailySch().SetInterval(600, 0); }},
        {"failed interrogation count", [](CSysMonSch& s) { s.SetFailCount(5); }},
        {"check failed interrogations", [](CSysMonSch& s) { s.SetCheckFailCount(0); }},
        {"data age limit", [](CSysMonSch& s) { s.SetDataAgeSec(60); }},
        {"check data age", [](CSysMonSch& s) { s.SetCheckDataAge(0); }},
        {"failed post count", [](CSysMonSch& s) { s.SetPostFailCount(1); }},
        {"check failed posts", [](CSysMonSch& s) { s.SetCheckPostFail(0); }},
        {"check data flags", [](CSysMonSch& s) { s.SetCheckDataFlags(0); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        CSysMonSch changed;
        changed.Copy(base);
        EXPECT_FALSE(changed != base);
        change(changed);
        EXPECT_TRUE(changed != base);
        EXPECT_TRUE(base != changed);
    }
}

} // namespace
