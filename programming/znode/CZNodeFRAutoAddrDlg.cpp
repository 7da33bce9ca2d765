#include "programming/znode/CZNodeFRAutoAddrDlg.h"

#include "comm/CAx485Modbus.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/Crc16.h"
#include "core/SleepWithMessages.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/znode/ZNodeFRPort.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* kAutoNoNodes = "Number of node is 0.";
constexpr const char* kAutoOpening = "Openning connection...";
constexpr const char* kAutoOpenFailed = "Fail established communication.";
constexpr const char* kAutoCloseFailed = "Fail closed communication channel.";
constexpr const char* kAutoBroadcasting = "Broadcasting autoadddress command %d of %d...";
constexpr const char* kAutoSetting = "Setting node %d Modbus address...";
constexpr const char* kAutoSettingRetry = "Setting node %d Modbus address (retry %d of %d)...";
constexpr const char* kAutoNodeSet = "Successfully set node %d to address %d.";
constexpr const char* kAutoNodeFailed = "Fail setting node %d to address %d.";
constexpr const char* kAutoRunFailed = "Fail to set node %d Modbus address.";
constexpr const char* kAutoRunDone = "Successfully set Modbus addresses for all %d nodes.";
constexpr const char* kAutoNoCmdWord =
    "The Z-Node FR auto-address command word is not set.  Enter the word the nodes' firmware expects as "
    "\"ZNodeAutoAddrCmdWord\" in the [Device] section of the settings file.";

constexpr BYTE kAutoMinField = 1;
constexpr BYTE kAutoMaxField = 247;
constexpr int kAutoBroadcasts = 3;
// The nodes need this long after the broadcast, and after a failed try,
// before they listen again.
constexpr DWORD kAutoNodeSettleMs = 1500;
constexpr DWORD kAutoBroadcastWriteMs = 200;
// Timing value 0 is the link's retry count, 4 its receive-character time-out.
constexpr int kAutoRetryTiming = 0;
constexpr int kAutoRxCharTiming = 4;
constexpr int kAutoMinTries = 2;
constexpr WORD kAutoRegNewAddr = 0x5004;

} // namespace

IMPLEMENT_DYNAMIC(CZNodeFRAutoAddrDlg, CDialog)

BEGIN_MESSAGE_MAP(CZNodeFRAutoAddrDlg, CDialog)
    ON_BN_CLICKED(znodeport::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(znodeport::IDC_PC_PORT, OnPortChange)
    ON_BN_CLICKED(CZNodeFRAutoAddrDlg::IDC_RUN, OnRun)
    ON_BN_CLICKED(CZNodeFRAutoAddrDlg::IDC_EXIT, OnExit)
END_MESSAGE_MAP()

CZNodeFRAutoAddrDlg::CZNodeFRAutoAddrDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    SetCloseBoxButton(IDC_EXIT);
}

CZNodeFRAutoAddrDlg::~CZNodeFRAutoAddrDlg()
{
    if (m_comm.IsOpen())
        m_comm.Close();
}

void CZNodeFRAutoAddrDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, znodeport::IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_NODE_COUNT, m_nNodes);
    DDV_MinMaxByte(pDX, m_nNodes, kAutoMinField, kAutoMaxField);
    DDX_Text(pDX, IDC_FIRST_ADDR, m_nFirstAddr);
    DDV_MinMaxByte(pDX, m_nFirstAddr, kAutoMinField, kAutoMaxField);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
}

BOOL CZNodeFRAutoAddrDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitPort();
    UpdateData(FALSE);
    if (auto* pCount = static_cast<CEdit*>(GetDlgItem(IDC_NODE_COUNT))) {
        pCount->SetSel(0, -1);
        pCount->SetFocus();
    }
    return FALSE;
}

void CZNodeFRAutoAddrDlg::InitPort()
{
    m_strPortDesc = znodeport::InitPort(*this, m_portInfo, m_commOption);
}

void CZNodeFRAutoAddrDlg::OnPortSettings()
{
    UpdateData(TRUE);
    if (EditPortSettingsCopy(m_portInfo, this))
        m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CZNodeFRAutoAddrDlg::OnPortChange()
{
    UpdateData(TRUE);
    m_strPortDesc = znodeport::TakeSelectedPort(*this, m_portInfo);
    UpdateData(FALSE);
}

void CZNodeFRAutoAddrDlg::OnExit()
{
    EndDialog(IDOK);
}

void CZNodeFRAutoAddrDlg::BuildAutoAddrFrame(DWORD cmdWord, BYTE (&frame)[13])
{
    const BYTE body[11] = {0, 16, static_cast<BYTE>(REG_AUTO_ADDR_CMD >> 8), static_cast<BYTE>(REG_AUTO_ADDR_CMD),
                           0, 2, 4, static_cast<BYTE>(cmdWord >> 24), static_cast<BYTE>(cmdWord >> 16),
                           static_cast<BYTE>(cmdWord >> 8), static_cast<BYTE>(cmdWord)};
    std::copy(body, body + 11, frame);
    const WORD crc = CalcModbusCrc16(body, 11);
    frame[11] = static_cast<BYTE>(crc);
    frame[12] = static_cast<BYTE>(crc >> 8);
}

BOOL CZNodeFRAutoAddrDlg::GetCmdWord(DWORD& cmdWord)
{
    CString text = GetAppProfile().m_strZNodeAutoAddrCmdWord;
    text.Trim();
    if (text.IsEmpty())
        return FALSE;
    char* pEnd = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.GetString(), &pEnd, 0);
    if (*pEnd != '\0' || errno == ERANGE || value > 0xFFFFFFFFull || text[0] == '-')
        return FALSE;
    cmdWord = static_cast<DWORD>(value);
    return TRUE;
}

