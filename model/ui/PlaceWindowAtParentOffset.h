#pragma once
// Placing a setup window beside its parent: its top-left corner dx, dy
// from the parent's top-left corner, its size kept, pushed back inside the
// desktop's work area (the left and top edges win for a window larger than
// the work area).

#include "platform/afx/CGeometry.h"

class CWnd;

// The placed rectangle; an empty work area leaves the offset position.
CRect PlaceAtParentOffset(const CRect& window, const CRect& parent, const CRect& workArea, int dx, int dy);

// The desktop's work area, or the whole screen when it cannot be read.
CRect DesktopWorkArea();

// Moves the window beside its parent window, else beside pOwner (the
// parent a modal window was built with); FALSE (not moved) without either.
BOOL PlaceWindowAtParentOffset(CWnd* pWnd, int dx, int dy, CWnd* pOwner = nullptr);
