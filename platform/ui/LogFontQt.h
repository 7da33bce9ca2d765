#pragma once
// The platform's logical font (LOGFONT) as a Qt font, for every window and
// chart that keeps its fonts in that form.

#include "platform/win/WinGdi.h"

#include <QFont>

// A negative height is the character height in pixels, a positive one the
// cell height, both taken as the pixel size; 0 leaves Qt's default size. The
// weight is Qt's own scale (400 normal, 700 bold); a fixed pitch asks for a
// monospace face and the Swiss family for a sans-serif one when the face is
// missing.
QFont AfxFontFromLogFont(const LOGFONT& logFont);
