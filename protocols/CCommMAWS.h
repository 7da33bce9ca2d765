#pragma once
// The link of a Vaisala MAWS automatic weather station. One serial line
// carries two dialogues:
//  - the station's service shell, entered with "open" and left with
//    "close": every command is echoed and ends at the "> " prompt. It reads
//    and sets the calibration values, sets the clock, lists, deletes and
//    changes the mode of files, shows the log ("logshow"), and moves files by
//    ZMODEM ("zs" sends one to us, "zr" takes one from us);
//  - the polled report mode outside the shell: "999" answers one line of
//    parameter ids, "000" one line of current values, each line followed by
//    a four-digit hexadecimal checksum.
// The station may also be reached behind one of our loggers (the base
// class's connection chain).
//
// Every operation returns nonzero on success and 0 on failure; failures
// leave their message on the status bar. Time-outs are in milliseconds.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <string>
#include <vector>

class CMAWSFile;

class CCommMAWS : public CCommKorvane {
    DECLARE_DYNCREATE(CCommMAWS)
public:
    // The value a reading that the station reports as not set gives.
    static constexpr double kInvalidValue = -9999999.0;
    // The column list of "logshow" names the columns 1..n, n at most this:
    // a log of more parameters is shown for its first ones.
    static constexpr int kMaxLogColumns = 15;

    explicit CCommMAWS(void* pOwner = nullptr);
    ~CCommMAWS() override;

    // The base record of the chain raised to the MAWS record; the log-show
    // time-out then follows timing value 5.
    void LoadCommTiming() override;

    // ---- service shell
    BOOL IsServiceOpen();
    BOOL OpenService();
    BOOL CloseService();
    BOOL EnsureServiceClosed();
    // nTimeoutMs 0 is timing value 5. The reply line must carry the echo.
    BOOL SendServiceCmd(LPCTSTR command, DWORD nTimeoutMs = 0);
    // 1 at the prompt "> ", 2 at "Error:", 0 on a time-out.
    int WaitPrompt(DWORD nTimeoutMs);
    // 1 at "Running setup", 2 at "Errorneous setup", 0 on a time-out.
    int WaitSetup(DWORD nTimeoutMs);

    // ---- calibration and settings
    BOOL SetAltitude(double fMetres);
    BOOL SetBattery(double fValue);
    BOOL SetPSLevel(double fLevel);
    BOOL SetADCal6(long nGain, long nOffset);
    BOOL SetADCal1(long nGain, long nOffset);
    BOOL SetWindDirCal0(double fOffset);
    // The PC's local time now.
    BOOL SetTime();
    // A value the station reports as not set gives kInvalidValue.
    BOOL RdAltitude(double& fMetres);
    BOOL RdPSLevel(double& fLevel);
    BOOL RdADCal6(long& nGain, long& nOffset);
    BOOL RdADCal1(long& nGain, long& nOffset);
    BOOL RdWindDirCal0(long& nOffset);
    // A value that does not parse keeps its output as it was.
    BOOL RdBattery(double& fRemaining, double& fCapacity, double& fExtDC, double& fTemperature);

    // ---- station files
    BOOL ChangeDir(LPCTSTR folder);
    BOOL ListDir(LPCTSTR folder, CStringArray& names);
    BOOL DeleteFile(LPCTSTR name);
    BOOL ChangeMode(LPCTSTR name, LPCTSTR mode);
    BOOL DeleteCfgFiles();
    BOOL StartZmodemRecv();
    BOOL ZmodemGetFile(LPCTSTR localFile, LPCTSTR stationFile);
    BOOL LogFileExists(LPCTSTR name);
    // The days of the oldest and newest "L1yymmdd" file in /Log, as local
    // midnight; FALSE with earliest = time 0 when there is none.
    BOOL GetLogFileRange(CTime& earliest, CTime& latest);
    // The station's daily log file name of a day: "L1yymmdd.dat".
    static CString LogFileName(const CTime& day);
    // The day a daily log file name "L1yymmdd..." stands for; FALSE for any
    // other name.
    static BOOL ParseLogFileName(LPCTSTR name, CTime& day);

