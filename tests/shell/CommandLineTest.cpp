// The application's command line: every switch and prefixed parameter, the
// framework's own words, the modes the project services take from it, and
// the supervisor password from the switch, the environment or a prompt on a
// real terminal (a pseudo-terminal pair).

#include "core/CDebugObj.h"
#include "settings/CAppProfile.h"
#include "shell/AppStartup.h"
#include "shell/CShellProjectServices.h"
#include "shell/ProgramOptions.h"

#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

CQuorixCommandLineInfo Parse(const std::vector<std::string>& words)
{
    CQuorixCommandLineInfo info;
    AfxParseCommandLine(info, words);
    return info;
}

// The fields of the record that the program's switches set.
struct Fields {
    BOOL noDoc = FALSE, newDoc = FALSE, debug = FALSE, sim = FALSE, passwordGiven = FALSE, fixMaws = FALSE,
         projectGiven = FALSE, quorix5 = FALSE, reportOnly = FALSE, qlvAlarm = FALSE;
    int normalPriority = -1, interrogatePriority = -1;
    std::string password, project;
    int maxInstances = 1;

    static Fields Of(const CQuorixCommandLineInfo& i)
    {
        return {i.m_bNoDoc,     i.m_bNewDoc,         i.m_bDebug,
                i.m_bSimulation, i.m_bPasswordGiven, i.m_bFixMaws,
                i.m_bProjectFileGiven, i.m_bQuorix5QPR, i.m_bReportOnly,
                i.m_bQLVAlarm,  i.m_nNormalPriority, i.m_nInterrogatePriority,
                i.m_strPassword.GetString(), i.m_strProjectFile.GetString(), i.m_nMaxInstances};
    }
    bool operator==(const Fields&) const = default;
};

void PrintTo(const Fields& f, std::ostream* os)
{
    *os << "{nodoc " << f.noDoc << " newdoc " << f.newDoc << " debug " << f.debug << " sim " << f.sim << " s "
        << f.passwordGiven << " '" << f.password << "' fixmaws " << f.fixMaws << " o " << f.projectGiven << " '"
        << f.project << "' q5 " << f.quorix5 << " report " << f.reportOnly << " qlv " << f.qlvAlarm << " p "
        << f.normalPriority << f.interrogatePriority << " i " << f.maxInstances << "}";
}

struct SwitchCase {
    const char* word;
    Fields expected;
};

Fields With(void (*set)(Fields&))
{
    Fields f;
    set(f);
    return f;
}

const SwitchCase kSwitchCases[] = {
    {"/nodoc", With([](Fields& f) { f.noDoc = TRUE; })},
    {"-newdoc", With([](Fields& f) { f.newDoc = TRUE; })},
    {"/debug", With([](Fields& f) { f.debug = TRUE; })},
    {"/sim", With([](Fields& f) { f.sim = TRUE; })},
    {"/fixmaws", With([](Fields& f) { f.fixMaws = TRUE; })},
    {"/quorix5qpr", With([](Fields& f) { f.quorix5 = TRUE; })},
    {"/reportonly", With([](Fields& f) { f.reportOnly = TRUE; })},
    {"/qlvalarm", With([](Fields& f) { f.qlvAlarm = TRUE; })},
    // Exact names only: these are prefixed parameters or nothing.
    {"/SIM", Fields{}},
    {"/Nodoc", Fields{}},
    {"/simx", With([](Fields& f) { f.passwordGiven = TRUE; f.password = "imx"; })},
    {"/sSecret pass", With([](Fields& f) { f.passwordGiven = TRUE; f.password = "Secret pass"; })},
    {"/s", With([](Fields& f) { f.passwordGiven = TRUE; })},
    {"/p45", With([](Fields& f) { f.normalPriority = 4; f.interrogatePriority = 5; })},
    {"/p06", With([](Fields& f) { f.normalPriority = 0; f.interrogatePriority = 6; })},
    {"/p47", Fields{}},
    {"/p74", Fields{}},
    {"/p4", Fields{}},
    {"/p456", Fields{}},
    {"/pab", Fields{}},
    {"/i3", With([](Fields& f) { f.maxInstances = 3; })},
    {"/i", With([](Fields& f) { f.maxInstances = 0; })},
    {"/i-2", With([](Fields& f) { f.maxInstances = -2; })},
    {"/i12abc", With([](Fields& f) { f.maxInstances = 12; })},
    {"/i99999999999", With([](Fields& f) { f.maxInstances = 2147483647; })},
    {"/oC:\\Users\\x.qpr", With([](Fields& f) { f.projectGiven = TRUE; f.project = "C:\\Users\\x.qpr"; })},
    {"-o/data/Lake.qpr", With([](Fields& f) { f.projectGiven = TRUE; f.project = "/data/Lake.qpr"; })},
    {"/o", With([](Fields& f) { f.projectGiven = TRUE; })},
    {"/x", Fields{}},
    {"/", Fields{}},
    {"Lake.qpr", Fields{}},
};

} // namespace

