// The ODBC import page's type codes are those of the ODBC headers: the
// timestamp as ODBC 2 and ODBC 3 drivers report it, and the numeric types
// it imports. (The ODBC headers clash with the window classes' names: this
// file includes neither them nor the page.)

#include "platform/db/OdbcApi.h"
#include "setup/CKiv2_TablePtrArray.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(ImportTypeCodes, MatchTheODBCHeaders)
{
    EXPECT_EQ(CKiv2_TableInfo::kSQLTimestamp, SQL_TIMESTAMP);
    EXPECT_EQ(CKiv2_TableInfo::kSQLTypeTimestamp, SQL_TYPE_TIMESTAMP);
    const long expected[] = {SQL_REAL, SQL_FLOAT, SQL_DOUBLE, SQL_INTEGER, SQL_TINYINT, SQL_SMALLINT, SQL_BIT};
    ASSERT_EQ(std::size(expected), std::size(CKiv2_TableInfo::kImportableTypes));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(CKiv2_TableInfo::kImportableTypes[i], expected[i]) << i;
    for (long nType : {long{SQL_VARCHAR}, long{SQL_CHAR}, long{SQL_DECIMAL}, long{SQL_NUMERIC}, long{SQL_TIMESTAMP},
                       long{SQL_TYPE_TIMESTAMP}})
        EXPECT_FALSE(CKiv2_TableInfo::IsImportableType(nType)) << nType;
}

// Either kind of driver gives the table the same time stamp column: the
// last timestamp one.
TEST(ImportTypeCodes, TheLastTimestampColumnIsTheTablesTimeStamp)
{
    for (long nStamp : {long{SQL_TIMESTAMP}, long{SQL_TYPE_TIMESTAMP}}) {
        CKiv2_TableInfo table;
        table.AddColumn("started", nStamp);
        table.AddColumn("level", SQL_REAL);
        table.AddColumn("ended", nStamp);
        table.AddColumn("note", SQL_VARCHAR);
        EXPECT_EQ(table.m_nTimeStampColumn, 2) << nStamp;
        EXPECT_EQ(table.GetColumnCount(), 4);
    }
}

} // namespace
