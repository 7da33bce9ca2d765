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

    // The descriptor the kernel's reports are read from, readable while
    // some wait, the same for the watch's whole life; -1 when the kernel
    // cannot watch.
    int GetReportFd() const { return m_fd; }
    // For a caller whose event loop watches that descriptor: from now on
    // MayHaveChanged reads no reports itself, so that a look while nothing
    // happens makes no system call, and the loop calls TakeWaitingReports
    // whenever the descriptor is readable.
    void SetReportsTakenByLoop() { m_bLoopTakesReports = true; }
    void TakeWaitingReports();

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
    bool m_bLoopTakesReports = false;
    // The loop took reports since the last look.
    bool m_bReportsTaken = false;
    std::uint64_t m_nLastLookMs = 0;
};