TEST(CommandLine, EverySwitchAndPrefixedParameterSetsItsFieldAlone)
{
    EXPECT_EQ(Fields::Of(CQuorixCommandLineInfo()), Fields{});
    for (const SwitchCase& c : kSwitchCases)
        EXPECT_EQ(Fields::Of(Parse({c.word})), c.expected) << c.word;
}

// A project named by its full path starts with '/', as a switch does: a
// path that exists is the file name, anything else stays a switch.
TEST(CommandLine, AnExistingAbsolutePathIsTheFileNameNotASwitch)
{
    const std::string folder = ::testing::TempDir();
    const std::string project = (folder.back() == '/' ? folder : folder + "/") + "Lake-absolute.qpr";
    std::FILE* file = std::fopen(project.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    CQuorixCommandLineInfo info = Parse({"/sim", project});
    EXPECT_STREQ(info.m_strFileName, project.c_str());
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_TRUE(info.m_bSimulation);
    std::remove(project.c_str());

    // Gone: a switch again, of no known kind.
    info = Parse({project});
    EXPECT_STREQ(info.m_strFileName, "");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST(CommandLine, TheFrameworkHandlingFollowsTheProgramsOwn)
{
    CQuorixCommandLineInfo info = Parse({"/sim", "Lake.qpr", "/nodoc"});
    EXPECT_TRUE(info.m_bSimulation);
    EXPECT_TRUE(info.m_bNoDoc);
    EXPECT_STREQ(info.m_strFileName, "Lake.qpr");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_TRUE(info.m_bShowSplash);

    info = Parse({"/nodoc"});
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_STREQ(info.m_strFileName, "");

    // "p" alone is the framework's print switch, not a priority.
    info = Parse({"/p", "Lake.qpr"});
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrint);
    EXPECT_EQ(info.m_nNormalPriority, -1);
    info = Parse({"/pt", "Lake.qpr", "Printer", "Driver", "Port"});
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_STREQ(info.m_strPrinterName, "Printer");
    EXPECT_STREQ(info.m_strDriverName, "Driver");
    EXPECT_STREQ(info.m_strPortName, "Port");

    info = Parse({"/Embedding"});
    EXPECT_TRUE(info.m_bRunEmbedded);
    EXPECT_FALSE(info.m_bShowSplash);
    info = Parse({"-automation"});
    EXPECT_TRUE(info.m_bRunAutomated);
    EXPECT_EQ(Parse({"/dde"}).m_nShellCommand, CCommandLineInfo::FileDDE);
    EXPECT_EQ(Parse({"/Unregserver"}).m_nShellCommand, CCommandLineInfo::AppUnregister);
    // "dde" and "Unregister" are also prefixed-parameter letters: no field
    // of the program's own changes.
    EXPECT_EQ(Fields::Of(Parse({"/dde"})), Fields{});
}

TEST(CommandLine, TheProjectServicesTakeTheirModesAndSimulationOnlyWithoutAFileName)
{
    CShellProjectServices services;
    services.ApplyCommandLine(Parse({"/sim", "/quorix5qpr", "/qlvalarm"}));
    EXPECT_TRUE(services.IsSimulationMode());
    EXPECT_TRUE(services.IsQuorix5ProjectMode());
    EXPECT_TRUE(services.IsLiveAlarmSwitchOn());

    services.ApplyCommandLine(Parse({"/sim", "Lake.qpr"}));
    EXPECT_FALSE(services.IsSimulationMode());
    EXPECT_FALSE(services.IsQuorix5ProjectMode());
    EXPECT_FALSE(services.IsLiveAlarmSwitchOn());
}

TEST(CommandLine, StartUpCopiesTheDebugSwitchThePriorityDigitsAndTheModes)
{
    CAppProfile profile;
    profile.m_nQuorixNormalPriority = 2;
    profile.m_nQuorixInterrogatePriority = 3;
    CDebugObj debug;
    CShellProjectServices services;

    // Without digits the stored priorities stay.
    ApplyStartupSwitches(Parse({"/p47", "/qlvalarm"}), profile, debug, services);
    EXPECT_FALSE(debug.IsEnabled());
    EXPECT_EQ(profile.m_nQuorixNormalPriority, 2);
    EXPECT_EQ(profile.m_nQuorixInterrogatePriority, 3);
    EXPECT_TRUE(services.IsLiveAlarmSwitchOn());

    ApplyStartupSwitches(Parse({"/debug", "/p60"}), profile, debug, services);
    EXPECT_TRUE(debug.IsEnabled());
    EXPECT_EQ(profile.m_nQuorixNormalPriority, 6);
    EXPECT_EQ(profile.m_nQuorixInterrogatePriority, 0);
    EXPECT_FALSE(services.IsLiveAlarmSwitchOn());
}

TEST(CommandLine, TheProgramTakesThePromptOptionAndPassesTheRestOn)
{
    const char* argv[] = {"quorix", "--ask-supervisor-password", "/nodoc"};
    ProgramOptions options = ParseProgramOptions(3, argv);
    EXPECT_EQ(options.action, ProgramOptions::Action::Start);
    EXPECT_TRUE(options.askSupervisorPassword);
    EXPECT_EQ(options.words, std::vector<std::string>{"/nodoc"});
}

TEST(CommandLine, HelpNamesEverySwitchAndTheSaferPasswordPaths)
{
    const std::string help = HelpText("quorix");
    for (const char* word : {"/nodoc", "/newdoc", "/sim", "/debug", "/fixmaws", "/quorix5qpr", "/reportonly",
                             "/qlvalarm", "/i<N>", "/p<d><d>", "/o<file>", "/s<password>", "process list",
                             kSupervisorPasswordVariable, "--ask-supervisor-password"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

// ---------------------------------------------------------------------------

class SupervisorPassword : public ::testing::Test {
protected:
    void SetUp() override { unsetenv(kSupervisorPasswordVariable); }
    void TearDown() override { unsetenv(kSupervisorPasswordVariable); }
};

TEST_F(SupervisorPassword, TheEnvironmentGivesItWhenTheSwitchDoesNotAndIsClearedOnceRead)
{
    setenv(kSupervisorPasswordVariable, "from env", 1);
    CQuorixCommandLineInfo info = Parse({"/nodoc"});
    std::string error;
    ASSERT_TRUE(TakeSupervisorPassword(info, false, error));
    EXPECT_TRUE(info.m_bPasswordGiven);
    EXPECT_STREQ(info.m_strPassword, "from env");
    EXPECT_EQ(std::getenv(kSupervisorPasswordVariable), nullptr);

    setenv(kSupervisorPasswordVariable, "from env", 1);
    info = Parse({"/sfrom switch"});
    ASSERT_TRUE(TakeSupervisorPassword(info, false, error));
    EXPECT_STREQ(info.m_strPassword, "from switch");
    EXPECT_EQ(std::getenv(kSupervisorPasswordVariable), nullptr);

    // An empty variable is an empty password, as "/s" alone is.
    setenv(kSupervisorPasswordVariable, "", 1);
    info = Parse({});
    ASSERT_TRUE(TakeSupervisorPassword(info, false, error));
    EXPECT_TRUE(info.m_bPasswordGiven);
    EXPECT_STREQ(info.m_strPassword, "");

    info = Parse({});
    ASSERT_TRUE(TakeSupervisorPassword(info, false, error));
    EXPECT_FALSE(info.m_bPasswordGiven);
}

namespace {

// Everything the terminal's far end has received within the deadline.
std::string Drain(int fd, int timeoutMs)
{
    std::string text;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0) {
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
        timeoutMs = 100;
    }
    return text;
}

// Reads the far end until text arrives or the deadline passes.
bool WaitFor(int fd, const std::string& text, std::string& seen)
{
    for (int round = 0; round < 100 && seen.find(text) == std::string::npos; ++round) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, static_cast<size_t>(got));
    }
    return seen.find(text) != std::string::npos;
}

} // namespace

TEST_F(SupervisorPassword, ThePromptReadsALineWithoutEchoAndRestoresTheTerminal)
{
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_NE(before.c_lflag & ECHO, 0u);

    // The typed line waits in the terminal's input until the prompt reads
    // it; it must not be echoed back.
    std::string password;
    std::string error;
    std::string seen;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(master);
        const bool ok = ReadPasswordFromTerminal(slave, slave, "Supervisor password: ", password, error);
        _exit(ok && password == "Top Secret" ? 0 : 1);
    }
    ASSERT_TRUE(WaitFor(master, "Supervisor password: ", seen));
    const std::string typed = "Top Secret\n";
    ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    seen += Drain(master, 200);
    EXPECT_EQ(seen.find("Top Secret"), std::string::npos) << seen;

    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    close(master);
    close(slave);
}

