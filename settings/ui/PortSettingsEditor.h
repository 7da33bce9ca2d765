#pragma once
// How the settings pages edit a link's port settings: the port settings
// dialog of the instrument protocols, which lives above the core. That
// layer registers an editor at start-up; tests plug in their own.

#include "platform/afx/AfxTypes.h"

class CCommPortInfo;
class CWnd;

class CPortSettingsEditor {
public:
    virtual ~CPortSettingsEditor() = default;
    // Runs the port settings dialog on the settings; TRUE (settings
    // changed in place) after OK, FALSE (settings as they were) after
    // Cancel.
    virtual BOOL EditPortSettings(CCommPortInfo& portInfo, CWnd* pParentWnd) = 0;
};

// The editor in use, or nullptr when none is registered.
CPortSettingsEditor* GetPortSettingsEditor();
// Registers an editor (nullptr removes it). The caller keeps ownership.
void SetPortSettingsEditor(CPortSettingsEditor* pEditor);

// Edits a copy of the settings with the registered editor and takes the
// copy back after OK. Without an editor the user is told that port
// settings cannot be edited, and FALSE is returned.
BOOL EditPortSettingsCopy(CCommPortInfo& portInfo, CWnd* pParentWnd);
