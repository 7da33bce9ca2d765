#include "setup/device/CProbeCamDlg.h"

#include "comm/CCommConnection.h"
#include "comm/ComPortProbe.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "settings/CAppProfile.h"
#include "settings/CColorProp.h"
#include "settings/SettingsServices.h"
#include "setup/CScopedProgressBox.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <QWidget>

#include <cstdio>
#include <vector>

IMPLEMENT_DYNAMIC(CProbeCamDlg, CDialog)

BEGIN_MESSAGE_MAP(CProbeCamDlg, CDialog)
    ON_CBN_SELCHANGE(CProbeCamDlg::IDC_COM_PORT, OnSelchangePort)
    ON_BN_CLICKED(CProbeCamDlg::IDC_PORT_SETTING, OnPortSetting)
    ON_BN_CLICKED(CProbeCamDlg::IDC_RUN, OnRun)
    ON_BN_CLICKED(CProbeCamDlg::IDC_EXIT, OnExit)
    ON_BN_CLICKED(CProbeCamDlg::IDC_PH, OnPH)
    ON_BN_CLICKED(CProbeCamDlg::IDC_DO, OnDO)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr const char* kProbeCamFontFace = "MS San Serif";
constexpr int kProbeCamFontWeight = 700;
constexpr int kProbeCamStatusPoints = 12;
constexpr int kProbeCamValuePoints = 24;
constexpr int kProbeCamNMEABaud = 4800;
constexpr const char* kProbeCamStatusTimeFormat = "%m/%d/%Y %H:%M:%S";

// The comma-separated fields of a line; field 1 is the sentence id.
std::vector<CString> SplitProbeCamFields(const CString& line)
{
    std::vector<CString> fields;
    CString field;
    for (int i = 0; i < line.GetLength(); ++i) {
        if (line[i] == ',') {
            fields.push_back(field);
            field.Empty();
        } else {
            field += line[i];
        }
    }
    fields.push_back(field);
    return fields;
}

// Field n (from 1) read as "%f"; FALSE when it is missing or no number.
BOOL ReadProbeCamField(const std::vector<CString>& fields, size_t n, float& value)
{
    if (n < 1 || n > fields.size())
        return FALSE;
    return std::sscanf(fields[n - 1].GetString(), "%f", &value) == 1 ? TRUE : FALSE;
}

QFont MakeProbeCamFont(int nPoints)
{
    QFont font{QString::fromLatin1(kProbeCamFontFace)};
    font.setPointSize(nPoints);
    font.setWeight(static_cast<QFont::Weight>(kProbeCamFontWeight));
    return font;
}

CColorProp ProbeCamColorsOn(COLORREF crBack)
{
    CColorProp colors;
    colors.m_crText = CProbeCamDlg::kWhite;
    colors.m_crBack = crBack;
    colors.m_nOpaque = 1;
    return colors;
}

} // namespace

CProbeCamDlg::CProbeCamDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    // Escape leaves the display open; the close box is Exit, which asks
    // first and is disabled while the display runs.
    SetCloseBoxButton(IDC_EXIT);
}

CProbeCamDlg::~CProbeCamDlg()
{
    if (m_Comm.IsOpen())
        m_Comm.Close();
}

void CProbeCamDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COM_PORT, m_PortCombo);
    DDX_Text(pDX, IDC_DETAIL, m_strPort);
    DDX_Text(pDX, IDC_DEPTH, m_strDepth);
    DDX_Text(pDX, IDC_VALUE2, m_strValue2);
    DDX_Text(pDX, IDC_VALUE1, m_strValue1);
    DDX_Text(pDX, IDC_TEMPERATURE, m_strTemperature);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Radio(pDX, IDC_PH, m_nSensorMode);
}

