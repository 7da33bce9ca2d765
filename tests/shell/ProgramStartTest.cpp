// The quorix program and its launcher, started as a user starts them: the
// command line, the exit codes and messages, and where the log lands.

#include "platform/win/CFileLock.h"
#include "shell/CInstanceChannel.h"
#include "shell/ProgramOptions.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kProgramStartProgram = QUORIX_BIN_DIR "/quorix";
const std::string kLauncher = QUORIX_BIN_DIR "/_quorix";
const std::string kProgramStartVersionLine = "quorix " QUORIX_VERSION "\n";
const char* const kStartBanner = "============ A p p l i c a t i o n   S T A R T =============";
const char* const kStopBanner = "------------  A p p l i c a t i o n   S T O P  -------------";

bool ProgramStartContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A program folder that holds the shipped data, as the build's bin folder does.
void CopyShippedData(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::copy(QUORIX_SOURCE_DIR "/resources", folder, fs::copy_options::recursive);
}

// The program on its own in a folder of the test, without the shipped data
// the build keeps beside it: a second name of the same file where the file
// system allows one, else a copy.
fs::path ProgramWithoutData(const fs::path& folder)
{
    fs::create_directories(folder);
    const fs::path program = folder / "quorix";
    std::error_code ec;
    fs::create_hard_link(kProgramStartProgram, program, ec);
    if (ec)
        fs::copy_file(kProgramStartProgram, program);
    return program;
}

