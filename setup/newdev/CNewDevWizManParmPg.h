#pragma once
// The page of an instrument whose parameters cannot be detected: the user
// picks them (Add/Remove) and sets the log interval in minutes.

#include "model/CNonPNPConfig.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizManParmPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizManParmPg)
public:
    enum { IDD = 23094 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_PARM_LIST = 1021;
    static constexpr int IDC_ADD_REMOVE = 1270;

    CNewDevWizManParmPg();

    CNonPNPConfig& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void UpdateLayout() override;
    BOOL CheckPage() override;
    void StorePage() override;
    afx_msg void OnAddRemove();

    DECLARE_MESSAGE_MAP()

private:
    CNonPNPConfig m_Config;
    int m_nLogInterval = 0; // minutes
};
