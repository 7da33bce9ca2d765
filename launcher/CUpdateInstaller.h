#pragma once
// Installs a software update: a gzip-compressed tar of an installation tree
// (files under "bin/" and "share/quorix/") over the installation whose root
// is given (the folder that holds bin/).
//
// The archive is read whole before anything changes: a name that is
// absolute, holds "..", or lies outside those two folders; a link, device,
// pipe or socket; a file or a total beyond the limits; or an archive that is
// damaged or cut short refuses the whole update. The files are then
// unpacked into a staging folder beside the installation
// (".quorix-update-<process id>"), flushed to the disk, and renamed in one by
// one, each old file set aside first, by the steps of a journal written
// before the first rename (CUpdateJournal): a step that fails puts back
// every file renamed so far, and an install killed at any moment is
// finished, or put back, by the next Recover. Either way the installation
// holds the old files or the new ones, never a mix. The staging folder goes
// at the end.
//
// One install or recovery of an installation runs at a time: each holds a
// lock on the root folder, which the system lets go when the process dies.
// A staging folder that nobody holds the lock for is left over from a
// killed install; Recover removes it.

#include "launcher/CUpdateJournal.h"

#include <cstdint>
#include <string>
#include <vector>

// What an update may hold at most.
struct UpdateLimits {
    // The compressed archive as downloaded.
    std::uint64_t maxArchiveBytes = 512ull << 20;
    std::uint64_t maxFileBytes = 256ull << 20;
    std::uint64_t maxTotalBytes = 1ull << 30;
    std::size_t maxEntries = 20000;
};

class CUpdateInstaller {
public:
    using Limits = UpdateLimits;

    explicit CUpdateInstaller(std::string installRoot, Limits limits = Limits());

    // Reads the whole archive; TRUE when it may be installed. Otherwise
    // error says why.
    bool Check(const std::string& archivePath, std::string& error);
    // Recovers (below), checks, unpacks and renames the files in; on any
    // failure the installation is left as it was and error says why. Refused
    // while another install of the installation runs.
    bool Install(const std::string& archivePath, std::string& error);
    // Finishes or puts back an install that was killed midway, and removes
    // the staging folders killed installs left; nothing while another
    // install runs. false, with error, when an interrupted install could not
    // be brought to an end: its journal stays for the next try.
    bool Recover(std::string& error);

    // The files of the last successful check, relative to the root.
    const std::vector<std::string>& GetFiles() const { return m_files; }

    // The name as a path inside the tree ("./" removed, directories without
    // their trailing '/'); false for a name the tree may not hold.
    static bool CleanName(const std::string& name, bool bDirectory, std::string& clean);

    // The name of every staging folder begins so.
    static constexpr const char* kStagingPrefix = ".quorix-update-";

private:
    struct Entry {
        std::string path;
        bool bExecutable = false;
    };
    // Walks the archive; with a staging folder the files are written there.
    bool ReadArchive(const std::string& archivePath, const std::string* pStaging, std::string& error);
    // Recover with the lock held.
    bool RecoverHeld(std::string& error);
    // The staging folders beside the installation, with their '/'.
    std::vector<std::string> StagingFolders() const;
    // Completes the journal; the staging folder goes unless the journal
    // stays for a later start.
    static CUpdateJournal::Outcome Finish(CUpdateJournal& journal, const std::string& staging, std::string& error);
    static void RemoveStaging(const CUpdateJournal& journal, const std::string& staging);

    std::string m_root;
    Limits m_limits;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_files;
};
