#pragma once
// The arguments of one configuration write to a device (a parameter
// source's wrDevConfig or programAttachedSensors), built by the caller for
// the call. Pointers are borrowed for the duration of the call: the driver
// keeps nothing after it returns.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CBaseDevConfig;
class CProgressDisplay;

class CWrDevConfigContext : public CObject {
public:
    CWrDevConfigContext() = default;

    // Left 0 by every caller.
    int m_nReserved = 0;
    // The configuration to write, of the device family's own kind, with its
    // request flags; null lets the driver use the parameter source's own.
    CBaseDevConfig* m_pDevConfig = nullptr;
    // Where the driver shows its status lines; may be null.
    CProgressDisplay* m_pMsgDlg = nullptr;
    // Nonzero: the driver does not read the device id again after changing
    // settings.
    int m_bNoIDReread = 0;
    // Nonzero: programming the attached sensors programs the SDI-12 sensors
    // too.
    int m_bProgramSDI12 = 0;
    int m_nResult = 0;
};
