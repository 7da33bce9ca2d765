// The built-in passwords and the password scramble key come from the
// settings at start-up: a secrets file named in the settings file, or the
// built-in values.

#include "settings/CSettingsSet.h"
#include "settings/SecretsFile.h"

#include "SettingsTestHome.h"

#include "comm/OrraSettings.h"
#include "core/CPassword.h"
#include "core/ProgramPaths.h"
#include "platform/win/PrivateProfile.h"
#include "settings/CWebDB.h"
#include "settings/PelkUnlockCode.h"
#include "settings/CodeUpdateOverrideCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const kCustomScrambleKey = "00112233445566778899aabbccddeeff";

std::string ScrambleKeyHex(const CPassword::ScrambleKey& key)
{
    std::string text;
    for (BYTE byte : key) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
        text += pair;
    }
    return text;
}

// One secret: how the running program shows it, and its built-in value.
struct Secret {
    const char* key;
    const char* storedValue;
    std::function<std::string(CSettingsSet&)> inUse;
    std::string builtIn;
};

std::string SatelliteMailboxPassword(CSettingsSet&)
{
    CString server, user, password;
    int nPort = 0;
    if (!GetOrraSettings().GetSatelliteMailbox(server, nPort, user, password))
        return "<no mailbox>";
    return password.GetString();
}

std::string WebDBHostPasswords(CSettingsSet& settings)
{
    const CWebDBHost* host = settings.GetAppCfg().GetWebDBHost(1);
    if (host == nullptr)
        return "<no host>";
    const std::string ftp = host->m_FTPPassword.GetPassword().GetString();
    const std::string www = host->m_WWWPassword.GetPassword().GetString();
    return ftp == www ? ftp : ftp + " / " + www;
}

const std::vector<Secret>& Secrets()
{
    static const std::vector<Secret> secrets = {
        {"LegacySupervisorPassword", "Old default 77",
         [](CSettingsSet&) { return std::string(CAppCfg::GetLegacySupervisorPassword().GetString()); },
         CAppCfg::GetBuiltInLegacySupervisorPassword().GetString()},
        {"WebDBHostPassword", "web=host secret", WebDBHostPasswords, GetBuiltInWebDBHostPassword().GetString()},
        {"SatelliteMailboxPassword", " mailbox secret ", SatelliteMailboxPassword,
         CIridiumCfg::GetBuiltInStandardMailbox().m_strPassword.GetString()},
        {"PasswordScrambleKey", kCustomScrambleKey,
         [](CSettingsSet&) { return ScrambleKeyHex(CPassword::GetScrambleKey()); },
         ScrambleKeyHex(CPassword::GetDefaultScrambleKey())},
        {"PelkUnlockCode", "Service 9",
         [](CSettingsSet&) { return std::string(GetPelkUnlockCode().GetString()); }, GetBuiltInPelkUnlockCode()},
        {"CodeUpdateOverride1", "Code one",
         [](CSettingsSet&) { return std::string(GetCodeUpdateOverrideCode(0).GetString()); },
         GetBuiltInCodeUpdateOverrideCode(0)},
        {"CodeUpdateOverride4", "Code four",
         [](CSettingsSet&) { return std::string(GetCodeUpdateOverrideCode(3).GetString()); },
         GetBuiltInCodeUpdateOverrideCode(3)},
    };
    return secrets;
}

class SecretsFileTest : public ::testing::Test {
protected:
    void TearDown() override { RestoreBuiltInSecrets(); }

    void StoreSetting(const std::string& value)
    {
        ASSERT_TRUE(
            WritePrivateProfileString("General", "SecretsFile", value.c_str(), MakeExeNamedFilePath("INI").c_str()));
    }

    void WriteSecretsFile(const std::string& text, mode_t mode)
    {
        CCoreTempDir::WriteFile(SecretsPath(), text);
        ASSERT_EQ(::chmod(SecretsPath().c_str(), mode), 0);
    }

    std::string SecretsPath() const { return home.Path("secrets"); }

    // Every secret is the value expected of it: the stored one for the key
    // named, the built-in one for the others.
    void ExpectSecrets(CSettingsSet& settings, const char* storedKey) const
    {
        for (const Secret& secret : Secrets()) {
            const bool stored = storedKey != nullptr && std::string(storedKey) == secret.key;
            EXPECT_EQ(secret.inUse(settings), stored ? secret.storedValue : secret.builtIn) << secret.key;
        }
    }

    // The messages the user saw about the secrets file.
    std::vector<std::string> SecretsMessages() const
    {
        std::vector<std::string> told;
        for (const std::string& box : home.shell.boxes)
            if (box.find("secrets file") != std::string::npos)
                told.push_back(box);
        return told;
    }

    // Neither the log nor a message box holds a secret.
    void ExpectNoSecretShown() const
    {
        for (const Secret& secret : Secrets()) {
            EXPECT_EQ(home.Log().find(secret.storedValue), std::string::npos) << secret.key;
            for (const std::string& box : home.shell.boxes)
                EXPECT_EQ(box.find(secret.storedValue), std::string::npos) << secret.key;
        }
    }

    CSettingsTestHome home;
};

