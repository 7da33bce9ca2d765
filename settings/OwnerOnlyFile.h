#pragma once
// Reading a small file that holds secrets (pass phrases, passwords, keys).
// Such a file must be a regular file that only its owner may read or write;
// anything else is refused before a byte of it is read. The reasons given
// name the file and what is wrong with it, never its content.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <string>
#include <vector>

// The largest secrets file read; a larger file is not one.
constexpr long kMaxOwnerOnlyFileSize = 64 * 1024;

// The content of the file at path; FALSE, with content untouched and the
// reason in strError, when it cannot be used. kind names the file in the
// reason ("pass-phrase file").
BOOL ReadOwnerOnlyFile(const CString& path, LPCTSTR kind, std::string& content, CString& strError);

// "The <kind> '<path>' <what>." for the reasons of a file's readers.
CString OwnerOnlyFileReason(LPCTSTR kind, const CString& path, const char* what);

// The lines of a file's content, without their "\n" or "\r\n" ends; blank
// lines are kept, so that line i+1 of the file is element i.
std::vector<std::string> SplitFileLines(const std::string& content);
