#pragma once
// The YSI 6-series sonde link: the sonde's own user interface over a plain
// ASCII line, its "# " command line and its VT100 menus. This base holds
// what every sonde link shares: the line reader (CR, LF or either pair ends
// a line), the echo of received text to the diagnostic output, the prompt
// wait, the sonde's file directory records and the dialogue that brings the
// sonde back to its command line. The four operations that differ between
// the menu-driven and the command-line sonde are virtual.

#include "comm/CCommKorvane.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <string>

// One entry of the sonde's file directory.
class CSondeFile {
public:
    CSondeFile();

    // Every field but m_glp.
    void Copy(const CSondeFile& other);

    CString m_name;           // as listed (the description on the command line)
    DWORD m_size = 0;
    CTime m_first;            // first record
    CTime m_last;             // last record
    DWORD m_interval = 0;     // seconds; 0 for a discrete file
    CString m_text;           // spare, never filled by the links
    BYTE m_key = '0';         // menu key, or the file number on the command line
    int m_discrete = 1;       // 1: a discrete-sample file, not an unattended log
    int m_empty = 0;          // 1: the file holds no record
    int m_glp = 0;            // 1: a calibration record file (".glp")
};

// Owns its entries: emptying or destroying it deletes them.
class CSondeFilePtrArray : public COwnedPtrArray<CSondeFile> {
    DECLARE_DYNAMIC(CSondeFilePtrArray)
public:
    CSondeFilePtrArray() = default;
    ~CSondeFilePtrArray() override = default;

    // The last entry that is an unattended (interval) log, or null.
    CSondeFile* FindLastUnattended() const;
};

// What a sonde link reports of the sonde's unattended logging. The sonde
// configuration of the driver layer carries these fields.
struct SSondeLogStatus {
    int m_nLogging = 0;
    long m_nLogInterval = 0; // seconds
    int m_nSpare = 0;
    CTime m_sondeTime;       // the sonde's clock
    int m_nMode = 0;         // the configuration's mode word, read only
};

// The configuration values the sonde links read. The configuration files
// live above this layer, so the application registers an implementation;
// until then the defaults apply.
class CSondeSettings {
public:
    virtual ~CSondeSettings() = default;
    // "SendESCToSonde": escape a menu with ESC, else with "0" and CR.
    virtual BOOL IsSendESCToSonde() { return TRUE; }
    // "RequireSondeDiscreteRunTimeDate": a line of the continuous output
    // must begin with its date and time.
    virtual BOOL IsRequireSondeDiscreteRunTimeDate() { return TRUE; }
};

CSondeSettings& GetSondeSettings();
// nullptr restores the defaults; the caller keeps ownership.
void SetSondeSettings(CSondeSettings* settings);

// The parameter library's answer for a sonde's parameter code: the NID, or
// 0xFFFFFFFF for a code it does not hold. The library lives above this
// layer; without a registered lookup every code is unknown.
class CSondeParmLookup {
public:
    virtual ~CSondeParmLookup() = default;
    virtual DWORD FindParmIndex(DWORD dwParmID) = 0;
};

CSondeParmLookup* GetSondeParmLookup();
// nullptr removes it; the caller keeps ownership.
void SetSondeParmLookup(CSondeParmLookup* lookup);

class CCommSonde : public CCommKorvane {
    DECLARE_DYNAMIC(CCommSonde)
public:
    static constexpr int EchoBufferSize = 80;
    static constexpr int TimingDevice = 2;
    // The string-table text that marks the command line in the plain form
    // of the return dialogue.
    static constexpr UINT IDS_SONDE_CMDLINE_MARK = 62499;
    // Acquisition result codes of an upload that brought nothing.
    enum EAcquireResult : int {
        ACQUIRE_NO_NEW_DATA = 5,
        ACQUIRE_NO_UNATTENDED_FILE = 6,
        ACQUIRE_EMPTY_UNATTENDED_FILE = 8,
    };

    explicit CCommSonde(void* pOwner = nullptr);
    ~CCommSonde() override;

    // ---- byte and line handling
    int ReadCharNoWait(BYTE& byte) override;
    int ReadChar(BYTE& byte, DWORD nTimeoutMs) override;
    int ClearRxBuffer() override;
    void LoadCommTiming() override;
    // A hang-up string holding "ATH" goes after a "+++" escape with the
    // pauses the sonde's modems need; any other is sent as it stands. TRUE
    // when the modem answered "OK" or "ERROR".
    BOOL Modem_SendHangupString() override;
    // TRUE when the received history ends with the text (at most 32
    // characters) before the time-out; FALSE on the time-out or a cancel.
    BOOL WaitForString(LPCTSTR text, DWORD nTimeoutMs) override;
    // A line ends at CR or LF; the partner of the ending byte (LF after CR,
    // CR after LF) is swallowed, even when it arrives later.
    const char* getLineNoWait() override;
    // The base's reader, except that a time-out after nothing but a
    // swallowed line-end partner is no (empty) partial line.
    const char* getLine(DWORD nTimeoutMs, BOOL bCheckCancel) override;
    // Counted bytes; a line-end partner still due is dropped first.
    const BYTE* getBytesNoWait(int nCount) override;

