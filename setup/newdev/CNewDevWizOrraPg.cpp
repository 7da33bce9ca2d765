#include "setup/newdev/CNewDevWizOrraPg.h"

#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"

IMPLEMENT_DYNAMIC(CNewDevWizOrraPg, CNewDevWizDevPg)

CNewDevWizOrraPg::CNewDevWizOrraPg() : CNewDevWizDevPg(IDD) {}

CKorvaneConfig& CNewDevWizOrraPg::GetConfig()
{
    if (!m_pConfig)
        m_pConfig = std::make_unique<CKorvaneConfig>();
    return *m_pConfig;
}

void CNewDevWizOrraPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMinutes);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogMinutes);
    DDX_Text(pDX, IDC_NUM_PROBE, m_nProbes);
    DDV_MinMaxInt(pDX, m_nProbes, 1, 4);
}

void CNewDevWizOrraPg::LoadPage()
{
    m_nLogMinutes = SecondsToMinutes(GetConfig().GetLogInterval());
}

void CNewDevWizOrraPg::UpdateLayout()
{
    static constexpr int kProbeControls[] = {IDC_NUM_PROBE_LABEL, IDC_NUM_PROBE};
    ShowControls(kProbeControls, 2, GetDevType() == kTypeOrra630);
}

void CNewDevWizOrraPg::StorePage()
{
    CKorvaneConfig& config = GetConfig();
    config.SetLogInterval(static_cast<DWORD>(MinutesToSeconds(m_nLogMinutes)));
    config.SetSampleInterval(static_cast<DWORD>(MinutesToSeconds(m_nLogMinutes)));
    if (GetDevType() == kTypeOrra630)
        config.m_dwProbeCount = static_cast<DWORD>(m_nProbes);
}
