#pragma once
// The ISCO sampler page: the PC-logging settings plus the level offset
// (feet) added to the sampler's level readings.

#include "setup/newdev/CNewDevWizPCLogPg.h"

class CNewDevWizISCOPropPg : public CNewDevWizPCLogPg {
    DECLARE_DYNAMIC(CNewDevWizISCOPropPg)
public:
    enum { IDD = 23102 };
    static constexpr int IDC_LEVEL_OFFSET = 1145;

    CNewDevWizISCOPropPg();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void StorePage() override;

private:
    double m_dLevelOffset = 0.0;
};
