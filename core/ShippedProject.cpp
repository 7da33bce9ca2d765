#include "core/ShippedProject.h"

#include "platform/win/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsersFolder = "Users/";

// A folder beside the project that holds the project's own files: its name
// is the project's title followed by an extension (".Data", ".Report", ...).
bool BelongsToProject(const fs::directory_entry& entry, const std::string& title)
{
    const std::string name = entry.path().filename().string();
    return entry.is_directory() && name.size() > title.size() + 1 && name.compare(0, title.size(), title) == 0 &&
           name[title.size()] == '.';
}

bool CopyFolderKeepingFiles(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec) {
        error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

bool CopyShippedProject(const std::string& projectFile, std::string& error)
{
    const std::string relative = kUsersFolder + projectFile;
    const fs::path target = fs::path(GetProgramFolder()) / relative;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec)))
        return true;
    const std::string source = FindShippedDataSource(relative);
    if (source.empty())
        return true;
    const fs::path sourceUsers = fs::path(source) / kUsersFolder;
    const fs::path targetUsers = target.parent_path();
    fs::create_directories(targetUsers, ec);
    if (ec) {
        error = "cannot create " + targetUsers.string() + ": " + ec.message();
        return false;
    }
    const std::string title = fs::path(projectFile).stem().string();
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceUsers, ec)) {
        if (BelongsToProject(entry, title) &&
            !CopyFolderKeepingFiles(entry.path(), targetUsers / entry.path().filename(), error))
            return false;
    }
    if (ec) {
        error = "cannot read " + sourceUsers.string() + ": " + ec.message();
        return false;
    }
    // The project file comes last: a copy cut short is done again next time.
    fs::copy_file(sourceUsers / projectFile, target, fs::copy_options::skip_existing, ec);
    if (ec) {
        error = "cannot copy " + (sourceUsers / projectFile).string() + " to " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}
