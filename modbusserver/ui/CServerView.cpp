#include "modbusserver/ui/CServerView.h"

#include "modbusserver/ui/CDorevorCfgParmDlg.h"
#include "modbusserver/ui/CServerDoc.h"

#include "comm/ComPortProbe.h"
#include "core/CDebugObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DDX.h"
#include "settings/CColorProp.h"
#include "settings/ui/PortSettingsEditor.h"

#include <QFont>
#include <QWidget>

IMPLEMENT_DYNAMIC(CServerView, MySECBitmapFormView)
IMPLEMENT_DYNCREATE(CDorevorView, CServerView)
IMPLEMENT_DYNCREATE(CBivioView, CServerView)
IMPLEMENT_DYNCREATE(CTFisherView, CServerView)
IMPLEMENT_DYNCREATE(CAgilentView, CServerView)
IMPLEMENT_DYNCREATE(CThermoTracefinderView, CServerView)
IMPLEMENT_DYNCREATE(CChromeleonView, CServerView)

BEGIN_MESSAGE_MAP(CServerView, MySECBitmapFormView)
    ON_BN_CLICKED(CServerView::IDC_RUN, OnRun)
    ON_BN_CLICKED(CServerView::IDC_EDIT_BOX, OnEdit)
    ON_BN_CLICKED(CServerView::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(CServerView::IDC_COM_PORT, OnSelchangeComPort)
    ON_EN_CHANGE(CServerView::IDC_INTERVAL, OnChangeReadOnly)
    ON_EN_CHANGE(CServerView::IDC_OFFSET, OnChangeReadOnly)
    ON_EN_CHANGE(CServerView::IDC_BASE_REG, OnChangeBaseReg)
    ON_EN_CHANGE(CServerView::IDC_SLAVE_ADDR, OnChangeSlaveAddr)
    ON_EN_CHANGE(CServerView::IDC_FOLDER, OnChangeFolder)
    ON_EN_CHANGE(CServerView::IDC_PREFIX, OnChangePrefix)
    ON_EN_CHANGE(CServerView::IDC_FTP_URL, OnChangeFtpUrl)
    ON_EN_CHANGE(CServerView::IDC_FTP_USER, OnChangeFtpUser)
    ON_EN_CHANGE(CServerView::IDC_FTP_PASSWORD, OnChangeFtpPassword)
    ON_BN_CLICKED(CServerView::IDC_SAVE, OnSaveConfig)
    ON_BN_CLICKED(CServerView::IDC_EDIT_PARM, OnEditParm)
    ON_BN_CLICKED(CServerView::IDC_LOAD, OnLoadConfig)
END_MESSAGE_MAP()

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr UINT kMaxIntervalMin = 1440;
constexpr UINT kMaxRegister = 65535;
constexpr UINT kMaxSlaveAddr = 247;
// OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN
constexpr DWORD kConfigFileFlags = 0x8006;
constexpr int kStatusPointSize = 16;
constexpr COLORREF kStatusText = 0xFFFFFF;
constexpr int kStatusOpaque = 256;
// The NID whose readings the Dorevor view shows without decimals.
constexpr DWORD kWholeNumberNID = 0x10000;

// The settings controls that "Edit" unlocks, the FTP edits where the kind
// has them.
constexpr int kSettingControls[] = {1029, 1019, 1014, 1013, 2491, 2490, 1012, 2528, 1258, 2602};
constexpr int kFtpControls[] = {2492, 2493, 2494};

const char* const kColumnTitles[3] = {"Register", "Parameter", "Last Reading"};

CString Formatted(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path.GetString());
    return text;
}

// Every setting the configuration file holds, from one server to another.
void CopyServerSettings(CModbusServer& from, CModbusServer& to)
{
    to.SetSlaveAddr(from.GetSlaveAddr());
    to.SetBaseReg(from.GetBaseReg());
    to.SetPortInfo(from.GetPortInfo());
    to.SetResultFolder(from.GetResultFolder());
    to.SetResultPrefix(from.GetResultPrefix());
    to.SetFTPURL(from.GetFTPURL());
    to.SetFTPUser(from.GetFTPUser());
    to.SetFTPPassword(from.GetFTPPassword());
    to.SetConfigVersion(from.GetConfigVersion());
    to.SetConfigDate(from.GetConfigDate());
    to.SetScheduleIntervalOffset(from.GetScheduleInterval(), from.GetScheduleOffset());
    CopyRegisterArray(from.GetRegArray(), to.GetRegArray());
}

} // namespace

