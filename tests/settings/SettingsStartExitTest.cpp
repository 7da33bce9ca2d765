// A headless start and exit in a throw-away program folder: every settings
// file is written, compared with the golden copies under
// tests/fixtures/settings (the program folder written as "@HOME@/"), and
// read back. QUORIX_UPDATE_GOLDEN=1 rewrites the golden copies instead.

#include "settings/CSettingsSet.h"
#include "settings/FirmwareHistory.h"

#include "SettingsTestHome.h"
#include "tests/support/SystemTempFolder.h"

#include "comm/CommSettings.h"
#include "comm/KorvaneSettings.h"
#include "comm/OrraSettings.h"
#include "platform/win/PrivateProfile.h"
#include "core/ProgramPaths.h"
#include "platform/win/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kGoldenDir = std::string(QUORIX_FIXTURES_DIR) + "/settings/";

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The deciphered lines of an enciphered configuration file, one per line.
std::string DecipheredText(const CString& path, DWORD magic)
{
    CCryptoBaseFile file(path);
    file.SetMagicWords(CCryptoBaseFile::MagicKorv, magic);
    if (!file.OpenFile(CBaseFile::OpenRead))
        return "<unreadable>";
    std::string text;
    char line[CBaseFile::LineBufferSize];
    while (file.ReadLine(line, sizeof line, ';'))
        text += std::string(line) + "\n";
    file.Close();
    return text;
}

class SettingsStartExitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(home.Path("System"));
        std::filesystem::copy_file(std::string(QUORIX_SOURCE_DIR) + "/resources/Alarmo.pal", home.Path("Alarmo.pal"));
    }
    void TearDown() override
    {
        SetCommSettings(nullptr);
        SetKorvaneSettings(nullptr);
        SetOrraSettings(nullptr);
        SetSondeSettings(nullptr);
        SetSettingsServices(nullptr);
    }

    // Start-up as the program does it.
    void Start(CSettingsSet& settings) { settings.StartUp(); }

    // Every file the settings write, by golden name, as comparable text.
    std::vector<std::pair<std::string, std::string>> WrittenFiles() const
    {
        auto plain = [&](const std::string& path) {
            return Replace(CCoreTempDir::ReadFile(path), home.dir.Path(), "@HOME@/");
        };
        return {
            {"settings.INI", plain(MakeExeNamedFilePath("INI"))},
            {"settings.CDINI", plain(MakeExeNamedFilePath("CDINI"))},
            {"persist.ini", plain(home.Path("persist.ini"))},
            {"timing.ini", plain(home.Path("timing.ini"))},
            {"firmware.ini", plain(home.Path("firmware.ini"))},
            {"_quorix.qcf.txt", DecipheredText(CAppCfg::GetConfigPath(), CCryptoBaseFile::MagicAppCfg)},
            {"_quorix.qrd.txt", DecipheredText(CIridiumCfg::GetConfigPath(), CCryptoBaseFile::MagicIridiumCfg)},
        };
    }

    // Some tests run the program as an unprivileged user, who must reach
    // the program folder wherever the build tree lies.
    CSettingsTestHome home{SystemTempFolder()};
};

TEST_F(SettingsStartExitTest, FirstStartAndExitWriteTheGoldenFilesAndReadThemBack)
{
    {
        CSettingsSet settings;
        Start(settings);
        ASSERT_TRUE(settings.SaveAtExit(FALSE));
        // The two files only their own features write.
        ASSERT_TRUE(settings.GetAppProfile().SaveCommTiming(nullptr));
        CDWordRecord record;
        for (int i = 0; i < CDWordRecord::NumFields; ++i)
            record.m_dwField[i] = static_cast<DWORD>(i);
        ASSERT_TRUE(AppendFirmwareUpdate(record));
        ASSERT_TRUE(WriteCurrentFirmwareUpdate(record));
    }
    EXPECT_TRUE(home.shell.boxes.empty()) << home.shell.boxes.front();
    std::vector<std::pair<std::string, std::string>> first = WrittenFiles();

    const char* update = std::getenv("QUORIX_UPDATE_GOLDEN");
    for (const auto& [name, text] : first) {
        if (update != nullptr && std::string(update) == "1") {
            CCoreTempDir::WriteFile(kGoldenDir + name, text);
            continue;
        }
        EXPECT_EQ(text, CCoreTempDir::ReadFile(kGoldenDir + name)) << name;
    }

    // A second start reads every value back and the next exit writes the
    // same files again.
    {
        CSettingsSet settings;
        Start(settings);
        EXPECT_EQ(settings.GetAppProfile().m_nDefaultIPPort, 500);
        EXPECT_NE(settings.GetAppProfile().GetPalette(), nullptr);
        EXPECT_NE(settings.GetCustViewProfile().GetPalette(), nullptr);
        EXPECT_EQ(settings.GetAppCfg().GetWebDBHosts().GetSize(), 2);
        ASSERT_TRUE(settings.SaveAtExit(FALSE));
    }
    EXPECT_EQ(WrittenFiles(), first);
}

