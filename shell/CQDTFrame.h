#pragma once
// The MDI child frame of a data file's chart: the framework's own child
// frame, with its window and client made as for any document.

#include "platform/ui/CFrameWnd.h"

class CQDTFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CQDTFrame)
};
