#pragma once
// How the shell opens the direct-to-device setup dialogs of the maker's
// modules and smart sensors, which live above it. The program registers the
// runner at start-up (setup/orra/OrraSetupDialogs.h); until then the
// commands stay unavailable.

#include "platform/afx/AfxTypes.h"

class CWnd;

enum class OrraSetupDialog {
    k7310Module,
    k7340Radio,
    kOrra230,
    kOrra630,
    kOrra830,
};

using OrraSetupRunner = INT_PTR (*)(OrraSetupDialog dialog, CWnd* pParent);

void SetOrraSetupRunner(OrraSetupRunner runner);
OrraSetupRunner GetOrraSetupRunner();
