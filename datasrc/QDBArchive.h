#pragma once
// The project archive (.qdb): one gzip member (RFC 1952) whose content is
//   "qPRawdb", the byte 1,
//   entries: name length n (int32), n bytes of name (the file's full path
//            when it was packed, no terminator), data length m (int32),
//            m bytes of the file,
//   the name length -1 as the end marker.
// Integers are little-endian. The project file is the first entry.
//
// Archives of the older compressed form (not gzip) are refused when they
// are expanded, with the message of a compressed file that cannot be
// opened.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// The uncompressed archive's name in the program's temporary folder.
constexpr const char* kQDBWorkFileName = "~qdb.unz";
constexpr const char kQDBMagic[7] = {'q', 'P', 'R', 'a', 'w', 'd', 'b'};
constexpr BYTE kQDBFormat = 1;
constexpr int kQDBHeaderSize = 8;
constexpr int kQDBEndMarker = -1;

// Expands the compressed archive into the output file. Failures, with the
// path, go to a message box (bMsgBox) or the diagnostic output: a missing
// archive or one that is not a gzip member "Unable to open compressed input
// file '%s'.", an output that cannot be made "Unable to open uncompressed
// output file '%s'.", a damaged, cut or trailing stream "Fail reading file
// '%s'.". FALSE on failure.
BOOL DecompressFile(LPCTSTR outputPath, LPCTSTR archivePath, BOOL bMsgBox);

// Writes the uncompressed archive of the project file and the files given,
// each under its full path, into the temporary folder and compresses it
// into archivePath (replaced whole, or left as it was on failure). FALSE
// when a file cannot be read or the archive cannot be written; the reason
// goes to the diagnostic output. With projectContentPath, the project's
// entry keeps the project's name and holds that file's bytes (a copy made
// for the archive).
BOOL PackQDBArchive(LPCTSTR projectPath, const std::vector<CString>& files, LPCTSTR archivePath,
                    LPCTSTR projectContentPath = nullptr);
