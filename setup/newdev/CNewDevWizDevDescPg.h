#pragma once
// The new-device wizard's description page: the new device's name, and
// its address for the devices that are reached by one. The device id is
// set before the wizard runs and only shown on the Summary page.

#include "platform/afx/CString.h"
#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizDevDescPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizDevDescPg)
public:
    enum { IDD = 23060 };
    static constexpr int IDC_DESC = 1596;
    static constexpr int IDC_DEV_ID = 1597;
    static constexpr int IDC_ADDR = 1620;
    static constexpr int IDC_ADDR_LABEL = 1642;

    CNewDevWizDevDescPg();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    // The new device's unique id, set before the wizard runs.
    UINT m_nDevID = 0;
    int m_nDevAddr = 1;
    CString m_strDesc;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
