#pragma once
// The last page of the new-device wizard: what the new device reported,
// its enabled parameters and its log interval. It only shows what the
// creation left in the data source and the creation context; it does not
// talk to the device.

#include "platform/afx/CString.h"
#include "platform/ui/CComboBox.h"
#include "setup/newdev/CNewDevWizBasePg.h"

class CBaseDataSrc;
class CParmPropPtrArray;

class CNewDevWizDetSumaryPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizDetSumaryPg)
public:
    enum { IDD = 181 };
    static constexpr int IDC_PARMS = 1021;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_LOG_INTERVAL_LABEL = 1323;

    CNewDevWizDetSumaryPg();

    // The log interval in seconds that a new data source of the wizard's
    // device type reports; 0 when it reports none.
    static int DetectedLogInterval(DWORD dwType, const CBaseDataSrc& dataSrc);

    BOOL OnSetActive() override;

    // The log interval read when the page was first shown, in seconds.
    int m_nLogIntervalSec = 0;
    CString m_strLogInterval;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void FillParmList(const CParmPropPtrArray& props);

    CListBox m_parmList;
};
