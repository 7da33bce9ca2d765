#pragma once
// The arguments of one configuration write or sensor programming run, built
// by the device pages and wizards on their stack for the call. Pointers are
// borrowed for the duration of the call.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CBaseDevConfig;
class CProgressDisplay;

class CWrDevConfigContext : public CObject {
public:
    CWrDevConfigContext() = default;

    // The requested configuration, of the device family's own kind (a
    // logger's CKorvaneConfig with its request flags); may be null where a
    // family falls back to its own configuration.
    CBaseDevConfig* m_pDevConfig = nullptr;
    // The progress window to report in; may be null.
    CProgressDisplay* m_pStatusWnd = nullptr;
    // Set when the device is not to be read back after the writes.
    int m_bNoPollDevice = 0;
    // Set when the SDI-12 sensors of the sensor list are to be set up first.
    int m_bProgramSDI12 = 0;
    // The outcome, for callers that read it from the context.
    int m_bResult = 0;
};
