#include "setup/newdev/CNewDevWizPCLogPg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CNewDevWizPCLogPg, CNewDevWizDevPg)

CNewDevWizPCLogPg::CNewDevWizPCLogPg() : CNewDevWizPCLogPg(IDD) {}

CNewDevWizPCLogPg::CNewDevWizPCLogPg(UINT nIDTemplate) : CNewDevWizDevPg(nIDTemplate) {}

void CNewDevWizPCLogPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    DDX_Check(pDX, IDC_LOG_TO_PC, m_bLogToPC);
}

void CNewDevWizPCLogPg::LoadPage()
{
    m_nLogInterval = m_Config.m_nLogInterval;
    m_bLogToPC = m_Config.m_bLogToPC;
}

void CNewDevWizPCLogPg::StorePage()
{
    m_Config.m_nLogInterval = m_nLogInterval;
    m_Config.m_bLogToPC = m_bLogToPC;
}
