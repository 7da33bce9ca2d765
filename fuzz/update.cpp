// The launcher's software updates: the input is the downloaded archive (a
// gzip-compressed tar, or whatever arrived in its place). It is checked
// whole, under small limits so that the limits are met too; an archive the
// check passes is installed over a small installation tree of this run,
// which is then removed.

#include "FuzzSupport.h"

#include "launcher/CUpdateInstaller.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr UpdateLimits kLimits = {
    .maxArchiveBytes = 1 << 20,
    .maxFileBytes = 64 << 10,
    .maxTotalBytes = 256 << 10,
    .maxEntries = 64,
};

// An installation as the update finds it: the two folders it may write,
// a program and a data file it may replace.
std::string MakeInstallation()
{
    const fs::path root = fs::path(fuzz::ProgramFolder()) / "install";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "bin", ec);
    fs::create_directories(root / "share/quorix/DEVLIB", ec);
    std::ofstream(root / "bin/quorix") << "old program\n";
    std::ofstream(root / "share/quorix/DEVLIB/lib.xml") << "<old/>\n";
    return root.string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string archive = fuzz::WriteInput("update.tar.gz", data, size);
    const std::string root = MakeInstallation();
    CUpdateInstaller installer(root, kLimits);
    std::string error;
    if (installer.Check(archive, error))
        installer.Install(archive, error);
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
