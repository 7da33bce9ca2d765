#pragma once
// The SonTek current meter page: log and average interval in seconds.

#include "drivers/instruments/hydro/CSontekParmSrc.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizSontekPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizSontekPg)
public:
    enum { IDD = 23097 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_AVG_INTERVAL = 1144;

    CNewDevWizSontekPg();

    CSontekConfig& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void StorePage() override;

private:
    CSontekConfig m_Config;
    int m_nLogInterval = 0;
    int m_nAvgInterval = 0;
};
