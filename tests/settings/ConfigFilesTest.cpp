#include "settings/CAppCfg.h"
#include "settings/CIridiumCfg.h"
#include "settings/CSettingsSet.h"

#include "SettingsTestHome.h"

#include "core/ProgramPaths.h"
#include "tests/support/SecretFileModes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class ConfigFilesTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(home.Path("System")); }

    // An enciphered configuration file holding these lines.
    static void WriteConfig(const CString& path, DWORD magic, const std::vector<std::string>& lines)
    {
        CCryptoBaseFile file(path);
        file.SetMagicWords(CCryptoBaseFile::MagicKorv, magic);
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite));
        for (const std::string& line : lines)
            ASSERT_TRUE(file.WriteLine(line.c_str(), FALSE));
        file.Close();
    }

    // The deciphered lines of a configuration file.
    static std::vector<std::string> ReadConfig(const CString& path, DWORD magic)
    {
        CCryptoBaseFile file(path);
        file.SetMagicWords(CCryptoBaseFile::MagicKorv, magic);
        std::vector<std::string> lines;
        if (!file.OpenFile(CBaseFile::OpenRead))
            return lines;
        char line[CBaseFile::LineBufferSize];
        while (file.ReadLine(line, sizeof line, ';'))
            lines.emplace_back(line);
        file.Close();
        return lines;
    }

    static std::vector<std::string> Version2Lines(const char* ftpDir, const char* wwwDir, int nVersion)
    {
        std::vector<std::string> lines = {
            "FileVersion=" + std::to_string(nVersion), "ProgVersion=6", "SupervisorPassword=\"abc\"",
            "AutoDetectSonde=0", "SendESCToSonde=0", "WebDBAccountUserName=\"user\"",
            "WebDBAccountPassword=\"pw\"", "WebDBAccountDBName=\"db\""};
        auto host = [&](const std::string& suffix) {
            for (const char* key : {"WebDBHostName", "WebDBHostFTPURL", "WebDBHostFTPUser", "WebDBHostFTPPwd"})
                lines.push_back(std::string(key) + suffix + "=\"" + key + "\"");
            lines.push_back("WebDBHostFTPDir" + suffix + "=\"" + ftpDir + "\"");
            for (const char* key : {"WebDBHostWWWURL", "WebDBHostWWWUser", "WebDBHostWWWPwd"})
                lines.push_back(std::string(key) + suffix + "=\"" + key + "\"");
            lines.push_back("WebDBHostWWWDir" + suffix + "=\"" + wwwDir + "\"");
            lines.push_back("WebDBHostSQLHost" + suffix + "=\"sql\"");
        };
        host("");
        for (const char* key : {"WebDBThemeName", "WebDBThemeStyleSheet", "WebDBThemeHeadImgFile",
                                "WebDBThemeHeadCompany", "WebDBThemeHeadMsg"})
            lines.push_back(std::string(key) + "=\"t\"");
        for (const char* key : {"WebDBThemeCompanyTextColor", "WebDBThemeHeadMsgTextColor",
                                "WebDBThemeHeadLinkBackColor", "WebDBThemeBoxTopBackColor",
                                "WebDBThemeFooterBackColor"})
            lines.push_back(std::string(key) + "=255");
        lines.push_back("WebDBThemeNumLink=1");
        lines.push_back("WebDBThemeLinkText0=\"home\"");
        lines.push_back("WebDBThemeLinkURL0=\"https://home.example\"");
        lines.push_back("NumWebDBHost=1");
        host("0");
        return lines;
    }

    CSettingsTestHome home;
};

