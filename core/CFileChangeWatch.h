#pragma once
// Tells whether a file may have changed since the last look, without
// looking at the file: the kernel reports every change in the file's folder
// (or, while the folder is missing, in the folder above it, where it would
// appear). A caller that polls a file on every timer tick asks this first
// and reads the file's state only when it says so, which spares the path
// lookup of each tick while nothing happens.
//
// It answers "may have changed" on the first call, after any change in the
// watched folder, when the kernel cannot watch (then on every call), and
// at least every kLongestQuietMs, so that a change the kernel does not
// report (a file system of another machine) is still seen.

#include <cstdint>
#include <string>

class CFileChangeWatch {
public:
    static constexpr std::uint64_t kLongestQuietMs = 5000;

    explicit CFileChangeWatch(std::string path);
    ~CFileChangeWatch();
    CFileChangeWatch(const CFileChangeWatch&) = delete;
    CFileChangeWatch& operator=(const CFileChangeWatch&) = delete;

    const std::string& GetPath() const { return m_path; }
    // nNowMs: a steady clock in milliseconds.
    bool MayHaveChanged(std::uint64_t nNowMs);

private:
    // Watches the file's folder, or the one above while it is missing.
    void Arm();
    // Reads the reports waiting; true when there were any.
    bool TakeReports();

    std::string m_path;
    int m_fd = -1;
    int m_wd = -1;
    bool m_bWatchingParent = false;
    bool m_bFirst = true;
    std::uint64_t m_nLastLookMs = 0;
};