    // ---- the operations each sonde link supplies
    // From wherever the sonde is to its command line; TRUE when reached.
    virtual BOOL ExitToCmdLine();
    // The unattended log file's window [from, to] into the file at the
    // path; the window is narrowed in place to what the file holds.
    virtual BOOL UploadUnattendedFile(LPCTSTR savePath, CTime& from, CTime& to);
    virtual BOOL RdLogStatus(SSondeLogStatus& status);
    virtual BOOL RdParmList(CString& reply);

    // ---- command-line words (comm/CCommSondeWords.cpp)
    // "measure 1" / "measure 0": TRUE when the reply holds "OK".
    BOOL StartSensor();
    BOOL StopSensor();
    // A carriage return that keeps the sensors awake; always TRUE.
    BOOL KeepSensorWarm();
    // "data": the reply line.
    BOOL ReadData(CString& reply);
    // "twipe": the number the sonde answers.
    BOOL WipeTurbidity(long& nReply);
    // One line of the continuous output, its values as float bits.
    BOOL ReadRunData(CDWordArray& values);
    // The calibration and identification words, each one exchange at the
    // command line (SendCmdGetReply).
    BOOL NewCal();
    // The current calibration point; -1 on failure.
    int GetCalPoints();
    BOOL SendCalCmd(CString& reply, LPCTSTR command, int nWaitSeconds);
    BOOL OverrideCal();
    // The version times 100; -1 on failure.
    int RdVersion();
    // The SDI-12 address the sonde reports; -1 on failure.
    int RdSdiAddr();
    // The command ends with its carriage return. The reply line (or the
    // echo without bReadReply) comes back; TRUE when the prompt followed.
    BOOL SendCmdGetReply(CString& reply, LPCTSTR command, DWORD nReplyWaitMs, BOOL bReadReply);
    // The parameter list of a sonde hanging as an SDI-12 sensor on the
    // logger at nLoggerAddress, read through the logger's pass-through and
    // paged with "aZ!" (bContinuous) or "aZ\!"; each reply is waited for
    // nTimeoutMs (0: the pass-through's own timing value). Failures are
    // shown.
    BOOL RdSdiParmList(CDWordArray& nids, char address, int nLoggerAddress, int nTimeoutMs, BOOL bContinuous);
    BOOL QuerySDI12ParmList(CDWordArray& nids, char address, int nLoggerAddress, BOOL bContinuous)
    {
        return RdSdiParmList(nids, address, nLoggerAddress, 0, bContinuous);
    }
    // A line of the continuous output: its values as float bits, after the
    // date and time the line must (bRequireDateTime) or may begin with.
    static BOOL ParseRunLine(LPCTSTR line, CDWordArray& values, BOOL bRequireDateTime);

    // ---- shared dialogues
    // Brings the sonde from any menu back to its "# " prompt by escapes and
    // the exit answer. With bTypeMenu a line holding "Type MENU" also counts
    // as the command line. TRUE when the command line was reached.
    BOOL GotoCmdPrompt(BOOL bTypeMenu);
    BOOL ReturnToCmdLine(BOOL bTypeMenu) { return GotoCmdPrompt(bTypeMenu); }
    // " " and CR, then one line within a second; always TRUE.
    BOOL WakeSonde();
    // ESC, or "0" and CR when the settings say so.
    void SendEscape();

    // ---- the menus
    // Where the sonde is.
    enum ESondeState : int {
        STATE_UNKNOWN = 0,
        STATE_CMDLINE = 1,
        STATE_MENU = 2,
        STATE_MAIN = 3,
        STATE_RUN = 4,
        STATE_CAL = 5,
        STATE_FILE = 6,
        STATE_STATUS = 7,
        STATE_SYSTEM = 8,
        STATE_REPORT = 9,
        STATE_SENSOR = 10,
        STATE_ADVANCED = 11,
        STATE_DISCRETE = 12,
        STATE_LOGGING = 13,
        STATE_UNATTENDED = 14,
        STATE_TIME_WINDOW = 15,
        STATE_FILE_TYPE = 16,
        STATE_UPLOAD = 17,
        STATE_DATE_TIME = 18,
        STATE_DIRECTORY = 19,
        STATE_FILE_DETAILS = 20,
        NUM_STATES = 21,
    };
    static LPCTSTR GetStateName(int nState);
    // The state whose menu title the text is (leading dashes skipped, up
    // to the next dash); STATE_UNKNOWN when none is.
    static int LookupTitle(LPCTSTR line);
    // The state of a screen's first line: the upload listing, a titled
    // menu, or another screen.
    static int ClassifyScreenLine(LPCTSTR line);

