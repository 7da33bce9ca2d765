#pragma once
// The settings pages' port settings editor: the port settings dialog. The
// shell registers one at start-up (SetPortSettingsEditor).

#include "settings/ui/PortSettingsEditor.h"

class CCommSetupEditor : public CPortSettingsEditor {
public:
    BOOL EditPortSettings(CCommPortInfo& portInfo, CWnd* pParentWnd) override;
};
