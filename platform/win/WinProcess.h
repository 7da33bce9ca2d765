#pragma once
// Starting other programs: CreateProcess, ShellExecute and ShellExecuteEx.
//
// Programs are started directly (posix_spawn), never through a shell, so a
// parameter text is split into arguments by the Windows rules and nothing in
// it is interpreted. A program named with a ".exe" that does not exist is
// looked for without it, and a program named without any folder is looked
// for in PATH. Documents, folders and addresses are handed to the document
// opener: by default xdg-open, which the window layer may replace.
// The returned process handles wait with WaitForSingleObject and are freed
// with CloseHandle; a process nobody waits for is still reaped.

#include "platform/afx/AfxTypes.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinHandle.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;

struct STARTUPINFO {
    DWORD cb;
    LPTSTR lpReserved;
    LPTSTR lpDesktop;
    LPTSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFO = STARTUPINFO*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts a program. With no application name the program is the first
// argument of the command line. environment is null (inherit) or a block
// of "NAME=value" strings ended by an empty one; currentDirectory null
// inherits ours. Without inheritHandles the child gets only the standard
// input, output and error. CREATE_SUSPENDED is not supported
// (ERROR_NOT_SUPPORTED); other creation flags are window matters and
// ignored. Fails with ERROR_FILE_NOT_FOUND when the program is missing.
BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCTSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);

// ShellExecute results at or below 32 are errors.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_PNF = 3;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_OOM = 8;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    void* hwnd;
    LPCTSTR lpVerb;
    LPCTSTR lpFile;
    LPCTSTR lpParameters;
    LPCTSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    LPVOID lpIDList;
    LPCTSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;

// Verb null, "open" or "explore": runs file when it is a program (with
// parameters split into arguments, in folder directory when given), else
// opens it with the document opener. Other verbs give SE_ERR_NOASSOC. The
// window and show arguments belong to the window system and are ignored.
// Returns a value above 32 on success, else an SE_ERR_ code (the last error
// is set too).
HINSTANCE ShellExecute(void* window, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       int showCommand);

// As ShellExecute; with SEE_MASK_NOCLOSEPROCESS, hProcess receives the
// started program's handle (null when a document was handed to the opener).
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);

// Opens documents, folders and addresses with the program the desktop
// associates with them.
class CDocumentOpener {
public:
    virtual ~CDocumentOpener() = default;
    // TRUE when the opener accepted target; FALSE with the last error set.
    virtual BOOL Open(const std::string& target) = 0;
};

// The opener in use: the one installed, else one that runs xdg-open
// (ERROR_NO_ASSOCIATION when xdg-open is not installed).
CDocumentOpener& AfxGetDocumentOpener();

// Installs opener (nullptr restores the default). The caller keeps
// ownership and removes it before destroying it.
void AfxSetDocumentOpener(CDocumentOpener* opener);

// A command line split into arguments by the Windows rules: blanks separate
// arguments except inside double quotes; 2n backslashes before a quote give
// n backslashes and the quote delimits; 2n+1 give n backslashes and a
// literal quote; "" inside quotes is a literal quote; other backslashes are
// plain characters.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts program (found as CreateProcess finds it) with the arguments
// exactly as given: nothing splits, quotes or interprets them. The process
// handle, or null with the last error set.
HANDLE StartProgramWithArguments(LPCTSTR program, const std::vector<std::string>& arguments);

constexpr DWORD STILL_ACTIVE = 259;
// The exit code of an ended process (128 plus the signal for one that a
// signal ended), STILL_ACTIVE while it runs.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
// Kills the process; its exit code is then 128 plus SIGKILL.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// The process id behind a handle from CreateProcess or ShellExecuteEx; -1
// for any other handle.
pid_t ProcessIdOfHandle(HANDLE process);
