#pragma once
// The settings of one link to an instrument: a COM port with its framing, or
// an IP address and TCP port. A serialisable record kept by every
// communication object, device node and library connection.
//
// Besides the settings it carries two links that are never stored or
// compared: the progress window of a long operation (not owned) and the
// connection chain that the link serves (not owned).
//
// Every stored value is expected to be one of its list; a value outside its
// list has list position -1, and the description shows it as it stands
// (a port as "COM<n>", a baud rate as its number, an unknown parity,
// handshake or framing value as "?").

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CCommOption;
class CProgressDisplay;
class CWnd;

// File-transfer protocol indexes, in list order.
enum ECommXferProtocol : int {
    XFER_KERMIT = 0,
    XFER_XMODEM_CHECKSUM = 1,
    XFER_XMODEM_1K = 2,
    XFER_ZMODEM = 3,
    XFER_YMODEM = 4,
    XFER_XMODEM_CRC = 5,
    XFER_COMPUSERVE_B = 6,
};

// Handshake values, in list order.
enum ECommHandshake : int {
    HANDSHAKE_NONE = 0,
    HANDSHAKE_XONXOFF = 1,
    HANDSHAKE_RTSCTS = 2,
    HANDSHAKE_BOTH = 3,
};

class CCommPortInfo : public CObject {
    DECLARE_SERIAL(CCommPortInfo)
public:
    static constexpr int NumPorts = 80;          // "COM1" to "COM80"
    static constexpr int DefaultTcpPort = 12345; // of a newly built record
    static constexpr int RecordVersion = 2;

    CCommPortInfo();
    ~CCommPortInfo() override = default;

    // Settings and the progress link; the chain link stays.
    void Copy(const CCommPortInfo& other);
    // Settings only; neither link is compared.
    BOOL IsSame(const CCommPortInfo& other) const;

    void Serialize(CArchive& ar) override;

    // "COM1, 9600 baud, N81, None".
    CString GetDescription() const;

    // The settings.
    int GetPortIndex() const { return m_nPortIndex; }
    void SetPortIndex(int nIndex) { m_nPortIndex = nIndex; }
    int GetBaudRate() const { return m_nBaudRate; }
    void SetBaudRate(int nBaud) { m_nBaudRate = nBaud; }
    char GetParity() const { return m_cParity; }
    void SetParity(char cParity) { m_cParity = cParity; }
    int GetDataBits() const { return m_nDataBits; }
    void SetDataBits(int nBits) { m_nDataBits = nBits; }
    int GetStopBits() const { return m_nStopBits; }
    void SetStopBits(int nBits) { m_nStopBits = nBits; }
    int GetHandshake() const { return m_nHandshake; }
    void SetHandshake(int nHandshake) { m_nHandshake = nHandshake; }
    int GetXferProtocol() const { return m_nXferProtocol; }
    void SetXferProtocol(int nProtocol) { m_nXferProtocol = nProtocol; }
    const CString& GetIPAddr() const { return m_strIPAddr; }
    void SetIPAddr(LPCTSTR address) { m_strIPAddr = address; }
    int GetIPPort() const { return m_nIPPort; }
    void SetIPPort(int nPort) { m_nIPPort = nPort; }
    // An IP address makes the link a TCP connection.
    BOOL IsTcp() const { return m_strIPAddr.IsEmpty() ? FALSE : TRUE; }

    // The links.
    void SetCommOption(CCommOption* pOption) { m_pCommOption = pOption; }
    CCommOption* GetCommOption() const { return m_pCommOption; }
    void SetMsgDlg(CProgressDisplay* pDisplay) { m_pMsgDlg = pDisplay; }
    CProgressDisplay* GetMsgDlg() const { return m_pMsgDlg; }

    // Position of the current value in its list, -1 when it is not there.
    int GetPortSel() const;
    int GetBaudSel() const;
    int GetDataBitsSel() const;
    int GetStopBitsSel() const;
    int GetParitySel() const;
    int GetHandshakeSel() const;
    // Set the value from a list position; a position outside the list
    // leaves the value as it is.
    void SetPortSel(int nSel);
    void SetBaudSel(int nSel);
    void SetDataBitsSel(int nSel);
    void SetStopBitsSel(int nSel);
    void SetParitySel(int nSel);
    void SetHandshakeSel(int nSel);

