#pragma once
// A new file made whole before it has a name: its bytes are written to a
// file without a name in its folder, which is then linked at its name, so
// that the name never holds less than the whole file (a cut write leaves
// nothing behind) and a file already there is not touched.

#include <cstddef>

// folder: a descriptor of the file's folder with name inside it, or
// AT_FDCWD with name a path. 0, or the errno of the step that failed
// (EEXIST: a file is there); ENOTSUP when the file system (or a missing
// /proc) makes no files without a name, for a caller that then makes the
// file another way.
int PlaceUnnamedFile(int folder, const char* name, const void* bytes, std::size_t count);