TEST_F(SecretsFileTest, EachSecretIsTheBuiltInOneTheStoredOneOrRefusedWhenOthersMayReadTheFile)
{
    struct Case {
        const char* what;
        bool named;  // the settings name the secrets file
        mode_t mode; // of the secrets file
        bool applied;
    };
    const Case cases[] = {
        {"no file named", false, 0600, false},
        {"owner alone", true, 0600, true},
        {"readable by others", true, 0644, false},
        {"writable by its group", true, 0620, false},
    };
    for (const Secret& secret : Secrets()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(secret.key) + ", " + c.what);
            const std::string line = std::string(secret.key) + "=" + secret.storedValue + "\n";
            ASSERT_NO_FATAL_FAILURE(WriteSecretsFile(line, c.mode));
            ASSERT_NO_FATAL_FAILURE(StoreSetting(c.named ? "secrets" : ""));
            home.shell.boxes.clear();
            CSettingsSet settings;
            settings.StartUp();
            ExpectSecrets(settings, c.applied ? secret.key : nullptr);
            const std::vector<std::string> told = SecretsMessages();
            if (!c.named || c.applied) {
                EXPECT_TRUE(told.empty());
                continue;
            }
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(SecretsPath()), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("chmod 600"), std::string::npos) << told[0];
        }
        RestoreBuiltInSecrets();
    }
    EXPECT_NE(home.Log().find("chmod 600"), std::string::npos);
    ExpectNoSecretShown();
}

TEST_F(SecretsFileTest, AllSecretsFromOneFile)
{
    std::string text = "\r\n";
    for (const Secret& secret : Secrets())
        text += std::string(secret.key) + "=" + secret.storedValue + "\r\n\n";
    ASSERT_NO_FATAL_FAILURE(WriteSecretsFile(text, 0600));
    ASSERT_NO_FATAL_FAILURE(StoreSetting("secrets"));
    CSettingsSet settings;
    settings.StartUp();
    for (const Secret& secret : Secrets())
        EXPECT_EQ(secret.inUse(settings), secret.storedValue) << secret.key;
    EXPECT_TRUE(SecretsMessages().empty());
}

TEST_F(SecretsFileTest, AFileThatDoesNotReadChangesNoSecret)
{
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const std::string webLine = std::string("WebDBHostPassword=") + Secrets()[1].storedValue + "\n";
    const Case cases[] = {
        {"not Key=value", webLine + "mailbox secret\n", "line 2 that is not a Key=value line"},
        {"unknown key", "WebDBHostPasword=web=host secret\n", "line 1 that names no known secret"},
        {"repeated key", webLine + "\n" + webLine, "line 3 that sets WebDBHostPassword again"},
        {"short scramble key", webLine + "PasswordScrambleKey=00112233\n", "32 hexadecimal digits"},
        {"scramble key not hexadecimal", webLine + "PasswordScrambleKey=00112233445566778899aabbccddeegg\n",
         "32 hexadecimal digits"},
    };
    ASSERT_NO_FATAL_FAILURE(StoreSetting("secrets"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WriteSecretsFile(c.text, 0600));
        home.shell.boxes.clear();
        CSettingsSet settings;
        settings.StartUp();
        ExpectSecrets(settings, nullptr);
        const std::vector<std::string> told = SecretsMessages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(SecretsPath()), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    }
    ExpectNoSecretShown();
}

TEST_F(SecretsFileTest, ScrambleKeyIsInForceBeforeTheMainSettingsLoad)
{
    // An older build stored the SMTP password plain; the load scrambles it
    // with the key in force, and reading it back needs the same key.
    ASSERT_TRUE(WritePrivateProfileString("SMTP", "Password", "smtp plain", MakeExeNamedFilePath("INI").c_str()));
    ASSERT_NO_FATAL_FAILURE(WriteSecretsFile(std::string("PasswordScrambleKey=") + kCustomScrambleKey + "\n", 0600));
    ASSERT_NO_FATAL_FAILURE(StoreSetting("secrets"));
    CSettingsSet settings;
    settings.StartUp();
    EXPECT_EQ(settings.GetAppProfile().m_Password.GetPassword(), "smtp plain");
    EXPECT_EQ(SatelliteMailboxPassword(settings), Secrets()[2].builtIn);
}

} // namespace

// The override codes stand for their versions; a replaced code stands for
// its slot's version and the built-in one no longer does.
TEST(CodeUpdateOverrideCodes, CodesStandForTheirVersions)
{
    struct OverrideCase {
        const char* typed;
        BOOL found;
        DWORD version;
    };
    const OverrideCase cases[] = {
        {"VKT5093", TRUE, 40000},  {"VKT60418", TRUE, 50000}, {"VKT718263", TRUE, 60000},
        {"VKT8301957", TRUE, 60000}, {"vkt5093", FALSE, 0},    {" VKT5093", FALSE, 0},
        {"", FALSE, 0},              {"VKT509", FALSE, 0},
    };
    for (const auto& c : cases) {
        DWORD version = 0;
        EXPECT_EQ(FindCodeUpdateOverrideVersion(c.typed, version), c.found) << c.typed;
        EXPECT_EQ(version, c.version) << c.typed;
    }
    SetCodeUpdateOverrideCode(1, "Other 5");
    DWORD version = 0;
    EXPECT_TRUE(FindCodeUpdateOverrideVersion("Other 5", version));
    EXPECT_EQ(version, 50000u);
    EXPECT_FALSE(FindCodeUpdateOverrideVersion("VKT60418", version));
    RestoreBuiltInSecrets();
    EXPECT_TRUE(FindCodeUpdateOverrideVersion("VKT60418", version));
}
