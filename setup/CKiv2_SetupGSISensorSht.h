#pragma once
// The one-page sheet of a GSI serial sensor on a logger port, built from the
// caller's argument record; the caller keeps the working and reference
// copies.

#include "setup/CKiv2_SetupGSISensorPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_SetupGSISensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupGSISensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupGSISensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63066;
    static constexpr UINT IDS_TITLE = 63064;
    static constexpr UINT IDS_SUBTITLE = 63065;

    explicit CKiv2_SetupGSISensorSht(const SetupShtArgs& args) : CKiv2_SetupParmSelShtOf(args) {}
};