TEST_F(ConfigFilesTest, MissingApplicationFileGivesDefaults)
{
    CAppCfg cfg;
    EXPECT_FALSE(cfg.Load());
    EXPECT_EQ(cfg.GetSupervisorPassword(), "");
    EXPECT_EQ(cfg.GetSendESCToSonde(), 1);
    EXPECT_EQ(cfg.GetAutoDetectSonde(), 1);
    ASSERT_EQ(cfg.GetWebDBHosts().GetSize(), 2);
    EXPECT_EQ(cfg.GetWebDBHost(0)->m_strName, "User host");
    EXPECT_EQ(cfg.GetWebDBHost(0)->m_strSQLHost, "localhost");
    EXPECT_EQ(cfg.GetWebDBHost(1)->m_strFTPDir, "/public_html");
    EXPECT_EQ(cfg.GetWebDBHost(1)->m_FTPPassword.GetPassword(), GetBuiltInWebDBHostPassword());
    EXPECT_EQ(cfg.GetWebDBHost(2), nullptr);
    EXPECT_EQ(cfg.GetAccount().m_Theme.m_LinkTexts.GetSize(), 5);
}

TEST_F(ConfigFilesTest, ApplicationFileSavesAndLoadsBackEqual)
{
    CAppCfg cfg;
    cfg.Load();
    ASSERT_TRUE(cfg.SetSupervisorPassword("open sesame"));
    CWebDBAccount& account = cfg.GetAccount();
    account.m_strUserName = "station";
    account.m_Password.SetPassword("db secret");
    account.m_Host.m_strFTPDir = "/data/webdbxml/new";
    account.m_Host.m_WWWPassword.SetPassword("www secret");
    account.m_Theme.m_crFooterBack = RGB(1, 2, 3);
    account.m_Theme.m_LinkTexts.RemoveAll();
    account.m_Theme.m_LinkURLs.RemoveAll();
    for (const char* text : {"a", "b", "c"})
        account.m_Theme.m_LinkTexts.Add(text);
    for (const char* url : {"https://a.example", "https://b.example"})
        account.m_Theme.m_LinkURLs.Add(url);
    ASSERT_TRUE(cfg.Save());

    std::vector<std::string> lines = ReadConfig(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicAppCfg);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "FileVersion=3");
    EXPECT_EQ(lines[1], "ProgVersion=131078"); // 2 << 16 | 6
    EXPECT_EQ(lines[2].rfind("SupervisorPassword=\"", 0), 0u);
    EXPECT_EQ(lines[2].find("open sesame"), std::string::npos);

    CAppCfg back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetSupervisorPassword(), "open sesame");
    EXPECT_EQ(back.GetAccount().m_Password.GetPassword(), "db secret");
    EXPECT_EQ(back.GetAccount().m_Host.m_strFTPDir, "/data/webdbxml/new");
    EXPECT_EQ(back.GetAccount().m_Theme.m_LinkTexts.GetSize(), 2);
    EXPECT_EQ(back.GetAccount().m_Theme.m_LinkURLs.GetSize(), 2);
    account.m_Theme.m_LinkTexts.SetSize(2);
    EXPECT_TRUE(back.GetAccount() == account);
    ASSERT_EQ(back.GetWebDBHosts().GetSize(), 2);
    EXPECT_TRUE(*back.GetWebDBHost(1) == *cfg.GetWebDBHost(1));
    EXPECT_EQ(home.Log().find("secret"), std::string::npos);
    EXPECT_EQ(home.Log().find("sesame"), std::string::npos);
}

