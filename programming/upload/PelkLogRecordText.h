#pragma once
// One logged record of a Pelk logger as a line of the quick upload's CSV
// file: the record time as "%x %X" (the locale's date and time), then
// ",%1.3f" for each value. A value of size 1 is an unsigned byte, of size 2
// an unsigned 16-bit little-endian number, of any other size a 4-byte IEEE
// single float.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

// The record's 32-bit little-endian time stamp (its first four bytes).
long PelkRecordStamp(const BYTE* pRecord);

// The line of a record of nRecordSize bytes whose time is already known.
// Values are read only inside the record: a value that would run past its
// end ends the line there.
CString FormatPelkRecordLine(const CTime& time, const BYTE* pRecord, int nRecordSize,
                             const std::vector<BYTE>& valueSizes);
