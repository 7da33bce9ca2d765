#include "model/CKVParm.h"
#include "model/CParmDB.h"
#include "model/ParmFunctions.h"

#include "ParmTestSupport.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kAbsent = 0x00070000; // group 7 of a three-group library

class ParmDBQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLibrary(home, SampleGroups(), 6);
        ASSERT_TRUE(db.Load());
    }

    CParmTempHome home;
    CParmTestShell shell;
    CParmDB db;
    CParmTestServices services{db};
};

TEST_F(ParmDBQueryTest, NamesDecimalsAndCountsOfAHeldNID)
{
    const DWORD fahrenheit = 0x00000001;
    EXPECT_TRUE(db.IsValidNID(fahrenheit));
    EXPECT_EQ(db.GetNIDGroupName(fahrenheit), "Temperature");
    EXPECT_EQ(db.GetGroupName(1), "Pressure");
    EXPECT_EQ(db.GetShortGroupName(fahrenheit), "Temp");
    EXPECT_EQ(db.GetNIDItemName(fahrenheit), "\xC2\xB0" "F");
    EXPECT_EQ(db.GetShortUnitName(fahrenheit), "F");
    EXPECT_EQ(db.GetNIDLabel(fahrenheit), "Temperature (\xC2\xB0" "F)");
    EXPECT_EQ(db.GetPrecision(fahrenheit), 1);
    EXPECT_EQ(db.GetNIDUnitCount(fahrenheit), 3);
    EXPECT_EQ(db.GetGroupItemCount(1), 2);
    EXPECT_NE(db.IsCalibratable(fahrenheit), 0);
    EXPECT_EQ(db.IsCalibratable(0x00010000), 0);
    EXPECT_EQ(db.GetParmID(0x00010001), 4);
}

TEST_F(ParmDBQueryTest, AbsentNIDsAnswerEmptyZeroOrFalse)
{
    // Past the groups, past the units of a group, and a unit index that only
    // fits in its low byte.
    for (DWORD nid : {kAbsent, DWORD{0x00000003}, DWORD{0x00020001}, DWORD{0x00000101}, DWORD{0xFFFFFFFF}}) {
        SCOPED_TRACE(nid);
        EXPECT_FALSE(db.IsValidNID(nid));
        EXPECT_EQ(db.GetNIDGroupName(nid), "");
        EXPECT_EQ(db.GetShortGroupName(nid), "");
        EXPECT_EQ(db.GetNIDItemName(nid), "");
        EXPECT_EQ(db.GetShortUnitName(nid), "");
        EXPECT_EQ(db.GetNIDLabel(nid), "");
        EXPECT_EQ(db.GetPrecision(nid), 0);
        EXPECT_EQ(db.GetNIDUnitCount(nid), 0);
        EXPECT_EQ(db.IsCalibratable(nid), 0);
        EXPECT_EQ(db.GetParmID(nid), 0);
        EXPECT_DOUBLE_EQ(db.ConvertParmValue(nid, nid, 5.0), 0.0);
    }
    EXPECT_EQ(db.GetGroupName(-1), "");
}

TEST_F(ParmDBQueryTest, LabelLeavesOutAnEmptyUnitName)
{
    home.WriteSystemFile(CParmDB::NIDFileName, "FileVersion=2\r\nProgVersion=1\r\nNumGroup=1\r\n"
                                               "Group0=1 0\r\nDesc0=\"Date\" \"\"\r\nPrec0=0\r\nAttrib0=0\r\n");
    home.WriteSystemFile(CParmDB::CfgFileName, MakeCfgFile({0}, {0}, {0}));
    ASSERT_TRUE(db.Load());
    EXPECT_EQ(db.GetNIDLabel(0), "Date");
}

struct ConversionCase {
    DWORD target;
    DWORD source;
    double value;
    double expected;
};

