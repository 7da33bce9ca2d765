#pragma once
// Win32 file and folder functions over POSIX.
//
// Results and last-error codes are those Windows gives, because ported code
// tests them (ERROR_FILE_NOT_FOUND against ERROR_PATH_NOT_FOUND, a copy
// refused with ERROR_FILE_EXISTS, ...). Paths may arrive with '\' separators
// from stored settings and are then read with '/'. The Windows read-only
// attribute is the owner's write permission; Windows refuses to delete or
// overwrite a read-only file, and so do these functions, even for root.

#include "platform/afx/AfxTypes.h"
#include "platform/win/WinHandle.h"

#include <string>

constexpr DWORD MAX_PATH = 260;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

using LPSECURITY_ATTRIBUTES = void*;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    TCHAR cFileName[MAX_PATH];
    TCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// AfxNormalizePath: path with every '\' turned into '/'; "" for a null path.
std::string NormalizeWinPath(LPCTSTR path);

BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES security = nullptr);

// Creates path and every missing folder above it. TRUE when the folder
// exists afterwards, also when it existed before.
BOOL CreateDirectoryTree(LPCTSTR path);

// Removes an empty folder: ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file.
BOOL RemoveDirectory(LPCTSTR path);

// Removes a file: ERROR_ACCESS_DENIED for a folder or a read-only file.
BOOL DeleteFile(LPCTSTR path);

// Copies the bytes, the read-only attribute and the modification time.
// With failIfExists an existing target gives ERROR_FILE_EXISTS; a read-only
// target is never overwritten (ERROR_ACCESS_DENIED); a file copied onto
// itself gives ERROR_SHARING_VIOLATION and is left intact. The copy is
// made beside the target and replaces it whole (CAtomicReplace): one that
// fails part way (a full disk) leaves an existing target as it was and no
// new one, and where no file can be made beside the target it fails.
BOOL CopyFile(LPCTSTR source, LPCTSTR target, BOOL failIfExists);

// Renames a file or folder; ERROR_ALREADY_EXISTS when target exists. A file
// moves to another file system by copy and delete.
BOOL MoveFile(LPCTSTR source, LPCTSTR target);

// MOVEFILE_REPLACE_EXISTING replaces an existing target file (never a
// folder, nor a read-only file); without MOVEFILE_COPY_ALLOWED a move to
// another file system fails with ERROR_NOT_SAME_DEVICE.
BOOL MoveFileEx(LPCTSTR source, LPCTSTR target, DWORD flags);

// FILE_ATTRIBUTE_DIRECTORY, _READONLY or _NORMAL; INVALID_FILE_ATTRIBUTES
// with the last error when the path cannot be reached.
DWORD GetFileAttributes(LPCTSTR path);

// Honours FILE_ATTRIBUTE_READONLY on files (clears or gives back the write
// permission); the other attributes have no counterpart and are ignored.
BOOL SetFileAttributes(LPCTSTR path, DWORD attributes);

// $TMPDIR (or /tmp) with a trailing '/'. Returns the length copied without
// the NUL, or, when the buffer is too small, the size needed with the NUL.
DWORD GetTempPath(DWORD size, LPTSTR buffer);

// Builds folder/<first three characters of prefix><hex number>.TMP into
// tempFileName (MAX_PATH characters). unique 0: picks a number whose file
// does not exist yet, creates the file empty and returns the number; any
// other unique: builds the name without touching the disk and returns
// unique. 0 on failure (ERROR_DIRECTORY when the folder is missing).
UINT GetTempFileName(LPCTSTR folder, LPCTSTR prefix, UINT unique, LPTSTR tempFileName);

// Buffer convention as GetTempPath (no trailing '/').
DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR path);

// Lists the entries of a folder whose names match the last path component,
// which may hold the wildcards '*' and '?' ("*.*" matches every name).
// Names compare without regard to case, as on Windows. Returns a search
// handle for FindNextFile and FindClose, or INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND (nothing matches) or ERROR_PATH_NOT_FOUND.
HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA found);

// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA found);
BOOL FindClose(HANDLE search);