// A script called quorix that is not the program.
void WriteImpostor(const fs::path& folder)
{
    fs::path script = folder / "quorix";
    WriteWholeFile(script, "#!/bin/sh\necho impostor\nexit 42\n");
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

class ProgramStartTest : public ::testing::Test {
protected:
    TestFolder tmp;
    fs::path home = tmp.Make("home");
    fs::path cwd = tmp.Make("cwd");

    // Qt's own warnings about the screenless platform are not the
    // program's output.
    ProgramResult Run(const std::string& program, std::vector<std::string> args)
    {
        return RunProgram({program, QuittingAfterStart(std::move(args)), "", cwd.string(),
                           {{"QUORIX_HOME", home.string()}, {"QT_LOGGING_RULES", "default.warning=false"}}});
    }
    std::string Log() const { return ReadWholeFile(home / "quorix.log"); }
};

TEST(ProgramOptions, WordsAfterOurOptionsGoToTheApplicationInOrder)
{
    const char* argv[] = {"quorix", "/sim", "-nodoc", "--", "--version", "Lake.qpr"};
    ProgramOptions options = ParseProgramOptions(6, argv);
    EXPECT_EQ(options.action, ProgramOptions::Action::Start);
    EXPECT_EQ(options.words, (std::vector<std::string>{"/sim", "-nodoc", "--version", "Lake.qpr"}));
}

TEST_F(ProgramStartTest, CommandLine)
{
    CopyShippedData(home);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> outHas; // an empty list: no output at all
        std::vector<std::string> errHas; // likewise
        bool starts;                     // the application started and logged
    };
    const Case cases[] = {
        {{"--version"}, 0, {kProgramStartVersionLine}, {}, false},
        {{"--help"}, 0, {"Usage: quorix [OPTION]...", "--version", "QUORIX_HOME", "quorix.log"}, {}, false},
        {{"--help", "--version"}, 0, {"Usage: quorix"}, {}, false},
        {{"--bogus"}, 2, {}, {"quorix: unrecognized option '--bogus'\n", "Try 'quorix --help'"}, false},
        // A refused option ends the program wherever it stands.
        {{"--version", "--bogus"}, 2, {}, {"unrecognized option '--bogus'"}, false},
        {{"/sim", "--help=x"}, 2, {}, {"unrecognized option '--help=x'"}, false},
        {{}, 0, {}, {}, true},
        // The named project is missing: its message box, answered by the
        // program itself without a screen, lands on stderr, and a scripted
        // start says so in its exit code.
        {{"/sim", "-nodoc", "/p45", "Lake.qpr"}, 3, {}, {"Failed to open document.", "Lake.qpr"}, true},
        {{"--", "--version"}, 0, {}, {}, true},
    };
    for (const Case& c : cases) {
        std::string label = "quorix";
        for (const std::string& arg : c.args)
            label += " " + arg;
        fs::remove(home / "quorix.log");
        ProgramResult result = Run(kProgramStartProgram, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.err;
        if (c.outHas.empty()) {
            EXPECT_EQ(result.out, "") << label;
        }
        if (c.errHas.empty()) {
            EXPECT_EQ(result.err, "") << label;
        }
        for (const std::string& part : c.outHas)
            EXPECT_TRUE(ProgramStartContains(result.out, part)) << label << ": no \"" << part << "\" in\n" << result.out;
        for (const std::string& part : c.errHas)
            EXPECT_TRUE(ProgramStartContains(result.err, part)) << label << ": no \"" << part << "\" in\n" << result.err;
        EXPECT_EQ(fs::exists(home / "quorix.log"), c.starts) << label;
    }
    EXPECT_EQ(Run(kProgramStartProgram, {"--version"}).out, kProgramStartVersionLine);
}

TEST_F(ProgramStartTest, LogLandsInTheProgramFolderNotTheCurrentFolder)
{
    CopyShippedData(home);
    ProgramResult result = Run(kProgramStartProgram, {});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string log = Log();
    EXPECT_TRUE(ProgramStartContains(log, kStartBanner)) << log;
    EXPECT_TRUE(ProgramStartContains(log, kStopBanner)) << log;
    EXPECT_TRUE(fs::is_empty(cwd));
    EXPECT_TRUE(fs::is_directory(home / "~tmp"));

    // A second run appends.
    ASSERT_EQ(Run(kProgramStartProgram, {}).exitCode, 0);
    std::string twice = Log();
    EXPECT_EQ(twice.substr(0, log.size()), log);
    EXPECT_GT(twice.size(), log.size());
}

// The supervisor password handed over in the environment is not left in
// the process's environment for every user of the machine to read.
TEST_F(ProgramStartTest, SupervisorPasswordFromTheEnvironmentIsBlankedOnceRead)
{
    CopyShippedData(home);
    const std::string password = "Harbour-Lock-7731";
    CScopedEnv programFolder("QUORIX_HOME", home.string());
    CScopedEnv supervisor("QUORIX_SUPERVISOR_PASSWORD", password);
    CChildProcess program;
    std::string error;
    ASSERT_TRUE(program.Start({kProgramStartProgram, "/nodoc"}, (tmp.Path() / "quorix.out").string(), SIGKILL, "",
                              error))
        << error;
    const std::string environ = "/proc/" + std::to_string(program.Pid()) + "/environ";
    const auto started = [&] { return ProgramStartContains(Log(), kStartBanner) && program.IsRunning(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(started() && !ProgramStartContains(ReadWholeFile(environ), password)) &&
           std::chrono::steady_clock::now() < deadline)
        PauseBriefly();
    ASSERT_TRUE(started()) << ReadWholeFile(tmp.Path() / "quorix.out");
    EXPECT_FALSE(ProgramStartContains(ReadWholeFile(environ), password));
    EXPECT_TRUE(program.Stop(SIGTERM, 30000));
}

TEST_F(ProgramStartTest, StartupFailuresEndWithTheirMessage)
{
    struct Case {
        const char* name;
        void (*arrange)(const fs::path& home);
        int exitCode;
        const char* errHas;
        const char* logHas; // null: no log is expected
    };
    // The program finds no shipped data but in its program folder.
    const std::string program = ProgramWithoutData(tmp.Path() / "bare").string();
    const Case cases[] = {
        {"no device library", [](const fs::path&) {}, 1, "quorix: Fail to load device library.\n",
         "Fail to load device library."},
        {"no 4-20 mA library",
         [](const fs::path& h) {
             CopyShippedData(h);
             fs::remove(h / "DEVLIB/_420MADEVLIB.DES");
         },
         1, "quorix: Fail to load 4-20 ma device library.\n", "Fail to load 4-20 ma device library."},
        {"unparsable device library",
         [](const fs::path& h) {
             CopyShippedData(h);
             WriteWholeFile(h / "DEVLIB/_DEVLIB.XML", "<not closed");
         },
         1, "quorix: Fail to load device library.\n", "Fail to load device library."},
        {"no dialogs",
         [](const fs::path& h) {
             CopyShippedData(h);
             fs::remove_all(h / "dialogs");
         },
         1, "quorix: Fail to load the program's resources.\n", "dialogs: no such folder"},
        {"broken string file",
         [](const fs::path& h) {
             CopyShippedData(h);
             WriteWholeFile(h / "strings/Shell.json", "{");
         },
         1, "strings/Shell.json: not JSON", "Fail to load the program's resources."},
        // The log cannot be written: the program says so and goes on.
        {"log is a folder",
         [](const fs::path& h) {
             CopyShippedData(h);
             fs::create_directories(h / "quorix.log");
         },
         0, "cannot write the log file", nullptr},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        home = folder.Make("home");
        c.arrange(home);
        ProgramResult result = Run(program, {});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        EXPECT_TRUE(ProgramStartContains(result.err, c.errHas)) << c.name << ": " << result.err;
        if (c.logHas != nullptr) {
            std::string log = Log();
            EXPECT_TRUE(ProgramStartContains(log, kStartBanner)) << c.name;
            EXPECT_TRUE(ProgramStartContains(log, c.logHas)) << c.name << ": " << log;
            EXPECT_FALSE(ProgramStartContains(log, kStopBanner)) << c.name;
        }
    }
}

TEST_F(ProgramStartTest, BuildTreeProgramFindsItsDataWithAnEmptyProgramFolder)
{
    // QUORIX_HOME names a new, empty folder: the shipped data the build
    // keeps beside the program is read from there, and the sample is copied.
    home = tmp.Path() / "new-home";
    ProgramResult result = Run(kProgramStartProgram, {});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(ProgramStartContains(Log(), kStartBanner));
    EXPECT_TRUE(ProgramStartContains(Log(), kStopBanner));
    EXPECT_FALSE(fs::exists(home / "DEVLIB"));
    EXPECT_TRUE(fs::is_regular_file(home / "Users/Sample1.qpr"));
}

TEST_F(ProgramStartTest, ProgramFolderThatCannotBeMadeEndsStartup)
{
    WriteWholeFile(tmp.Path() / "plain-file", "not a folder");
    home = tmp.Path() / "plain-file" / "home";
    ProgramResult result = Run(kProgramStartProgram, {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(ProgramStartContains(result.err, "quorix: Fail creating log file.  You must have 'write' access to Quorix main "
                                      "folder and subfolder.\n"))
        << result.err;
}

TEST_F(ProgramStartTest, LauncherStartsTheProgramBesideItself)
{
    // An impostor in the current folder and first on PATH is never started.
    WriteImpostor(cwd);
    ProgramResult result = RunProgram({kLauncher, {"--version"}, "", cwd.string(),
                                       {{"QUORIX_HOME", home.string()}, {"PATH", cwd.string()}}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kProgramStartVersionLine);

    // Started through a link in another folder, next to an impostor: the
    // launcher's real folder counts, not the one argv[0] names.
    fs::path links = tmp.Make("links");
    WriteImpostor(links);
    fs::create_symlink(kLauncher, links / "_quorix");
    result = RunProgram({(links / "_quorix").string(), {"--version"}, (links / "_quorix").string(), cwd.string(),
                         {{"QUORIX_HOME", home.string()}}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kProgramStartVersionLine);

    // Arguments and the exit code pass through.
    result = Run(kLauncher, {"--bogus"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(ProgramStartContains(result.err, "quorix: unrecognized option '--bogus'")) << result.err;
}

TEST_F(ProgramStartTest, LauncherWithoutTheProgramSaysSo)
{
    fs::path lonely = tmp.Make("lonely");
    fs::copy_file(kLauncher, lonely / "_quorix");
    WriteImpostor(cwd);
    ProgramResult result = RunProgram({(lonely / "_quorix").string(), {}, "", cwd.string(), {{"PATH", cwd.string()}}});
    EXPECT_EQ(result.exitCode, 127);
    EXPECT_TRUE(ProgramStartContains(result.err, "_quorix: cannot start '" + (lonely / "quorix").string() + "'")) << result.err;
    EXPECT_EQ(result.out, "");
}

} // namespace

// ---------------------------------------------------------------------------
// Copies of the program on one program folder

namespace {

// Every file of the folder with its size and time of change, the log aside.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> FilesBesideTheLog(const fs::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "quorix.log")
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A project lock some copy holds in the program folder's temporary folder.
bool AProjectIsOpen(const fs::path& home)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(home / "~tmp", ec))
        if (entry.path().filename().string().rfind("project-", 0) == 0 && CFileLock::IsHeld(entry.path().string()))
            return true;
    return false;
}

class InstanceLimitTest : public ProgramStartTest {
protected:
    void SetUp() override
    {
        CopyShippedData(home);
        // The start-time project comes from /o only.
        WriteWholeFile(home / "quorix.INI", "[General]\nReloadFileOnOpen=0\n");
        CScopedEnv programFolder("QUORIX_HOME", home.string());
        std::string error;
        ASSERT_TRUE(first.Start({kProgramStartProgram, "/nodoc"}, (tmp.Path() / "first.out").string(), SIGKILL, "",
                                error))
            << error;
        // Started once its main window listens for files.
        const CString channel = CInstanceChannel::NameForProgramFolder((home.string() + "/").c_str());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!CInstanceChannel::IsAnswering(channel) && first.IsRunning() &&
               std::chrono::steady_clock::now() < deadline)
            PauseBriefly();
        ASSERT_TRUE(CInstanceChannel::IsAnswering(channel)) << ReadWholeFile(tmp.Path() / "first.out");
    }
    void TearDown() override { EXPECT_TRUE(first.Stop(SIGTERM, 30000)); }

    CChildProcess first;
};

} // namespace

// With a copy running, a second one starts only when its i<N> allows two
// or switches the limit off. One over the limit says why, in its message
// and in the running copy's log, and writes nothing else.
TEST_F(InstanceLimitTest, ASecondCopyStartsOnlyWhenItsLimitAllows)
{
    struct Case {
        std::vector<std::string> args;
        bool refused;
    };
    const Case cases[] = {
        {{"/nodoc"}, true}, {{"/nodoc", "/i1"}, true}, {{"/nodoc", "/i2"}, false},
        {{"/nodoc", "/i0"}, false}, {{"/nodoc", "/i"}, false}, {{"/nodoc", "/i-3"}, false},
    };
    const std::string refusal = "Max instances allow = 1;current number of intances = 2";
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.args);
        const auto filesBefore = FilesBesideTheLog(home);
        const std::string logBefore = Log();
        ProgramResult result = Run(kProgramStartProgram, c.args);
        EXPECT_TRUE(first.IsRunning()) << label;
        const std::string added = Log().substr(std::min(logBefore.size(), Log().size()));
        if (!c.refused) {
            EXPECT_EQ(result.exitCode, 0) << label << "\n" << result.err;
            EXPECT_TRUE(ProgramStartContains(added, kStartBanner)) << label;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << label;
        EXPECT_EQ(CountOf(result.err, refusal), 1u) << label << "\n" << result.err;
        EXPECT_TRUE(ProgramStartContains(added, refusal)) << label << "\n" << added;
        EXPECT_FALSE(ProgramStartContains(added, kStartBanner)) << label;
        EXPECT_FALSE(ProgramStartContains(added, kStopBanner)) << label;
        EXPECT_EQ(FilesBesideTheLog(home), filesBefore) << label;
    }
}

// Copies count one another whatever their own limit: the second of three
// copies started with i3 is counted by a third started with i2.
TEST_F(InstanceLimitTest, EveryRunningCopyIsCounted)
{
    CScopedEnv programFolder("QUORIX_HOME", home.string());
    CChildProcess second;
    std::string error;
    ASSERT_TRUE(second.Start({kProgramStartProgram, "/nodoc", "/i0"}, (tmp.Path() / "second.out").string(), SIGKILL,
                             "", error))
        << error;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CountOf(Log(), kStartBanner) < 2 && second.IsRunning() && std::chrono::steady_clock::now() < deadline)
        PauseBriefly();
    ASSERT_EQ(CountOf(Log(), kStartBanner), 2u) << ReadWholeFile(tmp.Path() / "second.out");

    ProgramResult third = Run(kProgramStartProgram, {"/nodoc", "/i2"});
    EXPECT_EQ(third.exitCode, 1);
    EXPECT_TRUE(ProgramStartContains(third.err, "Max instances allow = 2;current number of intances = 3")) << third.err;
    EXPECT_EQ(Run(kProgramStartProgram, {"/nodoc", "/i3"}).exitCode, 0);
    EXPECT_TRUE(second.Stop(SIGTERM, 30000));
    // The second's place is free again.
    EXPECT_EQ(Run(kProgramStartProgram, {"/nodoc", "/i2"}).exitCode, 0);
}

// A copy started with a file still hands it to the running one, limit or
// not; and a copy that i2 lets start cannot open the project the first
// one has open, so the two never interrogate its devices nor write its
// data files both.
TEST_F(InstanceLimitTest, AFileGoesToTheRunningCopyAndItsProjectStaysItsOwn)
{
    const fs::path project = home / "Users" / "Sample1.qpr";
    ASSERT_TRUE(fs::exists(project));
    ProgramResult handing = Run(kProgramStartProgram, {project.string()});
    EXPECT_EQ(handing.exitCode, 0) << handing.err;
    EXPECT_FALSE(ProgramStartContains(handing.err, "Max instances")) << handing.err;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!AProjectIsOpen(home) && std::chrono::steady_clock::now() < deadline)
        PauseBriefly();
    ASSERT_TRUE(AProjectIsOpen(home)) << Log();

    ProgramResult second = Run(kProgramStartProgram, {"/i2", "/o" + project.string()});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(ProgramStartContains(second.err, "The project '" + project.string() +
                                                      "' is open in another copy of Quorix."))
        << second.err;
    EXPECT_TRUE(first.IsRunning());
}
