#include "setup/newdev/CNewDevWizWXT510Pg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"
#include "setup/WXT510CheckLists.h"

IMPLEMENT_DYNAMIC(CNewDevWizWXT510Pg, CNewDevWizDevPg)

CNewDevWizWXT510Pg::CNewDevWizWXT510Pg() : CNewDevWizDevPg(IDD) {}

void CNewDevWizWXT510Pg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMinutes);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogMinutes);
    DDX_CBIndex(pDX, IDC_UNIT, m_nUnitSystem);
    DDX_Text(pDX, IDC_AVG_INTERVAL, m_nAvgTime);
    wxt510checks::CheckRange(pDX, m_nAvgTime, wxt510checks::kMinAvgTime, wxt510checks::kMaxAvgTime,
                             wxt510checks::kAvgTimeMessage);
    DDX_Text(pDX, IDC_DIR_CORRECTION, m_nDirCorrection);
    wxt510checks::CheckRange(pDX, m_nDirCorrection, -wxt510checks::kMaxDirCorrection,
                             wxt510checks::kMaxDirCorrection, wxt510checks::kCorrectionMessage);
    DDX_Check(pDX, IDC_LOG_TOTAL_RAIN, m_bLogTotalRain);
    DDX_Check(pDX, IDC_LOG_HAIL_HITS, m_bLogHailHits);
}

BOOL CNewDevWizWXT510Pg::OnInitDialog()
{
    for (int i = 0; i < kComboCount; ++i)
        m_Combos[i].SubclassDlgItem(wxt510checks::kCheckCombos[i].nID, this);
    const BOOL bResult = CNewDevWizDevPg::OnInitDialog();
    FillCheckCombos();
    return bResult;
}

void CNewDevWizWXT510Pg::LoadPage()
{
    m_nLogMinutes = SecondsToMinutes(m_Config.m_nLogInterval);
    m_nUnitSystem = m_Config.m_nUnitSystem;
    m_nAvgTime = m_Config.m_nAvgTime;
    m_nDirCorrection = m_Config.m_nDirCorrection;
    m_bLogTotalRain = m_Config.m_bLogTotalRain;
    m_bLogHailHits = m_Config.m_bLogHailHits;
}

void CNewDevWizWXT510Pg::FillCheckCombos()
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

BOOL CNewDevWizWXT510Pg::CheckPage()
{
    if (m_nLogMinutes <= 0)
        return Refuse("Bad log interval.");
    return TRUE;
}

void CNewDevWizWXT510Pg::StorePage()
{
    m_Config.m_nLogInterval = MinutesToSeconds(m_nLogMinutes);
    m_Config.m_nUnitSystem = m_nUnitSystem;
    m_Config.m_nAvgTime = m_nAvgTime;
    m_Config.m_nDirCorrection = m_nDirCorrection;
    m_Config.m_bLogTotalRain = m_bLogTotalRain;
    m_Config.m_bLogHailHits = m_bLogHailHits;
    for (int i = 0; i < kComboCount; ++i) {
        int nIndex = 0;
        for (const wxt510checks::CheckItem& item : wxt510checks::kCheckCombos[i].items)
            m_Config.*item.flag = m_Combos[i].GetCheck(nIndex++) ? 1 : 0;
    }
}