TEST_F(SettingsStartExitTest, TheCommunicationLayerReadsTheLoadedSettings)
{
    std::string ini = MakeExeNamedFilePath("INI");
    ASSERT_TRUE(WritePrivateProfileString("General", "DefaultIPPort", "4001", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("General", "HostAddress", "7", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("General", "NumPelkRetry", "0", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("General", "ReducePelkRetry", "0", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Device", "DefaultHW4RxCharTimeoutMs", "333", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("DevSonde", "Direct", "9 9", home.Path("timing.ini").c_str()));
    CSettingsSet settings;
    Start(settings);
    EXPECT_EQ(GetCommSettings().GetDefaultIPPort(), 4001);
    EXPECT_EQ(GetKorvaneSettings().GetHostAddress(), 7);
    EXPECT_EQ(GetKorvaneSettings().GetNumPelkTries(), 5);
    EXPECT_EQ(GetKorvaneSettings().GetDefaultHW4RxCharTimeoutMs(), 333);
    CCommTiming record = GetKorvaneSettings().GetTimingRecord(2, 0);
    EXPECT_EQ(record.GetValue(1), 9);
    EXPECT_EQ(record.GetValue(2), 751);
    EXPECT_EQ(GetKorvaneSettings().GetTimingRecord(40, 0).GetValue(2), 751);
    EXPECT_EQ(&GetSondeSettings(), &settings.GetSondeSettings());
    EXPECT_TRUE(GetSondeSettings().IsSendESCToSonde());
    // New hops of the persistent state take the TCP port of the settings.
    EXPECT_EQ(settings.GetPersistProfile().m_CommConnections.GetAt(28)->GetIPPort(), 4001);
}

TEST_F(SettingsStartExitTest, LoggerOptionsComeFromTheFileOrTheOneDefault)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> device; // [Device] keys
        int eraseTiming;
        BOOL singleRecord;
        int slaveMode;
        BOOL diagnosticMode;
    };
    const Case cases[] = {
        {"built-in", {}, COrraSettings::DefaultErasePelkFlashTiming, FALSE, 0, FALSE},
        {"stored",
         {{"ErasePelkFlashTiming", "3"}, {"AlwaysProgSinglePelkRec", "1"}, {"SlavePelkMeasMode", "1"}},
         3,
         TRUE,
         1,
         FALSE},
    };
    // The layer's own default, for a program that registered nothing, is the
    // same as the settings file's.
    EXPECT_EQ(GetOrraSettings().GetErasePelkFlashTiming(), 20);
    std::string ini = MakeExeNamedFilePath("INI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ini);
        for (const auto& [key, value] : c.device)
            ASSERT_TRUE(WritePrivateProfileString("Device", key, value, ini.c_str()));
        CSettingsSet settings;
        Start(settings);
        COrraSettings& orra = GetOrraSettings();
        EXPECT_EQ(&orra, &settings.GetOrraSettings());
        EXPECT_EQ(orra.GetErasePelkFlashTiming(), c.eraseTiming);
        EXPECT_EQ(orra.IsAlwaysProgSinglePelkRec(), c.singleRecord);
        EXPECT_EQ(orra.GetSlavePelkMeasMode(), c.slaveMode);
        EXPECT_EQ(orra.IsDiagnosticMode(), c.diagnosticMode);
    }
}

TEST_F(SettingsStartExitTest, TheSatelliteMailboxComesFromItsConfigurationFile)
{
    CSettingsSet settings;
    Start(settings);
    CIridiumCfg& cfg = settings.GetIridiumCfg();
    cfg.SetServerType(1);
    ASSERT_TRUE(cfg.SetCustomServer("pop.example.net"));
    cfg.SetCustomPort(995);
    ASSERT_TRUE(cfg.SetCustomUser("sbd"));
    ASSERT_TRUE(cfg.SetCustomPassword("box secret"));
    CString server, user, password;
    int nPort = 0;
    ASSERT_TRUE(GetOrraSettings().GetSatelliteMailbox(server, nPort, user, password));
    EXPECT_EQ(server, "pop.example.net");
    EXPECT_EQ(nPort, 995);
    EXPECT_EQ(user, "sbd");
    EXPECT_EQ(password, "box secret");

    ASSERT_TRUE(cfg.SetCustomServer(""));
    EXPECT_FALSE(GetOrraSettings().GetSatelliteMailbox(server, nPort, user, password));
}

TEST_F(SettingsStartExitTest, APaletteThatDoesNotLoadIsReportedOnce)
{
    struct Case {
        const char* what;
        std::optional<std::string> content; // none: no file
        std::vector<std::string> boxes;
        bool loaded;
    };
    const std::string shipped = CCoreTempDir::ReadFile(home.Path("Alarmo.pal"));
    const Case cases[] = {
        {"missing", std::nullopt, {"Unable to open palette."}, false},
        {"not a palette", std::string("RIFF\x04\x00\x00\x00WAVE", 12), {"Unable to load palette."}, false},
        {"shipped", shipped, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(home.Path("Alarmo.pal"));
        if (c.content)
            CCoreTempDir::WriteFile(home.Path("Alarmo.pal"), *c.content);
        home.shell.boxes.clear();
        CSettingsSet settings;
        Start(settings);
        EXPECT_EQ(home.shell.boxes, c.boxes);
        EXPECT_EQ(settings.GetAppProfile().GetPalette() != nullptr, c.loaded);
        EXPECT_EQ(settings.GetCustViewProfile().GetPalette() != nullptr, c.loaded);
    }
    // The second load's failure still reaches the log file.
    EXPECT_NE(home.Log().find("Unable to open palette. (" + home.Path("Alarmo.pal") + ")"), std::string::npos);
}

TEST_F(SettingsStartExitTest, ShutDownLeavesNoRegistrationBehind)
{
    {
        CSettingsSet settings;
        Start(settings);
        ASSERT_TRUE(HasSettingsServices());
        ASSERT_EQ(&GetKorvaneSettings(), &settings.GetKorvaneSettings());
    }
    EXPECT_FALSE(HasSettingsServices());
    // The defaults answer again.
    EXPECT_EQ(GetCommSettings().GetDefaultIPPort(), CCommSettings::DefaultIPPortDefault);
    EXPECT_EQ(GetKorvaneSettings().GetHostAddress(), CKorvaneSettings::DefaultHostAddress);
    EXPECT_EQ(GetOrraSettings().GetErasePelkFlashTiming(), COrraSettings::DefaultErasePelkFlashTiming);
    EXPECT_TRUE(GetSondeSettings().IsSendESCToSonde());

    // Another owner's registration outlives this object.
    CSettingsSet owner;
    Start(owner);
    {
        CSettingsSet other;
        other.ShutDown();
    }
    EXPECT_EQ(&GetOrraSettings(), &owner.GetOrraSettings());
    EXPECT_EQ(&GetSettingsServices(), &owner);
}

TEST_F(SettingsStartExitTest, ReportOnlyModeSavesNothing)
{
    CSettingsSet settings;
    Start(settings);
    settings.GetAppProfile().m_nAppSkin = 3;
    ASSERT_TRUE(settings.SaveAtExit(TRUE));
    EXPECT_FALSE(FileExists(MakeExeNamedPath("INI")));
    EXPECT_FALSE(FileExists(CAppCfg::GetConfigPath()));
}

TEST_F(SettingsStartExitTest, CorruptFilesGiveDefaultsAndOnlyThePlainOnesAreRewrittenByTheNextExit)
{
    std::string binary;
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 37) & 0xFF);
    CCoreTempDir::WriteFile(MakeExeNamedFilePath("INI"), "[General]\nAppSkin=2\n" + binary + "\n[Client]\nPORTNUM=x\n");
    CCoreTempDir::WriteFile(home.Path("persist.ini"), binary);
    CCoreTempDir::WriteFile(CAppCfg::GetConfigPath().GetString(), binary);
    CCoreTempDir::WriteFile(CIridiumCfg::GetConfigPath().GetString(), "");
    {
        CSettingsSet settings;
        Start(settings);
        EXPECT_EQ(settings.GetAppProfile().m_nAppSkin, 2);
        EXPECT_EQ(settings.GetAppProfile().m_nPORTNUM, 0);
        EXPECT_EQ(settings.GetPersistProfile().m_PortList.GetSize(), 5);
        EXPECT_EQ(settings.GetAppCfg().GetSupervisorPassword(), "");
        EXPECT_EQ(settings.GetIridiumCfg().GetPort(), CIridiumCfg::Pop3Port);
        settings.GetAppProfile().m_nPORTNUM = 22703;
        // The plain files are rewritten whole; the enciphered ones, which
        // may hold what another pass phrase would open, are kept.
        EXPECT_FALSE(settings.SaveAtExit(FALSE));
        EXPECT_EQ(settings.GetSaveErrors().size(), 2u);
    }
    EXPECT_EQ(CCoreTempDir::ReadFile(CAppCfg::GetConfigPath().GetString()), binary);
    EXPECT_EQ(CCoreTempDir::ReadFile(CIridiumCfg::GetConfigPath().GetString()), "");
    CSettingsSet settings;
    Start(settings);
    EXPECT_EQ(settings.GetAppProfile().m_nAppSkin, 2);
    EXPECT_EQ(settings.GetAppProfile().m_nPORTNUM, 22703);
}

TEST_F(SettingsStartExitTest, AnEncipheredFileThatDoesNotLoadIsKeptByTheExitSave)
{
    struct Damage {
        const char* what;
        std::function<void(const std::string& path, const std::function<BOOL()>& save)> apply;
    };
    const Damage damages[] = {
        {"enciphered under a phrase not in the list",
         [](const std::string&, const std::function<BOOL()>& save) {
             ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases({"a phrase this program does not know"}));
             const BOOL bSaved = save();
             CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases());
             ASSERT_TRUE(bSaved);
         }},
        {"cut short",
         [](const std::string& path, const std::function<BOOL()>&) {
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }},
    };
    struct File {
        std::string path;
        std::function<BOOL()> save; // a changed file, as another program would write it
        std::function<BOOL()> load;
    };
    const File files[] = {
        {CAppCfg::GetConfigPath().GetString(),
         [] {
             CAppCfg cfg;
             return cfg.SetSupervisorPassword("the user's") && cfg.Save();
         },
         [] { return CAppCfg().Load(); }},
        {CIridiumCfg::GetConfigPath().GetString(),
         [] {
             CIridiumCfg cfg;
             return cfg.SetCustomServer("pop.users.example") && cfg.Save();
         },
         [] { return CIridiumCfg().Load(); }},
    };
    for (const File& file : files) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(file.path + ": " + damage.what);
            {
                CSettingsSet settings;
                Start(settings);
                ASSERT_TRUE(settings.SaveAtExit(FALSE));
            }
            ASSERT_NO_FATAL_FAILURE(damage.apply(file.path, file.save));
            const std::string bytes = CCoreTempDir::ReadFile(file.path);
            home.shell.boxes.clear();
            {
                CSettingsSet settings;
                Start(settings);
                ASSERT_TRUE(settings.GetAppCfg().SetSupervisorPassword("changed"));
                ASSERT_TRUE(settings.GetIridiumCfg().SetCustomServer("pop.changed.example"));
                EXPECT_FALSE(settings.SaveAtExit(FALSE));
                ASSERT_EQ(settings.GetSaveErrors().size(), 1u);
                const std::string error = settings.GetSaveErrors()[0].GetString();
                EXPECT_NE(error.find(file.path), std::string::npos) << error;
                EXPECT_NE(error.find("did not load"), std::string::npos) << error;
                ASSERT_EQ(home.shell.boxes.size(), 1u);
                EXPECT_NE(home.shell.boxes[0].find(error), std::string::npos);
            }
            EXPECT_EQ(CCoreTempDir::ReadFile(file.path), bytes);
            EXPECT_NE(home.Log().find(file.path + "' was not saved"), std::string::npos);
            // The other file was saved as usual.
            for (const File& other : files) {
                if (other.path != file.path) {
                    EXPECT_TRUE(other.load()) << other.path;
                }
            }
            std::filesystem::remove(file.path);
        }
    }
}

