#include "setup/newdev/CNewDevWizRaymarinePg.h"

#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"

IMPLEMENT_DYNAMIC(CNewDevWizRaymarinePg, CNewDevWizDevPg)

CNewDevWizRaymarinePg::CNewDevWizRaymarinePg() : CNewDevWizDevPg(IDD) {}

void CNewDevWizRaymarinePg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    DDX_Text(pDX, IDC_INTAKE_DEPTH, m_strIntakeDepth);
    DDX_Text(pDX, IDC_MOUNTING_DEPTH, m_strMountingDepth);
}

BOOL CNewDevWizRaymarinePg::CheckPage()
{
    m_strIntakeDepth.Trim();
    m_strMountingDepth.Trim();
    if (m_strIntakeDepth.IsEmpty())
        return Refuse("Empty flowcell intake depth.");
    if (m_strMountingDepth.IsEmpty())
        return Refuse("Empty transducer mounting depth.");
    // A depth that is not a number would reach the driver as 0 ft.
    if (!newdevwiz::ParseNumber(m_strIntakeDepth, m_dIntakeDepth))
        return Refuse("The flowcell intake depth must be a number.");
    if (!newdevwiz::ParseNumber(m_strMountingDepth, m_dMountingDepth))
        return Refuse("The transducer mounting depth must be a number.");
    return TRUE;
}

void CNewDevWizRaymarinePg::StorePage()
{
    m_Config.m_dIntakeDepthFt = m_dIntakeDepth;
    m_Config.m_dTransducerDepthFt = m_dMountingDepth;
    m_Config.m_nLogInterval = m_nLogInterval;
}
