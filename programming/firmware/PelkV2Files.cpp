#include "programming/firmware/PelkV2Files.h"

#include "core/ProgramPaths.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

struct V2KindByExtension {
    const char* extension;
    PelkV2FileKind kind;
};

constexpr V2KindByExtension kV2Kinds[] = {
    {"bin", PelkV2FileKind::Firmware},
    {"lua", PelkV2FileKind::Script},
    {"ini", PelkV2FileKind::Configuration},
};

// The VER file's line is read into a buffer of this size, as the logger's
// tools write it: a longer line is cut.
constexpr int kV2VersionLineChars = 127;

// The first line that holds something other than blanks and is not a
// comment, at most kV2VersionLineChars characters of it.
BOOL FirstValueLine(FILE* pFile, CString& line)
{
    char buffer[kV2VersionLineChars + 1];
    while (std::fgets(buffer, sizeof buffer, pFile) != nullptr) {
        const bool bWhole = std::strchr(buffer, '\n') != nullptr;
        CString text(buffer);
        if (!bWhole) {
            // Skip the rest of an over-long line.
            int c = 0;
            while ((c = std::fgetc(pFile)) != EOF && c != '\n') {
            }
        }
        text.Trim();
        if (text.IsEmpty() || text[0] == ';')
            continue;
        line = text;
        return TRUE;
    }
    return FALSE;
}

} // namespace

PelkV2FileKind ClassifyPelkV2File(LPCTSTR path)
{
    const CString extension = ExtractFileExt(path);
    for (const V2KindByExtension& entry : kV2Kinds)
        if (strcasecmp(extension.GetString(), entry.extension) == 0)
            return entry.kind;
    return PelkV2FileKind::Unknown;
}

LPCTSTR PelkV2FolderPrefix(PelkV2FileKind kind)
{
    switch (kind) {
    case PelkV2FileKind::Script:
        return "\\scripts\\";
    case PelkV2FileKind::Configuration:
        return "\\SYSCONF\\";
    default:
        return nullptr;
    }
}

CString PelkV2LoggerName(LPCTSTR path, LPCTSTR prefix)
{
    CString name = prefix != nullptr ? CString(prefix) : CString();
    name += ExtractFileName(path);
    return name;
}

PelkV2VersionRead ReadPelkV2Version(LPCTSTR path, PelkV2Version& version)
{
    FILE* pFile = std::fopen(path, "r");
    if (pFile == nullptr)
        return PelkV2VersionRead::CannotOpen;
    CString line;
    const BOOL bLine = FirstValueLine(pFile, line);
    std::fclose(pFile);
    if (!bLine)
        return PelkV2VersionRead::NoLine;
    PelkV2Version read;
    if (std::sscanf(line.GetString(), "%d.%d.%d", &read.nMajor, &read.nMinor, &read.nBuild) != 3)
        return PelkV2VersionRead::BadFormat;
    version = read;
    return PelkV2VersionRead::Ok;
}

BOOL IsPelkV2Upgrade(int nInstalledWord, int nInstalledBuild, const PelkV2Version& version)
{
    if (version.Word() != nInstalledWord)
        return version.Word() > nInstalledWord ? TRUE : FALSE;
    return version.nBuild > nInstalledBuild ? TRUE : FALSE;
}
