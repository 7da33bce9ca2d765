#pragma once
// The YSI 6-series sonde driven through its command line ("# " prompt)
// instead of its menus: "dir" for the file directory, "status N" for the
// logging state, the clock and the sensor list, and "uploadwin" to send a
// time window of the unattended log file by Kermit.

#include "comm/CCommSonde.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CComm6000 : public CCommSonde {
    DECLARE_DYNAMIC(CComm6000)
public:
    static constexpr DWORD CmdLineTimeoutMs = 1100;
    static constexpr DWORD UploadReplyTimeoutMs = 15000;
    static constexpr int UploadReplyLines = 4;
    static constexpr int AbortByteCount = 4;
    static constexpr BYTE AbortByte = 0x18; // CAN

    explicit CComm6000(void* pOwner = nullptr) : CCommSonde(pOwner) {}
    ~CComm6000() override = default;

    BOOL ExitToCmdLine() override;
    BOOL UploadUnattendedFile(LPCTSTR savePath, CTime& from, CTime& to) override;
    BOOL RdLogStatus(SSondeLogStatus& status) override;
    BOOL RdParmList(CString& reply) override;

    // ---- the command-line dialogues
    // Sends the command and CR until a line comes (timing value 0 tries);
    // TRUE when that line holds the command's echo.
    BOOL SendCmdWithEcho(LPCTSTR command);
    // The echoed command's value line, followed by a line holding "OK".
    BOOL SendCmdValue(LPCTSTR command, CString& value);
    // The value read twice; TRUE only when both reads agree.
    BOOL ReadConfirmedValue(LPCTSTR command, CString& value);

    // "dir" into the array (emptied first).
    BOOL ReadDirectory(CSondeFilePtrArray& files);
    // The directory, read once more after the retry pause when the first
    // read fails.
    BOOL ReadDirectoryWithRetry(CSondeFilePtrArray& files);
    // One row of the listing: number, begin date and time, end date and
    // time, interval in minutes, description.
    BOOL ParseDirLine(LPCTSTR line, CSondeFile& file);

    // The parameter codes of the group and variant strings of "status 0"
    // and "status 1", each followed by one blank; FALSE for an unknown group
    // or variant.
    static BOOL DecodeParmList(const CString& groups, const CString& variants, CString& codes);

private:
    // A line within the time-out; null on a time-out, and on a cancel after
    // showing "User cancelled." (bCancelled set).
    const char* ReadReplyLine(DWORD nTimeoutMs, BOOL& bCancelled);
    // The first line that is not blank within the command time-out.
    const char* ReadEchoLine(BOOL& bCancelled);
    // Reads "%d/%d/%d" (month, day, year) and "%d:%d[:%d]" into a local
    // time; bTwoDigitYear tells how the year was written.
    static BOOL ParseDateTime(LPCTSTR date, LPCTSTR time, BOOL bSeconds, CTime& result, BOOL& bTwoDigitYear);
};
