#pragma once
// The launcher's work: when a downloaded update waits and the user agrees,
// install it, then start the main program beside the launcher.
//
// Files, from the program folder P (the main program's, see
// platform/win/ProgramFolder.h) and the launcher's own folder F (the
// installation's bin/, whose parent is the installation root):
//   the update  P + "SoftwareUpdate/quorixupdate.tar.gz"
//   the marker  P + "SoftwareUpdate/quorixupdate.txt" (its existence counts)
//   the program F + "quorix"
// The question comes only when the update is there and the marker is not,
// with a display to ask on, with the installation and the update folder
// writable, and with no copy of the program running from this folder. After
// a Yes the update is installed (CUpdateInstaller), removed, and the marker
// written, so the same update is not offered again; a refused or failed
// update is told, the installation stays as it was, and the marker is
// written too. In every case the main program starts.
//
// Before anything else, an update install that was killed midway is
// finished or put back (CUpdateInstaller::Recover), so that the program
// started is never a mix of two versions.

#include <string>

class CLauncherApp {
public:
    static constexpr const char* kUpdateFile = "SoftwareUpdate/quorixupdate.tar.gz";
    static constexpr const char* kMarkerFile = "SoftwareUpdate/quorixupdate.txt";
    static constexpr const char* kQuestion = "Would you like to update Quorix now ?";
    static constexpr const char* kRemoveFailed = "Unable to remove Quorix update file.";
    static constexpr const char* kInstallFailed = "Unable to install the Quorix update.";

    virtual ~CLauncherApp() = default;

    // The whole work; the result of starting the main program.
    int StartProgram();

    static bool FileExists(const std::string& path);

protected:
    // The launcher's own folder, with its '/'.
    virtual std::string GetLauncherFolder() const;
    // The program folder, with its '/'.
    virtual std::string GetProgramFolder() const;
    virtual bool HasDisplay() const = 0;
    virtual bool IsMainProgramRunning() const = 0;
    // TRUE for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // Replaces the launcher with the program (returns only on failure).
    virtual int StartMainProgram(const std::string& path) = 0;

private:
    // Every path is built once, before anything changes: an update may
    // replace the launcher's own file, after which the running program's
    // path leads into the set-aside old files.
    struct Paths {
        std::string launcherFolder; // with its '/'
        std::string installRoot;    // the parent of launcherFolder, with its '/'
        std::string update;
        std::string marker;
        std::string program;
    };
    Paths BuildPaths() const;
    void RecoverInterruptedUpdate(const Paths& paths);
    // Installs the update when one waits and the user agrees; TRUE when
    // an update was installed.
    bool OfferUpdate(const Paths& paths);
    bool AreFoldersWritable(const Paths& paths) const;
};