BOOL CProbeCamDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillComPortCombo(&m_PortCombo);
    m_Option.SetSingleConnection(new CCommConnection(CONN_DIRECT));
    m_PortInfo.SetDefaults4800(GetAppProfile().m_nLastAx485COMPort);
    m_PortInfo.SetBaudRate(kProbeCamNMEABaud);
    m_PortInfo.SetHandshake(HANDSHAKE_NONE);
    m_PortInfo.ResetCancel();
    int nSel = -1;
    for (int i = 0; i < m_PortCombo.GetCount(); ++i)
        if (static_cast<int>(m_PortCombo.GetItemData(i)) == m_PortInfo.GetPortIndex())
            nSel = i;
    if (nSel < 0 && m_PortCombo.GetCount() > 0) {
        nSel = 0;
        m_PortInfo.SetPortIndex(static_cast<int>(m_PortCombo.GetItemData(0)));
    }
    m_PortCombo.SetCurSel(nSel);
    m_strPort = m_PortInfo.GetDescription();
    SetupStatics();
    m_strStatus = "Click RUN to begin";
    m_strDepth = "Depth";
    m_strTemperature = "Temp";
    m_strValue2 = m_nSensorMode == kModeDO ? "DO" : "pH mV";
    m_strValue1 = m_nSensorMode == kModeDO ? "DO%" : "pH";
    SetTimer(kTimerID, kTimerMs);
    m_bBusy = 0;
    m_bTimerEnabled = 1;
    UpdateData(FALSE);
    return TRUE;
}

void CProbeCamDlg::SetupStatics()
{
    m_StatusFont = MakeProbeCamFont(kProbeCamStatusPoints);
    m_ValueFont = MakeProbeCamFont(kProbeCamValuePoints);
    const int ids[] = {IDC_STATUS, IDC_VALUE1, IDC_VALUE2, IDC_TEMPERATURE, IDC_DEPTH};
    for (size_t i = 0; i < m_Statics.size(); ++i) {
        CMyStatic& label = m_Statics[i];
        if (!label.SubclassDlgItem(static_cast<UINT>(ids[i]), this))
            continue;
        label.m_hWnd->setFont(i == 0 ? m_StatusFont : m_ValueFont);
        label.SetColors(ProbeCamColorsOn(i == 0 ? kGreen : kRed));
    }
}

void CProbeCamDlg::SetValueColors(COLORREF crBack)
{
    for (size_t i = 1; i < m_Statics.size(); ++i) {
        if (m_Statics[i].GetSafeHwnd() == nullptr)
            continue;
        m_Statics[i].SetColors(ProbeCamColorsOn(crBack));
        m_Statics[i].Invalidate();
    }
}

BOOL CProbeCamDlg::DestroyWindow()
{
    KillTimer(kTimerID);
    m_bTimerEnabled = 0;
    if (m_bRunning)
        Stop();
    return CDialog::DestroyWindow();
}

void CProbeCamDlg::OnSelchangePort()
{
    UpdateData(TRUE);
    const int nSel = m_PortCombo.GetCurSel();
    if (nSel >= 0)
        m_PortInfo.SetPortIndex(static_cast<int>(m_PortCombo.GetItemData(nSel)));
    m_strPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
}

void CProbeCamDlg::OnPortSetting()
{
    UpdateData(TRUE);
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() == IDOK)
        m_PortInfo.Copy(dlg.m_PortInfo);
    m_strPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
}

void CProbeCamDlg::EnablePortControls(BOOL bEnable)
{
    for (int nID : {static_cast<int>(IDC_COM_PORT), static_cast<int>(IDC_PORT_SETTING), static_cast<int>(IDC_EXIT)})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
}

void CProbeCamDlg::Stop()
{
    if (CWnd* pRun = GetDlgItem(IDC_RUN))
        pRun->EnableWindow(FALSE);
    if (!m_Comm.Close())
        AfxMessageBox(kCloseFailed);
    m_strPending.Empty();
    m_bRunning = 0;
    EnablePortControls(TRUE);
    SetDlgItemText(IDC_RUN, "RUN");
    if (CWnd* pRun = GetDlgItem(IDC_RUN))
        pRun->EnableWindow(TRUE);
    SetValueColors(kRed);
}

