#include "model/CISCOParmDB.h"

#include "ParmTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ISCOParmDBTest : public ::testing::Test {
protected:
    void Write(const std::string& records, int nCount, int nVersion = 1)
    {
        home.WriteSystemFile(CISCOParmDB::FileName, "; ISCO mnemonics\r\nFileVersion=" + std::to_string(nVersion) +
                                                        "\r\nProgVersion=600\r\nNumParm=" + std::to_string(nCount) +
                                                        "\r\n" + records);
    }

    bool BoxContains(const std::string& part) const
    {
        for (const std::string& box : shell.boxes) {
            if (box.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string ErrorReading() const { return "Error reading file '" + home.SystemPath(CISCOParmDB::FileName) + "'."; }

    CParmTempHome home;
    CParmTestShell shell;
    CISCOParmDB table;
};

TEST_F(ISCOParmDBTest, MnemonicsMapToNIDsExactly)
{
    Write("Parm0=\"LEVEL\" 60 1\r\n\r\nParm1=\"FLOW\" 16 3\r\n; a second name for the same item\r\n"
          "Parm2=\"LEVEL\" 124 0\r\nParm3=\"RAIN\" 46 65537\r\n",
          4);
    ASSERT_TRUE(table.Load());
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(table.FindNID("LEVEL"), 0x003C0001u); // the first of two records
    EXPECT_EQ(table.FindNID("FLOW"), 0x00100003u);
    EXPECT_EQ(table.FindNID("RAIN"), 0x002E0001u);   // the unit index keeps its low 16 bits
    EXPECT_EQ(table.FindNID("level"), CISCOParmDB::NoNID);
    EXPECT_EQ(table.FindNID("LEVEL "), CISCOParmDB::NoNID);
    EXPECT_EQ(table.FindNID(""), CISCOParmDB::NoNID);
}

TEST_F(ISCOParmDBTest, LoadedTableIsNotReadAgain)
{
    Write("Parm0=\"PH\" 18 0\r\n", 1);
    ASSERT_TRUE(table.Load());
    Write("Parm0=\"TEMP\" 3 0\r\n", 1);
    EXPECT_TRUE(table.Load());
    EXPECT_EQ(table.FindNID("PH"), 0x00120000u);
    EXPECT_EQ(table.FindNID("TEMP"), CISCOParmDB::NoNID);
}

struct BadISCOCase {
    const char* label;
    std::string records;
    int nCount;
    int nVersion;
    std::string reason;
};

TEST_F(ISCOParmDBTest, BadRecordsFailWithTheirReason)
{
    const std::vector<BadISCOCase> cases{
        {"hexadecimal unit", "Parm0=\"PH\" 18 0\r\nParm1=\"DO\" 10 0x2\r\n", 2, 1,
         "line '6', var 'Parm1=n'\nExpecting numeric"},
        {"unit missing", "Parm0=\"PH\" 18\r\n", 1, 1, "var 'Parm0=n'\nExpecting numeric"},
        {"unquoted mnemonic", "Parm0=PH 18 0\r\n", 1, 1, "Fail creating parm '0'"},
        {"record out of order", "Parm1=\"PH\" 18 0\r\n", 1, 1, "Fail creating parm '0'"},
        {"records run out", "Parm0=\"PH\" 18 0\r\n", 2, 1, "Fail creating parm '1'"},
        {"version 0", "", 0, 0, "Obsolete NID configuration file."},
    };
    for (const BadISCOCase& c : cases) {
        SCOPED_TRACE(c.label);
        Write(c.records, c.nCount, c.nVersion);
        shell.boxes.clear();
        CISCOParmDB fresh;
        EXPECT_FALSE(fresh.Load());
        EXPECT_FALSE(fresh.IsLoaded());
        EXPECT_TRUE(BoxContains(c.reason));
        EXPECT_EQ(shell.boxes.back(), ErrorReading());
    }
}

TEST_F(ISCOParmDBTest, FailedReadKeepsEarlierRecordsAndRetriesNextTime)
{
    Write("Parm0=\"PH\" 18 0\r\nParm1=\"DO\" 10 x\r\n", 2);
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(table.FindNID("PH"), 0x00120000u);
    EXPECT_EQ(table.FindNID("DO"), CISCOParmDB::NoNID);

    Write("Parm0=\"DO\" 10 0\r\n", 1);
    EXPECT_TRUE(table.Load());
    EXPECT_EQ(table.FindNID("DO"), 0x000A0000u);
    EXPECT_EQ(table.FindNID("PH"), CISCOParmDB::NoNID);
}

TEST_F(ISCOParmDBTest, MissingFileAnswersNoNIDForEveryName)
{
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(shell.boxes,
              std::vector<std::string>{"Unable to open file '" + home.SystemPath(CISCOParmDB::FileName) + "'."});
    EXPECT_EQ(table.FindNID("LEVEL"), CISCOParmDB::NoNID);
}

} // namespace
