#pragma once
// The one-page sheet of a calculated parameter the program computes, built
// from the caller's argument record: the working node, the logger's data
// source and the number of its parameters the page offers.

#include "setup/CKiv2_SetupParmSelSht.h"
#include "setup/CKiv2_SetupQuorixCalcParmPg.h"

class CKiv2_SetupQuorixCalcParmSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupQuorixCalcParmPg, 63069> {
    DECLARE_DYNAMIC(CKiv2_SetupQuorixCalcParmSht)
public:
    static constexpr UINT IDS_TITLE = CKiv2_SetupQuorixCalcParmPg::IDS_TITLE;
    static constexpr UINT IDS_SUBTITLE = CKiv2_SetupQuorixCalcParmPg::IDS_SUBTITLE;

    explicit CKiv2_SetupQuorixCalcParmSht(const SetupShtArgs& args) : CKiv2_SetupParmSelShtOf(args) {}
};
