// Browsing another program's database: the table list, a table's columns
// and a record set over any table, each value held by its column's SQL
// type, read back against the database's own client.

#include "ODBCServerSupport.h"

#include "datasrc/CODBCObj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace odbctest;

// One column of the browsed table: its declaration, a value to store
// (SQL text), the SQL type code the driver reports for the declaration, and
// the client's form of the stored value (an expression over the column,
// "%s" for its name). Bytes are compared in lower-case hex.
struct ColumnCase {
    const char* name;
    const char* declaration;
    const char* value;
    int nSQLType;
    const char* clientExpr;
    bool bBytes = false;
};

// SQLite, by the type codes its ODBC driver gives the declared names.
const std::vector<ColumnCase> kSqliteColumns = {
    {"c", "CHAR(10)", "'plain'", 12, "%s"},
    {"n", "NUMERIC(10,2)", "12.5", 8, "%s"},
    {"d", "DECIMAL(10,2)", "-7.25", 12, "%s"},
    {"v", "VARCHAR(100)", "'it''s ]] [x]'", 12, "%s"},
    {"i", "INTEGER", "2147483647", 4, "%s"},
    {"s", "SMALLINT", "-32768", 5, "%s"},
    {"f", "FLOAT", "0.125", 8, "%s"},
    {"db", "DOUBLE", "1e+300", 8, "printf('%%.15g', %s)"},
    {"dt", "DATE", "'2024-02-29'", 9, "%s || ' 00:00:00'"},
    {"tm", "TIME", "'13:45:10'", 10, "'1970-01-02 ' || %s"},
    {"ts", "TIMESTAMP", "'2024-03-01 10:20:30'", 11, "%s"},
    {"b", "BIT", "1", -7, "%s"},
    {"t", "TINYINT", "200", -6, "%s"},
    {"lv", "TEXT", "'long text'", -1, "%s"},
    {"lb", "BLOB", "x'00ff10'", -2, "lower(hex(%s))", true},
    {"vb", "VARBINARY(300)", "x'00'", -4, "lower(hex(%s))", true},
    {"[Value]", "INTEGER", "5", 4, "%s"},
    {"it's \"q\"", "INTEGER", "6", 4, "%s"},
};

// PostgreSQL, by its own driver's type mapping.
const std::vector<ColumnCase> kPostgresColumns = {
    {"c", "CHAR(10)", "'plain'", 1, "%s"},
    {"n", "NUMERIC(10,2)", "12.5", 2, "%s"},
    {"v", "VARCHAR(100)", "'it''s ]] [x]'", 12, "%s"},
    {"i", "INTEGER", "2147483647", 4, "%s"},
    {"s", "SMALLINT", "-32768", 5, "%s"},
    {"r", "REAL", "2.5", 7, "%s"},
    {"db", "DOUBLE PRECISION", "1e+300", 6, "%s"},
    {"dt", "DATE", "'2024-02-29'", 9, "to_char(%s, 'YYYY-MM-DD HH24:MI:SS')"},
    {"tm", "TIME", "'13:45:10'", 10, "'1970-01-02 ' || %s"},
    {"ts", "TIMESTAMP", "'2024-03-01 10:20:30'", 11, "%s"},
    {"lv", "TEXT", "'long text'", -1, "%s"},
    {"bb", "BYTEA", "'\\x00ff10'", -4, "encode(%s, 'hex')", true},
    {"[Value]", "INTEGER", "5", 4, "%s"},
    {"it's \"q\"", "INTEGER", "6", 4, "%s"},
};

std::string Hex(const std::string& bytes)
{
    std::string hex;
    char digits[3];
    for (unsigned char ch : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", ch);
        hex += digits;
    }
    return hex;
}

std::string Quoted(const std::string& name)
{
    std::string out = "\"";
    for (char ch : name) {
        out += ch;
        if (ch == '"')
            out += '"';
    }
    return out + "\"";
}

std::string ClientExpr(const ColumnCase& column)
{
    std::string expr = column.clientExpr;
    expr.replace(expr.find("%s"), 2, Quoted(column.name));
    const size_t percent = expr.find("%%");
    if (percent != std::string::npos)
        expr.erase(percent, 1);
    return expr;
}

