#include "setup/newdev/CNewDevWizKalestoPg.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"
#include "setup/NewDevDefaults.h"

#include <memory>

IMPLEMENT_DYNAMIC(CNewDevWizKalestoPg, CNewDevWizDevPg)

CNewDevWizKalestoPg::CNewDevWizKalestoPg() : CNewDevWizDevPg(IDD)
{
    AddKalestoLevelChannel(m_ChannelList);
}

void CNewDevWizKalestoPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMinutes);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogMinutes);
    DDX_Text(pDX, IDC_Z_COEFFICIENT, m_dZCoefficient);
    DDX_Check(pDX, IDC_LOG_TO_PC, m_bLogToPC);
    DDX_Check(pDX, IDC_LOG_TEMPERATURE, m_bLogTemperature);
    DDX_Check(pDX, IDC_LOG_BATTERY, m_bLogBattery);
    DDX_Check(pDX, IDC_LOG_RAIN, m_bLogRain);
    DDX_CBIndex(pDX, IDC_RAIN_BUCKET, m_nRainBucket);
}

void CNewDevWizKalestoPg::LoadPage()
{
    m_nLogMinutes = SecondsToMinutes(static_cast<int>(m_ChannelList.GetLogInterval()));
    m_bLogToPC = m_ChannelList.m_dwLoggerAttached != 0;
    m_bLogTemperature = m_ChannelList.m_dwTemperatureRecord != 0;
    m_bLogBattery = m_ChannelList.m_dwBatteryRecord != 0;
    m_bLogRain = m_ChannelList.m_dwRainRecord != 0;
    m_dZCoefficient = GetChannel().m_Scaling.dOutHigh;
}

BOOL CNewDevWizKalestoPg::CheckPage()
{
    if (m_nLogMinutes <= 1)
        return Refuse("Log interval must be 2 minutes or greater.");
    return TRUE;
}

void CNewDevWizKalestoPg::StorePage()
{
    const DWORD dwSeconds = static_cast<DWORD>(MinutesToSeconds(m_nLogMinutes));
    m_ChannelList.SetLogInterval(dwSeconds);
    m_ChannelList.SetSampleInterval(dwSeconds);
    m_ChannelList.m_dwLoggerAttached = m_bLogToPC != 0;
    m_ChannelList.m_dwTemperatureRecord = m_bLogTemperature != 0;
    m_ChannelList.m_dwBatteryRecord = m_bLogBattery != 0;
    m_ChannelList.m_dwRainRecord = m_bLogRain != 0;
    GetChannel().m_Scaling.dOutHigh = m_dZCoefficient;
}
