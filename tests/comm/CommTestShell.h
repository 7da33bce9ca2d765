#pragma once
// Shell services and settings for link-layer tests: records the diagnostic
// output, message boxes and log lines the code under test produces, and
// answers the settings the link layer reads. Registered for its lifetime.

#include "comm/CommSettings.h"
#include "tests/core/CoreTestShell.h"

class CCommTestShell : public CCoreTestShell, public CCommSettings {
public:
    CCommTestShell() { SetCommSettings(this); }
    ~CCommTestShell() override { SetCommSettings(nullptr); }

    int GetDefaultIPPort() override { return defaultIPPort; }
    BOOL IsAdvanceInterface() override { return advanceInterface; }
    int GetDetectCOMPort() override { return 0; }

    int defaultIPPort = 500;
    BOOL advanceInterface = FALSE;
};
