#pragma once
// Path rules that keep a backup and a restore from destroying what they
// copy. Paths are compared in their canonical form: absolute, with ".",
// ".." and symbolic links of the existing part resolved, so that a folder
// typed without its last separator, through "." or "..", or through a link
// is recognised as the folder it is.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <string>

// The canonical form of a path ('\' read as '/'), without a trailing '/';
// empty when the path is empty or cannot be resolved.
std::string CanonicalPath(LPCTSTR path);

// Both name the same file or folder.
BOOL IsSamePath(LPCTSTR a, LPCTSTR b);

// inner is outer itself or lies anywhere below it.
BOOL IsPathWithin(LPCTSTR inner, LPCTSTR outer);

// One names the other or lies below it: replacing either would touch the
// other.
BOOL PathsOverlap(LPCTSTR a, LPCTSTR b);

// The path begins with a drive ("A:", "c:\\backup"): a place that does not
// exist here and that, taken as a relative path, would make a folder named
// after the drive in whatever folder the program runs in.
BOOL IsDrivePath(LPCTSTR path);

// Where a restored archive entry goes. A name holding "\USERS\" or "/USERS/"
// (in any case) after its first character is moved into usersFolder, with
// the part after it; any other name stays as stored. The target is refused
// (FALSE) unless it lies inside usersFolder: an absolute path elsewhere, a
// ".." or "." part, a drive letter, an empty name or an empty part, or a
// part that is a symbolic link on the disk.
BOOL ResolveRestoreTarget(const std::string& storedName, LPCTSTR usersFolder, CString& target);
