#pragma once
// Opens a set of files for reading and reads the start of each, with a few
// system calls for the whole set instead of an open and a read per file.
// A project's start opens thousands of small data files, and where each
// system call is dear (a virtual machine), those calls were most of the
// time the files took.
//
// The batch goes through the kernel's io_uring when the kernel offers it;
// where it does not (an old kernel, a sandbox that forbids it) the batch
// stays empty and callers open their files one by one as before.
//
// While a batch lives it is its thread's current batch: the cipher file's
// open for reading takes a file's descriptor and first bytes from it instead
// of opening and reading the file itself. A file no one takes is closed
// with the batch, and so is a taken file its taker hands back (CloseLater)
// while the batch lives: the closes, too, go to the kernel together. A file
// the batch could not open or read is simply not in it, so the caller's own
// open meets the failure and reports it as ever.

#include "platform/afx/AfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFileHeadBatch {
public:
    struct Head {
        int fd = -1;                  // open for reading; the taker closes it
        const BYTE* bytes = nullptr;  // valid while the batch lives
        std::size_t count = 0;        // fewer than asked: the file ends there
        std::uint64_t batch = 0;      // the batch's serial, for CloseLater
    };

    // Opens paths and reads up to headBytes from the start of each.
    CFileHeadBatch(const std::vector<std::string>& paths, std::size_t headBytes);
    ~CFileHeadBatch();
    CFileHeadBatch(const CFileHeadBatch&) = delete;
    CFileHeadBatch& operator=(const CFileHeadBatch&) = delete;

    // The descriptor and first bytes of path, handed over once; nothing
    // when the batch did not open and read path.
    std::optional<Head> Take(const std::string& path);
    // TRUE, once, when the batch's open of path found no file there: the
    // caller may make it without looking again.
    bool TakeMissing(const std::string& path);
    // How many files the batch holds that no one has taken yet.
    std::size_t Untaken() const { return m_untaken; }

    // Makes new files, their folders looked up once: each made by name
    // with an open that refuses a name already taken (a file there is never
    // replaced) and its bytes written in one piece. For each path 0, or the
    // errno of the step that failed (EEXIST: a file is there; a file whose
    // write failed is removed again). Until its write a file is empty, and
    // a crash can leave it so: see ExclusiveFileCreation.h.
    static std::vector<int> CreateWhole(const std::vector<std::string>& paths,
                                        const std::vector<std::vector<BYTE>>& contents);
    // The innermost batch alive on this thread, or nullptr.
    static CFileHeadBatch* Current();
    // Leaves fd, taken from the batch of that serial, for that batch to
    // close with the rest when it ends; false when that batch is no longer
    // this thread's current one (the caller closes fd itself).
    static bool CloseLater(std::uint64_t batch, int fd);

private:
    struct Entry {
        int fd = -1;
        std::size_t count = 0;
    };

    void OpenAndRead(const std::vector<std::string>& paths);
    BYTE* Slot(std::size_t index);
    void CloseAll();

    std::size_t m_headBytes;
    std::unique_ptr<BYTE[]> m_bytes;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
    std::unordered_set<std::string> m_missing;
    std::size_t m_untaken = 0;
    std::vector<int> m_handedBack;
    std::uint64_t m_serial;
    CFileHeadBatch* m_outer = nullptr;
};
