#include "setup/newdev/CNewDevWizMulti420maPg.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"
#include "setup/newdev/CAdd420maParmDlg.h"
#include "setup/newdev/CAddmVParmDlg.h"
#include "setup/newdev/PelkChannelChecks.h"

IMPLEMENT_DYNAMIC(CNewDevWizMulti420maPg, CNewDevWizDevPg)

BEGIN_MESSAGE_MAP(CNewDevWizMulti420maPg, CNewDevWizDevPg)
    ON_BN_CLICKED(CNewDevWizMulti420maPg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CNewDevWizMulti420maPg::IDC_DEL, OnDel)
    ON_BN_CLICKED(CNewDevWizMulti420maPg::IDC_UP, OnUp)
    ON_BN_CLICKED(CNewDevWizMulti420maPg::IDC_DOWN, OnDown)
    ON_BN_CLICKED(CNewDevWizMulti420maPg::IDC_LOG_RAIN, OnLogRain)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CNewDevWizMulti420maPg::CNewDevWizMulti420maPg() : CNewDevWizDevPg(IDD)
{
    m_ChannelList.m_dwBatteryRecord = 1;
}

BOOL CNewDevWizMulti420maPg::OnInitDialog()
{
    m_View.Build(*static_cast<CListCtrl*>(GetDlgItem(IDC_CHANNELS)));
    return CNewDevWizDevPg::OnInitDialog();
}

void CNewDevWizMulti420maPg::OnSize(UINT nType, int cx, int cy)
{
    CNewDevWizDevPg::OnSize(nType, cx, cy);
    if (GetDlgItem(IDC_CHANNELS) != nullptr)
        m_View.SizeColumns();
}

void CNewDevWizMulti420maPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogInterval);
    DDX_Text(pDX, IDC_SAMPLE_INTERVAL, m_nSampleInterval);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nSampleInterval);
    DDX_Check(pDX, IDC_LOG_TO_PC, m_bLogToPC);
    DDX_Check(pDX, IDC_LOG_TEMPERATURE, m_bLogTemperature);
    DDX_Check(pDX, IDC_LOG_BATTERY, m_bLogBattery);
    DDX_Check(pDX, IDC_LOG_RAIN, m_bLogRain);
    DDX_CBIndex(pDX, IDC_RAIN_BUCKET, m_nRainBucket);
}

void CNewDevWizMulti420maPg::LoadPage()
{
    m_nLogInterval = SecondsToMinutes(static_cast<int>(m_ChannelList.GetLogInterval()));
    m_nSampleInterval = SecondsToMinutes(static_cast<int>(m_ChannelList.GetSampleInterval()));
    m_bLogToPC = m_ChannelList.m_dwLoggerAttached != 0;
    m_bLogTemperature = m_ChannelList.m_dwTemperatureRecord != 0;
    m_bLogBattery = m_ChannelList.m_dwBatteryRecord != 0;
    m_bLogRain = m_ChannelList.m_dwRainRecord != 0;
    m_nRainBucket = static_cast<int>(m_ChannelList.m_dwRainBucketKind);
}

void CNewDevWizMulti420maPg::UpdateLayout()
{
    if (CWnd* pBucket = GetDlgItem(IDC_RAIN_BUCKET))
        pBucket->ShowWindow(m_bLogRain ? SW_SHOW : SW_HIDE);
}

void CNewDevWizMulti420maPg::OnLogRain()
{
    UpdateData(TRUE);
    UpdateLayout();
}

// ---- Channels

const char* CNewDevWizMulti420maPg::RefuseChannel(const C420maConfig& channel) const
{
    for (int i = 0; i < m_ChannelList.GetSize(); ++i) {
        const C420maConfig* pOther = m_ChannelList.GetAt(i);
        if (pOther != nullptr && pOther->GetChannelCode() == channel.GetChannelCode())
            return "AD channel already allocated.";
    }
    if (HasChannelWithFirstNID(m_ChannelList, channel.GetParmNID()))
        return "Parameter already exist.";
    return nullptr;
}

void CNewDevWizMulti420maPg::OnAdd()
{
    UpdateData(TRUE);
    switch (GetDevType()) {
    case kType420ma:
    case kTypeMulti420ma:
        Add420ma();
        break;
    case kTypeMultimV:
        AddmV();
        break;
    default:
        Refuse("Device is NOT 4-20ma or mV.");
        break;
    }
}

void CNewDevWizMulti420maPg::Add420ma()
{
    CAdd420maParmDlg dlg(this);
    dlg.m_Config.m_nType = C420maConfig::Type420ma;
    dlg.m_Config.SetParmNID(k420maNID);
    m_View.AppendFromDialog(
        dlg,
        [this](const CAdd420maParmDlg& d) {
            if (d.m_Config.GetLogValueType() != 0 && m_nLogInterval == m_nSampleInterval)
                Refuse("For the same log and sample interval, avg, min, and max are the same as norm value.");
            const char* refusal = RefuseChannel(d.m_Config);
            return refusal == nullptr || Refuse(refusal);
        },
        [](const CAdd420maParmDlg& d) { return CNewDevWizChannelView::NewCopy(d.m_Config); });
}

void CNewDevWizMulti420maPg::AddmV()
{
    CAddmVParmDlg dlg(this);
    dlg.m_Config.m_nType = C420maConfig::TypeMillivolt;
    dlg.m_Config.SetParmNID(kmVNID);
    m_View.AppendFromDialog(
        dlg,
        [this](const CAddmVParmDlg& d) {
            const C420maScaling& scaling = d.m_Config.m_Scaling;
            const char* refusal = RefuseChannel(d.m_Config);
            if (refusal == nullptr && (scaling.dOutLow == scaling.dOutHigh || scaling.dInLow == scaling.dInHigh))
                refusal = "Invalid value.";
            return refusal == nullptr || Refuse(refusal);
        },
        [](const CAddmVParmDlg& d) { return CNewDevWizChannelView::NewCopy(d.m_Config); });
}

void CNewDevWizMulti420maPg::OnDel()
{
    m_View.RemoveSelected();
}

void CNewDevWizMulti420maPg::OnUp()
{
    m_View.MoveSelected(-1);
}

void CNewDevWizMulti420maPg::OnDown()
{
    m_View.MoveSelected(+1);
}

// ---- Next

BOOL CNewDevWizMulti420maPg::CheckPage()
{
    if (!AreLoggerIntervalsValid(m_nLogInterval, m_nSampleInterval)) {
        Refuse("Log interval must be multiple of sample interval.");
        GotoDlgCtrl(GetDlgItem(IDC_SAMPLE_INTERVAL));
        return FALSE;
    }
    return TRUE;
}

void CNewDevWizMulti420maPg::StorePage()
{
    m_ChannelList.SetLogInterval(static_cast<DWORD>(MinutesToSeconds(m_nLogInterval)));
    m_ChannelList.SetSampleInterval(static_cast<DWORD>(MinutesToSeconds(m_nSampleInterval)));
    m_ChannelList.m_dwLoggerAttached = m_bLogToPC != 0;
    m_ChannelList.m_dwTemperatureRecord = m_bLogTemperature != 0;
    m_ChannelList.m_dwBatteryRecord = m_bLogBattery != 0;
    m_ChannelList.m_dwRainRecord = m_bLogRain != 0;
    m_ChannelList.m_dwRainBucketKind = static_cast<DWORD>(m_nRainBucket < 0 ? 0 : m_nRainBucket);
}
