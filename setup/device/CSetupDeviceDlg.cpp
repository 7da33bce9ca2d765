#include "setup/device/CSetupDeviceDlg.h"

#include "comm/CCommConnection.h"
#include "comm/ui/CSetModemDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "setup/CSelMAWSParmDlg.h"
#include "setup/CSelParmDlg.h"

IMPLEMENT_DYNAMIC(CSetupDeviceDlg, CBaseDlg)

BEGIN_MESSAGE_MAP(CSetupDeviceDlg, CBaseDlg)
    ON_BN_CLICKED(CSetupDeviceDlg::IDC_PORT_SETTING, OnPortSetting)
    ON_CBN_SELCHANGE(CSetupDeviceDlg::IDC_CONNECTION, OnSelchangeConnection)
    ON_BN_CLICKED(CSetupDeviceDlg::IDC_MODEM_SETTING, OnModemSetting)
    ON_BN_CLICKED(CSetupDeviceDlg::IDC_CHANGE, OnChange)
    ON_BN_CLICKED(CSetupDeviceDlg::IDC_DETECT, OnDetect)
    ON_BN_CLICKED(CSetupDeviceDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CSetupDeviceDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

namespace {

// The parameter library's whole group list.
constexpr int kSetupDevLibraryGroups = 1;
constexpr int kKindSondes = 1;
// Thalimedes: the device must answer before its list is asked for.
constexpr int kKindThalimedes = 6;

struct ChangeTitleRow {
    int nKind;
    const char* title;
};

constexpr ChangeTitleRow kChangeTitles[] = {
    {2, "MAWS[%d]"},
    {3, "ISCO 42XX/67XX [%d]"},
    {4, "ATI A10/77[%d]"},
    {6, "Thalimedes[%d]"},
};

// The progress window's caption and message while a kind detects; the
// status line is the same for all.
struct DetectTextRow {
    int nKind;
    UINT nCaption;
    UINT nMessage;
};

constexpr UINT kSetupDevCheckingPorts = 62697; // "Checking COM ports..."

constexpr DetectTextRow kDetectTexts[] = {
    {kKindSondes, 62695, 62696},    // "Detecting Sondes..."
    {3, 62687, 62688},              // "Detecting 42xx/67xx..."
    {kKindThalimedes, 62730, 62731} // "Detecting OTT Thalimedes"
};

const DetectTextRow* FindDetectTexts(int nKind)
{
    for (const DetectTextRow& row : kDetectTexts)
        if (row.nKind == nKind)
            return &row;
    return nullptr;
}

} // namespace

CSetupDeviceDlg::CSetupDeviceDlg(CBaseDataSrc* pDataSrc, CWnd* pParentWnd)
    : CBaseDlg(IDD, pParentWnd), m_pDataSrc(pDataSrc)
{
}

CSetupDeviceDlg::~CSetupDeviceDlg() = default;

const char* CSetupDeviceDlg::ChangeTitle(int nKind)
{
    for (const ChangeTitleRow& row : kChangeTitles)
        if (row.nKind == nKind)
            return row.title;
    return nullptr;
}

BOOL CSetupDeviceDlg::DetectsParmList(int nKind)
{
    return FindDetectTexts(nKind) != nullptr;
}

void CSetupDeviceDlg::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARMS, m_ParmList);
    DDX_Control(pDX, IDC_CONNECTION, m_ConnCombo);
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_ADDRESS, m_nAddress);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_INTERVAL, m_strInterval);
    DDV_MaxChars(pDX, m_strInterval, kMaxIntervalChars);
    DDX_CBIndex(pDX, IDC_CONNECTION, m_nConnIndex);
    DDX_Text(pDX, IDC_PHONE, m_strPhone);
    DDX_Text(pDX, IDC_PHONE_LABEL, m_strPhoneLabel);
}

