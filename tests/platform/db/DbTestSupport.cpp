#include "DbTestSupport.h"

namespace dbtest {

std::string TakeMessage(CDBException* e)
{
    std::string text = e->m_strError.GetStdString() + " [" + e->m_strStateNativeOrigin.GetStdString() + "]";
    e->Delete();
    return text;
}

std::string KindName(const ::testing::TestParamInfo<TestDatabaseKind>& info)
{
    return TestDatabaseKindName(info.param);
}

void DatabaseKindTest::SetUp()
{
    m_server = &SharedTestDatabase(Kind());
    ASSERT_TRUE(m_server->IsReady()) << m_server->Failure();
    try {
        ASSERT_TRUE(m_db.OpenEx(m_server->ConnectString().c_str(), CDatabase::noOdbcDialog));
    } catch (CDBException* e) {
        FAIL() << "cannot open " << m_server->Name() << ": " << TakeMessage(e);
    }
}

void DatabaseKindTest::TearDown()
{
    m_db.Close();
}

void DatabaseKindTest::Exec(const std::string& sql)
{
    try {
        m_db.ExecuteSQL(sql.c_str());
    } catch (CDBException* e) {
        ADD_FAILURE() << sql << ": " << TakeMessage(e);
    }
}

void DatabaseKindTest::MakeTable(const std::string& table, const std::string& columns)
{
    Exec("DROP TABLE IF EXISTS " + table);
    Exec("CREATE TABLE " + table + " (" + columns + ")");
}

std::string DatabaseKindTest::ClientValue(const std::string& sql)
{
    const CommandResult result = m_server->Query(sql);
    EXPECT_TRUE(result.Succeeded()) << sql << ": " << result.Describe();
    std::string value = result.m_output;
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

} // namespace dbtest
