#pragma once
// The selection dialogs as the project document asks for them through the
// shell: a device of the project, and the parameters of a new device.

#include "platform/afx/CPtrArray.h"

// The device selection dialog over the names; the chosen index, or -1.
int RunDeviceSelection(const CStringArray& names);
// The parameter selection dialog over the library's groups with an empty
// list; TRUE on OK, with the chosen NIDs in order.
BOOL RunNewDeviceParmSelection(CDWordArray& ids);
