#pragma once
// The new-device wizard's Summary page: what the user chose, and the step
// that talks to the device. Leaving it with Next has the sheet create the
// device; the wizard goes on only when that worked.

#include "platform/afx/CString.h"
#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizSumaryPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSumaryPg)
public:
    enum { IDD = 150 };
    static constexpr int IDC_DEVICE = 1623;
    static constexpr int IDC_DEV_ID = 1409;
    static constexpr int IDC_DESC = 1627;
    static constexpr int IDC_CONNECTION = 1417;
    static constexpr int IDC_COMMUNICATION = 1419;
    // The pause between hiding the sheet and talking to the device.
    static constexpr DWORD kPauseMs = 300;

    CNewDevWizSumaryPg();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    CString m_strDevice;
    CString m_strDevID;
    CString m_strDesc;
    CString m_strConnection;
    CString m_strCommunication;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
