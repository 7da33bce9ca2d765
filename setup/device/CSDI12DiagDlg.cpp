#include "setup/device/CSDI12DiagDlg.h"

#include "comm/CCommConnection.h"
#include "comm/CPelkPacket.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/ui/CCommSetupDlg.h"

#include <vector>

IMPLEMENT_DYNAMIC(CSDI12DiagDlg, CDialog)

BEGIN_MESSAGE_MAP(CSDI12DiagDlg, CDialog)
    ON_BN_CLICKED(CSDI12DiagDlg::IDC_PORT_SETUP, OnPortSetup)
    ON_BN_CLICKED(CSDI12DiagDlg::IDC_OPEN, OnOpenClose)
    ON_BN_CLICKED(CSDI12DiagDlg::IDC_SEND, OnSend)
    ON_BN_CLICKED(CSDI12DiagDlg::IDC_EXIT, OnExit)
END_MESSAGE_MAP()

CSDI12DiagDlg::CSDI12DiagDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CSDI12DiagDlg::~CSDI12DiagDlg()
{
    if (m_Comm.IsOpen())
        m_Comm.Close();
}

BOOL CSDI12DiagDlg::NormalizeCommand(CString& command)
{
    command.Trim(" ");
    return command.GetLength() >= 2 && command[command.GetLength() - 1] == '!' ? TRUE : FALSE;
}

CString CSDI12DiagDlg::FormatReply(const CPelkPacket& packet)
{
    CString text = packet.IsAck() ? "ACK:\r\n" : "???:\r\n";
    for (int i = 0; i < packet.GetRespArgLen(); ++i) {
        const BYTE byte = packet.GetRespArg(i);
        if (byte == '\r')
            text += "<CR>";
        else if (byte == '\n')
            text += "<LF>";
        else
            text += static_cast<char>(byte);
    }
    return text;
}

CString CSDI12DiagDlg::FormatError(int nLastError)
{
    switch (nLastError) {
    case PELK_ERR_NO_RESPONSE:
        return "Fail sending CMD";
    case PELK_ERR_CHECKSUM:
        return "Fail Checksum";
    case PELK_ERR_NAK:
        return "NAK";
    case PELK_ERR_UNKNOWN_CODE:
        return "Unknown ECODE";
    default:
        return "???";
    }
}

CString CSDI12DiagDlg::HexBytes(const BYTE* pBytes, int nCount)
{
    CString text;
    for (int i = 0; i < nCount; ++i) {
        CString byte;
        byte.Format("%02x ", pBytes[i]);
        text += byte;
    }
    return text;
}

void CSDI12DiagDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_ADDRESS, m_nAddress);
    DDX_Text(pDX, IDC_DEVICE_ID, m_strDeviceID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_HARDWARE, m_strHardware);
    DDX_Text(pDX, IDC_REQUEST, m_strRequest);
    DDX_Text(pDX, IDC_RESPONSE, m_strResponse);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
}

BOOL CSDI12DiagDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
    if (CWnd* pSend = GetDlgItem(IDC_SEND))
        pSend->EnableWindow(FALSE);
    if (IsAdvanceInterfaceOn()) {
        for (int nID : {IDC_REQUEST, IDC_REQUEST_LABEL})
            if (CWnd* pField = GetDlgItem(nID))
                pField->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CSDI12DiagDlg::OnPortSetup()
{
    UpdateData(TRUE);
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() == IDOK) {
        m_PortInfo.Copy(dlg.m_PortInfo);
        m_strPort = m_PortInfo.GetDescription();
    }
    UpdateData(FALSE);
}

void CSDI12DiagDlg::ClosePort()
{
    m_Comm.Close();
    m_strDeviceID.Empty();
    m_strFirmware.Empty();
    m_strHardware.Empty();
    SetDlgItemText(IDC_OPEN, "&Open");
    if (CWnd* pSend = GetDlgItem(IDC_SEND))
        pSend->EnableWindow(FALSE);
}

void CSDI12DiagDlg::OpenPort()
{
    m_Comm.CopyPortInfo(m_PortInfo);
    m_Comm.Open();
    if (!m_Comm.IsOpen()) {
        AfxMessageBox(kOpenFailed, MB_OK);
        return;
    }
    WORD wDeviceID = 0;
    WORD wModel = 0;
    WORD wBuild = 0;
    WORD wHardware = 0;
    int nAddress = m_nAddress;
    if (m_Comm.RdDeviceID(wDeviceID, wModel, wBuild, wHardware, nAddress)) {
        m_nAddress = nAddress;
        m_strDeviceID.Format("%d", static_cast<int>(wDeviceID));
        m_strFirmware.Format("%d.%d", static_cast<int>(wModel), static_cast<int>(wBuild));
        m_strHardware.Format("%d", static_cast<int>(wHardware));
    } else {
        AfxMessageBox(kIdFailed, MB_OK);
    }
    SetDlgItemText(IDC_OPEN, "&Close");
    if (CWnd* pSend = GetDlgItem(IDC_SEND))
        pSend->EnableWindow(TRUE);
}

void CSDI12DiagDlg::OnOpenClose()
{
    UpdateData(TRUE);
    CWnd* pButton = GetDlgItem(IDC_OPEN);
    if (pButton != nullptr)
        pButton->EnableWindow(FALSE);
    if (m_Comm.IsOpen())
        ClosePort();
    else
        OpenPort();
    UpdateData(FALSE);
    if (pButton != nullptr)
        pButton->EnableWindow(TRUE);
}

void CSDI12DiagDlg::OnSend()
{
    UpdateData(TRUE);
    CString command = m_strCommand;
    if (!NormalizeCommand(command)) {
        AfxMessageBox(kBadCommand, MB_OK);
        return;
    }
    m_strCommand = command;
    if (!m_Comm.IsOpen()) {
        AfxMessageBox(kPortNotOpen, MB_OK);
        return;
    }
    std::vector<BYTE> args;
    args.push_back(2);
    for (int i = 0; i < command.GetLength(); ++i)
        args.push_back(static_cast<BYTE>(command[i]));
    CPelkPacket packet;
    packet.SetCmd(kSDI12Command);
    packet.SetArgs(args.data(), static_cast<int>(args.size()));
    packet.SetTimeout(kReplyTimeoutMs);
    m_Comm.PrepPacket(packet, m_nAddress);
    m_strRequest = HexBytes(packet.GetRequest(), packet.GetRequestLength());
    const BOOL bAnswered = m_Comm.Transact(packet);
    m_strResponse = HexBytes(packet.GetResponse(), packet.GetResponseLength());
    m_strResult = bAnswered ? FormatReply(packet) : FormatError(packet.GetLastError());
    UpdateData(FALSE);
}

void CSDI12DiagDlg::OnExit()
{
    if (m_Comm.IsOpen()) {
        UpdateData(TRUE);
        ClosePort();
    }
    EndDialog(IDOK);
}