TEST_F(ParmDBQueryTest, ConversionsGoThroughTheBaseUnit)
{
    const std::vector<ConversionCase> cases{
        {0x00000000, 0x00000000, 25.0, 25.0},     // same unit
        {0x00000001, 0x00000000, 25.0, 77.0},     // base -> unit: from-base polynomial
        {0x00000000, 0x00000001, 77.0, 25.0},     // unit -> base: to-base polynomial
        {0x00000002, 0x00000001, 32.0, 273.15},   // two non-base units
        {0x00000001, 0x00000002, 373.15, 212.0},
        {0x00010001, 0x00010000, 100.0, 14.50377}, // kPa -> psi
        // A target of another group is read as the unit of that index in the
        // source's group.
        {0x00010002, 0x00000000, 10.0, 283.15},
        // A target unit the source's group does not have reads nothing.
        {0x00000005, 0x00000000, 10.0, 0.0},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.source << " -> " << c.target);
        EXPECT_NEAR(db.ConvertParmValue(c.target, c.source, c.value), c.expected, 1e-9 * (1 + std::abs(c.expected)));
    }
}

TEST_F(ParmDBQueryTest, KVParmConvertsFromTheDeviceUnitToTheProjectUnit)
{
    CKVParm parm(0x00000000, 0x00000001, 1);
    EXPECT_DOUBLE_EQ(parm.ConvertValue(100.0), 212.0);
    parm.SetNID(0x00000002);
    EXPECT_NEAR(parm.ConvertValue(0.0), 273.15, 1e-12);

    CKVParm copy;
    EXPECT_EQ(copy.GetUnitID(), 1);
    copy.Copy(parm);
    EXPECT_EQ(copy.GetID(), 0);
    EXPECT_EQ(copy.GetNID(), 2);
    EXPECT_EQ(copy.GetUnitID(), 1);
}

TEST(KVParmArchive, FourLittleEndianIntegersAndBack)
{
    CKVParmPtrArray list;
    list.Add(new CKVParm(0x00260001, 0x00260000, 0));
    list.Add(new CKVParm(0x002F0002, 0x002F0000, 7));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar);
    }
    const BYTE expected[] = {1, 0, 0, 0, 2, 0, 0, 0,                  // list version, count
                             1, 0, 0, 0, 1, 0, 0x26, 0, 0, 0, 0x26, 0, 0, 0, 0, 0,
                             1, 0, 0, 0, 2, 0, 0x2F, 0, 0, 0, 0x2F, 0, 7, 0, 0, 0};
    ASSERT_EQ(file.GetLength(), sizeof expected);
    std::vector<BYTE> bytes(sizeof expected);
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected, sizeof expected));

    // The stored version is not tested on loading.
    bytes[8] = 9;
    CMemFile in;
    in.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    in.SeekToBegin();
    CKVParmPtrArray loaded;
    {
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded[0]->GetID(), 0x00260001);
    EXPECT_EQ(loaded[0]->GetNID(), 0x00260000);
    EXPECT_EQ(loaded[0]->GetUnitID(), 0);
    EXPECT_EQ(loaded[1]->GetUnitID(), 7);
}

TEST_F(ParmDBQueryTest, ParmIDsMapToTheFirstUnitCarryingThem)
{
    // Unit 1 of the pressure group repeats ParmID 1 of the temperature group.
    std::vector<TestGroup> groups = SampleGroups();
    groups[1].units[1].parmID = 1;
    WriteLibrary(home, groups, 6);
    ASSERT_TRUE(db.Load());
    EXPECT_EQ(db.FindParmIndex(1), 0x00000001u);
    EXPECT_EQ(db.FindParmIndex(0x00070003), 0x00010000u); // only the low 16 bits count
    EXPECT_EQ(db.FindParmIndex(4), 0xFFFFFFFFu);
    for (DWORD id = 0; id < 0x10000; ++id)
        ASSERT_EQ(db.FindParmIndex(id), db.FindParmIndexByScan(id)) << id;

    CDWordArray nids;
    nids.Add(0x00010001);
    nids.Add(kAbsent);
    nids.Add(0x00000002);
    CWordArray parmIDs;
    EXPECT_EQ(db.GetParmIDs(parmIDs, nids), 3);
    ASSERT_EQ(parmIDs.GetSize(), 3);
    EXPECT_EQ(parmIDs[0], 1);
    EXPECT_EQ(parmIDs[1], 0);
    EXPECT_EQ(parmIDs[2], 2);
}

