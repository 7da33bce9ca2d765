#pragma once
// The project frame's tab container: the toolkit's tabbed view container
// with one operation of its own, activating a page by its index.

#include "platform/ui/COX3DTabViewContainer.h"

class CMyTabView : public COX3DTabViewContainer {
    DECLARE_DYNAMIC(CMyTabView)
public:
    // Non-zero when the page exists and is now the active one.
    virtual BOOL ActivatePage(int nIndex);
};