CServerView::CServerView(int nKind) : MySECBitmapFormView(ServerKind(nKind).nFormId), m_info(ServerKind(nKind)) {}

CServerView::~CServerView() = default;

CDorevorView::CDorevorView() : CServerView(kServerDorevor) {}
CBivioView::CBivioView() : CServerView(kServerBivio) {}
CTFisherView::CTFisherView() : CServerView(kServerFisher) {}
CAgilentView::CAgilentView() : CServerView(kServerAgilent) {}
CThermoTracefinderView::CThermoTracefinderView() : CServerView(kServerTracefinder) {}
CChromeleonView::CChromeleonView() : CServerView(kServerChromeleon) {}

CServerDoc* CServerView::GetServerDoc() const
{
    return dynamic_cast<CServerDoc*>(m_pDocument);
}

CModbusServer& CServerView::GetServer() const
{
    return GetServerDoc()->GetServer();
}

void CServerView::DoDataExchange(CDataExchange* pDX)
{
    MySECBitmapFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COM_PORT, m_cbComPort);
    DDX_Control(pDX, IDC_REG_LIST, m_lcRegs);
    DDX_Check(pDX, IDC_EDIT_BOX, m_bEdit);
    DDX_Text(pDX, IDC_INTERVAL, m_nInterval);
    DDV_MinMaxUInt(pDX, m_nInterval, 1, kMaxIntervalMin);
    DDX_Text(pDX, IDC_BASE_REG, m_nBaseReg);
    DDV_MinMaxUInt(pDX, m_nBaseReg, 0, kMaxRegister);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_SLAVE_ADDR, m_nSlaveAddr);
    DDV_MinMaxUInt(pDX, m_nSlaveAddr, 1, kMaxSlaveAddr);
    DDX_Text(pDX, IDC_PREFIX, m_strPrefix);
    DDX_Text(pDX, IDC_OFFSET, m_nOffset);
    if (m_info.bFtp) {
        DDX_Text(pDX, IDC_FTP_URL, m_strFtpUrl);
        DDX_Text(pDX, IDC_FTP_USER, m_strFtpUser);
        DDX_Text(pDX, IDC_FTP_PASSWORD, m_strFtpPassword);
    }
}

// ---------------------------------------------------------------------------
// Setting up

void CServerView::OnInitialUpdate()
{
    MySECBitmapFormView::OnInitialUpdate();
    if (GetServerDoc() == nullptr)
        return;
    SetupRegisterList();
    CModbusServer& server = GetServer();
    FillComPortCombo(&m_cbComPort);
    SelectComPortCombo(&m_cbComPort, server.GetPortInfo().GetPortIndex(), 0);
    MembersFromServer();
    if (m_FolderEdit.m_hWnd == nullptr)
        m_FolderEdit.Initialize(IDC_FOLDER, this);
    m_FolderEdit.m_strTitle = m_info.folderTitle;
    UpdateData(FALSE);
    OnSelchangeComPort();
    OnEdit();
    SetupStatusLine();
    m_bInit = TRUE;
    GetServerDoc()->SetTitle(nullptr);
    RefreshReadings();
    Invalidate();
}

void CServerView::SetupRegisterList()
{
    if (!m_ImageList.GetSafeHandle())
        m_ImageList.Create(16, 16, ILC_MASK, 2, 2);
    m_lcRegs.SetImageList(&m_ImageList, LVSIL_NORMAL);
    if (m_lcRegs.GetColumnCount() == 0) {
        CRect client;
        m_lcRegs.GetClientRect(&client);
        for (int i = 0; i < 3; ++i)
            m_lcRegs.InsertColumn(i, kColumnTitles[i], LVCFMT_LEFT,
                                  static_cast<int>(client.Width() * m_info.colFactors[i] / 10));
    }
    FillRows();
}

