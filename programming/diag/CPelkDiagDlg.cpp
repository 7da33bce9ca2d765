#include "programming/diag/CPelkDiagDlg.h"

#include "comm/CCommOption.h"
#include "core/CParser.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "comm/PelkCommandList.h"
#include "programming/logger/PelkPacketText.h"
#include "programming/logger/PelkPageHelpers.h"
#include "settings/ui/PortSettingsEditor.h"

#include <QFont>
#include <QWidget>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* kDiagBadCmd = "Bad cmd.";
constexpr const char* kDiagBadArg = "Bad arg";
constexpr const char* kDiagArgNotAByte = "Bad arg: '%s' does not fit in one byte (0 to 255).";
constexpr const char* kDiagTooManyArgs = "Bad arg: a command carries at most %d argument bytes.";
constexpr const char* kDiagNotOpened = "COM port not opened.";
constexpr const char* kDiagOpenFailed = "Fail opening COM port.";
constexpr const char* kDiagIdFailed = "Fail reading device ID.";

// The tokenizer of the argument list.
constexpr int kDiagArgParserSize = 1024;

} // namespace

IMPLEMENT_DYNAMIC(CPelkDiagDlg, CDialog)

BEGIN_MESSAGE_MAP(CPelkDiagDlg, CDialog)
    ON_BN_CLICKED(CPelkDiagDlg::IDC_PORT_SETTINGS, OnPortSettings)
    ON_BN_CLICKED(CPelkDiagDlg::IDC_OPEN_CLOSE, OnOpenClose)
    ON_CBN_SELCHANGE(CPelkDiagDlg::IDC_CMD, OnCmdChange)
    ON_BN_CLICKED(CPelkDiagDlg::IDC_SEND, OnSend)
    ON_BN_CLICKED(CPelkDiagDlg::IDC_EXIT, OnExit)
END_MESSAGE_MAP()

CPelkDiagDlg::CPelkDiagDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

CPelkDiagDlg::~CPelkDiagDlg()
{
    if (m_comm.IsOpen())
        m_comm.Close();
}

void CPelkDiagDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_CBString(pDX, IDC_CMD, m_strCmd);
    DDX_Text(pDX, IDC_ARGS, m_strArgs);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
    DDX_Text(pDX, IDC_ADDRESS, m_nAddress);
    DDX_Text(pDX, IDC_ID, m_strID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_HARDWARE, m_strHardware);
    DDX_Text(pDX, IDC_CMD_INFO, m_strCmdInfo);
    DDX_Text(pDX, IDC_SEND_BYTES, m_strSend);
    DDX_Text(pDX, IDC_RECV_BYTES, m_strRecv);
}

BOOL CPelkDiagDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strPortDesc = m_portInfo.GetDescription();
    FillCmdCombo();
    // Reply bytes line up in columns only in a fixed-pitch font.
    if (CWnd* pResult = GetDlgItem(IDC_RESULT)) {
        QFont font("Courier New");
        font.setStyleHint(QFont::TypeWriter);
        font.setWeight(QFont::Normal);
        pResult->m_hWnd->setFont(font);
    }
    UpdateData(FALSE);
    GetDlgItem(IDC_SEND)->EnableWindow(FALSE);
    return TRUE;
}

void CPelkDiagDlg::FillCmdCombo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CMD));
    const CPelkCmdInfo* pRows = GetPelkCommandList();
    for (int i = 0; pRows[i].mnemonic != nullptr; ++i)
        pCombo->SetItemData(pCombo->AddString(pRows[i].mnemonic), static_cast<DWORD_PTR>(i));
}

void CPelkDiagDlg::OnPortSettings()
{
    UpdateData(TRUE);
    if (EditPortSettingsCopy(m_portInfo, this))
        m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CPelkDiagDlg::OnOpenClose()
{
    UpdateData(TRUE);
    CWnd* pButton = GetDlgItem(IDC_OPEN_CLOSE);
    pButton->EnableWindow(FALSE);
    if (m_comm.IsOpen())
        ClosePort();
    else
        OpenPort();
    UpdateData(FALSE);
    pButton->EnableWindow(TRUE);
}

void CPelkDiagDlg::ClosePort()
{
    m_comm.Close();
    m_strID.Empty();
    m_strFirmware.Empty();
    m_strHardware.Empty();
    GetDlgItem(IDC_OPEN_CLOSE)->SetWindowText("&Open");
    GetDlgItem(IDC_SEND)->EnableWindow(FALSE);
}

void CPelkDiagDlg::OpenPort()
{
    m_comm.SetCommOption(&m_commOption);
    m_comm.CopyPortInfo(m_portInfo);
    m_comm.LoadCommTiming();
    if (!m_comm.Open()) {
        pelkpages::Fail(kDiagOpenFailed);
        return;
    }
    WORD nDeviceID = 0;
    WORD nModel = 0;
    WORD nFirmware = 0;
    WORD nHardware = 0;
    if (m_comm.RdDeviceID(nDeviceID, nModel, nFirmware, nHardware, m_nAddress)) {
        m_strID.Format("%d", static_cast<int>(nDeviceID));
        m_strFirmware.Format("%d.%d", static_cast<int>(nModel), static_cast<int>(nFirmware));
        m_strHardware.Format("%d", static_cast<int>(nHardware));
    } else {
        pelkpages::Fail(kDiagIdFailed);
    }
    GetDlgItem(IDC_OPEN_CLOSE)->SetWindowText("&Close");
    GetDlgItem(IDC_SEND)->EnableWindow(TRUE);
}

void CPelkDiagDlg::OnCmdChange()
{
    UpdateData(TRUE);
    m_strCmdInfo.Empty();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CMD));
    const int nItem = pCombo->GetCurSel();
    if (nItem >= 0) {
        pCombo->GetLBText(nItem, m_strCmd);
        const int nRow = static_cast<int>(pCombo->GetItemData(nItem));
        if (nRow >= 0 && nRow < GetPelkCommandCount()) {
            const CPelkCmdInfo& row = GetPelkCommandList()[nRow];
            m_strCmdInfo.Format("0x%02x: %s", static_cast<unsigned>(row.nCode), row.description);
        }
    }
    UpdateData(FALSE);
}

