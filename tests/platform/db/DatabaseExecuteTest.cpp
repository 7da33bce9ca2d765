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



namespace {

// The state and native code each database gives for a missing table, and
// the start of the origin it puts before its messages (PostgreSQL's driver
// puts none).
struct RefusalCodes {
    const char* m_state;
    const char* m_native;
    const char* m_origin;
};

RefusalCodes MissingTableCodes(TestDatabaseKind kind)
{
    switch (kind) {
    case TestDatabaseKind::Sqlite:
        return {"HY000", "1", "[SQLite]"};
    case TestDatabaseKind::Postgres:
        return {"42P01", "1", ""};
    case TestDatabaseKind::MariaDb:
        return {"42S02", "1146", "[ma-"};
    }
    return {};
}

void ExpectMissingTableRefusal(CDBException* e, TestDatabaseKind kind)
{
    const RefusalCodes codes = MissingTableCodes(kind);
    const std::string line = e->m_strStateNativeOrigin.GetStdString();
    EXPECT_EQ(e->m_nRetCode, -1);
    EXPECT_NE(e->m_strError.Find("exec_nosuch"), -1) << e->m_strError.GetString();
    EXPECT_EQ(line.rfind(std::string("State:") + codes.m_state + ",Native:" + codes.m_native + ",Origin:" +
                             codes.m_origin, 0),
              0u)
        << line;
    EXPECT_EQ(line.back(), '\n');
    // The first record's state stands alone, for callers that decide by it.
    EXPECT_EQ(e->m_strSQLState.GetStdString(), codes.m_state);
    // The origin is not repeated in the message.
    if (*codes.m_origin != '\0') {
        EXPECT_EQ(e->m_strError.Find(codes.m_origin), -1) << e->m_strError.GetString();
    }
    char text[256] = {};
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_EQ(CString(text), e->m_strError);
    e->Delete();
}

} // namespace

TEST_P(ExecuteTest, RefusedStatementRaisesWithStateNativeCodeAndOrigin)
{
    try {
        m_db.ExecuteSQL("INSERT INTO exec_nosuch (id) VALUES (1)");
        ADD_FAILURE() << "a missing table took a row";
    } catch (CDBException* e) {
        ExpectMissingTableRefusal(e, Kind());
    }
    try {
        m_db.ExecuteSQL("INSERT INTO exec_nosuch (id) VALUES (?)", {CDBParam::FromLong(1)});
        ADD_FAILURE() << "a missing table took a bound row";
    } catch (CDBException* e) {
        ExpectMissingTableRefusal(e, Kind());
    }
    // The connection goes on working.
    MakeTable("exec_after", "id INTEGER");
    Exec("INSERT INTO exec_after VALUES (1)");
    EXPECT_EQ(ClientValue("SELECT COUNT(*) FROM exec_after"), "1");
}

// A row whose key the table holds already: each server says so with the
// integrity state (PostgreSQL with its own unique-key state); SQLite's
// driver gives only its general error state, with SQLite's constraint code.
TEST_P(ExecuteTest, DuplicateKeyRaisesTheIntegrityState)
{
    struct Expected {
        const char* m_state;
        const char* m_native;
    };
    const Expected expected = Kind() == TestDatabaseKind::Postgres  ? Expected{"23505", "Native:1,"}
                              : Kind() == TestDatabaseKind::MariaDb ? Expected{"23000", "Native:1062,"}
                                                                    : Expected{"HY000", "Native:19,"};
    MakeTable("exec_keyed", "id INTEGER, at VARCHAR(20), PRIMARY KEY(id, at)");
    Exec("INSERT INTO exec_keyed VALUES (1, '2024-01-01')");
    for (bool bound : {false, true}) {
        try {
            if (bound)
                m_db.ExecuteSQL("INSERT INTO exec_keyed VALUES (?, '2024-01-01')", {CDBParam::FromLong(1)});
            else
                m_db.ExecuteSQL("INSERT INTO exec_keyed VALUES (1, '2024-01-01')");
            ADD_FAILURE() << "a duplicate key was taken";
        } catch (CDBException* e) {
            EXPECT_EQ(e->m_strSQLState.GetStdString(), expected.m_state) << bound;
            EXPECT_NE(e->m_strStateNativeOrigin.Find(expected.m_native), -1) << e->m_strStateNativeOrigin.GetString();
            e->Delete();
        }
    }
    EXPECT_EQ(ClientValue("SELECT COUNT(*) FROM exec_keyed"), "1");
}