// The status line keeps the form's text until the first countdown.
void CServerView::SetupStatusLine()
{
    if (!m_info.bStatusLine || m_stStatus.m_hWnd != nullptr)
        return;
    if (!m_stStatus.SubclassDlgItem(IDC_STATUS, this))
        return;
    QFont font(QStringLiteral("MS Sans Serif"), kStatusPointSize, QFont::Bold);
    m_stStatus.m_hWnd->setFont(font);
    CColorProp colors;
    colors.m_crText = kStatusText;
    colors.m_crBack = kStatusGreen;
    colors.m_nOpaque = kStatusOpaque;
    m_stStatus.SetColors(colors);
    m_stStatus.Invalidate();
}

void CServerView::MembersFromServer()
{
    CModbusServer& server = GetServer();
    m_nInterval = static_cast<UINT>(server.GetScheduleInterval() / kSecondsPerMinute);
    m_nOffset = server.GetScheduleOffset() / kSecondsPerMinute;
    m_nBaseReg = server.GetBaseReg();
    m_nSlaveAddr = server.GetSlaveAddr();
    m_strFolder = server.GetResultFolder();
    m_strPrefix = server.GetResultPrefix();
    m_strFtpUrl = server.GetFTPURL();
    m_strFtpUser = server.GetFTPUser();
    m_strFtpPassword = server.GetFTPPassword();
    m_strPortDesc = server.GetPortInfo().GetDescription();
}

void CServerView::OnUpdate(CView*, LPARAM, CObject*)
{
    if (!m_bInit)
        return;
    UpdateRunButton();
    UpdateData(FALSE);
    Invalidate();
}

// ---------------------------------------------------------------------------
// The register list

CString CServerView::ParameterText(const CModbusReg& reg) const
{
    if (reg.m_strCustName.IsEmpty())
        return GetParmDB().GetNIDLabel(reg.m_dwParmNID);
    if (reg.m_strCustUnit.IsEmpty())
        return reg.m_strCustName;
    CString text;
    text.Format("%s (%s)", reg.m_strCustName.GetString(), reg.m_strCustUnit.GetString());
    return text;
}

void CServerView::FillRows()
{
    m_lcRegs.DeleteAllItems();
    CModbusServer& server = GetServer();
    auto lock = server.LockRegisters();
    const CModbusRegArray& regs = server.GetRegArray();
    for (int i = 0; i < regs.GetSize(); ++i) {
        const CModbusReg& reg = *regs.GetAt(i);
        CString number;
        // Base and position are 16-bit each; their sum is shown unwrapped.
        number.Format("%u", static_cast<unsigned>(server.GetBaseReg()) + reg.m_wPos);
        CString reading;
        reading.Format("%1.*f", GetParmDB().GetPrecision(reg.m_dwParmNID), reg.m_Value.GetValue());
        const int nRow = m_lcRegs.InsertItem(i, number);
        m_lcRegs.SetItemData(nRow, static_cast<DWORD_PTR>(i));
        m_lcRegs.SetItemText(nRow, 1, ParameterText(reg));
        m_lcRegs.SetItemText(nRow, 2, reading);
    }
}

void CServerView::RefreshReadings()
{
    if (GetServerDoc() == nullptr)
        return;
    CModbusServer& server = GetServer();
    BOOL bError = FALSE;
    {
        auto lock = server.LockRegisters();
        const CModbusRegArray& regs = server.GetRegArray();
        for (int nRow = 0; nRow < m_lcRegs.GetItemCount(); ++nRow) {
            const auto nIndex = static_cast<int>(m_lcRegs.GetItemData(nRow));
            if (nIndex < 0 || nIndex >= regs.GetSize())
                continue;
            const CModbusReg& reg = *regs.GetAt(nIndex);
            const CTimeStampData& value = reg.m_Value;
            CString text;
            if (value.IsInvalid() || value.IsDeleted()) {
                text = "Not present";
            } else if (value.IsNoData()) {
                text = "No file";
                bError = bError || m_info.nReadingStyle != kReadingsPlain;
            } else if (value.IsDisabled() && m_info.nReadingStyle == kReadingsDorevor) {
                text = "Not RUN file";
                bError = TRUE;
            } else if (m_info.nReadingStyle == kReadingsPlain) {
                text.Format("%1.*f", GetParmDB().GetPrecision(reg.m_dwParmNID), value.GetValue());
            } else if (m_info.nReadingStyle == kReadingsDorevor && reg.m_dwParmNID == kWholeNumberNID) {
                text.Format("%1.0f", value.GetValue());
            } else {
                text.Format("%1.3f", value.GetValue());
            }
            m_lcRegs.SetItemText(nRow, 2, text);
        }
    }
    if (m_info.bStatusLine && m_stStatus.m_hWnd != nullptr) {
        m_stStatus.m_crText = kStatusText;
        m_stStatus.m_nBkMode = OPAQUE;
        m_stStatus.m_crBack = bError ? kStatusRed : kStatusGreen;
        m_stStatus.Invalidate();
    }
}

