#pragma once
// Replacing a file's content so that, whatever happens during the save (a
// kill, a full disk, a power loss), the file holds either its old content or
// its new content, never a mix or a cut.
//
// The new content is written into a temporary file beside the target,
// named ".<name>.~XXXXXX". Commit flushes it to the disk, renames it over
// the target and flushes the folder, so the rename itself survives a power
// loss. The replacement keeps the old file's permission bits (and, where the
// process may, its owner); a new file gets the permissions any new file
// gets. A target that is a symbolic link has the file it links to replaced.
//
// Nothing is ever written in place: when no temporary file can be made
// (a folder we may not create files in), the save fails with the reason and
// the old file stays as it was. A file without its owner's write permission
// counts as read-only and is never replaced, as on the original platform.
//
// A save that is killed leaves its temporary file behind. Each temporary is
// locked while its save runs; the next save of the same file removes those
// of its temporaries that nobody holds locked (see RemoveStaleTemporaries).

#include <string>
#include <string_view>
#include <vector>

struct stat;

class CAtomicReplace
{
public:
    enum class Overwrite { Replace, KeepExisting };

    // targetPath: the file to replace; '\' separators are read as '/'.
    explicit CAtomicReplace(std::string_view targetPath);
    ~CAtomicReplace();
    CAtomicReplace(const CAtomicReplace&) = delete;
    CAtomicReplace& operator=(const CAtomicReplace&) = delete;

    // Removes stale temporaries of the target and creates a new, empty
    // temporary file. false (GetError tells why) when it cannot be made.
    bool Begin();
    // Begin, then the target's content (none when it does not exist yet)
    // copied into the temporary file: a save that appends to the file, and
    // keeps the file as it was until the whole addition is there.
    bool BeginAppending();

    // The temporary file's descriptor (open for writing) and path while
    // the save runs; -1 and "" otherwise. Writing through another
    // descriptor opened on TemporaryPath works as well.
    int Descriptor() const { return m_fd; }
    const std::string& TemporaryPath() const { return m_temporary; }
    // The file that Commit replaces (a symbolic link followed).
    const std::string& TargetPath() const { return m_target; }

    // Appends bytes to the temporary file; false with GetError set.
    bool Write(const void* data, size_t size);
    // Appends the pieces, one after another, in as few system calls as the
    // system allows. One large request lets the page cache take the new
    // file's memory in large folios, which are copied into, written back
    // and freed again faster than the small ones that many small writes
    // get. false with GetError set.
    bool WritePieces(const std::vector<std::string_view>& pieces);

    // Drops the target's cached pages; its content on the disk stays as it
    // is. For a save that is about to write a large new content: the
    // replacement frees those pages anyway, and freed before the write they
    // are the memory the new content takes, still warm, instead of memory
    // unused for long, which a virtual machine may have handed back to its
    // host and must fault in again. A hint: nothing is reported.
    void ReleaseTargetCache();

    // Makes the temporary file's content the target's. KeepExisting fails
    // with EEXIST when the target exists by then. On failure the temporary
    // is removed and the target is as it was.
    bool Commit(Overwrite overwrite = Overwrite::Replace);
    // Drops the new content: the temporary is removed, the target untouched.
    // The destructor does this for a save that was not committed.
    void Discard();

    bool IsActive() const { return m_fd >= 0; }
    // The errno of the first failure; 0 when there was none.
    int GetError() const { return m_error; }
    // "Cannot save '<target>': <reason>; the old file is kept".
    std::string GetErrorText() const;

private:
    bool Fail(int error);
    bool CheckTarget(struct stat& existing, bool& exists);
    bool CreateTemporary();
    bool CopyTargetContent();
    bool CopyOwnership(const struct stat& existing);
    bool RenameOntoTarget(Overwrite overwrite);

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    int m_error = 0;
};

// Writes content as the file's whole new content through CAtomicReplace.
// On failure *pError (when given) receives the errno.
bool ReplaceFileContent(std::string_view path, std::string_view content, int* pError = nullptr);

// Whether the file at path holds exactly content, byte for byte: a save
// whose new content is this need not replace it. false when the file
// cannot be read.
bool FileHoldsContent(std::string_view path, std::string_view content);
// The same for content made of pieces, one after another. The pieces
// flagged in likelyChanged (when given, one flag a piece) are compared
// first: a difference there ends the comparison before the rest is read.
bool FileHoldsPieces(std::string_view path, const std::vector<std::string_view>& pieces,
                     const std::vector<bool>* likelyChanged = nullptr);

// Removes the temporaries that saves of targetPath left behind when they
// were killed: files beside it named as CAtomicReplace names them (or as
// earlier saves named theirs: "<name>.~XXXXXX", ".<name>.part-XXXXXX",
// "<name>.saving") that no running save holds locked.
void RemoveStaleTemporaries(std::string_view targetPath);

// Whether entryName, a name in the target's folder, is one of the
// temporary names above for the file targetName.
bool IsTemporaryNameOf(std::string_view entryName, std::string_view targetName);

// For writers that give each file a name of its own (a time, a counter in
// it): a killed save's temporary is never met again by a save of the same
// name, so such a writer clears those of its whole kind. Removes, in the
// folder of samplePath, the temporaries (the names above) of every file
// whose name ends in samplePath's extension, that no running save holds
// locked; other files, and a sample without an extension, are left alone.
void RemoveStaleTemporariesOfKind(std::string_view samplePath);

// Whether entryName is one of the temporary names above for a file whose
// name ends in nameEnd (and is longer than it).
bool IsTemporaryOfKind(std::string_view entryName, std::string_view nameEnd);

// rename() that refuses to replace an existing target: false with errno
// EEXIST when the target exists. On a file system that cannot refuse the
// replacement itself, the target is looked for just before the rename.
bool RenameNoReplace(const std::string& source, const std::string& target);

// Flushes a folder's entries (a rename or a new file in it) to the disk.
// false with errno set on failure; file systems that cannot flush folders
// count as success.
bool SyncFolderOf(const std::string& path);
