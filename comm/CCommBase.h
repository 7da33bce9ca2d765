#pragma once
// The communication object: moves bytes to and from one device, on the
// caller's (GUI) thread, over the link its port settings describe. The base
// of every device protocol class.
//
// The link mode is read from the port settings at every operation:
//  - TCP: the settings carry an IP address; bytes go through the embedded
//    link socket (CCDPDSocket).
//  - Satellite: no IP address and the linked connection chain has an
//    Iridium hop; nothing is opened (the mailbox operations reach the
//    device), the link never counts as open.
//  - Serial: otherwise; bytes go through the COM port of the port index.
//
// Opens nest: only the matching number of closes closes the link. A COM port
// has one owner in the process at a time (the ownership table below).
//
// Results: 0 success for writes and string reads, a byte 0..255 for byte
// reads, negative codes for failures: -9999 when no link is open, the
// serial codes 0 to -42 (named by GetCommErrorText), the link socket's codes
// over TCP (-1, -3, -5, -10). A time-out of 0 means the default time-out,
// except for the TCP forms of ReadChar and WriteBuffer, which take 0 as "do
// not wait". Every byte operation keeps its result as the last result.

#include "comm/CCommPortInfo.h"
#include "comm/CCommRxRing.h"
#include "comm/CFileTransferDisplay.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <memory>

class CCDPDSocket;
class CProgressDisplay;
class CSerialPort;

// No link is open (neither TCP nor a serial port); nothing was done.
constexpr int COMM_NOT_OPEN = -9999;

// The name of a serial result code 0 to -42; "Unknow ecode" for others.
CString GetCommErrorText(int nCode);

class CCommBase : public CObject {
    DECLARE_DYNCREATE(CCommBase)
public:
    static constexpr DWORD DefaultTimeoutMs = 213;
    static constexpr BYTE DefaultTerminator = 13; // CR

    enum ELinkMode : int { LINK_SERIAL = 0, LINK_TCP = 1, LINK_SATELLITE = 2 };

    explicit CCommBase(void* pOwner = nullptr);
    ~CCommBase() override;
    CCommBase(const CCommBase&) = delete;
    CCommBase& operator=(const CCommBase&) = delete;

    virtual void SetDefTimeout(DWORD nTimeoutMs) { m_nDefTimeout = nTimeoutMs; }
    virtual int WriteBuffer(const BYTE* pBytes, int nCount, DWORD nTimeoutMs);
    virtual int WriteString(LPCTSTR text, DWORD nTimeoutMs);
    virtual int WriteStringNoWait(LPCTSTR text);
    virtual int WriteChar(BYTE byte, DWORD nTimeoutMs);
    virtual int WriteCharNoWait(BYTE byte);
    virtual int ReadChar(BYTE& byte, DWORD nTimeoutMs);
    virtual int ReadCharNoWait(BYTE& byte);
    // Serial: the text up to the terminator, which is not stored, then a NUL
    // (nCapacity counts the NUL). TCP: bytes up to and including the
    // terminator or nCapacity bytes, no NUL.
    virtual int ReadString(char* buffer, int nCapacity, DWORD nTimeoutMs);
    virtual int ReadStringNoWait(char* buffer, int nCapacity);
    // Serial: the number of bytes read (the last result is the serial
    // code). TCP: nCount, or the code of the first failed read.
    virtual int ReadBuffer(BYTE* buffer, int nCount, DWORD nTimeoutMs);
    // The device protocol classes keep timing records; the base has none.
    virtual void LoadCommTiming() {}
    // (index, value) pairs, nCount values in all.
    virtual void SetCommTiming(const int* /*pPairs*/, int /*nCount*/) {}
    virtual int Open();
    virtual int Close();
    virtual BOOL IsOpen() const;
    virtual int SetPortInfo(const CCommPortInfo& info);
    // Drops every byte received and not yet read, without waiting for more.
    // 1, or 0 when no link is open (or the serial port failed a read).
    virtual int ClearRxBuffer();
    virtual int GetPortIndex() const { return m_portInfo.GetPortIndex(); }
    virtual void SetRTS(BOOL bOn);
    virtual void SetDTR(BOOL bOn);

    // ClearRxBuffer after a failed exchange: over TCP it first drops bytes
    // until the line has been quiet for a second, so that a late reply still
    // crossing the network does not meet the next request. A serial line
    // has no such delay: there it only clears.
    int DrainRxUntilQuiet();