TEST_P(ExecuteTest, RepeatedStatementIsPreparedOnce)
{
    MakeTable("exec_cache", "id INTEGER PRIMARY KEY, v DOUBLE PRECISION");
    const char* insert = "INSERT INTO exec_cache (id, v) VALUES (?, ?)";
    try {
        for (long id = 1; id <= 3; ++id)
            m_db.ExecuteSQL(insert, {CDBParam::FromLong(id), CDBParam::FromDouble(id + 0.25)});
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    EXPECT_EQ(m_db.GetPreparedStatementCount(), 1u);
    EXPECT_EQ(ClientValue("SELECT id, v FROM exec_cache ORDER BY id"), "1\t1.25\n2\t2.25\n3\t3.25");
}

TEST_P(ExecuteTest, FailedBoundStatementDoesNotStopTheNextOne)
{
    MakeTable("exec_retry", "id INTEGER PRIMARY KEY, v INTEGER");
    const char* insert = "INSERT INTO exec_retry (id, v) VALUES (?, ?)";
    try {
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(1), CDBParam::FromLong(10)});
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    // The same key again: refused by the primary key.
    try {
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(1), CDBParam::FromLong(11)});
        ADD_FAILURE() << "a duplicate key was taken";
    } catch (CDBException* e) {
        EXPECT_FALSE(e->m_strStateNativeOrigin.IsEmpty());
        e->Delete();
    }
    // A statement that cannot be prepared is not kept either.
    try {
        m_db.ExecuteSQL("INSERT INTO exec_retry (nosuch) VALUES (?)", {CDBParam::FromLong(1)});
        ADD_FAILURE() << "a missing column was taken";
    } catch (CDBException* e) {
        e->Delete();
    }
    try {
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(2), CDBParam::FromLong(20)});
        m_db.ExecuteSQL("UPDATE exec_retry SET v = ? WHERE id = ?", {CDBParam::FromLong(21), CDBParam::FromLong(2)});
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    EXPECT_EQ(ClientValue("SELECT id, v FROM exec_retry ORDER BY id"), "1\t10\n2\t21");
}

TEST_P(ExecuteTest, CloseDropsThePreparedStatements)
{
    MakeTable("exec_reopen", "id INTEGER");
    const char* insert = "INSERT INTO exec_reopen (id) VALUES (?)";
    try {
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(1)});
        EXPECT_EQ(m_db.GetPreparedStatementCount(), 1u);
        m_db.Close();
        EXPECT_EQ(m_db.GetPreparedStatementCount(), 0u);
        ASSERT_TRUE(m_db.OpenEx(m_server->ConnectString().c_str()));
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(2)});
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    EXPECT_EQ(ClientValue("SELECT COUNT(*) FROM exec_reopen"), "2");
}

TEST_P(ExecuteTest, TransactionsCommitAndRollBack)
{
    MakeTable("exec_trans", "id INTEGER");
    const char* insert = "INSERT INTO exec_trans (id) VALUES (?)";
    ASSERT_TRUE(m_db.CanTransact());
    EXPECT_FALSE(m_db.CommitTrans()) << "nothing to commit";
    try {
        ASSERT_TRUE(m_db.BeginTrans());
        EXPECT_FALSE(m_db.BeginTrans()) << "one transaction at a time";
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(1)});
        EXPECT_TRUE(m_db.Rollback());

        ASSERT_TRUE(m_db.BeginTrans());
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(2)});
        EXPECT_TRUE(m_db.CommitTrans());
        // Autocommit again, with the statement still usable.
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(3)});
        EXPECT_EQ(ClientValue("SELECT id FROM exec_trans ORDER BY id"), "2\n3");

        // Work never committed is gone when the connection closes.
        ASSERT_TRUE(m_db.BeginTrans());
        m_db.ExecuteSQL(insert, {CDBParam::FromLong(4)});
        m_db.Close();
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    EXPECT_EQ(ClientValue("SELECT id FROM exec_trans ORDER BY id"), "2\n3");
}

namespace {

// A connection that counts the exceptions it raises, as the project's
// connection overrides ThrowDBException.
class CCountingDatabase : public CDatabase {
public:
    void ThrowDBException(short nRetCode, void* hstmt) override
    {
        ++m_raised;
        CDatabase::ThrowDBException(nRetCode, hstmt);
    }
    int m_raised = 0;
};

} // namespace

TEST_P(ExecuteTest, RefusalsGoThroughTheOverridableThrow)
{
    CCountingDatabase db;
    ASSERT_TRUE(db.OpenEx(m_server->ConnectString().c_str()));
    for (int bound = 0; bound < 2; ++bound) {
        try {
            if (bound != 0)
                db.ExecuteSQL("INSERT INTO exec_nosuch (id) VALUES (?)", {CDBParam::FromLong(1)});
            else
                db.ExecuteSQL("INSERT INTO exec_nosuch (id) VALUES (1)");
        } catch (CDBException* e) {
            e->Delete();
        }
    }
    EXPECT_EQ(db.m_raised, 2);
}
INSTANTIATE_TEST_SUITE_P(Databases, ExecuteTest, ::testing::ValuesIn(AllTestDatabaseKinds()), KindName);
