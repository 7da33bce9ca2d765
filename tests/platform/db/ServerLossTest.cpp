// A database server that goes away under an open connection: the next
// statement raises instead of hanging or bringing the program down.

#include "DbTestSupport.h"

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace dbtest;

namespace {

// Far longer than a refused statement takes even on a loaded machine.
constexpr auto kStatementDeadline = std::chrono::seconds(60);

enum class Outcome { Ran, Raised, Hung };

// Runs the statement on a thread of its own, so that a driver that hangs
// fails the test at the deadline. The connection is then abandoned, never
// destroyed under the hanging call.
Outcome RunStatement(std::shared_ptr<CDatabase> db, const std::string& sql, bool bound, std::string& message)
{
    auto result = std::make_shared<std::promise<std::pair<Outcome, std::string>>>();
    std::future<std::pair<Outcome, std::string>> done = result->get_future();
    std::thread([db, sql, bound, result] {
        try {
            if (bound)
                db->ExecuteSQL(sql.c_str(), {CDBParam::FromLong(2)});
            else
                db->ExecuteSQL(sql.c_str());
            result->set_value({Outcome::Ran, {}});
        } catch (CDBException* e) {
            result->set_value({Outcome::Raised, TakeMessage(e)});
        }
    }).detach();
    if (done.wait_for(kStatementDeadline) != std::future_status::ready)
        return Outcome::Hung;
    auto [outcome, text] = done.get();
    message = text;
    return outcome;
}

} // namespace

class ServerLossTest : public ::testing::TestWithParam<TestDatabaseKind> {};

TEST_P(ServerLossTest, NextStatementRaisesAfterTheServerStops)
{
    std::unique_ptr<CTestDatabase> server = NewTestDatabase(GetParam());
    ASSERT_TRUE(server->Start()) << server->Failure();
    auto db = std::make_shared<CDatabase>();
    try {
        ASSERT_TRUE(db->OpenEx(server->ConnectString().c_str()));
        db->ExecuteSQL("CREATE TABLE loss (id INTEGER)");
        db->ExecuteSQL("INSERT INTO loss (id) VALUES (?)", {CDBParam::FromLong(1)});
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }

    EXPECT_FALSE(db->IsConnectionDead());

    server->Stop();

    std::string message;
    EXPECT_EQ(RunStatement(db, "INSERT INTO loss (id) VALUES (?)", true, message), Outcome::Raised);
    EXPECT_FALSE(message.empty());
    // The driver knows the connection is gone, whatever state it raised.
    EXPECT_TRUE(db->IsConnectionDead());
    EXPECT_EQ(RunStatement(db, "INSERT INTO loss (id) VALUES (3)", false, message), Outcome::Raised);
    EXPECT_FALSE(message.empty());
    db->Close();
    EXPECT_FALSE(db->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerLossTest,
                         ::testing::Values(TestDatabaseKind::Postgres, TestDatabaseKind::MariaDb), KindName);
