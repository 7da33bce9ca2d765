#include "shell/ProgramOptions.h"

#include <string_view>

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
           "  --          end of options: what follows is passed on as it stands\n"
           "\n"
           "Other words are passed on to the application's own command line.\n"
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
