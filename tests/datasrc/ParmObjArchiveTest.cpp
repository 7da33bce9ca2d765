#include "datasrc/CParmObj.h"

#include "model/CParmNID.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datasrctest;

// Values unlike every default, so that a field read from the record and a
// field left at its default can be told apart.
struct StoredParm {
    DWORD nid = MakeParmNID(0, 1);          // temperature in F: calibratable
    int status = 1;
    BYTE headerCode = 9;
    int precision = 3;
    int viewFlags = 1;
    int canCalibrate = 0;
    DWORD firstTime = 1500000000;
    DWORD postTime = 1500003600;
    int customText = 1;
    std::string longName = "Water temperature";
    std::string shortName = "WTemp";
    std::string longUnit = "degrees F";
    std::string shortUnit = "dF";
    double a = 0.5;
    double b = 2.0;
    int enabled = 0;
    DWORD displayNID = MakeParmNID(0, 2);
    int uniqueID = 42;
    std::string ndbc[3] = {"N1", "N2", "N3"};
    int customColumn = 1;
    std::string columnName = "wtemp";
    std::string cap[3] = {"C1", "C2", "C3"};
};

// A display record unlike the default one.
CDisplayProp StoredDisplayProp()
{
    CDisplayProp prop;
    prop.m_Wnd2.m_dwStyle = 77;
    return prop;
}

// One data-flag rule record: greater than 30 sets the suspect bit.
void PutRuleArray(std::vector<BYTE>& out)
{
    PutInt(out, 1);
    PutInt(out, 1);
    PutInt(out, 1);
    PutInt(out, 4);
    PutDouble(out, 30.0);
    PutDouble(out, 0.0);
    PutInt(out, 6);
    PutInt(out, 1);
    PutShortString(out, "HOT");
}

// The record of the given version, item by item as each version stores it.
std::vector<BYTE> ParmRecord(int version, const StoredParm& p)
{
    std::vector<BYTE> out;
    PutInt(out, static_cast<std::uint32_t>(version));
    PutInt(out, p.nid);
    PutInt(out, static_cast<std::uint32_t>(p.status));
    out.push_back(p.headerCode);
    PutInt(out, static_cast<std::uint32_t>(p.precision));
    PutInt(out, static_cast<std::uint32_t>(p.viewFlags));
    if (version >= 2) {
        CDisplayProp prop = StoredDisplayProp();
        for (BYTE b : StoreObject(prop))
            out.push_back(b);
    }
    if (version >= 3)
        PutInt(out, static_cast<std::uint32_t>(p.canCalibrate));
    if (version >= 4)
        PutInt(out, p.firstTime);
    if (version >= 14)
        PutInt(out, p.postTime);
    if (version >= 5) {
        PutInt(out, static_cast<std::uint32_t>(p.customText));
        for (const std::string* text : {&p.longName, &p.shortName, &p.longUnit, &p.shortUnit})
            PutShortString(out, *text);
    }
    if (version >= 6) {
        PutDouble(out, p.a);
        PutDouble(out, p.b);
    }
    if (version >= 7)
        PutInt(out, static_cast<std::uint32_t>(p.enabled));
    if (version >= 8)
        PutInt(out, p.displayNID);
    if (version >= 9)
        PutInt(out, static_cast<std::uint32_t>(p.uniqueID));
    if (version >= 10)
        PutRuleArray(out);
    if (version >= 11)
        PutShortString(out, p.ndbc[0]);
    if (version >= 12) {
        PutInt(out, static_cast<std::uint32_t>(p.customColumn));
        PutShortString(out, p.columnName);
    }
    if (version >= 13) {
        PutShortString(out, p.ndbc[1]);
        PutShortString(out, p.ndbc[2]);
    }
    if (version >= 15) {
        for (const std::string& text : p.cap)
            PutShortString(out, text);
    }
    return out;
}

constexpr std::uint32_t kSentinel = 0xC0FFEE11;

