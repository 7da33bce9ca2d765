#include "datasrc/CODBCConfig.h"
#include "datasrc/CSQLDialect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Product = CSQLDialect::Product;

const char* const kInjection = "x'); DROP TABLE _DevDir; --";

TEST(SQLDialect, ProductFromTypeAndConnection)
{
    struct Case {
        int nType;
        BOOL bMySQLConnect;
        BOOL bAccessConnect;
        BOOL bSQLiteDriver;
        Product expected;
    };
    const Case cases[] = {
        {CODBCConfig::DBOther, FALSE, FALSE, FALSE, Product::Other},
        {CODBCConfig::DBSQL2000, FALSE, FALSE, FALSE, Product::Other},
        {CODBCConfig::DBAccess, FALSE, FALSE, FALSE, Product::Access},
        {CODBCConfig::DBMySQL, FALSE, FALSE, FALSE, Product::MySQL},
        {CODBCConfig::DBOther, TRUE, FALSE, FALSE, Product::MySQL},
        {CODBCConfig::DBOther, FALSE, TRUE, FALSE, Product::Access},
        {CODBCConfig::DBOracle, TRUE, FALSE, FALSE, Product::Oracle},
        // SQLite's driver: its own dialect unless the type names another.
        {CODBCConfig::DBOther, FALSE, FALSE, TRUE, Product::SQLite},
        {CODBCConfig::DBSQL2000, FALSE, FALSE, TRUE, Product::SQLite},
        {CODBCConfig::DBMySQL, FALSE, FALSE, TRUE, Product::MySQL},
        {CODBCConfig::DBOther, FALSE, TRUE, TRUE, Product::Access},
        {CODBCConfig::DBOracle, FALSE, FALSE, TRUE, Product::Oracle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSQLDialect::For(c.nType, c.bMySQLConnect, c.bAccessConnect, c.bSQLiteDriver).GetProduct(),
                  c.expected)
            << c.nType << " SQLite " << c.bSQLiteDriver;
    }
    // SQLite's counter holds the primary key; the table's own key is UNIQUE.
    EXPECT_EQ(std::string(CSQLDialect(Product::SQLite).TableKey()), "UNIQUE");
    EXPECT_EQ(std::string(CSQLDialect(Product::Other).TableKey()), "PRIMARY KEY");
}

TEST(SQLDialect, OnlyNamesThatAreNotPlainWordsAreQuoted)
{
    struct Case {
        Product product;
        const char* name;
        const char* ident;
    };
    const Case cases[] = {
        // Plain names stay as they are, as existing databases know them.
        {Product::Other, "_DevData_5", "_DevData_5"},
        {Product::MySQL, "P_0x00010002_003", "P_0x00010002_003"},
        {Product::Access, "Lake_DevDir", "Lake_DevDir"},
        {Product::Other, "My Lake_DevDir", "\"My Lake_DevDir\""},
        {Product::Other, "5th", "\"5th\""},
        {Product::Other, "a\"b", "\"a\"\"b\""},
        {Product::MySQL, "a`b c", "`a``b c`"},
        {Product::Access, "a]b c", "[a]]b c]"},
        {Product::Other, kInjection, "\"x'); DROP TABLE _DevDir; --\""},
        // Line breaks never split a statement.
        {Product::Other, "a\r\nb", "\"a  b\""},
        // The quoted dialect quotes every name.
        {Product::Oracle, "_Time", "\"_Time\""},
        {Product::Oracle, "a\"b", "\"a\"\"b\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CSQLDialect(c.product).Ident(c.name)), c.ident) << c.name;
    EXPECT_EQ(std::string(CSQLDialect::BracketIdent("_Time")), "[_Time]");
}

TEST(SQLDialect, BoundValuesRenderAsEscapedLiterals)
{
    struct Case {
        Product product;
        CDBParam param;
        const char* literal;
    };
    const Case cases[] = {
        {Product::Other, CDBParam::FromText("O'Hare"), "'O''Hare'"},
        {Product::Other, CDBParam::FromText("C:\\data"), "'C:\\data'"},
        {Product::MySQL, CDBParam::FromText("C:\\data'"), "'C:\\\\data'''"},
        {Product::Oracle, CDBParam::FromText(kInjection), "'x''); DROP TABLE _DevDir; --'"},
        {Product::Other, CDBParam::FromText("two\r\nlines"), "'two  lines'"},
        {Product::Other, CDBParam::FromTimeText("2024-01-31 23:59:59"), "'2024-01-31 23:59:59'"},
        {Product::Access, CDBParam::FromTimeText("2024-01-31 23:59:59"), "#2024-01-31 23:59:59#"},
        {Product::Other, CDBParam::FromLong(-12), "-12"},
        {Product::Other, CDBParam::FromDouble(2.5), "2.5"},
        {Product::Other, CDBParam::Null(), "NULL"},
        // Printed numbers keep their decimals; anything else is no number.
        {Product::Other, CDBParam::FromNumberText("-9999999.00"), "-9999999.00"},
        {Product::MySQL, CDBParam::FromNumberText("7.250"), "7.250"},
        {Product::Other, CDBParam::FromNumberText("1);DROP TABLE t;--"), "NULL"},
        {Product::Other, CDBParam::FromNumberText("1.2.3"), "NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CSQLDialect(c.product).Literal(c.param)), c.literal) << c.literal;
}

TEST(SQLDialect, RenderingFillsOnlyTheMarkersOutsideQuotes)
{
    const std::vector<CDBParam> params = {CDBParam::FromLong(1), CDBParam::FromText("a?b'c")};
    struct Case {
        Product product;
        const char* sql;
        const char* rendered;
    };
    const Case cases[] = {
        {Product::Other, "INSERT INTO t(a,b) VALUES(?,?);", "INSERT INTO t(a,b) VALUES(1,'a?b''c');"},
        {Product::Other, "INSERT INTO \"w?\"\"x\"(a,b) VALUES(?,?);",
         "INSERT INTO \"w?\"\"x\"(a,b) VALUES(1,'a?b''c');"},
        {Product::MySQL, "INSERT INTO `w?`(a,'?',b) VALUES(?,'\\'?',?);",
         "INSERT INTO `w?`(a,'?',b) VALUES(1,'\\'?','a?b''c');"},
        {Product::Access, "UPDATE [w?]]] SET x=? WHERE y=?;", "UPDATE [w?]]] SET x=1 WHERE y='a?b''c';"},
        // A marker with no value left stays as it is.
        {Product::Other, "VALUES(?,?,?)", "VALUES(1,'a?b''c',?)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CSQLDialect(c.product).RenderSQL(c.sql, params)), c.rendered) << c.sql;
}

TEST(SQLDialect, OracleDateLiteralHasTheFixedPattern)
{
    EXPECT_EQ(std::string(OracleDateExpr(CTime(2024, 1, 31, 23, 59, 59))),
              "TO_DATE('2024-01-31 23:59:59','YYYY-MM-DD HH24:MI:SS')");
}

} // namespace
