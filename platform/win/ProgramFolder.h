#pragma once
// Where the program keeps its files: the program folder.
//
// Ported code finds its folder by stripping the file name from
// GetModuleFileName, and places every settings and data file there. Here the
// program folder is:
//   1. $QUORIX_HOME when set (tests, several installations side by side);
//   2. the executable's folder when it is writable (the build tree, a
//      portable install);
//   3. otherwise $XDG_DATA_HOME/quorix (default ~/.local/share/quorix).
// The chosen folder is created when missing. GetModuleFileName reports the
// program folder followed by the executable's name, so code that strips the
// name lands in the program folder whichever rule applied.

#include "platform/afx/AfxTypes.h"

#include <functional>
#include <string>

using HINSTANCE = void*; // the same alias the window layer declares
using HMODULE = HINSTANCE;

// What the program folder is chosen from; each field may be empty.
struct ProgramFolderInputs {
    std::string quorixHome;  // $QUORIX_HOME
    std::string executable;  // full path of the running executable
    std::string xdgDataHome; // $XDG_DATA_HOME
    std::string home;        // $HOME
};

// The inputs of the running process.
ProgramFolderInputs CurrentProgramFolderInputs();

// The program folder the rules above give for inputs, with a trailing '/'.
// isWritable decides rule 2 (tests pass their own). Empty when no rule
// gives a folder (no executable path and no home). Creates nothing.
std::string ChooseProgramFolder(const ProgramFolderInputs& inputs,
                                const std::function<bool(const std::string&)>& isWritable);

// The program folder of this process, with a trailing '/'. Chosen and
// created on first use, then kept; RefreshProgramFolder chooses again (after
// a change of QUORIX_HOME). When the folder cannot be created this is still
// its path: the first file operation in it then fails with its own error.
std::string GetProgramFolder();
void RefreshProgramFolder();

// The program folder followed by name.
std::string ProgramFilePath(const std::string& name);

// A file beside the program named after the executable with the extension
// given (without the dot): "INI" gives the main settings file quorix.INI.
// An executable name with an extension has it replaced.
std::string MakeExeNamedFilePath(const std::string& extension);

// The real path of the running executable (/proc/self/exe), for starting
// programs installed beside it. Empty when it cannot be read.
std::string GetExecutablePath();

// The shipped data (device and parameter libraries, the palette, dialogs and
// strings) is read from the program folder when the file is there, else from
// the installed data folder: <prefix>/share/quorix for a program installed
// as <prefix>/bin/quorix, found from the executable's own path so that an
// installation can move. A program folder's own copy of a file therefore
// wins over the installed one, and QUORIX_HOME still chooses that folder.

// The installed data folder of the running executable, with a trailing '/';
// empty when the executable's path cannot be read. It need not exist.
std::string GetInstalledDataFolder();

// The build tree keeps the shipped data beside the programs it makes (it
// mirrors resources/ into their folder), as does a copy of the program moved
// with its data. The program itself turns this on at start, so that it finds
// that data whichever program folder QUORIX_HOME chooses; a test process that
// links this layer from the same folder leaves it off and sees only its own
// program folder and the installed data folder.
void SetShippedDataBesideExecutable(bool enabled);

// The folder, with a trailing '/', that holds relative (a file or a folder
// below it): the program folder when it holds it, else the shipped data
// folder that does (FindShippedDataSource), else the program folder.
std::string FindShippedDataFolder(const std::string& relative);

// The folder, with a trailing '/', that the program was shipped with and that
// holds relative: the executable's own folder when the data beside it is
// looked at (above), else the installed data folder. Empty when neither
// holds it. The program folder is not one of them: this is where a copy of
// shipped data for the program folder comes from.
std::string FindShippedDataSource(const std::string& relative);

// FindShippedDataFolder(relative) followed by relative.
std::string FindShippedFile(const std::string& relative);

// GetModuleFileName(nullptr, ...): the program folder and the executable's
// name. Returns the length copied without the terminating NUL; when the
// buffer is too small, copies size-1 characters and a NUL, returns size and
// sets ERROR_INSUFFICIENT_BUFFER. Only the main module (nullptr) exists;
// any other handle fails with ERROR_INVALID_HANDLE (returns 0).
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);
