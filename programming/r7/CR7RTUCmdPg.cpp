#include "programming/r7/CR7RTUCmdPg.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPacketText.h"
#include "programming/r7/CR7RTUSht.h"
#include "programming/r7/R7CmdArgs.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {

struct R7CmdRow {
    int code;
    const char* text;
};
constexpr R7CmdRow kR7CmdRows[] = {
    {1, "Read mV (Reg: 0x0002)"},
    {2, "Read val (Reg: 0x2000)"},
    {3, "Read temp (Reg: 0x0006)"},
    {6, "Read mV offset (Reg: 0x100d)"},
    {7, "Clear mV offset (Reg: 0x100d, Val:0)"},
    {8, "Set mV offset (Reg: 0x100d, Val:1)"},
};
constexpr int kR7TempCodes[] = {3};
constexpr int kR7AdapterCodes[] = {1, 2, 6, 7, 8};
// Manufacturer 16: devices 265 and 272 are temperature nodes, 271 the
// adapter.
constexpr DWORD kR7TempNodeIds[] = {0x100109, 0x100110};
constexpr DWORD kR7AdapterId = 0x10010F;
constexpr const char* kR7MvOffsetQuestion =
    "mV offset is intended for use with Turner Designs Cyclops sensors.  It is used to set mV offset when the sensor "
    "is in blanking solution (DI water).\n\nAre you sure you want to change the mV offset?";

const char* CmdText(int nCode)
{
    for (const R7CmdRow& row : kR7CmdRows)
        if (row.code == nCode)
            return row.text;
    return "";
}

} // namespace

IMPLEMENT_DYNAMIC(CR7RTUCmdPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CR7RTUCmdPg, CPelkBasePg)
    ON_CBN_SELCHANGE(CR7RTUCmdPg::IDC_CMD, OnCmdChange)
    ON_BN_CLICKED(CR7RTUCmdPg::IDC_SEND, OnSend)
END_MESSAGE_MAP()

CR7RTUCmdPg::CR7RTUCmdPg() : CPelkBasePg(IDD, 0)
{
}

BOOL CR7RTUCmdPg::IsConnected()
{
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    return pSheet != nullptr ? pSheet->IsConnected() : FALSE;
}

CPelkParmSrc* CR7RTUCmdPg::GetParmSrc()
{
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetParmSrc() : nullptr;
}

int CR7RTUCmdPg::GetLoggerAddr()
{
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetLoggerAddr() : -1;
}

void CR7RTUCmdPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARGS, m_strArgs);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
    DDX_Text(pDX, IDC_SEND_BYTES, m_strSend);
    DDX_Text(pDX, IDC_RECV_BYTES, m_strRecv);
}

BOOL CR7RTUCmdPg::ParseArgs(const CString& text, std::vector<BYTE>& bytes)
{
    CString trimmed = text;
    return r7args::ParseArgs(trimmed.Trim(), bytes);
}

void CR7RTUCmdPg::CommandsFor(DWORD devId, const int*& pCodes, int& nCount)
{
    if (devId == kR7AdapterId) {
        pCodes = kR7AdapterCodes;
        nCount = static_cast<int>(std::size(kR7AdapterCodes));
        return;
    }
    BOOL bTempNode = FALSE;
    for (DWORD id : kR7TempNodeIds)
        bTempNode = bTempNode || id == devId;
    if (!bTempNode)
        GetDebugObj().DiagPrintf("Unrecognized device ID: 0x%08x", static_cast<unsigned>(devId));
    pCodes = kR7TempCodes;
    nCount = static_cast<int>(std::size(kR7TempCodes));
}

void CR7RTUCmdPg::FillCombo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CMD));
    pCombo->ResetContent();
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    const int* pCodes = nullptr;
    int nCount = 0;
    CommandsFor(pSheet != nullptr ? pSheet->GetDevId() : 0, pCodes, nCount);
    for (int i = 0; i < nCount; ++i)
        pCombo->SetItemData(pCombo->AddString(CmdText(pCodes[i])), static_cast<DWORD_PTR>(pCodes[i]));
    pCombo->SetCurSel(0);
}

