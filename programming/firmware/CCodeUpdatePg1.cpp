#include "programming/firmware/CCodeUpdatePg1.h"

#include "comm/CCommConnection.h"
#include "comm/ComPortProbe.h"
#include "core/CPelkHexFile.h"
#include "core/ProgramPaths.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/firmware/CCodeUpdateSht.h"
#include "programming/logger/PelkModemSettings.h"
#include "programming/logger/PelkPortCombo.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// The kinds of link to a Pelk logger (device type 0x00010081), in order.
constexpr int kPg1CodeUpdateConnKinds[] = {0, 12, 20, 26, 16, 24, 28, 30, 34, 36, 38, -1};

constexpr const char* kPg1NoSheet = "Unknown fatal error.";
constexpr const char* kPg1NoNumber = "No '%s' specified";
constexpr const char* kPg1CellularWarning =
    "Running code update over low signal strength cellular network is not reliable and could take upto 2 hours to "
    "complete.  Thus, it is not recommended.\n\nDo you want to continue?";

} // namespace

IMPLEMENT_DYNAMIC(CCodeUpdatePg1, CPropertyPage)

BEGIN_MESSAGE_MAP(CCodeUpdatePg1, CPropertyPage)
    ON_BN_CLICKED(CCodeUpdatePg1::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(CCodeUpdatePg1::IDC_PC_PORT, OnPortChange)
    ON_CBN_SELCHANGE(CCodeUpdatePg1::IDC_CONNECTION, OnConnTypeChange)
    ON_BN_CLICKED(CCodeUpdatePg1::IDC_CUSTOMIZE, OnModemSettings)
END_MESSAGE_MAP()

CCodeUpdatePg1::CCodeUpdatePg1() : CPropertyPage(IDD), m_nIPPort(GetAppProfile().m_nDefaultIPPort)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CCodeUpdateSht* CCodeUpdatePg1::GetCodeUpdateSheet() const
{
    return dynamic_cast<CCodeUpdateSht*>(GetSheet());
}

CConnectionChainEditor CCodeUpdatePg1::ChainEditor()
{
    return CConnectionChainEditor(m_commOption, GetPersistProfile().m_CommConnections);
}

CCommConnection* CCodeUpdatePg1::FirstHop()
{
    return ChainEditor().FirstHop();
}

void CCodeUpdatePg1::ShowControl(int nID, BOOL bShow)
{
    if (CWnd* pCtrl = GetDlgItem(nID))
        pCtrl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CCodeUpdatePg1::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDX_Text(pDX, IDC_IP_PORT, m_nIPPort);
    DDV_MinMaxInt(pDX, m_nIPPort, 1, 65535);
}

BOOL CCodeUpdatePg1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* pPorts = static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT));
    FillComPortCombo(pPorts);
    // Read into copies: a file cut short leaves both partly read, and then
    // neither is used.
    CCommPortInfo savedPort;
    CCommOption savedOption;
    if (LoadDefCommOpt(savedPort, savedOption)) {
        m_portInfo.Copy(savedPort);
        m_commOption.Copy(savedOption);
    } else {
        m_portInfo.SetDefaultsLogger(0);
    }
    SelectLinkPort(pPorts, m_portInfo);
    m_strPortDesc = m_portInfo.GetDescription();
    CCommConnection* pFirst = FirstHop();
    m_nConnType = pFirst->GetType();
    m_strNumber = pFirst->GetNumber();
    auto* pKinds = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    FillConnTypeCombo(pKinds, kPg1CodeUpdateConnKinds, CONN_NAME_LONG);
    for (int i = 0; i < pKinds->GetCount(); ++i)
        if (static_cast<int>(pKinds->GetItemData(i)) == m_nConnType)
            pKinds->SetCurSel(i);
    UpdateData(FALSE);
    OnConnTypeChange();
    return TRUE;
}

