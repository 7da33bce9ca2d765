#pragma once
// COXStatusBar: the status bar of a toolkit frame. Its panes, their texts,
// widths and the bar's font are those of CStatusBar; it is the type the
// main frame's status bar has.

#include "platform/ui/CControlBar.h"

class COXStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(COXStatusBar)
};
