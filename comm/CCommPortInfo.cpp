#include "comm/CCommPortInfo.h"

#include "comm/CProgressDisplay.h"
#include "comm/CommSettings.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <array>

IMPLEMENT_SERIAL(CCommPortInfo, CObject, 1)
IMPLEMENT_SERIAL(CCommPortInfoPtrArray, CPtrArray, 1)

namespace {

struct SIntChoice {
    int value;
    LPCTSTR text;
};

struct SCharChoice {
    char value;
    LPCTSTR text;
};

constexpr std::array<SIntChoice, 9> kBaudList{{
    {1200, "1200"},
    {2400, "2400"},
    {4800, "4800"},
    {9600, "9600"},
    {19200, "19200"},
    {28800, "28800"},
    {38400, "38400"},
    {57600, "57600"},
    {115200, "115.2K"},
}};

constexpr std::array<SIntChoice, 2> kDataBitsList{{{7, "7"}, {8, "8"}}};

constexpr std::array<SIntChoice, 2> kStopBitsList{{{1, "1"}, {2, "2"}}};

constexpr std::array<SCharChoice, 3> kParityList{{{'N', "None"}, {'O', "Odd"}, {'E', "Even"}}};

constexpr std::array<SIntChoice, 4> kHandshakeList{{
    {HANDSHAKE_NONE, "None"},
    {HANDSHAKE_XONXOFF, "XON/XOFF"},
    {HANDSHAKE_RTSCTS, "RTS/CTS"},
    {HANDSHAKE_BOTH, "BOTH"},
}};

constexpr std::array<LPCTSTR, 7> kXferProtocolTexts{
    "Kermit", "XMODEMCHECKSUM", "XMODEM1K", "ZMODEM", "YMODEM", "XMODEMCRC", "COMPUSERVEB",
};

template <class List, class Value>
int FindSel(const List& list, Value value)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].value == value)
            return static_cast<int>(i);
    }
    return -1;
}

template <class List>
bool InList(const List& list, int nSel)
{
    return nSel >= 0 && static_cast<size_t>(nSel) < list.size();
}

template <class List>
LPCTSTR TextAt(const List& list, int nSel)
{
    return InList(list, nSel) ? list[static_cast<size_t>(nSel)].text : nullptr;
}

} // namespace

CCommPortInfo::CCommPortInfo() = default;

void CCommPortInfo::Copy(const CCommPortInfo& other)
{
    m_nPortIndex = other.m_nPortIndex;
    m_nBaudRate = other.m_nBaudRate;
    m_cParity = other.m_cParity;
    m_nDataBits = other.m_nDataBits;
    m_nStopBits = other.m_nStopBits;
    m_nHandshake = other.m_nHandshake;
    m_nXferProtocol = other.m_nXferProtocol;
    m_pMsgDlg = other.m_pMsgDlg;
    m_strIPAddr = other.m_strIPAddr;
    m_nIPPort = other.m_nIPPort;
}

BOOL CCommPortInfo::IsSame(const CCommPortInfo& other) const
{
    bool same = m_nPortIndex == other.m_nPortIndex && m_nBaudRate == other.m_nBaudRate &&
                m_cParity == other.m_cParity && m_nDataBits == other.m_nDataBits &&
                m_nStopBits == other.m_nStopBits && m_nHandshake == other.m_nHandshake &&
                m_nXferProtocol == other.m_nXferProtocol && m_strIPAddr == other.m_strIPAddr &&
                m_nIPPort == other.m_nIPPort;
    return same ? TRUE : FALSE;
}

void CCommPortInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nPortIndex << m_nBaudRate << m_cParity << m_nDataBits << m_nStopBits
           << m_nHandshake << m_nXferProtocol << m_strIPAddr << m_nIPPort;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    // A version this code never wrote means the bytes that follow are not
    // this record: refuse them instead of reading settings out of garbage.
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "port settings record of an unknown version");
    ar >> m_nPortIndex >> m_nBaudRate >> m_cParity >> m_nDataBits >> m_nStopBits >> m_nHandshake >> m_nXferProtocol;
    if (nVersion >= 2)
        ar >> m_strIPAddr >> m_nIPPort;
}

