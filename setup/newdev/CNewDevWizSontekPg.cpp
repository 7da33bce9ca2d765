#include "setup/newdev/CNewDevWizSontekPg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CNewDevWizSontekPg, CNewDevWizDevPg)

CNewDevWizSontekPg::CNewDevWizSontekPg() : CNewDevWizDevPg(IDD) {}

void CNewDevWizSontekPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    DDX_Text(pDX, IDC_AVG_INTERVAL, m_nAvgInterval);
}

void CNewDevWizSontekPg::LoadPage()
{
    m_nLogInterval = m_Config.m_nLogInterval;
    m_nAvgInterval = m_Config.m_nAvgInterval;
}

void CNewDevWizSontekPg::StorePage()
{
    m_Config.m_nLogInterval = m_nLogInterval;
    m_Config.m_nAvgInterval = m_nAvgInterval;
}
