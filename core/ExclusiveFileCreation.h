#pragma once
// A new file made by name and written in one piece: the creating open
// refuses a name that is taken, so a file already there is never touched,
// and the file's bytes follow in one write. Between the two a reader can
// find the file empty, and a crash can leave it empty or short: such a file
// is shorter than any whole one, which readers refuse, and its maker
// recognises it as cut and writes it again (RewriteShorterFile).

#include <cstddef>

// folder: a descriptor of the file's folder with name inside it, or
// AT_FDCWD with name a path. 0, or the errno of the step that failed
// (EEXIST: a file is there). A file made whose bytes could not all be
// written is removed again: no short file is left behind by a failure the
// program sees.
int CreateFileExclusive(int folder, const char* name, const void* bytes, std::size_t count);

// Writes bytes from the start of the file at path, which must be there, a
// plain file, and shorter than count: a file cut when it was made, written
// whole in its place. EEXIST when the file is count bytes or more by then
// (it was made whole meanwhile), another errno when it cannot be written.
int RewriteShorterFile(const char* path, const void* bytes, std::size_t count);
