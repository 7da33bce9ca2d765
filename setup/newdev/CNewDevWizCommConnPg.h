#pragma once
// The new-device wizard's page for the kind of connection.

#include "comm/CCommOption.h"
#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizCommConnPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizCommConnPg)
public:
    enum { IDD = 23061 };

    CNewDevWizCommConnPg();

    // The connection the user chose, its hop chain included.
    CCommOption& GetCommOption() { return m_CommOption; }
    // The name of the kind of the chain's first hop, as the Summary shows it.
    virtual CString GetConnectionText() const { return CString(); }

protected:
    CCommOption m_CommOption;
};