TEST_F(SupervisorPassword, ThePromptRefusesWhatIsNotATerminalAndAnEndedTerminal)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string password;
    std::string error;
    EXPECT_FALSE(ReadPasswordFromTerminal(fds[0], fds[1], "Supervisor password: ", password, error));
    EXPECT_NE(error.find("no terminal"), std::string::npos);
    close(fds[0]);
    close(fds[1]);

    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(master);
        const bool ok = ReadPasswordFromTerminal(slave, slave, "Supervisor password: ", password, error);
        _exit(!ok && password.empty() && error.find("no answer") != std::string::npos ? 0 : 1);
    }
    std::string seen;
    ASSERT_TRUE(WaitFor(master, "Supervisor password: ", seen));
    // End of input before a line end (Ctrl-D at the start of the line).
    const char eof[] = {4};
    ASSERT_EQ(write(master, eof, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(master);
    close(slave);
}

// The whole path: the program asks on its controlling terminal, and the
// answer wins over the switch and the environment.
TEST_F(SupervisorPassword, ThePromptOnTheControllingTerminalWinsOverTheSwitchAndTheEnvironment)
{
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv(kSupervisorPasswordVariable, "from env", 1);
        CQuorixCommandLineInfo info = Parse({"/sfrom switch"});
        std::string error;
        const bool ok = TakeSupervisorPassword(info, true, error);
        const bool right = ok && info.m_bPasswordGiven && info.m_strPassword == "typed" &&
                           std::getenv(kSupervisorPasswordVariable) == nullptr;
        _exit(right ? 0 : 1);
    }
    std::string seen;
    ASSERT_TRUE(WaitFor(master, "Supervisor password: ", seen));
    ASSERT_EQ(write(master, "typed\n", 6), 6);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(master);
}

TEST(ProgramCommandLine, AskingForThePasswordWithoutATerminalEndsStartUpWithAMessage)
{
    TestFolder tmp;
    const std::string home = tmp.Make("home").string();
    ProgramResult result = RunProgram({"/usr/bin/setsid",
                                       {"-w", QUORIX_BIN_DIR "/quorix", "--ask-supervisor-password", "/nodoc"},
                                       "",
                                       tmp.Path().string(),
                                       {{"QUORIX_HOME", home}}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("cannot ask for the supervisor password: no terminal"), std::string::npos)
        << result.err;
}
