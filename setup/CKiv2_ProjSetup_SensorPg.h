#pragma once
// Step 3 of the project setup wizard, the sensors of a logger. The sensor
// setup sheets it opens are not part of the program yet: its Add says so
// and adds nothing; the Project Map, Delete and the moves work.

#include "setup/CKiv2_ProjSetup_BasePg.h"

class CKiv2_ProjSetup_SensorPg : public CKiv2_ProjSetup_BasePg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_SensorPg)
public:
    static constexpr PageLook kLook{370, 63005, 63006, 786, kKindNotLogger, 0};

    CKiv2_ProjSetup_SensorPg();

    BOOL OnSetActive() override;

protected:
    afx_msg void OnAdd();
    DECLARE_MESSAGE_MAP()
};
