#include "shell/ProgramOptions.h"

#include "core/ProgramPaths.h"
#include "platform/afx/WholeWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <termios.h>
#include <unistd.h>

ProgramOptions ParseProgramOptions(int argc, const char* const* argv)
{
    ProgramOptions options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i] != nullptr ? argv[i] : "";
        if (optionsEnded || !word.starts_with("--")) {
            options.words.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
        } else if (word == "--ask-supervisor-password") {
            options.askSupervisorPassword = true;
        } else if (word == "--quit-after-start") {
            options.quitAfterStart = true;
        } else if (word == "--help" || word == "--version") {
            if (options.action == ProgramOptions::Action::Start)
                options.action = word == "--help" ? ProgramOptions::Action::ShowHelp
                                                  : ProgramOptions::Action::ShowVersion;
        } else {
            options.action = ProgramOptions::Action::Refuse;
            options.error = "unrecognized option '" + std::string(word) + "'";
            return options;
        }
    }
    return options;
}

std::string HelpText(const std::string& program)
{
    return "Usage: " + program + " [OPTION]... [WORD]...\n"
           "Runs Quorix, the program that runs environmental and water-quality\n"
           "monitoring networks.\n"
           "\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "  --ask-supervisor-password\n"
           "              ask for the supervisor password on the terminal\n"
           "  --quit-after-start\n"
           "              start, open what the command line names, then close the\n"
           "              main window as a user would (for scripted checks); the\n"
           "              exit code is 3 when the project it names did not open\n"
           "  --          end of options: what follows is passed on as it stands\n"
           "\n"
           "Other words are passed on to the application's own command line, where\n"
           "a word starting with '/' or '-' is a switch (names are case-sensitive):\n"
           "  /nodoc        open no project and no report at start\n"
           "  /newdoc       create a new project at start\n"
           "  /sim          simulation mode (only without a project file name)\n"
           "  /debug        show the debug messages\n"
           "  /fixmaws      use the variant names of the monthly data files\n"
           "  /quorix5qpr   read projects of the older program generation\n"
           "  /reportonly   report-only mode: no project is opened\n"
           "  /qlvalarm     run-mode alarms: the alarm view beside the device view\n"
           "  /i<N>         allow N running copies (0 or less: any number)\n"
           "  /p<d><d>      normal and interrogation priority, each 0 to 6, kept in\n"
           "                the settings\n"
           "  /o<file>      the project file to open at start\n"
           "  /s<password>  enter supervisor mode when the password is right\n"
           "  FILE          the project file to open\n"
           "\n"
           "The supervisor password of /s<password> can be seen by every user of the\n"
           "computer in the process list. Give it in the environment variable\n"
           "QUORIX_SUPERVISOR_PASSWORD instead, or ask for it on the terminal with\n"
           "--ask-supervisor-password. The prompt wins over /s<password>, which wins\n"
           "over the variable; the program removes the variable from its environment\n"
           "once read.\n"
           "\n"
           "Files: the program folder holds the settings, the projects and the log\n"
           "quorix.log. It is the program's own folder when that is writable, else\n"
           "$XDG_DATA_HOME/quorix (~/.local/share/quorix); QUORIX_HOME overrides it.\n"
           "The shipped libraries, dialogs and strings are read from the program\n"
           "folder, else from the installed share/quorix folder.\n"
           "\n"
           "Exit status: 0 when all went well, 1 when start-up failed, 2 for a\n"
           "command line that was refused.\n";
}

std::string VersionText()
{
    return std::string("quorix ") + QUORIX_VERSION + "\n";
}

// ---------------------------------------------------------------------------
// The application's command line.

