#include "programming/r7/CR7RTUGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CR7Modbus.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/r7/CATCmdDlg.h"
#include "programming/r7/CR7RTUCustCmdDlg.h"
#include "programming/r7/CR7RTUSht.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kGenNoModbus = "NULL Modbus Obj";
constexpr const char* kGenConnectFirst = "Please connect first";
constexpr const char* kGenPowerOff = "RTU power is OFF.  Please turn it ON first.";
constexpr const char* kGenPowerWentOff = "RTU power is OFF.  Please turn it ON.";
constexpr const char* kGenPleaseWait = "Please wait.";
constexpr const char* kGenUnknown = "???";
constexpr const char* kGenSetupCaption = "R7 RTU Setup";

// Cid, PDP type and APN offered; each text is sent as it stands.
constexpr const char* kGenCids[] = {"1", "3"};
constexpr const char* kGenPdpTypes[] = {"\"IP\"", "\"PPP\"", "\"IPV6\"", "\"IPV4V6\""};
constexpr const char* kGenApns[] = {
    "\"internet\"",     "\"vzwinternet\"",     "\"broadband\"",        "\"i2gold\"",
    "\"we01.vzwstatic\"", "\"SO01.VZWSTATIC\"", "\"ne01.vzwstatic\"",   "\"telstra.internet\"",
    "\"telstra.wap\"",  "\"telstra.mms\"",     "\"telstra.iph\"",      "\"telstra.default\"",
};
// The two ping items reach public name servers.
constexpr const char* kGenAtCmds[] = {
    "AT",          "AT+CGREG?",   "AT+CGDCONT?",       "AT#SGACT=1,1",      "AT#SGACT=3,1",
    "AT#SGACT=1,0", "AT#SGACT=3,0", "AT#SGACT?",        "AT#CGMM",           "AT+CMEE=2",
    "AT$QCMIPGETP", "AT#PING=\"8.8.8.8\"", "AT#PING=\"1.1.1.1\"", "Custom 1", "Custom 2",
    "Custom 3",
};
constexpr const char* kGenBerTexts[] = {"< 0.2%",       "0.2% to 0.4%",  "0.4% to 0.8%", "0.8% to 1.6%",
                                        "1.6% to 3.2%", "3.2% to 6.4%", "6.4% to 12.8%", "> 12.8%"};
constexpr const char* kGenControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};
constexpr int kGenCustomLists = CAppProfile::NumR7Lists;

template <size_t N>
void FillCombo(CWnd& page, int nID, const char* const (&items)[N])
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(nID));
    if (pCombo == nullptr)
        return;
    for (const char* pItem : items)
        pCombo->AddString(pItem);
}

CString FormatVersion(DWORD version)
{
    CString text;
    text.Format("V%d.%02d.%06d", static_cast<int>(version / 100000000), static_cast<int>(version % 100000000 / 1000000),
                static_cast<int>(version % 1000000));
    return text;
}

// A progress box that comes and goes with one operation; without a window
// the operation runs without it.
class CR7Box {
public:
    CR7Box(CWnd* pParent, LPCTSTR caption, LPCTSTR line2)
    {
        auto* pBox = new CMsgDlg(pParent);
        if (!pBox->CreateDlg()) {
            delete pBox;
            return;
        }
        pBox->SetMsg(0, caption);
        pBox->SetMsg(2, line2);
        pBox->SetMsg(1, kGenPleaseWait);
        pBox->ShowWindow(SW_SHOW);
        m_pBox = std::make_unique<CMsgDlgProgressBox>(pBox);
    }
    CProgressDisplay* Get() const { return m_pBox.get(); }
    void Close() { m_pBox.reset(); }

private:
    std::unique_ptr<CMsgDlgProgressBox> m_pBox;
};

} // namespace

IMPLEMENT_DYNAMIC(CR7RTUGenPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CR7RTUGenPg, CPelkBasePg)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_POWER_ON, OnPowerOn)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_POWER_OFF, OnPowerOff)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_PDP_SET, OnPdpSet)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_SIGNAL_REFRESH, OnSignalRefresh)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_AT_SEND, OnAtSend)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_AT_EDIT, OnAtEdit)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_STATUS_REFRESH, OnStatusRefresh)
    ON_BN_CLICKED(CR7RTUGenPg::IDC_EDIT_MODBUS_ADDR, OnEditModbusAddr)
