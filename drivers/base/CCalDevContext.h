#pragma once
// The arguments of one calibration, built by the caller for the call.
// Pointers are borrowed for the duration of the call.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CBaseDataSrc;
class CProgressDisplay;

class CCalDevContext : public CObject {
public:
    CCalDevContext() = default;

    CBaseDataSrc* m_pDataSrc = nullptr;
    // The parameter's flat index in its source.
    int m_nParmIndex = 0;
    CProgressDisplay* m_pStatusWnd = nullptr;
    // The value the user entered.
    double m_dValue = 0.0;
    // Negative when no salinity applies.
    double m_dSalinity = -1.0;
    int m_nPointIndex = 0;
};
