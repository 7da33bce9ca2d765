#pragma once
// The steps the two sonde sources' uploads share: the temporary file's
// checks, the upload codes that end the attempts, the pause before another
// attempt and the refusal of a window that would start after its end.

#include "comm/CCommOption.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

namespace sondeupload {

// A queue read wants records at least this much newer than the last sample
// it holds.
constexpr int kQueueGapSec = 60;
// The sonde needs a moment after the line opens before it takes keys.
constexpr DWORD kQueueUploadPauseMs = 2500;
constexpr DWORD kMenuClosePauseMs = 1500;

BOOL FileExists(const CString& path);
// Deletes the file; FALSE when it is still there afterwards.
BOOL RemoveFile(const CString& path);
// The upload codes that say the sonde has nothing to send: no more tries.
BOOL IsNothingToUpload(int nCode);
// The legacy cellular-modem connection as the first hop: its redials and
// menu exits wait longer.
BOOL IsLegacyCellFirstHop(CCommOption& option);
// Before another attempt: 3 s, or the cellular redial pause behind the
// legacy cellular modem.
DWORD RedialPauseMs(CCommOption& option);
// "<className>::<operation>() -  The last sample timestamp ... is larger
// than ..." to the diagnostic output and the log file when start lies after
// end; FALSE then.
BOOL CheckWindowStart(const CTime& start, const CTime& end, LPCTSTR className, LPCTSTR operation);
// "~Y6Data%d.pc6" with the device id in the program's temporary folder.
CString TempDataFilePath(WORD wDeviceID);

} // namespace sondeupload
