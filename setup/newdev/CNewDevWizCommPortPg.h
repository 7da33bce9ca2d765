#pragma once
// The new-device wizard's page for the COM port settings.

#include "comm/CCommPortInfo.h"
#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizCommPortPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizCommPortPg)
public:
    enum { IDD = 23062 };

    CNewDevWizCommPortPg();

    // The port settings of the new device.
    CCommPortInfo& GetPortInfo() { return m_PortInfo; }
    // The port described for the Summary page.
    virtual CString GetPortDescription() const { return CString(); }

protected:
    CCommPortInfo m_PortInfo;
};
