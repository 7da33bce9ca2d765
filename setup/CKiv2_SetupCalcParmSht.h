#pragma once
// The one-page sheet of a calculated parameter the logger computes, built
// from the caller's argument record: the working node, the logger's data
// source and the number of its parameters the page offers.

#include "setup/CKiv2_SetupCalcParmPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_SetupCalcParmSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupCalcParmPg, 63048> {
    DECLARE_DYNAMIC(CKiv2_SetupCalcParmSht)
public:
    static constexpr UINT IDS_TITLE = CKiv2_SetupCalcParmPg::IDS_TITLE;
    static constexpr UINT IDS_SUBTITLE = CKiv2_SetupCalcParmPg::IDS_SUBTITLE;

    explicit CKiv2_SetupCalcParmSht(const SetupShtArgs& args) : CKiv2_SetupParmSelShtOf(args) {}
};
