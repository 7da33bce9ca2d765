#pragma once
// The CRC-32 of a whole file: checked when a file is sent to a logger and by
// the software update check.

#include "platform/afx/AfxTypes.h"

// The standard CRC-32 (reflected polynomial 0xEDB88320, initial value all
// ones, final complement) of every byte of the file, read in 4096-byte
// blocks. 0 without touching crc when no path is given or the file does not
// exist. Otherwise 1 when the file was opened and read to its end, else 0,
// and crc is then no valid CRC (0 when the file could not be opened at all).
int FileCrc32(LPCTSTR lpszPath, DWORD& crc);
