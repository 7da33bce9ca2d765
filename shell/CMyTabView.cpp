#include "shell/CMyTabView.h"

IMPLEMENT_DYNAMIC(CMyTabView, COX3DTabViewContainer)

BOOL CMyTabView::ActivatePage(int nIndex)
{
    return SetActivePageIndex(nIndex);
}
