#include "setup/newdev/CNewDevWizISCOPropPg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CNewDevWizISCOPropPg, CNewDevWizPCLogPg)

CNewDevWizISCOPropPg::CNewDevWizISCOPropPg() : CNewDevWizPCLogPg(IDD) {}

void CNewDevWizISCOPropPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizPCLogPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LEVEL_OFFSET, m_dLevelOffset);
}

void CNewDevWizISCOPropPg::LoadPage()
{
    CNewDevWizPCLogPg::LoadPage();
    m_dLevelOffset = m_Config.m_dLevelOffset;
}

void CNewDevWizISCOPropPg::StorePage()
{
    CNewDevWizPCLogPg::StorePage();
    m_Config.m_dLevelOffset = m_dLevelOffset;
}