void CServerView::ShowCountdown(int nSeconds)
{
    if (!m_info.bStatusLine || m_stStatus.m_hWnd == nullptr)
        return;
    CString text;
    text.Format("%d:%02d:%02d", nSeconds / 3600, (nSeconds % 3600) / 60, nSeconds % 60);
    m_stStatus.SetWindowText(text);
}

// ---------------------------------------------------------------------------
// Run and Edit

void CServerView::UpdateRunButton()
{
    const BOOL bRunning = GetServer().IsRunning() == 1;
    SetDlgItemText(IDC_RUN, bRunning ? "Stop" : "Run");
    if (CWnd* pEdit = GetDlgItem(IDC_EDIT_BOX))
        pEdit->EnableWindow(!bRunning);
}

BOOL CServerView::ReadControls()
{
    return UpdateData(TRUE);
}

BOOL CServerView::ApplySchedule()
{
    // Compared unsigned, so a negative offset counts as greater.
    if (static_cast<UINT>(m_nOffset) > m_nInterval) {
        AfxMessageBox(kOffsetText, MB_OK);
        return FALSE;
    }
    GetServer().SetScheduleIntervalOffset(static_cast<int>(m_nInterval) * kSecondsPerMinute,
                                          m_nOffset * kSecondsPerMinute);
    return TRUE;
}

void CServerView::OnRun()
{
    CModbusServer& server = GetServer();
    if (server.IsRunning()) {
        // The user's Stop: the serve thread ends and closes the port.
        server.StopServing();
        OnServerStopped();
        return;
    }
    if (!ReadControls() || !ApplySchedule())
        return;
    server.GetSchedule().UpdateNextTime();
    GetDebugObj().DiagLine("Start Modbus engine.");
    if (!server.StartServing()) {
        // The port did not open: the engine said so, and the server stays
        // stopped.
        OnServerStopped();
        return;
    }
    UpdateRunButton();
}

void CServerView::OnServerStopped()
{
    GetDebugObj().DiagLine("Stop Modbus engine.");
    UpdateRunButton();
}

void CServerView::OnEdit()
{
    if (!ReadControls() || !ApplySchedule())
        return;
    const BOOL bEdit = m_bEdit ? TRUE : FALSE;
    for (int nID : kSettingControls) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEdit);
    }
    if (m_info.bFtp) {
        for (int nID : kFtpControls) {
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->EnableWindow(bEdit);
        }
    }
    if (CWnd* pRun = GetDlgItem(IDC_RUN))
        pRun->EnableWindow(!bEdit);
    UpdateData(FALSE);
}

// ---------------------------------------------------------------------------
// Field changes

void CServerView::OnChangeReadOnly()
{
    if (m_bInit)
        ReadControls();
}

void CServerView::OnChangeBaseReg()
{
    if (!m_bInit)
        return;
    const UINT nOld = m_nBaseReg;
    if (!ReadControls() || nOld == m_nBaseReg)
        return;
    {
        auto lock = GetServer().LockRegisters();
        GetServer().SetBaseReg(static_cast<WORD>(m_nBaseReg));
    }
    FillRows();
}

void CServerView::OnChangeSlaveAddr()
{
    if (!m_bInit || !ReadControls())
        return;
    auto lock = GetServer().LockRegisters();
    GetServer().SetSlaveAddr(static_cast<BYTE>(m_nSlaveAddr));
}

void CServerView::StoreText(void (CModbusServerSettings::*pSet)(LPCTSTR), const CString& text)
{
    (GetServer().*pSet)(text);
}

