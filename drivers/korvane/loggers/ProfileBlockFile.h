#pragma once
// The profile files of the logger's serial profile channels. A current
// profiler (sensor kind 12) and a profiling winch (kind 21) log, besides
// their value, a block of profile bytes whose length the value gives; each
// block is appended to a file of the device beside the project:
//
// | kind | folder (project path, extension replaced) | file                                | record                              |
// |------|-------------------------------------------|-------------------------------------|-------------------------------------|
// | 12   | ".Nortek"                                 | "%02d_aquadopp_profiler_velocity.apv" | time (4), block                   |
// | 21   | ".Hoistrel"                               | "%02d_hoistrel_rec.swr"             | 1 (2), length (2), time (4), block  |
//
// %02d is the device id; numbers are little-endian, the time is the
// record's in seconds since 1970. Problems are written to the diagnostic
// output; the record goes on.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

enum EProfileSensorKind : DWORD {
    PROFILE_KIND_CURRENT_PROFILER = 12,
    PROFILE_KIND_PROFILING_WINCH = 21,
};

// A serial profile channel of this sensor kind logs a profile block.
BOOL IsProfileBlockKind(DWORD dwKind);

// The file a kind's blocks go to, for the project and device.
CString MakeProfileFilePath(DWORD dwKind, LPCTSTR projectPath, WORD wDeviceID);

// Appends one block of the kind to the device's file, creating the folder
// when it is missing. FALSE when nothing was written.
BOOL SaveProfileBlock(DWORD dwKind, LPCTSTR projectPath, WORD wDeviceID, CTime recordTime, const BYTE* pBlock,
                      int nLength);

// The line of a record whose value announced no block (0 or less).
void ReportNoProfileBlock(DWORD dwKind);
