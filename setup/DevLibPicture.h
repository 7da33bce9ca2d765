#pragma once
// Pictures of device-library entries on the setup pages: a DEVLIB picture
// file loaded with the no-picture bitmap in its place when it is missing,
// and a bitmap shown in a picture static.

#include "platform/afx/CString.h"

class CBitmap;
class CWnd;

// The bitmap that stands in for a missing device picture.
constexpr UINT IDB_NO_DEVICE_PICTURE = 780;

// Loads the picture of a name inside the DEVLIB folder. A missing file is
// written to the diagnostic output ("Dev image file '%s' does not
// exist.") and the no-picture bitmap is loaded instead.
void LoadDevLibPicture(const CString& name, CBitmap& picture);

// Shows the bitmap in the dialog's static nID; an empty bitmap clears it.
void ShowStaticPicture(CWnd& dialog, int nID, const CBitmap& picture);