END_MESSAGE_MAP()

CR7RTUGenPg::CR7RTUGenPg() : CPelkBasePg(IDD, 0)
{
}

BOOL CR7RTUGenPg::IsConnected()
{
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    return pSheet != nullptr ? pSheet->IsConnected() : FALSE;
}

CPelkParmSrc* CR7RTUGenPg::GetParmSrc()
{
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetParmSrc() : nullptr;
}

CR7Modbus* CR7RTUGenPg::Modbus()
{
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    CR7Modbus* pModbus = pSheet != nullptr ? pSheet->GetModbus() : nullptr;
    if (pModbus == nullptr)
        AfxMessageBox(kGenNoModbus, MB_OK | MB_ICONEXCLAMATION);
    return pModbus;
}

int CR7RTUGenPg::ModbusAddr()
{
    CR7RTUSht* pSheet = CR7RTUSht::FromPage(this);
    return pSheet != nullptr ? pSheet->GetModbusAddr() : -1;
}

void CR7RTUGenPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_MODBUS_ADDR, m_nNewModbusAddr);
    DDX_Text(pDX, IDC_DEVICE_ID, m_strDevId);
    DDX_Text(pDX, IDC_BASE_FIRMWARE, m_strBaseFirmware);
    DDX_Text(pDX, IDC_BASE_HARDWARE, m_strBaseHardware);
    DDX_Text(pDX, IDC_RTU_FIRMWARE, m_strRtuFirmware);
    DDX_Text(pDX, IDC_RTU_HARDWARE, m_strRtuHardware);
    DDX_Check(pDX, IDC_EDIT_MODBUS_ADDR, m_bEditModbusAddr);
    DDX_CBString(pDX, IDC_APN, m_strApn);
    DDX_CBString(pDX, IDC_CID, m_strCid);
    DDX_CBString(pDX, IDC_PDP_TYPE, m_strPdpType);
    DDX_Text(pDX, IDC_RSSI, m_strRssi);
    DDX_Text(pDX, IDC_BER, m_strBer);
    DDX_CBString(pDX, IDC_AT_CMD, m_strAtCmd);
    DDX_Text(pDX, IDC_AT_RESPONSE, m_strAtResponse);
    DDX_Text(pDX, IDC_POWER_STATE, m_strPowerState);
}

