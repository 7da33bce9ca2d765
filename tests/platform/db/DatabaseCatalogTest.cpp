// The catalog: tables and columns as the drivers list them, with the time
// types under their ODBC 2 codes whatever ODBC version the driver speaks.

#include "DbTestSupport.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace dbtest;

namespace {

constexpr short kOdbcDate = 9;
constexpr short kOdbcTime = 10;
constexpr short kOdbcTimestamp = 11;
constexpr short kOdbcInteger = 4;

// DATETIME is the time column type of the project tables; PostgreSQL has
// no such type.
std::string TimeColumns(TestDatabaseKind kind)
{
    std::string columns = "id INTEGER, d DATE, tm TIME, ts TIMESTAMP";
    if (kind != TestDatabaseKind::Postgres)
        columns += ", dt DATETIME";
    return columns;
}

std::map<std::string, short> TypesByColumn(const std::vector<CDatabase::CColumnInfo>& columns)
{
    std::map<std::string, short> types;
    for (const CDatabase::CColumnInfo& column : columns)
        types[column.m_strName.GetStdString()] = column.m_nDataType;
    return types;
}

} // namespace

class CatalogTest : public DatabaseKindTest {};

TEST_P(CatalogTest, TimeColumnsCarryTheOdbcTwoCodes)
{
    MakeTable("cat_times", TimeColumns(Kind()));
    std::vector<CDatabase::CColumnInfo> columns;
    try {
        columns = m_db.GetColumns("cat_times");
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }

    std::map<std::string, short> expected = {
        {"id", kOdbcInteger}, {"d", kOdbcDate}, {"tm", kOdbcTime}, {"ts", kOdbcTimestamp}};
    if (Kind() != TestDatabaseKind::Postgres)
        expected["dt"] = kOdbcTimestamp;
    EXPECT_EQ(TypesByColumn(columns), expected);
    for (const CDatabase::CColumnInfo& column : columns) {
        EXPECT_EQ(column.m_strTable, "cat_times");
        EXPECT_FALSE(column.m_strTypeName.IsEmpty()) << column.m_strName.GetString();
    }
    // Columns come in table order.
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front().m_strName, "id");
}

TEST_P(CatalogTest, TableNamesMatchOnlyThemselves)
{
    // '_' is a wildcard of the catalog functions: cat_a_b must not list
    // cat_aXb too.
    MakeTable("cat_a_b", "first_col INTEGER");
    MakeTable("cat_axb", "other_col INTEGER, more_col INTEGER");
    try {
        const std::vector<CDatabase::CTableInfo> one = m_db.GetTables("cat_a_b");
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].m_strName, "cat_a_b");
        EXPECT_EQ(one[0].m_strType, "TABLE");

        const std::vector<CDatabase::CColumnInfo> columns = m_db.GetColumns("cat_a_b");
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].m_strName, "first_col");

        std::vector<std::string> names;
        for (const CDatabase::CTableInfo& table : m_db.GetTables())
            names.push_back(table.m_strName.GetStdString());
        EXPECT_NE(std::find(names.begin(), names.end(), "cat_a_b"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "cat_axb"), names.end());
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
}

TEST_P(CatalogTest, UnknownTableHasNoColumns)
{
    try {
        EXPECT_TRUE(m_db.GetColumns("cat_nosuch").empty());
        EXPECT_TRUE(m_db.GetTables("cat_nosuch").empty());
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, CatalogTest, ::testing::ValuesIn(AllTestDatabaseKinds()), KindName);
