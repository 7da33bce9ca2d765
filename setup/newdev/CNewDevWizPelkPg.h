#pragma once
// The new-device wizard's page for the Pelk logger.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizPelkPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizPelkPg)
public:
    enum { IDD = 23131 };

    CNewDevWizPelkPg();

    // The "Add &evaporation" check box.
    BOOL GetAddEvaporation() const { return m_bAddEvaporation; }

protected:
    BOOL m_bAddEvaporation = FALSE;
};
