#pragma once
// The Hayes modem layer and the line and byte reader under every device
// protocol.
//
// A modem is described by one row of six fields (name, initialisation
// string, tone dial prefix, pulse dial prefix, auto-answer string, hang-up
// string), taken from the modem database "_modem.db" in the System folder,
// from the built-in "Hayes Compatible" row or from the custom row of the
// settings. Modem strings carry escapes: "^c" sends the control character
// c - 64 ("^M" is a carriage return), "~" pauses a second.
//
// The readers share one receive buffer of 2511 characters: the line reader
// returns CR-terminated lines, the byte reader counted bytes; the logger
// protocol empties it before each reception. Every wait blocks on the link
// (or in the message pump) and keeps the window alive; none spins.

#include "comm/CCommBase.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CCommModem : public CCommBase {
    DECLARE_DYNCREATE(CCommModem)
public:
    static constexpr int LineBufferSize = 2511;
    static constexpr int NumModemFields = 6;
    static constexpr DWORD DefaultDialTimeoutMs = 60000;
    static constexpr LPCTSTR ModemDbFileName = "_modem.db";
    static constexpr LPCTSTR HayesName = "Hayes Compatible";
    static constexpr LPCTSTR HayesRow = "Hayes Compatible\tATX4E1V1S7=60&C1^M\tATDT\tATDP\tATS0=2^M\t~~+++~~ATH0^M";

    // Fields of a modem row.
    enum EModemField : int {
        FIELD_NAME = 0,
        FIELD_INIT = 1,
        FIELD_TONE = 2,
        FIELD_PULSE = 3,
        FIELD_ANSWER = 4,
        FIELD_HANGUP = 5,
    };

    // Results of Modem_Dial.
    enum EDialResult : int {
        DIAL_QUIT = -1, // a quit request ended a wait
        DIAL_CONNECT = 1,
        DIAL_TIMEOUT = 2, // also a failed command send or echo
        DIAL_NO_CARRIER = 3,
        DIAL_NO_DIALTONE = 4,
        DIAL_BUSY = 5,
        DIAL_ERROR = 6, // also a cancel by the user
        DIAL_NO_ANSWER = 7,
        DIAL_OK = 8, // the modem answered "OK" without connecting
    };

    explicit CCommModem(void* pOwner = nullptr);
    ~CCommModem() override;

    // TRUE when the receive history ends with the text before the time-out.
    virtual BOOL WaitForString(LPCTSTR text, DWORD nTimeoutMs);
    // Sends the hang-up string and waits up to 5 s for "OK" or "ERROR";
    // FALSE without six fields or without an answer.
    virtual BOOL Modem_SendHangupString();
    // The next CR-terminated line (LF and NUL dropped), or null. At the
    // time-out a partial line is returned when bytes came (and stays in the
    // buffer); with bCheckCancel a cancel by the user returns null.
    virtual const char* getLine(DWORD nTimeoutMs, BOOL bCheckCancel);
    virtual const char* getLineNoWait();
    virtual void ResetLine();
    // Appends waiting bytes; the buffer once nCount more were appended (or
    // it is full), then the fill count is 0 again; else null, keeping them.
    virtual const BYTE* getBytesNoWait(int nCount);
    // The buffer once nCount bytes arrived, each gap within the time-out;
    // null at the time-out or on a cancel by the user.
    virtual const BYTE* getBytes(int nCount, DWORD nTimeoutMs);

    // Also forgets a byte that a wait has taken from the link and not yet
    // handed to a reader.
    int ClearRxBuffer() override;

    // Sends one modem string with its escapes, 200 ms after the call; the
    // last write result (0 success, -1 when a pause was ended by a quit).
    int Modem_SendString(LPCTSTR text);
    BOOL Modem_CheckAT();
    BOOL Modem_SendInitString();
    // Drops the call. TRUE when the carrier is gone afterwards.
    BOOL Modem_Hangup();
    // Dials the number; an EDialResult.
    int Modem_Dial(LPCTSTR number);
    // Ends a call attempt that has not connected (a dial that timed out or
    // was cancelled): any character aborts dialling, then the modem answers.
    BOOL Modem_AbortDial();
    // Hang up, check that the modem answers, send the initialisation string.
    BOOL InitModem();

    // Splits a row at TAB characters into at most six fields.
    void SetModemStrings(LPCTSTR row);
    // Splits a database row (five TABs, line end cut); TRUE with six fields.
    BOOL SetModemRow(LPCTSTR row);
    int GetModemFieldCount() const { return m_modemStrings.GetSize(); }
    CString GetModemField(int nField) const;
    void SetPulseDial(BOOL bPulse) { m_bPulseDial = bPulse; }
    BOOL IsPulseDial() const { return m_bPulseDial; }
    void SetDialTimeout(DWORD nTimeoutMs) { m_nDialTimeout = nTimeoutMs; }
    DWORD GetDialTimeout() const { return m_nDialTimeout; }

    // The row of a modem type: empty for "None" and "Custom", the built-in
    // row for "Hayes Compatible", else the first database line of that name
    // (empty when there is none or no database).
    static CString ReadModemSettingString(LPCTSTR modemName);
    // Line 0 is the built-in row, line n the n-th database line; FALSE when
    // the file or the line is missing.
    static BOOL ReadModemRow(CStringArray& fields, int nLine);
    // The names offered to the user: "None", "Custom", "Hayes Compatible",
    // then every database name in file order.
    static void GetModemTypeNames(CStringArray& names);
    // bEscape: TAB becomes backslash-t and newline backslash-n; else back.
    static CString EscapeModemString(BOOL bEscape, LPCTSTR text);
    static CString GetModemDbPath();

    // Fills a combo box (ResetContent, AddString) with the modem types.
    template <class TCombo>
    static void FillModemCombo(TCombo* pCombo);

    // The line buffer and its fill count.
    const char* GetLineBuffer() const { return m_line; }
    int GetLineLength() const { return m_nFill; }

    // The carrier as this object knows it: the carrier-detect line of a
    // serial port, the connection of a TCP link; on a port without modem
    // lines (a pseudo-terminal) whether a dial connected and no hang-up has
    // been answered since.
    BOOL IsCarrierPresent();
    BOOL IsCallUp() const { return m_bCallUp; }

    // The fixed pauses and time-outs of the modem dialogue (guard times,
    // answer waits, the chain's settling pauses) as a percentage of their
    // stated length; 100 normally. Test rigs whose simulated modem uses a
    // shortened escape guard time scale them down with it.
    static void SetFixedDelayScale(int nPercent);
    static int GetFixedDelayScale();
    static DWORD ScaleFixedDelay(DWORD nMs);
    // A message-pumping pause of a fixed dialogue length (scaled); 0 when a
    // quit request ended it.
    static int ModemPause(DWORD nMs);

