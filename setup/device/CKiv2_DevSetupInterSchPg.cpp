#include "setup/device/CKiv2_DevSetupInterSchPg.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CFilter.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNCREATE(CKiv2_DevSetupInterSchPg, CPropertyPage)
IMPLEMENT_DYNCREATE(CKiv2_DevSetupSyncRTCSchPg, CKiv2_DevSetupInterSchPg)

BEGIN_MESSAGE_MAP(CKiv2_DevSetupInterSchPg, CPropertyPage)
    ON_BN_CLICKED(CDailySchEditor::IDC_EVERY, OnModeEvery)
    ON_BN_CLICKED(CDailySchEditor::IDC_AT, OnModeAt)
    ON_BN_CLICKED(CDailySchEditor::IDC_ENABLE, OnEnableSchedule)
END_MESSAGE_MAP()

CKiv2_DevSetupInterSchPg::CKiv2_DevSetupInterSchPg() : CKiv2_DevSetupInterSchPg(IDD, nullptr) {}

CKiv2_DevSetupInterSchPg::CKiv2_DevSetupInterSchPg(CBaseDataSrc* pDataSrc) : CKiv2_DevSetupInterSchPg(IDD, pDataSrc) {}

CKiv2_DevSetupInterSchPg::CKiv2_DevSetupInterSchPg(UINT nIDTemplate, CBaseDataSrc* pDataSrc)
    : CPropertyPage(nIDTemplate), m_pDataSrc(pDataSrc)
{
}

CInterrogateSch* CKiv2_DevSetupInterSchPg::GetSchedule() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<CInterrogateSch*>(m_pDataSrc->GetInterrogateSch()) : nullptr;
}

void CKiv2_DevSetupInterSchPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (HasFilter())
        DDX_Check(pDX, CDailySchEditor::IDC_FILTER, m_bFilter);
    m_Editor.Exchange(pDX);
}

BOOL CKiv2_DevSetupInterSchPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const CInterrogateSch* pSchedule = GetSchedule();
    if (pSchedule == nullptr)
        return TRUE;
    m_Work.Copy(*pSchedule);
    m_Editor.Load(*this);
    m_Editor.EnableModeControls(*this);
    UpdateData(FALSE);
    OnEnableSchedule();
    return TRUE;
}

BOOL CKiv2_DevSetupInterSchPg::OnSetActive()
{
    if (HasFilter() && m_pDataSrc != nullptr && m_pDataSrc->GetFilter() != nullptr)
        m_bFilter = m_pDataSrc->GetFilter()->GetEnabled() != 0 ? 1 : 0;
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void CKiv2_DevSetupInterSchPg::OnModeClicked()
{
    UpdateData(TRUE);
    // A field that did not read (its message shown) still lets the mode
    // follow the radio the user chose.
    m_Work.GetDailySch().SetMode(IsDlgButtonChecked(CDailySchEditor::IDC_AT) ? CDailySch::kModeFixedTimes
                                                                              : CDailySch::kModeInterval);
    m_Editor.EnableModeControls(*this);
}

void CKiv2_DevSetupInterSchPg::OnModeEvery()
{
    OnModeClicked();
}

void CKiv2_DevSetupInterSchPg::OnModeAt()
{
    OnModeClicked();
}

void CKiv2_DevSetupInterSchPg::OnEnableSchedule()
{
    if (!UpdateData(TRUE))
        return;
    m_Editor.EnableByEnableFlag(*this);
    UpdateData(FALSE);
}

BOOL CKiv2_DevSetupInterSchPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CInterrogateSch* pSchedule = GetSchedule();
    if (!CPropertyPage::OnApply() || pSchedule == nullptr)
        return FALSE;
    if (!m_Editor.StorePickers() || !BeforeStore())
        return FALSE;
    if (!m_Work.IsEqual(*pSchedule)) {
        pSchedule->Copy(m_Work);
        pSchedule->UpdateNextTime();
    } else {
        pSchedule->GetCellSch().Copy(m_Work.GetCellSch());
    }
    if (HasFilter())
        StoreFilter();
    AfterStore();
    return TRUE;
}

void CKiv2_DevSetupInterSchPg::StoreFilter()
{
    CFilter* pFilter = m_pDataSrc->GetFilter();
    if (pFilter == nullptr)
        return;
    if (m_bFilter == 0) {
        pFilter->SetEnabled(0);
        return;
    }
    pFilter->SetEnabled(1);
    if (auto* pWindow = dynamic_cast<CDailySch*>(&pFilter->GetWindow()))
        pWindow->Copy(m_Work.GetDailySch());
}

CKiv2_DevSetupSyncRTCSchPg::CKiv2_DevSetupSyncRTCSchPg() : CKiv2_DevSetupInterSchPg(IDD, nullptr) {}

CKiv2_DevSetupSyncRTCSchPg::CKiv2_DevSetupSyncRTCSchPg(CBaseDataSrc* pDataSrc)
    : CKiv2_DevSetupInterSchPg(IDD, pDataSrc)
{
}

CInterrogateSch* CKiv2_DevSetupSyncRTCSchPg::GetSchedule() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<CInterrogateSch*>(m_pDataSrc->GetSyncRTCSch()) : nullptr;
}
