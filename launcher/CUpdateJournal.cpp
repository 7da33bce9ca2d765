#include "launcher/CUpdateJournal.h"

#include "launcher/CUpdateInstaller.h"
#include "platform/afx/AtomicReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMagic = "quorix-update-journal";
constexpr const char* kApplyState = "apply";
constexpr const char* kUndoState = "undo";
constexpr const char* kEnd = "end";

std::string Reason(int error)
{
    return std::strerror(error);
}

std::string CannotInstall(const std::string& target, int error)
{
    return "Cannot install '" + target + "': " + Reason(error);
}

// Whether anything stands at path (a link not followed). false, with
// errno, when that cannot be told.
bool IsPresent(const std::string& path, bool& present)
{
    struct stat info {};
    present = ::lstat(path.c_str(), &info) == 0;
    return present || errno == ENOENT;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SyncFileSystemOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::string CannotFlush(const std::string& folder)
{
    return "Cannot write '" + folder + "' to the disk: " + Reason(errno);
}

} // namespace

CUpdateJournal::CUpdateJournal(std::string root, std::string staging)
    : m_root(std::move(root)), m_staging(std::move(staging)), m_journal(m_staging + kFileName)
{
}

bool CUpdateJournal::PlanFolders(const std::string& file, std::set<std::string>& made, std::string& error)
{
    for (std::size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        if (made.count(folder) != 0)
            continue;
        struct stat info {};
        if (::stat((m_root + folder).c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            errno = ENOTDIR;
        }
        if (errno != ENOENT) {
            error = CannotInstall(m_root + file, errno) + ". The installation is as it was.";
            return false;
        }
        made.insert(folder);
        m_steps.push_back(Step{Kind::Folder, folder});
    }
    return true;
}

bool CUpdateJournal::Plan(const std::vector<std::string>& files, std::string& error)
{
    m_steps.clear();
    m_bUndo = false;
    std::set<std::string> made;
    for (const std::string& file : files) {
        const std::size_t stepsBefore = m_steps.size();
        if (!PlanFolders(file, made, error))
            return false;
        if (m_steps.size() != stepsBefore) {
            // Its folder is new: so is the file.
            m_steps.push_back(Step{Kind::Add, file});
            continue;
        }
        const std::string target = m_root + file;
        struct stat info {};
        const bool bExists = ::lstat(target.c_str(), &info) == 0;
        if (!bExists && errno != ENOENT) {
            error = CannotInstall(target, errno) + ". The installation is as it was.";
            return false;
        }
        if (bExists && S_ISDIR(info.st_mode)) {
            // A folder in the file's place would go with all it holds.
            error = CannotInstall(target, EISDIR) + ". The installation is as it was.";
            return false;
        }
        m_steps.push_back(Step{bExists ? Kind::Replace : Kind::Add, file});
    }
    return true;
}

bool CUpdateJournal::Save(bool bUndo, std::string& error)
{
    std::string text;
    for (const char* field : {kMagic, bUndo ? kUndoState : kApplyState}) {
        text += field;
        text += '\0';
    }
    for (const Step& step : m_steps) {
        text += static_cast<char>(step.kind);
        text += step.path;
        text += '\0';
    }
    text += kEnd;
    text += '\0';
    int saveError = 0;
    if (!ReplaceFileContent(m_journal, text, &saveError)) {
        error = "Cannot write '" + m_journal + "': " + Reason(saveError);
        return false;
    }
    m_bUndo = bUndo;
    return true;
}

bool CUpdateJournal::Commit(std::string& error)
{
    // The journal must never name a file that a power loss could take back.
    if (!SyncFileSystemOf(m_staging)) {
        error = CannotFlush(m_staging) + ". The installation is as it was.";
        return false;
    }
    return Save(false, error);
}

bool CUpdateJournal::Load(std::string& error)
{
    m_steps.clear();
    std::ifstream in(m_journal, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            break;
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string damaged = "The journal '" + m_journal +
                                "' of an interrupted update is damaged; the installation may hold old and new files.";
    if (in.bad() || fields.size() < 3 || fields.front() != kMagic || fields.back() != kEnd ||
        (fields[1] != kApplyState && fields[1] != kUndoState)) {
        error = damaged;
        return false;
    }
    m_bUndo = fields[1] == kUndoState;
    for (std::size_t i = 2; i + 1 < fields.size(); ++i) {
        const std::string& field = fields[i];
        const Kind kind = field.empty() ? Kind{} : static_cast<Kind>(field[0]);
        const bool bKnown = kind == Kind::Folder || kind == Kind::Replace || kind == Kind::Add;
        std::string path;
        // A name outside the tree is damage too: nothing outside is touched.
        if (!bKnown || !CUpdateInstaller::CleanName(field.substr(1), kind == Kind::Folder, path) ||
            path != field.substr(1)) {
            m_steps.clear();
            error = damaged;
            return false;
        }
        m_steps.push_back(Step{kind, path});
    }
    return true;
}

bool CUpdateJournal::ApplyStep(const Step& step, std::string& failed) const
{
    const std::string target = m_root + step.path;
    const auto fail = [&](int error) {
        failed = CannotInstall(target, error);
        return false;
    };
    if (step.kind == Kind::Folder) {
        if (::mkdir(target.c_str(), 0755) == 0 || (errno == EEXIST && IsFolder(target)))
            return true;
        return fail(errno);
    }
    const std::string fresh = m_staging + "new/" + step.path;
    bool bWaiting = false;
    if (!IsPresent(fresh, bWaiting))
        return fail(errno);
    if (!bWaiting)
        return true; // in place before
    if (step.kind == Kind::Replace) {
        const std::string saved = m_staging + "old/" + step.path;
        bool bSetAside = false;
        if (!IsPresent(saved, bSetAside))
            return fail(errno);
        if (!bSetAside) {
            struct stat info {};
            if (::lstat(target.c_str(), &info) != 0)
                return fail(errno);
            if (S_ISDIR(info.st_mode))
                return fail(EISDIR);
            std::error_code ec;
            fs::create_directories(fs::path(saved).parent_path(), ec);
            if (ec)
                return fail(ec.value());
            if (!RenameNoReplace(target, saved))
                return fail(errno);
        }
    }
    // Never over a file that the plan did not see.
    if (!RenameNoReplace(fresh, target))
        return fail(errno);
    return true;
}

bool CUpdateJournal::UndoStep(const Step& step, std::string& failed) const
{
    const std::string target = m_root + step.path;
    const auto fail = [&](int error) {
        failed = "Cannot put back '" + target + "': " + Reason(error);
        return false;
    };
    if (step.kind == Kind::Folder) {
        // A folder that holds files of someone else's stays.
        ::rmdir(target.c_str());
        return true;
    }
    if (step.kind == Kind::Replace) {
        const std::string saved = m_staging + "old/" + step.path;
        bool bSetAside = false;
        if (!IsPresent(saved, bSetAside))
            return fail(errno);
        if (bSetAside && ::rename(saved.c_str(), target.c_str()) != 0)
            return fail(errno);
        return true;
    }
    bool bWaiting = false;
    bool bInPlace = false;
    if (!IsPresent(m_staging + "new/" + step.path, bWaiting) || !IsPresent(target, bInPlace))
        return fail(errno);
    // Gone from new/ and standing in its place: the new file went in.
    if (!bWaiting && bInPlace && ::unlink(target.c_str()) != 0)
        return fail(errno);
    return true;
}

bool CUpdateJournal::Apply(std::string& error)
{
    for (const Step& step : m_steps) {
        if (!ApplyStep(step, error))
            return false;
    }
    return true;
}

bool CUpdateJournal::Undo(std::string& error)
{
    // Every step is tried: what can go back goes back.
    bool bAll = true;
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
        std::string failed;
        if (!UndoStep(*step, failed) && bAll) {
            error = failed;
            bAll = false;
        }
    }
    return bAll;
}

CUpdateJournal::Outcome CUpdateJournal::Complete(std::string& error)
{
    const std::string later = " The next start of _quorix finishes or puts back the update.";
    error.clear();
    if (!m_bUndo) {
        if (Apply(error)) {
            if (SyncFileSystemOf(m_root))
                return Outcome::Applied;
            error = CannotFlush(m_root) + "." + later;
            return Outcome::Unfinished;
        }
        // Recorded before the first step goes back: a start that found
        // "apply" would set in again the files not yet in.
        std::string saveError;
        if (!Save(true, saveError)) {
            error += "; " + saveError + "." + later;
            return Outcome::Unfinished;
        }
    }
    std::string undoError;
    if (!Undo(undoError) || !SyncFileSystemOf(m_root)) {
        if (undoError.empty())
            undoError = CannotFlush(m_root);
        error += (error.empty() ? "" : "; ") + undoError + "." + later;
        return Outcome::Unfinished;
    }
    error = (error.empty() ? std::string("An interrupted update was put back") : error) +
            ". The installation is as it was.";
    return Outcome::PutBack;
}
