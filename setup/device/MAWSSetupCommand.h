#pragma once
// The project's MAWS parameters command: the parameters dialog filled from
// the station's configuration, and what the user changed in it (and the
// clock, when asked) written to the station, each failed item named.

#include "platform/afx/AfxTypes.h"

class CBaseDataSrc;
class CMAWSConfig;
class CMAWSSetup;
class CWnd;

// IDOK when the user confirmed the dialog, whatever the station then did;
// IDCANCEL for a cancelled dialog or a data source that is no MAWS.
INT_PTR RunMAWSSetupCommand(CWnd* pParent, CBaseDataSrc& station);

// The configuration to hand the station from the dialog's values: the
// settings the user changed (a value the dialog could not show exactly and
// the user left alone keeps the station's), the wind direction marked for
// writing only when changed, and the clock request.
// The update bits of the items it asks for go into nRequested.
void BuildMAWSSetupRequest(const CMAWSSetup& dlg, const CMAWSConfig& current, CMAWSConfig& request, int& nRequested);
