#include "model/CParmDB.h"

#include "ParmTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ParmDBLoadTest : public ::testing::Test {
protected:
    void SetUp() override { WriteLibrary(home, SampleGroups(), 6); }

    bool BoxContains(const std::string& part) const
    {
        for (const std::string& box : shell.boxes) {
            if (box.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string ErrorReading(const char* name) const
    {
        return "Error reading file '" + home.SystemPath(name) + "'.";
    }

    void ExpectEmpty() const
    {
        EXPECT_EQ(db.GetGroupCount(), 0);
        EXPECT_EQ(db.GetParmIDTableSize(), 0);
        EXPECT_EQ(db.GetAllGroupIDScope().GetSize(), 0);
        EXPECT_EQ(db.GetEquivGroupLists().GetSize(), 0);
        EXPECT_FALSE(db.IsValidNID(0));
    }

    CParmTempHome home;
    CParmTestShell shell;
    CParmDB db;
};

TEST_F(ParmDBLoadTest, LoadsEveryFieldOfGroupsAndUnits)
{
    ASSERT_TRUE(db.Load());
    EXPECT_TRUE(shell.boxes.empty());
    ASSERT_EQ(db.GetGroupCount(), 3);
    ASSERT_EQ(db.GetParmIDTableSize(), 6);
    EXPECT_EQ(db.GetParmIDRec(3)->m_nID, 3);
    EXPECT_EQ(db.GetParmIDRec(3)->m_Texts[0], "P3");
    EXPECT_EQ(db.GetParmIDRec(3)->m_nNumDP, 2);

    const CParmNID* temp = db.GetGroup(0);
    EXPECT_EQ(temp->m_nIndex, 0);
    EXPECT_EQ(temp->m_strName, "Temperature");
    EXPECT_EQ(temp->m_strShortName, "Temp"); // the Abbr line replaces the Desc text
    EXPECT_EQ(temp->m_dwAttrib, 3u);
    EXPECT_EQ(temp->m_nParmType, 1);
    ASSERT_EQ(temp->GetItemCount(), 3);
    const CUnitNID* fahrenheit = temp->GetGroupRecItem(1);
    EXPECT_EQ(fahrenheit->m_strName, "\xC2\xB0" "F");
    EXPECT_EQ(fahrenheit->m_strShortName, "F");
    EXPECT_EQ(fahrenheit->m_nPrecision, 1);
    EXPECT_EQ(fahrenheit->m_wParmID, 1);
    EXPECT_EQ(fahrenheit->m_wGUID, 1);
    EXPECT_FLOAT_EQ(fahrenheit->m_fMin, -40.0f);
    EXPECT_FLOAT_EQ(fahrenheit->m_fMax, 140.0f);
    EXPECT_DOUBLE_EQ(fahrenheit->m_FromBase.GetCoefficient(0), 32.0);
    EXPECT_DOUBLE_EQ(fahrenheit->m_FromBase.GetCoefficient(1), 1.8);
    EXPECT_NEAR(fahrenheit->m_ToBase.GetCoefficient(1), 5.0 / 9, 1e-9);
    // The base unit converts by identity whatever the file says.
    EXPECT_EQ(temp->GetGroupRecItem(0)->m_ToBase.GetCount(), 2);
    EXPECT_DOUBLE_EQ(temp->GetGroupRecItem(0)->m_ToBase.Evaluate(12.5), 12.5);

    // A group without coefficients keeps the identity in every unit.
    EXPECT_EQ(db.GetGroup(2)->m_dwAttrib, 0u);
    EXPECT_EQ(db.GetEquivGroupLists().GetSize(), 20);
    EXPECT_EQ(db.GetAllGroupIDScope().GetSize(), 3);
}

TEST_F(ParmDBLoadTest, ReloadGivesTheSameLibraryNotTwice)
{
    ASSERT_TRUE(db.Load());
    ASSERT_TRUE(db.Load());
    EXPECT_EQ(db.GetGroupCount(), 3);
    EXPECT_EQ(db.GetParmIDTableSize(), 6);
    EXPECT_EQ(db.GetParmIDScope().GetSize(), 6);
    EXPECT_EQ(db.GetEquivGroupLists().GetSize(), 20);
}

TEST_F(ParmDBLoadTest, BlankCommentAndContinuedLinesAnywhere)
{
    home.WriteSystemFile(CParmDB::NIDFileName,
                         "; parameter groups\r\n\r\nFileVersion=2\r\n   ; indented comment\r\nProgVersion=1\r\n"
                         "NumGroup=1\r\n\r\nGroup0=2 0 \\\r\n 1\r\nDesc0=\"Depth\" \"m\" \"ft\"\r\n"
                         "; between the lines of a group\r\nPrec0=2 1\r\n"
                         "Attrib0=1 0.0 0.3048 0.0 3.2808399\r\n");
    ASSERT_TRUE(db.Load());
    ASSERT_EQ(db.GetGroupCount(), 1);
    EXPECT_EQ(db.GetGroup(0)->GetItemCount(), 2);
    // Before version 3 the short names are the long ones.
    EXPECT_EQ(db.GetShortUnitName(0x1), "ft");
    EXPECT_NEAR(db.ConvertParmValue(0x1, 0x0, 10.0), 32.808399, 1e-9);
}

TEST_F(ParmDBLoadTest, VersionThreeNeedsAbbrButNoTypeLimitsOrGUID)
{
    home.WriteSystemFile(CParmDB::NIDFileName, MakeNIDFile(SampleGroups(), 3));
    ASSERT_TRUE(db.Load());
    const CParmNID* temp = db.GetGroup(0);
    EXPECT_EQ(temp->m_nParmType, 0);
    EXPECT_EQ(temp->m_strShortName, "Temp");
    EXPECT_FLOAT_EQ(temp->GetGroupRecItem(1)->m_fMin, 0.0f);
    EXPECT_FLOAT_EQ(temp->GetGroupRecItem(1)->m_fMax, 0.0f);
    EXPECT_EQ(temp->GetGroupRecItem(1)->m_wGUID, 0);
}

TEST_F(ParmDBLoadTest, CoefficientsFollowTheAttributeWordOnlyWhenBitZeroIsSet)
{
    // One unit and bit 0: no coefficients needed. 0x2 alone: none read even
    // with several units, and the group is calibratable.
    home.WriteSystemFile(CParmDB::NIDFileName,
                         "FileVersion=2\r\nProgVersion=1\r\nNumGroup=2\r\n"
                         "Group0=1 0\r\nDesc0=\"Battery\" \"V\"\r\nPrec0=1\r\nAttrib0=0x1\r\n"
                         "Group1=2 1 2\r\nDesc1=\"Level\" \"m\" \"ft\"\r\nPrec1=2 2\r\nAttrib1=0x2\r\n");
    ASSERT_TRUE(db.Load());
    EXPECT_EQ(db.IsCalibratable(0x00000000), 0);
    EXPECT_NE(db.IsCalibratable(0x00010001), 0);
    EXPECT_DOUBLE_EQ(db.ConvertParmValue(0x00010001, 0x00010000, 7.0), 7.0);
}

// A broken line in one file: the reason (shown while the debug switch is on),
// the start-up message naming the file, and an empty library afterwards.
struct BadFileCase {
    const char* label;
    const char* file;
    std::string bytes;
    std::string reason;
};

std::string WithYIDLine(const std::string& line)
{
    return "FileVersion=1\r\nProgVersion=1\r\nNumParm=6\r\n0,\"\",\"\",\"\",\"\",\"\",\"\",2\r\n"
           "1,\"\",\"\",\"\",\"\",\"\",\"\",2\r\n2,\"\",\"\",\"\",\"\",\"\",\"\",2\r\n"
           "3,\"\",\"\",\"\",\"\",\"\",\"\",2\r\n" +
           line + "\r\n5,\"\",\"\",\"\",\"\",\"\",\"\",2\r\n";
}

std::string NIDWithGroup(const std::string& groupLines)
{
    return "FileVersion=2\r\nProgVersion=1\r\nNumGroup=1\r\n" + groupLines;
}

std::vector<BadFileCase> BadFileCases()
{
    return {
        {"id out of sequence", CParmDB::YIDFileName, WithYIDLine("5,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",2"),
         "Invalid ID or ID out of sequence.Expecting '4' found '5'"},
        {"first column", CParmDB::YIDFileName, WithYIDLine("x4,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",2"),
         "Expecting integer in first column."},
        {"missing comma", CParmDB::YIDFileName, WithYIDLine("4,\"a\" \"b\",\"c\",\"d\",\"e\",\"f\",2"),
         "Expecting comma delimited column."},
        {"unquoted text", CParmDB::YIDFileName, WithYIDLine("4,\"a\",b,\"c\",\"d\",\"e\",\"f\",2"),
         "Expecting string."},
        {"no decimals", CParmDB::YIDFileName, WithYIDLine("4,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",two"),
         "Expecting integer as NUM DP."},
        {"lines run out", CParmDB::YIDFileName, "FileVersion=1\r\nProgVersion=1\r\nNumParm=2\r\n0,\"\",\"\",\"\",\"\",\"\",\"\",2\r\n",
         "Unable to read line."},
        {"no NumParm", CParmDB::YIDFileName, "FileVersion=1\r\nProgVersion=1\r\nNum=2\r\n", "Unable to read NumParm"},
        {"group without units", CParmDB::NIDFileName, NIDWithGroup("Group0=0\r\n"), "Fail creating group '0'"},
        {"group out of order", CParmDB::NIDFileName, NIDWithGroup("Group1=1 0\r\n"), "Fail creating group '0'"},
        {"desc short of a text", CParmDB::NIDFileName,
         NIDWithGroup("Group0=2 0 1\r\nDesc0=\"Depth\" \"m\"\r\n"), "Fail reading desc for group '0'"},
        {"prec not integer", CParmDB::NIDFileName,
         NIDWithGroup("Group0=1 0\r\nDesc0=\"Depth\" \"m\"\r\nPrec0=x\r\n"), "Fail reading prec for group '0'"},
        {"attrib missing", CParmDB::NIDFileName,
         NIDWithGroup("Group0=1 0\r\nDesc0=\"Depth\" \"m\"\r\nPrec0=1\r\nParmType=1\r\n"),
         "Fail reading Attrib for group '0'"},
        {"integer coefficient", CParmDB::NIDFileName,
         NIDWithGroup("Group0=2 0 1\r\nDesc0=\"Depth\" \"m\" \"ft\"\r\nPrec0=1 1\r\nAttrib0=1 0.0 1 0.0 1.0\r\n"),
         "Expecting real"},
        {"no NumGroup", CParmDB::NIDFileName, "FileVersion=2\r\nProgVersion=1\r\n", "Unable to read NumGroup"},
        {"parmtype missing", CParmDB::NIDFileName,
         "FileVersion=4\r\nProgVersion=1\r\nNumGroup=1\r\nGroup0=1 0\r\nDesc0=\"D\" \"m\"\r\nAbbr0=\"D\" \"m\"\r\n"
         "Prec0=1\r\nAttrib0=0\r\n",
         "Fail reading parmtype for group '0'"},
        {"min missing", CParmDB::NIDFileName,
         "FileVersion=5\r\nProgVersion=1\r\nNumGroup=1\r\nGroup0=1 0\r\nDesc0=\"D\" \"m\"\r\nAbbr0=\"D\" \"m\"\r\n"
         "Prec0=1\r\nAttrib0=0\r\nParmType=1\r\nMax0=1\r\n",
         "Fail reading Min for group '0'"},
        {"guid short", CParmDB::NIDFileName,
         "FileVersion=6\r\nProgVersion=1\r\nNumGroup=1\r\nGroup0=2 0 1\r\nDesc0=\"D\" \"m\" \"ft\"\r\n"
         "Abbr0=\"D\" \"m\" \"ft\"\r\nPrec0=1 1\r\nAttrib0=0\r\nParmType=1\r\nMin0=0 0\r\nMax0=1 1.5\r\nGUID=4\r\n",
         "Fail reading GUID for group '0'"},
        {"required scope missing", CParmDB::CfgFileName,
         "FileVersion=1\r\nProgVersion=1\r\nParmIDScope=1 0\r\nAllGroupIDScope=1 0\r\n",
         "Unable to read 'GroupIDScope'"},
        {"scope without count", CParmDB::CfgFileName, "FileVersion=1\r\nProgVersion=1\r\nParmIDScope=\r\n",
         "Unable to read 'ParmIDScope'"},
    };
}

TEST_F(ParmDBLoadTest, BadLineShowsItsReasonAndTheStartUpMessage)
{
    for (const BadFileCase& bad : BadFileCases()) {
        SCOPED_TRACE(bad.label);
        WriteLibrary(home, SampleGroups(), 6);
        home.WriteSystemFile(bad.file, bad.bytes);
        shell.boxes.clear();
        EXPECT_FALSE(db.Load());
        EXPECT_TRUE(BoxContains(bad.reason));
        EXPECT_TRUE(shell.Showed(ErrorReading(bad.file)));
        ExpectEmpty();
    }
}

TEST_F(ParmDBLoadTest, ReasonsStayHiddenWithoutTheDebugSwitch)
{
    shell.debugObj.SetEnabled(0);
    home.WriteSystemFile(CParmDB::YIDFileName, WithYIDLine("5,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",2"));
    EXPECT_FALSE(db.Load());
    EXPECT_EQ(shell.boxes, std::vector<std::string>{ErrorReading(CParmDB::YIDFileName)});
}

TEST_F(ParmDBLoadTest, ObsoleteGroupFileEmptiesTheWholeLibrary)
{
    home.WriteSystemFile(CParmDB::NIDFileName, "FileVersion=1\r\nProgVersion=1\r\nNumGroup=0\r\n");
    EXPECT_FALSE(db.Load());
    ASSERT_GE(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[shell.boxes.size() - 2], "Obsolete NID configuration file.");
    EXPECT_EQ(shell.boxes.back(), ErrorReading(CParmDB::NIDFileName));
    ExpectEmpty(); // the ParmID table read before it too
}

TEST_F(ParmDBLoadTest, MissingFileShowsUnableToOpen)
{
    std::filesystem::remove(home.SystemPath(CParmDB::CfgFileName));
    EXPECT_FALSE(db.Load());
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Unable to open file '" + home.SystemPath(CParmDB::CfgFileName) +
                                                    "'."});
    ExpectEmpty();
}

TEST_F(ParmDBLoadTest, ScopeValuesOutsideTheTablesAreDroppedSilently)
{
    home.WriteSystemFile(CParmDB::CfgFileName,
                         "FileVersion=1\r\nProgVersion=1\r\nParmIDScope=4 5 6 -1 0\r\n"
                         "GroupIDScope=4 2 3 2 0\r\nAllGroupIDScope=3 1 65536 70000\r\n");
    ASSERT_TRUE(db.Load());
    EXPECT_TRUE(shell.boxes.size() == 2u); // the two optional lines only
    const CMyWordArray& parmIDs = db.GetParmIDScope();
    ASSERT_EQ(parmIDs.GetSize(), 2);
    EXPECT_EQ(parmIDs[0], 5);
    EXPECT_EQ(parmIDs[1], 0);
    const CMyWordArray& groups = db.GetGroupIDScope();
    ASSERT_EQ(groups.GetSize(), 3);
    EXPECT_EQ(groups[0], 2);
    EXPECT_EQ(groups[1], 2);
    EXPECT_EQ(groups[2], 0);
    ASSERT_EQ(db.GetAllGroupIDScope().GetSize(), 1);
    EXPECT_EQ(db.GetAllGroupIDScope()[0], 1);
}

struct OptionalScopeCase {
    const char* label;
    const char* tail;
    std::vector<int> dorevor;
    std::vector<int> bivio;
    std::vector<std::string> reasons;
};

std::vector<int> ToVector(const CWordArray& list)
{
    std::vector<int> values;
    for (int i = 0; i < list.GetSize(); ++i)
        values.push_back(list[i]);
    return values;
}

TEST_F(ParmDBLoadTest, OptionalScopeLinesMayBeLeftOutWithoutTakingTheNextOne)
{
    const std::vector<OptionalScopeCase> cases{
        {"both", "DorevorGroupIDScope=2 0 1\r\nBivioGroupIDScope=1 2\r\n", {0, 1}, {2}, {}},
        {"no Dorevor line", "; servers\r\nBivioGroupIDScope=2 2 1\r\n", {}, {2, 1}, {"'DorevorGroupIDScope'"}},
        {"no Bivio line", "DorevorGroupIDScope=1 1\r\n", {1}, {}, {"'BivioGroupIDScope'"}},
        {"neither", "", {}, {}, {"'DorevorGroupIDScope'", "'BivioGroupIDScope'"}},
        {"malformed Dorevor line", "DorevorGroupIDScope=2 x\r\nBivioGroupIDScope=1 0\r\n", {}, {0},
         {"'DorevorGroupIDScope'"}},
    };
    for (const OptionalScopeCase& c : cases) {
        SCOPED_TRACE(c.label);
        home.WriteSystemFile(CParmDB::CfgFileName,
                             "FileVersion=1\r\nProgVersion=1\r\nParmIDScope=1 0\r\nGroupIDScope=1 0\r\n"
                             "AllGroupIDScope=1 0\r\n" +
                                 std::string(c.tail));
        shell.boxes.clear();
        ASSERT_TRUE(db.Load());
        EXPECT_EQ(ToVector(db.GetDorevorGroupIDScope()), c.dorevor);
        EXPECT_EQ(ToVector(db.GetBivioGroupIDScope()), c.bivio);
        for (const std::string& reason : c.reasons)
            EXPECT_TRUE(BoxContains("Unable to read " + reason)) << reason;
        if (c.reasons.empty()) {
            EXPECT_TRUE(shell.boxes.empty());
        }
        // Nothing of the optional lines reaches the start-up messages.
        for (const std::string& box : shell.boxes)
            EXPECT_EQ(box.find("Error reading file"), std::string::npos);
    }
}

} // namespace