void CProbeCamDlg::Start()
{
    m_Comm.SetCommOption(&m_Option);
    m_Comm.CopyPortInfo(m_PortInfo);
    m_Comm.LoadCommTiming();
    EnableWindow(FALSE);
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->EnableWindow(FALSE);
    BOOL bOpened = FALSE;
    {
        CScopedProgressBox progress(this, m_PortInfo);
        progress.SetCaption("Z-Node FR Verification");
        if (CProgressDisplay* pDisplay = progress.GetDisplay()) {
            pDisplay->SetMsg(1, "Please wait.");
            pDisplay->SetMsg(2, "Openning connection...");
        }
        bOpened = m_Comm.Open() > 0 ? TRUE : FALSE;
    }
    if (bOpened) {
        m_bRunning = 1;
        m_strPending.Empty();
        EnablePortControls(FALSE);
        UpdateData(FALSE);
        SetDlgItemText(IDC_RUN, "STOP");
        GetAppProfile().m_nLastAx485COMPort = m_PortInfo.GetPortIndex();
        if (CWnd* pPH = GetDlgItem(IDC_PH))
            pPH->SetFocus();
        SetValueColors(kGreen);
    } else {
        AfxMessageBox(kOpenFailed);
    }
    if (pParent != nullptr)
        pParent->EnableWindow(TRUE);
    EnableWindow(TRUE);
}

void CProbeCamDlg::OnRun()
{
    if (m_bBusy) {
        m_bStopRequested = 1;
        return;
    }
    UpdateData(TRUE);
    if (m_bRunning)
        Stop();
    else
        Start();
}

void CProbeCamDlg::OnExit()
{
    if (AfxMessageBox(kExitQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES)
        EndDialog(IDOK);
}

void CProbeCamDlg::OnPH()
{
    m_nSensorMode = kModePH;
}

void CProbeCamDlg::OnDO()
{
    m_nSensorMode = kModeDO;
}

void CProbeCamDlg::ShowStatusTime()
{
    m_strStatus = CTime::GetCurrentTime().Format(kProbeCamStatusTimeFormat);
}

int CProbeCamDlg::HandleSentence(const CString& line)
{
    const std::vector<CString> fields = SplitProbeCamFields(line);
    const CString& id = fields.front();
    float value = 0;
    if (id == "$NXMWV") {
        if (fields.size() >= 2 && fields[1] == "0")
            m_nSensorMode = kModePH;
        else if (fields.size() >= 2 && fields[1] == "1")
            m_nSensorMode = kModeDO;
        if (!ReadProbeCamField(fields, 4, value))
            return 0;
        m_fValue1 = value;
        m_strValue1.Format(m_nSensorMode == kModeDO ? "%1.1f %%" : "%1.2f pH", static_cast<double>(value));
        return kMWV;
    }
    if (id == "$NXGGA") {
        if (!ReadProbeCamField(fields, 10, value))
            return 0;
        m_fValue2 = value;
        m_strValue2.Format(m_nSensorMode == kModeDO ? "%1.2f mg/L" : "%1.1f mV", static_cast<double>(value));
        return kGGA;
    }
    if (id == "$NXMTW") {
        if (!ReadProbeCamField(fields, 2, value))
            return 0;
        m_fTemperature = value;
        m_strTemperature.Format("%1.1f C", static_cast<double>(value));
        return kMTW;
    }
    if (id == "$NXDPT") {
        if (!ReadProbeCamField(fields, 2, value))
            return 0;
        m_fDepth = value;
        m_strDepth.Format("%1.3f m", static_cast<double>(value));
        return kDPT;
    }
    return 0;
}

void CProbeCamDlg::ReadSentences()
{
    ShowStatusTime();
    int nLines = 0;
    int nParsed = 0;
    // Only the bytes already received: a tick that waited for lines could
    // outlast its own period many times over.
    BYTE byte = 0;
    while (nLines < kMaxLinesPerTick && nParsed != kAllSentences && m_Comm.ReadCharNoWait(byte) >= 0) {
        if (byte == '\n')
            continue;
        if (byte != '\r') {
            m_strPending += static_cast<char>(byte);
            if (m_strPending.GetLength() < kMaxLineLength)
                continue;
        }
        const CString line = m_strPending;
        m_strPending.Empty();
        ++nLines;
        GetDebugObj().DiagLine(line);
        const int nKind = HandleSentence(line);
        if (nKind == 0)
            continue;
        nParsed |= nKind;
        ShowStatusTime();
        UpdateData(FALSE);
    }
}

void CProbeCamDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bTimerEnabled && m_bRunning && nIDEvent == kTimerID && !m_bStopRequested && !m_bBusy) {
        m_bBusy = 1;
        UpdateData(TRUE);
        ReadSentences();
        UpdateData(FALSE);
        m_bBusy = 0;
        if (m_bStopRequested) {
            Stop();
            m_bStopRequested = 0;
        }
    }
    CDialog::OnTimer(nIDEvent);
}