CString CCommPortInfo::GetDescription() const
{
    CString port = GetPortText(GetPortSel());
    if (port.IsEmpty())
        port.Format("COM%d", m_nPortIndex + 1);
    CString baud = TextAt(kBaudList, GetBaudSel());
    if (baud.IsEmpty())
        baud.Format("%d", m_nBaudRate);
    CString frame;
    bool frameKnown = GetParitySel() >= 0 && GetDataBitsSel() >= 0 && GetStopBitsSel() >= 0;
    if (frameKnown)
        frame.Format("%c%1d%1d", m_cParity, m_nDataBits, m_nStopBits);
    else
        frame = "?";
    CString handshake = TextAt(kHandshakeList, GetHandshakeSel());
    if (handshake.IsEmpty())
        handshake = "?";
    CString description;
    description.Format("%s, %s baud, %s, %s", port.GetString(), baud.GetString(), frame.GetString(),
                       handshake.GetString());
    return description;
}

int CCommPortInfo::GetPortSel() const
{
    return m_nPortIndex >= 0 && m_nPortIndex < NumPorts ? m_nPortIndex : -1;
}

int CCommPortInfo::GetBaudSel() const { return FindSel(kBaudList, m_nBaudRate); }
int CCommPortInfo::GetDataBitsSel() const { return FindSel(kDataBitsList, m_nDataBits); }
int CCommPortInfo::GetStopBitsSel() const { return FindSel(kStopBitsList, m_nStopBits); }
int CCommPortInfo::GetParitySel() const { return FindSel(kParityList, m_cParity); }
int CCommPortInfo::GetHandshakeSel() const { return FindSel(kHandshakeList, m_nHandshake); }

void CCommPortInfo::SetPortSel(int nSel)
{
    if (nSel >= 0 && nSel < NumPorts)
        m_nPortIndex = nSel;
}

void CCommPortInfo::SetBaudSel(int nSel)
{
    if (InList(kBaudList, nSel))
        m_nBaudRate = kBaudList[static_cast<size_t>(nSel)].value;
}

void CCommPortInfo::SetDataBitsSel(int nSel)
{
    if (InList(kDataBitsList, nSel))
        m_nDataBits = kDataBitsList[static_cast<size_t>(nSel)].value;
}

void CCommPortInfo::SetStopBitsSel(int nSel)
{
    if (InList(kStopBitsList, nSel))
        m_nStopBits = kStopBitsList[static_cast<size_t>(nSel)].value;
}

void CCommPortInfo::SetParitySel(int nSel)
{
    if (InList(kParityList, nSel))
        m_cParity = kParityList[static_cast<size_t>(nSel)].value;
}

void CCommPortInfo::SetHandshakeSel(int nSel)
{
    if (InList(kHandshakeList, nSel))
        m_nHandshake = kHandshakeList[static_cast<size_t>(nSel)].value;
}

int CCommPortInfo::GetBaudListCount() { return static_cast<int>(kBaudList.size()); }
int CCommPortInfo::GetDataBitsListCount() { return static_cast<int>(kDataBitsList.size()); }
int CCommPortInfo::GetStopBitsListCount() { return static_cast<int>(kStopBitsList.size()); }
int CCommPortInfo::GetParityListCount() { return static_cast<int>(kParityList.size()); }
int CCommPortInfo::GetHandshakeListCount() { return static_cast<int>(kHandshakeList.size()); }
int CCommPortInfo::GetXferProtocolListCount() { return static_cast<int>(kXferProtocolTexts.size()); }

CString CCommPortInfo::GetPortText(int nSel)
{
    CString text;
    if (nSel >= 0 && nSel < NumPorts)
        text.Format("COM%d", nSel + 1);
    return text;
}

LPCTSTR CCommPortInfo::GetBaudText(int nSel) { return TextAt(kBaudList, nSel); }
LPCTSTR CCommPortInfo::GetDataBitsText(int nSel) { return TextAt(kDataBitsList, nSel); }
LPCTSTR CCommPortInfo::GetStopBitsText(int nSel) { return TextAt(kStopBitsList, nSel); }
LPCTSTR CCommPortInfo::GetParityText(int nSel) { return TextAt(kParityList, nSel); }
LPCTSTR CCommPortInfo::GetHandshakeText(int nSel) { return TextAt(kHandshakeList, nSel); }

LPCTSTR CCommPortInfo::GetXferProtocolText(int nSel)
{
    if (nSel < 0 || static_cast<size_t>(nSel) >= kXferProtocolTexts.size())
        return nullptr;
    return kXferProtocolTexts[static_cast<size_t>(nSel)];
}

