#pragma once
// Files that hold passwords (the application configuration, the web-post
// queue, the projects) are made readable and writable by their owner alone,
// whatever the file-creation mask: other users of the machine must not read
// a password back. Only a new file is made so; a file that exists keeps the
// mode its user gave it.
//
// A writer of such a file makes it through CNewSecretFile before it writes:
// an append then writes into that file, and a save that replaces the file
// (CAtomicReplace) keeps the mode the file has.

#include <string>

class CNewSecretFile {
public:
    static constexpr unsigned kMode = 0600;

    // Makes path, when no file is there, an empty file of mode kMode.
    explicit CNewSecretFile(std::string path);
    // Removes the file it made unless Keep was called, so that a first save
    // that failed leaves no empty file behind.
    ~CNewSecretFile();
    CNewSecretFile(const CNewSecretFile&) = delete;
    CNewSecretFile& operator=(const CNewSecretFile&) = delete;

    void Keep() { m_bMade = false; }

private:
    std::string m_path;
    bool m_bMade = false;
};