TEST_F(ConfigFilesTest, OlderApplicationFilesAreUpgraded)
{
    // Version 1: the password and the sonde options only.
    WriteConfig(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicAppCfg,
                {"FileVersion=1", "ProgVersion=5", "SupervisorPassword=\"Grimlet5836\"", "AutoDetectSonde=0",
                 "SendESCToSonde=0"});
    CAppCfg v1;
    ASSERT_TRUE(v1.Load());
    EXPECT_EQ(v1.GetSupervisorPassword(), "");
    EXPECT_EQ(v1.GetSendESCToSonde(), 0);
    CAppProfile profile;
    profile.m_bRequireSondeDiscreteRunTimeDate = FALSE;
    EXPECT_FALSE(CAppCfgSondeSettings(v1, profile).IsSendESCToSonde()) << "the sonde links see the option";
    EXPECT_FALSE(CAppCfgSondeSettings(v1, profile).IsRequireSondeDiscreteRunTimeDate())
        << "and the profile's run-line rule";
    EXPECT_EQ(v1.GetWebDBHosts().GetSize(), 2);
    EXPECT_EQ(v1.GetAccount().m_strUserName, "");
    ASSERT_TRUE(v1.Save());
    std::vector<std::string> lines = ReadConfig(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicAppCfg);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "FileVersion=3");
    EXPECT_EQ(lines[2], "SupervisorPassword=\"\"");

    // Version 2: the folder suffixes of that version are cut.
    WriteConfig(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicAppCfg,
                Version2Lines("/data/webdbxml/new", "site/webdb/x", 2));
    CAppCfg v2;
    ASSERT_TRUE(v2.Load());
    EXPECT_EQ(v2.GetAccount().m_Host.m_strFTPDir, "/data");
    EXPECT_EQ(v2.GetAccount().m_Host.m_strWWWDir, "site/");
    ASSERT_EQ(v2.GetWebDBHosts().GetSize(), 1);
    EXPECT_EQ(v2.GetWebDBHost(0)->m_strFTPDir, "/data");
    EXPECT_EQ(v2.GetAccount().m_Theme.m_LinkURLs[0], "https://home.example");

    WriteConfig(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicAppCfg,
                Version2Lines("/data/webdbxml/new", "site/webdb/x", 3));
    CAppCfg v3;
    ASSERT_TRUE(v3.Load());
    EXPECT_EQ(v3.GetAccount().m_Host.m_strFTPDir, "/data/webdbxml/new");
    EXPECT_EQ(v3.GetAccount().m_Host.m_strWWWDir, "site/webdb/x");
}

TEST_F(ConfigFilesTest, CorruptOrDamagedApplicationFiles)
{
    CCoreTempDir::WriteFile(CAppCfg::GetConfigPath().GetString(), std::string(200, '\x5a'));
    CAppCfg garbage;
    EXPECT_FALSE(garbage.Load());
    EXPECT_EQ(garbage.GetWebDBHosts().GetSize(), 2);
    EXPECT_NE(home.Log().find("_quorix.qcf"), std::string::npos);

    // A line out of place ends the load; what was read before stays.
    std::vector<std::string> lines = Version2Lines("/a", "/b", 3);
    lines.resize(lines.size() - 3);
    WriteConfig(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicAppCfg, lines);
    CAppCfg damaged;
    EXPECT_FALSE(damaged.Load());
    EXPECT_EQ(damaged.GetSendESCToSonde(), 0);
    EXPECT_EQ(damaged.GetAccount().m_strUserName, "user");
    EXPECT_EQ(damaged.GetWebDBHosts().GetSize(), 0);

    // Another kind of enciphered file is refused alike.
    WriteConfig(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicIridiumCfg, Version2Lines("/a", "/b", 3));
    CAppCfg other;
    EXPECT_FALSE(other.Load());
}

TEST_F(ConfigFilesTest, PasswordsThatCouldNotBeReadBackAreRefusedAtEntry)
{
    CAppCfg cfg;
    cfg.Load();
    ASSERT_TRUE(cfg.SetSupervisorPassword("kept"));
    std::string tooLong(2000, 'a');
    CString reason;
    EXPECT_FALSE(cfg.SetSupervisorPassword(tooLong.c_str(), &reason));
    EXPECT_NE(std::string(reason).find("too long"), std::string::npos);
    EXPECT_EQ(cfg.GetSupervisorPassword(), "kept");

    // The longest password accepted is stored whole and reads back.
    std::string longest;
    for (std::string candidate = "\x01"; cfg.SetSupervisorPassword(candidate.c_str()); candidate += '\x01')
        longest = candidate;
    ASSERT_GT(longest.size(), 50u);
    ASSERT_TRUE(cfg.SetSupervisorPassword(longest.c_str()));
    ASSERT_TRUE(cfg.Save());
    CAppCfg back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(std::string(back.GetSupervisorPassword()), longest);

    CIridiumCfg mailbox;
    EXPECT_FALSE(mailbox.SetCustomPassword(tooLong.c_str()));
    EXPECT_FALSE(mailbox.SetCustomServer("pop.\"example\""));
    EXPECT_EQ(mailbox.GetCustomServer(), "<custom POP3 server>>");
}

