#include "setup/CKiv2_SetupLogPCSensorPg.h"

#include "comm/CCommPortInfo.h"
#include "model/CKiv_DevLibNode.h"
#include "settings/ui/ItemToolTips.h"
#include "setup/WXT510CheckLists.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupLogPCSensorPg, CKiv2_SetupPCPortPg)

namespace {

constexpr CItemToolTip kLogPCTips[] = {
    {CKiv2_SetupLogPCSensorPg::IDC_UNIT, "Unit"},
};

} // namespace

CKiv2_SetupLogPCSensorPg::CKiv2_SetupLogPCSensorPg() : CKiv2_SetupPCPortPg(IDD, IDS_TITLE, IDS_SUBTITLE) {}

void CKiv2_SetupLogPCSensorPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupPCPortPg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_UNIT, m_Config.m_nUnitSystem);
    DDX_Text(pDX, IDC_AVG_INTERVAL, m_Config.m_nAvgTime);
    wxt510checks::CheckRange(pDX, m_Config.m_nAvgTime, wxt510checks::kMinAvgTime, wxt510checks::kMaxAvgTime,
                             wxt510checks::kAvgTimeMessage);
    DDX_Text(pDX, IDC_DIR_CORRECTION, m_Config.m_nDirCorrection);
    wxt510checks::CheckRange(pDX, m_Config.m_nDirCorrection, -wxt510checks::kMaxDirCorrection,
                             wxt510checks::kMaxDirCorrection, wxt510checks::kCorrectionMessage);
    DDX_Check(pDX, IDC_LOG_TOTAL_RAIN, m_Config.m_bLogTotalRain);
    DDX_Check(pDX, IDC_LOG_HAIL_HITS, m_Config.m_bLogHailHits);
}

BOOL CKiv2_SetupLogPCSensorPg::OnInitDialog()
{
    for (int i = 0; i < kComboCount; ++i)
        m_Combos[i].SubclassDlgItem(wxt510checks::kCheckCombos[i].nID, this);
    CKiv2_SetupPCPortPg::OnInitDialog();
    if (m_pWork != nullptr)
        m_Config.Copy(m_pWork->m_WXT510Config);
    FillCheckCombos();
    // The transmitter's serial interface runs at 19200 baud.
    InitPortBlock(&CCommPortInfo::SetDefaultsWXT510);
    UpdateData(FALSE);
    SetItemToolTips(*this, kLogPCTips);
    return TRUE;
}

void CKiv2_SetupLogPCSensorPg::FillCheckCombos()
{
    for (int i = 0; i < kComboCount; ++i) {
        CCheckComboBox& combo = m_Combos[i];
        combo.ResetContent();
        for (const wxt510checks::CheckItem& item : wxt510checks::kCheckCombos[i].items) {
            const int nIndex = combo.AddString(item.text);
            combo.SetCheck(nIndex, m_Config.*item.flag != 0);
        }
    }
}

void CKiv2_SetupLogPCSensorPg::StoreChecks()
{
    for (int i = 0; i < kComboCount; ++i) {
        int nIndex = 0;
        for (const wxt510checks::CheckItem& item : wxt510checks::kCheckCombos[i].items)
            m_Config.*item.flag = m_Combos[i].GetCheck(nIndex++) ? 1 : 0;
    }
}

BOOL CKiv2_SetupLogPCSensorPg::OnWizardFinish()
{
    if (!UpdateData(TRUE))
        return FALSE;
    StoreChecks();
    if (m_pWork != nullptr)
        m_pWork->m_WXT510Config.Copy(m_Config);
    return CKiv2_SetupPCPortPg::OnWizardFinish();
}
