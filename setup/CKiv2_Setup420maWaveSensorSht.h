#pragma once
// The 4-20 mA wave gauge sheet: one page (CKiv2_Setup420maWaveSensorPg)
// over the caller's logger node, working copy and reference copy. The
// option flag starts at 1, a gauge being added.

#include "setup/CKiv2_Setup420maWaveSensorPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_Setup420maWaveSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_Setup420maWaveSensorPg, 63080> {
    DECLARE_DYNAMIC(CKiv2_Setup420maWaveSensorSht)
public:
    using CKiv2_SetupParmSelShtOf::CKiv2_SetupParmSelShtOf;
};
