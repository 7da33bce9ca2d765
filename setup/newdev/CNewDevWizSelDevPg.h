#pragma once
// The new-device wizard's page for choose the maker and the device.

#include "setup/newdev/CNewDevWizBasePg.h"
#include "setup/newdev/NewDevWizCatalog.h"

class CNewDevWizSelDevPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSelDevPg)
public:
    enum { IDD = 23059 };

    CNewDevWizSelDevPg();

    // The chosen device's type id; 0 while none is chosen.
    DWORD GetDevType() const { return m_pDevice != nullptr ? m_pDevice->dwType : 0; }
    // The chosen catalogue record, null while none is chosen.
    const NewDevWizDevice* GetDevRecord() const { return m_pDevice; }

protected:
    const NewDevWizDevice* m_pDevice = nullptr;
};
