#include "drivers/base/sampledb/CParmData.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CBaseDataSrc.h"

#include "core/CTimeStampData.h"
#include "model/CParmNID.h"
#include "platform/afx/CPtrArray.h"

#include "DataSrcTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace datasrctest;

const DWORD kParmObjCelsius = MakeParmNID(0, 0);
const DWORD kParmObjFahrenheit = MakeParmNID(0, 1);
const DWORD kKelvin = MakeParmNID(0, 2);
const DWORD kParmObjVolt = MakeParmNID(2, 0);
const DWORD kParmObjUnknown = MakeParmNID(40, 3);
const std::string kDegC = "\xC2\xB0" "C";
const std::string kDegF = "\xC2\xB0" "F";

class ParmObjTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Loaded()); }
    CLoadedParmLibrary library;
};

struct TextCase {
    const char* what;
    DWORD dataNID;
    DWORD displayNID;
    BOOL custom;
    const char* customLongUnit;
    std::string nameUnit;
    std::string shortNameUnit;
    std::string dataNameUnit;
};

TEST_F(ParmObjTextTest, NamesAndUnitsComeFromTheLibraryOrTheCustomTexts)
{
    const TextCase cases[] = {
        {"library, shown in its data unit", kParmObjCelsius, kParmObjCelsius, FALSE, "",
         "Temperature (" + kDegC + ")", "Temp (C)", "Temperature (" + kDegC + ")"},
        {"library, shown in another unit", kParmObjCelsius, kParmObjFahrenheit, FALSE, "",
         "Temperature (" + kDegF + ")", "Temp (F)", "Temperature (" + kDegC + ")"},
        {"a NID the library lacks gives empty texts", kParmObjUnknown, kParmObjUnknown, FALSE, "", "", "", ""},
        {"custom texts", kParmObjCelsius, kParmObjFahrenheit, TRUE, "Fahrenheit", "Water (Fahrenheit)", "W (wF)",
         "Water (Fahrenheit)"},
        {"custom texts with an empty unit give the name alone", kParmObjCelsius, kParmObjCelsius, TRUE, "", "Water",
         "W (wF)", "Water"},
    };
    for (const TextCase& c : cases) {
        CParmObj parm;
        parm.SetDevParmNID(c.dataNID);
        parm.SetParmNID(c.displayNID);
        parm.SetLongName("Water");
        parm.SetShortName("W");
        parm.SetLongUnit(c.customLongUnit);
        parm.SetShortUnit("wF");
        parm.SetCustomText(c.custom);
        EXPECT_EQ(std::string(parm.GetNameUnit()), c.nameUnit) << c.what;
        EXPECT_EQ(std::string(parm.GetShortNameUnit()), c.shortNameUnit) << c.what;
        EXPECT_EQ(std::string(parm.GetDataNameUnit()), c.dataNameUnit) << c.what;
    }
}

TEST_F(ParmObjTextTest, DisplayUnitListNamesEveryUnitOfTheDataGroup)
{
    struct Case {
        const char* what;
        DWORD dataNID;
        DWORD displayNID;
        BOOL custom;
        std::vector<std::string> units;
    };
    const Case cases[] = {
        {"library names", kKelvin, kParmObjFahrenheit, FALSE, {kDegC, kDegF, "K"}},
        {"the display unit under its custom name", kParmObjCelsius, kParmObjFahrenheit, TRUE, {kDegC, "Fahrenheit", "K"}},
        {"a display unit of another group changes nothing", kParmObjCelsius, kParmObjVolt, TRUE, {kDegC, kDegF, "K"}},
        {"a group the library lacks has no units", kParmObjUnknown, kParmObjUnknown, FALSE, {}},
    };
    for (const Case& c : cases) {
        CParmObj parm;
        parm.SetDevParmNID(c.dataNID);
        parm.SetParmNID(c.displayNID);
        parm.SetLongUnit("Fahrenheit");
        parm.SetCustomText(c.custom);
        CStringArray units;
        units.Add("left over");
        parm.GetDisplayUnitList(units);
        std::vector<std::string> got;
        for (int i = 0; i < units.GetSize(); ++i)
            got.emplace_back(units[i]);
        EXPECT_EQ(got, c.units) << c.what;
    }
}

