#pragma once
// Shared file operations: block copies with an optional overwrite question,
// appending one file to another, copies between open files, archiving a
// file under a time-stamped name, numbered copies, the file kind of an
// extension, and the CRC-32 byte step.
//
// Paths in messages are data: they fill the "%s" of the message text and are
// never read as a format themselves. Messages go to a message box when the
// caller asks for one, else to the diagnostic output as a line.
//
// The open and save dialogs of the program's file types belong to the
// window layer.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <cstddef>
#include <string>

class CFile;

// Copy and append block sizes.
constexpr UINT kCopyBlockSize = 16384;
constexpr UINT kAppendBlockSize = 1024;

// The sources of the copies and appends below, and ReadRegularFile, are
// opened without waiting on them and must be regular files: a FIFO named
// like a file would otherwise hold the open (and its caller) until some
// writer came, and a device or folder gives no file's bytes. Such a source
// is refused with its reason.

// Copies source onto destination (created or emptied) in blocks. With
// bAsk and bShow both set, an existing destination is only replaced after
// the user agreed. A destination that is the source itself is refused, so
// the source is never emptied. 1 on success, 0 on any failure.
int CopyFileBlocks(LPCTSTR destination, LPCTSTR source, BOOL bAsk, BOOL bShow);

// Appends the bytes of source to the end of destination, creating it when
// missing. Every byte is kept, zero bytes included: the files appended are
// binary satellite messages as well as text. 1 or 0.
int AppendFileData(LPCTSTR destination, LPCTSTR source, BOOL bShow);

// Outcomes of ReadRegularFile.
enum RegularFileRead : int {
    REGULAR_FILE_READ = 0,
    REGULAR_FILE_UNOPENED = 1,    // missing, or the system refused the open
    REGULAR_FILE_NOT_REGULAR = 2, // a FIFO, device, socket or folder
    REGULAR_FILE_TOO_LARGE = 3,   // more than the bytes allowed
    REGULAR_FILE_READ_ERROR = 4,
};

// Reads the whole regular file at path, at most nMaxBytes, into bytes
// (emptied first).
RegularFileRead ReadRegularFile(LPCTSTR path, std::size_t nMaxBytes, std::string& bytes);

// Copies from the source's position to its end. 0 when a file error was
// raised during the copy, else 1.
int CopyFileData(CFile& destination, CFile& source);

// Copies nCount bytes from the source's position. Returns the bytes copied,
// fewer when the source ended first, or 0 when a file error was raised.
DWORD CopyFileDataCount(CFile& destination, CFile& source, DWORD nCount);

// Copies source into folder under its own name, or, when that name is taken
// there, under "<title>_%y%m%d%H%M%S.<ext>" of the local time. The folder is
// created when missing. The source stays. 1 or 0 (reasons go to the
// diagnostic output).
int CopyFileStamped(LPCTSTR source, LPCTSTR folder);

// Moves file into folder under its own name, or, when that name is taken
// there, under "<title>_%y%m%d%H%M%S.<ext>" of the local time. The folder is
// created when missing. 1 or 0 (reasons go to the diagnostic output).
int MoveFileStamped(LPCTSTR file, LPCTSTR folder);

// The first of "<base>.000" ... "<base>.<nHighest>" that does not exist;
// empty when all exist.
CString MakeNumberedFileName(LPCTSTR base, int nHighest);

// Deletes every existing "<base>.001" ... "<base>.<nHighest>" (".000" stays).
// 0 at the first deletion that fails, else 1.
int DeleteNumberedFiles(LPCTSTR base, int nHighest);

// File kinds by extension.
enum FileKind : int {
    FILEKIND_NONE = 0,
    FILEKIND_QDT = 1,
    FILEKIND_BMP = 4,
    FILEKIND_TXT = 5,
    FILEKIND_DOC = 6,
    FILEKIND_WRI = 8,
    FILEKIND_ADG = 9,
    FILEKIND_OTHER = 10,
    FILEKIND_CSV = 12,
    FILEKIND_DAT = 13,
    FILEKIND_QPR = 18,
    FILEKIND_QRP = 19,
};
int GetFileKindByExt(LPCTSTR path);

// The standard reflected CRC-32 (polynomial 0xEDB88320) on the running
// register: start at 0xFFFFFFFF and invert after the last byte. One byte, or
// a whole block at once; feeding a block in pieces gives the same register.
void Crc32Update(BYTE byte, DWORD& crc);
void Crc32Update(const BYTE* bytes, std::size_t count, DWORD& crc);