class ODBCBrowse : public ::testing::TestWithParam<TestDatabaseKind> {
protected:
    void SetUp() override
    {
        server = &SharedTestDatabase(GetParam());
        ASSERT_TRUE(server->IsReady()) << server->Failure();
        obj.m_strConnect = server->ConnectString().c_str();
    }
    const std::vector<ColumnCase>& Columns() const
    {
        return GetParam() == TestDatabaseKind::Sqlite ? kSqliteColumns : kPostgresColumns;
    }
    // The table of the columns with one row of values and one of NULLs.
    void MakeTable(const std::string& table)
    {
        std::string create = "DROP TABLE IF EXISTS " + Quoted(table) + "; CREATE TABLE " + Quoted(table) + "(k INTEGER";
        std::string values = "1";
        for (const ColumnCase& column : Columns()) {
            create += ", " + Quoted(column.name) + " " + column.declaration;
            values += std::string(", ") + column.value;
        }
        ASSERT_TRUE(server->Query(create + "); INSERT INTO " + Quoted(table) + " VALUES(" + values + "); INSERT INTO " +
                                  Quoted(table) + "(k) VALUES(2);")
                        .Succeeded());
    }
    const std::string& Diag() { return env.Shell().diag; }

    CODBCTestEnv env;
    CTestDatabase* server = nullptr;
    CODBCObj obj;
};

TEST_P(ODBCBrowse, EveryTypeIsReadAsTheDatabaseStoredIt)
{
    const std::string table = "Browse All";
    ASSERT_NO_FATAL_FAILURE(MakeTable(table));
    obj.m_strSort = "[k] ASC";
    ASSERT_TRUE(obj.Open()) << Diag();
    CODBCParm* pSet = obj.OpenTable(table.c_str());
    ASSERT_NE(pSet, nullptr) << Diag();
    ASSERT_EQ(pSet->GetFieldCount(), static_cast<int>(Columns().size()) + 1);
    EXPECT_EQ(std::string(pSet->m_strFieldNames[0]), "[k]");
    ASSERT_EQ(pSet->GetRecordCount(), 2);

    for (size_t i = 0; i < Columns().size(); ++i) {
        const ColumnCase& column = Columns()[i];
        const int nField = static_cast<int>(i) + 1;
        SCOPED_TRACE(column.name);
        EXPECT_EQ(pSet->m_nSQLType[nField], column.nSQLType);
        const CODBCFieldValue& value = pSet->GetValue(nField);
        ASSERT_FALSE(value.IsNull()) << Diag();
        std::string expected =
            ClientValue(*server, "SELECT " + ClientExpr(column) + " FROM " + Quoted(table) + " WHERE k=1;");
        if (column.nSQLType == 1)
            expected.resize(expected.find_last_not_of(' ') + 1); // CHAR pads; the driver may trim
        const CString formatted = value.Format();
        std::string read(static_cast<LPCTSTR>(formatted), static_cast<size_t>(formatted.GetLength()));
        if (column.nSQLType == 1)
            read.resize(read.find_last_not_of(' ') + 1);
        if (column.bBytes && value.GetKind() == CODBCFieldValue::Kind::LongBinary)
            read = Hex(read);
        EXPECT_EQ(read, expected);
    }
    // The name that holds brackets keeps them; the row of NULLs reads as
    // NULL in every field.
    EXPECT_EQ(std::string(pSet->m_strFieldNames[static_cast<int>(Columns().size()) - 1]), "[Value]");
    pSet->MoveNext();
    for (int nField = 1; nField < pSet->GetFieldCount(); ++nField)
        EXPECT_TRUE(pSet->GetValue(nField).IsNull()) << nField;
    EXPECT_TRUE(env.Shell().DiagHas("Recordset is not updateable!"));
}

TEST_P(ODBCBrowse, TextsAndBinariesLongerThanTheirHoldersAreCutAndSaidSo)
{
    // SQLite keeps whatever is stored in a column of any declaration, so
    // its short columns hold long values; PostgreSQL's driver reads long
    // columns as long data, held whole.
    const bool bSqlite = GetParam() == TestDatabaseKind::Sqlite;
    ASSERT_TRUE(server->Query(std::string("DROP TABLE IF EXISTS longs; CREATE TABLE longs(v VARCHAR(") +
                              (bSqlite ? "100" : "1000") + "), b " + (bSqlite ? "BLOB" : "BYTEA") + ", t TEXT);")
                    .Succeeded());
    const std::string text(300, 'x');
    ASSERT_TRUE(server->Query("INSERT INTO longs VALUES('" + text + "', " +
                              (bSqlite ? "x'" + std::string(800, 'a') + "'" : "decode(repeat('aa', 400), 'hex')") +
                              ", '" + text + text + "');")
                    .Succeeded());
    ASSERT_TRUE(obj.Open());
    CODBCParm* pSet = obj.OpenTable("longs");
    ASSERT_NE(pSet, nullptr) << Diag();
    const CODBCFieldValue& shortText = pSet->GetValue(0);
    const CODBCFieldValue& binary = pSet->GetValue(1);
    if (bSqlite) {
        ASSERT_EQ(shortText.GetKind(), CODBCFieldValue::Kind::Text);
        EXPECT_EQ(std::string(shortText.m_strValue), text.substr(0, 255));
        EXPECT_TRUE(env.Shell().DiagHas("Field [v]: values longer than 255 bytes are cut.")) << Diag();
        ASSERT_EQ(binary.GetKind(), CODBCFieldValue::Kind::Binary);
        ASSERT_EQ(binary.m_bytes.GetSize(), 255);
        EXPECT_EQ(binary.m_bytes[254], 0xaa);
        EXPECT_TRUE(env.Shell().DiagHas("Field [b]: values longer than 255 bytes are cut.")) << Diag();
    } else {
        ASSERT_EQ(shortText.GetKind(), CODBCFieldValue::Kind::LongBinary);
        EXPECT_EQ(shortText.m_longBinary.m_dwDataLength, 300u);
        ASSERT_EQ(binary.GetKind(), CODBCFieldValue::Kind::LongBinary);
        EXPECT_EQ(binary.m_longBinary.m_dwDataLength, 400u);
        EXPECT_EQ(binary.m_longBinary.m_data[399], 0xaa);
    }
    EXPECT_EQ(pSet->GetValue(2).m_longBinary.m_dwDataLength, 600u);
}