void CCodeUpdatePg1::OnPortSettings()
{
    UpdateData(TRUE);
    EditLinkPortSettings(this, static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT)), m_portInfo);
    m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CCodeUpdatePg1::OnPortChange()
{
    UpdateData(TRUE);
    if (!TakeChosenPort(static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT)), m_portInfo))
        return;
    m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CCodeUpdatePg1::OnConnTypeChange()
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0 || static_cast<int>(pCombo->GetItemData(nItem)) == -1)
        return;
    m_nConnType = static_cast<int>(pCombo->GetItemData(nItem));
    const BOOL bNeedsNumber = ConnTypeNeedsAddress(m_nConnType);
    ShowControl(IDC_NUMBER, bNeedsNumber);
    ShowControl(IDC_NUMBER_LABEL, bNeedsNumber);
    m_strNumberLabel = GetConnTypeAddressLabel(m_nConnType);
    ShowControl(IDC_CUSTOMIZE, CConnectionChainEditor::SetPortForKind(m_portInfo, m_nConnType));
    m_strPortDesc = m_portInfo.GetDescription();
    const BOOL bTcp = IsTcpConnType(m_nConnType);
    ShowControl(IDC_IP_PORT, bTcp);
    ShowControl(IDC_IP_PORT_LABEL, bTcp);

    if (ChainEditor().ChangeFirstHopKind(m_nConnType, m_strNumber))
        ChainEditor().SetFirstHopNumber(m_strNumber, bTcp ? &m_nIPPort : nullptr);
    UpdateData(FALSE);
}

void CCodeUpdatePg1::OnModemSettings()
{
    UpdateData(TRUE);
    if (EditModemSettings(this, m_commOption, m_strNumber))
        ChainEditor().SetFirstHop(m_nConnType, m_strNumber);
    UpdateData(FALSE);
}

BOOL CCodeUpdatePg1::OnSetActive()
{
    if (GetCodeUpdateSheet() == nullptr) {
        AfxMessageBox(kPg1NoSheet, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CPropertyPage::OnSetActive();
    GetCodeUpdateSheet()->SetWizardButtons(PSWIZB_NEXT);
    return TRUE;
}

BOOL CCodeUpdatePg1::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    m_strImageFile = FindNewestImageFile();
    if (m_strImageFile.IsEmpty()) {
        AfxMessageBox(CCodeUpdateSht::NoImageText(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

LRESULT CCodeUpdatePg1::OnWizardNext()
{
    if (!UpdateData(TRUE))
        return -1;
    OnConnTypeChange();
    m_strNumber.Trim();
    CCommConnection* pFirst = FirstHop();
    if (pFirst->NeedsNumber() && m_strNumber.IsEmpty()) {
        CString text;
        text.Format(kPg1NoNumber, m_strNumberLabel.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    CCodeUpdateSht* pSheet = GetCodeUpdateSheet();
    if (pSheet == nullptr) {
        AfxMessageBox(kPg1NoSheet, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    ChainEditor().SetFirstHopNumber(m_strNumber, pFirst->IsTcp() ? &m_nIPPort : nullptr);
    CPelkParmSrc& src = pSheet->GetParmSrc();
    src.SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
    src.CopyPortInfo(m_portInfo);
    src.SetCommOption(m_commOption);
    if (!src.initializeIODevice()) {
        AfxMessageBox(62493, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    if (pFirst->IsTcp() && AfxMessageBox(kPg1CellularWarning, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return -1;
    return CPropertyPage::OnWizardNext();
}

CString CCodeUpdatePg1::FindNewestImageFile()
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GetFirmwareUpdateFolder().GetString(), ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".hex")
            names.push_back(entry.path().filename().string());
    }
    // The listing's order is the file system's: sort so that a tie keeps
    // one answer.
    std::sort(names.begin(), names.end());
    CString newest;
    LONG best = -1;
    for (const std::string& name : names) {
        const LONG number = CPelkHexFile::ImageFileNumber(name.c_str());
        if (number > best) {
            best = number;
            // The name as it stands: the file is opened by it.
            newest = name.c_str();
        }
    }
    return newest;
}