BOOL CSetupDeviceDlg::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    if (m_Shown.GetSize() == 0)
        ResetShownFlags();
    for (const char* connection : kConnections)
        m_ConnCombo.AddString(connection);
    m_strPort = m_PortInfo.GetDescription();
    FillList();
    if (CWnd* pDetect = GetDlgItem(IDC_DETECT))
        pDetect->EnableWindow(m_pDataSrc != nullptr && m_pDataSrc->CanDetect());
    if (CWnd* pChange = GetDlgItem(IDC_CHANGE))
        pChange->EnableWindow(m_nKind != kKindSondes);
    if (CWnd* pAddress = GetDlgItem(IDC_ADDRESS))
        pAddress->EnableWindow(!m_bAddressLocked);
    m_strInterval = FormatIntervalText(m_nIntervalSec, IntervalMinutes);
    if (const CCommConnection* pHop = m_Option.GetConnectionCount() > 0 ? m_Option.GetConnection(0) : nullptr) {
        m_nConnIndex = pHop->GetType();
        m_strPhone = pHop->GetNumber();
    }
    if (m_nConnIndex < 0 || m_nConnIndex >= static_cast<int>(std::size(kConnections)))
        m_nConnIndex = kDirect;
    UpdateData(FALSE);
    ApplyConnectionLayout();
    return TRUE;
}

void CSetupDeviceDlg::ResetShownFlags()
{
    m_Shown.RemoveAll();
    for (int i = 0; i < m_NIDs.GetSize(); ++i)
        m_Shown.Add(1);
}

void CSetupDeviceDlg::FillList()
{
    m_ParmList.ResetContent();
    const CParmDB& db = GetParmDB();
    for (int i = 0; i < m_NIDs.GetSize(); ++i) {
        if (i < m_Shown.GetSize() && m_Shown.GetAt(i) == 0)
            continue;
        if (m_ParmList.AddString(db.GetNIDLabel(m_NIDs.GetAt(i))) < 0)
            break;
    }
}

void CSetupDeviceDlg::ShowItem(int nID, BOOL bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CSetupDeviceDlg::ApplyConnectionLayout()
{
    UpdateData(TRUE);
    const BOOL bNumber = m_nConnIndex != kDirect;
    ShowItem(IDC_PHONE, bNumber);
    ShowItem(IDC_PHONE_LABEL, bNumber);
    const BOOL bModem = m_nConnIndex == kPhoneModem || m_nConnIndex == kCellularModem;
    ShowItem(IDC_MODEM_SETTING, bModem);
    if (bModem)
        m_PortInfo.SetHandshake(HANDSHAKE_RTSCTS);
    if (m_Option.GetConnectionCount() > 0 && m_Option.GetConnection(0)->GetType() == m_nConnIndex)
        m_Option.GetConnection(0)->SetNumber(m_strPhone);
    UpdateData(FALSE);
}

void CSetupDeviceDlg::OnSelchangeConnection()
{
    ApplyConnectionLayout();
}

void CSetupDeviceDlg::OnPortSetting()
{
    if (!UpdateData(TRUE))
        return;
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() == IDOK) {
        m_PortInfo.Copy(dlg.m_PortInfo);
        m_strPort = m_PortInfo.GetDescription();
    }
    UpdateData(FALSE);
}

void CSetupDeviceDlg::OnModemSetting()
{
    if (!UpdateData(TRUE))
        return;
    CSetModemDlg dlg(this);
    dlg.m_nDialMode = m_Option.GetDialMode();
    dlg.m_nTimeoutSec = m_Option.GetTimeout();
    dlg.m_strModemType = m_Option.GetModemType();
    dlg.m_strPhoneNo = m_strPhone;
    if (dlg.DoModal() == IDOK) {
        m_Option.SetModemType(dlg.m_strModemType);
        m_Option.SetDialMode(dlg.m_nDialMode);
        m_Option.SetTimeout(dlg.m_nTimeoutSec);
        m_strPhone = dlg.m_strPhoneNo;
        auto* pHop = new CCommConnection(m_nConnIndex);
        pHop->SetNumber(m_strPhone);
        m_Option.SetSingleConnection(pHop);
    }
    UpdateData(FALSE);
}