    int DetectSondeState();
    BOOL EnterMenu();
    BOOL GotoMainMenu();
    // Presses the keys one after another; the state of the last screen, 0
    // on failure. Without bWait the last screen is left after its first line.
    int SendMenuKeys(LPCTSTR keys, BOOL bWait);
    // 1 the unattended setup screen (not logging), 2 the logging screen, 0
    // failure.
    int GotoUnattendedMenu();
    // Leaves the sonde in the upload menu with the directory read.
    BOOL RmGotoUploadMenu(CSondeFilePtrArray& files);
    // Leaves the sonde in the directory listing with the directory read.
    BOOL rdDirectory(CSondeFilePtrArray& files);
    // The listing on the screen, after its first line.
    BOOL ParseDirectory(CSondeFilePtrArray& files);
    // One file line of the listing (the text after "n-") in the long form:
    // name, size, first and last date and time, interval or "Discrete".
    BOOL ParseLongFileLine(LPCTSTR text, CSondeFile& file);
    BOOL ParseShortFileLine(LPCTSTR text, CSondeFile& file);
    BOOL UploadFile(const CSondeFile& file, LPCTSTR savePath, const CTime& from);
    // The sonde terminal's actions.
    BOOL GotoMainMenuFromAny();
    BOOL GotoDiscreteSample();

    int IsFourDigitYear() const { return m_bFourDigitYear; }
    void SetFourDigitYear(int bFourDigits) { m_bFourDigitYear = bFourDigits; }
    // A year as the sonde wrote it: two digits are 1972..2071.
    static int ExpandYear(int nYear);
    // Exactly nFields decimal integers of at most four digits, separated by
    // the separator, and nothing after them (a date "3/22/24", a time
    // "10:05:00").
    static BOOL ScanIntegers(LPCTSTR text, char separator, int* pFields, int nFields);

    int GetEchoCount() const { return m_nEcho; }

protected:
    // Shows "User cancelled." and returns TRUE when the user cancelled.
    BOOL CheckCancelled();
    // Writes the echo line to the diagnostic output and empties it.
    void FlushEcho();

    // A line read within the time-out with every control character
    // removed; FALSE on a time-out or a cancel.
    BOOL ReadCleanLine(CString& line, DWORD nTimeoutMs);
    DWORD ScreenTimeoutMs() const;
    // The cursor position and rule that open every menu screen, and the
    // prompt that closes it.
    static constexpr LPCTSTR MenuHeader = "[1;1H-----";
    static constexpr LPCTSTR ScreenEnd = "previous menu):";
    // The last unattended file of the listing with the upload window
    // narrowed to it; nullptr, with the status text and the acquisition
    // result said, when there is none, it is empty or holds nothing after
    // from.
    const CSondeFile* SelectUploadWindow(const CSondeFilePtrArray& files, CTime& from, CTime& to);

private:
    // One sensor word: the echo, then the reply when the echo holds the
    // word (else the echo is the reply). FALSE on no echo, a cancel or a
    // reply beginning with "?"; bEcho tells whether an echo came.
    BOOL SendSensorWord(LPCTSTR word, DWORD nEchoMs, DWORD nReplyMs, CString& reply, BOOL& bEcho);
    // "measure 1" or "measure 0", tried until the sonde echoes it.
    BOOL SendMeasureWord(LPCTSTR word, BOOL bPauseAfterReply);
    BOOL CollectSdiParmText(CString& text, char address, int nLoggerAddress, int nTimeoutMs, BOOL bContinuous);
    static BOOL ParseSdiParmText(const CString& text, CDWordArray& nids);

    // Where a directory walk starts: STATE_MAIN, STATE_FILE, STATE_UPLOAD,
    // STATE_MENU, or STATE_UNKNOWN to give up.
    int FindDirectoryPosition(LPCTSTR routine, BOOL bStopOnCancel);
    int MapPosition(int nState, LPCTSTR routine);
    BOOL ReadFileDetails(CSondeFilePtrArray& files);
    BOOL ReadOneFileDetails(CSondeFile& file, int nIndex);
    // "%d/%d/%d" month/day/year and "%d:%d:%d"; the year rules applied.
    BOOL ParseMenuDate(LPCTSTR text, int& nYear, int& nMonth, int& nDay, BOOL bSetYearFlag);
    static BOOL ParseMenuTime(LPCTSTR text, int& nHour, int& nMinute, int& nSecond);
    BOOL ReadLogInterval(SSondeLogStatus& status);
    BOOL ReadSondeClock(SSondeLogStatus& status);

    enum class EPromptState { Unknown, CommandLine, Busy, Menu, ExitQuestion };
    // Reads lines until one tells where the sonde is.
    EPromptState ReadPromptState(BOOL bExitDialogue, const CString& cmdMark, BOOL& bCancelled, BOOL& bDone);
    BOOL RunCmdLineDialogue(BOOL bExitDialogue, BOOL bTypeMenu);
    void KeepEcho(BYTE byte);

    int m_bFourDigitYear = 0;
    char m_echo[EchoBufferSize] = {};
    int m_nEcho = 0;
    // The byte that would complete the last line end (CR LF or LF CR), to
    // be dropped when it is the first to come; 0 for none.
    BYTE m_lineEndPartner = 0;
    std::string m_lastLine;
};
