#pragma once
// The cursors of the drawing pages' editing tools, shared by the map view
// and the custom display pages so that both show the same ones.

#include "platform/afx/AfxTypes.h"

#include <QCursor>

// The sizing cursor of a selection handle (1 to 8, clockwise from the top
// left): the corners diagonal, the sides straight, each opposite pair alike.
Qt::CursorShape HandleSizingCursor(int nHandle);

// The freehand tool's pencil: its tip, at the bottom left, is the point.
QCursor FreehandCursor();

// The placing cursor of a chosen component picture (its index in the
// picture strip): one cursor per row of six pictures, showing the row's
// first picture, its centre the point. It reads the strip: callers keep
// the cursor while the index stays the same.
QCursor ComponentPictureCursor(int nPictureIndex);
