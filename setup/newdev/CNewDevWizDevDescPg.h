#pragma once
// The new-device wizard's page for the description, device id and address.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizDevDescPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizDevDescPg)
public:
    enum { IDD = 23060 };

    CNewDevWizDevDescPg();

    // The new device's unique id, set before the wizard runs.
    UINT m_nDevID = 0;
    int m_nDevAddr = 1;
    CString m_strDesc;
};