void CSetupDeviceDlg::OnChange()
{
    if (!UpdateData(TRUE))
        return;
    EnableWindow(FALSE);
    if (m_nKind == 0) {
        CSelParmDlg dlg(kSetupDevLibraryGroups, this);
        dlg.m_SelNIDs.Copy(m_NIDs);
        dlg.m_strDevice = m_strName;
        if (dlg.DoModal() == IDOK) {
            m_NIDs.Copy(dlg.m_SelNIDs);
            ResetShownFlags();
            FillList();
        }
    } else if (const char* title = ChangeTitle(m_nKind)) {
        CSelMAWSParmDlg dlg(this);
        dlg.m_strTitle.Format(title, m_nAddress);
        dlg.m_NIDs.Copy(m_NIDs);
        for (int i = 0; i < m_Shown.GetSize(); ++i)
            dlg.m_Flags.Add(m_Shown.GetAt(i));
        dlg.m_strDevice = m_strName;
        if (dlg.DoModal() == IDOK) {
            m_NIDs.Copy(dlg.m_NIDs);
            m_Shown.RemoveAll();
            for (int i = 0; i < dlg.m_Flags.GetSize(); ++i)
                m_Shown.Add(dlg.m_Flags.GetAt(i));
            FillList();
        }
    }
    EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CSetupDeviceDlg::OnDetect()
{
    const DetectTextRow* pTexts = FindDetectTexts(m_nKind);
    if (pTexts == nullptr)
        return;
    EnableWindow(FALSE);
    m_PortInfo.ShowProgressDlg(TRUE, this, pTexts->nCaption, pTexts->nMessage, kSetupDevCheckingPorts);
    DetectParmList();
    UpdateData(FALSE);
    m_PortInfo.ShowProgressDlg(FALSE, this, 0, 0, 0);
    EnableWindow(TRUE);
}

void CSetupDeviceDlg::DetectParmList()
{
    if (!UpdateData(TRUE) || m_pDataSrc == nullptr)
        return;
    m_pDataSrc->SetDeviceID(static_cast<WORD>(m_nAddress));
    m_pDataSrc->SetPortInfo(m_PortInfo);
    ApplyConnectionLayout();
    m_pDataSrc->SetCommOption(m_Option);
    if (!m_pDataSrc->InitializeIODevice()) {
        AfxMessageBox(kInitFailed);
        return;
    }
    CBaseParmSrc* pParmSrc = m_pDataSrc->GetParmSrc();
    BOOL bRead = pParmSrc != nullptr;
    if (bRead && m_nKind == kKindThalimedes)
        bRead = pParmSrc->detectDevicePresent();
    // Read into a list of our own: a device that fails half-way or answers
    // with nothing must not cost the user the list already chosen.
    CMyDWordArray detected;
    if (bRead)
        bRead = m_pDataSrc->detectDeviceParmList(detected, nullptr);
    if (!bRead) {
        AfxMessageBox(kDetectFailed);
        return;
    }
    if (detected.GetSize() == 0) {
        AfxMessageBox(kNoneDetected);
        return;
    }
    m_NIDs.Copy(detected);
    ResetShownFlags();
    FillList();
}

void CSetupDeviceDlg::OnOKButton()
{
    if (!UpdateData(TRUE))
        return;
    m_strName.Trim();
    if (m_strName.IsEmpty() && AfxMessageBox(kNoName, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        if (CWnd* pName = GetDlgItem(IDC_NAME))
            GotoDlgCtrl(pName);
        return;
    }
    m_strPhone.Trim();
    if (m_strPhone.IsEmpty() && m_nConnIndex != kDirect && m_nConnIndex != kAddressable) {
        CString message;
        message.Format("No '%s' specified", m_strPhoneLabel.GetString());
        AfxMessageBox(message);
        return;
    }
    LONG lSeconds = 0;
    auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_INTERVAL));
    if (!ParseIntervalText(lSeconds, m_strInterval, pEdit, IntervalMinutes, TRUE, TRUE, TRUE)) {
        UpdateData(FALSE);
        return;
    }
    m_nIntervalSec = static_cast<int>(lSeconds);
    auto* pHop = new CCommConnection(m_nConnIndex);
    pHop->SetNumber(m_strPhone);
    m_Option.SetSingleConnection(pHop);
    EndDialog(IDOK);
}

void CSetupDeviceDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