// Loads the record followed by a sentinel and checks that the loader stopped
// exactly at the record's end.
void LoadWhole(int version, const StoredParm& p, CParmObj& parm)
{
    std::vector<BYTE> bytes = ParmRecord(version, p);
    PutInt(bytes, kSentinel);
    DWORD after = 0;
    Load(bytes, [&](CArchive& ar) {
        parm.Serialize(ar);
        ar >> after;
    });
    EXPECT_EQ(after, kSentinel) << "version " << version << " read a different number of bytes";
}

// Gives every stored field a value that neither the record nor a default
// holds, so that a loader that leaves a field alone shows.
void Scribble(CParmObj& parm)
{
    parm.GetDisplayProp().m_Wnd1.m_dwStyle = 4321;
    parm.SetCanCalibrate(TRUE);
    parm.SetFirstTime(CTime(99));
    parm.SetCustomText(7);
    parm.SetLongName("stale");
    parm.SetShortUnit("stale");
    parm.SetCoefficients(-8, -9);
    parm.SetEnabled(5);
    parm.SetParmNID(0xDEAD);
    parm.SetUniqueID(-7);
    parm.GetDataFlags().Add(new CParmFlg);
    parm.GetDataFlags().Add(new CParmFlg);
    for (int n = 1; n <= 3; ++n) {
        parm.SetNDBCText(n, "stale");
        parm.SetCAPText(n, "stale");
    }
    parm.SetCustomColumn(3);
    parm.SetColumnName("stale");
}

class ParmObjArchiveTest : public ::testing::Test {
protected:
    CLoadedParmLibrary library;
};

TEST_F(ParmObjArchiveTest, EveryVersionLoadsItsItemsAndDefaultsTheRest)
{
    ASSERT_TRUE(library.Loaded());
    const StoredParm p;
    for (int v = 1; v <= CParmObj::Version; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        CParmObj parm;
        Scribble(parm);
        LoadWhole(v, p, parm);

        EXPECT_EQ(parm.GetDevParmNID(), p.nid);
        EXPECT_EQ(parm.GetStatus(), p.status);
        EXPECT_EQ(parm.GetHeaderCode(), p.headerCode);
        EXPECT_EQ(parm.GetPrecision(), p.precision);
        EXPECT_EQ(parm.GetViewFlags(), p.viewFlags);
        EXPECT_EQ(parm.GetDisplayProp() == (v >= 2 ? StoredDisplayProp() : CDisplayProp()), true);
        // Before version 3 the library says whether the unit is calibratable.
        EXPECT_EQ(parm.CanCalibrate() != FALSE, v >= 3 ? p.canCalibrate != 0 : true);
        EXPECT_EQ(parm.GetFirstTime(), v >= 4 ? CTime(p.firstTime) : CParmObj::DefaultFirstTime());
        EXPECT_EQ(parm.GetPostTime().GetTime(), -1) << "every load starts with no post time";
        EXPECT_EQ(parm.IsCustomText(), v >= 5 ? p.customText : 0);
        EXPECT_EQ(parm.GetCustomLongName(), v >= 5 ? p.longName.c_str() : "");
        EXPECT_EQ(parm.GetCustomShortUnit(), v >= 5 ? p.shortUnit.c_str() : "");
        double a = -1;
        double b = -1;
        parm.GetCoefficients(a, b);
        EXPECT_EQ(a, v >= 6 ? p.a : 0.0);
        EXPECT_EQ(b, v >= 6 ? p.b : 1.0);
        EXPECT_EQ(parm.IsEnabled(), v >= 7 ? p.enabled : 1);
        EXPECT_EQ(parm.GetParmNID(), v >= 8 ? p.displayNID : p.nid);
        EXPECT_EQ(parm.GetUniqueID(), v >= 9 ? p.uniqueID : 0);
        ASSERT_EQ(parm.GetDataFlags().GetSize(), v >= 10 ? 1 : 0);
        if (v >= 10) {
            EXPECT_EQ(parm.GetDataFlags()[0]->m_strReplace, "HOT");
        }
        EXPECT_EQ(parm.GetNDBCText(1), v >= 11 ? "N1" : "");
        EXPECT_EQ(parm.IsCustomColumn(), v >= 12 ? p.customColumn : 0);
        EXPECT_EQ(parm.GetCustomColumnName(), v >= 12 ? p.columnName.c_str() : "");
        EXPECT_EQ(parm.GetNDBCText(2), v >= 13 ? "N2" : "");
        EXPECT_EQ(parm.GetNDBCText(3), v >= 13 ? "N3" : "");
        EXPECT_EQ(parm.GetCAPText(1), v >= 15 ? "C1" : "");
        EXPECT_EQ(parm.GetCAPText(3), v >= 15 ? "C3" : "");
    }
}

