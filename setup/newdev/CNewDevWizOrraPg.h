#pragma once
// The Orra smart sensor page: the log interval in minutes (also the sample
// interval) and, for the Orra630, the number of probes (1 to 4).

#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "setup/NewDevDefaults.h"
#include "setup/newdev/CNewDevWizDevPg.h"

#include <memory>

class CNewDevWizOrraPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizOrraPg)
public:
    enum { IDD = 23100 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_NUM_PROBE = 1147;
    static constexpr int IDC_NUM_PROBE_LABEL = 2165;
    // The one Orra whose probes are counted.
    static constexpr DWORD kTypeOrra630 = 0x10081;

    CNewDevWizOrraPg();

    // Made when first asked for: its defaults come from the settings.
    CKorvaneConfig& GetConfig();
    CObject* GetDevConfig() override { return &GetConfig(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void UpdateLayout() override;
    void StorePage() override;

private:
    std::unique_ptr<CKorvaneConfig> m_pConfig;
    int m_nLogMinutes = 0;
    int m_nProbes = kOrra630DefaultProbes;
};