void CServerView::OnChangeFolder()
{
    if (m_bInit && ReadControls())
        StoreText(&CModbusServerSettings::SetResultFolder, m_strFolder);
}

void CServerView::OnChangePrefix()
{
    if (m_bInit && ReadControls())
        StoreText(&CModbusServerSettings::SetResultPrefix, m_strPrefix);
}

void CServerView::OnChangeFtpUrl()
{
    if (m_bInit && ReadControls())
        StoreText(&CModbusServerSettings::SetFTPURL, m_strFtpUrl);
}

void CServerView::OnChangeFtpUser()
{
    if (m_bInit && ReadControls())
        StoreText(&CModbusServerSettings::SetFTPUser, m_strFtpUser);
}

void CServerView::OnChangeFtpPassword()
{
    if (m_bInit && ReadControls())
        StoreText(&CModbusServerSettings::SetFTPPassword, m_strFtpPassword);
}

void CServerView::ShowPortDescription()
{
    m_strPortDesc = GetServer().GetPortInfo().GetDescription();
    UpdateData(FALSE);
    Invalidate();
}

void CServerView::OnSelchangeComPort()
{
    ReadControls();
    const int nSel = m_cbComPort.GetCurSel();
    if (nSel < 0)
        return;
    const auto nPort = static_cast<int>(m_cbComPort.GetItemData(nSel));
    if (nPort == -1)
        return;
    GetServer().GetPortInfoRef().SetPortIndex(nPort);
    ShowPortDescription();
}

void CServerView::OnPortSettings()
{
    ReadControls();
    CCommPortInfo& portInfo = GetServer().GetPortInfoRef();
    if (EditPortSettingsCopy(portInfo, this))
        SelectComPortCombo(&m_cbComPort, portInfo.GetPortIndex(), 0);
    ShowPortDescription();
}

// ---------------------------------------------------------------------------
// Registers and configuration files

void CServerView::OnEditParm()
{
    CDorevorCfgParmDlg dlg;
    dlg.m_nServerKind = GetServer().GetKind();
    CopyRegisterArray(GetServer().GetRegArray(), dlg.m_RegArray);
    if (dlg.DoModal() != IDOK)
        return;
    {
        auto lock = GetServer().LockRegisters();
        CopyRegisterArray(dlg.m_RegArray, GetServer().GetRegArray());
    }
    FillRows();
}

void CServerView::OnSaveConfig()
{
    ReadControls();
    CFileDialog dlg(FALSE, m_info.xmlExt, m_info.xmlName, kConfigFileFlags, m_info.saveFilter, this);
    dlg.m_ofn.lpstrTitle = m_info.saveTitle;
    if (dlg.DoModal() != IDOK)
        return;
    const CString path = dlg.GetPathName();
    if (GetServer().SaveXMLConfig(path))
        AfxMessageBox(Formatted(m_info.savedText, path), MB_ICONINFORMATION);
    else
        AfxMessageBox(Formatted(m_info.saveFailedText, path), MB_OK);
}

// The file is read into a server of its own first: a file that fails
// half-way leaves the settings as they were.
void CServerView::OnLoadConfig()
{
    ReadControls();
    CFileDialog dlg(TRUE, m_info.xmlExt, m_info.xmlName, kConfigFileFlags, m_info.loadFilter, this);
    dlg.m_ofn.lpstrTitle = m_info.loadTitle;
    if (dlg.DoModal() != IDOK)
        return;
    const CString path = dlg.GetPathName();
    std::unique_ptr<CModbusServer> pLoaded = MakeModbusServer(m_info.nKind);
    if (!pLoaded->LoadXMLConfig(path)) {
        AfxMessageBox(Formatted(m_info.loadFailedText, path), MB_OK);
        return;
    }
    if (m_info.loadedText != nullptr)
        AfxMessageBox(Formatted(m_info.loadedText, path), MB_ICONINFORMATION);
    {
        auto lock = GetServer().LockRegisters();
        CopyServerSettings(*pLoaded, GetServer());
    }
    MembersFromServer();
    FillComPortCombo(&m_cbComPort);
    SelectComPortCombo(&m_cbComPort, GetServer().GetPortInfo().GetPortIndex(), 0);
    FillRows();
    UpdateData(FALSE);
}
