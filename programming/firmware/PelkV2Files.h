#pragma once
// The files a Pelk-V2 logger takes: which kind a chosen file is, the name
// the logger is given for it, and the version its firmware's VER file
// announces.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum class PelkV2FileKind { Unknown, Firmware, Script, Configuration };

// The kind of a file by its extension (.bin, .lua, .ini), in any case.
// Only the extension of the file's own name counts: "fw.bin/notes.txt" and
// "release.bin.txt" are of no kind.
PelkV2FileKind ClassifyPelkV2File(LPCTSTR path);

// The folder prefix the logger keeps a file kind under ("\scripts\",
// "\SYSCONF\"); null for firmware, which goes to the logger's top folder.
LPCTSTR PelkV2FolderPrefix(PelkV2FileKind kind);

// The name the logger is given: the file's name without its folder,
// preceded by the prefix when there is one.
CString PelkV2LoggerName(LPCTSTR path, LPCTSTR prefix);

// The version a firmware's VER file announces: "major.minor.build" on its
// first line that is neither empty nor a comment (';').
struct PelkV2Version {
    int nMajor = 0;
    int nMinor = 0;
    int nBuild = 0;
    // The form a logger reports: major x 100 + minor.
    int Word() const { return nMajor * 100 + nMinor; }
};

enum class PelkV2VersionRead { Ok, CannotOpen, NoLine, BadFormat };

PelkV2VersionRead ReadPelkV2Version(LPCTSTR path, PelkV2Version& version);

// TRUE when the new firmware is newer than the installed one: a higher
// version word, or the same word with a higher build. Anything else is a
// downgrade (or the same firmware again) that the user must confirm.
BOOL IsPelkV2Upgrade(int nInstalledWord, int nInstalledBuild, const PelkV2Version& version);
