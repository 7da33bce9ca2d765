#pragma once
// Saving what the program's windows show as an image file: the map image of
// the web data service and the main frame's capture command.
//
// The capture renders the program's own top-level windows into the image,
// each where it stands on the screen, over a black desktop; other programs'
// windows are not captured. Parts of a window covered by another of the
// program's windows show as they are stacked, so callers bring the window
// to the top first. JPEG images are written with Qt's image writers.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <QImage>

class CWnd;

class CScreenCaptureContext : public CObject {
public:
    enum Kind : int { KindNone = 0, KindJpeg = 1 };

    int m_nKind = KindNone;
    CString m_strOutputPath;  // empty: encode but write no file
    CWnd* m_pSourceWnd = nullptr; // whose client coordinates m_rect uses
    CWnd* m_pTargetWnd = nullptr; // the window captured
    int m_nQuality = 75;       // the JPEG quality, 0 to 100
    int m_nEncoderOption = 0;  // nonzero: optimised Huffman tables
    CRect m_rect;              // empty: the whole target window
};

// Each returns 1 on success, 0 on failure (with a diagnostic line except
// for a rectangle outside the target window).
int CaptureWindow(CScreenCaptureContext& request);
int CaptureTopLevelParent(CScreenCaptureContext& request);
int CaptureTopLevelOwner(CScreenCaptureContext& request);
int CaptureDesktop(CScreenCaptureContext& request);

// Capture modes of CopyWindowToBitmap.
enum CaptureMode : int { CaptureWholeWindow = 1, CaptureSourceClient = 2, CaptureSourceRect = 3 };

// The screen area of the mode as an image; a null image when there is no
// target or the mode is unknown.
QImage CopyWindowToBitmap(CWnd* pSourceWnd, CWnd* pTargetWnd, int nMode, const CRect& rect);
// The screen area in screen coordinates, cut at the screen's edges; a null
// image for an empty rectangle.
QImage CopyScreenRectToBitmap(const CRect& screenRect);
// The screen's rectangle.
CRect GetScreenRect();
