#include "setup/newdev/CNewDevWizTroll9kPg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CNewDevWizTroll9kPg, CNewDevWizDevPg)

CNewDevWizTroll9kPg::CNewDevWizTroll9kPg() : CNewDevWizDevPg(IDD) {}

void CNewDevWizTroll9kPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    DDX_Check(pDX, IDC_TEMPERATURE, m_bTemperature);
    DDX_Check(pDX, IDC_PRESSURE, m_bPressure);
    DDX_Check(pDX, IDC_BAROMETER, m_bBarometer);
    DDX_Check(pDX, IDC_TURBIDITY, m_bTurbidity);
    for (size_t i = 0; i < m_Ports.size(); ++i)
        DDX_CBIndex(pDX, kPortIDs[i], m_Ports[i]);
}

void CNewDevWizTroll9kPg::LoadPage()
{
    m_nLogInterval = m_Config.GetLogInterval();
    m_Ports = m_Config.m_Ports;
    m_bTemperature = m_Config.m_bTemperature;
    m_bPressure = m_Config.m_bPressure;
    m_bBarometer = m_Config.m_bBarometer;
    m_bTurbidity = m_Config.m_bTurbidity;
}

void CNewDevWizTroll9kPg::StorePage()
{
    m_Config.m_nLogInterval = m_nLogInterval;
    m_Config.m_Ports = m_Ports;
    m_Config.m_bTemperature = m_bTemperature;
    m_Config.m_bPressure = m_bPressure;
    m_Config.m_bBarometer = m_bBarometer;
    m_Config.m_bTurbidity = m_bTurbidity;
}