BOOL CR7RTUCmdPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    EnableControl(IDC_SEND, FALSE);
    ShowControl(IDC_SEND_BYTES, GetAppProfile().m_bAdvanceInterface);
    FillCombo();
    return TRUE;
}

BOOL CR7RTUCmdPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    const BOOL bConnected = IsConnected();
    for (int nID : {IDC_SEND, IDC_CMD, IDC_ARGS})
        EnableControl(nID, bConnected);
    if (bConnected) {
        if (CR7RTUSht* pSheet = CR7RTUSht::FromPage(this)) {
            m_nModbusAddr = pSheet->GetModbusAddr();
            m_nLoggerAddr = pSheet->GetLoggerAddr();
        }
    }
    return bResult;
}

void CR7RTUCmdPg::OnCmdChange()
{
    UpdateData(FALSE);
}

void CR7RTUCmdPg::OnOK()
{
    OnSend();
}

void CR7RTUCmdPg::OnSend()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CMD));
    const int nItem = pCombo->GetCurSel();
    const int nCode = nItem >= 0 ? static_cast<int>(pCombo->GetItemData(nItem)) : 0;
    if (nCode == 0) {
        AfxMessageBox("Bad cmd.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    UpdateData(TRUE);
    std::vector<BYTE> args;
    if (!ParseArgs(m_strArgs, args)) {
        AfxMessageBox("Bad arg", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!IsConnected()) {
        AfxMessageBox("Connection not opened.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RunCmd(nCode);
}

void CR7RTUCmdPg::RunCmd(int nCode)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    std::unique_ptr<CMsgDlgProgressBox> pBox;
    auto* pDlg = new CMsgDlg(this);
    if (pDlg->CreateDlg()) {
        pDlg->SetMsg(0, "Z-Node FR/Ax-RS485 Adapter Setup");
        pDlg->SetMsg(2, "Accessing Z-Node FR/ax-RS485...");
        pDlg->SetMsg(1, "Please wait.");
        pDlg->ShowWindow(SW_SHOW);
        pBox = std::make_unique<CMsgDlgProgressBox>(pDlg);
    } else {
        delete pDlg;
    }
    UpdateData(TRUE);
    CWnd* pSheet = SheetWindow();
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    BOOL bAsked = TRUE;
    if ((nCode == 7 || nCode == 8) && AfxMessageBox(kR7MvOffsetQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        bAsked = FALSE;
    if (bAsked) {
        float value = 0.0f;
        BOOL bDone = FALSE;
        const char* pFormat = "%1.3f";
        switch (nCode) {
        case 1:
            bDone = pComm->RdAdapterRTmV(value, m_nLoggerAddr, m_nModbusAddr, pBox.get());
            pFormat = "%1.3f mV";
            break;
        case 2:
            bDone = pComm->RdAdapterRTValue(value, m_nLoggerAddr, m_nModbusAddr, pBox.get());
            break;
        case 3:
            bDone = pComm->RdZNodeTemp(value, m_nLoggerAddr, m_nModbusAddr, pBox.get());
            pFormat = "%1.2f C";
            break;
        case 6:
            bDone = pComm->RdAdapterMvOffset(value, m_nLoggerAddr, m_nModbusAddr, pBox.get());
            pFormat = "%1.3f mV";
            break;
        default:
            bDone = pComm->SetAdapterMvOffset(nCode == 8 ? 1 : 0, m_nLoggerAddr, m_nModbusAddr, pBox.get());
            break;
        }
        if (!bDone)
            m_strResult = pComm->m_lastErrText;
        else if (nCode == 7 || nCode == 8)
            m_strResult.Format("%d", nCode == 8 ? 1 : 0);
        else
            m_strResult.Format(pFormat, static_cast<double>(value));
        m_strSend = pelkpacket::KeptFrameText(pComm->m_lastModbusReq);
        m_strRecv = pelkpacket::KeptFrameText(pComm->m_lastModbusResp);
    }
    pBox.reset();
    if (pSheet != nullptr)
        pSheet->EnableWindow(TRUE);
    UpdateData(FALSE);
}