protected:
    // A byte that has arrived: taken by a wait first, else read from the
    // link without waiting. The byte value, or a negative code for none.
    int TakeByteNoWait(BYTE& byte);
    // Blocks until a byte is waiting or nMs passed, pumping messages.
    // 1 a byte is waiting, 0 none came, -1 a quit request is pending or the
    // link is lost (CCommBase::IsLinkLost).
    int WaitRxByte(DWORD nMs);
    // One byte within nMs (a waiting byte first); negative for none.
    int ReadByteWithin(BYTE& byte, DWORD nMs);
    BOOL Modem_WaitOkOrError(DWORD nTimeoutMs);
    // Sends the dial command and checks its echo; FALSE when the command
    // could not be sent or three echoes mismatched.
    BOOL Modem_SendDialCmd(const CString& command);
    // Appends one byte to the line buffer; FALSE when it is full.
    BOOL AppendToLine(BYTE byte);
    // Bytes taken from the link by the readers since construction.
    unsigned long GetBytesTaken() const { return m_nBytesTaken; }

private:
    CStringArray m_modemStrings;
    DWORD m_nDialTimeout = DefaultDialTimeoutMs;
    BOOL m_bPulseDial = FALSE;
    char m_line[LineBufferSize + 1] = {};
    int m_nFill = 0;
    int m_nPendingByte = -1;
    unsigned long m_nBytesTaken = 0;
    BOOL m_bCallUp = FALSE;
};

template <class TCombo>
void CCommModem::FillModemCombo(TCombo* pCombo)
{
    CStringArray names;
    GetModemTypeNames(names);
    for (int i = 0; i < names.GetSize(); ++i)
        pCombo->AddString(names[i]);
}
