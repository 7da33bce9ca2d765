#pragma once
// The options the program itself answers before the application starts:
// "--help" and "--version". Every other word (a project file, the
// application's own "/sim", "-nodoc", "/p45" ...) is kept, in order, for
// the application's command line, which knows those switches; "--" ends the
// options, so a project file whose name starts with "--" can still be
// named. A word that starts with "--" and is not one of ours is refused
// here, with the usual hint to "--help".

#include <string>
#include <vector>

// The process exit codes of the program.
enum ProgramExitCode : int {
    EXIT_CODE_OK = 0,
    EXIT_CODE_STARTUP_FAILED = 1, // start-up ended with a message
    EXIT_CODE_USAGE = 2,          // the command line was refused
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
    std::string error;              // for Refuse
};

// Reads argv[1..argc-1]. The first of "--help" and "--version" decides;
// an unknown "--" option is refused wherever it stands.
ProgramOptions ParseProgramOptions(int argc, const char* const* argv);

// The text "--help" prints; program is the name the user called it by.
std::string HelpText(const std::string& program);

// "quorix <version>", the version of the build.
std::string VersionText();