BOOL CPelkDiagDlg::ParseNumber(long& value, const CString& text)
{
    const char* pText = text.GetString();
    if (*pText == '\0')
        return FALSE;
    const bool bHex = text.GetLength() > 2 && pText[0] == '0' && (pText[1] == 'x' || pText[1] == 'X');
    const char* pDigits = bHex ? pText + 2 : pText;
    // strtol would take a sign or blanks after "0x"; the number is digits only.
    if (bHex && !std::isxdigit(static_cast<unsigned char>(*pDigits)))
        return FALSE;
    char* pEnd = nullptr;
    errno = 0;
    const long parsed = std::strtol(pDigits, &pEnd, bHex ? 16 : 10);
    if (pEnd == pDigits || *pEnd != '\0' || errno == ERANGE)
        return FALSE;
    value = parsed;
    return TRUE;
}

// A typed command must name one command byte: a value past a byte would
// go out cut to another command.
BOOL CPelkDiagDlg::GetCmdCode(BYTE& code)
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CMD));
    const int nItem = pCombo->GetCurSel();
    CString selected;
    if (nItem >= 0)
        pCombo->GetLBText(nItem, selected);
    if (nItem >= 0 && selected == m_strCmd) {
        const int nRow = static_cast<int>(pCombo->GetItemData(nItem));
        if (nRow < 0 || nRow >= GetPelkCommandCount())
            return FALSE;
        code = static_cast<BYTE>(GetPelkCommandList()[nRow].nCode);
        return TRUE;
    }
    long value = 0;
    CString typed = m_strCmd;
    typed.Trim();
    if (!ParseNumber(value, typed) || value < 0 || value > 0xFF)
        return FALSE;
    code = static_cast<BYTE>(value);
    return TRUE;
}

BOOL CPelkDiagDlg::ParseArgs(std::vector<BYTE>& bytes)
{
    UpdateData(TRUE);
    bytes.clear();
    CString text = m_strArgs;
    text.Trim();
    text.MakeLower();
    if (text.IsEmpty())
        return TRUE;
    CParser parser(kDiagArgParserSize, ' ');
    if (!parser.SetString(text))
        return pelkpages::Fail(kDiagBadArg);
    CString message;
    while (const CParseToken* pToken = parser.GetNextToken()) {
        long value = 0;
        if (pToken->m_nKind == TOKEN_TOO_LONG || !ParseNumber(value, pToken->m_szText))
            return pelkpages::Fail(kDiagBadArg);
        if (value < 0 || value > 0xFF) {
            message.Format(kDiagArgNotAByte, pToken->m_szText);
            return pelkpages::Fail(message);
        }
        if (static_cast<int>(bytes.size()) >= MaxArgBytes) {
            message.Format(kDiagTooManyArgs, MaxArgBytes);
            return pelkpages::Fail(message);
        }
        bytes.push_back(static_cast<BYTE>(value));
    }
    return TRUE;
}

void CPelkDiagDlg::OnSend()
{
    BYTE code = 0;
    if (!GetCmdCode(code)) {
        pelkpages::Fail(kDiagBadCmd);
        return;
    }
    std::vector<BYTE> args;
    if (!ParseArgs(args))
        return;
    if (!m_comm.IsOpen()) {
        pelkpages::Fail(kDiagNotOpened);
        return;
    }
    SendAndShow(code, args);
}

void CPelkDiagDlg::SendAndShow(BYTE code, const std::vector<BYTE>& args)
{
    CPelkPacket packet;
    packet.SetCmd(code);
    if (!args.empty() && !packet.SetArgs(args.data(), static_cast<int>(args.size())))
        return;
    m_comm.PrepPacket(packet, m_nAddress);
    m_strSend = pelkpacket::HexBytes(packet.GetRequest(), packet.GetRequestLength());
    const BOOL bOk = m_comm.Transact(packet);
    m_strRecv = pelkpacket::HexBytes(packet.GetResponse(), packet.GetResponseLength());
    m_strResult = bOk ? pelkpacket::CommandResult(packet) : pelkpacket::ErrorText(packet, FALSE);
    UpdateData(FALSE);
}

void CPelkDiagDlg::OnExit()
{
    if (m_comm.IsOpen())
        ClosePort();
    EndDialog(IDOK);
}
