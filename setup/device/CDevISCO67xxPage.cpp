#include "setup/device/CDevISCO67xxPage.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/isco/CISCO6700ParmSrc.h"
#include "model/CISCOConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/device/CSheetHiddenProgress.h"

IMPLEMENT_DYNAMIC(CDevISCO67xxPage, CDevSpecificBasePage)

BEGIN_MESSAGE_MAP(CDevISCO67xxPage, CDevSpecificBasePage)
    ON_LBN_SELCHANGE(CDevISCO67xxPage::IDC_PARTITIONS, OnSelchangePartition)
    ON_BN_CLICKED(CDevISCO67xxPage::IDC_SAMPLE, OnSample)
    ON_BN_CLICKED(CDevISCO67xxPage::IDC_RESET_LAST_BLOCK, OnResetLastBlock)
    ON_BN_CLICKED(CDevISCO67xxPage::IDC_RESET_TOTAL_FLOW, OnResetTotalFlow)
END_MESSAGE_MAP()

namespace {

constexpr const char* kPartitionTimeFormat = "%x %X";

// The sampler's model and site, as its status reply gave them.
CString ISCODescription(const CISCOConfig& config)
{
    CString text;
    text.Format("%s %s", config.m_strModel.GetString(), config.m_strSite.GetString());
    return text.Trim();
}

} // namespace

CDevISCO67xxPage::CDevISCO67xxPage(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD, 0) {}

CISCOConfig* CDevISCO67xxPage::GetISCOConfig() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<CISCOConfig*>(m_pDataSrc->GetDevConfig()) : nullptr;
}

BOOL CDevISCO67xxPage::HasValidConfig() const
{
    const CISCOConfig* pConfig = GetISCOConfig();
    return pConfig != nullptr && pConfig->IsConfigValid() ? TRUE : FALSE;
}

void CDevISCO67xxPage::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARTITIONS, m_Partitions);
    DDX_Text(pDX, IDC_BOTTLE, m_nBottle);
    DDV_MinMaxInt(pDX, m_nBottle, 1, 24);
    DDX_Text(pDX, IDC_VOLUME, m_nVolume);
    DDV_MinMaxInt(pDX, m_nVolume, 10, 1000);
    DDX_Text(pDX, IDC_TIME_CREATED, m_strTimeCreated);
    DDX_Text(pDX, IDC_LAST_INTERROGATION, m_strLastInterrogation);
    DDX_Text(pDX, IDC_LAST_READING, m_strLastReading);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
}

BOOL CDevISCO67xxPage::OnInitDialog()
{
    CDevSpecificBasePage::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CDevISCO67xxPage::OnOK()
{
    CDevSpecificBasePage::OnOK();
}

void CDevISCO67xxPage::OnCancel()
{
    CDevSpecificBasePage::OnCancel();
}

BOOL CDevISCO67xxPage::OnKillActive()
{
    return CDevSpecificBasePage::OnKillActive();
}

BOOL CDevISCO67xxPage::OnApply()
{
    return CDevSpecificBasePage::OnApply() ? TRUE : FALSE;
}

BOOL CDevISCO67xxPage::OnSetActive()
{
    BOOL bBase = FALSE;
    if (IsLoaded()) {
        bBase = CDevSpecificBasePage::OnSetActive();
    } else {
        if (CWnd* pReset = GetDlgItem(IDC_RESET_LAST_BLOCK))
            pReset->EnableWindow(HasValidConfig());
        bBase = CDevSpecificBasePage::OnSetActive();
        if (bBase)
            SetLoaded(TRUE);
    }
    if (bBase)
        FillPartitionList();
    if (m_Partitions.GetSafeHwnd() != nullptr && m_Partitions.GetCount() > 0) {
        m_strDescription = ISCODescription(*GetISCOConfig());
        m_Partitions.SetCurSel(0);
        UpdateData(FALSE);
        OnSelchangePartition();
    }
    return TRUE;
}

BOOL CDevISCO67xxPage::FillPartitionList()
{
    m_Partitions.ResetContent();
    const CISCOConfig* pConfig = GetISCOConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        AfxMessageBox(kNoPartitions);
        return FALSE;
    }
    for (int i = 0; i < pConfig->GetPartitionCount(); ++i) {
        CISCOPartition* pPartition = pConfig->GetPartition(i);
        const int nItem = m_Partitions.AddString(pPartition->GetDescription());
        if (nItem < 0)
            return FALSE;
        m_Partitions.SetItemDataPtr(nItem, pPartition);
    }
    return TRUE;
}

void CDevISCO67xxPage::OnSelchangePartition()
{
    UpdateData(TRUE);
    const int nSel = m_Partitions.GetCurSel();
    if (HasValidConfig() && nSel >= 0) {
        const auto* pPartition = static_cast<const CISCOPartition*>(m_Partitions.GetItemDataPtr(nSel));
        if (pPartition != nullptr) {
            m_strTimeCreated = pPartition->GetCreationTime().Format(kPartitionTimeFormat);
            m_strLastInterrogation = pPartition->GetLastInterrogationTime().Format(kPartitionTimeFormat);
            m_strLastReading = pPartition->GetLastReadingTime().Format(kPartitionTimeFormat);
        }
    }
    UpdateData(FALSE);
}

// The result of the sample is not shown: the sampler's own display says
// whether it took one.
void CDevISCO67xxPage::OnSample()
{
    if (!UpdateData(TRUE))
        return;
    auto* pSource = m_pDataSrc != nullptr ? dynamic_cast<CISCO6700ParmSrc*>(m_pDataSrc->GetParmSrc()) : nullptr;
    if (pSource == nullptr)
        return;
    CSheetHiddenProgress progress(nullptr, "Sampling", "Collecting sample.");
    pSource->grabSample(m_nBottle, m_nVolume);
}

void CDevISCO67xxPage::OnResetLastBlock()
{
    CISCOConfig* pConfig = GetISCOConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        AfxMessageBox(kInvalidConfig);
        return;
    }
    for (int i = 0; i < pConfig->GetPartitionCount(); ++i)
        pConfig->GetPartition(i)->Reset();
    AfxMessageBox(kBlocksReset);
}

void CDevISCO67xxPage::OnResetTotalFlow()
{
    if (CISCOConfig* pConfig = GetISCOConfig())
        pConfig->m_dDailyVolume = 0.0;
    AfxMessageBox(kFlowReset);
}