TEST(ParmObjTest, TranslateValueAppliesTheCoefficientsAndFoldsDirections)
{
    struct Case {
        DWORD nid;
        double a;
        double b;
        double x;
        double expected;
    };
    const DWORD direction48 = MakeParmNID(48, 0);
    const DWORD direction50 = MakeParmNID(50, 1);
    const DWORD direction196 = MakeParmNID(196, 0);
    const DWORD notDirection = MakeParmNID(49, 0);
    const Case cases[] = {
        {direction48, 0, 1, 359.5, 0},
        {direction48, 0, 1, -0.5, 359},
        {direction48, 0, 1, 720.4, 0},
        {direction48, 0, 1, -1, 359},
        {direction50, 0, 1, 359.49, 359},
        {direction196, 0, 1, 180.5, 181},
        {direction196, 0, 1, -360, 0},
        {direction48, 10, 2, 175, 0},    // 2 * 175 + 10 = 360
        {direction48, 0, 1, 1e20, std::fmod(1e20, 360.0)},
        {direction48, 0, 1, -9999999, std::fmod(-9999999.0, 360.0) + 360.0},
        {notDirection, 0, 1, 359.5, 359.5},
        {notDirection, -3, 0.5, 10, 2},
        {kParmObjCelsius, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        CParmObj parm;
        parm.SetDevParmNID(c.nid);
        parm.SetCoefficients(c.a, c.b);
        const double v = parm.TranslateValue(c.x);
        EXPECT_EQ(v, c.expected) << "group " << GetNIDGroupIndex(c.nid) << " a " << c.a << " b " << c.b
                                 << " x " << c.x;
        if (parm.IsDirection()) {
            EXPECT_GE(v, 0.0);
            EXPECT_LT(v, 360.0);
        }
    }
}

TEST(ParmObjTest, FailCountIsTheOwnersWhileItIsEnabled)
{
    struct Case {
        bool hasOwner;
        BOOL enabled;
        int failures;
        int expected;
    };
    const Case cases[] = {
        {true, TRUE, 0, 0},
        {true, TRUE, 4, 4},
        {true, FALSE, 4, -1},
        {false, TRUE, 4, -1},
    };
    for (const Case& c : cases) {
        CBaseDataSrc owner;
        owner.SetEnabled(c.enabled);
        owner.SetConsecutiveFailCount(c.failures);
        CParmObj parm;
        parm.SetOwner(c.hasOwner ? &owner : nullptr);
        EXPECT_EQ(parm.GetDataSrcFailCount(), c.expected)
            << "owner " << c.hasOwner << " enabled " << c.enabled << " failures " << c.failures;
    }
}

TEST(ParmObjTest, LastRecordComesFromTheBoundCache)
{
    CParmObj parm;
    EXPECT_EQ(parm.GetLastRec(), nullptr) << "an unbound parameter has no sample";

    CParmData cache;
    cache.AddSample(CTimeStampData{0, CTime(1700000000), 12.5});
    parm.SetParmData(&cache);
    ASSERT_NE(parm.GetLastRec(), nullptr);
    EXPECT_EQ(parm.GetLastRec()->GetValue(), 12.5);
    cache.AddSample(CTimeStampData{0, CTime(1700000600), 13.0});
    EXPECT_EQ(parm.GetLastRec()->GetValue(), 13.0) << "the cache is read, not copied";
}

TEST(ParmObjTest, DisplayNIDIsSavedResetAndRestored)
{
    CParmObj parm;
    parm.SetDevParmNID(kParmObjCelsius);
    parm.SetParmNID(kParmObjFahrenheit);
    parm.SaveDisplayNID();
    parm.ResetDisplayNID();
    EXPECT_EQ(parm.GetParmNID(), kParmObjCelsius);
    EXPECT_EQ(parm.GetDevParmNID(), kParmObjCelsius);
    parm.RestoreDisplayNID();
    EXPECT_EQ(parm.GetParmNID(), kParmObjFahrenheit);
}

TEST(ParmObjTest, ColumnNameIsCutWhenUsedAndExportTextsKeepTheirNumbers)
{
    CParmObj parm;
    const std::string longName(40, 'c');
    parm.SetColumnName(longName.c_str());
    EXPECT_EQ(std::string(parm.GetCustomColumnName()), longName);
    EXPECT_EQ(std::string(parm.GetColumnName()), std::string(32, 'c'));
    parm.SetColumnName("temp_c");
    EXPECT_EQ(parm.GetColumnName(), "temp_c");

    for (int n = 1; n <= 3; ++n) {
        parm.SetNDBCText(n, ("ndbc" + std::to_string(n)).c_str());
        parm.SetCAPText(n, ("cap" + std::to_string(n)).c_str());
    }
    parm.SetNDBCText(4, "lost");
    parm.SetCAPText(0, "lost");
    EXPECT_EQ(parm.GetNDBCText(2), "ndbc2");
    EXPECT_EQ(parm.GetCAPText(3), "cap3");
    EXPECT_EQ(parm.GetNDBCText(0), "");
    EXPECT_EQ(parm.GetCAPText(4), "");
}

// The custom texts and the column name are kept apart from each other and
// from every other parameter's, set, changed and emptied in any order.
TEST(ParmObjTest, OwnTextsKeepApartAndEmptyAgain)
{
    struct Text {
        const char* what;
        void (CParmObj::*set)(const CString&);
        const CString& (CParmObj::*get)() const;
    };
    const Text texts[] = {
        {"long name", &CParmObj::SetLongName, &CParmObj::GetCustomLongName},
        {"short name", &CParmObj::SetShortName, &CParmObj::GetCustomShortName},
        {"long unit", &CParmObj::SetLongUnit, &CParmObj::GetCustomLongUnit},
        {"short unit", &CParmObj::SetShortUnit, &CParmObj::GetCustomShortUnit},
        {"column", &CParmObj::SetColumnName, &CParmObj::GetCustomColumnName},
    };
    for (const Text& set : texts) {
        CParmObj parm;
        CParmObj other;
        (parm.*set.set)(set.what);
        for (const Text& read : texts) {
            EXPECT_EQ(std::string((parm.*read.get)()), &read == &set ? set.what : "") << set.what << " / " << read.what;
            EXPECT_EQ(std::string((other.*read.get)()), "") << set.what << " / " << read.what;
        }
        // A second text joins the first; emptying the first keeps the second.
        const Text& next = texts[(&set - texts + 1) % std::size(texts)];
        (parm.*next.set)("second");
        (parm.*set.set)("");
        EXPECT_EQ(std::string((parm.*set.get)()), "") << set.what;
        EXPECT_EQ(std::string((parm.*next.get)()), "second") << set.what;
        (parm.*next.set)("");
        for (const Text& read : texts)
            EXPECT_EQ(std::string((parm.*read.get)()), "") << set.what << " / " << read.what;
        (parm.*set.set)("again");
        EXPECT_EQ(std::string((parm.*set.get)()), "again") << set.what;
    }
}

TEST(ParmObjTest, DefaultFirstTimeIsLocalMidnightOfTheFirstOfMarch2004)
{
    struct Case {
        const char* zone;
        __time64_t utcSeconds;
    };
    const Case cases[] = {
        {"UTC", 1078099200},
        {"America/New_York", 1078117200},  // EST, UTC-5
        {"Pacific/Auckland", 1078052400},  // NZDT, UTC+13, in summer time
    };
    for (const Case& c : cases) {
        CScopedTimeZone zone(c.zone);
        CParmObj parm;
        EXPECT_EQ(parm.GetFirstTime().GetTime(), c.utcSeconds) << c.zone;
        EXPECT_EQ(parm.GetPostTime().GetTime(), c.utcSeconds) << c.zone;

        // A record older than the first time takes the same default.
        // Version 3: version, NID, status, header byte, precision, view
        // flags, display record, allow calibrate.
        std::vector<BYTE> version3;
        PutInt(version3, 3);
        PutInt(version3, 0);
        PutInt(version3, 0);
        version3.push_back(7);
        PutInt(version3, 2);
        PutInt(version3, 0);
        CDisplayProp prop;
        for (BYTE b : StoreObject(prop))
            version3.push_back(b);
        PutInt(version3, 0);
        CParmObj loaded;
        LoadObject(version3, loaded);
        EXPECT_EQ(loaded.GetFirstTime().GetTime(), c.utcSeconds) << c.zone;
    }
}

} // namespace
