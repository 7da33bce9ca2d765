#include "datasrc/ConnectString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConnectString, PasswordsAreMasked)
{
    struct Case {
        const char* connect;
        const char* shown;
    };
    const Case cases[] = {
        {"ODBC;DSN=Water;UID=lab;PWD=s3cret;", "ODBC;DSN=Water;UID=lab;PWD=****;"},
        {"DSN=Water;pwd=s3cret", "DSN=Water;pwd=****"},
        {"DRIVER={MariaDB};Password=a;b;SERVER=x;", "DRIVER={MariaDB};Password=****;b;SERVER=x;"},
        {"DSN=W;PWD={se;cr}}et};UID=u;", "DSN=W;PWD=****;UID=u;"},
        {"DSN=W; Password = x ;UID=u", "DSN=W; Password =****;UID=u"},
        {"DSN=PWD;UID=PWD;", "DSN=PWD;UID=PWD;"},
        {"ODBC;", "ODBC;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(MaskConnectSecrets(c.connect)), c.shown) << c.connect;
}

// A copy masked for others knows no password: its masked elements are left
// out when it connects; everything else, a real password too, stays.
TEST(ConnectString, MaskedPasswordsAreLeftOut)
{
    struct Case {
        const char* connect;
        const char* sent;
    };
    const Case cases[] = {
        {"ODBC;DSN=Water;UID=lab;PWD=****;", "ODBC;DSN=Water;UID=lab;"},
        {"DSN=Water;pwd=****", "DSN=Water;"},
        {"DSN=W; Password =****;UID=u", "DSN=W;UID=u"},
        {"DSN=W;PWD=****;Password=****;UID=u;", "DSN=W;UID=u;"},
        {"DSN=W;PWD=s3cret;", "DSN=W;PWD=s3cret;"},
        {"DSN=W;PWD={****};", "DSN=W;PWD={****};"},
        {"DSN=W;UID=****;", "DSN=W;UID=****;"},
        {"ODBC;", "ODBC;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(WithoutMaskedConnectSecrets(c.connect)), c.sent) << c.connect;
    // What the masking writes is what is left out.
    EXPECT_EQ(std::string(WithoutMaskedConnectSecrets(MaskConnectSecrets("DSN=W;UID=u;PWD={a;b};"))), "DSN=W;UID=u;");
}

TEST(ConnectString, DataSourceElementIsIsolated)
{
    struct Case {
        const char* connect;
        BOOL bFound;
        const char* dsnPart;
        const char* connectPart; // nullptr: left as it was
    };
    const Case cases[] = {
        {"ODBC;DSN=Water;UID=lab;PWD=x;", TRUE, "DSN=Water;", "DSN=Water;UID=lab;PWD=x;"},
        {"DSN=Water;", TRUE, "DSN=Water;", "DSN=Water;"},
        // A driver string names no data source: the whole string stays.
        {"ODBC;DRIVER=x.so;Database=/tmp/a.db;", FALSE, "ODBC;DRIVER=x.so;Database=/tmp/a.db;", nullptr},
        // ... and so does the empty element a driver completes it with.
        {"ODBC;DSN=;Database=/tmp/a.db;", FALSE, "ODBC;DSN=;Database=/tmp/a.db;", nullptr},
        // "DSN" is looked for as written.
        {"ODBC;dsn=Water;", FALSE, "ODBC;dsn=Water;", nullptr},
        {"ODBC;DSN=Water", FALSE, "DSN=Water", "DSN=Water"},
    };
    for (const Case& c : cases) {
        CString dsnPart;
        CString connectPart = "untouched";
        EXPECT_EQ(IsolateDSN(c.connect, dsnPart, connectPart), c.bFound) << c.connect;
        EXPECT_EQ(std::string(dsnPart), c.dsnPart) << c.connect;
        EXPECT_EQ(std::string(connectPart), c.connectPart != nullptr ? c.connectPart : "untouched") << c.connect;
    }
}

} // namespace
