#pragma once
// The program's start-up and exit, from the command line to the point where
// the application's windows take over, and back.
//
// Start-up, in order: the application's command line (with the supervisor
// password from the terminal or the environment), the temporary folder of the program folder, the log
// file quorix.log, the settings (registered with every subsystem that reads
// them, the communication layer included), the services the lower
// subsystems take from higher ones, the device libraries, the resource files
// (dialogs and strings), then the command line's switches are copied where
// they act: the debug object, the priority settings and the project
// services' modes. A step that fails ends start-up
// with its message on stderr (and in the log when the log is open) and
// EXIT_CODE_STARTUP_FAILED. The program has no main window yet, so a
// successful start-up goes straight on to the exit sequence.

#include "core/CLogFile.h"
#include "settings/CSettingsSet.h"
#include "shell/ProgramOptions.h"

#include <string>
#include <vector>

class CAppStartup {
public:
    // Start-up failures, with the texts the user is shown.
    static constexpr const char* LogFolderFailedText =
        "Fail creating log file.  You must have 'write' access to Quorix main folder and subfolder.";

    explicit CAppStartup(ProgramOptions options);

    // Runs start-up and, when it succeeded, the exit sequence; returns the
    // process exit code.
    int Run();

private:
    BOOL InitInstance();
    void ExitInstance();

    BOOL ParseCommandLine();
    void ApplyCommandLine();
    BOOL MakeTempFolder();
    void OpenLogFile();
    void CloseLogFile();
    BOOL LoadLibraries();
    BOOL LoadResources();

    // Tells the user why start-up ends; always FALSE.
    BOOL FailStartup(LPCTSTR message);

    ProgramOptions m_options;
    CQuorixCommandLineInfo m_cmdInfo;
    CSettingsSet m_settings;
    BOOL m_bStartupComplete = FALSE;
};

class CAppProfile;
class CDebugObj;
class CShellProjectServices;

// What the command line sets at once: the debug switch, the priority digits
// given (into the settings), and the modes of the project services. The
// rest (no document, new document, the password, the project file) is for
// the opening of the first project.
void ApplyStartupSwitches(const CQuorixCommandLineInfo& info, CAppProfile& profile, CDebugObj& debug,
                          CShellProjectServices& services);

// Registers what the subsystems below the shell need of those above it:
// the maker of the Modbus output that every parameter source embeds, the
// wave statistics that the logger drivers hand raw wave bursts to, and the
// shell's project services.
// Start-up calls it before anything can build a parameter source.
void RegisterSubsystemServices();
// Takes the registrations back; the exit sequence calls it.
void UnregisterSubsystemServices();

// The whole program: options, start-up, exit. Returns the exit code.
int RunQuorix(int argc, const char* const* argv);
