#include "programming/adapter/CAX485ProgCmdPg.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/adapter/Ax485CommandArg.h"
#include "programming/adapter/CAX485ProgGenPg.h"
#include "programming/adapter/CAX485ProgSht.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/logger/PelkPacketText.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <QKeyEvent>

#include <vector>

namespace {

struct CmdPageCommand {
    int nCode;
    const char* text;
};

// The commands of an Ax485 adapter, and of a Z-Node FR node (or a device
// of another id).
constexpr CmdPageCommand kCmdAdapterCommands[] = {
    {1, "Read mV (Reg: 0x0002)"},
    {2, "Read val (Reg: 0x2000)"},
    {6, "Read mV offset (Reg: 0x100d)"},
    {7, "Clear mV offset (Reg: 0x100d, Val:0)"},
    {8, "Set mV offset (Reg: 0x100d, Val:1)"},
};
constexpr CmdPageCommand kCmdNodeCommands[] = {{3, "Read temp (Reg: 0x0006)"}};

constexpr const char* kCmdOffsetQuestion =
    "mV offset is intended for use with Turner Designs Cyclops sensors.  It is used to set mV offset when the sensor "
    "is in blanking solution (DI water).\n\nAre you sure you want to change the mV offset?";

CString FormatCmdResult(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CAX485ProgCmdPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CAX485ProgCmdPg, CPelkBasePg)
    ON_BN_CLICKED(CAX485ProgCmdPg::IDC_SEND, OnSend)
    ON_CBN_SELCHANGE(CAX485ProgCmdPg::IDC_COMMAND, OnCommandChange)
END_MESSAGE_MAP()

CAX485ProgCmdPg::CAX485ProgCmdPg() : CPelkBasePg(IDD, 0)
{
}

BOOL CAX485ProgCmdPg::IsConnected()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().IsConnected() : FALSE;
}

CPelkParmSrc* CAX485ProgCmdPg::GetParmSrc()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetParmSrc() : nullptr;
}

int CAX485ProgCmdPg::GetLoggerAddr()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetLoggerAddr() : -1;
}

void CAX485ProgCmdPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARG, m_strArg);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
    DDX_Text(pDX, IDC_SEND_BYTES, m_strSend);
    DDX_Text(pDX, IDC_RECV_BYTES, m_strRecv);
}

// The list follows the device id read before the page was first shown:
// the page's window is made once per sheet.
void CAX485ProgCmdPg::FillCommandCombo()
{
    CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
    const DWORD devID = pSheet != nullptr ? pSheet->GetDevID() : 0;
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMMAND));
    auto add = [pCombo](const CmdPageCommand& command) {
        const int nItem = pCombo->AddString(command.text);
        pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(command.nCode));
    };
    if (devID == CAX485ProgGenPg::Ax485DeviceID) {
        for (const CmdPageCommand& command : kCmdAdapterCommands)
            add(command);
    } else {
        if (devID != CAX485ProgGenPg::ZNodeDeviceID && devID != CAX485ProgGenPg::ZNodeDeviceID2)
            GetDebugObj().DiagPrintf("Unrecognized device ID: 0x%08x", static_cast<unsigned>(devID));
        for (const CmdPageCommand& command : kCmdNodeCommands)
            add(command);
    }
    pCombo->SetCurSel(0);
}

BOOL CAX485ProgCmdPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    EnableControl(IDC_SEND, FALSE);
    FillCommandCombo();
    return TRUE;
}

BOOL CAX485ProgCmdPg::OnSetActive()
{
    if (!CPelkBasePg::OnSetActive())
        return FALSE;
    const BOOL bConnected = IsConnected();
    EnableControl(IDC_SEND, bConnected);
    EnableControl(IDC_COMMAND, bConnected);
    EnableControl(IDC_ARG, bConnected);
    if (bConnected) {
        CAX485ProgSht* pSheet = CAX485ProgSht::FromPage(this);
        m_nModbusAddr = pSheet != nullptr ? pSheet->GetConnPage().GetModbusAddr() : -1;
        m_nLoggerAddr = GetLoggerAddr();
    }
    return TRUE;
}

BOOL CAX485ProgCmdPg::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnSend();
            return TRUE;
        }
    }
    return CPelkBasePg::OnQtEvent(event);
}

void CAX485ProgCmdPg::OnCommandChange()
{
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CAX485ProgCmdPg::OnSend()
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMMAND));
    const int nItem = pCombo->GetCurSel();
    const int nCode = nItem < 0 ? -1 : static_cast<int>(pCombo->GetItemData(nItem));
    if (nCode == -1) {
        pelkpages::Fail("Bad cmd.");
        return;
    }
    // Every command of the lists is a fixed register operation: a
    // well-formed argument is parsed and has no effect.
    std::vector<BYTE> argBytes;
    if (!ParseAx485CommandArg(m_strArg, argBytes)) {
        pelkpages::Fail("Bad arg");
        return;
    }
    if (!IsConnected()) {
        pelkpages::Fail("Connection not opened.");
        return;
    }
    RunCommand(nCode);
}

void CAX485ProgCmdPg::RunCommand(int nCode)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    if ((nCode == 7 || nCode == 8) && AfxMessageBox(kCmdOffsetQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    UpdateData(TRUE);
    {
        CPelkReadFrame frame(*this, CAX485ProgSht::BoxCaption, "Accessing Z-Node FR/Ax-RS485...", FALSE);
        CProgressDisplay* pBox = frame.GetBox();
        float value = 0;
        BOOL bDone = FALSE;
        const char* format = "%1.3f";
        switch (nCode) {
        case 1:
            bDone = pComm->RdAdapterRTmV(value, m_nLoggerAddr, m_nModbusAddr, pBox);
            format = "%1.3f mV";
            break;
        case 2:
            bDone = pComm->RdAdapterRTValue(value, m_nLoggerAddr, m_nModbusAddr, pBox);
            break;
        case 3:
            bDone = pComm->RdZNodeTemp(value, m_nLoggerAddr, m_nModbusAddr, pBox);
            format = "%1.2f C";
            break;
        case 6:
            bDone = pComm->RdAdapterMvOffset(value, m_nLoggerAddr, m_nModbusAddr, pBox);
            format = "%1.3f mV";
            break;
        default: {
            const int nSet = nCode == 8 ? 1 : 0;
            bDone = pComm->SetAdapterMvOffset(nSet, m_nLoggerAddr, m_nModbusAddr, pBox);
            value = static_cast<float>(nSet);
            format = nullptr;
            break;
        }
        }
        if (!bDone)
            m_strResult = pComm->m_lastErrText;
        else if (format != nullptr)
            m_strResult = FormatCmdResult(format, value);
        else
            m_strResult.Format("%d", static_cast<int>(value));
        m_strSend = pelkpacket::KeptFrameText(pComm->m_lastModbusReq);
        m_strRecv = pelkpacket::KeptFrameText(pComm->m_lastModbusResp);
    }
    UpdateData(FALSE);
}