BOOL CR7RTUGenPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    FillCombo(*this, IDC_CID, kGenCids);
    FillCombo(*this, IDC_PDP_TYPE, kGenPdpTypes);
    FillCombo(*this, IDC_APN, kGenApns);
    FillCombo(*this, IDC_AT_CMD, kGenAtCmds);
    UpdateData(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- commands

int CR7RTUGenPg::WaitCmdDone(CProgressDisplay* pBox)
{
    CR7Modbus* pModbus = Modbus();
    if (pModbus == nullptr)
        return 0;
    const char* pText = "Wait for AT Cmd execution...";
    if (pBox != nullptr)
        pBox->SetMsg(2, pText);
    GetDebugObj().DiagLine(pText);
    CString poll;
    for (int i = 0; i < MaxStatusPolls; ++i) {
        poll.Format("%d", i);
        if (pBox != nullptr)
            pBox->SetMsg(1, poll);
        WORD status = 0;
        if (pModbus->RdCmdStatus(status) == 0 && status != 0)
            return status;
        if (pBox != nullptr && pBox->CheckCancel())
            break;
        SleepWithMessages(StatusPollMs);
    }
    return 0;
}

BOOL CR7RTUGenPg::SendAtCmd(const CString& command, std::string& response, CProgressDisplay* pBox)
{
    CR7Modbus* pModbus = Modbus();
    if (pModbus == nullptr)
        return FALSE;
    CString line;
    line.Format("Sending '%s'...", command.GetString());
    GetDebugObj().DiagLine(line);
    if (pBox != nullptr)
        pBox->SetMsg(2, line);
    int result = pModbus->WrAtCmd(command.GetString());
    if (result < 0) {
        GetDebugObj().DiagPrintf("Fail to send AT cmd '%s' - Ecode = %d - '%s'", command.GetString(), result,
                                 CAx485Modbus::GetErrorText(result).GetString());
        return FALSE;
    }
    GetDebugObj().DiagLine("Sucessfully sent AT cmd");
    if (WaitCmdDone(pBox) != 1)
        return FALSE;
    result = pModbus->RdAtResp(response);
    if (result < 0) {
        GetDebugObj().DiagPrintf("Fail to recv AT resp- Ecode = %d - '%s'", result,
                                 CAx485Modbus::GetErrorText(result).GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL CR7RTUGenPg::CheckPowerOn()
{
    if (!IsConnected()) {
        AfxMessageBox(kGenConnectFirst, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_bPowerOn) {
        AfxMessageBox(kGenPowerOff, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CR7Modbus* pModbus = Modbus();
    if (pModbus == nullptr)
        return FALSE;
    WORD event = 0;
    if (pModbus->RdRtuEvent(event) == 0 && !CR7Modbus::IsPowerOnEvent(event)) {
        AfxMessageBox(kGenPowerWentOff, MB_OK | MB_ICONEXCLAMATION);
        m_bPowerOn = FALSE;
        m_strPowerState = "OFF";
        UpdateData(FALSE);
        return FALSE;
    }
    return TRUE;
}

BOOL CR7RTUGenPg::SendPowerCmd(BOOL bOn, CProgressDisplay* pBox)
{
    CR7Modbus* pModbus = Modbus();
    if (pModbus == nullptr)
        return FALSE;
    const int result = pModbus->WrRtuPower(bOn);
    if (result < 0) {
        GetDebugObj().DiagPrintf("Fail to switch RTU power - Ecode = %d - '%s'", result,
                                 CAx485Modbus::GetErrorText(result).GetString());
        return FALSE;
    }
    GetDebugObj().DiagLine("Sucessfully sent RTU power CMD");
    return WaitCmdDone(pBox) == 1;
}

void CR7RTUGenPg::RefreshSleepTimer()
{
    CR7Modbus* pModbus = Modbus();
    if (pModbus == nullptr)
        return;
    const int result = pModbus->RefreshSleepTimer();
    if (result < 0)
        GetDebugObj().DiagPrintf("Fail to refresh sleep timer - Ecode = %d - '%s'", result,
                                 CAx485Modbus::GetErrorText(result).GetString());
}

void CR7RTUGenPg::OnPowerOn()
{
    SwitchPower(TRUE);
}

void CR7RTUGenPg::OnPowerOff()
{
    SwitchPower(FALSE);
}

void CR7RTUGenPg::SwitchPower(BOOL bOn)
{
    UpdateData(TRUE);
    if (!IsConnected()) {
        AfxMessageBox(kGenConnectFirst, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const char* pState = bOn ? "ON" : "OFF";
    CString text;
    text.Format("Turn RTU power %s...", pState);
    CR7Box box(this, "R7 RTU Power", text);
    const BOOL bDone = SendPowerCmd(bOn, box.Get());
    if (bDone) {
        GetDebugObj().DiagLine("Reresh sleep timer");
        if (box.Get() != nullptr)
            box.Get()->SetMsg(2, "Reresh sleep timer");
        RefreshSleepTimer();
    }
    box.Close();
    if (bDone) {
        text.Format("Successfully turn %s RTU power", pState);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        m_bPowerOn = bOn;
    } else {
        text.Format("Fail to turn %s RTU power", pState);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        m_bPowerOn = FALSE;
    }
    m_strPowerState = m_bPowerOn ? "ON" : "OFF";
    UpdateData(FALSE);
}

BOOL CR7RTUGenPg::SetPdpContext(const CString& cid, const CString& pdpType, const CString& apn,
                                CProgressDisplay* pBox)
{
    CString command;
    command.Format("AT+CGDCONT=%s,%s,%s\r", cid.GetString(), pdpType.GetString(), apn.GetString());
    std::string response;
    if (!SendAtCmd(command, response, pBox) || response.find("OK") == std::string::npos)
        return FALSE;
    GetDebugObj().DiagLine("Recv OK");
    return TRUE;
}

void CR7RTUGenPg::OnPdpSet()
{
    UpdateData(TRUE);
    m_strApn.Trim();
    m_strCid.Trim();
    m_strPdpType.Trim();
    if (m_strApn.IsEmpty() || m_strCid.IsEmpty() || m_strPdpType.IsEmpty()) {
        AfxMessageBox("Please select CID, PDP Type, and APN from the drop-down list or enter customer ones.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!CheckPowerOn())
        return;
    CR7Box box(this, "R7 RTU PDP Context", "Set RTU PDP Context...");
    const BOOL bSet = SetPdpContext(m_strCid, m_strPdpType, m_strApn, box.Get());
    box.Close();
    if (bSet)
        AfxMessageBox("Successfully set PDP context", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox("Fail to set PDP context", MB_OK | MB_ICONEXCLAMATION);
    UpdateData(FALSE);
}

BOOL CR7RTUGenPg::ReadSignalQuality(int& nRssi, int& nBer, CProgressDisplay* pBox)
{
    std::string response;
    if (!SendAtCmd("AT+CSQ\r", response, pBox))
        return FALSE;
    const size_t at = response.find("+CSQ:");
    if (at == std::string::npos)
        return FALSE;
    return std::sscanf(response.c_str() + at + 5, "%d,%d", &nRssi, &nBer) == 2 ? TRUE : FALSE;
}

CString CR7RTUGenPg::RssiText(int nRssi)
{
    CString text;
    if (nRssi == 99 || nRssi < 0 || nRssi > 31)
        text.Format("Unknown: %d", nRssi);
    else
        text.Format("%d dBm", 2 * nRssi - 113);
    return text;
}

CString CR7RTUGenPg::BerText(int nBer)
{
    CString text;
    if (nBer == 99 || nBer < 0 || nBer > 7)
        text.Format("Unknown: %d", nBer);
    else
        text = kGenBerTexts[nBer];
    return text;
}

void CR7RTUGenPg::OnSignalRefresh()
{
    UpdateData(TRUE);
    if (!CheckPowerOn())
        return;
    CR7Box box(this, "R7 RTU Signal Quality", "Get RTU signal quality...");
    int nRssi = 0;
    int nBer = 0;
    if (ReadSignalQuality(nRssi, nBer, box.Get())) {
        GetDebugObj().DiagLine("Successfully read signal quality");
        m_strRssi = RssiText(nRssi);
        m_strBer = BerText(nBer);
    } else {
        m_strRssi.Empty();
        m_strBer.Empty();
        box.Close();
        AfxMessageBox("Fail to read signal quality", MB_OK | MB_ICONEXCLAMATION);
    }
    box.Close();
    UpdateData(FALSE);
}

void CR7RTUGenPg::MakePrintable(CString& text, const char* pResponse)
{
    if (pResponse == nullptr) {
        text = "<NULL>";
        return;
    }
    if (*pResponse == '\0') {
        text = "<empty>";
        return;
    }
    text.Empty();
    for (const char* p = pResponse; *p != '\0'; ++p) {
        const int c = static_cast<unsigned char>(*p);
        if (c == 127) {
            text += "<DEL>";
        } else if (c < 32) {
            text.AppendFormat("<%s>", kGenControlNames[c]);
        } else if (c >= 128) {
            text.AppendFormat("\\%03d", static_cast<int>(static_cast<signed char>(*p)));
        } else {
            text += static_cast<char>(c);
        }
        if (c == '\n')
            text += "\r\n";
    }
}

void CR7RTUGenPg::OnAtSend()
{
    UpdateData(TRUE);
    m_strAtCmd.Trim();
    if (m_strAtCmd.IsEmpty()) {
        AfxMessageBox("Empty AT command", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!CheckPowerOn())
        return;
    CStringArray cmds;
    CStringArray resps;
    if (m_strAtCmd.Find("Custom ") == 0) {
        int nList = 0;
        if (std::sscanf(m_strAtCmd.GetString(), "Custom %d", &nList) != 1 || nList < 1 || nList > kGenCustomLists) {
            CString text;
            text.Format("Command '%s' not supported.", m_strAtCmd.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        const CAppProfile& profile = GetAppProfile();
        for (int i = 0; i < profile.m_R7CustCmd[nList - 1].GetSize(); ++i) {
            cmds.Add(profile.m_R7CustCmd[nList - 1][i]);
            resps.Add(i < profile.m_R7CustResp[nList - 1].GetSize() ? profile.m_R7CustResp[nList - 1][i] : CString());
        }
    } else {
        cmds.Add(m_strAtCmd);
        resps.Add(CString());
    }
    if (cmds.GetSize() == 0) {
        AfxMessageBox("No command to execute.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RunCmdList(cmds, resps);
}

void CR7RTUGenPg::RunCmdList(const CStringArray& cmds, const CStringArray& resps)
{
    CR7Box box(this, "R7 RTU AT Command", "Send AT command...");
    m_strAtResponse.Empty();
    UpdateData(FALSE);
    const int nCount = cmds.GetSize();
    CString text;
    for (int i = 0; i < nCount; ++i) {
        CString command = cmds[i];
        if (command.Trim().IsEmpty()) {
            AfxMessageBox("Empty AT command.  Operation cancelled!", MB_OK | MB_ICONEXCLAMATION);
            break;
        }
        command += "\r";
        std::string response;
        if (SendAtCmd(command, response, box.Get())) {
            CString printable;
            MakePrintable(printable, response.c_str());
            m_strAtResponse += printable;
            m_strAtResponse += "\r\n";
            UpdateData(FALSE);
            const CString& expected = resps[i];
            if (!expected.IsEmpty() && response.find(expected.GetString()) == std::string::npos) {
                text.Format("Respond string does not contain '%s'.\n\nDo you want to continue?", expected.GetString());
                if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    break;
            }
            continue;
        }
        text.Format("Fail sending cmd '%s'.", command.GetString());
        if (nCount > 1 && i < nCount - 1) {
            text += "\n\nDo you want to continue with other cmd?";
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                break;
        } else {
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    box.Close();
    UpdateData(FALSE);
}

void CR7RTUGenPg::OnAtEdit()
{
    UpdateData(TRUE);
    m_strAtCmd.Trim();
    if (m_strAtCmd.IsEmpty()) {
        AfxMessageBox("Empty AT command", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int nList = 0;
    if (m_strAtCmd.Find("Custom ") != 0 || std::sscanf(m_strAtCmd.GetString(), "Custom %d", &nList) != 1) {
        AfxMessageBox("Please select one of the custom cmd to edit.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // 1 and 2 are their own lists; any other number edits list 3.
    const int nIndex = nList == 1 ? 0 : nList == 2 ? 1 : 2;
    CAppProfile& profile = GetAppProfile();
    CR7RTUCustCmdDlg dlg(this);
    dlg.LoadCmds(profile.m_R7CustCmd[nIndex]);
    dlg.LoadResps(profile.m_R7CustResp[nIndex]);
    if (dlg.DoModal() == IDOK) {
        dlg.StoreCmds(profile.m_R7CustCmd[nIndex]);
        dlg.StoreResps(profile.m_R7CustResp[nIndex]);
    }
}

// ---------------------------------------------------------------- identity

BOOL CR7RTUGenPg::ReadRtuInfo(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (pBox != nullptr)
        pBox->ResetCancel();
    if (!IsConnected() || GetParmSrc() == nullptr) {
        AfxMessageBox("Not connected.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (pBox != nullptr && pBox->CheckCancel()) {
        m_strDevId = m_strBaseFirmware = m_strBaseHardware = m_strRtuFirmware = m_strRtuHardware = kGenUnknown;
        return FALSE;
    }
    int nAddr = ModbusAddr();
    DWORD devId = 0;
    DWORD baseFirmware = 0;
    DWORD rtuFirmware = 0;
    WORD hardwareRev = 0;
    BOOL bRead = pComm->RdR7ModbusAddr(devId, baseFirmware, rtuFirmware, hardwareRev, nAddr, pBox)
                 || pComm->RdR7ModbusAddr(devId, baseFirmware, rtuFirmware, hardwareRev, nAddr, pBox);
    if (bRead) {
        m_dwDevId = devId;
        m_dwBaseFirmware = baseFirmware;
        m_dwRtuFirmware = rtuFirmware;
        m_dwHardwareRev = hardwareRev;
        m_strDevId.Format("0x%08X", static_cast<unsigned>(devId));
        m_strBaseFirmware = FormatVersion(baseFirmware);
        if (hardwareRev >= 1 && hardwareRev <= 25)
            m_strBaseHardware.Format("Rev %c", static_cast<char>(64 + hardwareRev));
        else
            m_strBaseHardware.Format("%d", static_cast<int>(hardwareRev));
        m_strRtuFirmware = FormatVersion(rtuFirmware);
        m_strRtuHardware = "0";
        m_nNewModbusAddr = ModbusAddr();
    } else {
        m_strDevId = m_strBaseFirmware = m_strBaseHardware = m_strRtuFirmware = m_strRtuHardware = kGenUnknown;
        m_dwDevId = 0;
        m_dwBaseFirmware = m_dwRtuFirmware = static_cast<DWORD>(-1);
    }
    if (pBox != nullptr && pBox->CheckCancel())
        return FALSE;
    UpdateData(FALSE);
    return bRead;
}

void CR7RTUGenPg::ReadInfoWithBox()
{
    CWnd* pSheet = SheetWindow();
    CR7Box box(this, kGenSetupCaption, "Reading R7 RTU ID.");
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    ReadRtuInfo(box.Get());
    m_bRefresh = 0;
    if (pSheet != nullptr)
        pSheet->EnableWindow(TRUE);
}

BOOL CR7RTUGenPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    if (IsConnected())
        m_nNewModbusAddr = ModbusAddr();
    if (m_bRefresh)
        ReadInfoWithBox();
    return bResult;
}

void CR7RTUGenPg::OnStatusRefresh()
{
    if (GetCommOrra() == nullptr)
        return;
    if (!IsConnected()) {
        AfxMessageBox(kGenConnectFirst, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ReadInfoWithBox();
}

// ---------------------------------------------------------------- address

void CR7RTUGenPg::OnEditModbusAddr()
{
    UpdateData(TRUE);
    SetModified(IsConnected() && m_bEditModbusAddr);
}

BOOL CR7RTUGenPg::ChangeModbusAddr()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (m_nNewModbusAddr < 1 || m_nNewModbusAddr > 248) {
        AfxMessageBox("Invalid address.  R7 address must be from 1 to 248.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_nNewModbusAddr == ModbusAddr()) {
        AfxMessageBox("Same Modbus address.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!pComm->WrAdapterModbusAddr(m_nNewModbusAddr, 0, ModbusAddr(), nullptr)) {
        AfxMessageBox("Fail to change Modbus address.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (CR7RTUSht* pSheet = CR7RTUSht::FromPage(this))
        pSheet->SetModbusAddr(m_nNewModbusAddr);
    return TRUE;
}

BOOL CR7RTUGenPg::OnApply()
{
    if (IsConnected()) {
        UpdateData(TRUE);
        CWnd* pSheet = SheetWindow();
        if (pSheet != nullptr)
            pSheet->EnableWindow(FALSE);
        CR7Box box(this, kGenSetupCaption, "Applying R7 RTU setting...");
        BOOL bDone = TRUE;
        if (m_bEditModbusAddr) {
            bDone = ChangeModbusAddr();
            if (bDone)
                m_bEditModbusAddr = 0;
        }
        box.Close();
        if (pSheet != nullptr)
            pSheet->EnableWindow(TRUE);
        if (!bDone)
            return FALSE;
        UpdateData(FALSE);
        SetModified(FALSE);
    }
    return CPelkBasePg::OnApply();
}
