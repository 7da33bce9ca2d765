#pragma once
// Ways to interrupt a save the way the world does, for tests of any folder:
// a process killed at a random point of a save loop, a file-size limit that
// makes writes fail part way, a file system that is full, and a process
// without the right to create files in a folder.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace save_interruption {

// Runs saveOnce(round) over and over in a child process and kills the child
// with SIGKILL `kills` times, each time at a random point of its third save
// or soon after (the first two show how long a save takes here); after each
// kill, check(kill) inspects what was left. false when a child died before
// finishing two saves.
inline bool KillDuringSaves(int kills, const std::function<void(unsigned round)>& saveOnce,
                            const std::function<void(int kill)>& check)
{
    using Clock = std::chrono::steady_clock;
    std::mt19937 random(std::random_device{}());
    for (int kill = 0; kill < kills; ++kill) {
        int saved[2];
        if (::pipe2(saved, O_CLOEXEC) != 0)
            return false;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(saved[0]);
            for (unsigned round = 0;; ++round) {
                saveOnce(round);
                const char done = 1;
                if (::write(saved[1], &done, 1) != 1)
                    ::_exit(2);
            }
        }
        ::close(saved[1]);
        char done = 0;
        bool started = ::read(saved[0], &done, 1) == 1;
        const Clock::time_point first = Clock::now();
        started = started && ::read(saved[0], &done, 1) == 1;
        const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - first);
        // Not a wait for anything: a random point in the save loop.
        std::uniform_int_distribution<long> delay(0, saveTime.count());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(saved[0]);
        if (!started)
            return false;
        check(kill);
    }
    return true;
}

// Runs save in a child whose files may grow to at most limit bytes; a write
// past it fails (EFBIG) instead of killing the child. Returns save's result.
inline bool SaveUnderFileSizeLimit(rlim_t limit, const std::function<bool()>& save)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(3);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs action in a child that may not create files in the folders it is
// given (root gives up its rights for it; anyone else gets the folders
// write-protected meanwhile) but may still write the files in them.
// 1 when action succeeded, 0 when it failed, -1 when the setting cannot be
// arranged (tests then skip).
inline int RunWithoutCreateRight(const std::vector<std::string>& folders, const std::vector<std::string>& files,
                                 const std::function<bool()>& action)
{
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    for (const std::string& file : files) {
        if (root && ::chown(file.c_str(), kNobody, kNobody) != 0)
            return -1;
    }
    for (const std::string& folder : folders) {
        if (::chmod(folder.c_str(), 0555) != 0)
            return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(3);
        // A file out of the child's reach would fail the action for
        // another reason than the missing create right.
        for (const std::string& file : files)
            if (::access(file.c_str(), W_OK) != 0)
                ::_exit(3);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const std::string& folder : folders)
        ::chmod(folder.c_str(), 0755);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return WEXITSTATUS(status) == 0 ? 1 : 0;
}

// A small tmpfs mounted on a fresh folder; IsMounted is false where this
// process may not mount (tests then skip).
class SmallTmpfs
{
public:
    explicit SmallTmpfs(const std::string& sizeOption = "64k")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-tmpfs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        const std::string options = "size=" + sizeOption;
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        if (!m_path.empty())
            ::rmdir(m_path.c_str());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool IsMounted() const { return m_mounted; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Fills what is left of the file system with one file.
    void Fill() const
    {
        const int fd = ::open((m_path + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::string block(4096, 'f');
        for (size_t size = block.size(); size > 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size))
                ;
        }
        ::close(fd);
    }

private:
    std::string m_path;
    bool m_mounted = false;
};

// The names in folder that look like a save's temporary of name.
inline std::vector<std::string> StrayTemporaries(const std::string& folder, const std::string& name)
{
    std::vector<std::string> strays;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string entryName = entry.path().filename().string();
        if (entryName != name && entryName.find(name) != std::string::npos)
            strays.push_back(entryName);
    }
    return strays;
}

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace save_interruption