// Runs fn where the program folder cannot be written: as an unprivileged
// user in a child process when the tests run as root (root writes
// anywhere), else with the write permissions taken away. The child reports
// through its exit code.
int RunWithoutWriteAccess(const std::string& folder, const std::function<int()>& fn)
{
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
        int result = fn();
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        return result;
    }
    // The unprivileged user must still reach and read the folder.
    fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs fn where file cannot be read but its folder can be written: as an
// unprivileged user in a child process when the tests run as root (root
// reads anything), else with the file's permissions taken away. The child
// reports through its exit code.
int RunWithUnreadableFile(const std::string& folder, const std::string& file, const std::function<int()>& fn)
{
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
        fs::permissions(file, fs::perms::none);
        int result = fn();
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        return result;
    }
    if (::chown(file.c_str(), 0, 0) != 0)
        return -2;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path() != file)
            fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(SettingsStartExitTest, ASettingsFileThatCannotBeReadIsKeptByTheExitSave)
{
    for (const std::string& path : {MakeExeNamedFilePath("INI"), home.Path("persist.ini")}) {
        SCOPED_TRACE(path);
        {
            CSettingsSet settings;
            Start(settings);
            settings.GetAppProfile().m_nAppSkin = 2;
            settings.GetPersistProfile().m_nMfg = 3;
            ASSERT_TRUE(settings.SaveAtExit(FALSE));
        }
        const std::string bytes = CCoreTempDir::ReadFile(path);
        int result = RunWithUnreadableFile(home.dir.Path(), path, [&] {
            CSettingsSet settings;
            Start(settings);
            if (settings.SaveAtExit(FALSE))
                return 1;
            if (settings.GetSaveErrors().size() != 1)
                return 2;
            const std::string error = settings.GetSaveErrors()[0].GetString();
            return error.find(path) != std::string::npos && error.find("did not load") != std::string::npos ? 0 : 3;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(CCoreTempDir::ReadFile(path), bytes);
    }
}

TEST_F(SettingsStartExitTest, ReadOnlyFolderGivesAClearErrorAndKeepsTheOldFiles)
{
    CSettingsSet settings;
    Start(settings);
    ASSERT_TRUE(settings.SaveAtExit(FALSE));
    std::vector<std::pair<std::string, std::string>> before = WrittenFiles();
    std::string iniBytes = CCoreTempDir::ReadFile(MakeExeNamedFilePath("INI"));
    std::string qcfBytes = CCoreTempDir::ReadFile(CAppCfg::GetConfigPath().GetString());

    settings.GetAppProfile().m_nAppSkin = 3;
    ASSERT_TRUE(settings.GetAppCfg().SetSupervisorPassword("changed"));
    settings.GetPersistProfile().m_nMfg = 4;
    home.shell.boxes.clear();
    int result = RunWithoutWriteAccess(home.dir.Path(), [&] {
        if (settings.SaveAtExit(FALSE))
            return 1;
        if (home.shell.boxes.size() != 1)
            return 2;
        const std::string& box = home.shell.boxes[0];
        for (const char* part : {"_quorix.qcf", "_quorix.qrd", ".INI", "persist.ini", "not written"})
            if (box.find(part) == std::string::npos)
                return 3;
        if (box.find("changed") != std::string::npos)
            return 4;
        return settings.GetSaveErrors().size() == 5 ? 0 : 5;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(WrittenFiles(), before);
    EXPECT_EQ(CCoreTempDir::ReadFile(MakeExeNamedFilePath("INI")), iniBytes);
    EXPECT_EQ(CCoreTempDir::ReadFile(CAppCfg::GetConfigPath().GetString()), qcfBytes);
    // No temporary file is left beside the configuration files.
    for (const auto& entry : std::filesystem::directory_iterator(home.Path("System")))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

} // namespace
