#pragma once
// The page of the WXT510 weather transmitter logged by the program over a
// COM port of this computer: which of its values are logged, the unit
// system, the wind averaging and direction correction, and the PC COM
// port. It edits its own copy of the working copy's WXT510 settings and
// gives it back on Finish.

#include "model/CWXT510Config.h"
#include "setup/CKiv2_SetupPCPortPg.h"
#include "widgets/CCheckComboBox.h"

#include <array>

class CKiv2_SetupLogPCSensorPg : public CKiv2_SetupPCPortPg {
    DECLARE_DYNAMIC(CKiv2_SetupLogPCSensorPg)
public:
    enum { IDD = 23225 };
    static constexpr UINT IDS_TITLE = 63038;
    static constexpr UINT IDS_SUBTITLE = 63039;
    static constexpr int IDC_UNIT = 2287;
    static constexpr int IDC_AVG_INTERVAL = 1143;
    static constexpr int IDC_DIR_CORRECTION = 1144;
    static constexpr int IDC_LOG_TOTAL_RAIN = 2290;
    static constexpr int IDC_LOG_HAIL_HITS = 2293;
    static constexpr int kComboCount = 6;

    CKiv2_SetupLogPCSensorPg();

    const CWXT510Config& GetConfig() const { return m_Config; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnWizardFinish() override;

private:
    void FillCheckCombos();
    void StoreChecks();

    CWXT510Config m_Config;
    std::array<CCheckComboBox, kComboCount> m_Combos;
};
