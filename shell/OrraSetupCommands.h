#pragma once
// The main frame's commands that open the direct-to-device setup dialogs:
// Advanced > Sensor Interface > Korvane > Orra230, Orra630 and Orra830, the
// Advanced pop-up's Model 7340 Radio, and the Pelk programming command with
// Shift held, which opens the 7310 module's dialog in its place.

#include "platform/afx/AfxTypes.h"
#include "widgets/OrraSetupHooks.h"

class CWnd;

constexpr UINT kCmdOrra230Setup = 36043;
constexpr UINT kCmdOrra630Setup = 32820;
constexpr UINT kCmdOrra830Setup = 32824;
constexpr UINT kCmd7340RadioSetup = 36032;
constexpr UINT kCmdPelkProgramming = 35971;

// Which dialog a command opens; FALSE when it opens none (the Pelk
// programming command without Shift, or another command).
BOOL FindOrraSetupDialog(UINT nID, BOOL bShift, OrraSetupDialog& dialog);

// Runs the command's dialog (or, when none is registered, says that it is
// not available yet). FALSE when the command opens none of these dialogs;
// with pResult null it only tells whether it would.
BOOL RunOrraSetupCommand(UINT nID, BOOL bShift, CWnd* pParent, INT_PTR* pResult);
