#include "setup/CKiv2_SetupPCPortPg.h"

#include "model/CKiv_DevLibNode.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupPCPortPg, CKiv2_SetupBasePg)

BEGIN_MESSAGE_MAP(CKiv2_SetupPCPortPg, CKiv2_SetupBasePg)
    ON_BN_CLICKED(CPCComPortBlock::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(CPCComPortBlock::IDC_PORT, OnPortSelChange)
END_MESSAGE_MAP()

CKiv2_SetupPCPortPg::CKiv2_SetupPCPortPg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupBasePg(nIDTemplate, 0, nIDHeaderTitle, nIDHeaderSubTitle)
{
}

void CKiv2_SetupPCPortPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, CPCComPortBlock::IDC_PORT_DESC, m_port.m_strPortDesc);
}

void CKiv2_SetupPCPortPg::InitPortBlock(CPCComPortBlock::Defaults defaults)
{
    CPCComPortBlock::FillPorts(*this);
    if (m_pWork != nullptr)
        m_port.Init(*this, m_pWork->GetCurPortInfo(), defaults, m_bExistingPort);
}

void CKiv2_SetupPCPortPg::OnPortSettings()
{
    if (m_pWork == nullptr || !UpdateData(TRUE))
        return;
    m_port.EditSettings(*this, m_pWork->GetCurPortInfo());
    UpdateData(FALSE);
}

void CKiv2_SetupPCPortPg::OnPortSelChange()
{
    if (m_pWork == nullptr || !UpdateData(TRUE))
        return;
    m_port.TakeSelectedPort(*this, m_pWork->GetCurPortInfo());
    UpdateData(FALSE);
}
