#pragma once
// " Flag  ": how flagged samples go into CSV output, edited on a working
// copy that Close stores; Escape discards it.

#include "reports/sidebar/CBaseReptSetupPg.h"

#include "reports/model/CReptFlagOutput.h"

#include <array>

class CReptFlagOutputSetupPg : public CBaseReptSetupPg {
    DECLARE_DYNCREATE(CReptFlagOutputSetupPg)
public:
    enum { IDD = 37175 };
    static constexpr int IDC_FLAG_COLUMN = 37176;
    static constexpr int IDC_FIRST_KIND_MODE = 37177;
    static constexpr int IDC_FIRST_KIND_TEXT = 37185;

    CReptFlagOutputSetupPg();

    CReptFlagOutput m_FlagOutput;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
};
