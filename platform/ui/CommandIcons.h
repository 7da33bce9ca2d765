#pragma once
// The picture of a command whose tool bar has no image strip of its own,
// as the resources' icons/*.json names it: a freedesktop icon-theme name
// or one of the program's own SVG pictures.

#include "platform/ui/UiTypes.h"

class QIcon;

// The command's picture, or an empty icon when none is named or the named
// theme icon is not installed (that is traced, for a missing theme package
// is an installation fault).
QIcon AfxCommandIcon(UINT nID);

// The icon theme the program falls back on where the desktop's own theme
// lacks a picture; the run packages install it.
constexpr const char* kAfxFallbackIconTheme = "Adwaita";
