// The enciphered files' pass phrases come from the settings at start-up:
// a pass-phrase file named in the settings file, or the built-in list.

#include "settings/CSettingsSet.h"
#include "settings/PassPhraseFile.h"

#include "SettingsTestHome.h"

#include "core/CCryptoBaseFile.h"
#include "core/ProgramPaths.h"
#include "platform/win/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const kPhraseFileText = "first private phrase\r\n\nsecond private phrase\n";
const std::vector<CString> kPhrases = {"first private phrase", "second private phrase"};

class PassPhraseFileTest : public ::testing::Test {
protected:
    void TearDown() override { CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases()); }

    void StoreSetting(const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileString("General", "PassPhraseFile", value, MakeExeNamedFilePath("INI").c_str()));
    }

    void WritePhraseFile(const std::string& path, const std::string& text, mode_t mode)
    {
        CCoreTempDir::WriteFile(path, text);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }

    // Neither the log nor a message box holds a phrase.
    void ExpectNoPhraseShown() const
    {
        for (const char* secret : {"private phrase", "Seven herons"}) {
            EXPECT_EQ(home.Log().find(secret), std::string::npos) << secret;
            for (const std::string& box : home.shell.boxes)
                EXPECT_EQ(box.find(secret), std::string::npos) << secret;
        }
    }

    CSettingsTestHome home;
};

TEST_F(PassPhraseFileTest, StoredFileEnciphersTheConfigurationFiles)
{
    std::filesystem::create_directories(home.Path("keys"));
    ASSERT_NO_FATAL_FAILURE(WritePhraseFile(home.Path("keys/phrases"), kPhraseFileText, 0600));
    ASSERT_NO_FATAL_FAILURE(StoreSetting("keys/phrases"));
    {
        CSettingsSet settings;
        settings.StartUp();
        EXPECT_EQ(CCryptoBaseFile::GetPassPhrases(), kPhrases);
        ASSERT_TRUE(settings.GetAppCfg().SetSupervisorPassword("kept"));
        ASSERT_TRUE(settings.SaveAtExit(FALSE));
    }
    // Only the stored phrases open what was written.
    CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases());
    EXPECT_FALSE(CAppCfg().Load());
    CCryptoBaseFile::SetPassPhrases(kPhrases);
    CAppCfg cfg;
    ASSERT_TRUE(cfg.Load());
    EXPECT_EQ(cfg.GetSupervisorPassword(), "kept");
    ExpectNoPhraseShown();
}

TEST_F(PassPhraseFileTest, UnusableFileLeavesTheBuiltInPhrasesWithTheReason)
{
    struct Case {
        const char* what;
        const char* text; // nullptr: no file
        mode_t mode;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, 0600, "cannot be opened"},
        {"readable by its group", kPhraseFileText, 0640, "others than its owner"},
        {"writable by anyone", kPhraseFileText, 0602, "others than its owner"},
        {"no phrase", "\r\n\n", 0600, "holds no pass phrase"},
    };
    const std::string path = home.Path("phrases");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.text != nullptr) {
            ASSERT_NO_FATAL_FAILURE(WritePhraseFile(path, c.text, c.mode));
        }
        ASSERT_NO_FATAL_FAILURE(StoreSetting(path.c_str()));
        CCryptoBaseFile::SetPassPhrases(kPhrases);
        home.shell.boxes.clear();
        CSettingsSet settings;
        settings.StartUp();
        EXPECT_EQ(CCryptoBaseFile::GetPassPhrases(), CCryptoBaseFile::GetDefaultPassPhrases());
        std::vector<std::string> told;
        for (const std::string& box : home.shell.boxes)
            if (box.find("pass phrases") != std::string::npos)
                told.push_back(box);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(path), std::string::npos);
        EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
        EXPECT_NE(home.Log().find(c.reason), std::string::npos);
    }
    ExpectNoPhraseShown();
}

TEST_F(PassPhraseFileTest, AFolderIsNoPhraseFile)
{
    std::vector<CString> phrases = kPhrases;
    CString error;
    EXPECT_FALSE(ReadPassPhraseFile(home.dir.Path().c_str(), phrases, error));
    EXPECT_EQ(phrases, kPhrases);
    EXPECT_NE(std::string(error).find("not a regular file"), std::string::npos) << error;
}

TEST_F(PassPhraseFileTest, WithoutTheSettingTheBuiltInPhrasesApply)
{
    CCryptoBaseFile::SetPassPhrases(kPhrases);
    CSettingsSet settings;
    settings.StartUp();
    EXPECT_EQ(CCryptoBaseFile::GetPassPhrases(), CCryptoBaseFile::GetDefaultPassPhrases());
}

} // namespace
