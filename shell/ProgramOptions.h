#pragma once
// The options the program itself answers before the application starts:
// "--help", "--version", "--ask-supervisor-password" and
// "--quit-after-start". Every other word (a project file, the
// application's own "/sim", "-nodoc", "/p45" ...) is kept, in order, for
// the application's command line, which knows those switches; "--" ends the
// options, so a project file whose name starts with "--" can still be
// named. A word that starts with "--" and is not one of ours is refused
// here, with the usual hint to "--help".

#include "platform/afx/CCommandLineInfo.h"

#include <string>
#include <vector>

// The process exit codes of the program.
enum ProgramExitCode : int {
    EXIT_CODE_OK = 0,
    EXIT_CODE_STARTUP_FAILED = 1, // start-up ended with a message
    EXIT_CODE_USAGE = 2,          // the command line was refused
    EXIT_CODE_OPEN_FAILED = 3,    // --quit-after-start: the project named did not open
};

struct ProgramOptions {
    enum class Action {
        Start,       // start the application with words
        ShowHelp,    // print HelpText and end
        ShowVersion, // print VersionText and end
        Refuse,      // print error and the hint, end with EXIT_CODE_USAGE
    };

    Action action = Action::Start;
    std::vector<std::string> words; // for the application's command line
    // "--ask-supervisor-password": read the password from the terminal.
    bool askSupervisorPassword = false;
    // "--quit-after-start": close the main window once start-up is done.
    bool quitAfterStart = false;
    std::string error;              // for Refuse
};

// Reads argv[1..argc-1]. The first of "--help" and "--version" decides;
// an unknown "--" option is refused wherever it stands.
ProgramOptions ParseProgramOptions(int argc, const char* const* argv);

// The text "--help" prints; program is the name the user called it by.
std::string HelpText(const std::string& program);

// "quorix <version>", the version of the build.
std::string VersionText();

// The application's command line: the framework's record with the
// program's own switches and prefixed parameters. Exact switch names are
// tried first (case-sensitively), so "sim" is the simulation switch and not
// the password "im"; any other switch is read by its first letter:
// i<N> maximum instances, p<d><d> the two priority digits (0 to 6),
// s<password> the supervisor password, o<file> the project to open.
class CQuorixCommandLineInfo : public CCommandLineInfo {
public:
    CQuorixCommandLineInfo() = default;

    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

    // TRUE when the command line says what to open at start, so the start
    // dialog need not ask: /nodoc, /newdoc, or a project file that exists
    // (the file name or o<file>). A name that leads nowhere leaves the
    // choice to the dialog.
    BOOL SaysWhatToOpen() const;

    BOOL m_bNoDoc = FALSE;
    BOOL m_bNewDoc = FALSE;
    BOOL m_bDebug = FALSE;
    BOOL m_bSimulation = FALSE;
    BOOL m_bPasswordGiven = FALSE;
    BOOL m_bFixMaws = FALSE;
    BOOL m_bProjectFileGiven = FALSE;
    BOOL m_bQuorix5QPR = FALSE;
    BOOL m_bReportOnly = FALSE;
    BOOL m_bQLVAlarm = FALSE;
    int m_nNormalPriority = -1;
    int m_nInterrogatePriority = -1;
    CString m_strPassword;
    CString m_strProjectFile;
    int m_nMaxInstances = 1;

private:
    BOOL ParseNamedSwitch(const CString& word);
    void ParsePrefixedParam(const CString& word);
    void ParsePriorityDigits(const CString& word);
};

// The environment variable that may hold the supervisor password, so that
// it need not stand in the process list as the s<password> switch does.
inline constexpr const char* kSupervisorPasswordVariable = "QUORIX_SUPERVISOR_PASSWORD";

// Reads one line from a terminal with its echo off (restored afterwards),
// after writing prompt to it. FALSE when fdIn is not a terminal or nothing
// could be read; error says why.
bool ReadPasswordFromTerminal(int fdIn, int fdOut, const char* prompt, std::string& password, std::string& error);

// Settles the supervisor password of the command line from the first of:
// the terminal prompt when asked for (through the controlling terminal),
// the s<password> switch, the environment variable. The variable is taken
// out of the environment once read, so programs started later do not
// inherit it. FALSE (with error) when the prompt was asked for and failed.
bool TakeSupervisorPassword(CQuorixCommandLineInfo& info, bool askOnTerminal, std::string& error);
