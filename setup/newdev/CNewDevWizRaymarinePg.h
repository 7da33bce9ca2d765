#pragma once
// The Raymarine sonar page: the log interval and the two depths of the
// installation (flow-cell intake and transducer mounting, in feet).

#include "drivers/instruments/hydro/CRaymarineParmSrc.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizRaymarinePg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizRaymarinePg)
public:
    enum { IDD = 23093 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_INTAKE_DEPTH = 1670;
    static constexpr int IDC_MOUNTING_DEPTH = 1676;

    CNewDevWizRaymarinePg();

    CRaymarineConfig& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL CheckPage() override;
    void StorePage() override;

private:
    CRaymarineConfig m_Config;
    int m_nLogInterval = 0; // seconds
    CString m_strIntakeDepth;
    CString m_strMountingDepth;
    double m_dIntakeDepth = 0.0;
    double m_dMountingDepth = 0.0;
};
