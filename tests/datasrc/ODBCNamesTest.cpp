#include "datasrc/ODBCNames.h"

#include "ODBCTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace odbctest;

class ODBCNames : public ::testing::Test {
protected:
    CODBCTestEnv env;
};

TEST_F(ODBCNames, TableNamesWithAndWithoutThePrefix)
{
    CTestDevice& device = env.AddDevice("Inlet", 5);
    struct Case {
        BOOL bAddPrefix;
        const char* prefix;
        const char* dir;
        const char* data;
    };
    const Case cases[] = {
        {FALSE, "", "_DevDir", "_DevData_5"},
        {FALSE, "North", "_DevDir", "_DevData_5"},
        // The project's name stands in for an empty prefix.
        {TRUE, "", "Lake_DevDir", "Lake_DevData_5"},
        {TRUE, "North", "North_DevDir", "North_DevData_5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        env.Profile().m_bAddTableNamePrefix = c.bAddPrefix;
        env.Profile().m_strTableNamePrefix = c.prefix;
        const CString title = ProjectTitleOf("/projects/Lake.qpr");
        EXPECT_EQ(std::string(DevDirTableName(title)), c.dir);
        EXPECT_EQ(std::string(DevDataTableName(device.DataSrc(), title)), c.data);
    }
    EXPECT_EQ(std::string(DevDescTableName("Lake")), "North_DevDesc");
    EXPECT_EQ(std::string(DevNoteTableName("Lake")), "North_DevNote");
    device.DataSrc().SetCustomTable(TRUE, "InletReadings");
    EXPECT_EQ(std::string(DevDataTableName(device.DataSrc(), "Lake")), "InletReadings");
    device.DataSrc().SetCustomTable(TRUE, "");
    EXPECT_EQ(std::string(DevDataTableName(device.DataSrc(), "Lake")), "North_DevData_5");
    device.DataSrc().SetCustomTable(FALSE, "InletReadings");
    EXPECT_EQ(std::string(DevDataTableName(device.DataSrc(), "Lake")), "North_DevData_5");
}

TEST_F(ODBCNames, ParameterColumns)
{
    CTestDevice& device = env.AddDevice("Inlet", 5);
    device.AddParm(kCelsius);
    device.AddParm(kKPa);
    CParmObj& cond = device.AddParm(kKPa, "Cond", "\xB5S/cm");
    CParmObj& flow = device.AddParm(kKPa, "Flow", "m\xC2\xB3/s");
    CParmObj& level = device.AddParm(kKPa, "Level");
    struct Case {
        BOOL bUseNID;
        BOOL bForcePrintable;
        BOOL bMySQL;
        int nParm;
        const char* column;
    };
    const Case cases[] = {
        {TRUE, TRUE, FALSE, 0, "P_0x00000000_000"},
        {TRUE, TRUE, FALSE, 1, "P_0x00010000_001"},
        {FALSE, TRUE, FALSE, 2, "_Cond_uS_cm"},
        {FALSE, TRUE, FALSE, 3, "_Flow_m3_s"},
        {FALSE, TRUE, FALSE, 4, "_Level"},
        // Not made printable: each byte of a sign becomes "_".
        {FALSE, FALSE, FALSE, 2, "_Cond__S_cm"},
        {FALSE, FALSE, FALSE, 3, "_Flow_m___s"},
        // A MySQL connection always gets printable names.
        {FALSE, FALSE, TRUE, 3, "_Flow_m3_s"},
        // The library's names: "Pressure" in "kPa".
        {FALSE, TRUE, FALSE, 1, "_Pressure_kPa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        env.Profile().m_bUseParmNIDForColName = c.bUseNID;
        env.Profile().m_bForcePrintable = c.bForcePrintable;
        EXPECT_EQ(std::string(ParmColName(device.Parm(c.nParm), c.bMySQL)), c.column);
    }

    env.Profile().m_bUseParmNIDForColName = TRUE;
    cond.SetCustomColumn(TRUE);
    cond.SetColumnName("Conductivity_at_the_inlet_of_the_north_basin");
    EXPECT_EQ(std::string(ParmColName(cond, FALSE)), "Conductivity_at_the_inlet_of_the");
    flow.SetCustomColumn(TRUE); // an empty custom name is not used
    EXPECT_EQ(std::string(ParmColName(flow, FALSE)), "P_0x00010000_003");
    env.Profile().m_bUseParmNIDForColName = FALSE;
    level.SetLongName("Water level above the gauge datum at the weir");
    EXPECT_EQ(ParmColName(level, FALSE).GetLength(), 32);
}

TEST_F(ODBCNames, TimeColumnFromTheSettings)
{
    EXPECT_EQ(std::string(TimeColName()), "_Time");
    env.Profile().m_strTimeColName = "Stamp";
    EXPECT_EQ(std::string(TimeColName()), "Stamp");
}

} // namespace
