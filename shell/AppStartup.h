#pragma once
// What the program does before and around its application object: the
// program's own options (help, version), the check that a display is there,
// and the pieces of start-up that tests reach on their own: the switches the
// command line sets at once and the services registered for the lower
// subsystems. The start-up sequence itself is CQuorixApp::InitInstance.

#include "shell/ProgramOptions.h"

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
