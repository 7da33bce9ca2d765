#pragma once
// Parsed INI files shared by the profile functions and the registry store.
//
// The program reads hundreds of settings keys at start-up, one call per key.
// Parsing the file for each would be wasteful, so each file is parsed once
// and kept; every access checks the file's identity, size and times (and,
// while the file is too recently modified for its time stamp to tell two
// writes apart, its bytes), so an edit made outside the program is seen at
// the next read. Writes go to the file at once, by writing a new file beside
// it and renaming it over the old one, so a failed write leaves the old file
// whole. One lock serialises all of it: the server mode's threads read
// settings too.

#include "platform/afx/AfxTypes.h"
#include "platform/win/IniDocument.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <time.h>

class CIniFileCache {
public:
    // The cache of the process.
    static CIniFileCache& Instance();

    // Calls reader with the file's current content: an empty document when
    // the file is missing or unreadable. Returns whether the file exists.
    bool Read(const std::string& path, const std::function<void(const CIniDocument&)>& reader);

    // Calls edit with the file's current content; when edit reports a
    // change, writes the result (creating the file when missing). TRUE on
    // success, FALSE with the last error set when the file cannot be written.
    BOOL Modify(const std::string& path, const std::function<bool(CIniDocument&)>& edit);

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

    Entry& Current(const std::string& path);
    static bool IsRacy(const Entry& entry);
    static Signature SignatureOf(const struct stat& info);
    static Signature SignatureOfPath(const std::string& path);

    std::mutex m_lock;
    std::map<std::string, Entry> m_files;
};
