#include "programming/logger/CPelkProgCmdPg.h"

#include "comm/CCommOrra.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkCommandTable.h"
#include "programming/logger/PelkPacketText.h"
#include "programming/logger/PelkPageHelpers.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QKeyEvent>

#include <vector>

IMPLEMENT_DYNAMIC(CPelkProgCmdPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgCmdPg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgCmdPg::IDC_SEND, OnSend)
    ON_CBN_SELCHANGE(CPelkProgCmdPg::IDC_COMMAND, OnCommandChange)
END_MESSAGE_MAP()

CPelkProgCmdPg::CPelkProgCmdPg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgCmdPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMMAND, m_strCmd);
    DDX_Text(pDX, IDC_ARGUMENT, m_strArg);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
    DDX_Text(pDX, IDC_HELP, m_strCmdHelp);
    DDX_Text(pDX, IDC_SEND_HEX, m_strSendHex);
    DDX_Text(pDX, IDC_RECV_HEX, m_strRecvHex);
}

BOOL CPelkProgCmdPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    GetDlgItem(IDC_SEND)->EnableWindow(FALSE);
    if (GetAppProfile().m_bAdvanceInterface)
        GetDlgItem(IDC_SEND_HEX)->ShowWindow(SW_SHOW);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMMAND));
    int nRows = 0;
    const PelkCommandRow* pRows = GetPelkCommandTable(nRows);
    for (int i = 0; i < nRows; ++i)
        pCombo->SetItemData(pCombo->AddString(pRows[i].name), static_cast<DWORD_PTR>(i));
    UpdateData(TRUE);
    return TRUE;
}

BOOL CPelkProgCmdPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    for (int nID : {IDC_SEND, IDC_COMMAND, IDC_ARGUMENT})
        GetDlgItem(nID)->EnableWindow(IsConnected());
    return bResult;
}

BOOL CPelkProgCmdPg::OnQtEvent(QEvent* event)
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

void CPelkProgCmdPg::OnCommandChange()
{
    UpdateData(TRUE);
    m_strCmdHelp.Empty();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMMAND));
    const int nItem = pCombo->GetCurSel();
    if (nItem >= 0) {
        pCombo->GetLBText(nItem, m_strCmd);
        int nRows = 0;
        const PelkCommandRow* pRows = GetPelkCommandTable(nRows);
        const int nRow = static_cast<int>(pCombo->GetItemData(nItem));
        if (nRow >= 0 && nRow < nRows)
            m_strCmdHelp.Format("0x%02x: %s", static_cast<unsigned>(pRows[nRow].code), pRows[nRow].help);
    }
    UpdateData(FALSE);
}

// The chosen row's command byte, or the low byte of a typed number.
BOOL CPelkProgCmdPg::CommandByte(BYTE& code)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMMAND));
    const int nItem = pCombo->GetCurSel();
    CString selected;
    if (nItem >= 0)
        pCombo->GetLBText(nItem, selected);
    if (nItem < 0 || selected != m_strCmd) {
        DWORD value = 0;
        int nBytes = 0;
        if (!pelkpacket::ParseArgToken(m_strCmd, value, nBytes))
            return FALSE;
        code = static_cast<BYTE>(value & 0xFF);
        return TRUE;
    }
    int nRows = 0;
    const PelkCommandRow* pRows = GetPelkCommandTable(nRows);
    const int nRow = static_cast<int>(pCombo->GetItemData(nItem));
    if (nRow < 0 || nRow >= nRows)
        return FALSE;
    code = pRows[nRow].code;
    return TRUE;
}

void CPelkProgCmdPg::OnSend()
{
    UpdateData(TRUE);
    BYTE code = 0;
    if (!CommandByte(code)) {
        pelkpages::Fail("Bad cmd.");
        return;
    }
    std::vector<BYTE> args;
    if (!pelkpacket::ParseArgBytes(m_strArg, args)) {
        pelkpages::Fail("Bad arg");
        return;
    }
    if (!IsConnected()) {
        pelkpages::Fail("Connection not opened.");
        return;
    }
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    CWnd* pSheet = SheetWindow();
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    CPelkPacket packet;
    packet.SetCmd(code);
    if (!args.empty())
        packet.SetArgs(args.data(), static_cast<int>(args.size()));
    packet.SetTimeout(ReplyTimeoutMs);
    pComm->PrepPacket(packet, static_cast<int>(GetParmSrc()->GetDevAddr()));
    m_strSendHex = pelkpacket::HexBytes(packet.GetRequest(), packet.GetRequestLength());
    const BOOL bOk = pComm->Transact(packet);
    m_strRecvHex = pelkpacket::HexBytes(packet.GetResponse(), packet.GetResponseLength());
    m_strResult = bOk ? pelkpacket::CommandResult(packet) : pelkpacket::ErrorText(packet, TRUE);
    if (pSheet != nullptr)
        pSheet->EnableWindow(TRUE);
    UpdateData(FALSE);
}
