// Statements run through the connection, plain and with bound values, on
// each of the three databases, checked by reading back with the database's
// own client.

#include "DbTestSupport.h"

#include <vector>

using namespace dbtest;

namespace {

// Quotes, a statement separator and a comment start: a value built into
// the statement text would end the string and run the rest.
const char kHostileText[] = "O'Brien'); DROP TABLE exec_values; -- µS/cm";
const char kTime[] = "2024-01-31 23:59:59";

} // namespace

class ExecuteTest : public DatabaseKindTest {};

TEST_P(ExecuteTest, BoundValuesStoreAsTheyStand)
{
    MakeTable("exec_values", "id INTEGER, name VARCHAR(64), t TIMESTAMP, v DOUBLE PRECISION, n INTEGER");
    try {
        m_db.ExecuteSQL("INSERT INTO exec_values (id, name, t, v, n) VALUES (?, ?, ?, ?, ?)",
                        {CDBParam::FromLong(1), CDBParam::FromText(kHostileText), CDBParam::FromTimeText(kTime),
                         CDBParam::FromDouble(-12.25), CDBParam::Null()});
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }

    EXPECT_EQ(ClientValue("SELECT name FROM exec_values WHERE id = 1"), kHostileText);
    EXPECT_EQ(ClientValue("SELECT v FROM exec_values WHERE id = 1"), "-12.25");
    EXPECT_EQ(ClientValue("SELECT COUNT(*) FROM exec_values WHERE n IS NULL"), "1");
}

TEST_P(ExecuteTest, BoundTimeEqualsTheSameLiteral)
{
    MakeTable("exec_times", "id INTEGER, t TIMESTAMP");
    Exec(std::string("INSERT INTO exec_times (id, t) VALUES (1, '") + kTime + "')");
    try {
        m_db.ExecuteSQL("INSERT INTO exec_times (id, t) VALUES (?, ?)",
                        {CDBParam::FromLong(2), CDBParam::FromTimeText(kTime)});
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }

    // SQLite keeps the text it was given, so equal texts are the test there.
    EXPECT_EQ(ClientValue("SELECT COUNT(*) FROM exec_times a, exec_times b WHERE a.id = 1 AND b.id = 2 AND a.t = b.t"),
              "1");
    EXPECT_EQ(ClientValue("SELECT t FROM exec_times WHERE id = 2"), kTime);
}

INSTANTIATE_TEST_SUITE_P(Databases, ExecuteTest, ::testing::ValuesIn(AllTestDatabaseKinds()), KindName);
