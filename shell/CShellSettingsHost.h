#pragma once
// What the settings ask of the running program's screen: the desktop's
// work area, so that a remembered window rectangle is checked against the
// real screen and a first start's window fills most of it.

#include "settings/SettingsServices.h"

class CShellSettingsHost : public CSettingsHost {
public:
    BOOL GetDesktopWorkArea(CRect& rect) override;
};
