#pragma once
// An advisory lock (flock) on a lock file, held from Lock until Unlock or
// the object's end. A process that ends, however it ends, lets go of its
// locks with its descriptors, so a lock file left behind never blocks.

#include <string>

class CFileLock {
public:
    enum class Result {
        Locked,  // this object holds the lock now
        Busy,    // another holder has it
        Missing, // the file does not exist and was not to be made
        Failed,  // the file cannot be opened or locked (errno tells)
    };

    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Takes the lock at path without waiting (letting go of one held
    // before). bCreate makes a missing file (mode 0600); without it a
    // missing file is Missing and nothing is written.
    Result Lock(const std::string& path, bool bCreate);
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }
    const std::string& GetPath() const { return m_path; }

    // Whether another holder has the lock at path; the file is not made.
    static bool IsHeld(const std::string& path);

private:
    int m_fd = -1;
    std::string m_path;
};
