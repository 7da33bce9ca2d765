#pragma once
// The PC-logging page: the interval at which the program logs the device
// (seconds) and whether it logs it at all. The ISCO page edits the same
// record and adds the level offset.

#include "model/CPCLogSetting.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizPCLogPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizPCLogPg)
public:
    enum { IDD = 23095 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_LOG_TO_PC = 1887;

    CNewDevWizPCLogPg();

    CPCLogSetting& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }

protected:
    explicit CNewDevWizPCLogPg(UINT nIDTemplate);

    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void StorePage() override;

    CPCLogSetting m_Config;
    int m_nLogInterval = 0;
    int m_bLogToPC = 0;
};