TEST_F(ParmObjArchiveTest, OldRecordTakesCalibrateFromTheLibraryOfItsDataNID)
{
    ASSERT_TRUE(library.Loaded());
    struct Case {
        DWORD nid;
        BOOL calibratable;
    };
    const Case cases[] = {
        {MakeParmNID(0, 0), TRUE},   // temperature: calibratable group
        {MakeParmNID(1, 1), FALSE},  // pressure
        {MakeParmNID(40, 0), FALSE}, // not in the library
    };
    for (const Case& c : cases) {
        StoredParm p;
        p.nid = c.nid;
        CParmObj parm;
        LoadWhole(2, p, parm);
        EXPECT_EQ(parm.CanCalibrate(), c.calibratable) << std::hex << c.nid;
    }
}

TEST_F(ParmObjArchiveTest, CurrentRecordLayoutAndRoundTrip)
{
    const StoredParm p;
    CParmObj parm;
    parm.SetDevParmNID(p.nid);
    parm.SetStatus(p.status);
    parm.SetHeaderCode(p.headerCode);
    parm.SetPrecision(p.precision);
    parm.SetViewFlags(p.viewFlags);
    parm.GetDisplayProp() = StoredDisplayProp();
    parm.SetCanCalibrate(p.canCalibrate);
    parm.SetFirstTime(CTime(p.firstTime));
    parm.SetPostTime(CTime(p.postTime));
    parm.SetCustomText(p.customText);
    parm.SetLongName(p.longName.c_str());
    parm.SetShortName(p.shortName.c_str());
    parm.SetLongUnit(p.longUnit.c_str());
    parm.SetShortUnit(p.shortUnit.c_str());
    parm.SetCoefficients(p.a, p.b);
    parm.SetEnabled(p.enabled);
    parm.SetParmNID(p.displayNID);
    parm.SetUniqueID(p.uniqueID);
    auto* rule = new CParmFlg;
    rule->m_nCondition = CParmFlg::CondGreater;
    rule->m_dValA = 30.0;
    rule->m_nDataFlag = 6;
    rule->m_dwOptions = CParmFlg::OptReplaceData;
    rule->m_strReplace = "HOT";
    parm.GetDataFlags().Add(rule);
    for (int n = 1; n <= 3; ++n) {
        parm.SetNDBCText(n, p.ndbc[n - 1].c_str());
        parm.SetCAPText(n, p.cap[n - 1].c_str());
    }
    parm.SetCustomColumn(p.customColumn);
    parm.SetColumnName(p.columnName.c_str());

    const std::vector<BYTE> bytes = StoreObject(parm);
    EXPECT_EQ(bytes, ParmRecord(CParmObj::Version, p));

    CParmObj loaded;
    LoadObject(bytes, loaded);
    EXPECT_EQ(StoreObject(loaded), ParmRecord(CParmObj::Version, [&] {
                  StoredParm q = p;
                  q.postTime = 0xFFFFFFFF;
                  return q;
              }())) << "everything but the post time survives";
}