    // ---- station control
    BOOL ResetMAWS();
    BOOL EraseLogFlash();
    BOOL ProgramSetup(LPCTSTR setupFile, BOOL bErase);

    // ---- polled report mode
    BOOL PollLine(LPCTSTR text, CString& line);
    BOOL VerifyPollChecksum(const CString& line);
    BOOL PollParmIDs(CDWordArray& ids);
    BOOL PollData(std::vector<float>& values);
    // The 16-bit sum of the signed character codes of a line and its CR LF.
    static WORD PollLineChecksum(LPCTSTR line);

    // ---- log upload
    // "logstatus": "ON" or "OFF", then name and description pairs.
    BOOL RdLogStatus(CStringArray& status, LPCTSTR logName);
    // The log as text from a time on, into a MAWS log file.
    BOOL LogShow(LPCTSTR fileName, CTime since);
    // The daily log file of a day (or the next day that has one) into a
    // local file: fetched whole by ZMODEM, or shown as text behind a logger.
    BOOL UploadLog(LPCTSTR fileName, CTime since);

    const CStringArray& GetLogStatus() const { return m_logStatus; }
    int GetLogShowCount() const { return m_nInstrumentInt1; }
    int GetLogShowTimeout() const { return m_nInstrumentInt2; }

private:
    // A listing that goes on past this many names is not a station's.
    static constexpr int kMaxListedFiles = 4096;
    // A log status of more lines than this is not a station's.
    static constexpr int kMaxLogStatusLines = 256;
    // The records one log upload takes at most (a day at one a second).
    static constexpr int kMaxLogRecords = 86400;

    // OpenService, with "Fail OPEN service." unless the user cancelled.
    BOOL OpenServiceOrSay();
    // Bytes to the station.
    void SendText(LPCTSTR text);
    // The shell command's text on the status bar, then SendServiceCmd; the
    // common failure message unless the user cancelled.
    BOOL RunShellCmd(LPCTSTR command, DWORD nTimeoutMs = 0);
    // OpenService, the command, and the prompt "> " after it.
    BOOL RunShellCmdWaitPrompt(LPCTSTR command);
    // After a command's echo: the label, then the rest of its line.
    // bLabelSeen tells whether the label came.
    BOOL ReadLabelRest(LPCTSTR label, CString& rest, BOOL& bLabelSeen);
    BOOL RdLevelValue(LPCTSTR command, LPCTSTR label, double& fValue);
    BOOL RdGainOffset(LPCTSTR command, long& nGain, long& nOffset);
    // Reads bytes until the received ones end with one of the texts, looked
    // for after its trigger byte; the 1-based index of the text, 0 on a
    // time-out or a quit.
    int WaitEnding(DWORD nTimeoutMs, const char* const* texts, const char* triggers, int nTexts);
    static std::vector<std::string> SplitBlankTokens(LPCTSTR line);

    // How a batch of log-show record lines ended.
    enum EBatchEnd : int { BATCH_EMPTY_LINE, BATCH_MISSING_LINE, BATCH_WRITE_FAILED, BATCH_FULL };
    BOOL ReadLogStatusLines(CStringArray& status);
    // The cached log status, read from the station when it is empty.
    BOOL FillLogStatus();
    // The line after a log-show command's echo, and the one after a
    // warning; FALSE when one is missing.
    BOOL ReadLogShowHead(BOOL& bLowMemory);
    // Record lines up to the empty line into the file; an EBatchEnd.
    int ReadLogShowBatch(CMAWSFile& file, int nParms, int& nRecords);
    // The station file of the day of since, or of the first later day that
    // has one (since then moves to that day).
    BOOL FindLogDay(CTime& since, CString& stationFile);
    BOOL IsUserCancelledNow();
    void NoteCancelled();

    CStringArray m_logStatus;
};
