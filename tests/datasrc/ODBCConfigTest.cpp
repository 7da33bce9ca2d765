#include "datasrc/CODBCConfig.h"
#include "datasrc/CODBCDBase.h"

#include "DataSrcTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datasrctest;

// A settings record as an older or current program stored it.
std::vector<BYTE> ConfigRecord(int nVersion, int nConnected, const std::string& dsn, const std::string& connect,
                               int nType, int nPreview, int nEnabled)
{
    std::vector<BYTE> bytes;
    PutInt(bytes, static_cast<std::uint32_t>(nVersion));
    PutInt(bytes, static_cast<std::uint32_t>(nConnected));
    PutShortString(bytes, dsn);
    PutShortString(bytes, connect);
    PutInt(bytes, static_cast<std::uint32_t>(nType));
    if (nVersion >= 2)
        PutInt(bytes, static_cast<std::uint32_t>(nPreview));
    if (nVersion >= 3)
        PutInt(bytes, static_cast<std::uint32_t>(nEnabled));
    return bytes;
}

TEST(ODBCConfig, ProductTableInOrder)
{
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "_Other"}, {1, "Access"}, {2, "SQL 2000"}, {3, "Excel"}, {4, "MySQL"}, {5, "Oracle"}};
    ASSERT_EQ(CODBCConfig::GetDBTypeCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CODBCConfig::GetDBTypeId(i), expected[i].first);
        EXPECT_EQ(std::string(CODBCConfig::GetDBTypeName(i)), expected[i].second);
    }
    EXPECT_EQ(CODBCConfig::GetDBTypeId(6), -1);
    EXPECT_TRUE(CODBCConfig::GetDBTypeName(-1).IsEmpty());
}

TEST(ODBCConfig, DefaultsAndDialectTests)
{
    CODBCConfig config;
    EXPECT_TRUE(config.GetConnected());
    EXPECT_FALSE(config.GetEnabled());
    EXPECT_FALSE(config.GetPreview());
    EXPECT_FALSE(config.IsReconnectable()); // no data source yet
    config.SetDSN("DSN=Water;");
    EXPECT_TRUE(config.IsReconnectable());
    config.SetDBType(CODBCConfig::DBOracle);
    EXPECT_TRUE(config.IsQuotedIdentDB());
    config.SetDBType(CODBCConfig::DBMySQL);
    EXPECT_TRUE(config.IsMySQLDB());
    EXPECT_FALSE(config.IsQuotedIdentDB());
}

TEST(ODBCConfig, StoresVersionThreeInFieldOrder)
{
    CODBCConfig config;
    config.SetConnected(0);
    config.SetDSN("DSN=Water;");
    config.SetConnect("DSN=Water;UID=lab;");
    config.SetDBType(CODBCConfig::DBMySQL);
    config.SetPreview(1);
    config.SetEnabled(1);
    EXPECT_EQ(StoreObject(config), ConfigRecord(3, 0, "DSN=Water;", "DSN=Water;UID=lab;", 4, 1, 1));
}

TEST(ODBCConfig, OlderRecordsLoadWithTheLaterFieldsAtTheirDefaults)
{
    struct Case {
        int nVersion;
        BOOL bPreview;
        BOOL bEnabled;
    };
    const Case cases[] = {{1, FALSE, FALSE}, {2, TRUE, FALSE}, {3, TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CODBCConfig config;
        // Whatever the object held, an older record turns posting off.
        config.SetEnabled(1);
        config.SetPreview(1);
        LoadObject(ConfigRecord(c.nVersion, 1, "DSN=Lake;", "DSN=Lake;PWD=x;", 5, 1, 1), config);
        EXPECT_TRUE(config.GetConnected());
        EXPECT_EQ(std::string(config.GetDSN()), "DSN=Lake;");
        EXPECT_EQ(std::string(config.GetConnect()), "DSN=Lake;PWD=x;");
        EXPECT_EQ(config.GetDBType(), 5);
        EXPECT_EQ(config.GetPreview(), c.bPreview);
        EXPECT_EQ(config.GetEnabled(), c.bEnabled);
    }
}

TEST(ODBCConfig, ConnectionRecordWrapsTheSettings)
{
    CODBCDBase db;
    db.GetConfig().SetDSN("DSN=Water;");
    db.GetConfig().SetEnabled(1);
    std::vector<BYTE> expected;
    PutInt(expected, 1);
    const std::vector<BYTE> config = ConfigRecord(3, 1, "DSN=Water;", "", 0, 0, 1);
    expected.insert(expected.end(), config.begin(), config.end());
    EXPECT_EQ(StoreObject(db), expected);

    // The connection's own version is read and not looked at.
    std::vector<BYTE> older;
    PutInt(older, 7);
    const std::vector<BYTE> olderConfig = ConfigRecord(2, 0, "DSN=Lake;", "DSN=Lake;", 1, 1, 0);
    older.insert(older.end(), olderConfig.begin(), olderConfig.end());
    CODBCDBase loaded;
    LoadObject(older, loaded);
    EXPECT_EQ(std::string(loaded.GetConfig().GetDSN()), "DSN=Lake;");
    EXPECT_FALSE(loaded.GetConfig().GetEnabled());
    EXPECT_TRUE(loaded.GetConfig().GetPreview());
    EXPECT_FALSE(loaded.IsOpen());
}

TEST(ODBCConfig, UnknownVersionIsRefused)
{
    for (int nVersion : {0, 4, -1}) {
        CODBCConfig config;
        EXPECT_EQ(LoadCause(ConfigRecord(nVersion, 1, "", "", 0, 0, 0), config), CArchiveException::badSchema)
            << nVersion;
    }
}

} // namespace