    // Copies the settings into the embedded ones (their chain link stays).
    void CopyPortInfo(const CCommPortInfo& info) { m_portInfo.Copy(info); }
    CCommPortInfo& GetPortInfo() { return m_portInfo; }
    const CCommPortInfo& GetPortInfo() const { return m_portInfo; }
    void SetOwner(void* pOwner) { m_pOwner = pOwner; }
    void* GetOwner() const { return m_pOwner; }
    // What the user knows the holder of this link as (a window's caption),
    // named when another part of the program cannot open the same port.
    void SetHolderName(const CString& name) { m_strHolderName = name; }
    const CString& GetHolderName() const { return m_strHolderName; }
    DWORD GetDefTimeout() const { return m_nDefTimeout; }
    int GetLastResult() const { return m_nLastResult; }
    BYTE GetStringTerminator() const { return m_terminator; }
    int GetOpenCount() const { return m_nOpenCount; }
    CCommRxRing& GetRxRing() { return m_rxRing; }
    const CCommRxRing& GetRxRing() const { return m_rxRing; }

    ELinkMode GetLinkMode() const;
    // TCP: the device closed or reset the connection and every byte it sent
    // has been read, so no reply can come any more. FALSE in the other modes.
    BOOL IsLinkLost() const;
    // TCP: connected. Serial: the carrier-detect line is up. Satellite: FALSE.
    BOOL IsCarrierDetect();
    // Serial only: holds a break on the line for nMs.
    void SendBreak(DWORD nMs);

    // File transfers over the open link (CCommBaseTransfer.cpp). Each
    // returns a transfer result (comm/XferCodes.h): a negative code, or on
    // success 0 or more (the number of files over a COM port, 0 from the
    // Kermit receive over TCP). Over TCP only the Kermit receive runs; the
    // others, and every transfer on a link that is not open, return -1.
    int ZmodemSendFile(int nCharDelayMs, LPCTSTR fileName);
    int XmodemSendFile(LPCTSTR fileName, BOOL b1K);
    int KermitRecvFile(int nCharDelayMs, LPCTSTR saveAsName);
    int ZmodemRecvFile(int nCharDelayMs, LPCTSTR saveAsName);
    int XmodemRecvFile(LPCTSTR fileName, BOOL b1K);

    // The progress window linked to the port settings.
    BOOL IsUserCancelled() { return m_portInfo.IsCancelled(); }
    BOOL IsUserStopped() { return m_portInfo.IsStopped(); }
    void ResetProgressCancel() { m_portInfo.ResetCancel(); }
    void SetStatusWnd(CProgressDisplay* pDisplay) { m_portInfo.SetMsgDlg(pDisplay); }
    CProgressDisplay* GetStatusWnd() const { return m_portInfo.GetMsgDlg(); }

    // What a file-transfer engine works through while the link is open: the
    // open COM port (null unless a serial port is open), the link socket
    // (null before the first TCP open) and the transfer window.
    CSerialPort* GetSerialPort() const { return m_pSerialPort.get(); }
    CCDPDSocket* GetSocket() const { return m_pSocket.get(); }
    BOOL IsSocketConnected() const { return m_bSocketConnected; }
    CFileTransferDisplay* GetXferDlg() const { return m_pXferDlg.get(); }
    void SetXferDlg(std::unique_ptr<CFileTransferDisplay> pDisplay) { m_pXferDlg = std::move(pDisplay); }

    // The object that has the COM port of index nPortIndex (0 is COM1)
    // open, or null; null for an index outside 0..79.
    static CCommBase* GetPortOwner(int nPortIndex);

protected:
    // Stores a byte operation's result as the last result and returns it.
    int SetLastResult(int nResult)
    {
        m_nLastResult = nResult;
        return nResult;
    }
    // The caller's time-out, or the default one for 0.
    DWORD EffectiveTimeout(DWORD nTimeoutMs) const { return nTimeoutMs != 0 ? nTimeoutMs : m_nDefTimeout; }

private:
    // Where a byte operation goes: nowhere when no link is open.
    enum class ERoute { None, Tcp, Serial };
    ERoute Route() const;

    int OpenTcp();
    int OpenSerial();
    int CloseTcp();
    int CloseSerial();
    void ReleaseSerialPort();
    void ReleaseLink();
    BOOL ApplyHandshake(int nHandshake);

    CCommRxRing m_rxRing;
    std::unique_ptr<CSerialPort> m_pSerialPort;
    std::unique_ptr<CCDPDSocket> m_pSocket;
    BOOL m_bSocketConnected = FALSE;
    CCommPortInfo m_portInfo;
    void* m_pOwner = nullptr;
    CString m_strHolderName;
    std::unique_ptr<CFileTransferDisplay> m_pXferDlg;
    DWORD m_nDefTimeout = DefaultTimeoutMs;
    int m_nLastResult = 0;
    BYTE m_terminator = DefaultTerminator;
    int m_nOpenCount = 0;
    // The port index of the open COM port, kept so that the ownership slot
    // is released even when the settings changed while it was open.
    int m_nOpenPortIndex = -1;
};