    // The lists and their display texts, for combo boxes and descriptions.
    // A position outside a list gives null.
    static int GetPortListCount() { return NumPorts; }
    static int GetBaudListCount();
    static int GetDataBitsListCount();
    static int GetStopBitsListCount();
    static int GetParityListCount();
    static int GetHandshakeListCount();
    static int GetXferProtocolListCount();
    static CString GetPortText(int nSel);
    static LPCTSTR GetBaudText(int nSel);
    static LPCTSTR GetDataBitsText(int nSel);
    static LPCTSTR GetStopBitsText(int nSel);
    static LPCTSTR GetParityText(int nSel);
    static LPCTSTR GetHandshakeText(int nSel);
    static LPCTSTR GetXferProtocolText(int nSel);

    // Presets: the port index given, the preset's framing and transfer
    // protocol, no handshake, no IP address, the TCP port from the
    // DefaultIPPort setting. The links stay.
    void SetDefaultsLogger(int nPortIndex);
    void SetDefaultsDiag(int nPortIndex);
    void SetDefaultsQualSense(int nPortIndex);
    void SetDefaults19200(int nPortIndex);
    void SetDefaults4800(int nPortIndex);
    void SetDefaultsConfig(int nPortIndex);
    void SetDefaultsDataSrc(int nPortIndex);
    void SetDefaultsMAWS(int nPortIndex);
    void SetDefaultsKalesto(int nPortIndex);
    void SetDefaultsOTT(int nPortIndex);
    void SetDefaultsWXT510(int nPortIndex);
    void SetDefaultsSDI12(int nPortIndex);
    // A WXT510 in SDI-12 mode talks in the SDI-12 framing.
    void SetDefaultsWXT510SDI12(int nPortIndex) { SetDefaultsSDI12(nPortIndex); }
    void SetDefaults2400(int nPortIndex);
    void SetDefaults38400(int nPortIndex);
    void SetDefaults1200(int nPortIndex);

    // The linked progress window; each does nothing (or answers FALSE)
    // without one.
    void ResetCancel();
    BOOL IsCancelled();
    BOOL IsStopped();
    void ResetStop();
    void HideStop(BOOL bHide);
    void ShowProgressMsg(LPCTSTR text);
    // Show: load each non-zero string id into the caption, line 2 and line 1
    // (in that order), parent the window to pParent, show it. Hide: hide it,
    // then parent it to pParent.
    void ShowProgressDlg(BOOL bShow, CWnd* pParent, UINT nCaptionID, UINT nLine2ID, UINT nLine1ID);

private:
    void ApplyPreset(int nPortIndex, int nBaudRate, char cParity, int nDataBits, int nStopBits, int nXferProtocol);

    int m_nPortIndex = 0;
    int m_nBaudRate = 9600;
    char m_cParity = 'N';
    int m_nDataBits = 8;
    int m_nStopBits = 1;
    int m_nHandshake = HANDSHAKE_NONE;
    int m_nXferProtocol = XFER_KERMIT;
    CProgressDisplay* m_pMsgDlg = nullptr;
    CString m_strIPAddr;
    int m_nIPPort = DefaultTcpPort;
    CCommOption* m_pCommOption = nullptr;
};

// An owning array of port settings: emptying or destroying it deletes every
// element, last to first.
class CCommPortInfoPtrArray : public CPtrArray {
    DECLARE_SERIAL(CCommPortInfoPtrArray)
public:
    CCommPortInfoPtrArray() = default;
    ~CCommPortInfoPtrArray() override;

    CCommPortInfo* GetAt(int nIndex) const { return static_cast<CCommPortInfo*>(CPtrArray::GetAt(nIndex)); }
    int Add(CCommPortInfo* pInfo) { return CPtrArray::Add(pInfo); }
    void DeleteAll();
};
