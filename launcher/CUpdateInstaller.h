#pragma once
// Installs a software update: a gzip-compressed tar of an installation tree
// (files under "bin/" and "share/quorix/") over the installation whose root
// is given (the folder that holds bin/).
//
// The archive is read whole before anything changes: a name that is
// absolute, holds "..", or lies outside those two folders; a link, device,
// pipe or socket; a file or a total beyond the limits; or an archive that is
// damaged or cut short refuses the whole update. The files are then
// unpacked beside the installation and renamed in one by one, each old file
// set aside first; when a step fails, every file renamed so far is put back
// and the installation is as it was. The old files are removed at the end.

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
    // Checks, unpacks and renames the files in; on any failure the
    // installation is left as it was and error says why.
    bool Install(const std::string& archivePath, std::string& error);

    // The files of the last successful check, relative to the root.
    const std::vector<std::string>& GetFiles() const { return m_files; }

    // The name as a path inside the tree ("./" removed, directories without
    // their trailing '/'); false for a name the tree may not hold.
    static bool CleanName(const std::string& name, bool bDirectory, std::string& clean);

private:
    struct Entry {
        std::string path;
        bool bExecutable = false;
    };
    // Walks the archive; with a staging folder the files are written there.
    bool ReadArchive(const std::string& archivePath, const std::string* pStaging, std::string& error);
    bool RenameIn(const std::string& staging, std::string& error);

    std::string m_root;
    Limits m_limits;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_files;
};