void CCommPortInfo::ApplyPreset(int nPortIndex, int nBaudRate, char cParity, int nDataBits, int nStopBits,
                                int nXferProtocol)
{
    m_nPortIndex = nPortIndex;
    m_nBaudRate = nBaudRate;
    m_cParity = cParity;
    m_nDataBits = nDataBits;
    m_nStopBits = nStopBits;
    m_nHandshake = HANDSHAKE_NONE;
    m_nXferProtocol = nXferProtocol;
    m_strIPAddr.Empty();
    m_nIPPort = GetCommSettings().GetDefaultIPPort();
}

void CCommPortInfo::SetDefaultsLogger(int nPortIndex) { ApplyPreset(nPortIndex, 9600, 'N', 8, 1, XFER_KERMIT); }
void CCommPortInfo::SetDefaultsDiag(int nPortIndex) { ApplyPreset(nPortIndex, 9600, 'N', 8, 1, XFER_KERMIT); }
void CCommPortInfo::SetDefaultsQualSense(int nPortIndex) { ApplyPreset(nPortIndex, 9600, 'N', 8, 1, XFER_KERMIT); }
void CCommPortInfo::SetDefaults19200(int nPortIndex) { ApplyPreset(nPortIndex, 19200, 'N', 8, 1, XFER_KERMIT); }
void CCommPortInfo::SetDefaults4800(int nPortIndex) { ApplyPreset(nPortIndex, 4800, 'N', 8, 1, XFER_KERMIT); }
void CCommPortInfo::SetDefaultsConfig(int nPortIndex) { ApplyPreset(nPortIndex, 9600, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaultsDataSrc(int nPortIndex) { ApplyPreset(nPortIndex, 9600, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaultsMAWS(int nPortIndex) { ApplyPreset(nPortIndex, 9600, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaultsKalesto(int nPortIndex) { ApplyPreset(nPortIndex, 9600, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaultsOTT(int nPortIndex) { ApplyPreset(nPortIndex, 19200, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaultsWXT510(int nPortIndex) { ApplyPreset(nPortIndex, 19200, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaultsSDI12(int nPortIndex) { ApplyPreset(nPortIndex, 1200, 'E', 7, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaults2400(int nPortIndex) { ApplyPreset(nPortIndex, 2400, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaults38400(int nPortIndex) { ApplyPreset(nPortIndex, 38400, 'N', 8, 1, XFER_ZMODEM); }
void CCommPortInfo::SetDefaults1200(int nPortIndex) { ApplyPreset(nPortIndex, 1200, 'N', 8, 1, XFER_ZMODEM); }

void CCommPortInfo::ResetCancel()
{
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->ResetCancel();
}

BOOL CCommPortInfo::IsCancelled()
{
    return m_pMsgDlg != nullptr ? m_pMsgDlg->CheckCancel() : FALSE;
}

BOOL CCommPortInfo::IsStopped()
{
    return m_pMsgDlg != nullptr ? m_pMsgDlg->CheckStop() : FALSE;
}

void CCommPortInfo::ResetStop()
{
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->ResetStop();
}

void CCommPortInfo::HideStop(BOOL bHide)
{
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->HideStop(bHide);
}

void CCommPortInfo::ShowProgressMsg(LPCTSTR text)
{
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->SetMsg(1, text);
}

void CCommPortInfo::ShowProgressDlg(BOOL bShow, CWnd* pParent, UINT nCaptionID, UINT nLine2ID, UINT nLine1ID)
{
    if (m_pMsgDlg == nullptr)
        return;
    if (!bShow) {
        m_pMsgDlg->ShowProgressWindow(FALSE);
        m_pMsgDlg->SetProgressParent(pParent);
        return;
    }
    if (nCaptionID != 0)
        m_pMsgDlg->SetMsgID(0, nCaptionID);
    if (nLine2ID != 0)
        m_pMsgDlg->SetMsgID(2, nLine2ID);
    if (nLine1ID != 0)
        m_pMsgDlg->SetMsgID(1, nLine1ID);
    m_pMsgDlg->SetProgressParent(pParent);
    m_pMsgDlg->ShowProgressWindow(TRUE);
}

CCommPortInfoPtrArray::~CCommPortInfoPtrArray()
{
    DeleteAll();
}

void CCommPortInfoPtrArray::DeleteAll()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete GetAt(i);
    RemoveAll();
}