TEST_P(ODBCBrowse, ATableOfMoreColumnsThanTheSetCanBindIsRefused)
{
    std::string create = "DROP TABLE IF EXISTS wide; CREATE TABLE wide(c0 INTEGER";
    for (int i = 1; i <= CODBCParm::kMaxFields; ++i)
        create += ", c" + std::to_string(i) + " INTEGER";
    ASSERT_TRUE(server->Query(create + ");").Succeeded());
    ASSERT_TRUE(obj.Open());
    EXPECT_EQ(obj.OpenTable("wide"), nullptr);
    EXPECT_TRUE(env.Shell().DiagHas("Table 'wide' has 129 columns; at most 128 can be read.")) << Diag();
    EXPECT_EQ(obj.GetTableSet(), nullptr);

    // Exactly as many as it can bind are read.
    ASSERT_TRUE(server->Query("ALTER TABLE wide DROP COLUMN c128; INSERT INTO wide(c0, c127) VALUES(1, 127);").Succeeded());
    ASSERT_TRUE(obj.Open());
    CODBCParm* pSet = obj.OpenTable("wide");
    ASSERT_NE(pSet, nullptr) << Diag();
    EXPECT_EQ(pSet->GetFieldCount(), 128);
    EXPECT_EQ(pSet->GetValue(127).m_lValue, 127);
}

TEST_P(ODBCBrowse, TheTableListNamesTheTables)
{
    ASSERT_TRUE(server->Query("DROP TABLE IF EXISTS listed; CREATE TABLE listed(x INTEGER);").Succeeded());
    ASSERT_TRUE(obj.Open());
    CODBCTable* pTables = obj.GetTableList();
    ASSERT_NE(pTables, nullptr);
    bool bFound = false;
    for (; !pTables->IsEOF(); pTables->MoveNext())
        bFound = bFound || pTables->m_strTableName == "listed";
    EXPECT_TRUE(bFound);

    // The column list of a table tells each column's type and length.
    ASSERT_NE(obj.OpenTable("listed"), nullptr);
    CODBCColumn* pColumns = obj.GetColumnList();
    ASSERT_NE(pColumns, nullptr);
    EXPECT_EQ(std::string(pColumns->m_strColumnName), "x");
    EXPECT_EQ(pColumns->m_nDataType, 4);

    obj.CloseAll();
    EXPECT_FALSE(obj.GetDatabase().IsOpen());
    EXPECT_EQ(obj.GetTableList(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Databases, ODBCBrowse,
                         ::testing::Values(TestDatabaseKind::Sqlite, TestDatabaseKind::Postgres), KindName);

TEST(ODBCBrowseNames, BracketNameFollowsTheSetting)
{
    CODBCTestEnv env;
    struct Case {
        BOOL bBracket;
        const char* name;
        const char* bracketed;
    };
    const Case cases[] = {
        {TRUE, "Value", "[Value]"}, {TRUE, "[Value]", "[Value]"}, {TRUE, "", "[]"},
        {TRUE, "[", "[[]"},         {TRUE, "a]", "[a]]"},         {FALSE, "Value", "Value"},
    };
    for (const Case& c : cases) {
        env.Profile().m_bBracketODBCName = c.bBracket;
        EXPECT_EQ(std::string(BracketName(c.name)), c.bracketed) << c.name;
    }
}

TEST(ODBCBrowseNames, AnEmptyConnectStringOpensNothing)
{
    CODBCTestEnv env;
    CODBCObj obj;
    EXPECT_FALSE(obj.Open());
    EXPECT_TRUE(env.Shell().DiagHas("Empty connect string."));
    EXPECT_EQ(obj.OpenTable("x"), nullptr);
}

} // namespace
