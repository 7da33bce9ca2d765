#include "setup/newdev/CNewDevWizWXT510Pg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <span>

IMPLEMENT_DYNAMIC(CNewDevWizWXT510Pg, CNewDevWizDevPg)

namespace {

struct CheckItem {
    const char* text;
    int CWXT510Config::* flag;
};

constexpr CheckItem kDirection[] = {
    {"Min", &CWXT510Config::m_bDirMin}, {"Avg", &CWXT510Config::m_bDirAvg}, {"Max", &CWXT510Config::m_bDirMax}};
constexpr CheckItem kSpeed[] = {
    {"Min", &CWXT510Config::m_bSpeedMin}, {"Avg", &CWXT510Config::m_bSpeedAvg}, {"Max", &CWXT510Config::m_bSpeedMax}};
constexpr CheckItem kRain[] = {{"Amount", &CWXT510Config::m_bRainAmount},
                               {"Duration", &CWXT510Config::m_bRainDuration},
                               {"Intensity", &CWXT510Config::m_bRainIntensity}};
constexpr CheckItem kHail[] = {{"Amount", &CWXT510Config::m_bHailAmount},
                               {"Duration", &CWXT510Config::m_bHailDuration},
                               {"Intensity", &CWXT510Config::m_bHailIntensity}};
constexpr CheckItem kPTU[] = {{"Barometric pressure", &CWXT510Config::m_bPressure},
                              {"Air temp", &CWXT510Config::m_bAirTemp},
                              {"Internal temp", &CWXT510Config::m_bIntTemp},
                              {"Relative humidity", &CWXT510Config::m_bHumidity}};
constexpr CheckItem kSupervisor[] = {{"Heating control", &CWXT510Config::m_bHeatingControl},
                                     {"Heating temp", &CWXT510Config::m_bHeatingTemp},
                                     {"Heating voltage", &CWXT510Config::m_bHeatingVoltage},
                                     {"Suppy voltage", &CWXT510Config::m_bSupplyVoltage},
                                     {"Ref voltage", &CWXT510Config::m_bRefVoltage}};

struct CheckCombo {
    int nID;
    std::span<const CheckItem> items;
};

// In the order of the page's combo members.
constexpr CheckCombo kCheckCombos[CNewDevWizWXT510Pg::kComboCount] = {
    {2285, kDirection}, {2286, kSpeed}, {2288, kRain}, {2289, kHail}, {2291, kPTU}, {2292, kSupervisor}};

constexpr int kMinAvgTime = 1;
constexpr int kMaxAvgTime = 600;
constexpr int kMaxDirCorrection = 180;

// A range check of the exchange with the page's own message.
void CheckRange(CDataExchange* pDX, int nValue, int nMin, int nMax, LPCTSTR lpszMessage)
{
    if (!pDX->m_bSaveAndValidate || (nValue >= nMin && nValue <= nMax))
        return;
    AfxMessageBox(lpszMessage, MB_OK);
    pDX->Fail();
}

} // namespace

CNewDevWizWXT510Pg::CNewDevWizWXT510Pg() : CNewDevWizDevPg(IDD) {}

void CNewDevWizWXT510Pg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMinutes);
    DDX_CBIndex(pDX, IDC_UNIT, m_nUnitSystem);
    DDX_Text(pDX, IDC_AVG_INTERVAL, m_nAvgTime);
    CheckRange(pDX, m_nAvgTime, kMinAvgTime, kMaxAvgTime, "The wind average interval must be from 1 to 600 degree");
    DDX_Text(pDX, IDC_DIR_CORRECTION, m_nDirCorrection);
    CheckRange(pDX, m_nDirCorrection, -kMaxDirCorrection, kMaxDirCorrection,
               "The wind correction must be from -180 to 180 degree");
    DDX_Check(pDX, IDC_LOG_TOTAL_RAIN, m_bLogTotalRain);
    DDX_Check(pDX, IDC_LOG_HAIL_HITS, m_bLogHailHits);
}

BOOL CNewDevWizWXT510Pg::OnInitDialog()
{
    for (int i = 0; i < kComboCount; ++i)
        m_Combos[i].SubclassDlgItem(kCheckCombos[i].nID, this);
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
        for (const CheckItem& item : kCheckCombos[i].items) {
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
        for (const CheckItem& item : kCheckCombos[i].items)
            m_Config.*item.flag = m_Combos[i].GetCheck(nIndex++) ? 1 : 0;
    }
}
