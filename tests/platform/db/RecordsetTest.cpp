// Record sets: every row fetched at Open as text, walked both ways, read by
// field index and name, with SQL NULL told apart from empty text.

#include "DbTestSupport.h"

#include "platform/db/CRecordset.h"

#include <functional>
#include <vector>

using namespace dbtest;

namespace {

// Each move, or read, that a set in the wrong state must refuse.
bool Raises(const std::function<void()>& action)
{
    try {
        action();
    } catch (CDBException* e) {
        const bool hasText = !e->m_strError.IsEmpty();
        e->Delete();
        return hasText;
    }
    return false;
}

std::string Field(const CRecordset& set, short index)
{
    CString value;
    set.GetFieldValue(index, value);
    return value.GetStdString();
}

} // namespace

class RecordsetTest : public DatabaseKindTest {
protected:
    void SetUp() override
    {
        DatabaseKindTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeTable("rs_rows", "id INTEGER, name VARCHAR(32), note VARCHAR(32)");
        Exec("INSERT INTO rs_rows VALUES (1, 'first', '')");
        Exec("INSERT INTO rs_rows VALUES (2, 'second', NULL)");
        Exec("INSERT INTO rs_rows VALUES (3, 'third', 'x')");
    }
};

TEST_P(RecordsetTest, WalksTheRowsBothWays)
{
    CRecordset set(&m_db);
    try {
        ASSERT_TRUE(set.Open(CRecordset::forwardOnly, "SELECT id, name, note FROM rs_rows ORDER BY id",
                             CRecordset::readOnly));
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    EXPECT_TRUE(set.IsOpen());
    EXPECT_EQ(set.GetRecordCount(), 3);
    ASSERT_EQ(set.GetODBCFieldCount(), 3);
    EXPECT_EQ(set.GetFieldName(1), "name");

    std::vector<std::string> forwards;
    for (; !set.IsEOF(); set.MoveNext())
        forwards.push_back(Field(set, 1));
    EXPECT_EQ(forwards, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(Raises([&] { set.MoveNext(); }));

    set.MoveLast();
    std::vector<std::string> backwards;
    for (; !set.IsBOF(); set.MovePrev())
        backwards.push_back(Field(set, 0));
    EXPECT_EQ(backwards, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(Raises([&] { set.MovePrev(); }));
    EXPECT_TRUE(Raises([&] { Field(set, 0); }));

    set.MoveFirst();
    EXPECT_FALSE(set.IsBOF());
    EXPECT_EQ(Field(set, 0), "1");
    set.Close();
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(set.GetRecordCount(), 0);
}

TEST_P(RecordsetTest, FieldsByNameAndNull)
{
    CRecordset set(&m_db);
    try {
        ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT id, name, note FROM rs_rows WHERE id >= ? ORDER BY id",
                             CRecordset::none, {CDBParam::FromLong(1)}));
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    ASSERT_EQ(set.GetRecordCount(), 3);
    // Row 1: an empty text is not NULL.
    CString value;
    set.GetFieldValue("NOTE", value);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_FALSE(set.IsFieldNull(2));
    // Row 2: NULL reads as empty text.
    set.MoveNext();
    set.GetFieldValue("note", value);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(set.IsFieldNull(2));
    set.GetFieldValue("Name", value);
    EXPECT_EQ(value, "second");
    EXPECT_TRUE(Raises([&] { set.GetFieldValue("nosuch", value); }));
    EXPECT_TRUE(Raises([&] { set.GetFieldValue(static_cast<short>(3), value); }));
}

TEST_P(RecordsetTest, EmptyResultIsAtBothEnds)
{
    CRecordset set(&m_db);
    try {
        ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT id FROM rs_rows WHERE id > 99"));
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    EXPECT_EQ(set.GetRecordCount(), 0);
    EXPECT_TRUE(set.IsBOF());
    EXPECT_TRUE(set.IsEOF());
    EXPECT_EQ(set.GetODBCFieldCount(), 1);
    EXPECT_TRUE(Raises([&] { set.MoveFirst(); }));
    EXPECT_TRUE(Raises([&] { set.MoveLast(); }));
    EXPECT_TRUE(Raises([&] { Field(set, 0); }));
}

TEST_P(RecordsetTest, RefusedQueryRaisesAndLeavesTheSetClosed)
{
    CRecordset set(&m_db);
    try {
        set.Open(CRecordset::snapshot, "SELECT id FROM rs_nosuch");
        ADD_FAILURE() << "a missing table gave rows";
    } catch (CDBException* e) {
        EXPECT_NE(e->m_strStateNativeOrigin.Find("State:"), -1);
        e->Delete();
    }
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(set.GetRecordCount(), 0);
}

TEST_P(RecordsetTest, LongTextArrivesWhole)
{
    // Longer than one read of the column's value.
    const std::string longText(3000, 'q');
    MakeTable("rs_long", "body TEXT");
    try {
        m_db.ExecuteSQL("INSERT INTO rs_long (body) VALUES (?)", {CDBParam::FromText(longText.c_str())});
        CRecordset set(&m_db);
        ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT body FROM rs_long"));
        ASSERT_EQ(set.GetRecordCount(), 1);
        EXPECT_EQ(Field(set, 0), longText);
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
}

TEST_P(RecordsetTest, NonAsciiTextReadsBackAsStored)
{
    // UTF-8 bytes, as the program keeps its strings.
    const std::string unit = "\xC2\xB5S/cm \xC2\xB0" "C";
    MakeTable("rs_units", "unit VARCHAR(32)");
    Exec("INSERT INTO rs_units (unit) VALUES ('" + unit + "')");
    EXPECT_EQ(ClientValue("SELECT unit FROM rs_units"), unit);
    try {
        CRecordset set(&m_db);
        ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT unit FROM rs_units"));
        ASSERT_EQ(set.GetRecordCount(), 1);
        EXPECT_EQ(Field(set, 0), unit);
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordsetTest, ::testing::ValuesIn(AllTestDatabaseKinds()), KindName);
