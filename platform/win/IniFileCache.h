#pragma once
// Parsed INI files shared by the profile functions and the registry store.
//
// The program reads hundreds of settings keys at start-up, one call per key.
// Parsing the file for each would be wasteful, so each file is parsed once
// and kept; every access checks the file's identity, size and times (and,
// while the file is too recently modified for its time stamp to tell two
// writes apart, its bytes), so an edit made outside the program is seen at
// the next read. Writes go to the file at once through CAtomicReplace, so a
// failed or killed write leaves the old file whole. One lock serialises all
// of it: the server mode's threads read settings too.
//
// A batch holds back one thread's writes to one file: while it is open, that
// thread's edits change only its own view of the file (which its reads see),
// and closing it saves them all in one write, applied to the file's content
// as it then is. A save of many keys thus costs one write, and a save that is
// killed leaves the file with all of the old values or all of the new ones.
// Other threads keep reading and writing the file as it is on disk.

#include "platform/afx/AfxTypes.h"
#include "platform/win/IniDocument.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <sys/types.h>
#include <time.h>

class CIniFileCache {
public:
    // The cache of the process.
    static CIniFileCache& Instance();

    // Calls reader with the file's current content: an empty document when
    // the file is missing or unreadable. Returns whether the file exists.
    bool Read(const std::string& path, const std::function<void(const CIniDocument&)>& reader);

    using Edit = std::function<bool(CIniDocument&)>;

    // Calls edit with the file's current content; when edit reports a
    // change, writes the result (creating the file when missing). TRUE on
    // success, FALSE with the last error set when the file cannot be written.
    // Inside this thread's batch on path, edit changes the batch's view and
    // is kept to be applied again when the batch commits, so it must own
    // what it captures.
    BOOL Modify(const std::string& path, const Edit& edit);

    // Opens this thread's batch on path, or enters it again (batches nest;
    // the outermost one commits). false when another thread has a batch on
    // path open: this thread's writes then go to the file one by one.
    bool BeginBatch(const std::string& path);
    // Closes one level of the batch; the outermost level applies the edits
    // to the file's current content and writes it once. TRUE when nothing
    // needed writing; FALSE with the last error set when the write failed
    // (the file then keeps its old content).
    BOOL CommitBatch(const std::string& path);

private:
    struct Signature {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Signature& other) const;
    };

    struct Entry {
        Signature signature;
        timespec loadedAt{};
        std::string text;
        CIniDocument document;
    };

    struct Batch {
        std::thread::id owner;
        int depth = 0;
        CIniDocument view;
        std::vector<Edit> edits;
    };

    Entry& Current(const std::string& path);
    Batch* OwnBatch(const std::string& path);
    BOOL Write(const std::string& path, Entry& entry, CIniDocument edited);
    static bool IsRacy(const Entry& entry);
    static Signature SignatureOf(const struct stat& info);
    static Signature SignatureOfPath(const std::string& path);

    std::mutex m_lock;
    std::map<std::string, Entry> m_files;
    std::map<std::string, Batch> m_batches;
};
