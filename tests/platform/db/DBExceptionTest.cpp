// The exception built from a call's diagnostic records: one message line
// and one state line per record, the origin taken off the message.

#include "platform/db/CDBException.h"
#include "platform/db/OdbcDiagnostics.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    const char* m_message;
    const char* m_origin;
    const char* m_text;
};

const MessageCase kMessages[] = {
    {"[unixODBC][Driver Manager]Data source name not found", "[unixODBC][Driver Manager]",
     "Data source name not found"},
    {"[SQLite]no such table: t (1)", "[SQLite]", "no such table: t (1)"},
    {"[ma-3.1.15][10.11.19-MariaDB]Table 'q.t' doesn't exist", "[ma-3.1.15][10.11.19-MariaDB]",
     "Table 'q.t' doesn't exist"},
    {"ERROR: relation \"t\" does not exist", "", "ERROR: relation \"t\" does not exist"},
    {"[unclosed bracket", "", "[unclosed bracket"},
    {"text [with] brackets later", "", "text [with] brackets later"},
    {"", "", ""},
};

} // namespace

TEST(DBExceptionTest, OriginIsTheLeadingBracketedPrefix)
{
    for (const MessageCase& c : kMessages) {
        const OdbcMessageParts parts = SplitOdbcMessage(c.m_message);
        EXPECT_EQ(parts.m_origin, c.m_origin) << c.m_message;
        EXPECT_EQ(parts.m_text, c.m_text) << c.m_message;
    }
}

TEST(DBExceptionTest, EveryRecordGivesOneLineOfEach)
{
    const std::vector<OdbcDiagRecord> records = {
        {"01000", 0, "[unixODBC][Driver Manager]Can't open lib 'x.so'"},
        {"HY000", -17, "plain message"},
    };
    CDBException* e = NewDBException(-1, records);
    EXPECT_EQ(e->m_nRetCode, -1);
    EXPECT_EQ(e->m_strError, "Can't open lib 'x.so'\nplain message\n");
    EXPECT_EQ(e->m_strStateNativeOrigin,
              "State:01000,Native:0,Origin:[unixODBC][Driver Manager]\nState:HY000,Native:-17,Origin:\n");
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    e->Delete();
}