TEST_F(ParmObjArchiveTest, DefaultObjectRecord)
{
    CParmObj parm;
    EXPECT_EQ(parm.GetPosition(), -1);
    EXPECT_EQ(parm.GetPrecision(), 2);
    EXPECT_EQ(parm.GetHeaderCode(), 7);
    EXPECT_TRUE(parm.IsEnabled());
    EXPECT_EQ(parm.GetPostTime(), CParmObj::DefaultFirstTime());

    const std::vector<BYTE> bytes = StoreObject(parm);
    CParmObj loaded;
    loaded.SetPostTime(CTime(1234));
    LoadObject(bytes, loaded);
    EXPECT_EQ(loaded.GetPostTime().GetTime(), -1);
    EXPECT_EQ(loaded.GetFirstTime(), CParmObj::DefaultFirstTime());
    double a = -1;
    double b = -1;
    loaded.GetCoefficients(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);

    CParmObj changed;
    changed.GetDisplayProp().m_Wnd1.m_dwStyle = 4321;
    LoadObject(bytes, changed);
    EXPECT_TRUE(changed.GetDisplayProp() == CDisplayProp()) << "stored default display settings replace changed ones";
    changed.GetDisplayProp().m_Wnd2.m_dwStyle = 99;
    CParmObj reloaded;
    LoadObject(StoreObject(changed), reloaded);
    EXPECT_EQ(reloaded.GetDisplayProp().m_Wnd2.m_dwStyle, 99u) << "settings changed after a load are written";
}

// Parameters read with the same settings may hold them together; a change
// through one of them reaches that one alone, and each writes its own.
TEST_F(ParmObjArchiveTest, DisplaySettingsReadAlikeChangeApart)
{
    CParmObj first;
    first.GetDisplayProp() = StoredDisplayProp();
    const std::vector<BYTE> bytes = StoreObject(first);
    CParmObj a;
    CParmObj b;
    CParmObj c;
    LoadObject(bytes, a);
    LoadObject(bytes, b);
    LoadObject(bytes, c);
    a.GetDisplayProp().m_Wnd1.m_dwStyle = 11;
    b.GetDisplayProp().m_Wnd1.m_dwStyle = 22;
    const CParmObj& readOnly = c;
    EXPECT_TRUE(readOnly.GetDisplayProp() == StoredDisplayProp());
    CParmObj d;
    LoadObject(bytes, d);
    EXPECT_TRUE(static_cast<const CParmObj&>(d).GetDisplayProp() == StoredDisplayProp())
        << "a change to another parameter's settings leaves the settings read";
    struct Written {
        const CParmObj& parm;
        DWORD style;
    };
    for (const Written& w : {Written{a, 11}, Written{b, 22}, Written{c, StoredDisplayProp().m_Wnd1.m_dwStyle}}) {
        CParmObj reloaded;
        LoadObject(StoreObject(const_cast<CParmObj&>(w.parm)), reloaded);
        EXPECT_EQ(static_cast<const CParmObj&>(reloaded).GetDisplayProp().m_Wnd1.m_dwStyle, w.style);
        EXPECT_EQ(static_cast<const CParmObj&>(reloaded).GetDisplayProp().m_Wnd2.m_dwStyle, 77u);
    }
}

// Records read one after another, with settings that repeat, differ in
// one property, return to the defaults and repeat again: each parameter
// gets the settings of its own record and reads on past them.
TEST_F(ParmObjArchiveTest, RepeatedDisplaySettingsReadAsStored)
{
    CDisplayProp other = StoredDisplayProp();
    other.m_Font3.m_ptPosition = CPoint(51, 50);
    const struct {
        CDisplayProp prop;
        const char* name;
    } records[] = {
        {StoredDisplayProp(), "first"}, {StoredDisplayProp(), "second"}, {other, "other"},
        {StoredDisplayProp(), "third"}, {CDisplayProp(), "plain"},        {StoredDisplayProp(), "fourth"},
        {StoredDisplayProp(), "fifth"}, {other, "other again"},
    };
    std::vector<std::vector<BYTE>> stored;
    for (const auto& r : records) {
        CParmObj parm;
        parm.GetDisplayProp() = r.prop;
        parm.SetCustomText(TRUE);
        parm.SetLongName(r.name);
        parm.SetPrecision(4);
        stored.push_back(StoreObject(parm));
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < stored.size(); ++i) {
            CParmObj loaded;
            LoadObject(stored[i], loaded);
            const CParmObj& readOnly = loaded;
            EXPECT_TRUE(readOnly.GetDisplayProp() == records[i].prop) << records[i].name;
            EXPECT_EQ(loaded.GetLongName(), CString(records[i].name));
            EXPECT_EQ(loaded.GetPrecision(), 4) << records[i].name;
        }
    }
}

