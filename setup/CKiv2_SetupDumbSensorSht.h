#pragma once
// The analog sensor sheet: one page (CKiv2_SetupDumbSensorPg) over the
// caller's logger node, working copy and reference copy. Set the option
// flag to 0 before the run for an existing sensor; it starts at 1, a
// sensor being added.

#include "setup/CKiv2_SetupDumbSensorPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_SetupDumbSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupDumbSensorPg, 63021> {
    DECLARE_DYNAMIC(CKiv2_SetupDumbSensorSht)
public:
    // Header title of an existing sensor's sheet.
    static constexpr UINT IDS_EXISTING_TITLE = 63025;

    using CKiv2_SetupParmSelShtOf::CKiv2_SetupParmSelShtOf;
};
