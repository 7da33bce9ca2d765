#pragma once
// The WXT510 weather transmitter page: log interval, units, the wind
// average and direction correction, and which values of each sensor group
// the transmitter reports (one multi-select combo per group).

#include "model/CWXT510Config.h"
#include "setup/newdev/CNewDevWizDevPg.h"
#include "widgets/CCheckComboBox.h"

#include <array>

class CNewDevWizWXT510Pg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizWXT510Pg)
public:
    enum { IDD = 23146 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_UNIT = 2287;
    static constexpr int IDC_AVG_INTERVAL = 1143;
    static constexpr int IDC_DIR_CORRECTION = 1144;
    static constexpr int IDC_LOG_TOTAL_RAIN = 2290;
    static constexpr int IDC_LOG_HAIL_HITS = 2293;
    static constexpr int kComboCount = 6;

    CNewDevWizWXT510Pg();

    CWXT510Config& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void LoadPage() override;
    BOOL CheckPage() override;
    void StorePage() override;

private:
    void FillCheckCombos();

    CWXT510Config m_Config;
    std::array<CCheckComboBox, kComboCount> m_Combos;
    int m_nLogMinutes = 0;
    int m_nUnitSystem = 0;
    int m_nAvgTime = 0;
    int m_nDirCorrection = 0;
    int m_bLogTotalRain = 0;
    int m_bLogHailHits = 0;
};
