#include "programming/logger/CPelkProgSDI12Pg.h"

#include "comm/CCommOrra.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPacketText.h"
#include "programming/logger/PelkPageHelpers.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QKeyEvent>

#include <vector>

namespace {

// The logger's SDI-12 pass-through: command 240, mode 2 sends a text.
constexpr BYTE kSdiCommand = 240;
constexpr BYTE kSdiTransparent = 2;

} // namespace

IMPLEMENT_DYNAMIC(CPelkProgSDI12Pg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgSDI12Pg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgSDI12Pg::IDC_SEND, OnSend)
END_MESSAGE_MAP()

CPelkProgSDI12Pg::CPelkProgSDI12Pg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgSDI12Pg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_SEND_HEX, m_strSendHex);
    DDX_Text(pDX, IDC_RECV_HEX, m_strRecvHex);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
}

BOOL CPelkProgSDI12Pg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    GetDlgItem(IDC_SEND)->EnableWindow(FALSE);
    if (GetAppProfile().m_bAdvanceInterface)
        GetDlgItem(IDC_SEND_HEX)->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPelkProgSDI12Pg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    GetDlgItem(IDC_SEND)->EnableWindow(IsConnected());
    GetDlgItem(IDC_COMMAND)->EnableWindow(IsConnected());
    return bResult;
}

// Return sends the command instead of pressing the sheet's default button.
BOOL CPelkProgSDI12Pg::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(event)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
            OnSend();
            return TRUE;
        }
    }
    return CPelkBasePg::OnQtEvent(event);
}

void CPelkProgSDI12Pg::OnSend()
{
    UpdateData(TRUE);
    m_strCommand.Trim();
    if (m_strCommand.GetLength() < 2 || m_strCommand[m_strCommand.GetLength() - 1] != '!') {
        pelkpages::Fail("Bad SDI-12 command format.");
        return;
    }
    if (!IsConnected()) {
        pelkpages::Fail("Connection not opened.");
        return;
    }
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    std::vector<BYTE> args{kSdiTransparent};
    for (int i = 0; i < m_strCommand.GetLength(); ++i)
        args.push_back(static_cast<BYTE>(m_strCommand[i]));
    CPelkPacket packet;
    packet.SetCmd(kSdiCommand);
    if (!packet.SetArgs(args.data(), static_cast<int>(args.size()))) {
        pelkpages::Fail("Bad SDI-12 command format.");
        return;
    }
    packet.SetTimeout(ReplyTimeoutMs);
    pComm->PrepPacket(packet, static_cast<int>(GetParmSrc()->GetDevAddr()));
    m_strSendHex = pelkpacket::HexBytes(packet.GetRequest(), packet.GetRequestLength());
    const BOOL bOk = pComm->Transact(packet);
    m_strRecvHex = pelkpacket::HexBytes(packet.GetResponse(), packet.GetResponseLength());
    m_strResult = bOk ? pelkpacket::SdiResult(packet) : pelkpacket::ErrorText(packet, FALSE);
    UpdateData(FALSE);
}
