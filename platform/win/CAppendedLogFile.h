#pragma once
// CAppendedLogFile: a log file that is only ever appended to, a whole line
// at a time, and that other programs may read, move or remove at any time.
//
// The file stays open between lines, because a busy start writes thousands
// of them; before each line the name is looked up, and when it no longer
// names the file held open (moved aside, removed or replaced) the line goes
// to a fresh file under the name, as if the file were opened for each line.
//
// The file may be given a bound in bytes: before a line that would take the
// file past it, the file is moved aside to "<path>.old" (replacing the one
// moved there before) and the line starts a new file. The log then holds
// its newest lines in at most twice the bound, however fast lines come.

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// The name the full file is moved to.
std::string OldLogFilePath(const std::string& path);

class CAppendedLogFile {
public:
    CAppendedLogFile() = default;
    ~CAppendedLogFile();
    CAppendedLogFile(const CAppendedLogFile&) = delete;
    CAppendedLogFile& operator=(const CAppendedLogFile&) = delete;

    // A new name closes the file held for the old one.
    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_path; }
    // 0: no bound.
    void SetMaxBytes(std::uint64_t nMaxBytes) { m_nMaxBytes = nMaxBytes; }

    // Appends the bytes in one write. false (errno set) when the file could
    // not be opened or did not take them all; a full file that could not be
    // moved aside is written on, the bound left to the next line.
    bool Append(std::string_view bytes);
    void Close();

private:
    bool HeldFileIsStillNamed(const struct stat& named) const;
    bool Open();

    std::string m_path;
    std::uint64_t m_nMaxBytes = 0;
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};
