#include "reports/output/ui/CHtmlCtrl.h"

#include <cstring>
#include <strings.h>

IMPLEMENT_DYNAMIC(CHtmlCtrl, CFixHtmlView)

BEGIN_MESSAGE_MAP(CHtmlCtrl, CFixHtmlView)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CHtmlCtrl::ReplaceStaticControl(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    CWnd* pStatic = pParent->GetDlgItem(static_cast<int>(nID));
    if (pStatic == nullptr)
        return FALSE;
    CRect rect;
    pStatic->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    pStatic->DestroyWindow();
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID, nullptr);
}

void CHtmlCtrl::OnAppCmd(LPCTSTR)
{
}

void CHtmlCtrl::OnBeforeNavigate2(LPCTSTR url, BOOL& bCancel)
{
    static const char kAppPrefix[] = "app:";
    if (url != nullptr && std::strlen(url) >= 4 && ::strncasecmp(url, kAppPrefix, 4) == 0) {
        OnAppCmd(url + 4);
        bCancel = TRUE;
    }
}

void CHtmlCtrl::OnDestroy()
{
    // The browser goes with the window; the plain window's handling follows,
    // not a view's, which would look for a frame around the control.
    ReleaseBrowser();
    CWnd::OnDestroy();
}