TEST_F(ParmDBQueryTest, ScopeListsAndTheirNIDs)
{
    home.WriteSystemFile(CParmDB::CfgFileName, "FileVersion=1\r\nProgVersion=1\r\nParmIDScope=1 0\r\n"
                                               "GroupIDScope=2 0 1\r\nAllGroupIDScope=2 2 0\r\n"
                                               "DorevorGroupIDScope=1 1\r\nBivioGroupIDScope=2 0 2\r\n");
    ASSERT_TRUE(db.Load());
    CDWordArray nids;
    nids.Add(0x12345678); // appended to, not replaced
    EXPECT_EQ(db.GetScopeNIDs(nids), 2);
    std::vector<DWORD> got;
    for (int i = 0; i < nids.GetSize(); ++i)
        got.push_back(nids[i]);
    EXPECT_EQ(got, (std::vector<DWORD>{0x12345678, 0x00000000, 0x00000001, 0x00000002, 0x00010000, 0x00010001}));

    CWordArray groups;
    groups.Add(99);
    EXPECT_EQ(db.GetGroupIDList(groups), 2);
    EXPECT_EQ(groups[0], 2);
    EXPECT_EQ(groups[1], 0);
    EXPECT_EQ(db.GetDorevorGroupIDList(groups), 1);
    EXPECT_EQ(groups[0], 1);
    EXPECT_EQ(db.GetBivioGroupIDList(groups), 2);
    EXPECT_EQ(groups[1], 2);
}

TEST_F(ParmDBQueryTest, CompatibilityOfTwoNIDs)
{
    struct Case {
        DWORD a;
        DWORD b;
        BOOL compatible;
    };
    const std::vector<Case> cases{
        {200u << 16 | 3, 263u << 16 | 3, TRUE},
        {200u << 16 | 3, 264u << 16 | 3, FALSE},
        {28u << 16 | 1, 163u << 16 | 1, TRUE},
        {28u << 16 | 1, 163u << 16 | 2, FALSE},
        {28u << 16 | 1, 28u << 16 | 257, TRUE},
        {2u << 16 | 1, 2u << 16 | 257, FALSE},
        {477u << 16, 426u << 16, TRUE},
        {132u << 16, 131u << 16, FALSE},
        {5u << 16 | 9, 5u << 16 | 9, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
        EXPECT_EQ(IsCompatibleParmNID(c.a, c.b), c.compatible);
        EXPECT_EQ(IsCompatibleParmNID(c.b, c.a), c.compatible);
    }
    // Without a loaded library only equal NIDs and the string-sensor groups
    // remain compatible.
    db.Reset();
    EXPECT_FALSE(IsCompatibleParmNID(28u << 16 | 1, 163u << 16 | 1));
    EXPECT_TRUE(IsCompatibleParmNID(201u << 16, 202u << 16));
}

TEST(ParmTextHelpers, HexSameAndAsciiTexts)
{
    EXPECT_TRUE(IsHexText(""));
    EXPECT_TRUE(IsHexText("09afAF"));
    EXPECT_FALSE(IsHexText("0x1F"));
    EXPECT_FALSE(IsHexText("12 "));
    EXPECT_TRUE(IsSameText("ON", "ON"));
    EXPECT_FALSE(IsSameText("ON", "on"));
    EXPECT_FALSE(IsSameText("ON", "ON "));
    EXPECT_EQ(ToAsciiText("\xB5S/cm m\xB3/s m\xB2"), "uS/cm m3/s m2");
    EXPECT_EQ(ToAsciiText("\xC2\xB5S/cm m\xC2\xB3/s m\xC2\xB2 \xC2\xB0" "C"), "uS/cm m3/s m2 \xC2\xB0" "C");
}

} // namespace