void CZNodeFRAutoAddrDlg::ShowStatus(LPCTSTR text)
{
    m_strStatus = text;
    if (CWnd* pStatus = GetDlgItem(IDC_STATUS))
        pStatus->SetWindowText(text);
}

void CZNodeFRAutoAddrDlg::EnableRunControls(BOOL bEnable)
{
    for (int nID : {znodeport::IDC_PC_PORT, znodeport::IDC_PORT_SETTINGS, IDC_NODE_COUNT, IDC_FIRST_ADDR, IDC_EXIT,
                    IDC_RUN}) {
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(bEnable);
    }
}

void CZNodeFRAutoAddrDlg::OnRun()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nNodes == 0) {
        pelkpages::Fail(kAutoNoNodes);
        return;
    }
    // The word is fixed by the nodes' firmware; without it no node would
    // listen, so the run does not start.
    DWORD cmdWord = 0;
    if (!GetCmdWord(cmdWord)) {
        ShowStatus(kAutoNoCmdWord);
        pelkpages::Fail(kAutoNoCmdWord);
        return;
    }
    CWnd* pParent = GetParent();
    EnableWindow(FALSE);
    if (pParent != nullptr)
        pParent->EnableWindow(FALSE);
    ShowStatus(kAutoOpening);
    if (!znodeport::OpenLink(m_comm, m_commOption, m_portInfo)) {
        ShowStatus(kAutoOpenFailed);
        pelkpages::Fail(kAutoOpenFailed);
    } else {
        EnableRunControls(FALSE);
        znodeport::RememberPort(m_portInfo);
        AutoAddress(cmdWord);
        // The link was opened once here: it is closed unless the close failed.
        m_comm.Close();
        if (m_comm.IsOpen())
            pelkpages::Fail(kAutoCloseFailed);
        EnableRunControls(TRUE);
    }
    EnableWindow(TRUE);
    if (pParent != nullptr)
        pParent->EnableWindow(TRUE);
}

void CZNodeFRAutoAddrDlg::AutoAddress(DWORD cmdWord)
{
    CAx485Modbus reg;
    reg.SetPassThru(FALSE);
    reg.SetLink(&m_comm, 0, 0);
    reg.SetRxTimeouts(m_comm.GetTimingValue(kAutoRxCharTiming));

    BYTE frame[13] = {};
    BuildAutoAddrFrame(cmdWord, frame);
    CString text;
    for (int i = 1; i <= kAutoBroadcasts; ++i) {
        text.Format(kAutoBroadcasting, i, kAutoBroadcasts);
        ShowStatus(text);
        // The link's own write, byte by byte with its spacing: the nodes
        // take the broadcast as the logger would send it. No node answers.
        m_comm.WriteBuffer(frame, 13, kAutoBroadcastWriteMs);
        SleepWithMessages(kAutoNodeSettleMs);
    }

    reg.SetLink(&m_comm, 0, UnaddressedSlave);
    for (int nNode = 1; nNode <= m_nNodes; ++nNode) {
        const BYTE newAddr = static_cast<BYTE>(m_nFirstAddr + nNode - 1);
        if (!SetNodeAddress(reg, nNode, newAddr)) {
            text.Format(kAutoRunFailed, nNode);
            ShowStatus(text);
            pelkpages::Fail(text);
            return;
        }
    }
    text.Format(kAutoRunDone, static_cast<int>(m_nNodes));
    ShowStatus(text);
    pelkpages::Info(text);
}

BOOL CZNodeFRAutoAddrDlg::SetNodeAddress(CAx485Modbus& reg, int nNode, BYTE newAddr)
{
    const int nTries = std::max(m_comm.GetTimingValue(kAutoRetryTiming), kAutoMinTries);
    CString text;
    BOOL bSet = FALSE;
    for (int nTry = 1; nTry <= nTries && !bSet; ++nTry) {
        if (nTry == 1)
            text.Format(kAutoSetting, nNode);
        else
            text.Format(kAutoSettingRetry, nNode, nTry, nTries);
        ShowStatus(text);
        const int result = reg.Write16(kAutoRegNewAddr, newAddr);
        if (result == 0) {
            bSet = TRUE;
        } else {
            GetDebugObj().DiagPrintf("Fail setting node %d address - Ecode = %d - %s", nNode, result,
                                     CAx485Modbus::GetErrorText(result).GetString());
            if (nTry < nTries)
                SleepWithMessages(kAutoNodeSettleMs);
        }
    }
    text.Format(bSet ? kAutoNodeSet : kAutoNodeFailed, nNode, static_cast<int>(newAddr));
    ShowStatus(text);
    return bSet;
}
