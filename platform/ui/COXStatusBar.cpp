#include "platform/ui/COXStatusBar.h"

IMPLEMENT_DYNAMIC(COXStatusBar, CStatusBar)
