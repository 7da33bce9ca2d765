#pragma once
// Printing a view: its OnDraw runs on a DC over one printed page, which
// says IsPrinting and reports the page's size and resolution through
// GetDeviceCaps, so the view can scale what it draws to the page.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CView;
class QPaintDevice;

// Draws the view onto a paint device standing for a page (a printer, a
// PDF writer, an image); FALSE when no painter could be started on it.
BOOL PrintViewOnto(CView& view, QPaintDevice& page);

// Prints the view onto one A4 page of a PDF file at the resolution given
// (dots per inch); FALSE with the reason when the file cannot be written.
BOOL PrintViewToPdf(CView& view, LPCTSTR lpszPath, int nDpi, CString& message);
