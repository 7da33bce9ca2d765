#pragma once
// Puts a date-time picker where a dialog's placeholder control is: the
// picker takes the placeholder's id and its place (its cell of the dialog's
// layout), the placeholder goes, and the picker shows the given time. The
// picker is never narrower than the widest text its format shows.

#include "platform/ui/UiTypes.h"

class CDateTimeCtrl;
class CTime;
class CWnd;

// FALSE when the dialog has no control with that id or the picker cannot be
// made. dwExtraStyle is added to WS_CHILD | WS_VISIBLE; 0 gives the short
// date picker.
BOOL CreateDateTimeCtrlAt(CWnd* pDialog, UINT nID, CDateTimeCtrl& picker, const CTime& time, DWORD dwExtraStyle);