namespace {

// The exact switch names, in the order they are tried.
struct NamedSwitch {
    const char* name;
    BOOL CQuorixCommandLineInfo::* flag;
};

constexpr NamedSwitch kNamedSwitches[] = {
    {"nodoc", &CQuorixCommandLineInfo::m_bNoDoc},
    {"newdoc", &CQuorixCommandLineInfo::m_bNewDoc},
    {"sim", &CQuorixCommandLineInfo::m_bSimulation},
    {"debug", &CQuorixCommandLineInfo::m_bDebug},
    {"fixmaws", &CQuorixCommandLineInfo::m_bFixMaws},
    {"quorix5qpr", &CQuorixCommandLineInfo::m_bQuorix5QPR},
    {"reportonly", &CQuorixCommandLineInfo::m_bReportOnly},
    {"qlvalarm", &CQuorixCommandLineInfo::m_bQLVAlarm},
};

constexpr int kHighestPriorityDigit = 6;

bool IsPriorityDigit(char ch)
{
    return ch >= '0' && ch <= '0' + kHighestPriorityDigit;
}

// The leading decimal integer of text; 0 without digits, clamped to int.
int LeadingInteger(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

void CQuorixCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag) {
        const CString word(pszParam);
        if (!ParseNamedSwitch(word))
            ParsePrefixedParam(word);
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

BOOL CQuorixCommandLineInfo::SaysWhatToOpen() const
{
    if (m_bNoDoc || m_bNewDoc)
        return TRUE;
    if (m_nShellCommand == FileOpen && !m_strFileName.IsEmpty() && FileExists(m_strFileName))
        return TRUE;
    return m_bProjectFileGiven && !m_strProjectFile.IsEmpty() && FileExists(m_strProjectFile);
}

BOOL CQuorixCommandLineInfo::ParseNamedSwitch(const CString& word)
{
    for (const NamedSwitch& named : kNamedSwitches) {
        if (word == named.name) {
            this->*named.flag = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

void CQuorixCommandLineInfo::ParsePrefixedParam(const CString& word)
{
    if (word.IsEmpty())
        return;
    switch (word[0]) {
    case 'i':
        m_nMaxInstances = LeadingInteger(word.GetString() + 1);
        break;
    case 'p':
        ParsePriorityDigits(word);
        break;
    case 's':
        m_bPasswordGiven = TRUE;
        m_strPassword = word.Mid(1);
        break;
    case 'o':
        m_bProjectFileGiven = TRUE;
        m_strProjectFile = word.Mid(1);
        break;
    default:
        break;
    }
}

void CQuorixCommandLineInfo::ParsePriorityDigits(const CString& word)
{
    if (word.GetLength() != 3 || !IsPriorityDigit(word[1]) || !IsPriorityDigit(word[2]))
        return;
    m_nNormalPriority = word[1] - '0';
    m_nInterrogatePriority = word[2] - '0';
}

// ---------------------------------------------------------------------------
// The supervisor password outside the process list.

namespace {

// Turns a terminal's echo off for the life of the object.
class EchoOff {
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
        if (tcgetattr(fd, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        m_bChanged = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (m_bChanged)
            tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_bChanged = false;
};

void WriteAll(int fd, const char* text)
{
    WriteAllBytes(fd, text, std::strlen(text));
}

// One line from fd, without its end; FALSE at end of input before a line
// end or on a read error.
bool ReadLine(int fd, std::string& line)
{
    line.clear();
    for (;;) {
        char ch = 0;
        const ssize_t got = read(fd, &ch, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (ch == '\n')
            return true;
        if (ch != '\r')
            line.push_back(ch);
    }
}

void Wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

} // namespace

bool ReadPasswordFromTerminal(int fdIn, int fdOut, const char* prompt, std::string& password, std::string& error)
{
    if (!isatty(fdIn)) {
        error = "cannot ask for the supervisor password: no terminal";
        return false;
    }
    EchoOff echoOff(fdIn);
    WriteAll(fdOut, prompt);
    if (!ReadLine(fdIn, password)) {
        Wipe(password);
        error = "cannot ask for the supervisor password: no answer from the terminal";
        return false;
    }
    return true;
}

bool TakeSupervisorPassword(CQuorixCommandLineInfo& info, bool askOnTerminal, std::string& error)
{
    const char* variable = std::getenv(kSupervisorPasswordVariable);
    if (variable != nullptr && !info.m_bPasswordGiven) {
        info.m_bPasswordGiven = TRUE;
        info.m_strPassword = variable;
    }
    if (variable != nullptr) {
        // The process's first environment stays readable in
        // /proc/<pid>/environ after unsetenv: blank the value where it lies.
        std::memset(const_cast<char*>(variable), 0, std::strlen(variable));
        unsetenv(kSupervisorPasswordVariable);
    }
    if (!askOnTerminal)
        return true;

    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        error = "cannot ask for the supervisor password: no terminal";
        return false;
    }
    std::string password;
    const bool read = ReadPasswordFromTerminal(terminal, terminal, "Supervisor password: ", password, error);
    close(terminal);
    if (!read)
        return false;
    info.m_bPasswordGiven = TRUE;
    info.m_strPassword = password.c_str();
    Wipe(password);
    return true;
}