TEST_F(ConfigFilesTest, SaveMakesAMissingSystemFolder)
{
    std::filesystem::remove_all(home.Path("System"));
    CIridiumCfg cfg;
    ASSERT_TRUE(cfg.Save());
    CIridiumCfg back;
    EXPECT_TRUE(back.Load());
}

// Both files hold passwords: another user of the machine may not read them.
TEST_F(ConfigFilesTest, FilesHoldingPasswordsAreMadeForTheirOwnerAlone)
{
    CAppCfg app;
    ASSERT_TRUE(app.SetSupervisorPassword("supervisor pw"));
    secretfiles::ExpectSecretFileModes(CAppCfg::GetConfigPath().GetString(), [&] { return app.Save() != FALSE; });
    CIridiumCfg mailbox;
    secretfiles::ExpectSecretFileModes(CIridiumCfg::GetConfigPath().GetString(),
                                       [&] { return mailbox.Save() != FALSE; });
}

TEST_F(ConfigFilesTest, MailboxFile)
{
    CIridiumCfg cfg;
    EXPECT_FALSE(cfg.Load());
    CPop3Mailbox builtIn = CIridiumCfg::GetBuiltInStandardMailbox();
    EXPECT_EQ(cfg.GetServer(), builtIn.m_strServer);
    EXPECT_EQ(cfg.GetPort(), 110);
    EXPECT_EQ(builtIn.m_strPassword.GetLength(), 11);
    EXPECT_EQ(cfg.GetPassword(), builtIn.m_strPassword);

    cfg.SetServerType(1);
    ASSERT_TRUE(cfg.SetCustomServer("pop.site.example"));
    cfg.SetCustomPort(995);
    ASSERT_TRUE(cfg.SetCustomUser("loggers"));
    ASSERT_TRUE(cfg.SetCustomPassword("mailbox pw"));
    EXPECT_EQ(cfg.GetServer(), "pop.site.example");
    EXPECT_EQ(cfg.GetPassword(), "mailbox pw");
    ASSERT_TRUE(cfg.Save());

    CIridiumCfg back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetServer(), "pop.site.example");
    EXPECT_EQ(back.GetPort(), 995);
    EXPECT_EQ(back.GetUser(), "loggers");
    EXPECT_EQ(back.GetPassword(), "mailbox pw");
    back.SetServerType(0);
    EXPECT_EQ(back.GetUser(), builtIn.m_strUser);

    // Version 1: the standard mailbox only.
    WriteConfig(CIridiumCfg::GetConfigPath(), CCryptoBaseFile::MagicIridiumCfg,
                {"FileVersion=1", "ProgVersion=5", "IridiumPOP3Server=\"pop.old.example\"", "IridiumPOP3Port=110",
                 "IridiumPOP3User=\"old\"", "IridiumPOP3Password=\"x\""});
    CIridiumCfg v1;
    ASSERT_TRUE(v1.Load());
    EXPECT_EQ(v1.GetServer(), "pop.old.example");
    EXPECT_EQ(v1.GetServerType(), 0);
    EXPECT_EQ(v1.GetCustomUser(), "<custom POP3 username>");
    EXPECT_EQ(home.Log().find("mailbox pw"), std::string::npos);
}

} // namespace
