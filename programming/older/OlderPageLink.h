#pragma once
// The logger link of the older device pages. They are plain property
// pages, meant to sit in the logger programming sheet: the link is that
// sheet's connection page's. Outside such a sheet a page is not connected
// and has no parameter source.

#include "platform/afx/AfxTypes.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWnd.h"

#include <cstddef>
#include <functional>

class CCommOrra;
class CPelkParmSrc;
class CPropertyPage;

namespace olderpages {

BOOL IsConnected(const CPropertyPage* pPage);
CPelkParmSrc* GetParmSrc(const CPropertyPage* pPage);

// TRUE when the page reaches a parameter source; otherwise the user is
// told "Uninitialized parmsrc.".
BOOL RequireParmSrc(const CPropertyPage* pPage);

// Runs one logger command on the parameter source's link and address,
// tried twice; FALSE without a parameter source (nothing is sent).
BOOL RunTwice(const CPropertyPage* pPage, const std::function<BOOL(CCommOrra&, int)>& command);

inline void Message(LPCTSTR text, UINT nIcon)
{
    AfxMessageBox(text, MB_OK | nIcon);
}

// Shows or hides a group of a page's controls.
template <std::size_t N>
void ShowGroup(CWnd* pPage, const int (&ids)[N], BOOL bShow)
{
    for (int nID : ids)
        if (CWnd* pCtrl = pPage->GetDlgItem(nID))
            pCtrl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

} // namespace olderpages