// A record that holds the display defaults is read as the defaults only
// while the settings they take from are the same: under other settings
// the parameter keeps what the record holds, and a record of the new
// defaults then reads as the defaults, which follow the settings after.
TEST_F(ParmObjArchiveTest, DefaultDisplayRecordsFollowTheSettingsTheyWereMadeUnder)
{
    const CDisplayProp plainDefaults;
    CParmObj plain;
    const std::vector<BYTE> plainRecord = StoreObject(plain);
    auto loadedDisplay = [](const std::vector<BYTE>& bytes) {
        CParmObj loaded;
        LoadObject(bytes, loaded);
        return static_cast<const CParmObj&>(loaded).GetDisplayProp();
    };
    EXPECT_TRUE(loadedDisplay(plainRecord) == plainDefaults);

    std::vector<BYTE> newRecord;
    {
        CTestAppSettings settings;
        settings.Settings().GetAppProfile().m_strTimeAxisLabelFmt = "%H:%M";
        for (int pass = 0; pass < 2; ++pass) {
            const CDisplayProp read = loadedDisplay(plainRecord);
            EXPECT_TRUE(read == plainDefaults) << "pass " << pass << ": the record's own settings";
            EXPECT_FALSE(read.IsDefault()) << pass;
        }
        CParmObj made;
        newRecord = StoreObject(made);
        EXPECT_TRUE(loadedDisplay(newRecord).IsDefault());
        CParmObj loaded;
        LoadObject(newRecord, loaded);
        settings.Settings().GetAppProfile().m_strTimeAxisLabelFmt = "%d %H:%M";
        EXPECT_EQ(static_cast<const CParmObj&>(loaded).GetDisplayProp().m_TimeAxis.m_strLabelFmt, CString("%d %H:%M"))
            << "a parameter read as the defaults follows the settings";
        EXPECT_EQ(loadedDisplay(newRecord).m_TimeAxis.m_strLabelFmt, CString("%H:%M"))
            << "the record of the earlier defaults keeps its own";
    }
    EXPECT_TRUE(loadedDisplay(plainRecord).IsDefault()) << "the first defaults stand again";
    EXPECT_EQ(loadedDisplay(newRecord).m_TimeAxis.m_strLabelFmt, CString("%H:%M"));
}

TEST_F(ParmObjArchiveTest, UnknownVersionsAndCutRecordsAreRefused)
{
    const StoredParm p;
    for (int version : {0, -1, 16, 1000}) {
        std::vector<BYTE> bytes = ParmRecord(CParmObj::Version, p);
        bytes[0] = static_cast<BYTE>(version);
        bytes[1] = bytes[2] = bytes[3] = static_cast<BYTE>(version < 0 ? 0xFF : 0);
        if (version == 1000) {
            bytes[0] = 0xE8;
            bytes[1] = 0x03;
        }
        CParmObj parm;
        EXPECT_EQ(LoadCause(bytes, parm), CArchiveException::badSchema) << version;
    }

    std::vector<BYTE> cut = ParmRecord(CParmObj::Version, p);
    cut.resize(cut.size() - 3);
    CParmObj parm;
    EXPECT_EQ(LoadCause(cut, parm), CArchiveException::endOfFile);
}

} // namespace
