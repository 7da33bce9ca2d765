// The web-database records a new configuration starts with: the header
// links of a new theme and the two built-in hosts, field by field.

#include "settings/CWebDB.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct HostFields {
    const char* name;
    const char* ftpURL;
    const char* ftpUser;
    const char* ftpPassword;
    const char* ftpDir;
    const char* wwwURL;
    const char* wwwUser;
    const char* wwwPassword;
    const char* wwwDir;
    const char* sqlHost;
};

std::vector<std::string> Fields(const CWebDBHost& host)
{
    return {host.m_strName.GetString(),     host.m_strFTPURL.GetString(),
            host.m_strFTPUser.GetString(),  host.m_FTPPassword.GetPassword().GetString(),
            host.m_strFTPDir.GetString(),   host.m_strWWWURL.GetString(),
            host.m_strWWWUser.GetString(),  host.m_WWWPassword.GetPassword().GetString(),
            host.m_strWWWDir.GetString(),   host.m_strSQLHost.GetString()};
}

std::vector<std::string> Fields(const HostFields& host)
{
    return {host.name,   host.ftpURL,  host.ftpUser,     host.ftpPassword, host.ftpDir,
            host.wwwURL, host.wwwUser, host.wwwPassword, host.wwwDir,      host.sqlHost};
}

TEST(WebDBDefaultsTest, ANewThemeCarriesTheFiveHeaderLinks)
{
    const CWebDBTheme theme;
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Korvane", "https://www.korvane.example"},
        {"Halvern Products", "https://www.halvern.example"},
        {"USGS", "https://www.usgs.gov"},
        {"US EPA", "https://www.epa.gov"},
        {"US Army Corps", "https://www.usace.army.mil"},
    };
    ASSERT_EQ(theme.m_LinkTexts.GetSize(), static_cast<int>(expected.size()));
    ASSERT_EQ(theme.m_LinkURLs.GetSize(), static_cast<int>(expected.size()));
    for (int i = 0; i < theme.m_LinkTexts.GetSize(); ++i) {
        EXPECT_EQ(theme.m_LinkTexts[i].GetString(), expected[i].first) << i;
        EXPECT_EQ(theme.m_LinkURLs[i].GetString(), expected[i].second) << i;
    }
    EXPECT_TRUE(theme.m_strName.IsEmpty());
    EXPECT_TRUE(theme.m_strHeadCompany.IsEmpty());
}

// The defaults replace whatever the list held; the service host's two
// passwords are the built-in password, held scrambled.
TEST(WebDBDefaultsTest, TheDefaultHostsReplaceTheListFieldByField)
{
    CWebDBHostArray hosts;
    auto stale = std::make_unique<CWebDBHost>();
    stale->m_strName = "stale";
    hosts.Add(stale.release());

    SetDefaultWebDBHosts(hosts);

    const HostFields expected[] = {
        {"User host", "", "webdb", "", "", "", "webdb", "", "", "localhost"},
        {"floxweb", "ftp://ftp.floxweb.example", "floxweb", "pembrok48", "/public_html",
         "http://www.floxweb.example", "floxweb", "pembrok48", "", "localhost"},
    };
    ASSERT_EQ(hosts.GetSize(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Fields(*hosts[i]), Fields(expected[i])) << "entry " << i + 1;
    EXPECT_EQ(GetBuiltInWebDBHostPassword(), "pembrok48");
    EXPECT_NE(hosts[1]->m_FTPPassword.GetScrambled(), "pembrok48") << "held scrambled";
}

} // namespace
